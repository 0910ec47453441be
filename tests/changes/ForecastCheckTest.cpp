/*
 * Tests CheckForecast, which compares what the earlier turn and its orders forecast with what the
 * next turn's report shows. Each case loads the base turn with orders built by Line and loads the
 * next turn with text edits. It then compares the difference texts in order. The last test checks
 * EndOfTurnBalances directly, the ledger behind the stock forecast.
 */
#include <gtest/gtest.h>

#include "ChangesFixture.h"
#include "changes/ForecastCheck.h"

using namespace ov;
using namespace ovtest;

namespace {

// One case holds the earlier turn's orders, the next turn's edits and the expected difference
// texts, in order. No texts means everything came as forecast.
struct ForecastCase {
    const char* what;
    std::vector<std::string> orders;  // of the previous turn
    std::vector<Edit> edits;          // of the next turn
    std::vector<std::string> texts;   // the differences, in order
};

// Builds one orders line of 13 "|"-separated fields: unit and system ids, two fixed fields, the
// order code, five numbers, a text and two trailing zeros. For MOVE, the first three numbers are
// the destination, so Line(kLancer, 0, "MOVE", 20, 0, 0, 4, 0, "") sends Lancer to 20/0/0, where
// Vega is.
std::string Line(int uid, int sid, const std::string& code, int p1, int p2, int p3, int p4, int p5,
                 const std::string& text) {
    return std::to_string(uid) + "|" + std::to_string(sid) + "|0|3|" + code + "|" + std::to_string(p1) + "|" +
           std::to_string(p2) + "|" + std::to_string(p3) + "|" + std::to_string(p4) + "|" +
           std::to_string(p5) + "|" + text + "|0|0";
}

// Loads the base turn, with an orders file only when lines are given, and the next turn with the
// edits, then compares them.
ForecastDifferences Check(const std::vector<std::string>& orders, const std::vector<Edit>& edits) {
    const auto before =
        LoadReport(ChangesBaseReport(), orders.empty() ? std::string() : ChangesOrders(orders));
    const auto after = LoadReport(NextReport(edits));
    return CheckForecast(*before, *after);
}

}  // namespace

TEST(CheckForecast, EachKindOfDifference) {
    const std::string buildShipyard = Line(0, kSol, "BLDFC", 0, 0, 0, 0, 0, "Shipyard");
    const std::string lancerToVega = Line(kLancer, 0, "MOVE", 20, 0, 0, 4, 0, "");
    const std::string metalsToVega = Line(0, kSol, "XFER", 0, 0, 0, 50, kVega, "Metals");
    // A Shipyard costs 300 Credits, so building one at Sol forecasts 1000 - 300 = 700 there and
    // 700 + 100 = 800 over all systems. A next turn that still shows 1000 and 1100 therefore
    // differs by 300 in both. Places are measured as distances: Swift at 23/4/0 is 5.0 from Vega
    // at 20/0/0, being 3 and 4 across. A stock of 100.5 against a forecast of 100 gives no
    // difference.
    const std::vector<ForecastCase> cases = {
        {"all as forecast", {}, {}, {}},
        {"stock short",
         {},
         {{"3|0|10|0|2|300", "3|0|10|0|2|260"}},
         {"Sol: 300 Metals were forecast, 260 came: 40 fewer"}},
        {"a purchase that did not happen",
         {buildShipyard},
         {},
         {"All systems: 800 Credits were forecast, 1100 came: 300 more",
          "Sol: 700 Credits were forecast, 1000 came: 300 more"}},
        {"a purchase as forecast", {buildShipyard}, {{"3|0|10|0|1|1000", "3|0|10|0|1|700"}}, {}},
        {"production counts in the forecast", {}, {{"[Stockpile]", "3|0|10|0|2|25\n[Stockpile]"}}, {}},
        {"a transfer as forecast",
         {metalsToVega},
         {{"3|0|10|0|2|300", "3|0|10|0|2|250"}, {"3|0|20|0|1|100\n", "3|0|20|0|1|100\n3|0|20|0|2|50\n"}},
         {}},
        {"a transfer that did not arrive",
         {metalsToVega},
         {{"3|0|10|0|2|300", "3|0|10|0|2|250"}},
         {"Vega: 50 Metals were forecast, 0 came: 50 fewer"}},
        {"a stock rounded as the ledger rounds", {}, {{"3|0|20|0|1|100", "3|0|20|0|1|100.5"}}, {}},
        {"a unit that did not arrive",
         {lancerToVega},
         {},
         {"Lancer was to be at Vega; it is 10.0 away from it"}},
        {"a unit that arrived", {lancerToVega}, {{"3|10|0|0|1|Lancer", "3|20|0|0|1|Lancer"}}, {}},
        {"a unit that moved without orders",
         {},
         {{"3|20|0|0|2|Swift", "3|23|4|0|2|Swift"}},
         {"Swift was to stay at Vega; it is 5.0 away from it"}},
        {"a unit gone",
         {lancerToVega},
         {{"3|10|0|0|1|Lancer|0|40|", "3|10|0|0|1|Lancer|0|0|"}},
         {"Lancer was to be at Vega; it is gone"}},
        {"largest first, credits before stocks before units",
         {lancerToVega},
         {{"3|0|10|0|2|300", "3|0|10|0|2|290"},
          {"3|0|20|0|1|100", "3|0|20|0|1|80"},
          {"3|20|0|0|2|Swift", "3|20|3|4|2|Swift"},
          {"3|10|0|0|1|Lancer", "3|20|1|0|1|Lancer"}},
         {"All systems: 1100 Credits were forecast, 1080 came: 20 fewer",
          "Vega: 100 Credits were forecast, 80 came: 20 fewer",
          "Sol: 300 Metals were forecast, 290 came: 10 fewer",
          "Swift was to stay at Vega; it is 5.0 away from it",
          "Lancer was to be at Vega; it is 1.0 away from it"}},
    };
    for (const ForecastCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Edit> edits = c.edits;
        // "production counts": 25 Metals a turn at Sol, forecast on top of the stock.
        const bool production = std::string(c.what).rfind("production", 0) == 0;
        const auto before = LoadReport(
            production ? Edited(ChangesBaseReport(), {{"[Stockpile]", "3|0|10|0|2|25\n[Stockpile]"}})
                       : ChangesBaseReport(),
            c.orders.empty() ? std::string() : ChangesOrders(c.orders));
        // In the production case, the case's edits are replaced. Both turns get a line of 25
        // Metals made at Sol, and the next stock becomes 300 + 25 = 325, which is what the
        // forecast expects.
        if (production)
            edits = {{"[Stockpile]", "3|0|10|0|2|25\n[Stockpile]"}, {"3|0|10|0|2|300", "3|0|10|0|2|325"}};
        const auto after = LoadReport(NextReport(edits));
        const ForecastDifferences d = CheckForecast(*before, *after);
        std::vector<std::string> texts;
        for (const ForecastDifference& f : d.Items) texts.push_back(f.Text);
        EXPECT_EQ(texts, c.texts);
        // The count is 2 in every case: the own units Lancer and Swift, but not the pirate Raider.
        EXPECT_EQ(d.UnitsChecked, 2u);
    }
}

TEST(CheckForecast, DifferencesCarryBothNumbersAndPlaces) {
    const ForecastDifferences d =
        Check({Line(kLancer, 0, "MOVE", 20, 0, 0, 4, 0, "")}, {{"3|0|10|0|2|300", "3|0|10|0|2|260"}});
    // Items keep the numbers behind their texts. The Metals stock comes first, with 300 forecast
    // and 260 actual. Lancer's place follows, and its Actual holds the distance 10.0 between Vega
    // and Sol, where it stayed.
    ASSERT_EQ(d.Items.size(), 2u);
    const ForecastDifference& stock = d.Items[0];
    EXPECT_EQ(stock.Kind, ForecastKind::Stock);
    EXPECT_EQ(stock.Id, kSol);
    EXPECT_EQ(stock.Commodity, "Metals");
    EXPECT_EQ(stock.Forecast, 300);
    EXPECT_EQ(stock.Actual, 260);
    const ForecastDifference& unit = d.Items[1];
    EXPECT_EQ(unit.Kind, ForecastKind::UnitPlace);
    EXPECT_EQ(unit.Id, kLancer);
    EXPECT_EQ(unit.ForecastPlace, (Place3{20, 0, 0}));
    EXPECT_EQ(unit.ActualPlace, (Place3{10, 0, 0}));
    EXPECT_EQ(unit.ForecastPlaceName, "Vega");
    EXPECT_DOUBLE_EQ(unit.Actual, 10.0);
}

TEST(EndOfTurnBalances, FollowTheLedgerListing) {
    // A transfer of more than the source has moves what it has; the purchase draws on the bank.
    const auto g =
        LoadReport(ChangesBaseReport(), ChangesOrders({Line(0, kVega, "XFER", 0, 0, 0, 400, kSol, "Credits"),
                                                       Line(0, kVega, "BLDFC", 0, 0, 0, 0, 0, "Shipyard")}));
    // Vega's 100 Credits all go to Sol, and the Shipyard's 300 comes out of Sol. Vega ends at 100
    // - 100 - 300 + 300 = 0, and Sol at 1000 + 100 - 300 = 800. Metals are untouched.
    const auto end = EndOfTurnBalances(*g);
    EXPECT_EQ(end.at(BalanceKey(kVega, 1)), 100 - 100 - 300 + 300);
    EXPECT_EQ(end.at(BalanceKey(kSol, 1)), 1000 + 100 - 300);
    EXPECT_EQ(end.at(BalanceKey(kSol, 2)), 300);
}
