/*
 * Tests TurnComparison, which finds the earlier turn report of the same game and player in a Turns
 * folder and compares it with a given report. Each test writes reports built from the base turn
 * into a temporary folder. It then checks the status, the message, and the changes and forecast
 * differences that LoadChanges returns. Refusals of mismatched reports and of an incomplete one
 * are checked too.
 */
#include <gtest/gtest.h>

#include "ChangesFixture.h"
#include "TestSupport.h"
#include "changes/TurnComparison.h"

using namespace ov;
using namespace ovtest;

namespace {

// A report of the given game, player and turn in the folder's Turns/, made from the base turn.
std::string Put(const TempDir& dir, int game, int player, int turn, const std::vector<Edit>& edits = {}) {
    // The file name is OV, a three-digit game, D, a four-digit turn, P, a two-digit player and
    // A.OVT, so game 5, turn 3104, player 3 gives OV005D3104P03A.OVT. The StarDate inside is the
    // turn times 100, here 310400.
    char name[32];
    std::snprintf(name, sizeof name, "OV%03dD%04dP%02dA.OVT", game, turn, player);
    std::string report =
        Edited(ChangesBaseReport(), {{"Game=5", "Game=" + std::to_string(game)},
                                     {"Player=3", "Player=" + std::to_string(player)},
                                     {"StarDate=310400", "StarDate=" + std::to_string(turn * 100)}});
    report = Edited(report, edits);
    const auto path = dir / ("Turns/" + std::string(name));
    WriteFile(path, report);
    return path.string();
}

}  // namespace

TEST(TurnComparison, FindsTheNewestEarlierTurnOverAMissingOne) {
    TempDir dir;
    const std::string t3102 = Put(dir, 5, 3, 3102);
    Put(dir, 5, 3, 3101);
    Put(dir, 6, 3, 3103);  // another game
    Put(dir, 5, 4, 3103);  // another player
    Put(dir, 5, 3, 3105);  // a later turn
    const std::string t3104 = Put(dir, 5, 3, 3104, {{"3|0|10|0|2|300", "3|0|10|0|2|260"}});
    // Turn 3103 exists only for another game and another player, 3105 is later, and 3101 is older
    // than 3102. That makes 3102 the newest earlier turn, and the message names the gap. The
    // single edit shows once as a change and once as a forecast difference.
    EXPECT_EQ(FindPreviousTurn((dir / "Turns").string(), t3104), t3102);

    const TurnComparison c = LoadChanges(t3104);
    ASSERT_EQ(c.Status, ComparisonStatus::Compared) << c.Message;
    EXPECT_EQ(c.PreviousReport, t3102);
    EXPECT_EQ(c.TurnBefore, 3102);
    EXPECT_EQ(c.TurnAfter, 3104);
    EXPECT_EQ(c.Message, "Turn 3104 compared with turn 3102 (turn 3103 is missing).");
    ASSERT_EQ(c.Changes.Entries.size(), 1u);
    EXPECT_EQ(c.Changes.Entries[0].Text, "Sol: Metals down 40 (300 to 260)");
    ASSERT_EQ(c.Forecast.Items.size(), 1u);
    EXPECT_EQ(c.Forecast.Items[0].Text, "Sol: 300 Metals were forecast, 260 came: 40 fewer");
}

TEST(TurnComparison, TheFirstTurnHasNothingToCompare) {
    TempDir dir;
    Put(dir, 6, 3, 3101);
    // The only other report is of game 6, so no earlier turn of game 5 is found.
    const TurnComparison c = LoadChanges(Put(dir, 5, 3, 3102));
    EXPECT_EQ(c.Status, ComparisonStatus::NothingToCompare);
    EXPECT_EQ(c.Message, "Nothing to compare: no earlier turn of game 5, player 3 in the turns folder.");
    EXPECT_TRUE(c.Changes.Entries.empty());
}

TEST(TurnComparison, ReportsOfDifferentGamesOrPlayersAreRefused) {
    TempDir dir;
    const std::string mine = Put(dir, 5, 3, 3104);
    // When the previous report is given, it must share game and player and be an earlier turn. The
    // messages name that given report first.
    const TurnComparison games = LoadChanges(mine, Put(dir, 6, 3, 3103));
    EXPECT_EQ(games.Status, ComparisonStatus::Refused);
    EXPECT_EQ(games.Message,
              "OV006D3103P03A.OVT and OV005D3104P03A.OVT are turns of different games: they "
              "cannot be compared.");
    const TurnComparison players = LoadChanges(mine, Put(dir, 5, 4, 3103));
    EXPECT_EQ(players.Status, ComparisonStatus::Refused);
    EXPECT_NE(players.Message.find("different players"), std::string::npos);
    const TurnComparison later = LoadChanges(mine, Put(dir, 5, 3, 3105));
    EXPECT_EQ(later.Status, ComparisonStatus::Refused);
    EXPECT_EQ(later.Message, "OV005D3105P03A.OVT is not a turn before OV005D3104P03A.OVT.");
}

TEST(TurnComparison, AnIncompleteReportIsNotCompared) {
    TempDir dir;
    // Without its end marker the earlier report does not load, and the status says so instead of
    // comparing.
    const std::string before = Put(dir, 5, 3, 3103, {{"[SrvEndAFile]\n", ""}});
    const TurnComparison c = LoadChanges(Put(dir, 5, 3, 3104), before);
    EXPECT_EQ(c.Status, ComparisonStatus::NotLoaded);
    EXPECT_EQ(c.Message, "The turn report OV005D3103P03A.OVT could not be read.");
}
