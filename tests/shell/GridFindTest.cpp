// The data grid and the find box in the main window over the demo game: the "Grid" button, a
// map selection that selects the grid's row, a row chosen in the grid that selects on the map,
// the double-click, F11 kept by the grid, a rename reaching its row, and Ctrl+F with Enter.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstdlib>

#include "DemoViewer.h"
#include "TestSupport.h"
#include "config/MapOptions.h"
#include "game/Fields.h"
#include "game/TurnFiles.h"
#include "orders/OrderCodes.h"
#include "session/GameState.h"
#include "shell/OVViewerU.h"
#include "starmap/ThreeD.h"
#include "windows/OVDataGridForm.h"
#include "windows/OVFindBox.h"
#include "windows/OVPlayerForm.h"
#include "windows/OVSysForm.h"
#include "windows/OVUnitForm.h"
#include "windows/QSettingsStore.h"

namespace {

using namespace ov;
namespace fs = std::filesystem;

// The demo game's newest turn (game 1, player 3) opened in a main window, in a folder of its own.
struct GridViewer {
    GridViewer() : store(QString::fromStdString((dir / "settings.ini").string())) {
        ovtest::WriteDemoGame(dir.path());
        EXPECT_EQ(SetUpFolders(dir.path().string(), g.Dirs), "");
        form = std::make_unique<TForm1>(g, options, store);
        ovtest::Quieten(*form);
        form->resize(900, 650);
        form->show();
        form->LoadTurnFile(g.Dirs.TurnsFolder + "OV001D3105P03A.OVT");
    }
    // The first own unit on the map with a name of at least four letters.
    int32_t OwnShip(std::string& name) const {
        for (const auto& u : g.Map.FUnits) {
            name = g.GetUnitField(u->ID, ufName);
            if (u->Player == g.PlayerNum && name.size() >= 4) return u->ID;
        }
        return 0;
    }
    int32_t CurrentId(GridList l) const {
        QTableView* v = form->frmDataGrid->Table(l);
        const QModelIndex at = v->currentIndex();
        return at.isValid() ? v->model()->index(at.row(), v->model()->columnCount() - 1).data().toInt() : 0;
    }

    ovtest::TempDir dir;
    GameState g;
    TMapOptions options;
    QSettingsStore store;
    std::unique_ptr<TForm1> form;
};

}  // namespace

TEST(GridInMainWindow, GridButtonMapSelectionRowsAndDoubleClick) {
    GridViewer v;
    TfrmDataGrid* grid = v.form->frmDataGrid;
    ASSERT_TRUE(v.form->tbGrid->isEnabled());
    v.form->tbGrid->trigger();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(v.form->tbGrid->isChecked());
    QTableView* systems = grid->grSystemList;
    ASSERT_GE(systems->model()->rowCount(), 2);

    // A map click on the second own system selects its row; nothing is selected back.
    const int32_t second = systems->model()->index(1, 13).data().toInt();
    v.form->SystemClicked(second, false, false);
    EXPECT_EQ(v.CurrentId(GridList::Systems), second);
    EXPECT_EQ(v.g.SelSID, second);

    // The player clicks the first row: the map selects that system as a map click does.
    const int32_t first = systems->model()->index(0, 13).data().toInt();
    const QPoint row0 = systems->visualRect(systems->model()->index(0, 0)).center();
    QTest::mouseClick(systems->viewport(), Qt::LeftButton, {}, row0);
    EXPECT_EQ(v.g.SelSID, first);
    EXPECT_EQ(v.form->frmSystem->Model().View().SID, first);
    QTest::mouseDClick(systems->viewport(), Qt::LeftButton, {}, row0);
    const TLoc3D* at = v.g.Map.FindSystemObj(first);
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(v.g.Map.FCen.SamePlace(at->X, at->Y, at->Z));

    // F11 stays with the grid; the system stays selected.
    QTest::keyClick(systems, Qt::Key_F11);
    EXPECT_TRUE(grid->Model().GridShowsProduction);
    EXPECT_EQ(v.CurrentId(GridList::Systems), first);

    // A rename in the system window reaches the row without a refill.
    ASSERT_TRUE(GiveOrder(v.g, {okSystem, first, "NAME", 0, 0, 0, 0, 0, "Grid Haven"}).Done);
    v.form->frmSystem->OnOrdersChanged();
    EXPECT_EQ(systems->model()->index(systems->currentIndex().row(), 0).data().toString(),
              QStringLiteral("Grid Haven"));

    v.form->tbGrid->trigger();
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(v.form->tbGrid->isChecked());
}

TEST(GridInMainWindow, CtrlFFindsAShipByPartOfItsNameAndEnterSelectsAndCentres) {
    GridViewer v;
    std::string name;
    const int32_t uid = v.OwnShip(name);
    ASSERT_GT(uid, 0);
    QApplication::setActiveWindow(v.form.get());  // the keys of an application that has the focus
    QTest::keyClick(v.form.get(), Qt::Key_F, Qt::ControlModifier);
    TFindBox* box = v.form->FindBox;
    ASSERT_TRUE(box->isVisible());
    // Three letters from inside the name, in upper case.
    QString typed = QString::fromStdString(name.substr(1, 3)).toUpper();
    QTest::keyClicks(box->edtFind, typed);
    const auto& hits = box->Hits();
    ASSERT_FALSE(hits.empty());
    bool othersBegan = false, found = false;
    for (const FindHit& h : hits) {
        EXPECT_FALSE(othersBegan && h.Own) << h.Name;
        othersBegan = othersBegan || !h.Own;
        EXPECT_NE(QString::fromStdString(h.Name).indexOf(typed, 0, Qt::CaseInsensitive), -1) << h.Name;
        found = found || (h.Kind == GridList::Units && h.ID == uid);
    }
    ASSERT_TRUE(found);
    // Down to the ship's line, then Enter.
    const auto onShip = [&] {
        const int row = box->lstFound->currentRow();
        return row >= 0 && hits[static_cast<size_t>(row)].ID == uid &&
               hits[static_cast<size_t>(row)].Kind == GridList::Units;
    };
    for (size_t i = 0; i < hits.size() && !onShip(); ++i) QTest::keyClick(box->edtFind, Qt::Key_Down);
    ASSERT_TRUE(onShip());
    QTest::keyClick(box->edtFind, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(v.g.SelUID, uid);
    const TLoc3D* at = v.g.Map.FindUnitObj(uid);
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(v.g.Map.FCen.SamePlace(at->X, at->Y, at->Z));
    // Esc closes the box without choosing.
    QTest::keyClick(v.form.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(box->edtFind, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    // Ctrl+F in a tool window opens it too.
    v.form->frmUnit->RefreshData(true);
    QTest::keyClick(v.form->frmUnit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(box->isVisible());
}
