/*
 * Runs the order checker on the hub fixture and compares its findings with what each set of orders
 * should raise. Every case loads a fresh fixture and gives its orders through Give, which goes
 * through GiveOrder, or through AddOrder. It then calls CheckOrders and expects exactly one
 * finding with a given kind, severity, object, order index and text fragment. Other tests give
 * many correct orders and expect silence, follow a ship's hold through its orders with
 * ShipHold::AfterOrders, pin cargo spaces per item and trade limits, and check that errors lead
 * the findings and their JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "OrdersFixture.h"
#include "game/Fields.h"
#include "orders/OrderCheck.h"
#include "orders/OrderCodes.h"
#include "orders/OrderModel.h"

using namespace ov;
using namespace ovtest;

namespace {

// Builds an OrderRequest from positional values and hands it to GiveOrder, returning the result
// unchecked so a case can give an order the checker must then reject. In these tests Param4
// carries the amount, speed or hour and Param5 the target object, as the expected messages show:
// speed 6 with Param4 6, and a transfer to Farpoint with Param5 kFarpoint.
OrderResult Give(GameState& g, OrderOwnerKind kind, int32_t owner, const std::string& code, int p1 = 0,
                 int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 0, const std::string& text = {}) {
    OrderRequest r;
    r.Kind = kind;
    r.OwnerID = owner;
    r.Code = code;
    r.Param1 = p1, r.Param2 = p2, r.Param3 = p3, r.Param4 = p4, r.Param5 = p5;
    r.Text = text;
    return GiveOrder(g, r);
}

}  // namespace

// Each check fires on the orders made for it, naming the object and the order, with the numbers.
TEST(OrderCheck, EachCheckFindsItsMistake) {
    // One expectation. orders is applied to a fresh fixture, and order is the expected OrderIndex,
    // -1 for findings tied to the whole turn rather than one order. text need only appear
    // somewhere in the finding's text, and options stays default except in the mailbox case.
    struct Case {
        const char* name;
        std::function<void(GameState&)> orders;
        CheckKind kind;
        CheckSeverity severity;
        const char* object;
        int32_t order;
        const char* text;
        OrderCheckOptions options = {};
    } cases[] = {
        {"a build the system cannot pay for",
         [](GameState& g) { Give(g, okSystem, kCyrene, "BLDFC", 0, 0, 0, 0, 0, "Farm"); }, CheckKind::Balance,
         CheckSeverity::Error, "System Cyrene", 0, "Food goes below zero from hour 0 of the turn: 50 short"},
        {"the bank overdrawn by other systems' purchases",
         [](GameState& g) {
             // Five universities at Cyrene: the only finding is on Orvanta with index -1, so the
             // 240 shortfall is blamed on the bank and none of the five build orders is flagged
             // itself.
             for (int i = 0; i < 5; ++i) Give(g, okSystem, kCyrene, "BLDFC", 0, 0, 0, 0, 0, "University");
         },
         CheckKind::Balance, CheckSeverity::Error, "System Orvanta", -1,
         "Credits goes below zero from hour 0 of the turn: 240 short at the lowest (-240 at hour 0), after "
         "the bank's "
         "draws for other systems."},
        {"a transfer beyond the hub's range",
         [](GameState& g) { Give(g, okSystem, kCapital, "XFER", 0, 0, 0, 5, kFarpoint, "Food"); },
         CheckKind::Transfer, CheckSeverity::Error, "System Orvanta", 0,
         "Farpoint is 80.00 away, beyond the transport range of 40"},
        {"a transfer from a system without a hub",
         [](GameState& g) { Give(g, okSystem, kBelelia, "XFER", 0, 0, 0, 5, kCapital, "Food"); },
         CheckKind::Transfer, CheckSeverity::Error, "System Belelia", 0,
         "Belelia has no working transport hub"},
        {"a move beyond the fuel",
         [](GameState& g) {
             // The first leg leaves 16.67 of the report's 20 fuel, short of the 23.33 the second
             // leg needs, so the finding points at order 1 alone.
             Give(g, okUnit, kFreighter, "MOVE", 20, 0, 0, 4);
             Give(g, okUnit, kFreighter, "MOVE", 90, 0, 0, 4);
         },
         CheckKind::Fuel, CheckSeverity::Error, "Ship Lodestar", 1,
         "The move needs 23.33 fuel, but the ship will carry only 16.67 then."},
        {"a load beyond the free cargo space",
         [](GameState& g) {
             // The two Metals leave 28 of the report's 30 free spaces; 3 Colonists at 10 spaces
             // each need 30.
             Give(g, okUnit, kFreighter, "LOAD", 0, 0, 0, 2, 0, "Metals");
             Give(g, okUnit, kFreighter, "LOAD", 0, 0, 0, 3, 0, "Colonists");
         },
         CheckKind::Cargo, CheckSeverity::Error, "Ship Lodestar", 1,
         "The load needs 30 cargo spaces for 3 Colonists, but the ship will have only 28 free then."},
        {"an unload of more than the ship carries",
         [](GameState& g) {
             // The report's 20 Fuel drops to 15 after the first unload, so the second, for 16, is
             // the one flagged.
             Give(g, okUnit, kFreighter, "UNLD", 0, 0, 0, 5, 0, "Fuel");
             Give(g, okUnit, kFreighter, "UNLD", 0, 0, 0, 16, 0, "Fuel");
         },
         CheckKind::Cargo, CheckSeverity::Error, "Ship Lodestar", 1,
         "The unload takes 16 Fuel, but the ship will carry only 15 then."},
        {"a move above the ship's maximum speed",
         [](GameState& g) { Give(g, okUnit, kFreighter, "MOVE", 20, 0, 0, 6); }, CheckKind::Speed,
         CheckSeverity::Error, "Ship Lodestar", 0, "Speed 6 is above the ship's maximum speed of 4."},
        {"trades beyond the system's limit",
         [](GameState& g) {
             // Each trade alone fits the capital's limit of 75; the second brings the total to 50
             // + 40 = 90 and is flagged.
             Give(g, okSystem, kCapital, "TRADE", 0, 0, 0, 50, 0, "Credits+Metals");
             Give(g, okSystem, kCapital, "TRADE", 0, 0, 0, 40, 0, "Credits+Food");
         },
         CheckKind::Trade, CheckSeverity::Error, "System Orvanta", 1,
         "Trades 40 Credits, which brings Orvanta's trades to 90, beyond its trade limit of 75 a turn (25 "
         "for each working commerce center and transport hub, and 50)."},
        {"an order queued past the end of the turn",
         [](GameState& g) {
             // The wait runs to hour 150, past the turn's end, so the order after it is warned
             // about, not the wait itself.
             Give(g, okUnit, kFreighter, "UWAIT", 0, 0, 0, 150);
             Give(g, okUnit, kFreighter, "PSTUR", 0, 0, 0, 0, 2);
         },
         CheckKind::Time, CheckSeverity::Warning, "Ship Lodestar", 1,
         "starts at hour 150.00, after the end of the turn"},
        {"a leader that reports after the end of the turn",
         [](GameState& g) {
             // The same rule for leaders: the note after a wait to hour 120 is flagged at index 1.
             Give(g, okLeader, kGovernor, "LWAIT", 0, 0, 0, 120);
             Give(g, okLeader, kGovernor, "LNOTE", 0, 0, 0, 0, 0, "late");
         },
         CheckKind::Time, CheckSeverity::Warning, "Leader Ilse", 1, "starts at hour 120.00"},
        {"an order of a leader the report does not have",
         [](GameState& g) { AddOrder(g, okLeader, "LNOTE", 777, "Note: x", "x"); }, CheckKind::Gone,
         CheckSeverity::Error, "Leader #777", 0, "This turn's report has no leader 777"},
        {"a ship sent after one the report does not have",
         [](GameState& g) {
             // The last value, 999, is a ship the report does not have; the order's own ship
             // exists, so the finding names Lodestar.
             AddOrder(g, okUnit, "MOVE", kFreighter, "Lodestar Moving", "", 10, 0, 0, 4, 999);
         },
         CheckKind::Gone, CheckSeverity::Error, "Ship Lodestar", 0, "aimed at ship 999"},
        {"two renames of one system",
         [](GameState& g) {
             // Both renames are accepted; the object takes the latest name, Belle, and the warning
             // points at the second rename.
             Give(g, okSystem, kBelelia, "NAME", 0, 0, 0, 0, 0, "Bel");
             Give(g, okSystem, kBelelia, "NAME", 0, 0, 0, 0, 0, "Belle");
         },
         CheckKind::Conflict, CheckSeverity::Warning, "System Belle", 1,
         "Renamed twice: first to \"Bel\", then to \"Belle\""},
        {"a rename to the name of another own system",
         [](GameState& g) { Give(g, okSystem, kCyrene, "NAME", 0, 0, 0, 0, 0, "Dunokan"); },
         CheckKind::Conflict, CheckSeverity::Warning, "System Dunokan", 0,
         "Another of your systems is named \"Dunokan\" too."},
        {"the capital moved to a foreign system",
         [](GameState& g) { Give(g, okEmpire, 0, "CHNG", 0, 0, 0, 0, kVexhold); }, CheckKind::Conflict,
         CheckSeverity::Error, "Empire", 0, "The capital cannot move to Vexhold: it is not your system."},
        {"a treaty proposal without an answer",
         [](GameState& g) { Give(g, okEmpire, 0, "REPLY", 0, 0, 0, 4, 5); }, CheckKind::Unanswered,
         CheckSeverity::Warning, "Empire", 0, "The treaty proposal has no answer yet"},
        {"order lines that could not be read", [](GameState& g) { g.UnreadOrderLines = 2; },
         CheckKind::Unanswered, CheckSeverity::Warning, "Empire", -1,
         "2 lines of the orders file could not be read"},
        {"orders changed on a past turn",
         [](GameState& g) {
             Give(g, okSystem, kBelelia, "SWAIT", 0, 0, 0, 5);
             Give(g, okSystem, kBelelia, "SWAIT", 0, 0, 0, 9);
             // With the turn marked past, MoveOrder still changes the list; the checker reports
             // that as one Closed error not tied to any order.
             g.IsCurrentTurn = false;
             MoveOrder(g, 1, 0);
         },
         CheckKind::Closed, CheckSeverity::Error, "Empire", -1, "changed on a past turn"},
        {"a mailbox that has closed the turn", [](GameState&) {}, CheckKind::Closed, CheckSeverity::Error,
         "Empire", -1, "The turn mailbox has closed the orders", OrderCheckOptions{true}},
    };
    // A fresh fixture per case keeps one case's orders from raising another's finding;
    // FindingsText lists every finding when the count is not one.
    for (const Case& c : cases) {
        auto g = LoadHubFixture();
        c.orders(*g);
        const std::vector<OrderFinding> found = CheckOrders(*g, c.options);
        ASSERT_EQ(found.size(), 1u) << c.name << "\n" << FindingsText(found);
        const OrderFinding& f = found[0];
        EXPECT_EQ(f.Kind, c.kind) << c.name;
        EXPECT_EQ(f.Severity, c.severity) << c.name;
        EXPECT_EQ(f.Object, c.object) << c.name;
        EXPECT_EQ(f.OrderIndex, c.order) << c.name;
        // Findings with index -1 have no order, so the description is compared only for a real
        // index.
        if (c.order >= 0) {
            EXPECT_EQ(f.Order, GetField(g->OrderList[static_cast<size_t>(c.order)], ofDescription)) << c.name;
        }
        // A substring match: the finding's text may carry more than the expected fragment.
        EXPECT_NE(f.Text.find(c.text), std::string::npos) << c.name << ": " << f.Text;
    }
}

// Good orders of every kind pass in silence: paid builds, a transfer in range, moves within the
// fuel, answered proposals, a rename to a new name.
TEST(OrderCheck, GoodOrdersPassInSilence) {
    auto g = LoadHubFixture();
    Give(*g, okSystem, kCapital, "BLDFC", 0, 0, 0, 0, 0, "Transport Hub");
    Give(*g, okSystem, kBelelia, "BLDFC", 0, 0, 0, 0, 0, "Soldier School");  // the bank lends the credits
    Give(*g, okSystem, kCapital, "XFER", 0, 0, 0, 5, kDunokan, "Metals");
    // Cargo within the free space (30), an unload within what is aboard, then all the metals
    // there are, after which the space is not known.
    Give(*g, okUnit, kFreighter, "LOAD", 0, 0, 0, 2, 0, "Soldiers");
    // 10 of the report's 20 Fuel, within what is aboard.
    Give(*g, okUnit, kFreighter, "UNLD", 0, 0, 0, 10, 0, "Fuel");
    Give(*g, okUnit, kFreighter, "LOAD", 0, 0, 0, 999, 0, "Metals");
    Give(*g, okUnit, kFreighter, "LOAD", 0, 0, 0, 60, 0, "Food");
    Give(*g, okUnit, kFreighter, "MOVE", 20, 0, 0, 4);  // 50 hours and 3.33 fuel each way
    Give(*g, okUnit, kFreighter, "MOVE", 10, 0, 0, 4);
    Give(*g, okSystem, kCapital, "TRADE", 0, 0, 0, 75, 0, "Credits+Metals");  // the limit
    Give(*g, okEmpire, 0, "REPLY", 0, 0, 0, 4, 5);
    // Answering the proposal at the last index is what keeps this REPLY from raising the
    // Unanswered warning it raises in the first test.
    ASSERT_TRUE(ApplyTreatyReply(*g, g->OrderList.size() - 1, 1));
    Give(*g, okSystem, kCyrene, "NAME", 0, 0, 0, 0, 0, "New Cyrene");
    // Moving the capital to an own system passes, unlike the move to Vexhold.
    Give(*g, okEmpire, 0, "CHNG", 0, 0, 0, 0, kBelelia);
    // A leader wait to hour 90 with no order after it raises no Time warning.
    Give(*g, okLeader, kGovernor, "LWAIT", 0, 0, 0, 90);
    const auto found = CheckOrders(*g);
    EXPECT_TRUE(found.empty()) << FindingsText(found);
    // With no findings at all, HasCheckErrors must be false too.
    EXPECT_FALSE(HasCheckErrors(found));
}

// What a ship has aboard along its orders: the report's cargo and free space, loads and unloads
// of a stated amount, all (999) and "all except", the fuel of its legs, and goods another
// ship's order hands over or takes, which leave the amount open.
TEST(OrderCheck, TheShipsHoldFollowsItsOrders) {
    // The freighter's expected hold after the orders; nullopt means the amount is open, as after
    // loading all or after another ship's order touches it.
    struct Case {
        const char* name;
        std::function<void(GameState&)> orders;
        std::optional<double> fuel, soldiers;
        std::optional<int64_t> free;
    } cases[] = {
        {"the report", [](GameState&) {}, 20, 0, 30},
        {"a load and an unload",
         [](GameState& g) {
             Give(g, okUnit, kFreighter, "LOAD", 0, 0, 0, 2, 0, "Soldiers");
             Give(g, okUnit, kFreighter, "UNLD", 0, 0, 0, 5, 0, "Fuel");
         },
         15, 2, 30 - 20 + 5},
        {"an unload of more than is aboard takes what there is",
         [](GameState& g) { Give(g, okUnit, kFreighter, "UNLD", 0, 0, 0, 25, 0, "Fuel"); }, 0, 0, 50},
        {"all of it, and all except 4",
         [](GameState& g) {
             // Param2 1 marks all except Param4, which leaves 4 Fuel; the 999 that follows unloads
             // the rest, ending at 0 fuel and 50 free.
             Give(g, okUnit, kFreighter, "UNLD", 0, 1, 0, 4, 0, "Fuel");
             Give(g, okUnit, kFreighter, "UNLD", 0, 0, 0, 999, 0, "Fuel");
         },
         0, 0, 50},
        {"loading all leaves the amount and the space open",
         [](GameState& g) { Give(g, okUnit, kFreighter, "LOAD", 0, 0, 0, 999, 0, "Soldiers"); }, 20,
         std::nullopt, std::nullopt},
        {"credits take no space",
         [](GameState& g) { Give(g, okUnit, kFreighter, "LOAD", 0, 1, 0, 5, 0, "Credits"); }, 20, 0, 30},
        {"a leg burns its fuel", [](GameState& g) { Give(g, okUnit, kFreighter, "MOVE", 40, 0, 0, 4); }, 10,
         0, 30},
        {"another ship takes fuel from it",
         [](GameState& g) { Give(g, okUnit, kRunabout, "LOAD", 0, 0, 0, 2, kFreighter, "Fuel"); },
         std::nullopt, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        auto g = LoadHubFixture();
        c.orders(*g);
        // AfterOrders starts from the report's hold and takes in the orders given, another ship's
        // order aimed at this one included.
        const ShipHold h = ShipHold::AfterOrders(*g, kFreighter);
        EXPECT_EQ(h.Fuel(), c.fuel) << c.name;
        EXPECT_EQ(h.Carried("Soldiers"), c.soldiers) << c.name;
        EXPECT_EQ(h.FreeSpace(), c.free) << c.name;
    }
    // The rules the check and the windows share.
    const std::pair<const char*, int32_t> spaces[] = {
        {"", 0},           {"Credits", 0},   {"Food", 1},          {"Probes", 5},
        {"Colonists", 10}, {"Soldiers", 10}, {"Alien Spores", 75}, {"Alien Artifact", 10}};
    for (const auto& [commodity, n] : spaces) EXPECT_EQ(CargoSpacesPerItem(commodity), n) << commodity;
    auto g = LoadHubFixture();
    EXPECT_EQ(TradeMaximum(*g, kCapital), 75);  // one transport hub
    // Cyrene counts no working hub or commerce center, so only the base 50.
    EXPECT_EQ(TradeMaximum(*g, kCyrene), 50);
}

TEST(OrderCheck, ErrorsComeFirstAndTheJsonCarriesEveryField) {
    auto g = LoadHubFixture();
    Give(*g, okEmpire, 0, "REPLY", 0, 0, 0, 4, 5);
    Give(*g, okSystem, kBelelia, "XFER", 0, 0, 0, 5, kCapital, "Fo\"od");
    const auto found = CheckOrders(*g);
    ASSERT_EQ(found.size(), 2u);
    // The REPLY warning was given before the transfer error, yet the error leads the findings.
    EXPECT_EQ(found[0].Severity, CheckSeverity::Error);
    EXPECT_EQ(found[1].Severity, CheckSeverity::Warning);
    EXPECT_TRUE(HasCheckErrors(found));
    const std::string json = FindingsJson(found);
    // Belelia, object id 20, has no hub; the quote in the commodity must come out escaped with a
    // backslash in the JSON.
    EXPECT_NE(
        json.find(
            "{\"severity\": \"Error\", \"check\": \"Transfer\", \"object\": \"System Belelia\", "
            "\"objectKind\": \"system\", \"objectId\": 20, \"order\": \"Belelia Transfer 5 Fo\\\"od to "),
        std::string::npos)
        << json;
    // 1 is the transfer's position in OrderList, not its place in the findings.
    EXPECT_NE(json.find("\"orderIndex\": 1"), std::string::npos);
    // An empty list still gives a JSON array followed by a newline.
    EXPECT_EQ(FindingsJson({}), "[]\n");
}
