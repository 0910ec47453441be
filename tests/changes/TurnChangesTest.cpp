/*
 * Tests CompareTurns, which lists what changed between two loaded turns as entries, each with a
 * kind, an object id, a category and a text. Each test loads the base turn and a next turn built
 * with text edits. With no edits, the next turn differs only in StarDate and the added victory
 * point line, and no entry is expected. The case table requires each edit to give exactly one
 * entry besides new messages. Further tests check the values, places and message counts the
 * entries carry.
 */
#include <gtest/gtest.h>

#include "ChangesFixture.h"
#include "changes/TurnChanges.h"

using namespace ov;
using namespace ovtest;

namespace {

// One case holds the next turn's edits and the kind, object id and text of the single entry they
// should give.
struct ChangeCase {
    const char* what;
    std::vector<Edit> edits;
    ChangeKind kind;
    int32_t id;
    const char* text;
};

// Neither turn gets orders; only the next one is edited.
TurnChanges Compare(const std::vector<Edit>& edits) {
    const auto before = LoadReport(ChangesBaseReport());
    const auto after = LoadReport(NextReport(edits));
    return CompareTurns(*before, *after);
}

// Joins all entry texts, one per line, for printing when a count check fails.
std::string Texts(const TurnChanges& c) {
    std::string s;
    for (const ChangeEntry& e : c.Entries) s += e.Text + "\n";
    return s;
}

}  // namespace

TEST(CompareTurns, AnUnchangedTurnHasNoChanges) {
    // Any entry at all fails the test and prints its text.
    const TurnChanges c = Compare({});
    EXPECT_EQ(c.StarDateBefore, 310400);
    EXPECT_EQ(c.StarDateAfter, 310500);
    for (const ChangeEntry& e : c.Entries) ADD_FAILURE() << e.Text;
}

// Each edit of the next turn gives exactly one change (besides new messages), with its object and its text.
TEST(CompareTurns, EachKindOfChange) {
    // Text inserted before a section heading joins the section above it, so text before [Units]
    // adds a system and text before [Players] adds a result. Sol's Shipyard line starts at 2
    // working of 3. Raising both numbers reads as one built (4 now). Raising only the working
    // count reads as one finished (3 of 3), and lowering it as one out of order (1 of 3). Lowering
    // the count reads as one lost (2 left). Ilse boarding sets her system field to 0 and names
    // unit 100, which is Lancer.
    const std::vector<ChangeCase> cases = {
        // Systems.
        {"a new system",
         {{"[Units]\n", "0|30|5|0|1|Altair|1|||30|0\n[Units]\n"}},
         ChangeKind::SystemSeen,
         30,
         "Altair newly seen at 30/5/0 (Neutral)"},
        {"a system gone",
         {{"0|10|0|12|1|Nowhere|1|||60|0\n", ""}},
         ChangeKind::SystemNoLongerSeen,
         kNowhere,
         "Nowhere no longer seen"},
        {"a system gained",
         {{"5|10|12|0|1|Vexhold", "3|10|12|0|1|Vexhold"}},
         ChangeKind::SystemGained,
         kVexhold,
         "Vexhold gained (was Kethari Dominion)"},
        {"a system lost",
         {{"3|20|0|0|1|Vega", "5|20|0|0|1|Vega"}},
         ChangeKind::SystemLost,
         kVega,
         "Vega lost to Kethari Dominion"},
        {"a system between others",
         {{"0|10|0|12|1|Nowhere", "999|10|0|12|1|Nowhere"}},
         ChangeKind::SystemOwnerChanged,
         kNowhere,
         "Nowhere went from Neutral to Pirate"},
        {"a system renamed",
         {{"|Vega|", "|Vega Prime|"}},
         ChangeKind::SystemRenamed,
         kVega,
         "Vega renamed Vega Prime"},
        {"stock down",
         {{"3|0|10|0|2|300", "3|0|10|0|2|250"}},
         ChangeKind::StockChanged,
         kSol,
         "Sol: Metals down 50 (300 to 250)"},
        {"stock with a half",
         {{"3|0|20|0|1|100", "3|0|20|0|1|112.5"}},
         ChangeKind::StockChanged,
         kVega,
         "Vega: Credits up 12.5 (100 to 112.5)"},
        {"a new stock line",
         {{"[UnitTypes]", "3|0|20|0|2|40\n[UnitTypes]"}},
         ChangeKind::StockChanged,
         kVega,
         "Vega: Metals up 40 (0 to 40)"},
        {"population",
         {{"3|0|10|0|7|60", "3|0|10|0|7|65"}},
         ChangeKind::PopulationChanged,
         kSol,
         "Sol: population up 5 (60 to 65)"},
        {"production",
         {{"[Stockpile]", "3|0|10|0|2|70\n[Stockpile]"}},
         ChangeKind::ProductionChanged,
         kSol,
         "Sol: production of Metals up 70 (0 to 70)"},
        {"a facility built",
         {{"3|0|10|4|2|3", "3|0|10|4|3|4"}},
         ChangeKind::FacilityBuilt,
         kSol,
         "Sol: 1 Shipyard built (4 now)"},
        {"a facility finished",
         {{"3|0|10|4|2|3", "3|0|10|4|3|3"}},
         ChangeKind::FacilityFinished,
         kSol,
         "Sol: 1 Shipyard finished (3 of 3 working)"},
        {"a facility out of order",
         {{"3|0|10|4|2|3", "3|0|10|4|1|3"}},
         ChangeKind::FacilityDamaged,
         kSol,
         "Sol: 1 Shipyard out of order (1 of 3 working)"},
        {"a facility lost",
         {{"3|0|10|4|2|3", "3|0|10|4|2|2"}},
         ChangeKind::FacilityLost,
         kSol,
         "Sol: 1 Shipyard lost (2 left)"},
        // Units.
        {"an own unit built",
         {{"[Leaders]", "3|10|0|0|2|Dart|0|10|10|2|5|110|10|0|5|5|0|0\n[Leaders]"}},
         ChangeKind::UnitBuilt,
         110,
         "New: Dart (Runabout) at Sol"},
        {"another's unit seen",
         {{"[Leaders]", "5|11|1|0|1|Blade|0|40|4|2|x|111|10|0|5|5|0|0\n[Leaders]"}},
         ChangeKind::UnitSeen,
         111,
         "First seen: Blade (Frigate, Kethari Dominion) at 11/1/0"},
        {"a unit down to no hits",
         {{"|Lancer|0|40|", "|Lancer|0|0|"}},
         ChangeKind::UnitDestroyed,
         kLancer,
         "Lancer (Frigate) destroyed at Sol"},
        {"a unit gone, a result says destroyed",
         {{"3|20|0|0|2|Swift|0|10|10|2|Green|101|10|0|5|5|0|0\n", ""},
          {"[Players]", "310450|0|101|0|20|0|0|3|Runabout Swift was destroyed.|8|4|0|0|0\n[Players]"}},
         ChangeKind::UnitDestroyed,
         kSwift,
         "Swift (Runabout) destroyed, last at Vega"},
        {"an own unit gone",
         {{"3|20|0|0|2|Swift|0|10|10|2|Green|101|10|0|5|5|0|0\n", ""}},
         ChangeKind::UnitLost,
         kSwift,
         "Swift (Runabout) is gone, last at Vega"},
        {"another's unit gone",
         {{"999|10|12|0|4|Raider|0|10|6|1|5|103|10|0|5|5|0|0\n", ""}},
         ChangeKind::UnitOutOfSight,
         kRaider,
         "Raider (Pirate Raider, Pirate) out of sight, last at Vexhold"},
        {"a unit moved",
         {{"3|10|0|0|1|Lancer", "3|20|0|0|1|Lancer"}},
         ChangeKind::UnitMoved,
         kLancer,
         "Lancer moved from Sol to Vega (10.0)"},
        {"a unit moved into space",
         {{"3|20|0|0|2|Swift", "3|23|4|0|2|Swift"}},
         ChangeKind::UnitMoved,
         kSwift,
         "Swift moved from Vega to 23/4/0 (5.0)"},
        {"a unit captured",
         {{"999|10|12|0|4|Raider", "3|10|12|0|4|Raider"}},
         ChangeKind::UnitOwnerChanged,
         kRaider,
         "Raider changed hands: Pirate to Orvan Republic"},
        {"hits down",
         {{"|Lancer|0|40|", "|Lancer|0|34|"}},
         ChangeKind::UnitHitsChanged,
         kLancer,
         "Lancer: hits down 6 (40 to 34)"},
        {"crew",
         {{"|Veteran|", "|Elite|"}},
         ChangeKind::UnitCrewChanged,
         kLancer,
         "Lancer: crew Veteran to Elite"},
        {"a unit renamed",
         {{"|Lancer|", "|Spear|"}},
         ChangeKind::UnitRenamed,
         kLancer,
         "Lancer renamed Spear"},
        // Leaders.
        {"a new leader",
         {{"[Facilities]", "3|502|20|0|Mira|100|1|Trade (10)|7|3\n[Facilities]"}},
         ChangeKind::LeaderNew,
         502,
         "New: Mira (Merchant) at Vega"},
        {"a leader gone",
         {{"3|500|10|0|Ilse|80|1|Diplomacy (40)|8|3\n", ""}},
         ChangeKind::LeaderGone,
         kIlse,
         "Ilse (Diplomat) is gone, last at Sol"},
        {"a leader captured",
         {{"3|500|10|0|Ilse|80|1|Diplomacy (40)|8|3", "3|500|10|0|Ilse|80|2|Diplomacy (40)|8|5"}},
         ChangeKind::LeaderCaptured,
         kIlse,
         "Ilse captured, held by Kethari Dominion"},
        {"a prisoner let go",
         {{"5|501|10|0|Oren|100|2|Spying (20)|5|3\n", ""}},
         ChangeKind::LeaderReleased,
         kOren,
         "Oren (Spy) no longer held (released)"},
        {"a prisoner freed in place",
         {{"|Oren|100|2|Spying (20)|5|3", "|Oren|100|1|Spying (20)|5|5"}},
         ChangeKind::LeaderReleased,
         kOren,
         "Oren released"},
        {"skills",
         {{"Diplomacy (40)", "Diplomacy (45)"}},
         ChangeKind::LeaderSkillsChanged,
         kIlse,
         "Ilse: skills Diplomacy (40) to Diplomacy (45)"},
        {"health",
         {{"|Ilse|80|", "|Ilse|60|"}},
         ChangeKind::LeaderHealthChanged,
         kIlse,
         "Ilse: health down 20 (80 to 60), Injured"},
        {"a leader boards a ship",
         {{"3|500|10|0|Ilse", "3|500|0|100|Ilse"}},
         ChangeKind::LeaderMoved,
         kIlse,
         "Ilse moved: was at Sol, now aboard Lancer"},
        {"a leader renamed",
         {{"|Ilse|", "|Ilse Varr|"}},
         ChangeKind::LeaderRenamed,
         kIlse,
         "Ilse renamed Ilse Varr"},
        // Empires.
        {"an empire met",
         {{"[VictoryPoints]", "6|Tarsis Hegemony|x|Cy\n[VictoryPoints]"}},
         ChangeKind::EmpireMet,
         6,
         "Met Tarsis Hegemony (Player #6)"},
        {"a relationship",
         {{"is Neutral (no treaty)", "is Peace (treaty signed 3104.40)"}},
         ChangeKind::RelationChanged,
         5,
         "Relationship with Kethari Dominion: was Neutral (no treaty), now Peace (treaty signed 3104.40)"},
        {"victory points",
         {{"3105|0|0|20|0|7", "3105|0|0|26|0|7"}},
         ChangeKind::VictoryPointsChanged,
         3,
         "Orvan Republic: victory points up 6 (20 to 26)"},
        {"a tech level",
         {{"||||2|40|50|60|70|80", "||||3|40|50|60|70|80"}},
         ChangeKind::TechLevelChanged,
         3,
         "Orvan Republic: tech level 2 to 3"},
    };
    // Removing Swift alone gives UnitLost. The same removal plus a result line naming id 101 gives
    // UnitDestroyed.
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TurnChanges changes = Compare(c.edits);
        // The result that tells of a destruction is a new message too; the messages have a test of their own.
        std::erase_if(changes.Entries,
                      [](const ChangeEntry& e) { return e.Category == ChangeCategory::Messages; });
        // Exactly one entry must be left. On failure, all texts are printed so an extra change
        // shows up.
        ASSERT_EQ(changes.Entries.size(), 1u) << Texts(changes);
        const ChangeEntry& e = changes.Entries.front();
        EXPECT_EQ(e.Kind, c.kind);
        EXPECT_EQ(e.Id, c.id);
        EXPECT_EQ(e.Text, c.text);
    }
}

// Entries come stock first, then the moved unit, then the gone one. The stock entry counts under
// Systems, and both unit entries count under Units. A stock carries its numbers as text and a
// signed Delta, here 250 - 300 = -50. A move's Delta is its distance, 10.0 from Sol to Vega. A
// gone unit has only the place where it was last seen.
TEST(CompareTurns, EntriesCarryPlacesAndValuesForTheMap) {
    const TurnChanges c = Compare({{"3|10|0|0|1|Lancer", "3|20|0|0|1|Lancer"},
                                   {"3|20|0|0|2|Swift|0|10|10|2|Green|101|10|0|5|5|0|0\n", ""},
                                   {"3|0|10|0|2|300", "3|0|10|0|2|250"}});
    ASSERT_EQ(c.Entries.size(), 3u);
    EXPECT_EQ(c.Count(ChangeCategory::Systems), 1u);
    EXPECT_EQ(c.Count(ChangeCategory::Units), 2u);
    const ChangeEntry& stock = c.Entries[0];
    EXPECT_EQ(stock.What, "Metals");
    EXPECT_TRUE(stock.Numeric);
    EXPECT_EQ(stock.Before, "300");
    EXPECT_EQ(stock.After, "250");
    EXPECT_EQ(stock.Delta, -50);
    const ChangeEntry& moved = c.Entries[1];
    EXPECT_TRUE(moved.HasPlaceBefore && moved.HasPlaceAfter);
    EXPECT_EQ(moved.PlaceBefore, (Place3{10, 0, 0}));
    EXPECT_EQ(moved.PlaceAfter, (Place3{20, 0, 0}));
    EXPECT_DOUBLE_EQ(moved.Delta, 10.0);
    const ChangeEntry& gone = c.Entries[2];
    EXPECT_TRUE(gone.HasPlaceBefore);
    EXPECT_FALSE(gone.HasPlaceAfter);
    EXPECT_EQ(gone.PlaceBefore, (Place3{20, 0, 0}));
}

TEST(CompareTurns, NewMessagesAreCountedByCategory) {
    // A text of both turns is not new; a text the old turn has once and the new twice is new once.
    const TurnChanges c = Compare({{"[Players]",
                                    "310410|0|100|0|0|0|0|3|Combat at 5/5/5.|8|4|0|0|0\n"
                                    "310420|0|100|0|0|0|0|4|Combat at 6/6/6.|8|4|0|0|0\n"
                                    "310430|10|0|0|10|0|0|5|Sol produced 120 Credits.|5|1|0|0|0\n"
                                    "310440|0|0|0|0|0|0|6|Odd category|12|1|0|0|0\n[Players]"}});
    // One entry per category, in the order Production, Combat, Other. The second "Sol produced 120
    // Credits." is new once, because the old turn has it once. The two combat texts differ, so
    // both count, and the fourth line counts under Other. After holds the count as text.
    ASSERT_EQ(c.Entries.size(), 3u);
    EXPECT_EQ(c.Entries[0].Text, "Production: 1 new message");
    EXPECT_EQ(c.Entries[1].Text, "Combat: 2 new messages");
    EXPECT_EQ(c.Entries[2].Text, "Other: 1 new message");
    EXPECT_EQ(c.Entries[1].After, "2");
    EXPECT_EQ(c.Count(ChangeCategory::Messages), 3u);
}

TEST(CompareTurns, AWreckThatGoesIsNoNews) {
    // A unit already at 0 hits in the earlier turn that disappears from the next gives no entry.
    // Lancer going from 40 hits to none, by contrast, gives UnitDestroyed.
    const auto before = LoadReport(Edited(ChangesBaseReport(), {{"|Lancer|0|40|", "|Lancer|0|0|"}}));
    const auto after =
        LoadReport(NextReport({{"3|10|0|0|1|Lancer|0|40|4|2|Veteran|100|10|2|30|50|0|0\n", ""}}));
    EXPECT_TRUE(CompareTurns(*before, *after).Entries.empty());
}
