// Giving, deleting, moving, undoing and redoing orders recompute only what each order touches.
// After every step of a random sequence on the generated large turn, the ledger, the facility
// counts and the trip fields must be what recomputing everything from the order list gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "TestSupport.h"
#include "game/Fields.h"
#include "orders/BankDraws.h"
#include "orders/OrderCodes.h"
#include "orders/OrderHistory.h"
#include "orders/OrderModel.h"
#include "orders/Trips.h"
#include "session/TurnLoader.h"

using namespace ov;

namespace {

struct Derived {
    std::multiset<std::string> Ledger;
    std::map<std::pair<int, int32_t>, int32_t> Facilities;
    std::vector<std::string> Orders;
    bool operator==(const Derived&) const = default;
};

Derived Take(const GameState& g) {
    Derived d;
    for (const TLedgerRec& e : g.TheLedger.Entries()) {
        if (e.Action == laFree) continue;
        d.Ledger.insert(std::to_string(e.Action) + " " + std::to_string(e.OrderRec) + " " +
                        std::to_string(e.StarDate) + " " + std::to_string(e.SrcSID) + ">" +
                        std::to_string(e.DstSID) + " " + std::to_string(e.SrcUID) + ">" +
                        std::to_string(e.DstUID) + " " + std::to_string(e.CTypeID) + " " +
                        std::to_string(e.Amount) + "/" + std::to_string(e.MaxAmount) + " " +
                        std::to_string(e.EndStarDate) + " " + std::to_string(e.HrsDelayed) + " " + e.Text1 +
                        " | " + e.Text2);
    }
    g.Goods.ForEachSystemCell([&](int s, int32_t k, const GoodsCell& c) {
        if (c.Fac != 0) d.Facilities[{s, k}] = c.Fac;
    });
    d.Orders = g.OrderList;
    return d;
}

// Everything computed again from the order list, as the reading of the orders file does.
void RecomputeAll(GameState& g) {
    RefreshCreditDrawsFromGlobalBank(g);
    g.BuildFacilityTable();
    std::set<int32_t> units;
    for (const std::string& line : g.OrderList)
        if (const int32_t uid = IntField(line, ofUnitID); uid >= 1) units.insert(uid);
    for (const int32_t uid : units) RecalcUnitOrderTimes(g, uid);
}

std::filesystem::path MakeLargeTurn(const std::filesystem::path& dir) {
    const std::string command = std::string(OVGEN_PATH) + " large " + dir.string() + " > /dev/null";
    if (std::system(command.c_str()) != 0) return {};
    for (const auto& e : std::filesystem::directory_iterator(dir / "Turns"))
        if (e.path().filename().string().ends_with("A.OVT")) return e.path();
    return {};
}

}  // namespace

TEST(OrderUpkeep, EveryStepOfARandomSequenceLeavesWhatAFullRecomputationGives) {
    ovtest::TempDir dir;
    const std::filesystem::path turn = MakeLargeTurn(dir.path());
    ASSERT_FALSE(turn.empty());
    GameState g;
    g.Dirs.TurnsFolder = turn.parent_path().string() + "/";
    g.Dirs.BaseFolder = dir.path().string() + "/";
    ASSERT_TRUE(LoadTurnFile(g, turn.string()).Complete);
    ASSERT_TRUE(g.IsCurrentTurn);
    ASSERT_GT(g.OrderList.size(), 100u);

    // The orders to give again, at their owners or at other own systems: everything the orders
    // file holds but renames (a ledger entry keeps the names of when it was booked).
    std::vector<OrderRequest> requests;
    for (const std::string& line : g.OrderList) {
        const OrderArgs a = OrderArgsOfLine(line);
        if (CodeOfLine(line) == OrderCode::Name) continue;
        requests.push_back(
            {a.Kind, a.OwnerID, a.Code, a.Param1, a.Param2, a.Param3, a.Param4, a.Param5, a.Text});
    }
    std::vector<int32_t> own;
    for (const auto& s : g.Map.FSystems)
        if (s->Player == g.PlayerNum && s->PointType == TPointType::ptSystem) own.push_back(s->ID);
    ASSERT_GT(own.size(), 10u);

    std::mt19937 rng(20261213);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    std::map<std::string, int> done;
    for (int step = 0; step < 240; ++step) {
        std::string what;
        const size_t roll = pick(10);
        if (roll < 4) {
            OrderRequest r = requests[pick(requests.size())];
            // A system order at another own system, so that the draws and facilities of many
            // systems come into play (a paying order at a poor system draws from the bank).
            if (r.Kind == okSystem && pick(2) == 0) r.OwnerID = own[pick(own.size())];
            what = "give " + r.Code + (GiveOrder(g, r).Done ? "" : " (refused)");
        } else if (roll < 6 && !g.OrderList.empty()) {
            const auto i = static_cast<int32_t>(pick(g.OrderList.size()));
            what = "delete " + std::string(FieldView(g.OrderList[static_cast<size_t>(i)], ofCode));
            DeleteOrder(g, i);
        } else if (roll < 7 && g.OrderList.size() > 1) {
            what = "move";
            MoveOrder(g, static_cast<int32_t>(pick(g.OrderList.size())),
                      static_cast<int32_t>(pick(g.OrderList.size())));
        } else if (roll < 9) {
            what = UndoOrders(g) ? "undo" : "nothing to undo";
        } else {
            what = RedoOrders(g) ? "redo" : "nothing to redo";
        }
        ++done[what.substr(0, what.find(' '))];
        const Derived incremental = Take(g);
        RecomputeAll(g);
        const Derived full = Take(g);
        ASSERT_TRUE(incremental.Ledger == full.Ledger)
            << "step " << step << ": " << what << ": the ledger differs";
        ASSERT_TRUE(incremental.Facilities == full.Facilities)
            << "step " << step << ": " << what << ": facilities";
        ASSERT_TRUE(incremental.Orders == full.Orders) << "step " << step << ": " << what << ": trip fields";
    }
    // The sequence did all five kinds of step, and bank draws were among what it compared.
    for (const char* kind : {"give", "delete", "move", "undo", "redo"}) EXPECT_GT(done[kind], 5) << kind;
    EXPECT_TRUE(std::any_of(g.TheLedger.Entries().begin(), g.TheLedger.Entries().end(),
                            [](const TLedgerRec& e) { return e.Action == laBankDraw; }));
}
