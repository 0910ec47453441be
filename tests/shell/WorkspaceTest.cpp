// The main window as a workspace over the demo game: the tool windows as docks, the map's share
// of the window in the default layout, the keyboard after a pick on the map, the layout kept per
// game and player, and the classic floating windows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "DemoViewer.h"
#include "TestSupport.h"
#include "config/GameSettings.h"
#include "config/MapOptions.h"
#include "game/Fields.h"
#include "session/GameState.h"
#include "shell/OVViewerU.h"
#include "shell/Workspace.h"
#include "starmap/MapPicking.h"
#include "starmap/ThreeD.h"
#include "windows/OVChangesForm.h"
#include "windows/OVCheckForm.h"
#include "windows/OVDataGridForm.h"
#include "windows/OVPlayerForm.h"
#include "windows/OVSysForm.h"
#include "windows/OVUnitForm.h"
#include "windows/QSettingsStore.h"

namespace {

using namespace ov;
namespace fs = std::filesystem;

// A viewer over the demo game, shown at a size of the window (not maximised).
struct Desk {
    /// In at (a folder that outlives it, the demo game made there when make), else its own.
    explicit Desk(QSize size, const fs::path& at = {}, bool make = false)
        : base(at.empty() ? dir.path() : at),
          store(QString::fromStdString((base / "settings.ini").string())) {
        if (at.empty() || make) {
            ovtest::WriteDemoGame(base);
        }
        EXPECT_EQ(SetUpFolders(base.string(), g.Dirs), "");
        form = std::make_unique<TForm1>(g, options, store);
        ovtest::Quieten(*form);
        form->setWindowState(Qt::WindowNoState);
        form->resize(size);
        form->show();
        form->LoadTurnFile(g.Dirs.TurnsFolder + "OV001D3105P03A.OVT");
        Settle();
    }
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    double MapShare() const {
        const QSize map = form->ThreeD1->size(), all = form->size();
        return double(map.width()) * map.height() / (double(all.width()) * all.height());
    }
    QDockWidget* DockOf(const QWidget* w) const { return form->Workspace->DockOf(w); }

    ovtest::TempDir dir;
    fs::path base;
    GameState g;
    TMapOptions options;
    QSettingsStore store;
    std::unique_ptr<TForm1> form;
};

// F5, F3 and the grid at the sizes of common screens: the map keeps at least 55% of the window,
// the object windows share the right column as tabs, the last one chosen on top.
TEST(Workspace, TheDefaultLayoutLeavesTheMapMoreThanHalfTheWindow) {
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        Desk d(size);
        d.form->frmPlayer->hide();
        QTest::keyClick(d.form.get(), Qt::Key_F5);
        QTest::keyClick(d.form.get(), Qt::Key_F3);
        d.form->tbGrid->trigger();
        Desk::Settle();
        TfrmSystem* system = d.form->frmSystem;
        TfrmUnit* unit = d.form->frmUnit;
        ASSERT_TRUE(system->isVisible() && unit->isVisible() && d.form->frmDataGrid->isVisible());
        EXPECT_EQ(d.form->dockWidgetArea(d.DockOf(system)), Qt::RightDockWidgetArea);
        EXPECT_TRUE(d.form->tabifiedDockWidgets(d.DockOf(system)).contains(d.DockOf(unit)));
        EXPECT_TRUE(d.form->Workspace->Shown(unit));
        EXPECT_FALSE(d.form->Workspace->Shown(system));  // behind the unit window's tab
        EXPECT_GE(d.MapShare(), 0.55) << d.form->ThreeD1->width() << " x " << d.form->ThreeD1->height();
        EXPECT_GE(d.DockOf(unit)->width(), 420);
        EXPECT_GE(d.DockOf(d.form->frmDataGrid)->height(), TWorkspace::kMinListHeight);
        // A low window keeps its lists in the right column, a high one under the map.
        EXPECT_EQ(d.form->dockWidgetArea(d.DockOf(d.form->frmDataGrid)),
                  size.height() < 900 ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea);
        // The Systems button raises the system window's tab instead of closing it.
        d.form->tbSystems->trigger();
        EXPECT_TRUE(d.form->Workspace->Shown(system));
        EXPECT_TRUE(d.form->tbSystems->isChecked());
        d.form->tbSystems->trigger();
        EXPECT_FALSE(system->isVisible());
        EXPECT_FALSE(d.DockOf(system)->isVisible());
    }
}

// The Move page of the docked unit window: a system picked on the map, then Return, gives the
// order, because the keyboard went back to the page.
TEST(Workspace, APickOnTheMapGivesTheKeyboardBackToThePageSoReturnPressesOk) {
    Desk d(QSize(1366, 768));
    d.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.form.get()));
    QTest::keyClick(d.form.get(), Qt::Key_F4);
    TfrmUnit* unit = d.form->frmUnit;
    const int32_t uid = d.g.SelUID;
    ASSERT_GT(uid, 0);
    Desk::Settle();
    unit->btnMoveUnit->click();
    ASSERT_EQ(unit->Model().Page(), UnitPage::MoveUnit);
    d.form->ThreeD1->Paint();
    const TLoc3D& ship = *d.g.SelUnitObj;
    const TLoc3D* target = nullptr;
    for (const auto& s : d.g.Map.FSystems) {
        const auto items = PickItems(d.g, s->SX, s->SY);
        if (!target && s->SX > 5 && s->SY > 5 && s->SX < d.form->ThreeD1->width() - 5 &&
            s->SY < d.form->ThreeD1->height() - 5 && items.size() == 1 && items[0].Kind == 1 &&
            (s->X != ship.X || s->Y != ship.Y || s->Z != ship.Z))
            target = s.get();
    }
    ASSERT_NE(target, nullptr);
    const size_t orders = d.g.OrderList.size();
    QTest::mouseClick(d.form->ThreeD1, Qt::LeftButton, {}, QPoint(target->SX, target->SY));
    ASSERT_TRUE(unit->OkButtons.at(UnitPage::MoveUnit)->isEnabled());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(unit->isAncestorOf(focus)) << focus->objectName().toStdString();
    QTest::keyClick(focus, Qt::Key_Return);
    ASSERT_EQ(d.g.OrderList.size(), orders + 1);
    EXPECT_EQ(GetField(d.g.OrderList.back(), ofCode), "MOVE");
    EXPECT_EQ(IntField(d.g.OrderList.back(), ofUnitID), uid);
    EXPECT_EQ(unit->Model().Page(), UnitPage::Default);
}

// The layout is kept per game and player: a floating dock and the shown windows come back at the
// next start, a floating dock put outside this screen comes back inside it; the classic layout is
// kept too, and its windows are tool windows of their own again.
TEST(Workspace, TheLayoutComesBackAtTheNextStartInsideTheScreen) {
    ovtest::TempDir keep;
    {
        Desk d(QSize(1366, 768), keep.path(), true);
        QTest::keyClick(d.form.get(), Qt::Key_F5);
        d.form->tbGrid->trigger();
        QDockWidget* sys = d.DockOf(d.form->frmSystem);
        sys->setFloating(true);
        sys->move(5000, 4000);  // as on a much larger screen
        Desk::Settle();
        ASSERT_TRUE(d.form->close());
    }
    {
        Desk d(QSize(1366, 768), keep.path());
        d.form->frmPlayer->hide();
        QDockWidget* sys = d.DockOf(d.form->frmSystem);
        EXPECT_TRUE(sys->isFloating());
        EXPECT_TRUE(d.form->frmSystem->isVisible());
        EXPECT_TRUE(d.form->frmDataGrid->isVisible());
        EXPECT_FALSE(d.form->frmUnit->isVisible());
        const QRect screen = d.form->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(sys->geometry().topLeft())) << sys->x() << "," << sys->y();
        // Reset Layout docks it again.
        d.form->actResetLayout->trigger();
        EXPECT_FALSE(sys->isFloating());
        EXPECT_EQ(d.form->dockWidgetArea(sys), Qt::RightDockWidgetArea);

        // The classic layout: top-level tool windows, the docks hidden, no menu bar of the docks.
        d.form->actClassic->trigger();
        EXPECT_TRUE(d.form->Workspace->Classic());
        for (QWidget* w : std::initializer_list<QWidget*>{d.form->frmSystem, d.form->frmUnit,
                                                          d.form->frmDataGrid, d.form->frmCheck}) {
            EXPECT_TRUE(w->isWindow());
            EXPECT_EQ(w->windowType(), Qt::Tool);
            EXPECT_FALSE(d.DockOf(w)->isVisible());
        }
        EXPECT_TRUE(d.form->frmSystem->isVisible());
        EXPECT_FALSE(d.form->frmUnit->isVisible());
        EXPECT_TRUE(d.form->frmSystem->findChild<QMenuBar*>(QStringLiteral("mnuBar"))
                        ->isVisibleTo(d.form->frmSystem));
        ASSERT_TRUE(d.form->close());
    }
    Desk d(QSize(1366, 768), keep.path());
    EXPECT_TRUE(d.form->Workspace->Classic());
    EXPECT_TRUE(d.form->frmSystem->isWindow());
    // Back to the docks: the shown window goes into its dock and stays shown.
    d.form->frmSystem->RefreshData(true);
    d.form->actClassic->trigger();
    EXPECT_FALSE(d.form->frmSystem->isWindow());
    EXPECT_TRUE(d.DockOf(d.form->frmSystem)->isVisible());
    EXPECT_TRUE(d.form->frmSystem->isVisible());
}

// Help > Keys lists every key of the menus and of the map, from the same tables the window runs.
TEST(Workspace, TheMenusShowTheKeysAndTheKeysWindowListsThemAll) {
    Desk d(QSize(1366, 768));
    QStringList menus;
    for (const QAction* a : d.form->menuBar()->actions()) menus << a->text().remove(QLatin1Char('&'));
    EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Game", "Help"}));
    EXPECT_EQ(d.form->tbOpenTurn->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(d.form->actNextTurn->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(d.form->actGoto->shortcut(), QKeySequence(Qt::Key_F12));
    const QString keys = d.form->KeyList().join(QLatin1Char('\n'));
    for (const char* k : {"Ctrl+O", "Ctrl+Q", "Ctrl+K", "Ctrl+Z", "Ctrl+F", "F1\t", "Shift+F2", "F7\t",
                          "F12\t", "F9\t", "F11\t", "Return\t"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(k))) << k;
    // The menu's F8 is the map's F8: pressing it steps once (no newer turn: nothing happens twice).
    const std::string turn = d.g.TurnFileA;
    QTest::keyClick(d.form.get(), Qt::Key_F7);
    EXPECT_NE(d.g.TurnFileA, turn);
    QTest::keyClick(d.form.get(), Qt::Key_F8);
    EXPECT_EQ(d.g.TurnFileA, turn);
}

}  // namespace

// The Changes window opens after a load with the comparison of the turn before, follows F7/F8,
// marks the map while it shows, and selects what a row names.
TEST(Workspace, TheChangesWindowFollowsTheTurnShown) {
    Desk d(QSize(1366, 768));
    TfrmChanges* c = d.form->frmChanges;
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->lblSummary->text(), QStringLiteral("Turn 3105 compared with turn 3104."));
    EXPECT_FALSE(d.form->ThreeD1->Inputs.ChangeMarks.empty());

    d.form->StepTurn(-1);
    Desk::Settle();
    EXPECT_EQ(c->lblSummary->text(), QStringLiteral("Turn 3104 compared with turn 3103."));
    const ChangesView v = c->Model().View();
    ASSERT_FALSE(v.Groups.empty());
    const ChangeRow& row = v.Groups[0].Rows.at(0);
    ASSERT_EQ(row.Object, ChangedObject::System);
    c->OnActivate(row);
    EXPECT_EQ(d.g.SelSID, row.Id);

    c->hide();
    Desk::Settle();
    EXPECT_TRUE(d.form->ThreeD1->Inputs.ChangeMarks.empty());
    // With the option off the next turn leaves the window as it is; opened, it compares that turn.
    d.options.ShowChangesAfterLoading = false;
    d.form->StepTurn(+1);
    Desk::Settle();
    EXPECT_FALSE(c->isVisible());
    d.form->tbChanges->trigger();
    Desk::Settle();
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->lblSummary->text(), QStringLiteral("Turn 3105 compared with turn 3104."));
}
