// The data grid over the small fixture turn, offscreen: the tables as shown (hidden columns,
// header pictures, sorting by a click on a header), rows chosen by the player and by code, F11,
// the double-click, a rename that reaches its row, and the CSV export.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <sstream>

#include "OrdersFixture.h"
#include "TestSupport.h"
#include "game/CsvText.h"
#include "orders/OrderCodes.h"
#include "session/TurnLoader.h"
#include "windows/OVDataGridForm.h"

namespace {

using namespace ov;
using namespace ovtest;

// Loads the fixture turn, then builds the form after adding one more system, so the form's first
// TurnChanged already sees five systems. Each test reads back what the form reported through the
// two vectors.
struct DataGridForm : ::testing::Test {
    std::unique_ptr<GameState> g = LoadFixture();
    std::unique_ptr<TfrmDataGrid> form;
    // Collects every OnSelect call in order as (list, id). Selections made by code must leave it
    // untouched.
    std::vector<std::pair<GridList, int32_t>> selected;
    // Collects every OnCenterAt request, which the double-click test compares against known
    // coordinates.
    std::vector<Place3> centred;

    void SetUp() override {
        // An own system at the origin: the double-click still centres on it.
        g->SystemList.Append("3|0|0|0|1|origin|1|||70|0");
        g->Map.AddSystem(0, 0, 0, "origin", 0xFFFFFF, 1, 70, 3, TPointType::ptSystem);
        // The callbacks are hooked before TurnChanged and RefreshData. Selections made while the
        // tables fill would otherwise go unrecorded.
        form = std::make_unique<TfrmDataGrid>(*g, nullptr);
        form->OnSelect = [this](GridList l, int32_t id) { selected.emplace_back(l, id); };
        form->OnCenterAt = [this](int32_t x, int32_t y, int32_t z) { centred.push_back({x, y, z}); };
        form->TurnChanged();
        form->RefreshData(true);
        // No explicit show() happens here, so the calls above must leave the window shown.
        // visualRect and the simulated clicks need a laid-out, exposed view.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Reads a table back through its CSV text. Row 0 is the header, and the data rows come in the
    // view's current order, so sorting shows up here.
    std::vector<std::vector<std::string>> Shown(GridList l) const { return ParseCsv(form->CsvText(l)); }
    // Collects the first column of each data row and skips the header at index 0.
    std::vector<std::string> Names(GridList l) const {
        std::vector<std::string> out;
        const auto rows = Shown(l);
        for (size_t i = 1; i < rows.size(); ++i) out.push_back(rows[i][0]);
        return out;
    }
    // Gives the centre of the row's first cell in viewport coordinates, which is where mouse
    // clicks must land.
    static QPoint RowPoint(QTableView* v, int row) {
        return v->visualRect(v->model()->index(row, 0)).center();
    }
    // Clicks 5 px inside the section's left edge and 5 px down, in header viewport coordinates, so
    // the click hits that section even when the header is scrolled.
    void ClickHeader(QTableView* v, int col) {
        QHeaderView* h = v->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, 5));
    }
};

}  // namespace

TEST_F(DataGridForm, ShowsTheTablesWithHiddenColumnsAndHeaderPictures) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Data Grid"));
    EXPECT_EQ(form->pcDataGrid->currentWidget(), form->tsSystems);
    const auto rows = Shown(GridList::Systems);
    // One header row plus five systems: the four from the fixture and the origin added in SetUp.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"System", "Credits", "Metals", "Fuel", "Food", "Colonists",
                                                 "Soldiers", "Unused", "Control", "Notes"}));
    // The model has at least fourteen columns while the CSV header lists ten titles.
    EXPECT_TRUE(form->grSystemList->isColumnHidden(13));
    const QAbstractItemModel* m = form->grSystemList->model();
    // The Credits header carries only a picture and no text. Its name lives in the tooltip, which
    // matches the title the CSV uses.
    EXPECT_FALSE(m->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
    EXPECT_TRUE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).isNull());
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Credits"));
    EXPECT_EQ(Names(GridList::Units), (std::vector<std::string>{"Lodestar", "Swift", "Stranger"}));
    EXPECT_EQ(Names(GridList::Leaders), (std::vector<std::string>{"Ilse", "Oren"}));
}

TEST_F(DataGridForm, ColumnsAreAsWideAsQtSizesThemToTheirContents) {
    // A name longer than every other, late in the table.
    g->SystemList.Append("3|9|9|9|1|Far Longest Name Of All The Systems|1|||71|0");
    g->Map.AddSystem(9, 9, 9, "Far Longest Name Of All The Systems", 0xFFFFFF, 1, 71, 3,
                     TPointType::ptSystem);
    // TurnChanged must run again after the append for the new long name to reach the table and its
    // widths.
    form->TurnChanged();
    for (QTableView* v : {form->grSystemList, form->grUnitList, form->grLeaderList}) {
        std::vector<int> ours;
        for (int c = 0; c < v->model()->columnCount(); ++c) ours.push_back(v->columnWidth(c));
        // Qt's own content widths become the reference. The form's width must equal the larger of
        // that and the window's floor, e.g. a number column Qt sizes to 28 must be 40, and a
        // leader name column Qt sizes to 95 stays 95.
        v->resizeColumnsToContents();
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            const QString title = v->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
            if (v->isColumnHidden(c) || title == QStringLiteral("Notes")) continue;
            // The window's least widths: numbers 40, texts 60 (leaders 80).
            const bool number =
                v->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() ==
                Qt::AlignCenter;
            const int least = number ? 40 : v == form->grLeaderList ? 80 : 60;
            EXPECT_EQ(ours[static_cast<size_t>(c)], std::max(v->columnWidth(c), least))
                << v->objectName().toStdString() << " column " << title.toStdString();
        }
    }
}

TEST_F(DataGridForm, HeaderClicksSortNamesAToZAndNumbersLargestFirst) {
    // Before any click the rows keep list order, with the origin appended last.
    EXPECT_EQ(Names(GridList::Systems),
              (std::vector<std::string>{"Orvanta", "Belelia", "Cyrene", "Dunokan", "origin"}));
    // A-to-Z ignores case. A case-sensitive sort would put "origin" after "Orvanta" because 'O'
    // sorts before 'o'; here "ori" sorts before "orv".
    ClickHeader(form->grSystemList, 0);
    EXPECT_EQ(Names(GridList::Systems),
              (std::vector<std::string>{"Belelia", "Cyrene", "Dunokan", "origin", "Orvanta"}));
    // The first click on a number column sorts largest first, not ascending.
    ClickHeader(form->grSystemList, 1);
    EXPECT_EQ(Names(GridList::Systems),
              (std::vector<std::string>{"Orvanta", "Dunokan", "Belelia", "Cyrene", "origin"}));
    // A second click reverses the order, so the system with the fewest credits, the origin, comes
    // first.
    ClickHeader(form->grSystemList, 1);
    EXPECT_EQ(Names(GridList::Systems).front(), "origin");
}

TEST_F(DataGridForm, ARowChosenSelectsItsObjectButARowSelectedByCodeDoesNot) {
    QTableView* v = form->grSystemList;
    // Selecting by code moves the current row but must not fire OnSelect. Cyrene sits at row 2 in
    // list order.
    form->ShowObject(GridList::Systems, kCyrene);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(v->currentIndex().row(), 2);
    // A real click fires OnSelect once, with the row's list and object id.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, RowPoint(v, 1));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], std::make_pair(GridList::Systems, int32_t{kBelelia}));
    // Keys move the selection too.
    QTest::keyClick(v, Qt::Key_Down);
    // Row 2 is Cyrene, so the Down key reports it through OnSelect as a player's choice.
    EXPECT_EQ(selected.back(), std::make_pair(GridList::Systems, int32_t{kCyrene}));
    // An object without a row (a foreign system) clears the selection; the page follows, and
    // the focus reaching the leaders' table selects nobody.
    form->ShowObject(GridList::Systems, kVexhold);
    EXPECT_FALSE(v->selectionModel()->hasSelection());
    form->ShowObject(GridList::Leaders, kPassenger);
    EXPECT_EQ(form->pcDataGrid->currentWidget(), form->tsLeaders);
    EXPECT_EQ(form->grLeaderList->currentIndex().row(), 1);
    // Only the click and the key press were reported; neither ShowObject call added an entry.
    EXPECT_EQ(selected.size(), 2u);
}

TEST_F(DataGridForm, DoubleClickCentresOnTheObjectEvenAtTheOrigin) {
    QTableView* v = form->grSystemList;
    // Row 4 is the origin at 0/0/0. The click first makes it current so the double-click acts on
    // that row.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, RowPoint(v, 4));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, RowPoint(v, 4));
    // The single click before the double-click did not centre; only the double-click did.
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0], (Place3{0, 0, 0}));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, RowPoint(v, 1));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, RowPoint(v, 1));
    // Belelia, row 1, lies at 20/0/0.
    EXPECT_EQ(centred.back(), (Place3{20, 0, 0}));
}

TEST_F(DataGridForm, F11SwitchesToProductionAndBackKeepingTheSystem) {
    // Two production lines at Belelia's place, the system F11 must keep selected.
    g->ProductionList.Append("3|0|20|0|1|7");
    g->ProductionList.Append("3|0|20|0|9|5");
    form->ShowObject(GridList::Systems, kBelelia);
    QTest::keyClick(form->grSystemList, Qt::Key_F11);
    EXPECT_TRUE(form->Model().GridShowsProduction);
    // Row 2 of the parsed CSV is Belelia, since row 0 is the header; column 1 is credits.
    EXPECT_EQ(Shown(GridList::Systems)[2][1], "12");
    EXPECT_EQ(form->grSystemList->currentIndex().row(), 1);
    // Switching the view reselects the same system and reports it through OnSelect again.
    EXPECT_EQ(selected.back(), std::make_pair(GridList::Systems, int32_t{kBelelia}));
    QTest::keyClick(form->grSystemList, Qt::Key_F11);
    EXPECT_FALSE(form->Model().GridShowsProduction);
    // Back to the stored credits for Belelia.
    EXPECT_EQ(Shown(GridList::Systems)[2][1], "100");
    EXPECT_EQ(form->grSystemList->currentIndex().row(), 1);
    // F11 on an empty table does nothing.
    g->SystemList.Clear();
    form->TurnChanged();
    selected.clear();
    // With no rows, F11 neither toggles production nor reports a selection.
    QTest::keyClick(form->grSystemList, Qt::Key_F11);
    EXPECT_FALSE(form->Model().GridShowsProduction);
    EXPECT_TRUE(selected.empty());
}

TEST_F(DataGridForm, ARenameAndANoteReachTheirRows) {
    // Orders are given straight to the game state, and the grid shows them only after
    // OrdersChanged.
    ASSERT_TRUE(GiveOrder(*g, {okUnit, kRunabout, "NAME", 0, 0, 0, 0, 0, "Arrow"}).Done);
    ASSERT_TRUE(GiveOrder(*g, {okLeader, kGovernor, "LNOTE", 0, 0, 0, 0, 0, "train her"}).Done);
    form->OrdersChanged();
    EXPECT_EQ(Names(GridList::Units), (std::vector<std::string>{"Lodestar", "Arrow", "Stranger"}));
    // The note lands on the governor's row, the first leader row, in column 4.
    EXPECT_EQ(Shown(GridList::Leaders)[1][4], "train her");
}

TEST_F(DataGridForm, ExportsTheShownTableAsCsv) {
    const ovtest::TempDir dir;
    const std::string path = (dir.path() / "systems.csv").string();
    QString suggested;
    // Records the suggested file name and returns the temp path in place of a file dialog.
    form->ChooseCsvFile = [&](const QString& s) {
        suggested = s;
        return QString::fromStdString(path);
    };
    std::vector<QString> saved;
    form->OnSaved = [&](const QString& text) { saved.push_back(text); };
    // Sorting by name first makes Belelia lead, so reading it back proves the export follows the
    // view's order.
    ClickHeader(form->grSystemList, 0);
    QTest::mouseClick(form->btnExportCsv, Qt::LeftButton);
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("Systems.csv")));
    EXPECT_EQ(saved, (std::vector<QString>{QStringLiteral("Systems table saved to ") +
                                           QString::fromStdString(path)}));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The file holds exactly the same bytes as CsvText for the same table.
    EXPECT_EQ(text.str(), form->CsvText(GridList::Systems));
    EXPECT_EQ(ParseCsv(text.str())[1][0], "Belelia");
    // Cancelled: nothing is written; a folder that is not there gives a message.
    form->ChooseCsvFile = [](const QString&) { return QString(); };
    // An empty path counts as a cancel: no file, no message, false.
    EXPECT_FALSE(form->ExportCsv(GridList::Units));
    std::vector<QString> messages;
    form->ShowMessage = [&](const QString& m) { messages.push_back(m); };
    form->ChooseCsvFile = [&](const QString&) {
        return QString::fromStdString((dir.path() / "no/such.csv").string());
    };
    // A path in a folder that does not exist fails with exactly one message.
    EXPECT_FALSE(form->ExportCsv(GridList::Units));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(saved.size(), 1u);  // neither said it saved anything

    // Production (F11) says "per turn" in the header's hints and in the CSV, and in the status.
    form->ChooseCsvFile = [&](const QString&) { return QString::fromStdString(path); };
    // F11 switches the grid to production; the tooltips, CSV header and status text then add "per
    // turn".
    QTest::keyClick(form->grSystemList, Qt::Key_F11);
    EXPECT_EQ(form->grSystemList->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Credits per turn"));
    ASSERT_TRUE(form->ExportCsv(GridList::Systems));
    std::ifstream again(path, std::ios::binary);
    std::stringstream production;
    production << again.rdbuf();
    EXPECT_EQ(ParseCsv(production.str())[0][1], "Credits per turn");
    EXPECT_EQ(saved.back(),
              QStringLiteral("Systems table (production per turn) saved to ") + QString::fromStdString(path));
}
