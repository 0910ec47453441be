#pragma once
// TForm1: the main window. It holds the star map (ThreeD1) and the toolbar, owns the sequence
// that changes turns (the open command, the online window, F7/F8) and the closing dialogue,
// which writes the orders and saves the settings. The configuration window and the debug log
// window belong to it; the turn mailbox is lent to it (SetMailbox).

#include <QMainWindow>
#include <QMessageBox>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/GameSettings.h"
#include "game/Loc3D.h"
#include "starmap/DisplayCycle.h"

class QAction;
class QFileDialog;
class QMenu;
class QMenuBar;
class QToolBar;

namespace ov {

class GameState;
class SettingsStore;
class TDebugBox;
class TfrmConfig;
class TViewerSettings;
class TfrmPicker;
class TfrmPlayer;
class TfrmSystem;
class TfrmUnit;
class TfrmLeader;
class TfrmDataGrid;
class TFindBox;
enum class GridList;
class TfrmMessageGrid;
class TfrmGoto;
class TfrmReplay;
class TfrmCheck;
class TfrmChanges;
class OrderObserver;
struct OrderFinding;
class TMailbox;
class TThreeD;
class TMainStatusBar;
class TWorkspace;
struct TMapOptions;
struct LoadResult;

/// The status bar's word after the orders were written to ordersFile.
QString OrdersSavedText(const std::string& ordersFile);
/// What the player is told after the loader's messages when the report at path did not load.
QString BrokenTurnAdvice(const QString& path);

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    /// g, options and store outlive the window.
    TForm1(GameState& g, TMapOptions& options, SettingsStore& store, QWidget* parent = nullptr);
    ~TForm1() override;

    /// The start: loads turnFile when it is given, else asks for a turn (btnLoadTurnClick),
    /// reminds the player to name the empire and puts the window at its stored place.
    /// Afterwards QuitAtStart tells whether the program is to end (no turn chosen).
    void Start(const std::string& turnFile);

    /// The open command: writes the orders, asks for a turn file and loads it. False when no
    /// turn was loaded.
    bool btnLoadTurnClick();
    /// Opens the turn report at path with its orders and shows the loader's messages.
    void LoadTurnFile(const std::string& path);
    /// Moves to the previous (-1) or next (+1) turn of the same game and player (F7, F8).
    void StepTurn(int delta);
    /// Brings the windows into line after the open command or the online window changed the
    /// turn: the player window is refreshed, asks the pending treaty proposals and opens on its
    /// messages when the turn brought some.
    void AfterTurnChange();
    void tbOpenTurnClick();
    /// The turn mailbox behind the "Online" button and the start-up offer; the button stays
    /// disabled without one. box outlives the window.
    void SetMailbox(TMailbox* box);
    /// The "Online" button: the online window; a turn it returns is opened (the orders of the
    /// turn being left written first), else the map's online status is brought up to date.
    void tbOnlineClick();
    /// The closing dialogue: true when the window may close. The orders are written first; when
    /// that fails the player is told and the window stays open. Orders of the mailbox's current
    /// turn that differ from what the mailbox holds are offered for sending (OfferToSend).
    bool FormCloseQuery();
    /// The one way out of the shown turn (Open Turn, F7/F8, a turn from the online window,
    /// closing): its orders are written (WriteOrders), its display options, view and window
    /// places stored, its orders offered for sending (OfferToSend) and any destination pick
    /// ended. False to stay on the turn: the orders could not be written, or the player
    /// cancelled or the sending failed.
    bool LeaveTurn();
    /// Before the loaded turn is closed or left (Open Turn, F7/F8, a turn from the online window):
    /// when the player is signed in and its orders differ from what the mailbox holds for its
    /// current turn, asks whether to send them. True to go on (sent, or No); false to stay
    /// (Cancel, the order check held them back, or the sending failed, which the player is told).
    bool OfferToSend();

    /// Selecting a system or unit (from the map, the keys or other windows): the selection, the
    /// view centred on it when Center, and the map's grid, neighbourhood and highlight. Reset
    /// is for the object windows' first page. False when the object is not on the map.
    bool SystemClicked(int32_t SID, bool Center, bool Reset);
    bool UnitClicked(int32_t UID, bool Center, bool Reset);
    /// Selects a leader (nothing for 0), centres the view on its place when Center, and shows
    /// the leader window for it.
    void LeaderClicked(int32_t LID, bool Center);
    /// F5/F6 and F3/F4: the previous (-1) or next (+1) own system or unit, centred; a unit's
    /// system is selected with it.
    void SelectNextSystem(int Dir);
    void SelectNextUnit(int Dir);
    /// An object chosen in the data grid or the find box, selected as a click on the map
    /// selects it; the map is centred on it when Center.
    void SelectFromList(GridList list, int32_t id, bool Center);

    /// F2 (back false) and Shift+F2: the next goods the map shows, with its debug log line.
    void AdvanceDisplayCycle(bool back);
    /// Function keys pressed in toolWindow act as in this window, except the keys the tool
    /// window uses itself (ownKeys).
    void ForwardKeysFrom(QWidget* toolWindow, std::vector<int> ownKeys = {});

    /// F12: the go-to dialog in its coordinate mode; after OK the map is centred on the typed
    /// place. A coordinate that is not a number drops the request; a place outside the galaxy
    /// is refused with a text in the status bar.
    void GotoDialog();
    /// A double-click on a result (unit window, message center): the map is centred on the place
    /// and, when the turn recorded a battle there, the replay window shows it.
    void CenterAndReplay(int32_t x, int32_t y, int32_t z);
    /// Edit > Undo and Redo (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y) in every window: the last change
    /// of the orders taken back or made again; the map and every window follow.
    void UndoOrderChange();
    void RedoOrderChange();
    /// The order check before the orders are sent: true when it finds no error or the player
    /// answers "Send anyway?" with Yes; the check window shows the errors.
    bool CheckBeforeSend();
    /// A finding of the check window: its object selected and its window opened on the order.
    void ShowFinding(const OrderFinding& f);
    /// A short message in the status bar, for a few seconds (no box to close).
    void ShowStatus(const QString& text);
    /// The status bar's selection and zoom texts brought up to date.
    void RefreshStatus();
    /// What the status bar says after a Shift+click marked the transport ranges.
    QString RangeMarksText() const;

    /// Map zoom as "+" and "-" (and the wheel) do it.
    void ZoomIn();
    void ZoomOut();

    TThreeD* ThreeD1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    TMainStatusBar* StatusBar1 = nullptr;
    QAction *tbOpenTurn = nullptr, *tbPlayers = nullptr, *tbSystems = nullptr, *tbUnits = nullptr,
            *tbLeaders = nullptr, *tbMessages = nullptr, *tbGrid = nullptr, *tbConfig = nullptr,
            *tbOnline = nullptr;
    /// "Check Orders" (Ctrl+K) and the Edit menu's entries, shared by every window's Edit menu.
    QAction *tbCheckOrders = nullptr, *actUndo = nullptr, *actRedo = nullptr;
    /// The order check window.
    TfrmCheck* frmCheck = nullptr;
    /// What changed since the previous turn ("Changes"), and its tool bar and View entry.
    TfrmChanges* frmChanges = nullptr;
    QAction* tbChanges = nullptr;
    QFileDialog* dlgLoadTurn = nullptr;
    /// The ship picker, shown when a click hits several objects.
    TfrmPicker* frmPicker = nullptr;
    TfrmConfig& frmConfig() { return *config_; }
    /// The settings of the game and player shown: read before a turn of theirs is opened,
    /// stored when it is left, when the viewer closes and when the configuration window closes.
    TViewerSettings& Settings() { return *settings_; }
    /// The player, system, unit and leader windows.
    TfrmPlayer* frmPlayer = nullptr;
    TfrmSystem* frmSystem = nullptr;
    TfrmUnit* frmUnit = nullptr;
    TfrmLeader* frmLeader = nullptr;
    /// The data grid ("Grid", F11 inside it) and the find box over the map (Ctrl+F).
    TfrmDataGrid* frmDataGrid = nullptr;
    TFindBox* FindBox = nullptr;
    /// The message center, the go-to dialog and the battle replay window.
    TfrmMessageGrid* frmMessages = nullptr;
    TfrmGoto* frmGoto = nullptr;
    TfrmReplay* frmReplay = nullptr;
    /// Runs the go-to dialog and returns its result; frmGoto->exec() unless replaced (tests fill
    /// the dialog and answer without showing it).
    std::function<int()> RunGotoDialog;
    TDebugBox& DebugBox() { return *debugBox_; }
    /// The tool windows as docks of this window (or floating, in the classic layout).
    TWorkspace* Workspace = nullptr;
    /// The menu bar's entries of their own (the others are the tool bar's actions):
    /// View > "Classic floating windows", "Reset Layout", Zoom In and Out; Game > previous and
    /// next turn, Go To; Help > Keys and About; File > Quit and the recent turns' menu.
    QAction *actClassic = nullptr, *actResetLayout = nullptr, *actZoomIn = nullptr, *actZoomOut = nullptr,
            *actPrevTurn = nullptr, *actNextTurn = nullptr, *actGoto = nullptr, *actKeys = nullptr,
            *actAbout = nullptr, *actQuit = nullptr, *actFind = nullptr;
    QMenu* mnuRecent = nullptr;
    /// One key the main window handles itself (in keyPressEvent, also when pressed in a tool
    /// window), with what it does: the table keyPressEvent runs and Help > Keys lists.
    struct MapKey {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
        std::function<void()> Run;
    };
    const std::vector<MapKey>& MapKeys() const { return mapKeys_; }
    /// Every key of the viewer, "keys<TAB>what it does", from the menus' actions, the tool bar,
    /// the map keys and the keys the windows keep: what Help > Keys shows.
    QStringList KeyList() const;
    /// The recent turns (newest first) as the File menu lists them.
    QStringList RecentTurns() const;

    /// Asks for a turn file; empty when the player cancels. Runs dlgLoadTurn unless replaced
    /// (tests answer without a dialog).
    std::function<QString()> ChooseTurnFile;
    /// Runs the online window (atStartup: no turn is loaded yet) and returns the report to open,
    /// or empty. TfrmOnline::ShowOnline unless replaced.
    std::function<QString(bool atStartup)> ChooseOnlineTurn;
    /// Shows a message (a warning) to the player; a message box unless replaced.
    std::function<void(const QString&)> ShowMessage, ShowWarning;
    /// The closing question whether to send the changed orders: Yes, No or Cancel.
    std::function<QMessageBox::StandardButton(const QString&)> AskSendOrders;
    /// The question "Send anyway?" after the check found errors: true for Yes.
    std::function<bool(const QString&)> AskSendAnyway;
    /// A save refused because another program changed the orders file: whether to read the turn
    /// and its orders file again (true for Yes); a question box unless replaced.
    std::function<bool(const QString&)> AskReloadOrders;

    bool Loading = false;
    bool QuitAtStart = false;
    /// The Ctrl key was down at the last key press (cleared on every key release).
    bool CtrlDown = false;
    /// What the map writes beside systems and units (F2).
    DisplayCycle Cycle;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    /// The wheel over the map zooms.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QString RunLoadTurnDialog();
    /// The menu bar (File, Edit, View, Game, Help), the keys' table and the icons.
    void BuildMenus();
    void BuildMapKeys();
    void ShowKeys();
    void ShowAbout();
    void FillRecentMenu();
    /// A turn opened: first in the recent turns' list (kept in the settings store).
    void RememberTurn(const std::string& path);
    /// The tool windows' layout of the game and player whose settings were just read: the
    /// classic floating windows at their places, or the docks' layout (the default one when none
    /// is stored).
    void RestoreWorkspace();
    /// A page asked for a destination and one was picked on the map: the keyboard goes back to
    /// the page (its window activated when it floats), so Return presses its OK.
    void FocusAfterPick(QWidget* window);
    std::vector<MapKey> mapKeys_;
    /// Writes the orders of the turn being left; false (after telling the player) when the
    /// current turn's orders could not be written.
    bool WriteOrders();
    /// Reads and applies the stored display options, fonts and view of the game and player of
    /// turnFile, before that turn is loaded (the loader starts the map from the stored view).
    void LoadOptions(const std::string& turnFile);
    /// Stores the display options, fonts, view and window places of the turn being left.
    void KeepSettingsOfTurnLeft();
    /// The window places into the settings, then the settings into the store (nothing while
    /// no game and player is shown).
    void SaveSettings();
    /// The settings' flags to the session (changed: the caption of the option just changed),
    /// the map's rotation following "Auto Rotate", and the map painted again.
    void ApplySettings(const std::string& changed = {});
    void ShowMessages(const LoadResult& r);
    void SetLoading(bool on);
    void UpdateCaption();
    /// After a turn was opened: the player window refreshed, the pending treaty proposals
    /// asked (on a timer) and the window shown on its messages when the turn brought some.
    void ShowPlayerAfterLoad();
    /// The map's online status lines and the status bar's note for the loaded turn (from the game
    /// list last read and the orders as they are now).
    void RefreshOnlineStatus();

    GameState& g_;
    TMapOptions& options_;
    SettingsStore& store_;
    std::unique_ptr<TDebugBox> debugBox_;
    TMailbox* mailbox_ = nullptr;
    std::unique_ptr<TViewerSettings> settings_;
    std::unique_ptr<TfrmConfig> config_;
    /// The tool windows whose places the settings keep.
    QWidget* toolWindows_[kToolWindowCount] = {};
    /// The keys each tool window keeps for itself.
    std::map<const QObject*, std::vector<int>> ownKeys_;
    /// The length of the order list when the status bar last looked (a longer one: an order given).
    size_t ordersShown_ = 0;
    /// The unit window's probe target, drawn on the map while it is aimed.
    TLoc3D probeTarget_;
    void ShowProbeTarget();
    /// After the orders changed (source: the window that changed them and has refreshed itself;
    /// null for none): the status bar says "Order given: ..." for a new order at the end, the
    /// probe target follows the unit window, the online status, the other object windows, the
    /// data grid, the check window while it shows, the Edit entries and the map.
    void RefreshAfterOrders(const QWidget* source);
    /// OrderEvents heard a change (outside the reading of an orders file and a load): the
    /// refresh runs once after the action that made it (from the event loop), unless a window
    /// says first that its action is done (ActionDoneIn).
    void QueueRefreshAfterOrders();
    void RunQueuedRefresh();
    /// An object window finished an action that changes the orders or what the map shows of its
    /// page (a page opened, the probe target moved): the refresh runs now, without that window.
    void ActionDoneIn(const QWidget* source);
    bool ordersRefreshPending_ = false, ordersRefreshQueued_ = false;
    /// After a load: the message center refilled (its button enabled when the turn is whole),
    /// the go-to lists filled again and the old turn's replay closed.
    void ListsAfterLoad(const LoadResult& r);
    /// After a load: the Changes window compares the turn with the one before when it shows, or
    /// shows with the comparison when "Show changes after loading" is on; else the comparison
    /// waits until the window is opened.
    void ChangesAfterLoad(bool loaded);
    /// The comparison of the shown turn with the previous one, made when it is out of date.
    void CompareWithPreviousTurn();
    bool changesStale_ = true;
    /// The map's marks of the changes: shown while the Changes window shows and the option is on.
    void UpdateChangeMarks();
    /// Hears of every change of the orders (the Edit entries follow).
    std::unique_ptr<OrderObserver> orderEvents_;
    /// The Edit menu (Undo, Redo, Check Orders) of the main window and of the tool windows.
    void BuildEditMenus();
    void AddEditMenu(QMenuBar* bar);
    /// The Edit entries named after the changes they take back or make again.
    void UpdateUndoActions();
    /// Puts a tool window at the place stored for it, or at its first place beside the map.
    void RestorePlace(QWidget* w, TToolWindow which);
    enum class MapCorner { TopLeft, TopRight, BottomLeft };
    /// Puts a tool window at its first place, in a corner of the map, where it follows the main
    /// window until the player moves it.
    void PlaceFirst(QWidget* w, MapCorner corner);
    void PlaceAtMapCorner(QWidget* w, MapCorner corner);
    /// The main window's stored place (or maximised), once, before the tool windows find theirs.
    void PlaceMainWindow();
    bool placeMainOnLoad_ = false;
    /// Tool windows at their first place, and where they were put: they follow the main window
    /// while it finds its place (a window manager maximises it later), until the player moves them.
    struct FirstPlace {
        QWidget* Window;
        MapCorner Corner;
        QPoint At;
        bool FrameUnchecked = false;  // shown, not yet painted
    };
    std::vector<FirstPlace> firstPlaces_;
    void FollowMainWindow();
};

}  // namespace ov
