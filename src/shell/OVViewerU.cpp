#include "shell/OVViewerU.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "config/MapOptions.h"
#include "game/Colors.h"
#include "game/Fields.h"
#include "game/TurnFiles.h"
#include "mailbox/MailboxProtocol.h"
#include "models/GotoModel.h"
#include "models/ReplayModel.h"
#include "orders/OrderHistory.h"
#include "orders/OrderLine.h"
#include "orders/OrderObserver.h"
#include "orders/OrdersFile.h"
#include "session/GameState.h"
#include "session/TurnLoader.h"
#include "session/ViewerSettings.h"
#include "shell/MainStatusBar.h"
#include "shell/Workspace.h"
#include "starmap/MapPicking.h"
#include "starmap/OVViewerPick.h"
#include "starmap/ThreeD.h"
#include "windows/FormParts.h"
#include "windows/OVChangesForm.h"
#include "windows/OVCheckForm.h"
#include "windows/OVConfigForm.h"
#include "windows/OVDataGridForm.h"
#include "windows/OVDebugForm.h"
#include "windows/OVFindBox.h"
#include "windows/OVGoto.h"
#include "windows/OVLdrForm.h"
#include "windows/OVMsgCenterForm.h"
#include "windows/OVOnlineForm.h"
#include "windows/OVPlayerForm.h"
#include "windows/OVReplay.h"
#include "windows/OVSysForm.h"
#include "windows/OVUnitForm.h"
#include "windows/ObjectList.h"

namespace ov {

namespace {

// A tool window's place is stored as its outer position (with the frame the window manager adds)
// and its inner size, as pos() and size() give them; restored the same way it stays where it was.
void PlaceWindow(QWidget* w, const TWindowPlace& p) {
    w->resize(p.Width, p.Height);
    w->move(p.Left, p.Top);
}

TWindowPlace PlaceOf(const QWidget* w) {
    return {w->x(), w->y(), w->width(), w->height()};
}

QSize DesktopSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(1920, 1080);
}

// Every change of the order list, wherever it is made, names the Edit menu's entries anew.
class HistoryEvents : public OrderObserver {
  public:
    explicit HistoryEvents(std::function<void()> changed) : changed_(std::move(changed)) {}
    void OrderChanged(const OrderChange&) override { changed_(); }

  private:
    std::function<void()> changed_;
};

constexpr float kMaxScale = 50.0f;
constexpr float kMinScale = 0.2f;
constexpr float kZoomStep = 1.1f;

}  // namespace

TForm1::TForm1(GameState& g, TMapOptions& options, SettingsStore& store, QWidget* parent)
    : QMainWindow(parent), g_(g), options_(options), store_(store) {
    debugBox_ = std::make_unique<TDebugBox>();
    debugBox_->Attach(g_.Debug);
    g_.GameNum = g_.PlayerNum = 0;
    // Tooltips are light yellow (Qt keeps short ones up for 10 seconds).
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0x80));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);

    // The map: black, centred on 320, 211 until it gets its size, not rotating.
    g_.Map.FBackColor = 0x000000;
    g_.Map.FLocX = 320;
    g_.Map.FLocY = 211;
    g_.Map.FScale = 1;
    g_.Map.FSpeed = 1;
    g_.Map.SetInterval(50);
    g_.Map.SetActive(false);
    ThreeD1 = new TThreeD(g_, options_, this);
    ThreeD1->SetFontName(options_.EmpireFont);
    setCentralWidget(ThreeD1);
    ThreeD1->installEventFilter(this);
    ThreeD1->OnSystemClicked = [this](int32_t SID, bool center, bool reset) {
        SystemClicked(SID, center, reset);
    };
    ThreeD1->OnUnitClicked = [this](int32_t UID, bool center, bool reset) {
        UnitClicked(UID, center, reset);
    };
    // Several objects under the pointer: the ship picker beside it asks which one.
    frmPicker = new TfrmPicker(this);
    ThreeD1->ChoosePick = [this](const std::vector<PickItem>& items, int32_t x, int32_t y) {
        return frmPicker->Choose(items, ThreeD1->mapToGlobal(QPoint(0, 0)), x, y, g_.PlayerNum);
    };

    settings_ = std::make_unique<TViewerSettings>(g_, options_, store);
    settings_->InstalledFont = &TfrmConfig::InstalledFont;
    config_ = std::make_unique<TfrmConfig>(g_, *settings_);
    config_->SetDebugBox(debugBox_.get());
    config_->SetMainWindow(this);
    config_->OnOptionChanged = [this](const std::string& caption) { ApplySettings(caption); };
    config_->OnMainFontChanged = [this] {
        ThreeD1->SetFontName(options_.MainFont);
        ThreeD1->update();
    };
    config_->OnHidden = [this] { SaveSettings(); };
    ForwardKeysFrom(config_.get());

    // The system window stays over this one; F9 is its own key.
    frmSystem = new TfrmSystem(g_, options_, this);
    toolWindows_[static_cast<int>(TToolWindow::System)] = frmSystem;
    ForwardKeysFrom(frmSystem, {Qt::Key_F9});
    frmSystem->OnOrdersChanged = [this] { ActionDoneIn(frmSystem); };
    frmSystem->OnLeaderClicked = [this](int32_t LID) { LeaderClicked(LID, false); };
    frmSystem->OnCenterAt = [this](int32_t x, int32_t y, int32_t z) {
        g_.Map.SetCenterLocAt(x, y, z);
        ThreeD1->update();
    };
    frmPlayer = new TfrmPlayer(g_, options_, this);
    toolWindows_[static_cast<int>(TToolWindow::Player)] = frmPlayer;
    ForwardKeysFrom(frmPlayer);
    frmPlayer->OnOrdersChanged = [this] { ActionDoneIn(frmPlayer); };
    frmUnit = new TfrmUnit(g_, options_, this);
    toolWindows_[static_cast<int>(TToolWindow::Unit)] = frmUnit;
    ForwardKeysFrom(frmUnit, {Qt::Key_F9});
    frmUnit->OnOrdersChanged = [this] { ActionDoneIn(frmUnit); };
    frmUnit->OnLeaderClicked = frmSystem->OnLeaderClicked;
    frmUnit->OnCenterAt = frmSystem->OnCenterAt;
    // The leader window keeps F9; a rename shows in the other windows' leader lists at once.
    frmLeader = new TfrmLeader(g_, options_, this);
    toolWindows_[static_cast<int>(TToolWindow::Leader)] = frmLeader;
    ForwardKeysFrom(frmLeader, {Qt::Key_F9});
    frmLeader->OnOrdersChanged = [this] { ActionDoneIn(frmLeader); };
    frmLeader->OnCenterAt = frmSystem->OnCenterAt;
    // The data grid keeps F11 (stock or production); a row chosen there selects as the map does.
    frmDataGrid = new TfrmDataGrid(g_, this);
    toolWindows_[static_cast<int>(TToolWindow::DataGrid)] = frmDataGrid;
    ForwardKeysFrom(frmDataGrid, {Qt::Key_F11});
    frmDataGrid->OnSelect = [this](GridList l, int32_t id) { SelectFromList(l, id, false); };
    frmDataGrid->OnCenterAt = frmSystem->OnCenterAt;
    FindBox = new TFindBox(g_, this);
    FindBox->OnChoose = [this](GridList l, int32_t id) { SelectFromList(l, id, true); };
    // Ctrl+F finds from any window: the find box opens over the map.
    auto* find = actFind = new QAction(QStringLiteral("&Find..."), this);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::ApplicationShortcut);
    connect(find, &QAction::triggered, this, [this] {
        activateWindow();
        FindBox->Open(QRect(ThreeD1->mapToGlobal(QPoint(0, 0)), ThreeD1->size()));
    });
    addAction(find);
    // A double-click on a unit's result or on a message centres the map and replays a battle
    // recorded there.
    frmUnit->OnResultAt = [this](int32_t x, int32_t y, int32_t z) { CenterAndReplay(x, y, z); };
    frmMessages = new TfrmMessageGrid(g_, this);
    ForwardKeysFrom(frmMessages);
    frmMessages->OnPlaceActivated = frmUnit->OnResultAt;
    // Every export says in the status bar where its file went.
    const auto saved = [this](const QString& text) { ShowStatus(text); };
    frmMessages->OnSaved = saved;
    frmDataGrid->OnSaved = saved;
    debugBox_->OnSaved = saved;
    frmGoto = new TfrmGoto(g_, this);
    RunGotoDialog = [this] { return frmGoto->exec(); };
    frmReplay = new TfrmReplay(g_, this);
    toolWindows_[static_cast<int>(TToolWindow::Replay)] = frmReplay;
    ForwardKeysFrom(frmReplay);
    ThreeD1->OnDestPicked = [this](int typ, int32_t id) {
        if (!DestPicked(g_, typ, id))
            ShowStatus(QStringLiteral("That pick is refused: the object is not on the map."));
        TObjectWindow* asking = nullptr;
        if (g_.Pick.PickOwner == kSystemWindowPick) asking = frmSystem;
        if (g_.Pick.PickOwner == kUnitWindowPick) asking = frmUnit;
        if (g_.Pick.PickOwner == kLeaderWindowPick) asking = frmLeader;
        if (g_.Pick.PickOwner == kPlayerWindowPick) asking = frmPlayer;
        if (asking) {
            asking->DestinationPicked();
            FocusAfterPick(asking);
        }
    };
    ThreeD1->OnDestHover = [this](int typ, int32_t id) {
        if (g_.Pick.PickOwner == kUnitWindowPick) frmUnit->DestinationHovered(typ, id);
    };

    StatusBar1 = new TMainStatusBar(g_, this);
    setStatusBar(StatusBar1);
    ThreeD1->OnRangesMarked = [this] { ShowStatus(RangeMarksText()); };

    ToolBar1 = addToolBar(QStringLiteral("Main"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbOpenTurn = ToolBar1->addAction(QStringLiteral("Open Turn"));
    tbOpenTurn->setToolTip(QStringLiteral("Open a different turn file (Ctrl+O)"));
    connect(tbOpenTurn, &QAction::triggered, this, [this] { tbOpenTurnClick(); });
    ToolBar1->addSeparator();
    // The tool windows these buttons show are not part of the viewer yet.
    const auto later = [this](const char* caption, const char* what, bool toggle) {
        QAction* a = ToolBar1->addAction(QString::fromUtf8(caption));
        a->setCheckable(toggle);
        a->setEnabled(false);
        a->setToolTip(
            QStringLiteral("The %1 comes in a later version of the viewer").arg(QString::fromUtf8(what)));
        return a;
    };
    // A tool window's toggle: pressed, the window is refreshed and shown; released, hidden; the
    // window's own showing and hiding move the button.
    const auto toggle = [this](const char* caption, const char* hint, auto* window) {
        QAction* a = ToolBar1->addAction(QString::fromUtf8(caption));
        a->setCheckable(true);
        a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, [this, a, window](bool on) {
            // A window on a tab behind another counts as not shown: the button raises its tab.
            if (!on && !Workspace->Shown(window)) {
                a->setChecked(true);
                on = true;
            }
            if (on) {
                window->RefreshData(true);
                Workspace->Raise(window);
            } else {
                window->hide();
            }
        });
        connect(window, &std::remove_pointer_t<decltype(window)>::VisibilityChanged, a, &QAction::setChecked);
        return a;
    };
    tbPlayers =
        toggle("Player", "The player window: your empire, its orders, messages and treaties", frmPlayer);
    tbSystems = toggle("Systems", "The system window: the selected system and its orders", frmSystem);
    tbUnits = toggle("Units", "The unit window: the selected ship and its orders", frmUnit);
    tbLeaders = toggle("Leaders", "The leader window: the selected leader and its orders", frmLeader);
    // Enabled once a turn is loaded.
    tbMessages =
        toggle("Messages", "The message center: the turn's results, sortable, the map markers on their own",
               frmMessages);
    tbMessages->setEnabled(false);
    tbGrid = toggle("Grid", "The data grid: your systems, ships and leaders in sortable tables", frmDataGrid);
    tbConfig = ToolBar1->addAction(QStringLiteral("Config"));
    tbConfig->setCheckable(true);
    connect(tbConfig, &QAction::triggered, config_.get(), &QWidget::setVisible);
    connect(config_.get(), &TfrmConfig::VisibilityChanged, tbConfig, &QAction::setChecked);
    tbOnline = later("Online", "turn mailbox window", false);
    connect(tbOnline, &QAction::triggered, this, [this] { tbOnlineClick(); });
    // The order check: its window is a toggle like the object windows', and Ctrl+K works in
    // every window.
    frmCheck = new TfrmCheck(g_, this);
    frmCheck->Options = [this] {
        OrderCheckOptions o;
        o.MailboxClosed = mailbox_ && g_.IsCurrentTurn && mailbox_->IsOnlineTurn() &&
                          mailbox_->OnlineStatusText.find("closed") != std::string::npos;
        return o;
    };
    frmCheck->OnFindingActivated = [this](const OrderFinding& f) { ShowFinding(f); };
    ForwardKeysFrom(frmCheck);
    tbCheckOrders = toggle(
        "Check Orders", "The order check: mistakes in your orders before you send them (Ctrl+K)", frmCheck);
    // What changed since the previous turn: a list window like the check window.
    frmChanges = new TfrmChanges(this);
    ForwardKeysFrom(frmChanges);
    frmChanges->OnActivate = [this](const ChangeRow& r) {
        bool selected = false;
        if (r.Object == ChangedObject::System) selected = SystemClicked(r.Id, true, false);
        if (r.Object == ChangedObject::Unit) selected = UnitClicked(r.Id, true, false);
        if (r.Object == ChangedObject::Leader && r.Id > 0) {
            LeaderClicked(r.Id, true);
            selected = true;
        }
        // Gone from the map: its last place.
        if (!selected && r.Place) {
            g_.Map.SetCenterLocAt((*r.Place)[0], (*r.Place)[1], (*r.Place)[2]);
            ThreeD1->update();
        }
    };
    connect(frmChanges, &TfrmChanges::VisibilityChanged, this, [this](bool on) {
        if (on) CompareWithPreviousTurn();
        UpdateChangeMarks();
    });
    tbChanges = toggle("Changes", "What changed since the previous turn, and where the plan went otherwise",
                       frmChanges);
    tbCheckOrders->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    tbCheckOrders->setShortcutContext(Qt::ApplicationShortcut);
    BuildEditMenus();
    // The tool windows become docks: the object windows at the right, the lists below.
    Workspace = new TWorkspace(*this);
    Workspace->Add(frmPlayer, TWorkspace::Area::Objects, [this] { frmPlayer->RefreshData(true); });
    Workspace->Add(frmSystem, TWorkspace::Area::Objects, [this] { frmSystem->RefreshData(true); });
    Workspace->Add(frmUnit, TWorkspace::Area::Objects, [this] { frmUnit->RefreshData(true); });
    Workspace->Add(frmLeader, TWorkspace::Area::Objects, [this] { frmLeader->RefreshData(true); });
    Workspace->Add(frmDataGrid, TWorkspace::Area::Lists, [this] { frmDataGrid->RefreshData(true); });
    Workspace->Add(frmMessages, TWorkspace::Area::Lists, [this] {
        if (tbMessages->isEnabled()) frmMessages->RefreshData(true);
    });
    Workspace->Add(frmCheck, TWorkspace::Area::Lists, [this] { frmCheck->RefreshData(true); });
    Workspace->Add(frmReplay, TWorkspace::Area::Lists);
    Workspace->Add(frmChanges, TWorkspace::Area::Lists, [this] { frmChanges->show(); });
    Workspace->ResetLayout();
    BuildMenus();

    dlgLoadTurn = new QFileDialog(this, QStringLiteral("Orvanta - Load Turn"),
                                  QString::fromStdString(g_.Dirs.TurnsFolder),
                                  QStringLiteral("Orvanta Turns (OV*A.OVT)"));
    dlgLoadTurn->setFileMode(QFileDialog::ExistingFile);
    dlgLoadTurn->setAcceptMode(QFileDialog::AcceptOpen);
    dlgLoadTurn->setSizeGripEnabled(true);
    connect(dlgLoadTurn, &QFileDialog::directoryEntered, this, [this](const QString& dir) {
        RenameOldTurnFiles(QDir(dir).absolutePath().toStdString() + "/", g_.Dirs.TurnsFolder);
    });

    ChooseTurnFile = [this] { return RunLoadTurnDialog(); };
    ChooseOnlineTurn = [this](bool atStartup) {
        if (!mailbox_) return QString();
        // The loaded turn's orders are checked before the online window sends them; after a send
        // the map's online status follows at once.
        return TfrmOnline::ShowOnline(
            *mailbox_, g_, atStartup, this,
            [this](const TOnlineGame& game) { return !mailbox_->IsLoadedTurn(game) || CheckBeforeSend(); },
            [this] { RefreshOnlineStatus(); });
    };
    ShowMessage = [this](const QString& text) {
        QMessageBox::information(this, QApplication::applicationName(), text);
    };
    ShowWarning = [this](const QString& text) {
        QMessageBox::warning(this, QApplication::applicationName(), text);
    };
    AskSendAnyway = [](const QString& text) {
        QWidget* over = QApplication::activeWindow();
        return QMessageBox::warning(over, QApplication::applicationName(), text,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    AskReloadOrders = [this](const QString& text) {
        return QMessageBox::question(this, QApplication::applicationName(), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    AskSendOrders = [this](const QString& text) {
        return QMessageBox::question(this, QApplication::applicationName(), text,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                     QMessageBox::Yes);
    };
    UpdateCaption();
}

TForm1::~TForm1() {
    // The tool windows go with the window's children, after this object has stopped being a
    // main window: what they say on the way (hidden) must not reach it.
    disconnect(frmChanges, nullptr, this, nullptr);
    // The workspace watches the docks and their windows; it goes before they do.
    delete Workspace;
    Workspace = nullptr;
    if (g_.OrderEvents == orderEvents_.get()) g_.OrderEvents = nullptr;
    config_.reset();
    debugBox_->Detach();
}

QString TForm1::RunLoadTurnDialog() {
    RenameOldTurnFiles(dlgLoadTurn->directory().absolutePath().toStdString() + "/", g_.Dirs.TurnsFolder);
    if (dlgLoadTurn->exec() != QDialog::Accepted) return {};
    const QStringList files = dlgLoadTurn->selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void TForm1::Start(const std::string& turnFile) {
    ThreeD1->ResizeMe();
    // The main window takes its stored place as soon as the first turn's settings are read, so
    // that the tool windows are placed beside its final map.
    placeMainOnLoad_ = true;
    if (!turnFile.empty()) {
        LoadTurnFile(turnFile);
    } else {
        btnLoadTurnClick();
    }
    if (placeMainOnLoad_) PlaceMainWindow();
    if (QuitAtStart) return;
    // The reminder comes first: the treaty questions follow on a timer and never open over it.
    const std::string empire = g_.GetPlayerField(g_.PlayerNum, pfEmpireName);
    if (empire.rfind("Empire #", 0) == 0) ShowMessage(QStringLiteral("Don't forget to name your empire!"));
    ShowPlayerAfterLoad();
}

void TForm1::PlaceMainWindow() {
    placeMainOnLoad_ = false;
    const TOptionConfiguration& c = settings_->Config;
    if (c.WindowMaxed) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (c.MainWindow.Width > 0) {
        setGeometry(c.MainWindow.Left, c.MainWindow.Top, c.MainWindow.Width, c.MainWindow.Height);
    }
}

void TForm1::RestorePlace(QWidget* w, TToolWindow which) {
    const TWindowPlace& place = settings_->Config.Place(which);
    if (place == TWindowPlace{}) {
        // Never placed for this game and player: the system and player windows start at the
        // map's left edge, the unit and leader windows at its right edge, so that they do not
        // hide each other; the data grid under them.
        const MapCorner corner = which == TToolWindow::Unit || which == TToolWindow::Leader
                                     ? MapCorner::TopRight
                                 : which == TToolWindow::DataGrid ? MapCorner::BottomLeft
                                                                  : MapCorner::TopLeft;
        PlaceFirst(w, corner);
        return;
    }
    std::erase_if(firstPlaces_, [w](const FirstPlace& f) { return f.Window == w; });
    // A place stored without a size is 1 x 1: the window keeps its own size then.
    if (place.Width > 50 && place.Height > 50) {
        PlaceWindow(w, place);
    } else {
        w->move(place.Left, place.Top);
    }
}

void TForm1::PlaceFirst(QWidget* w, MapCorner corner) {
    std::erase_if(firstPlaces_, [w](const FirstPlace& f) { return f.Window == w; });
    PlaceAtMapCorner(w, corner);
    firstPlaces_.push_back({w, corner, w->pos()});
    w->installEventFilter(this);  // its moves (eventFilter)
}

void TForm1::PlaceAtMapCorner(QWidget* w, MapCorner corner) {
    // The map's part of the window lies below the menu and tool bars (from their size hints: the
    // window may not be laid out yet).
    QRect main = geometry();
    main.setTop(main.top() + menuBar()->sizeHint().height() + ToolBar1->sizeHint().height());
    const QSize size = w->frameGeometry().size();
    const int left =
        corner == MapCorner::TopRight ? main.x() + main.width() - size.width() - 10 : main.left() + 10;
    const int top =
        corner == MapCorner::BottomLeft ? main.y() + main.height() - size.height() - 10 : main.top() + 10;
    w->move(std::max(0, left), std::max(0, top));
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FollowMainWindow();
}

void TForm1::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    FollowMainWindow();
}

void TForm1::FollowMainWindow() {
    // A window the player moved keeps its place.
    std::erase_if(firstPlaces_, [](const FirstPlace& f) { return f.Window->pos() != f.At; });
    for (FirstPlace& f : firstPlaces_) {
        PlaceAtMapCorner(f.Window, f.Corner);
        f.At = f.Window->pos();
    }
}

bool TForm1::btnLoadTurnClick() {
    SetLoading(true);
    if (!g_.TurnFileB.empty() && !WriteOrders()) {
        SetLoading(false);
        return false;
    }
    QString path = ChooseTurnFile ? ChooseTurnFile() : QString();
    // Nothing loaded yet: the turn may come from the mailbox instead.
    if (path.isEmpty() && g_.TurnFileA.empty() && mailbox_ && ChooseOnlineTurn) path = ChooseOnlineTurn(true);
    if (!path.isEmpty() && !g_.TurnFileA.empty()) {
        SetLoading(false);  // the map goes on while the player answers (and the orders go out)
        if (!LeaveTurn()) return false;
        SetLoading(true);
    }
    if (!path.isEmpty()) {
        LoadTurnFile(path.toStdString());
        return true;
    }
    if (!g_.TurnFileA.empty()) {
        SetLoading(false);
    } else {
        QuitAtStart = true;
    }
    return false;
}

void TForm1::LoadOptions(const std::string& turnFile) {
    const TurnFileParts parts = ParseTurnFileName(OrdersFileFor(turnFile));
    const QSize desktop = DesktopSize();
    settings_->Load(parts.Game, parts.Player, desktop.width(), desktop.height());
    ThreeD1->SetFontName(options_.EmpireFont);
    config_->ShowSettings();
    ApplySettings();
}

void TForm1::ApplySettings(const std::string& changed) {
    settings_->Apply(changed);
    ThreeD1->SetActive(options_.AutoRotate);
    if (frmChanges) UpdateChangeMarks();  // repaints
    ThreeD1->update();
}

void TForm1::KeepSettingsOfTurnLeft() {
    // The options are read again for the turn that comes: what the player changed is stored
    // first (the view only when the turn being left did load).
    SaveSettings();
}

void TForm1::SaveSettings() {
    if (g_.GameNum == 0 || g_.PlayerNum == 0) return;
    TOptionConfiguration& c = settings_->Config;
    c.WindowMaxed = isMaximized();
    // The main window's inner rectangle (a maximised window's normal one), as it is restored.
    const QRect r = c.WindowMaxed ? normalGeometry() : geometry();
    c.MainWindow = TWindowPlace{r.x(), r.y(), r.width(), r.height()};
    // The floating windows' places are kept only from the classic layout; the docks' layout only
    // from the docked one, so that switching back finds each as it was.
    c.ClassicWindows = Workspace->Classic();
    if (c.ClassicWindows) {
        for (int i = 0; i < kToolWindowCount; ++i)
            if (toolWindows_[i]) c.ToolWindows[i] = PlaceOf(toolWindows_[i]);
    } else {
        c.WorkspaceState = Workspace->SaveState().toHex().toStdString();
    }
    settings_->Save();
}

void TForm1::LoadTurnFile(const std::string& path) {
    SetLoading(true);
    LoadOptions(path);
    const LoadResult r = ov::LoadTurnFile(g_, path);
    ordersRefreshPending_ = false;  // the windows follow the new turn
    settings_->TurnShown = r.Complete;
    if (placeMainOnLoad_) PlaceMainWindow();
    SetLoading(false);
    UpdateCaption();
    RefreshOnlineStatus();
    // Another game or player: the tool windows go to the layout stored for it.
    if (!g_.KeepView) RestoreWorkspace();
    if (r.Found) RememberTurn(path);
    frmPlayer->TurnChanged();
    frmSystem->TurnChanged();
    frmUnit->TurnChanged();
    frmLeader->TurnChanged();
    frmDataGrid->TurnChanged();
    ListsAfterLoad(r);
    if (!g_.KeepView && Workspace->Classic()) {
        RestorePlace(frmReplay, TToolWindow::Replay);
        // The message center starts along the map's bottom edge.
        if (!frmMessages->isVisible()) PlaceFirst(frmMessages, MapCorner::BottomLeft);
    }
    UpdateUndoActions();
    RefreshStatus();
    if (!r.Found) ShowMessage(QStringLiteral("Turn file not found: %1").arg(QString::fromStdString(path)));
    ShowMessages(r);
}

void TForm1::ListsAfterLoad(const LoadResult& r) {
    if (!r.Found) return;
    frmMessages->FillMessageList();
    tbMessages->setEnabled(r.Complete);
    if (!r.Complete) frmMessages->hide();
    frmGoto->TurnChanged();
    frmReplay->TurnChanged();
    ChangesAfterLoad(r.Complete);
}

void TForm1::ChangesAfterLoad(bool loaded) {
    changesStale_ = true;
    if (!loaded) {
        frmChanges->SetComparison({});
        changesStale_ = false;
        UpdateChangeMarks();
        return;
    }
    if (options_.ShowChangesAfterLoading && !Workspace->Shown(frmChanges)) {
        frmChanges->RefreshData(true);  // shows it, which compares
        Workspace->Raise(frmChanges);
    } else if (!frmChanges->isHidden()) {
        CompareWithPreviousTurn();
        UpdateChangeMarks();
    }
}

void TForm1::CompareWithPreviousTurn() {
    if (!changesStale_ || g_.TurnFileA.empty()) return;
    changesStale_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmChanges->SetComparison(ComparePrevious(g_, FindPreviousTurn(g_.Dirs.TurnsFolder, g_.TurnFileA)));
    QApplication::restoreOverrideCursor();
}

void TForm1::UpdateChangeMarks() {
    std::vector<TChangeMark> marks;
    if (options_.MarkChanges && frmChanges->isVisible()) marks = frmChanges->Model().Marks();
    ThreeD1->Inputs.ChangeMarks = std::move(marks);
    ThreeD1->update();
}

void TForm1::GotoDialog() {
    frmGoto->rbCoordsClick();
    if (!RunGotoDialog || RunGotoDialog() != QDialog::Accepted) return;
    const GotoRequest r =
        CheckGoto(g_, S(frmGoto->edtXLoc->text()), S(frmGoto->edtYLoc->text()), S(frmGoto->edtZLoc->text()));
    if (!r.Status.empty()) ShowStatus(Q(r.Status));
    if (!r.Place) return;
    statusBar()->clearMessage();
    g_.Map.SetCenterLocAt((*r.Place)[0], (*r.Place)[1], (*r.Place)[2]);
    ThreeD1->update();
}

void TForm1::CenterAndReplay(int32_t x, int32_t y, int32_t z) {
    if (x == 0 && y == 0 && z == 0) return;
    g_.Map.SetCenterLocAt(x, y, z);
    ThreeD1->update();
    if (HasReplayAt(g_, {x, y, z})) frmReplay->DoReplay(0, x, y, z);
}

void TForm1::StepTurn(int delta) {
    std::error_code ec;
    const std::string next = AdjacentTurnFileName(g_.Dirs.TurnsFolder, g_.TurnFileA, delta);
    const bool stepping =
        !g_.TurnFileA.empty() && !next.empty() && std::filesystem::is_regular_file(next, ec);
    if (stepping) {
        if (!LeaveTurn()) return;
    } else if (!g_.TurnFileB.empty() && !WriteOrders()) {
        // No turn to go to: the orders are saved all the same.
        return;
    }
    SetLoading(true);
    if (stepping) LoadOptions(next);
    const StepResult r = ov::StepTurn(g_, delta);
    if (r.Stepped) ordersRefreshPending_ = false;  // the windows follow the new turn
    SetLoading(false);
    if (!r.Stepped) return;
    RefreshStatus();
    settings_->TurnShown = r.Load.Complete;
    UpdateCaption();
    RefreshOnlineStatus();
    frmPlayer->TurnChanged();
    frmSystem->TurnChanged();
    frmUnit->TurnChanged();
    frmLeader->TurnChanged();
    frmDataGrid->TurnChanged();
    ListsAfterLoad(r.Load);
    UpdateUndoActions();
    ShowMessages(r.Load);
}

void TForm1::AfterTurnChange() {
    frmLeader->hide();
    ShowPlayerAfterLoad();
    ThreeD1->update();
}

void TForm1::ShowPlayerAfterLoad() {
    frmPlayer->RefreshData(false);
    frmPlayer->AnswerPendingTreaties();
    frmPlayer->ShowAfterLoad();
}

void TForm1::tbOpenTurnClick() {
    const std::string before = g_.TurnFileA;
    btnLoadTurnClick();
    if (g_.TurnFileA != before) AfterTurnChange();
}

void TForm1::SetMailbox(TMailbox* box) {
    mailbox_ = box;
    tbOnline->setEnabled(box != nullptr);
    tbOnline->setToolTip(
        box ? QStringLiteral("Turn mailbox: download your turns and send your orders")
            : QStringLiteral("The turn mailbox window comes in a later version of the viewer"));
}

void TForm1::tbOnlineClick() {
    if (!mailbox_ || !ChooseOnlineTurn) return;
    const QString path = ChooseOnlineTurn(false);
    if (!path.isEmpty()) {
        if (!g_.TurnFileA.empty() && !LeaveTurn()) {
            RefreshOnlineStatus();
            return;
        }
        SetLoading(true);
        LoadTurnFile(path.toStdString());
        AfterTurnChange();
        return;
    }
    RefreshOnlineStatus();
}

void TForm1::RefreshOnlineStatus() {
    if (mailbox_) {
        mailbox_->UpdateOnlineStatus();
        ThreeD1->Inputs.OnlineStatus = mailbox_->OnlineStatusText;
        ThreeD1->Inputs.OrdersSent = mailbox_->OrdersSentOnline;
        ThreeD1->Inputs.OrdersNote = mailbox_->OrdersChangedSinceSent ? kChangedSinceSent : "";
        StatusBar1->SetOrdersNote(QString::fromStdString(ThreeD1->Inputs.OrdersNote));
        if (TfrmOnline* online = TfrmOnline::OpenWindow()) online->RefreshOrderState();
    }
    ThreeD1->update();
}

bool TForm1::WriteOrders() {
    const bool changed = g_.OrdersModified && g_.IsCurrentTurn;
    const OrdersWriteResult w = WriteOrdersFile(g_, g_.TurnFileB);
    if (w.Written && changed) {
        ShowStatus(w.KeptAs.empty()
                       ? OrdersSavedText(g_.TurnFileB)
                       : OrdersSavedText(g_.TurnFileB) + QStringLiteral(" (the file as it was is kept as %1)")
                                                             .arg(QString::fromStdString(w.KeptAs)));
    }
    // A past turn's orders are refused and never sent: there is nothing to keep.
    if (w.Written || w.Message.empty() || !g_.IsCurrentTurn) return true;
    if (w.ChangedOnDisk) {
        // The orders stay in memory; reading the turn again shows what the file holds now.
        if (AskReloadOrders(
                QString::fromStdString(w.Message) +
                QStringLiteral("\n\nRead the orders file again? The orders given since it was last read or "
                               "saved are then dropped."))) {
            KeepSettingsOfTurnLeft();
            LoadTurnFile(g_.TurnFileA);
        }
        return false;
    }
    ShowMessage(QString::fromStdString(w.Message));
    return false;
}

bool TForm1::FormCloseQuery() {
    return LeaveTurn();
}

bool TForm1::LeaveTurn() {
    if (!WriteOrders()) return false;
    KeepSettingsOfTurnLeft();
    if (!OfferToSend()) return false;
    g_.Pick.EndAnyPick();
    return true;
}

bool TForm1::OfferToSend() {
    if (!mailbox_ || !mailbox_->OrdersNotSent()) return true;
    const QMessageBox::StandardButton answer = AskSendOrders(
        QStringLiteral("Your orders are saved on this computer.\n\nSend them to the turn mailbox now?"));
    if (answer == QMessageBox::No) return true;
    if (answer != QMessageBox::Yes) return false;
    if (!CheckBeforeSend()) return false;
    if (!mailbox_->GamesLoaded) {
        // After a restart the game list is read first: it names the turn the mailbox takes.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const MailboxResult listed = mailbox_->RefreshGames();
        QApplication::restoreOverrideCursor();
        if (!listed.Ok || !mailbox_->IsOnlineTurn()) {
            ShowWarning(QString::fromStdString(SendFailedText(
                listed.Ok ? "the turn mailbox does not list this turn as open" : listed.Message)));
            RefreshOnlineStatus();
            return false;
        }
    }
    const TOnlineGame game = *mailbox_->FindOnlineGame(g_.GameNum, g_.PlayerNum);
    MailboxResult sent;
    if (const auto job = mailbox_->PrepareSend(game, sent))
        sent = RunTransferWithProgress(
            *mailbox_, *job,
            QStringLiteral("Sending your orders for game %1, turn %2...").arg(game.Game).arg(game.Turn),
            this);
    if (sent.Ok) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mailbox_->RefreshGames();
        QApplication::restoreOverrideCursor();
    } else {
        ShowWarning(QString::fromStdString(SendFailedText(sent.Message)));
    }
    RefreshOnlineStatus();
    return sent.Ok;
}

void TForm1::ShowMessages(const LoadResult& r) {
    for (const auto& m : r.SkippedOrderLines) g_.Debug.Log(m);
    if (r.Found && !r.Complete) {
        // A report that did not load: one box with the loader's words, which file it was and
        // what the player can do about it.
        QStringList lines;
        for (const auto& m : r.Messages) lines << QString::fromStdString(m);
        lines << QString() << BrokenTurnAdvice(QString::fromStdString(g_.TurnFileA));
        ShowMessage(lines.join(u'\n'));
        return;
    }
    for (const auto& m : r.Messages) ShowMessage(QString::fromStdString(m));
}

QString OrdersSavedText(const std::string& ordersFile) {
    return QStringLiteral("Orders saved to %1")
        .arg(QDir::toNativeSeparators(QString::fromStdString(ordersFile)));
}

QString BrokenTurnAdvice(const QString& path) {
    return QStringLiteral(
               "The turn report %1 could not be read to its end: it is cut short or damaged. "
               "Download it again from the turn mailbox (Online), or open another turn "
               "(Open Turn, Ctrl+O).")
        .arg(QDir::toNativeSeparators(path));
}

void TForm1::SetLoading(bool on) {
    Loading = on;
    ThreeD1->Inputs.Loading = on;
}

void TForm1::UpdateCaption() {
    setWindowTitle(g_.Caption.empty() ? QStringLiteral("Orvanta Viewer")
                                      : QString::fromStdString(g_.Caption));
}

void TForm1::ZoomIn() {
    g_.Map.SetScale(std::min(g_.Map.FScale * kZoomStep, kMaxScale));
    RefreshStatus();
}

void TForm1::ZoomOut() {
    g_.Map.SetScale(std::max(g_.Map.FScale / kZoomStep, kMinScale));
    RefreshStatus();
}

void TForm1::ShowStatus(const QString& text) {
    StatusBar1->ShowStatus(text);
}

void TForm1::RefreshStatus() {
    ordersShown_ = g_.OrderList.size();
    StatusBar1->Refresh();
}

QString TForm1::RangeMarksText() const {
    int near = 0, far = 0;
    for (const auto& s : g_.Map.FSystems) {
        near += s->IsDataBitSet(dbRangeNear) ? 1 : 0;
        far += s->IsDataBitSet(dbRangeFar) ? 1 : 0;
    }
    const QString name =
        g_.SelSysObj ? QString::fromStdString(g_.SelSysObj->Text) : QStringLiteral("the system");
    return QStringLiteral(
               "Boxed: the %1 systems whose transport hubs reach %2 (green: up to 50 away, %3; "
               "yellow: farther, %4).")
        .arg(near + far)
        .arg(name)
        .arg(near)
        .arg(far);
}

bool TForm1::SystemClicked(int32_t SID, bool Center, bool Reset) {
    if (!ov::SystemClicked(g_, SID, Center)) return false;
    RefreshStatus();
    frmSystem->SelectionChanged();
    Workspace->Raise(frmSystem);
    frmDataGrid->ShowObject(GridList::Systems, SID);
    if (Reset) frmSystem->ShowInfo();
    return true;
}

void TForm1::QueueRefreshAfterOrders() {
    ordersRefreshPending_ = true;
    if (ordersRefreshQueued_) return;
    ordersRefreshQueued_ = true;
    // After the change's own action: the changes it makes together are shown once, and a window
    // that changed the orders has refreshed itself and said so (ActionDoneIn) by then.
    QTimer::singleShot(0, this, [this] { RunQueuedRefresh(); });
}

void TForm1::RunQueuedRefresh() {
    // A question asked in the middle of an action waits for its answer: the window that asks
    // is not refreshed under it.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(100, this, [this] { RunQueuedRefresh(); });
        return;
    }
    ordersRefreshQueued_ = false;
    if (ordersRefreshPending_) RefreshAfterOrders(nullptr);
}

void TForm1::ActionDoneIn(const QWidget* source) {
    RefreshAfterOrders(source);
}

void TForm1::RefreshAfterOrders(const QWidget* source) {
    ordersRefreshPending_ = false;
    // A new order at the end of the list: the status bar says which.
    if (g_.OrderList.size() > ordersShown_ && !g_.OrderList.empty())
        ShowStatus(QStringLiteral("Order given: %1")
                       .arg(QString::fromStdString(GetField(g_.OrderList.back(), ofDescription))));
    ordersShown_ = g_.OrderList.size();
    // A rename shows in the selection's text at once.
    StatusBar1->Refresh();
    // The other object windows list orders by their positions, which a delete or move shifts,
    // and show names an order may have changed.
    if (source == frmUnit) ShowProbeTarget();
    RefreshOnlineStatus();
    if (source != frmPlayer) frmPlayer->RefreshData(false);
    if (source != frmSystem) frmSystem->RefreshData(false);
    if (source != frmUnit) frmUnit->RefreshData(false);
    if (source != frmLeader) frmLeader->RefreshData(false);
    frmDataGrid->OrdersChanged();
    if (frmCheck->isVisible()) frmCheck->RefreshData(false);
    UpdateUndoActions();
    ThreeD1->update();
}

void TForm1::BuildEditMenus() {
    actUndo = new QAction(QStringLiteral("&Undo"), this);
    actUndo->setShortcut(QKeySequence::Undo);
    actRedo = new QAction(QStringLiteral("&Redo"), this);
    actRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The keys work in every window; a text box that has the focus keeps them for its own typing.
    for (QAction* a : {actUndo, actRedo}) a->setShortcutContext(Qt::ApplicationShortcut);
    connect(actUndo, &QAction::triggered, this, [this] { UndoOrderChange(); });
    connect(actRedo, &QAction::triggered, this, [this] { RedoOrderChange(); });
    AddEditMenu(menuBar());
    // Every change also tells whether the orders still match the ones sent, and the windows and
    // the map follow once the action that made it is over.
    orderEvents_ = std::make_unique<HistoryEvents>([this] {
        UpdateUndoActions();
        if (g_.LoadingOrders || Loading) return;
        RefreshOnlineStatus();
        QueueRefreshAfterOrders();
    });
    if (!g_.OrderEvents) g_.OrderEvents = orderEvents_.get();
    // The tool windows get a menu bar of their own over their layout.
    for (QWidget* w : std::initializer_list<QWidget*>{frmPlayer, frmSystem, frmUnit, frmLeader, frmCheck}) {
        if (!w->layout()) continue;
        auto* bar = new QMenuBar(w);
        bar->setObjectName(QStringLiteral("mnuBar"));
        AddEditMenu(bar);
        w->layout()->setMenuBar(bar);
    }
    UpdateUndoActions();
}

void TForm1::AddEditMenu(QMenuBar* bar) {
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addAction(actUndo);
    edit->addAction(actRedo);
    edit->addSeparator();
    edit->addAction(tbCheckOrders);
    connect(edit, &QMenu::aboutToShow, this, [this] { UpdateUndoActions(); });
}

void TForm1::UpdateUndoActions() {
    // Long order texts are cut so that the menu stays narrow.
    const auto entry = [](const char* verb, const std::string& name) {
        QString text = QString::fromStdString(name);
        if (text.size() > 60) text = text.left(57) + QStringLiteral("...");
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        return text.isEmpty() ? QString::fromLatin1(verb)
                              : QString::fromLatin1(verb) + QLatin1Char(' ') + text;
    };
    actUndo->setText(entry("&Undo", UndoOrdersName(g_)));
    actRedo->setText(entry("&Redo", RedoOrdersName(g_)));
    actUndo->setEnabled(CanUndoOrders(g_));
    actRedo->setEnabled(CanRedoOrders(g_));
}

// The order book replays its journal without telling OrderEvents: the refresh follows here.
void TForm1::UndoOrderChange() {
    if (!UndoOrders(g_)) return;
    RefreshAfterOrders(nullptr);
}

void TForm1::RedoOrderChange() {
    if (!RedoOrders(g_)) return;
    RefreshAfterOrders(nullptr);
}

bool TForm1::CheckBeforeSend() {
    frmCheck->RefreshData(false);
    const std::vector<OrderFinding>& found = frmCheck->Findings();
    if (!HasCheckErrors(found)) return true;
    const auto errors = std::count_if(
        found.begin(), found.end(), [](const OrderFinding& f) { return f.Severity == CheckSeverity::Error; });
    frmCheck->RefreshData(true);
    return AskSendAnyway(
        QStringLiteral("The order check found %1 error%2 in your orders (listed in the Check Orders "
                       "window).\n\nSend anyway?")
            .arg(errors)
            .arg(errors == 1 ? "" : "s"));
}

namespace {

// The order list of a window brought to the front with the order selected.
void ShowOrderIn(QWidget* window, const char* listName, int32_t index) {
    auto* list = window->findChild<TObjectList*>(QString::fromLatin1(listName));
    if (!list) return;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(list)) tabs->setCurrentIndex(i);
    if (index >= 0) list->SelectOrder(index);
    window->activateWindow();
    list->setFocus();
}

}  // namespace

void TForm1::ShowFinding(const OrderFinding& f) {
    switch (f.ObjectKind) {
        case okSystem:
            if (!SystemClicked(f.ObjectID, true, true)) return;
            frmSystem->RefreshData(true);
            ShowOrderIn(frmSystem, "lstSystemOrders", f.OrderIndex);
            break;
        case okUnit:
            if (!UnitClicked(f.ObjectID, true, true)) return;
            frmUnit->RefreshData(true);
            ShowOrderIn(frmUnit, "lstUnitOrders", f.OrderIndex);
            break;
        case okLeader:
            LeaderClicked(f.ObjectID, true);
            frmLeader->RefreshData(true);
            ShowOrderIn(frmLeader, "lstLeaderOrders", f.OrderIndex);
            break;
        case okEmpire:
            frmPlayer->RefreshData(true);
            ShowOrderIn(frmPlayer, "lstPlayerOrders", f.OrderIndex);
            break;
    }
    ThreeD1->update();
}

void TForm1::ShowProbeTarget() {
    const UnitWindowModel& m = frmUnit->Model();
    const ProbeAim& aim = m.Probe();
    TMapInputs& in = ThreeD1->Inputs;
    in.ProbeAiming = m.ProbeAiming();
    probeTarget_ = TLoc3D(aim.Target[0], aim.Target[1], aim.Target[2], "", clr::White, aim.Size, 0,
                          g_.PlayerNum, aim.Kind);
    in.ProbeTarget = &probeTarget_;
    in.CurrentLocX = aim.From[0], in.CurrentLocY = aim.From[1], in.CurrentLocZ = aim.From[2];
}

bool TForm1::UnitClicked(int32_t UID, bool Center, bool Reset) {
    if (!ov::UnitClicked(g_, UID, Center)) return false;
    RefreshStatus();
    frmUnit->SelectionChanged();
    Workspace->Raise(frmUnit);
    frmDataGrid->ShowObject(GridList::Units, UID);
    if (Reset) frmUnit->ShowInfo();
    return true;
}

void TForm1::LeaderClicked(int32_t LID, bool Center) {
    if (LID == 0) return;
    ov::LeaderClicked(g_, LID, Center);
    frmLeader->SelectionChanged();
    if (!frmLeader->isHidden()) Workspace->Raise(frmLeader);
    frmDataGrid->ShowObject(GridList::Leaders, LID);
    if (Center) ThreeD1->update();
}

void TForm1::SelectFromList(GridList list, int32_t id, bool Center) {
    switch (list) {
        case GridList::Systems:
            SystemClicked(id, Center, false);
            break;
        case GridList::Units:
            UnitClicked(id, Center, false);
            break;
        case GridList::Leaders:
            LeaderClicked(id, Center);
            break;
    }
    ThreeD1->update();
}

void TForm1::SelectNextSystem(int Dir) {
    if (const int32_t sid = NextOwnSystem(g_, Dir)) SystemClicked(sid, true, false);
}

void TForm1::SelectNextUnit(int Dir) {
    const int32_t uid = NextOwnUnit(g_, Dir);
    if (uid == 0 || !UnitClicked(uid, true, false)) return;
    const int32_t here = g_.SelUnitObj->SystemHere;
    if (here >= 0 && here < static_cast<int32_t>(g_.Map.FSystems.size()))
        SystemClicked(g_.Map.FSystems[static_cast<size_t>(here)]->ID, false, false);
    Workspace->Raise(frmUnit);  // the ship's window stays on top of its system's
}

void TForm1::keyPressEvent(QKeyEvent* e) {
    CtrlDown = e->modifiers().testFlag(Qt::ControlModifier);
    Cycle.EnsureCategory(options_);
    for (const MapKey& k : mapKeys_) {
        // "+" and "-" count as typed, wherever the keyboard has them.
        const bool typed = k.Key < 0x80 && e->text() == QString(QChar(k.Key));
        if ((k.Key == e->key() || typed) && (e->modifiers() & k.Modifiers) == k.Modifiers) {
            k.Run();
            e->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

void TForm1::AdvanceDisplayCycle(bool back) {
    g_.Debug.Log(Cycle.Advance(g_, options_, back));
    ThreeD1->Inputs.CycleCategory = Cycle.CycleCategory;
    ThreeD1->Inputs.CycleType = Cycle.CycleType;
    ThreeD1->Paint();
}

void TForm1::ForwardKeysFrom(QWidget* toolWindow, std::vector<int> ownKeys) {
    ownKeys_[toolWindow] = std::move(ownKeys);
    toolWindow->installEventFilter(this);
}

void TForm1::keyReleaseEvent(QKeyEvent* e) {
    CtrlDown = false;
    QMainWindow::keyReleaseEvent(e);
}

void TForm1::wheelEvent(QWheelEvent* e) {
    const int dy = e->angleDelta().y();
    if (dy > 0) ZoomIn();
    if (dy < 0) ZoomOut();
    e->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ThreeD1 && e->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    // A window never shown has no frame yet: the window manager may put its inside where its frame
    // was meant to go, and a window at the bottom reaches lower by its frame. Once it is painted its
    // frame is known, and it goes where it was meant to be.
    if (e->type() == QEvent::Show || e->type() == QEvent::Paint) {
        for (FirstPlace& f : firstPlaces_) {
            if (f.Window != watched) continue;
            if (e->type() == QEvent::Show) {
                f.FrameUnchecked = true;
            } else if (f.FrameUnchecked) {
                f.FrameUnchecked = false;
                if (f.Window->pos() == f.At || f.Window->geometry().topLeft() == f.At) {
                    PlaceAtMapCorner(f.Window, f.Corner);
                    f.At = f.Window->pos();
                }
            }
        }
    }
    // Function keys pressed in a tool window act as in the main window.
    if (watched != ThreeD1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto own = ownKeys_.find(watched);
        const bool kept = own != ownKeys_.end() &&
                          std::find(own->second.begin(), own->second.end(), k->key()) != own->second.end();
        if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12 && !kept) {
            keyPressEvent(k);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::closeEvent(QCloseEvent* e) {
    // The online window goes first (a transfer it runs is cancelled); it opens no turn then.
    TfrmOnline::CloseOpenWindow();
    if (FormCloseQuery()) {
        e->accept();
    } else {
        e->ignore();
    }
}

}  // namespace ov
