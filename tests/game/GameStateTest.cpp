/*
 * Tests GameState on small reports loaded through LoadTurnFromBytes. The tests cover reading and
 * writing fields of records, unit status, type and module lookups, the goods tables built from
 * facilities, production and stock, and selecting systems and units on the map. Each test loads
 * its sections through Load, which wraps them in a complete report and checks that the load ends
 * cleanly. The goods tables are then built from the loaded lists.
 */
#include <gtest/gtest.h>

#include "session/GameState.h"
#include "session/TurnLoader.h"

using namespace ov;

namespace {
// A minimal complete report around the given sections.
std::string Report(const std::string& body) {
    // The header and the end mark make the report complete, so only the body changes from test to
    // test.
    return "[GameStats]\nGame=5\nPlayer=3\nStarDate=310512\n" + body + "\n[SrvEndAFile]\n";
}

void Load(GameState& g, const std::string& body) {
    // These must match the report's Game=5 and Player=3; a mismatch adds messages, and the
    // assertion on empty Messages would stop the test.
    g.GameNum = 5;
    g.PlayerNum = 3;
    const LoadResult r = LoadTurnFromBytes(g, Report(body));
    ASSERT_TRUE(r.Complete);
    ASSERT_TRUE(r.Messages.empty());
    // The goods checks read g.Goods, and this call builds it from the loaded lists.
    g.BuildGoodsTables();
}
}  // namespace

// Unit 100 sits on two lines. The key " 100 " still matches with its blanks, fields count from 1
// (field 6 is the name), and only the first matching line is read or written.
TEST(GameState, AccessorsReadAndWriteTheFirstMatchingLine) {
    GameState g;
    Load(g,
         "[Units]\n3|1|2|3|2|Alpha|0|5|10|1|c| 100 \n3|1|2|3|2|Beta|0|5|10|1|c|100|1|0|0|0|0|1\n"
         "[Players]\n3|Terrans|x\n");
    EXPECT_EQ(g.GetUnitField(100, 6), "Alpha");
    EXPECT_EQ(g.GetUnitField(100, 18), "");  // line with only 12 fields
    EXPECT_EQ(g.GetUnitField(999, 6), "");
    g.SetUnitField(100, 6, "Gamma");
    EXPECT_EQ(g.GetUnitField(100, 6), "Gamma");
    // Writing through the id changed only the first line; the second line's text is untouched.
    EXPECT_EQ(g.UnitList[1], "3|1|2|3|2|Beta|0|5|10|1|c|100|1|0|0|0|0|1");
    // An id with no line finds nothing to change, and no line is added for it.
    g.SetUnitField(555, 6, "Nobody");  // dropped
    EXPECT_EQ(g.UnitList.size(), 2u);
    // Field 3 of player 3's line, "x", is replaced in place.
    g.SetPlayerField(3, 3, "A manifesto");
    EXPECT_EQ(g.PlayerList[0], "3|Terrans|A manifesto");
}

TEST(GameState, UnitStatusTypeNamesAndModules) {
    GameState g;
    Load(g,
         "[Units]\n3|0|0|0|2|A|100|5|10|1|c|1\n3|0|0|0|0|B|32|5|10|1|c|2\n3|0|0|0|9|C|0|5|10|1|c|3\n"
         "[Modules]\n0|0|1|1|3|4\n0|0|2|1|2|2\n[UnitTypes]\n2|Scout|10\n");
    EXPECT_TRUE(g.HasUnitStatus(1, 32));
    EXPECT_TRUE(g.HasUnitStatus(2, 32));
    EXPECT_FALSE(g.HasUnitStatus(2, 128));
    g.GameNum = 22;
    EXPECT_FALSE(g.HasUnitStatus(1, 32));
    EXPECT_FALSE(g.HasUnitStatus(1, 0));
    EXPECT_EQ(g.UnitTypeName(1), "Scout");
    EXPECT_EQ(g.UnitTypeMaxHits(1), "10");
    EXPECT_EQ(g.UnitTypeName(2), "???");  // type 0
    EXPECT_EQ(g.UnitTypeName(3), "???");  // type not listed
    // Unit 1's module line has 3 of 4, which gives 25%. Unit 2's 2 of 2 and unit 3, which has no
    // module line, give no text.
    EXPECT_EQ(g.DamagedModulesText(1), "25% Damaged Modules");
    EXPECT_EQ(g.DamagedModulesText(2), "");
    EXPECT_EQ(g.DamagedModulesText(3), "");
}

TEST(GameState, GoodsTables) {
    GameState g;
    Load(g,
         "[Systems]\n3|0|0|0|1|Home|1|||7|0\n0|5|0|0|1|Free|1|||8|0\n5|9|0|0|1|Foe|1|||9|0\n"
         "3|1|0|0|1|Mine|1|||10|0\n"
         "[Units]\n3|0|0|0|2|Ship|0|5|10|1|c|100\n"
         "[Facilities]\n3|0|7|1|0|2\n3|0|7|2|1|1\n5|0|9|2|1|1\n3|0|7|40|1|1\n3|0|10|1|1|1\n3|0|10|1|0|1\n"
         "[Production]\n3|0|7|0|3|15\n3|0|7|0|4|14\n0|0|8|0|3|15\n5|0|9|0|3|15\n3|0|7|0|5|20\n3|0|10|0|3|15\n"
         "[Stockpile]\n3|0|7|0|1|12.5\n3|0|7|0|2|13.5\n3|0|0|100|1|7.5\n3|0|7|0|45|3\n3|0|77|0|1|5\n"
         "[FacilityTypes]\n1|Commerce Center\n2|Transport Hub\n3|Soldier School\n"
         "[CommodityTypes]\n1|Credits\n2|Metals\n3|Population\n4|Iron\n5|Food\n");
    const int home = g.Map.FindSystemRecByID(7), free = g.Map.FindSystemRecByID(8),
              foe = g.Map.FindSystemRecByID(9);
    EXPECT_EQ(g.Goods.SystemGoods(home, 1).Stock, 12);  // halves to even
    EXPECT_EQ(g.Goods.SystemGoods(home, 2).Stock, 14);
    EXPECT_EQ(g.Goods.SystemGoods(home, 45).Stock, 3);  // ids above 30 are kept
    EXPECT_EQ(g.Goods.UnitCargo(0, 1), 8);
    // Commerce Center with none working: 15 Population goes to waste, 14 does not.
    EXPECT_EQ(g.Goods.SystemGoods(home, 3).Prod, -15);
    EXPECT_EQ(g.Goods.SystemGoods(home, 4).Prod, 14);
    EXPECT_EQ(g.Goods.SystemGoods(home, 5).Prod, 20);
    EXPECT_EQ(g.Goods.SystemGoods(free, 3).Prod, -15);  // unowned counts as own
    EXPECT_EQ(g.Goods.SystemGoods(foe, 3).Prod, 15);
    // The first line of a system's Commerce Centers counts: one working, so nothing is wasted.
    EXPECT_EQ(g.Goods.SystemGoods(g.Map.FindSystemRecByID(10), 3).Prod, 15);
    // Own facilities only; an idle transport hub (no transfer, not the capital) is negative.
    EXPECT_EQ(g.Goods.SystemGoods(home, 1).Fac, 2);
    EXPECT_EQ(g.Goods.SystemGoods(home, 2).Fac, -1);
    EXPECT_EQ(g.Goods.SystemGoods(foe, 2).Fac, 0);
    EXPECT_EQ(g.Goods.SystemGoods(home, 40).Fac, 0);  // type id beyond the type list
    // A transfer of Metals out of system 7 counts the transport hub as working. The facility table
    // is rebuilt, since it holds the count from its last build. Colonists do not count, and the
    // hub goes back to -1.
    g.OrderList.push_back("0|7|0|3|XFER|0|0|0|10|8|Metals|0|0|Transfer");
    g.BuildFacilityTable();
    EXPECT_EQ(g.Goods.SystemGoods(home, 2).Fac, 1);
    g.OrderList.back() = "0|7|0|3|XFER|0|0|0|10|8|Colonists|0|0|Transfer";
    g.BuildFacilityTable();
    EXPECT_EQ(g.Goods.SystemGoods(home, 2).Fac, -1);
}

// System 8's field 7 of 12 keeps it off the map, so selecting it fails and resets the selection to
// id 0 and a null object. An unknown unit id sets the index to -1.
TEST(GameState, SelectionFollowsTheMap) {
    GameState g;
    Load(g,
         "[Systems]\n3|0|0|0|1|Home|1|||7|0\n3|0|0|0|1|Odd|12|||8|0\n[Units]\n3|0|0|0|2|Ship|0|5|10|1|c|"
         "100\n");
    EXPECT_TRUE(g.SelectSystem(7));
    EXPECT_EQ(g.SelSysIndex, 0);
    EXPECT_FALSE(g.SelectSystem(8));  // a system the map does not show
    EXPECT_EQ(g.SelSID, 0);
    EXPECT_EQ(g.SelSysObj, nullptr);
    EXPECT_TRUE(g.SelectUnit(100));
    EXPECT_EQ(g.SelUnitObj, g.Map.FUnits[0].get());
    EXPECT_FALSE(g.SelectUnit(5));
    EXPECT_EQ(g.SelUnitIndex, -1);
}
