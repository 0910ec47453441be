/*
 * Checks the trip arithmetic for unit orders: per-leg fuel and hours, the two jump multiplier
 * tables, the hours, fuel and distance stored in fields 15 to 20 of each order, the live figures
 * for a leg being picked, their labels, projected unit and leader places, the unit timeline, jump
 * range classes and report-to hours. Most tests load the fixture, select a unit, queue orders
 * through the local helper, and then read the stored fields or call the calculators directly.
 * Stored fields are read straight after orders are added, so each expectation depends on every
 * order queued before it.
 */
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "game/Fields.h"
#include "orders/OrderModel.h"
#include "orders/Trips.h"
#include "session/SelectionTrips.h"

using namespace ov;
using namespace ovtest;

namespace {

// Fields 15 to 20 of order index as text.
std::vector<std::string> TripFields(const GameState& g, size_t index) {
    std::vector<std::string> out;
    // The tests below show that 15 to 17 hold the leg's hours, fuel and distance, and 18 to 20 the
    // running totals of those three.
    for (int f = 15; f <= 20; ++f) out.push_back(GetField(g.OrderList[index], f));
    return out;
}

void Unit(GameState& g, const char* code, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 0,
          const std::string& text = "") {
    // Queues an order for whichever unit is selected, using the code as its description too.
    // ASSERT_TRUE in a void helper only returns from this call, so after a refused order the test
    // carries on and fails at its later checks.
    ASSERT_TRUE(AddOrder(g, okUnit, code, g.SelUID, code, text, p1, p2, p3, p4, p5).Done);
}

}  // namespace

TEST(Trips, LegFuelAndHours) {
    // The runabout rows show the first FuelRules flag cutting fuel to a third, and the alien rows
    // show the second making it zero; hours never depend on the rules.
    const FuelRules plain, runabout{true, false}, alien{false, true};
    struct Case {
        FuelRules rules;
        bool jump;
        int32_t speed;
        double fuel, hours;
    } cases[] = {
        {plain, false, 3, 4, 80},          {plain, false, 7, 4, 20 / 7.0 * 12},
        {plain, false, 2, 2, 120},         {plain, false, 1, 1, 240},
        {plain, false, 0, 0, 0},           {plain, false, -1, 4, 0},
        {plain, true, 0, 12, 3},           {plain, true, 9, 12, 3},
        {runabout, false, 3, 4 / 3.0, 80}, {runabout, true, 0, 4, 3},
        {alien, false, 3, 0, 80},          {alien, true, 0, 0, 3},
    };
    // Every case uses a leg of 12. A plain move takes 20 / speed hours per unit of distance, so
    // speed 3 gives 80. Speeds of 0 or below give 0 hours. A jump always takes 3 hours and, under
    // plain rules, fuel equal to its distance.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CalcLegFuel(c.rules, c.jump, c.speed, 12), c.fuel) << c.jump << " speed " << c.speed;
        EXPECT_DOUBLE_EQ(CalcLegHours(c.jump, c.speed, 12), c.hours) << c.jump << " speed " << c.speed;
    }
    // The queued table runs 1, 5, 10, 15, 20 and then stays at 30, while the pending table doubles
    // up to 32; from 1000 on, both give 1 again, although 999 still gets the top value.
    const int64_t k[] = {0, 1, 2, 3, 4, 5, 999, 1000, 5000};
    const int32_t queued[] = {1, 5, 10, 15, 20, 30, 30, 1, 1};
    const int32_t pending[] = {1, 2, 4, 8, 16, 32, 32, 1, 1};
    for (size_t i = 0; i < std::size(k); ++i) {
        EXPECT_EQ(QueuedJumpMultiplier(k[i]), queued[i]) << k[i];
        EXPECT_EQ(PendingJumpMultiplier(k[i]), pending[i]) << k[i];
    }
}

// Moves 12 at speed 2, loads at a foreign system, waits until hour 100.
TEST(Trips, StoredOrderTimesOfAMoveAForeignLoadAndAWait) {
    auto g = LoadFixture();
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    Unit(*g, "MOVE", 10, 12, 0, 2);
    Unit(*g, "LOAD", 0, 0, 0, 20, 0, "Food");
    Unit(*g, "UWAIT", 0, 0, 0, 100);
    // The move's leg is 20 / 2 * 12 = 120 hours and 2 fuel; as the first order, its totals equal
    // its leg.
    EXPECT_EQ(TripFields(*g, 0),
              (std::vector<std::string>{"120.00", "2.00", "12.00", "120.00", "2.00", "12.00"}));
    // The load adds 25 hours and no fuel or distance, which lifts the hour total to 145.
    EXPECT_EQ(TripFields(*g, 1),
              (std::vector<std::string>{"25.00", "0.00", "0.00", "145.00", "2.00", "12.00"}));
    // The wait costs nothing because hour 100 has already passed by hour 145.
    EXPECT_EQ(TripFields(*g, 2),
              (std::vector<std::string>{"0.00", "0.00", "0.00", "145.00", "2.00", "12.00"}));
    RecalcSelectedUnitTimes(*g);  // the unit window's timeline
    EXPECT_EQ(g->UnitTimeline.Count, 3);
    // Timeline slots are numbered from 1 by order position, so slot 1 holds the move's end and
    // slot 3 the wait's.
    EXPECT_EQ(g->UnitTimeline.Hours[1], 120);
    EXPECT_EQ(g->UnitTimeline.Hours[3], 145);
}

TEST(Trips, LoadHoursDependOnWhoOwnsTheSystemThereAndModulesOnShipyards) {
    struct Case {
        int x, y, z;
        const char* code;
        const char* hours;
    } cases[] = {
        {10, 0, 0, "LOAD", "5.00"},    // own capital
        {10, 12, 0, "UNLD", "25.00"},  // another player's system
        {10, 0, 12, "LOAD", "25.00"},  // nobody's system
        {11, 0, 0, "LOAD", "5.00"},    // no system there
        {10, 0, 0, "BLDMD", "16.00"},  // 3 shipyards: 50 div 3
        {20, 0, 0, "BLDMD", "0.00"},   // no shipyard
    };
    for (const Case& c : cases) {
        auto g = LoadFixture();
        g->SelectUnit(kFreighter);
        // Moving first makes the second order be judged at the place under test rather than at the
        // freighter's start.
        Unit(*g, "MOVE", c.x, c.y, c.z, 5);
        Unit(*g, c.code, 0, 0, 0, 5, 0, "Shields");
        EXPECT_EQ(GetField(g->OrderList[1], 15), c.hours)
            << c.code << " at " << c.x << "/" << c.y << "/" << c.z;
    }
}

// Three queued jumps of 10: the live total counts 3 + 15 + 30 hours, the stored times
// 3 + 6 + 12; a fourth jump being picked adds 3 * 8.
TEST(Trips, JumpHoursGrowByTheirTwoTables) {
    auto g = LoadFixture();
    g->SelectUnit(kFreighter);
    for (int x : {20, 30, 40}) Unit(*g, "JUMP", x, 0, 0);
    // Stored times use the pending table by jump position, 3 * (1 + 2 + 4) = 21 hours, over a
    // total distance of 30.
    EXPECT_EQ(GetField(g->OrderList[2], 18), "21.00");
    EXPECT_EQ(GetField(g->OrderList[2], 20), "30.00");
    // With nothing picked, the live total uses the queued table instead, 3 * (1 + 5 + 10) = 48,
    // and the picked leg adds nothing.
    const TripValues queued = CalcTripValues(*g, TripInputs{});  // nothing picked
    EXPECT_DOUBLE_EQ(queued.TTot, 48);
    EXPECT_DOUBLE_EQ(queued.T, 0);

    // The picked jump to 50/0/0 starts from the last queued place, 40/0/0, so it covers 10, burns
    // 10 fuel and takes 3 hours times 8, the pending value after three queued jumps.
    const TripValues t = CalcTripValues(*g, TripInputs{true, 0, Place3{50, 0, 0}});
    EXPECT_DOUBLE_EQ(t.D, 10);
    EXPECT_DOUBLE_EQ(t.F, 10);
    EXPECT_DOUBLE_EQ(t.T, 24);
    EXPECT_DOUBLE_EQ(t.TTot, 72);
    EXPECT_DOUBLE_EQ(t.DTot, 40);
    // A move being picked instead: 10 at speed 5.
    const TripValues m = CalcTripValues(*g, TripInputs{false, 5, Place3{50, 0, 0}});
    // 20 / 5 * 10 gives 40 hours, and fuel is a third of the distance.
    EXPECT_DOUBLE_EQ(m.T, 40);
    EXPECT_DOUBLE_EQ(m.F, 10 / 3.0);

    // Both the selected id and the unit object are cleared, so with no unit there is nothing to
    // measure and every figure is zero, even with a leg picked.
    g->SelUID = 0, g->SelUnitObj = nullptr;
    const TripValues none = CalcTripValues(*g, TripInputs{true, 0, Place3{50, 0, 0}});
    EXPECT_EQ(none.DTot + none.TTot + none.FTot + none.D + none.T + none.F, 0);
}

TEST(Trips, LabelsShowTwoDecimals) {
    const TripLabels l = UnitMoveDistLabels(TripValues{12, 4, 80, 24.5, 8.125, 160});
    EXPECT_EQ(l.Distance, "Distance: 12.00 (Fuel: 4.00, Hours: 80.00)");
    EXPECT_EQ(l.Total, "Total Dist: 24.50 (Fuel: 8.13, Hours: 160.00)");  // halves away from zero
    EXPECT_EQ(LabelNumber(1234567.891), "1234567.90");                    // eight significant digits
}

TEST(Trips, ProjectedPositionsOfUnitsAndLeaders) {
    auto g = LoadFixture();
    CalcCurrentLoc(*g, kFreighter, -1);
    EXPECT_EQ((Place3{g->CurrentLocX, g->CurrentLocY, g->CurrentLocZ}), (Place3{10, 0, 0}));
    g->SelectUnit(kFreighter);
    Unit(*g, "MOVE", 1, 1, 1, 5);
    g->SelectUnit(kRunabout);
    Unit(*g, "MOVE", 30, 0, 0, 5);
    g->SelectUnit(kFreighter);
    Unit(*g, "JUMP", 2, 2, 2);
    struct Case {
        int32_t upTo;
        Place3 at;
    } cases[] = {{-1, {2, 2, 2}}, {99, {2, 2, 2}}, {1, {1, 1, 1}}, {0, {1, 1, 1}}};
    // The values -1 and 99 both give the jump's end, while 0 and 1 both give the move's end.
    for (const Case& c : cases) EXPECT_EQ(ProjectedUnitLoc(*g, kFreighter, c.upTo), c.at) << c.upTo;
    // The runabout is at Belelia before its first order and at Cyrene once its move to 30/0/0 is
    // counted.
    EXPECT_EQ(SystemAtOrderPosition(*g, kRunabout, 1), kCyrene);
    EXPECT_EQ(SystemAtOrderPosition(*g, kRunabout, 0), kBelelia);

    // A leader aboard the freighter reports to the runabout: it goes where the runabout will be
    // at that order (Cyrene), not to 0/0/0; the runabout's later moves do not take it along.
    EXPECT_EQ(ProjectedLeaderLoc(*g, kPassenger, -1), (Place3{10, 0, 0}));
    AddOrder(*g, okLeader, "RPTTO", kPassenger, "Oren Report To Unit Swift", "", 0, 0, 0, 0, kRunabout);
    g->SelectUnit(kRunabout);
    Unit(*g, "MOVE", 40, 0, 0, 5);
    // CalcLeaderLoc puts its result in the LeaderLoc fields of the game state instead of returning
    // it.
    CalcLeaderLoc(*g, kPassenger, -1);
    EXPECT_EQ((Place3{g->LeaderLocX, g->LeaderLocY, g->LeaderLocZ}), (Place3{30, 0, 0}));
    AddOrder(*g, okLeader, "RPTTO", kPassenger, "Oren Report To System Belelia", "", 20, 0, 0, 0, kBelelia);
    // The later report-to order takes over and puts the leader at Belelia's 20/0/0.
    EXPECT_EQ(ProjectedLeaderLoc(*g, kPassenger, -1), (Place3{20, 0, 0}));
    EXPECT_EQ(ProjectedLeaderLoc(*g, kGovernor, -1), (Place3{20, 0, 0}));
}

TEST(Trips, TimelineKeepsTheFirstHundredOrders) {
    auto g = LoadFixture();
    g->SelectUnit(kFreighter);
    g->LoadingOrders = true;  // add quickly; the times are computed once below
    for (int i = 1; i <= 300; ++i) AddOrder(*g, okUnit, "UWAIT", kFreighter, "Wait", "", 0, 0, 0, i);
    const UnitTimelineData t = RecalcUnitOrderTimes(*g, kFreighter);
    EXPECT_EQ(t.Count, 300);
    EXPECT_EQ(t.Hours[1], 1);  // not overwritten by the 257th order
    EXPECT_EQ(t.Hours[100], 100);
    RecalcSelectedUnitTimes(*g);  // the unit window's timeline is the selected unit's
    EXPECT_EQ(g->UnitTimeline.Count, 300);
    // Each wait targets hour i, one past the previous wait, so the last one ends at 300 after a
    // leg of 1 hour.
    EXPECT_EQ(GetField(g->OrderList[299], 18), "300.00");
    EXPECT_EQ(GetField(g->OrderList[299], 15), "1.00");
}

TEST(Trips, JumpRangeClasses) {
    auto g = LoadFixture();
    g->SetUnitField(kAlien, 7, "128");
    g->SetUnitField(kRunabout, 17, "30");
    struct Case {
        int tech;
        int32_t unit;
        int32_t distance;
        int cls;
    } cases[] = {
        {3, kFreighter, 20, 1}, {3, kFreighter, 21, 2}, {3, kFreighter, 30, 2}, {3, kFreighter, 31, 3},
        {2, kFreighter, 0, 3},  {2, kFreighter, 20, 3}, {2, kRunabout, 20, 1},  {2, kRunabout, 21, 3},
        {3, kAlien, 100, 1},    {3, kAlien, 101, 2},    {3, kAlien, 200, 2},    {3, kAlien, 201, 3},
        {7, kFreighter, 0, 1},  {7, kFreighter, 1, 3},
    };
    // At tech 3 the freighter's class is 1 up to 20, 2 up to 30 and 3 beyond. At tech 2 the
    // freighter is always class 3, while the runabout keeps class 1 up to 20. At tech 7 only
    // distance 0 is class 1.
    for (const Case& c : cases) {
        g->TechLevel = c.tech;
        EXPECT_EQ(JumpRangeClass(*g, c.unit, c.distance), c.cls)
            << c.tech << " " << c.unit << " " << c.distance;
    }
    g->TechLevel = 3;
    MarkJumpRange(*g, kFreighter);
    // Cyrene and Dunokan lie at distances that give classes 1 and 2 above, so the mask keeps only
    // the two range bits that MarkJumpRange sets for those classes.
    auto bits = [&](int32_t sid) { return g->Map.FindSystemObj(sid)->DataBits & (dbRangeNear | dbRangeFar); };
    EXPECT_EQ(bits(kCyrene), dbRangeNear);  // 20 away
    EXPECT_EQ(bits(kDunokan), dbRangeFar);  // 30 away
}

TEST(Trips, ReportToHours) {
    const std::pair<double, int32_t> cases[] = {{0, 3},  {4, 3},  {7, 4},     {9, 4},
                                                {10, 5}, {11, 6}, {100.4, 50}};
    // Every case fits half the distance, rounded with halves to even, with a floor of 3: 9 gives
    // 4.5 and then 4, 11 gives 5.5 and then 6, and 4 gives 2, raised to 3.
    for (const auto& [d, h] : cases) EXPECT_EQ(ReportToHours(d), h) << d;
}
