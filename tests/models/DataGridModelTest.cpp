// The data grid's tables over the small fixture turn: the rows each table lists, the goods
// sums with their rounding, stock and production, the leaders' names and assignments, sorting,
// the rows that follow renames and notes, the places of objects, CSV, and find by name.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "game/CsvText.h"
#include "game/Fields.h"
#include "models/DataGridModel.h"
#include "models/ObjectFinder.h"
#include "orders/OrderCodes.h"
#include "session/TurnLoader.h"

using namespace ov;
using namespace ovtest;

namespace {

// The fixture turn with more lines put before the given section headers.
std::unique_ptr<GameState> Fixture(const std::vector<std::pair<std::string, std::string>>& before) {
    // Every section header named must appear in the report, because its position is where the
    // lines are inserted.
    std::string report = FixtureReport();
    for (const auto& [section, lines] : before) report.insert(report.find(section), lines);
    auto g = std::make_unique<GameState>();
    // The game and player numbers are set before loading, so the loaded turn is read as player
    // 3's.
    g->GameNum = 5;
    g->PlayerNum = 3;
    LoadTurnFromBytes(*g, report);
    return g;
}

// Returns a column's cells by its title. The last column with that title wins, and a title that is
// not found fails the test.
std::vector<std::string> Column(const GridTable& t, const std::string& title) {
    int col = -1;
    for (size_t i = 0; i < t.Columns.size(); ++i)
        if (t.Columns[i].Title == title) col = static_cast<int>(i);
    EXPECT_GE(col, 0) << title;
    std::vector<std::string> out;
    for (const GridRow& r : t.Rows) out.push_back(r.Cells[static_cast<size_t>(col)]);
    return out;
}

std::string Cell(const GridTable& t, int32_t id, const std::string& title) {
    // Finds the row by object id. A missing id records a failure and gives "".
    const int row = t.FindRow(id);
    EXPECT_GE(row, 0) << id;
    return row < 0 ? "" : Column(t, title)[static_cast<size_t>(row)];
}

}  // namespace

TEST(DataGrid, SystemTableListsOwnSystemsWithStockAndHiddenPlace) {
    auto g = LoadFixture();
    DataGridModel m(*g);
    m.FillSystemList();
    const GridTable& t = m.Systems;
    std::vector<std::string> titles, visible;
    for (const GridColumn& c : t.Columns) titles.push_back(c.Title);
    for (const int c : t.VisibleColumns()) visible.push_back(t.Columns[static_cast<size_t>(c)].Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"System", "Credits", "Metals", "Fuel", "Food", "Colonists",
                                                "Soldiers", "Unused", "Control", "Notes", "XLoc", "YLoc",
                                                "ZLoc", "ID"}));
    // Of the 14 columns, 10 are shown; the last four hold the place and id.
    EXPECT_EQ(visible.size(), 10u);
    EXPECT_EQ(t.Columns[1].Picture, 6);
    // Own systems in the map's order; the foreign and the neutral one are left out.
    EXPECT_EQ(Column(t, "System"), (std::vector<std::string>{"Orvanta", "Belelia", "Cyrene", "Dunokan"}));
    EXPECT_EQ(Column(t, "Credits"), (std::vector<std::string>{"1000", "100", "10", "500"}));
    // Commodity 3 counts as soldiers by its number, whatever the turn names it.
    EXPECT_EQ(Cell(t, kBelelia, "Soldiers"), "300");
    EXPECT_EQ(Cell(t, kCyrene, "Metals"), "0");
    // For Belelia, the XLoc and the ID both come out as 20.
    EXPECT_EQ(Cell(t, kBelelia, "XLoc"), "20");
    EXPECT_EQ(Cell(t, kBelelia, "ID"), "20");
}

TEST(DataGrid, StockIsRoundedLineByLineHalvesToEvenAndProductionAddsResources) {
    // Each amount is rounded on its own line, with halves going to the even number: 2.5 becomes 2,
    // 3.5 becomes 4, 0.5 becomes 0, and -2.5 becomes -2. Text that is not a number counts as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"2.5", "2"}, {"3.5", "4"}, {"0.5", "0"}, {"1.49", "1"}, {"-2.5", "-2"}, {"abc", "0"}, {"7", "7"},
    };
    for (const auto& [amount, shown] : cases) {
        auto g = Fixture({{"[UnitTypes]", std::string("3|0|40|0|2|") + amount + "\n"}});
        DataGridModel m(*g);
        m.FillSystemList();
        // In these lines commodity 2 lands in the Colonists column.
        EXPECT_EQ(Cell(m.Systems, kDunokan, "Colonists"), shown) << amount;
    }
    // Two lines of 2.5 are 2 + 2; another commodity id goes nowhere.
    auto g = Fixture({{"[UnitTypes]", "3|0|40|0|4|2.5\n3|0|40|0|4|2.5\n3|0|40|0|7|50\n"},
                      {"[Stockpile]",
                       "[Production]\n3|0|40|0|1|5\n3|0|40|0|9|7\n3|0|40|0|10|3\n3|0|40|0|13|1\n"
                       "3|0|0|0|1|99\n"}});
    DataGridModel m(*g);
    m.FillSystemList();
    // Two lines of 2.5 for commodity 4 round to 2 each and add up to 4, where summing first would
    // give 2.5 + 2.5 = 5.
    EXPECT_EQ(Cell(m.Systems, kDunokan, "Metals"), "4");
    // The flag is read when the list is filled, so the list has to be filled again for it to take
    // effect.
    m.GridShowsProduction = true;
    m.FillSystemList();
    // Credits per turn adds up two production lines: 5 + 7 = 12.
    EXPECT_EQ(Cell(m.Systems, kDunokan, "Credits per turn"), "12");
    EXPECT_EQ(Cell(m.Systems, kDunokan, "Metals per turn"), "3");
    EXPECT_EQ(Cell(m.Systems, kCapital, "Credits per turn"), "0");
    // Production says so in the titles of the goods columns, which the CSV carries.
    const std::vector<int> cols = m.Systems.VisibleColumns();
    // The first CSV record is the header. It uses the shown column titles, which gain "per turn"
    // in production mode.
    EXPECT_EQ(ParseCsv(m.Systems.Csv(cols, {}))[0],
              (std::vector<std::string>{"System", "Credits per turn", "Metals per turn", "Fuel per turn",
                                        "Food per turn", "Colonists per turn", "Soldiers per turn", "Unused",
                                        "Control", "Notes"}));
}

TEST(DataGrid, UnitTableLeavesOutTypes11And12AndOthersUnits) {
    auto g = Fixture({{"[Leaders]",
                       "3|30|0|0|11|Buoy|0|1|1|1|1|110|1|0|0|0|0|0\n"
                       "3|30|0|0|12|Mines|0|1|1|1|1|111|1|0|0|0|0|0\n"
                       "3|30|0|0|9|Oddity|4|7.5|1|1|1|112|1|0|0|0|0|0\n"},
                      {"[UnitTypes]", "3|0|0|100|2|3.5\n3|0|0|100|5|40\n3|0|0|100|1|999\n"}});
    DataGridModel m(*g);
    m.FillUnitList();
    const GridTable& t = m.Units;
    EXPECT_EQ(Column(t, "Ship"), (std::vector<std::string>{"Lodestar", "Swift", "Stranger", "Oddity"}));
    EXPECT_EQ(Column(t, "Type"), (std::vector<std::string>{"Freighter", "Runabout", "Alien Ship", "???"}));
    // The Colonists amount of 3.5 rounds half-to-even to 4.
    EXPECT_EQ(Cell(t, kFreighter, "Colonists"), "4");
    EXPECT_EQ(Cell(t, kFreighter, "Fuel"), "40");
    // Hits stay as written, without rounding.
    EXPECT_EQ(Cell(t, 112, "Hits"), "7.5");
    EXPECT_EQ(Cell(t, 112, "UnitStatus"), "4");
    EXPECT_EQ(Cell(t, kAlien, "ZLoc"), "5");
}

TEST(DataGrid, LeaderNamesAssignmentsAndHealth) {
    auto g = Fixture({{"[Facilities]",
                       "3|502|50|0|Kass|15|2|Spying (5)|1|5\n"
                       "3|503|0|777|Lost|abc|1|?|1|7\n"
                       "5|504|50|0|Tor|0|1|x|1|5\n"
                       "3|0|20|0|Nobody|100|1|x|1|3\n"}});
    DataGridModel m(*g);
    m.FillLeaderList();
    const GridTable& t = m.Leaders;
    // Leaders whose id is not positive are left out; every owner's leaders are listed.
    EXPECT_EQ(Column(t, "Leader"),
              (std::vector<std::string>{"Ilse", "Oren", "Kass (Kethari Dominion) ** CAPTURED **", "Lost",
                                        "Tor (Kethari Dominion)"}));
    // Lost points at object 777 and gets an empty assignment. A leader aboard a unit shows its
    // type and quoted name.
    EXPECT_EQ(Column(t, "Assignment"),
              (std::vector<std::string>{"Belelia", "Freighter \"Lodestar\"", "Vexhold", "", "Vexhold"}));
    // The leader window's words: "Good" when healthy or no health is given.
    EXPECT_EQ(Column(t, "Health"),
              (std::vector<std::string>{"Good", "Good", "Critically Injured", "Good", "Dead"}));
    EXPECT_EQ(Cell(t, kPassenger, "XLoc"), "10");
    // A leader whose place cannot be found shows 0.
    EXPECT_EQ(Cell(t, 503, "XLoc"), "0");
}

TEST(DataGrid, SortsNamesIgnoringCaseAndNumbersByValue) {
    auto g = Fixture({{"[Units]", "3|50|0|0|1|alpha|1|||70|0\n3|60|0|0|1|beta|1|||80|0\n"},
                      {"[UnitTypes]", "3|0|70|0|1|9\n3|0|80|0|1|10.4\n"}});
    DataGridModel m(*g);
    m.FillSystemList();
    const GridTable& t = m.Systems;
    const auto names = [&](int col, bool up) {
        std::vector<std::string> out;
        // SortedRows returns row indexes in sorted order and leaves the table itself untouched.
        for (const size_t r : t.SortedRows(col, up)) out.push_back(t.Rows[r].Cells[0]);
        return out;
    };
    // Name order ignores case, so "alpha" and "beta" sit among the capitalised names.
    EXPECT_EQ(names(0, true),
              (std::vector<std::string>{"alpha", "Belelia", "beta", "Cyrene", "Dunokan", "Orvanta"}));
    // Credits 9 and 10 sort as numbers; equal values keep the map's order.
    EXPECT_EQ(names(1, true),
              (std::vector<std::string>{"alpha", "Cyrene", "beta", "Belelia", "Dunokan", "Orvanta"}));
    // Sorting down still keeps equal values in map order. Cyrene and beta both have 10, and Cyrene
    // stays first in both directions.
    EXPECT_EQ(names(1, false),
              (std::vector<std::string>{"Orvanta", "Dunokan", "Belelia", "Cyrene", "beta", "alpha"}));
}

TEST(DataGrid, TheLongestCellsOfAColumnCountCharactersNotBytes) {
    GridTable t;
    t.Columns = {{"Name"}, {"Code"}};
    const char* codes[] = {"x", "", "yyyyyy", "", "", "zz"};
    size_t i = 0;
    // The name lengths in characters are 2, 3, 4, 5, 3 and 0.
    for (const char* name : {"Ab", "\xC3\x84\xC3\x84\xC3\x84", "Abcd", "Abcde", "Abc", ""})
        t.Rows.push_back({0, {name, codes[i++]}, {0, 0}});
    // "ÄÄÄ" is three characters in six bytes; equal lengths keep the table's order.
    EXPECT_EQ(t.LongestCells(3)[0], (std::vector<size_t>{3, 2, 1}));
    EXPECT_EQ(t.LongestCells(4)[0], (std::vector<size_t>{3, 2, 1, 4}));
    // Asking for more rows than there are returns all six, the empty cell included.
    EXPECT_EQ(t.LongestCells(99)[0].size(), 6u);
    // Code lengths are 1, 0, 6, 0, 0, 2, so the two longest are rows 2 and 5.
    EXPECT_EQ(t.LongestCells(2)[1], (std::vector<size_t>{2, 5}));  // each column its own
    EXPECT_TRUE(t.LongestCells(0)[0].empty());
}

TEST(DataGrid, RowsFollowRenamesNotesAndNewOrders) {
    auto g = LoadFixture();
    DataGridModel m(*g);
    m.FillAll();
    ASSERT_TRUE(GiveOrder(*g, {okSystem, kBelelia, "NAME", 0, 0, 0, 0, 0, "New Bel"}).Done);
    ASSERT_TRUE(GiveOrder(*g, {okUnit, kRunabout, "UNOTE", 0, 0, 0, 0, 0, "scout east"}).Done);
    // Picks up the orders given since the fill, updates the affected cells in place, and reports
    // each changed list and row.
    const auto changed = m.FollowOrderChanges();
    EXPECT_EQ(Cell(m.Systems, kBelelia, "System"), "New Bel");
    EXPECT_EQ(Cell(m.Units, kRunabout, "Notes"), "scout east");
    // The governor at Belelia follows the rename of her system.
    EXPECT_EQ(Cell(m.Leaders, kGovernor, "Assignment"), "New Bel");
    std::vector<std::pair<GridList, int>> rows;
    for (const auto& c : changed) rows.emplace_back(c.List, c.Row);
    // Changes are reported per list in the order Systems, Units, Leaders. A leader row counts
    // because its assignment text changed.
    EXPECT_EQ(rows, (std::vector<std::pair<GridList, int>>{
                        {GridList::Systems, 1}, {GridList::Units, 1}, {GridList::Leaders, 0}}));
    // A second call reports nothing, because the orders already seen are not reported again.
    EXPECT_TRUE(m.FollowOrderChanges().empty());
    // An id without a row changes nothing.
    EXPECT_EQ(m.UpdateSystemInGrid(kVexhold), -1);
    EXPECT_EQ(m.UpdateUnitInGrid(4242), -1);
}

TEST(DataGrid, ObjectsArePlacedByIdEvenAtTheOrigin) {
    auto g = Fixture({{"[Units]", "3|0|0|0|1|Origin|1|||70|0\n"}});
    DataGridModel m(*g);
    Place3 at{-1, -1, -1};
    // A place of {0, 0, 0} is still a found place, because objects are found by id and not by a
    // non-zero place.
    EXPECT_TRUE(m.ObjectPlace(GridList::Systems, 70, at));
    EXPECT_EQ(at, (Place3{0, 0, 0}));
    // The leader's place is {10, 0, 0}.
    EXPECT_TRUE(m.ObjectPlace(GridList::Leaders, kPassenger, at));
    EXPECT_EQ(at, (Place3{10, 0, 0}));
    EXPECT_TRUE(m.ObjectPlace(GridList::Units, kAlien, at));
    EXPECT_EQ(at, (Place3{5, 5, 5}));
    // An unknown id returns false.
    EXPECT_FALSE(m.ObjectPlace(GridList::Units, 4242, at));
}

TEST(DataGrid, CsvOfTheShownColumnsAndOrderRoundTrips) {
    auto g = Fixture({{"[Units]", "3|50|0|0|1|A, \"quoted\"|1|||70|0\n"}});
    DataGridModel m(*g);
    m.FillSystemList();
    // A name with a line break, as a rename could never give but a report might.
    m.Systems.Rows.back().Cells[0] = "A, \"quoted\"\nname";
    // Columns 0, 1 and 13 give the name, the credits and the hidden ID, in that order.
    const std::vector<int> cols{0, 1, 13};
    // Rows are written in the order given, here sorted by name, after one header record.
    const std::string csv = m.Systems.Csv(cols, m.Systems.SortedRows(0, true));
    const auto records = ParseCsv(csv);
    // One header record plus five systems gives 6 records. The commas, quotes and line break
    // inside the name are quoted, so they do not split the record.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"System", "Credits", "ID"}));
    EXPECT_EQ(records[1], (std::vector<std::string>{"A, \"quoted\"\nname", "0", "70"}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"Belelia", "100", "20"}));
}

TEST(Find, PartialIgnoringCaseOwnFirstAndPrefixesFirst) {
    auto g = LoadFixture();
    ObjectFinder f;
    f.Index(*g);
    const auto found = [&](const std::string& typed) {
        std::vector<std::string> out;
        for (const FindHit& h : f.Find(typed)) out.push_back(h.Name + " / " + h.Detail);
        return out;
    };
    // Own objects first; in each group the names that begin with the text first, then by name.
    EXPECT_EQ(found("EL"), (std::vector<std::string>{"Belelia / System"}));
    // "Stranger" and "Swift" begin with "s", so they come before "Ilse" and "Lodestar", which only
    // contain it.
    EXPECT_EQ(found("s"), (std::vector<std::string>{"Stranger / Alien Ship", "Swift / Runabout",
                                                    "Ilse / Leader", "Lodestar / Freighter"}));
    // No own name begins with "r", so the own group is in name order. Among the others, Raider
    // begins with "r" and comes before Nowhere.
    EXPECT_EQ(found("r"),
              (std::vector<std::string>{"Cyrene / System", "Lodestar / Freighter", "Oren / Leader",
                                        "Orvanta / System", "Stranger / Alien Ship",
                                        "Raider / Pirate Raider (Pirate)", "Nowhere / System (Neutral)"}));
    EXPECT_EQ(found("vex"), (std::vector<std::string>{"Vexhold / System (Kethari Dominion)"}));
    // Empty text finds nothing rather than everything.
    EXPECT_TRUE(found("").empty());
    EXPECT_TRUE(found("zz").empty());
    // The second argument caps how many hits come back.
    EXPECT_EQ(f.Find("r", 2).size(), 2u);
    const FindHit hit = f.Find("lode").at(0);
    EXPECT_EQ(hit.Kind, GridList::Units);
    EXPECT_EQ(hit.ID, kFreighter);
    EXPECT_TRUE(hit.Own);
}
