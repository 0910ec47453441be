// TForm1's menu bar, its table of keys and the Keys and About windows; the recent turns' list;
// the tool windows' layout of a game and player; the focus after a destination pick.
#include <curl/curl.h>
#include <sodium.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "config/SettingsStore.h"
#include "game/Vocabulary.h"
#include "session/GameState.h"
#include "session/ViewerSettings.h"
#include "shell/OVViewerU.h"
#include "shell/Workspace.h"
#include "starmap/ThreeD.h"
#include "windows/OVCheckForm.h"
#include "windows/OVDataGridForm.h"
#include "windows/OVLdrForm.h"
#include "windows/OVMsgCenterForm.h"
#include "windows/OVPlayerForm.h"
#include "windows/OVReplay.h"
#include "windows/OVSysForm.h"
#include "windows/OVUnitForm.h"

namespace ov {

namespace {

// How many paths RememberTurn keeps; the oldest drop off the end.
constexpr int kRecentTurns = 8;
// The settings key under which the recent paths are stored, joined by '|'.
constexpr const char* kRecentKey = "RecentTurns";

// The desktop theme's icon, else one drawn by the style (both follow a dark palette), else the
// program's own picture.
QIcon ThemeIcon(const QWidget* w, const char* name, QStyle::StandardPixmap drawn = QStyle::SP_CustomBase) {
    // SP_CustomBase means no style icon was asked for, so the fallback is the picture from the
    // resources.
    const QIcon fallback = drawn == QStyle::SP_CustomBase ? QIcon(QStringLiteral(":/icon.png"))
                                                          : w->style()->standardIcon(drawn);
    // fromTheme returns the fallback when the current icon theme has no icon of that name.
    return QIcon::fromTheme(QString::fromLatin1(name), fallback);
}

// A menu entry that shows a key the window handles itself (keyPressEvent): the key is shown in
// the menu, and only an open menu takes it.
QAction* ShownKey(QMenu* menu, const QString& text, const QKeySequence& key,
                  const std::function<void()>& run) {
    QAction* a = menu->addAction(text);
    a->setShortcut(key);
    // With WidgetShortcut, the action's key fires only while the menu itself has the focus.
    // Everywhere else the key reaches the window's keyPressEvent and mapKeys_, so it runs once.
    a->setShortcutContext(Qt::WidgetShortcut);
    // The menu is the context object, so the connection goes when the menu is destroyed.
    QObject::connect(a, &QAction::triggered, menu, run);
    return a;
}

}  // namespace

// Fills mapKeys_, which keyPressEvent walks in order; each entry's text also becomes a row of the
// Keys window.
void TForm1::BuildMapKeys() {
    const auto key = [this](int k, Qt::KeyboardModifiers m, const char* text, std::function<void()> run) {
        mapKeys_.push_back({k, m, QString::fromUtf8(text), std::move(run)});
    };
    key(Qt::Key_O, Qt::ControlModifier, "Open another turn", [this] { tbOpenTurnClick(); });
    key(Qt::Key_F7, Qt::NoModifier, "The previous turn of this game", [this] { StepTurn(-1); });
    key(Qt::Key_F8, Qt::NoModifier, "The next turn of this game", [this] { StepTurn(+1); });
    key(Qt::Key_F1, Qt::NoModifier, "The map shows the selection's neighbourhood only, or everything",
        [this] {
            ThreeD1->Inputs.NeighborhoodOnly = !ThreeD1->Inputs.NeighborhoodOnly;
            ThreeD1->Paint();
        });
    // Shift+F2 must come before plain F2. keyPressEvent takes the first entry whose modifiers are
    // all held, and an entry with no modifiers matches whatever is held.
    key(Qt::Key_F2, Qt::ShiftModifier, "The previous goods the map writes beside the systems",
        [this] { AdvanceDisplayCycle(true); });
    key(Qt::Key_F2, Qt::NoModifier, "The next goods the map writes beside the systems",
        [this] { AdvanceDisplayCycle(false); });
    key(Qt::Key_F3, Qt::NoModifier, "The previous own ship, in the unit window",
        [this] { SelectNextUnit(-1); });
    key(Qt::Key_F4, Qt::NoModifier, "The next own ship, in the unit window", [this] { SelectNextUnit(+1); });
    key(Qt::Key_F5, Qt::NoModifier, "The previous own system, in the system window",
        [this] { SelectNextSystem(-1); });
    key(Qt::Key_F6, Qt::NoModifier, "The next own system, in the system window",
        [this] { SelectNextSystem(+1); });
    key(Qt::Key_F12, Qt::NoModifier, "Go to a place or a named system or ship", [this] { GotoDialog(); });
    key(Qt::Key_Plus, Qt::NoModifier, "Zoom in (also the wheel over the map)", [this] { ZoomIn(); });
    key(Qt::Key_Minus, Qt::NoModifier, "Zoom out (also the wheel over the map)", [this] { ZoomOut(); });
}

void TForm1::BuildMenus() {
    // The map keys must exist first, because shortcutOf reads them to label the menu entries.
    BuildMapKeys();
    QMenuBar* bar = menuBar();
    QMenu* edit = bar->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    // Takes the first map key with that key code, together with its modifiers: Key_O gives Ctrl+O.
    // A key missing from mapKeys_ gives an empty sequence, which leaves the action without a
    // shortcut.
    const auto shortcutOf = [this](int key) {
        for (const MapKey& k : mapKeys_)
            if (k.Key == key) return QKeySequence(static_cast<int>(k.Modifiers.toInt()) | key);
        return QKeySequence();
    };

    // File: Open Turn, the recent turns, Quit.
    QMenu* file = new QMenu(QStringLiteral("&File"), bar);
    file->setObjectName(QStringLiteral("mnuFile"));
    // File goes before the Edit menu made by BuildEditMenus; with no Edit menu, a null position
    // appends it.
    bar->insertMenu(edit ? edit->menuAction() : nullptr, file);
    tbOpenTurn->setIcon(ThemeIcon(this, "document-open", QStyle::SP_DialogOpenButton));
    file->addAction(tbOpenTurn);
    tbOpenTurn->setShortcut(shortcutOf(Qt::Key_O));
    tbOpenTurn->setShortcutContext(Qt::WidgetShortcut);  // the key is the window's own (MapKeys)
    mnuRecent = file->addMenu(QStringLiteral("Open &Recent"));
    mnuRecent->setObjectName(QStringLiteral("mnuRecent"));
    // The list is rebuilt each time the submenu opens, so turns opened since then appear. The fill
    // right below sets its enabled state before the first opening.
    connect(mnuRecent, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
    FillRecentMenu();
    file->addSeparator();
    actQuit = file->addAction(ThemeIcon(this, "application-exit", QStyle::SP_DialogCloseButton),
                              QStringLiteral("&Quit"));
    actQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Ctrl+Q closes the main window from any of the viewer's windows. That goes through
    // closeEvent, which may refuse.
    actQuit->setShortcutContext(Qt::ApplicationShortcut);
    connect(actQuit, &QAction::triggered, this, &QWidget::close);

    // Edit: Undo, Redo, Check Orders (BuildEditMenus), Find.
    if (edit) {
        actUndo->setIcon(ThemeIcon(this, "edit-undo", QStyle::SP_ArrowBack));
        actRedo->setIcon(ThemeIcon(this, "edit-redo", QStyle::SP_ArrowForward));
        actFind->setIcon(ThemeIcon(this, "edit-find", QStyle::SP_FileDialogContentsView));
        edit->addSeparator();
        edit->addAction(actFind);
    }

    // View: every tool window, zoom, the layout.
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    tbPlayers->setIcon(ThemeIcon(this, "user-identity", QStyle::SP_DirHomeIcon));
    tbSystems->setIcon(ThemeIcon(this, "weather-clear-night", QStyle::SP_DriveHDIcon));
    tbUnits->setIcon(ThemeIcon(this, "go-next", QStyle::SP_MediaPlay));
    tbLeaders->setIcon(ThemeIcon(this, "system-users", QStyle::SP_FileDialogInfoView));
    tbMessages->setIcon(ThemeIcon(this, "mail-read", QStyle::SP_MessageBoxInformation));
    tbGrid->setIcon(ThemeIcon(this, "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView));
    tbConfig->setIcon(ThemeIcon(this, "preferences-system", QStyle::SP_ComputerIcon));
    tbOnline->setIcon(ThemeIcon(this, "network-workgroup", QStyle::SP_DriveNetIcon));
    tbCheckOrders->setIcon(ThemeIcon(this, "dialog-ok-apply", QStyle::SP_DialogApplyButton));
    tbChanges->setIcon(ThemeIcon(this, "view-list-details", QStyle::SP_FileDialogListView));
    // The tool window toggles; Online and Config go to the Game menu instead.
    for (QAction* a :
         {tbPlayers, tbSystems, tbUnits, tbLeaders, tbGrid, tbMessages, tbChanges, tbCheckOrders})
        view->addAction(a);
    QAction* replay = view->addAction(QStringLiteral("Battle &Replay"));
    replay->setCheckable(true);
    // Checking while the replay window is hidden is refused with a hint. Checking while it is
    // shown, or unchecking while it sits on a tab behind another, raises it and keeps the mark.
    // Unchecking while it is shown hides it.
    connect(replay, &QAction::triggered, this, [this, replay](bool on) {
        if (on && frmReplay->isHidden()) {
            replay->setChecked(false);  // a replay opens from a result or a message
            ShowStatus(
                QStringLiteral("The replay opens with a double-click on a battle's result or message."));
        } else if (on || !Workspace->Shown(frmReplay)) {
            replay->setChecked(true);
            Workspace->Raise(frmReplay);
        } else {
            frmReplay->hide();
        }
    });
    // The window's own showing and hiding keep the mark in step.
    connect(frmReplay, &TfrmReplay::VisibilityChanged, replay, &QAction::setChecked);
    view->addSeparator();
    // Zoom In and Zoom Out show + and - in the menu, but the keys themselves are handled by
    // keyPressEvent through mapKeys_.
    actZoomIn = ShownKey(view, QStringLiteral("Zoom &In"), QKeySequence(Qt::Key_Plus), [this] { ZoomIn(); });
    actZoomIn->setIcon(ThemeIcon(this, "zoom-in"));
    actZoomOut =
        ShownKey(view, QStringLiteral("Zoom &Out"), QKeySequence(Qt::Key_Minus), [this] { ZoomOut(); });
    actZoomOut->setIcon(ThemeIcon(this, "zoom-out"));
    view->addSeparator();
    actResetLayout = view->addAction(QStringLiteral("Reset &Layout"));
    connect(actResetLayout, &QAction::triggered, this, [this] {
        // Reset Layout also leaves classic mode, so the docks it lays out are the ones in use.
        Workspace->SetClassic(false);
        Workspace->ResetLayout();
    });
    actClassic = view->addAction(QStringLiteral("&Classic floating windows"));
    actClassic->setCheckable(true);
    // Turning classic on puts each floating window at its stored place, or at its first corner of
    // the map when none is stored. Turning it off changes only the mode.
    connect(actClassic, &QAction::triggered, this, [this](bool on) {
        Workspace->SetClassic(on);
        if (!on) return;
        RestorePlace(frmPlayer, TToolWindow::Player);
        RestorePlace(frmSystem, TToolWindow::System);
        RestorePlace(frmUnit, TToolWindow::Unit);
        RestorePlace(frmLeader, TToolWindow::Leader);
        RestorePlace(frmDataGrid, TToolWindow::DataGrid);
        RestorePlace(frmReplay, TToolWindow::Replay);
    });
    // The check mark follows the workspace's mode however it changes, including through
    // RestoreWorkspace.
    connect(Workspace, &TWorkspace::ClassicChanged, actClassic, &QAction::setChecked);

    // Game: Online, Check Orders, Configuration, the turns, Go To.
    QMenu* game = bar->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("mnuGame"));
    game->addAction(tbOnline);
    game->addAction(tbCheckOrders);
    game->addAction(tbConfig);
    game->addSeparator();
    // Previous Turn, Next Turn and Go To take their key labels from mapKeys_ (F7, F8, F12), so the
    // menu shows the keys that really act.
    actPrevTurn =
        ShownKey(game, QStringLiteral("&Previous Turn"), shortcutOf(Qt::Key_F7), [this] { StepTurn(-1); });
    actPrevTurn->setIcon(ThemeIcon(this, "go-previous", QStyle::SP_ArrowLeft));
    actNextTurn =
        ShownKey(game, QStringLiteral("&Next Turn"), shortcutOf(Qt::Key_F8), [this] { StepTurn(+1); });
    actNextTurn->setIcon(ThemeIcon(this, "go-next", QStyle::SP_ArrowRight));
    actGoto = ShownKey(game, QStringLiteral("&Go To..."), shortcutOf(Qt::Key_F12), [this] { GotoDialog(); });
    actGoto->setIcon(ThemeIcon(this, "go-jump", QStyle::SP_DirLinkIcon));

    // Help: the keys, about.
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    actKeys = help->addAction(ThemeIcon(this, "help-contents", QStyle::SP_DialogHelpButton),
                              QStringLiteral("&Keys"));
    connect(actKeys, &QAction::triggered, this, [this] { ShowKeys(); });
    actAbout = help->addAction(ThemeIcon(this, "help-about"), QStringLiteral("&About Orvanta Viewer"));
    connect(actAbout, &QAction::triggered, this, [this] { ShowAbout(); });

    // The tool bar shows its pictures beside the captions.
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->setIconSize(QSize(16, 16));
}

// Builds the Keys window's rows as "key<TAB>text". The order is: the map keys, then menu shortcuts
// not already listed, then each tool window's kept keys, then fixed lines for the order pages.
QStringList TForm1::KeyList() const {
    QStringList out;
    const auto add = [&out](const QString& keys, QString what) {
        // Mnemonic marks are dropped, so "&Quit" reads "Quit".
        what.remove(QLatin1Char('&'));
        out << keys + QLatin1Char('\t') + what;
    };
    for (const MapKey& k : mapKeys_)
        add(QKeySequence(static_cast<int>(k.Modifiers.toInt()) | k.Key).toString(QKeySequence::NativeText),
            k.Text);
    // The menus' keys that are shortcuts of their own (the map keys shown in menus are above).
    for (const QMenu* m : menuBar()->findChildren<QMenu*>()) {
        for (const QAction* a : m->actions()) {
            // WidgetShortcut entries are map keys already listed from mapKeys_, such as Open Turn
            // or Zoom In. Only shortcuts of their own remain, such as Ctrl+Q.
            if (a->shortcut().isEmpty() || a->shortcutContext() == Qt::WidgetShortcut) continue;
            QStringList keys;
            for (const QKeySequence& k : a->shortcuts()) keys << k.toString(QKeySequence::NativeText);
            // Several shortcuts share one line: Redo shows as Ctrl+Shift+Z, Ctrl+Y.
            const QString line = keys.join(QStringLiteral(", "));
            // An action placed in two menus, such as Check Orders in both Edit and Game, is listed
            // only once.
            if (std::none_of(out.begin(), out.end(),
                             [&](const QString& l) { return l.startsWith(line + '\t'); }))
                add(line, a->toolTip().isEmpty() || a->toolTip() == a->text() ? a->text() : a->toolTip());
        }
    }
    // The keys the tool windows keep for themselves.
    for (const auto& [window, keys] : ownKeys_) {
        const auto* w = qobject_cast<const QWidget*>(window);
        for (int k : keys)
            add(QKeySequence(k).toString(QKeySequence::NativeText),
                QStringLiteral("In the %1: its own use (F9: a note; F11: stock or production)")
                    .arg(w ? w->objectName() : QString()));
    }
    // Fixed lines for keys that order pages and lists handle themselves, which none of the tables
    // above record.
    add(QStringLiteral("Return"), QStringLiteral("In an order page: its OK (also in its number boxes)"));
    add(QStringLiteral("Esc"), QStringLiteral("In an order page: Cancel; in a list: back to the Info tab"));
    add(QStringLiteral("Del"), QStringLiteral("In an order list: delete the order (asked first)"));
    return out;
}

// A modal table of KeyList's rows, each split at the tab into the two columns. The dialog lives on
// the stack, and the call returns once it is closed.
void TForm1::ShowKeys() {
    QDialog box(this);
    box.setObjectName(QStringLiteral("frmKeys"));
    box.setWindowTitle(QStringLiteral("Keys"));
    auto* v = new QVBoxLayout(&box);
    auto* table = new QTableWidget(&box);
    table->setObjectName(QStringLiteral("tblKeys"));
    const QStringList keys = KeyList();
    table->setColumnCount(2);
    table->setRowCount(static_cast<int>(keys.size()));
    table->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("What it does")});
    for (int i = 0; i < keys.size(); ++i) {
        const QStringList parts = keys[i].split(QLatin1Char('\t'));
        // value() gives an empty string past the end, so a row without a tab leaves the second
        // cell empty.
        table->setItem(i, 0, new QTableWidgetItem(parts.value(0)));
        table->setItem(i, 1, new QTableWidgetItem(parts.value(1)));
    }
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnToContents(0);
    v->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &box);
    // Close has the reject role, so rejected closes the box, and Esc does the same.
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    v->addWidget(buttons);
    box.resize(640, 520);
    box.exec();
}

void TForm1::ShowAbout() {
    // A null result from curl shows "?" as libcurl's version.
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    QMessageBox::about(
        this, QStringLiteral("About Orvanta Viewer"),
        QStringLiteral(
            "<h3>Orvanta Viewer %1</h3><p>The viewer of the Orvanta turns.</p>"
            "<p>Built with Qt %2 (running on %3), libcurl %4, libsodium %5, nlohmann-json %6.%7.%8.</p>")
            .arg(QString::fromStdString(VersionText()), QStringLiteral(QT_VERSION_STR),
                 QString::fromLatin1(qVersion()), QString::fromLatin1(curl ? curl->version : "?"),
                 QString::fromLatin1(sodium_version_string()))
            .arg(NLOHMANN_JSON_VERSION_MAJOR)
            .arg(NLOHMANN_JSON_VERSION_MINOR)
            .arg(NLOHMANN_JSON_VERSION_PATCH));
}

// Empty pieces are skipped, so "a||b" gives two paths.
QStringList TForm1::RecentTurns() const {
    const QString stored = QString::fromStdString(RegRootRead(store_, kRecentKey));
    return stored.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

void TForm1::RememberTurn(const std::string& path) {
    // The path is made absolute, so one file reached through different relative paths becomes a
    // single entry.
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    QStringList turns = RecentTurns();
    turns.removeAll(file);
    turns.prepend(file);
    while (turns.size() > kRecentTurns) turns.removeLast();
    RegRootWrite(store_, kRecentKey, turns.join(QLatin1Char('|')).toStdString());
}

void TForm1::FillRecentMenu() {
    mnuRecent->clear();
    const QStringList turns = RecentTurns();
    for (const QString& t : turns) {
        QAction* a = mnuRecent->addAction(QDir::toNativeSeparators(t));
        // Each entry captures its own path. It does nothing for the turn already open, or when
        // leaving the current turn is refused; leaving saves the orders and may offer to send
        // them.
        connect(a, &QAction::triggered, this, [this, t] {
            if (t.toStdString() == g_.TurnFileA || !LeaveTurn()) return;
            SetLoading(true);
            LoadTurnFile(t.toStdString());
            AfterTurnChange();
        });
    }
    // An empty list leaves the submenu disabled.
    mnuRecent->setEnabled(!turns.isEmpty());
}

// Places the tool windows as the settings of this game and player say. In classic mode each
// floating window goes to its stored place; the replay window is placed in LoadTurnFile. Otherwise
// the docks are restored from the saved state.
void TForm1::RestoreWorkspace() {
    const TOptionConfiguration& c = settings_->Config;
    Workspace->SetClassic(c.ClassicWindows);
    if (c.ClassicWindows) {
        RestorePlace(frmPlayer, TToolWindow::Player);
        RestorePlace(frmSystem, TToolWindow::System);
        RestorePlace(frmUnit, TToolWindow::Unit);
        RestorePlace(frmLeader, TToolWindow::Leader);
        RestorePlace(frmDataGrid, TToolWindow::DataGrid);
        return;
    }
    firstPlaces_.clear();  // docks follow the main window by themselves
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a 1920 x 1080 area is assumed.
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
    // The state is stored as hex text. When RestoreState returns false, the default layout is laid
    // out instead.
    if (!Workspace->RestoreState(QByteArray::fromHex(QByteArray::fromStdString(c.WorkspaceState)), area))
        Workspace->ResetLayout();
}

void TForm1::FocusAfterPick(QWidget* window) {
    // The window that asked for the pick gets the focus on its page; a window that is not a
    // TObjectWindow is left alone.
    if (auto* w = qobject_cast<TObjectWindow*>(window)) w->FocusPage();
}

}  // namespace ov
