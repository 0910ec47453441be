#pragma once
// TfrmConfig: the configuration window. It holds the display options of the star map as a
// check list, the two font choices, and reads and writes the settings of the loaded game and
// player: fonts, the last view of the map, the places of the main and tool windows and the
// option check marks (LoadOptionConfiguration when a turn is opened, SaveOptionConfiguration
// when the viewer closes). Created once at start and hidden; it floats on top of the main
// window.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "config/GameSettings.h"

namespace ov {

class GameState;
class SettingsStore;
class TDebugBox;
class TThreeD;

class TfrmConfig : public QWidget {
    Q_OBJECT

  public:
    /// options are the flags the map reads; g, options and store outlive the window.
    TfrmConfig(GameState& g, TMapOptions& options, SettingsStore& store, QWidget* parent = nullptr);

    /// The map that takes the fonts, the rotation and the border deletion; may be null.
    void SetMap(TThreeD* map) { map_ = map; }
    /// The debug log window that SpeedButton2 shows and hides; may be null.
    void SetDebugBox(TDebugBox* box) { debugBox_ = box; }
    /// The main window, whose state is saved and on which this window is centred; may be null.
    void SetMainWindow(QWidget* w) { mainWindow_ = w; }
    /// A tool window whose place is saved from the window itself; without one the place read
    /// by LoadOptionConfiguration is saved again.
    void SetToolWindow(TToolWindow kind, QWidget* w) { toolWindows_[static_cast<int>(kind)] = w; }

    /// Reads the settings of a game and player (those of the turn about to be opened): fonts to
    /// the map and the font lists, the last view to GameState::View, the window places to Config
    /// (tool windows kept inside the desktop) and the option check marks. The flags change only
    /// in chklbOptionsClickCheck.
    void LoadOptionConfiguration(int32_t gameNum, int32_t playerNum);
    /// Applies every check mark to its flag ("Debug Mode" also to the scene and the debug
    /// log); when changed is "Show Border" and now unchecked, deletes the map's boundary lines;
    /// the map rotates exactly when "Auto Rotate" is checked.
    void chklbOptionsClickCheck(QListWidgetItem* changed = nullptr);
    /// Writes the settings of GameNum and PlayerNum; nothing (false) while either is 0. While
    /// no turn is shown (TurnShown false) the last view read is written back unchanged, so that
    /// a turn that failed to load never replaces the stored zoom and centre.
    bool SaveOptionConfiguration();
    /// The map shows a turn that loaded; the main window sets it after every load.
    bool TurnShown = false;

    /// The values read by the last LoadOptionConfiguration (window places for the main window
    /// to apply), updated by SaveOptionConfiguration.
    TOptionConfiguration Config;

    /// The stored font to use: name, or the desktop's own font in place of the default font
    /// when that is not installed.
    static std::string InstalledFont(const std::string& name);
    /// The font stored until the player chooses another.
    static constexpr const char* kDefaultFont = "Tahoma";

    /// The check list item of that caption; null when there is none.
    QListWidgetItem* OptionItem(const QString& caption) const;

    QListWidget* chklbOptions;
    QLabel* lblConfigHelp;
    QComboBox *cmbMainFont, *cmbEmpireFont;
    QPushButton *btnClose, *SpeedButton1, *SpeedButton2;

  signals:
    /// The window was shown (true) or hidden (false): the main toolbar's "Config" button follows.
    void VisibilityChanged(bool visible);
    /// The bank draws of the ledger were recomputed.
    void LedgerChanged();

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void ShowHelp(QListWidgetItem* item);
    void SetChecks(const TMapOptions& o);
    static void SelectFont(QComboBox* list, const std::string& name);
    /// The text the help line shows after "Bank Draws".
    QString BankDrawsText() const;
    static std::string FontText(const QComboBox* list);

    GameState& g_;
    TMapOptions& options_;
    SettingsStore& store_;
    TThreeD* map_ = nullptr;
    TDebugBox* debugBox_ = nullptr;
    QWidget* mainWindow_ = nullptr;
    QWidget* toolWindows_[kToolWindowCount] = {};
};

}  // namespace ov
