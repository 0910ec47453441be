// The models of the message center, the go-to dialog and the battle replay over the small
// fixture turn with its results and battle replays.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "models/GotoModel.h"
#include "models/MessageCenterModel.h"
#include "models/ReplayModel.h"

using namespace ov;
using namespace ovtest;

namespace {

std::unique_ptr<GameState> Turn() {
    return LoadResultsFixture();
}

}  // namespace

TEST(MessageCenterModel, CategoryAndPriorityWords) {
    const std::vector<std::pair<int32_t, std::string>> categories = {
        {0, ""},       {1, "Info"},   {2, "News"}, {5, "Production"},
        {8, "Combat"}, {9, "Marker"}, {10, ""},    {-1, ""}};
    for (const auto& [n, word] : categories) EXPECT_EQ(CategoryWord(n), word) << n;
    const std::vector<std::pair<int32_t, std::string>> priorities = {
        {0, ""}, {1, "Low"}, {2, "Medium"}, {3, "High"}, {4, "Critical"}, {5, ""}};
    for (const auto& [n, word] : priorities) EXPECT_EQ(PriorityWord(n), word) << n;
}

TEST(MessageCenterModel, OneRowPerResultInFileOrder) {
    const auto g = Turn();
    const std::vector<MessageRow> rows = FillMessageList(*g);
    ASSERT_EQ(rows.size(), 6u);
    const MessageRow first = {"310412", "20",     "0", "0", "Belelia", "Belelia built a Farm.",
                              "Builds", "Medium", "1", "0", "20",      "0",
                              "0"};
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(rows[1][mcLocked], "1");
    EXPECT_EQ(rows[1][mcCategory], "Combat");
    EXPECT_EQ(rows[3][mcPriority], "");  // priority 0
    // Fields that are not numbers show "0"; unknown category and priority numbers show nothing.
    const MessageRow broken = {"0", "0", "0", "0", "", "Broken line", "", "", "0", "0", "0", "0", "0"};
    EXPECT_EQ(rows[4], broken);
}

TEST(MessageCenterModel, PlacesAndMarkers) {
    const auto g = Turn();
    const std::vector<MessageRow> rows = FillMessageList(*g);
    EXPECT_EQ(RowPlace(rows[1]), (Place3{12, -40, 7}));
    EXPECT_FALSE(RowPlace(rows[3]));  // 0/0/0 does not move the map
    EXPECT_FALSE(RowPlace(rows[4]));
    EXPECT_EQ(RowPlace(rows[5]), (Place3{-5, 60, 2}));

    const auto all = MessageTable(rows, false);
    const std::vector<std::string> header = {"StarDate", "SystemID", "UnitID",   "LeaderID", "Place",
                                             "Message",  "Category", "Priority", "Locked"};
    EXPECT_EQ(all.front(), header);
    EXPECT_EQ(all.size(), 7u);
    const auto markers = MessageTable(rows, true);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[1][5], "Marker: Rally point");
    EXPECT_EQ(markers[2][5], "Marker: Mines");
}

// The "Place" column names the result's system, unit or leader, with the owner when it is not
// the player, else gives its coordinates, else the number of an object the report lacks.
TEST(MessageCenterModel, PlaceNamesTheObjectWithItsOwner) {
    const auto g = Turn();
    const std::pair<const char*, const char*> cases[] = {
        {"1|20|0|0|0|0|0|1|x", "Belelia"},                       // own system
        {"1|50|0|0|10|12|0|1|x", "Vexhold (Kethari Dominion)"},  // another empire's
        {"1|60|0|0|10|0|12|1|x", "Nowhere (Neutral)"},           // nobody's
        {"1|0|103|0|10|12|0|1|x", "Raider (Pirate)"},            // a pirate ship
        {"1|20|101|0|20|0|0|1|x", "Belelia"},                    // the system first
        {"1|0|0|500|20|0|0|1|x", "Ilse"},                        // own leader
        {"1|0|777|0|12|-40|7|1|x", "12/-40/7"},                  // a ship the report lacks
        {"1|0|777|0|0|0|0|1|x", "Unit #777"},
        {"1|0|0|0|0|0|0|1|x", ""},
    };
    for (const auto& [line, place] : cases) EXPECT_EQ(ResultPlace(*g, line), place) << line;
    // A renamed system is named as renamed.
    g->SetSystemField(kBelelia, sfName, "Belle");
    EXPECT_EQ(ResultPlace(*g, "1|20|0|0|0|0|0|1|x"), "Belle");
}

TEST(GotoModel, EntryPlaces) {
    const std::vector<std::pair<std::string, std::optional<Place3>>> cases = {
        {"Orvanta|10|0|0", Place3{10, 0, 0}},
        {"Far Point|-120|45|-7", Place3{-120, 45, -7}},
        {"", std::nullopt},                // the empty first entry
        {"Broken|a|1|2", std::nullopt},    // a coordinate that does not parse
        {"Void|-9999|0|0", std::nullopt},  // the invalid-number value
        {"Short|1|2", std::nullopt},
    };
    for (const auto& [entry, place] : cases) EXPECT_EQ(GotoEntryPlace(entry), place) << entry;
    EXPECT_EQ(GotoEntryName("Orvanta|10|0|0"), "Orvanta");
}

TEST(GotoModel, TypedPlacesAreCheckedAgainstTheGalaxy) {
    const auto g = Turn();
    // The fixture's systems and units lie within x 5..40, y 0..12, z 0..12: 100 around them is
    // still the galaxy.
    struct Case {
        const char *x, *y, *z;
        std::optional<Place3> place;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"10", "0", "0", Place3{10, 0, 0}, ""},
        {" 12", "-40 ", "7", Place3{12, -40, 7}, ""},
        {"140", "-100", "112", Place3{140, -100, 112}, ""},
        {"-9999", "0", "0", std::nullopt, ""},  // invalid number: dropped without a text
        {"abc", "1", "1", std::nullopt, ""},
        {"", "", "", std::nullopt, ""},
        {"141", "0", "0", std::nullopt, "141/0/0 is outside the galaxy."},
        {"0", "0", "-2000000", std::nullopt, "0/0/-2000000 is outside the galaxy."},
    };
    for (const Case& c : cases) {
        const GotoRequest r = CheckGoto(*g, c.x, c.y, c.z);
        EXPECT_EQ(r.Place, c.place) << c.x << "/" << c.y << "/" << c.z;
        EXPECT_EQ(r.Status, c.status) << c.x << "/" << c.y << "/" << c.z;
    }
    // No turn loaded: the map's default extents still take a place near the centre.
    GameState empty;
    EXPECT_EQ(CheckGoto(empty, "50", "0", "0").Place, (Place3{50, 0, 0}));
}

TEST(ReplayModel, BattlesAtAPlace) {
    const auto g = Turn();
    EXPECT_TRUE(HasReplayAt(*g, {12, -40, 7}));
    EXPECT_TRUE(HasReplayAt(*g, {10, 0, 0}));
    EXPECT_FALSE(HasReplayAt(*g, {12, -40, 8}));
    EXPECT_FALSE(HasReplayAt(*g, {0, 0, 0}));

    const std::vector<ReplayBattle> b = ReplaysAt(*g, {12, -40, 7});
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].ReplayID, 9001);
    EXPECT_EQ(b[0].Attacker.Name, "Swift");
    EXPECT_EQ(b[0].Attacker.Detail, "Runabout, Orvan Republic");
    EXPECT_EQ(b[0].Defender.Name, "Raider");
    EXPECT_EQ(b[0].Defender.Detail, "Pirate Raider, Pirate");
    ASSERT_EQ(b[0].Rounds.size(), 3u);
    EXPECT_TRUE(b[0].Rounds[1].Known);
    EXPECT_EQ(b[0].Rounds[1].AttackerHits, 0);
    EXPECT_EQ(b[0].Rounds[1].DefenderHits, 2);
    // Unknown defender, round fields that do not read: the rounds are there without detail.
    EXPECT_EQ(b[1].Defender.Name, "Unknown");
    ASSERT_EQ(b[1].Rounds.size(), 2u);
    EXPECT_FALSE(b[1].Rounds[0].Known);
    EXPECT_FALSE(b[1].Rounds[1].Known);
    // A unit that is not in the report is named by its number.
    EXPECT_EQ(ReplaysAt(*g, {10, 0, 0})[0].Defender.Name, "Unit #777");
}

TEST(ReplayModel, RoundCountFollowsTheLongerOfCountAndDetail) {
    GameState g;
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"1|1|1|1|1|0|0|2|s|1:1|2:2|3:3|4:4", 4},      // more round fields than the count
        {"1|1|1|1|1|0|0|5|s|1:1", 5},                  // fewer
        {"1|1|1|1|1|0|0|100000|s", kMaxReplayRounds},  // capped
        {"1|1|1|1|1|0|0|-3|s", 0},
        {"1|1|1|1|1|0|0|x", 0},
    };
    for (const auto& [line, rounds] : cases) {
        g.ReplayList.Clear();
        g.ReplayList.Append(line);
        const auto b = ReplaysAt(g, {1, 1, 1});
        ASSERT_EQ(b.size(), 1u) << line;
        EXPECT_EQ(b[0].Rounds.size(), rounds) << line;
    }
    // Hits up to the largest integer in every round: the damage stops there.
    g.ReplayList.Clear();
    g.ReplayList.Append("1|1|1|1|1|0|0|2|s|2147483647:0|2147483647:5|2147483648:1");
    ReplayPlayer p;
    ASSERT_TRUE(p.Load(g, {1, 1, 1}));
    for (int i = 0; i < 3; ++i) p.StepForward();
    const ReplayView v = p.View();
    EXPECT_EQ(v.Defender.Damage, INT32_MAX);
    EXPECT_EQ(v.Attacker.Damage, 5);
    EXPECT_EQ(v.Defender.Text, "2147483647 damage");
    EXPECT_EQ(v.lblEvent,
              "No detail was recorded for this round.\nAfter 3 rounds Unknown took 5 damage and Unknown took "
              "2147483647.");
}

// A ship of 148 hits that took 19 damage shows a bar of 13%: each bar is the ship's own, not
// the battle's heaviest damage.
TEST(ReplayModel, DamageBarsAreRelativeToEachShipsOwnHits) {
    auto g = LoadFixture();
    g->SetUnitField(kFreighter, ufHits, "148");
    g->SetUnitField(kRaider, ufHits, "1000");
    g->ReplayList.Append("310455|12|-40|7|1|100|103|2|x|0:11|60:8");
    ReplayPlayer p;
    ASSERT_TRUE(p.Load(*g, {12, -40, 7}));
    p.StepForward(), p.StepForward();
    const ReplayView v = p.View();
    EXPECT_EQ(v.Attacker.Percent, 13);
    EXPECT_EQ(v.Attacker.Text, "19 of 148 hits (13%)");
    EXPECT_EQ(v.Defender.Percent, 6);
    EXPECT_EQ(v.Defender.Text, "60 of 1000 hits (6%)");
}

TEST(ReplayModel, StepsThroughRoundsAndOnToTheNextBattle) {
    const auto g = Turn();
    ReplayPlayer p;
    ASSERT_TRUE(p.Load(*g, {12, -40, 7}));
    // The battle of the address example: the replay of the battle at 12/-40/7 is shown.
    ReplayView v = p.View();
    EXPECT_EQ(v.lblBattle, "Battle 1 of 2: Swift against Raider (StarDate 3104.55 at 12/-40/7)");
    EXPECT_EQ(v.lblRound, "Before the battle (3 rounds)");
    EXPECT_EQ(v.lblEvent,
              "Attacker: Swift (Runabout, Orvan Republic)\nDefender: Raider (Pirate Raider, Pirate)");
    EXPECT_FALSE(v.CanStepBack);
    EXPECT_TRUE(v.CanStepForward);

    // The damage against each ship's own hits (Swift and Raider have 10 each); an unknown
    // ship's damage has no bar.
    struct Step {
        std::string round, event;
        int32_t attackerPercent, defenderPercent;
        std::string attacker, defender;
    };
    const std::vector<Step> forward = {
        {"Round 1 of 3", "Swift hits Raider for 4. Raider hits Swift for 1.", 10, 40, "1 of 10 hits (10%)",
         "4 of 10 hits (40%)"},
        {"Round 2 of 3", "Swift misses. Raider hits Swift for 2.", 30, 40, "3 of 10 hits (30%)",
         "4 of 10 hits (40%)"},
        {"Round 3 of 3",
         "Swift hits Raider for 6. Raider misses.\nAfter 3 rounds Swift took 3 damage and Raider took 10.",
         30, 100, "3 of 10 hits (30%)", "10 of 10 hits (100%)"},
        {"Before the battle (2 rounds)", "Attacker: Raider (Pirate Raider, Pirate)\nDefender: Unknown", 0, -1,
         "0 of 10 hits (0%)", "0 damage"},
        {"Round 1 of 2", "No detail was recorded for this round.", 0, -1, "0 of 10 hits (0%)", "0 damage"},
    };
    for (const Step& s : forward) {
        p.StepForward();
        v = p.View();
        EXPECT_EQ(v.lblRound, s.round);
        EXPECT_EQ(v.lblEvent, s.event);
        EXPECT_EQ(v.Attacker.Percent, s.attackerPercent) << s.round;
        EXPECT_EQ(v.Defender.Percent, s.defenderPercent) << s.round;
        EXPECT_EQ(v.Attacker.Text, s.attacker) << s.round;
        EXPECT_EQ(v.Defender.Text, s.defender) << s.round;
    }
    EXPECT_EQ(p.BattleIndex(), 1);
    EXPECT_EQ(p.View().lblBattle, "Battle 2 of 2: Raider against Unknown (StarDate 3104.70 at 12/-40/7)");
    p.StepForward();
    EXPECT_FALSE(p.CanStepForward());
    p.StepForward();  // at the end: stays
    EXPECT_EQ(p.View().lblRound, "Round 2 of 2");

    // Back from the second battle's line-up is the first battle's last round.
    p.StepBack(), p.StepBack(), p.StepBack();
    EXPECT_EQ(p.BattleIndex(), 0);
    EXPECT_EQ(p.View().lblRound, "Round 3 of 3");
    EXPECT_EQ(p.View().Defender.Percent, 100);
    for (int i = 0; i < 5; ++i) p.StepBack();
    EXPECT_EQ(p.Round(), 0);
    EXPECT_FALSE(p.CanStepBack());

    EXPECT_FALSE(p.Load(*g, {1, 2, 3}));
    EXPECT_TRUE(p.Empty());
    EXPECT_FALSE(p.View().CanStepForward);
}
