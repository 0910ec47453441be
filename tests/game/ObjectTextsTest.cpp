/*
 * Tests the text builders for orders and objects on one loaded report and a hand-made order list.
 * The builders list orders, notes, modules, stock, leaders, results and owner names. Orders are
 * tied to a system, unit or leader by fields 2, 1 or 3 of the order line. A "\r" separator yields
 * items with leading number fields, and a plain separator yields only the texts.
 */
#include <gtest/gtest.h>

#include "orders/ObjectTexts.h"
#include "session/TurnLoader.h"

using namespace ov;

namespace {
class ObjectTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        g.GameNum = 5;
        g.PlayerNum = 3;
        // The report has no Game or Player lines, and only completeness is asserted here, not an
        // empty message list.
        const LoadResult r = LoadTurnFromBytes(
            g,
            "[GameStats]\nStarDate=310512\n"
            "[Systems]\n3|10|0|0|1|Sol|1|||7\n5|50|0|0|1|Vega|1|||8\n"
            "[Units]\n3|10|0|0|2|Hawk|0|5|10|1|c|100\n"
            "[Leaders]\n3|500|7|0|Kirk|90|1|Command "
            "(50)|1|3\n3|501|0|100|Spock|20|2|?|6|5\n3|0|7|0|Ghost|1|1|x|1|3\n"
            "[Modules]\n0|0|100|1|1|2\n0|0|100|9|3|3\n"
            "[Stockpile]\n3|0|7|0|1|12.5\n3|0|7|0|4|1\n3|0|7|0|5|3\n3|0|7|0|6|2\n"
            "[ModuleTypes]\n1|Shields\n"
            "[CommodityTypes]\n1|Credits\n4|Ancient Artifact\n5|Alien Spores\n"
            "[Results]\n310512|7|0|0|1|2|3|4|Sol built a farm|4|1\n310512|7|0|0|0|0|0|-1|hidden|4|1\n"
            "310512|0|0|0|0|0|0|1|Message From Vega|1|1\n310512|0|0|0|0|0|0|1|Your relationship with "
            "Vega|1|1\n"
            "310512|7|0|0|0|0|0|1|Order In Progress: Build Facility Farm|4|1|0|0|1\n"
            "[Players]\n3|Terrans\n5|Vegans\n"
            "[SrvEndAFile]\n");
        ASSERT_TRUE(r.Complete);
        // Set after the load, these six orders are the only entries of OrderList the tests see.
        // Two are notes for leader 500, in the order FirstNote and AllNotes read them.
        g.OrderList = {
            "0|7|0|3|XFER|0|0|0|10|8|Metals|0|0|Sol Transfer 10 Metals to Vega",
            "0|7|0|3|NAME|0|0|0|0|0|Sol Prime|0|0|Rename Sol to Sol Prime",
            "100|0|0|3|BLDMD|0|0|0|0|0|Shields|0|0|Build Shields Module on Hawk",
            "0|0|500|3|LNOTE|0|0|0|0|0|first|0|0|Note",
            "0|0|500|3|LNOTE|0|0|0|0|0|second|0|0|Note",
            "0|0|0|3|TECH|0|0|0|50|0||0|0|Invest 50 Credits in Technology",
        };
    }
    // gtest builds a new fixture for each test, so every test starts from a fresh load.
    GameState g;
};
}  // namespace

TEST_F(ObjectTexts, OrderItems) {
    const ItemsText s = SystemOrderItems(g, 7, "\r");
    // The three items are the in-progress result for system 7 plus the XFER and NAME orders. With
    // ", " the in-progress item is not in the text. The leading "Sol " is dropped from the order
    // texts.
    EXPECT_EQ(s.Count, 3);
    EXPECT_EQ(s.Text,
              "1|0|0|0|0|Order In Progress: Build Facility Farm\r"
              "2|50|0|0|0|Transfer 10 Metals to Vega\r"
              "2|0|0|0|1|Rename Sol to Sol Prime\r");
    EXPECT_EQ(SystemOrderItems(g, 7, ", ").Text, "Transfer 10 Metals to Vega, Rename Sol to Sol Prime, ");
    // The word "Module" from the order's description is not in the unit's item.
    EXPECT_EQ(UnitOrderItems(g, 100, "\r").Text, "2|0|0|0|2|Build Shields on Hawk\r");
    EXPECT_EQ(EmpireOrderItems(g, "\r").Text, "2|0|0|0|5|Invest 50 Credits in Technology\r");
    EXPECT_EQ(FirstNote(g, 3, 500), "first");
    EXPECT_EQ(AllNotes(g, 3, 500), "first\rsecond");
    // Player 1 has no note on id 7, which reads as an empty string.
    EXPECT_EQ(FirstNote(g, 1, 7), "");
}

TEST_F(ObjectTexts, ObjectDescriptions) {
    EXPECT_EQ(ModulesText(g, 100, ", ").Text, "Shields (1/2), ??? (3/3)");
    EXPECT_EQ(StockText(g, 7, 0, true, ", ").Text, "1 Ancient Artifact, 3 Alien Spores, 2 ???");
    // Kirk is the only leader shown at system 7; the Ghost line has leader id 0.
    EXPECT_EQ(LeadersText(g, 7, 0, false, true, "\r").Text, "5|10|0|0|500|Kirk (Injured): Command (50)");
    EXPECT_EQ(LeadersText(g, 0, 100, true, false, ", ").Text, "Spock (Vegans) ** CAPTURED **");
    // The "hidden" result line, whose field 8 is -1, is left out of the system's results.
    EXPECT_EQ(ResultsText(g, 7, 0, 0, "\r").Text,
              "4|1|2|3|4|Sol built a farm\r4|0|0|0|1|Order In Progress: Build Facility Farm\r");
    EXPECT_EQ(EmpireResultsText(g, 2, "\r").Text, "4|0|0|0|1|Message From Vega\r");
    EXPECT_EQ(EmpireResultsText(g, 3, " ").Count, 1);
    EXPECT_EQ(SystemMiscText(g, 7), "Ancient Artifact, 3 Alien Sporess");
    // Player 5 has a line, 0 and 999 have fixed names, and 950, which has neither, gives an empty
    // name.
    EXPECT_EQ(OwnerName(g, 5), "Vegans");
    EXPECT_EQ(OwnerName(g, 0), "Neutral");
    EXPECT_EQ(OwnerName(g, 999), "Pirate");
    EXPECT_EQ(OwnerName(g, 950), "");
}
