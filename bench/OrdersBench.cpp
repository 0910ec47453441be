// Order actions on a turn with a full order list: 2,000 orders (200 of them for one unit), 500
// own systems and about 5,000 ledger entries. AddOrder with its trip and bank-draw work,
// DeleteOrder, MoveOrder, RecalcUnitOrderTimes, the bank draws alone, and reading an orders
// file of 2,000 orders. Self-contained: the turn is made here.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchMain.h"
#include "game/Encoding.h"
#include "game/Fields.h"
#include "orders/BankDraws.h"
#include "orders/OrderModel.h"
#include "orders/OrdersFile.h"
#include "session/SelectionTrips.h"
#include "session/TurnLoader.h"

namespace {

// Player 1 owns 500 systems with ids 1000 to 1499. Report adds 100 more owned by player 2.
constexpr int kOwnSystems = 500;
constexpr int kUnit = 5000;  // the unit with 200 orders

// Builds a report of 600 systems on a grid 25 wide with spacing 7, and 50 ships of player 1 with
// ids 5000 to 5049. It gives three facilities to every second own system, and four commodity
// stockpiles to each own system with the amount i % 7 * 40 (system 1010 gets 120).
std::string Report() {
    std::string r = "[GameStats]\nGame=9\nPlayer=1\nStarDate=310500\n[Systems]\n";
    for (int i = 0; i < kOwnSystems + 100; ++i) {
        const int owner = i < kOwnSystems ? 1 : 2;
        // The same grid formula places the unit orders' targets on systems: i = 26 gives x 7, y 7
        // and z 10.
        const int x = (i % 25) * 7, y = (i / 25) * 7, z = (i % 3) * 5;
        r += std::to_string(owner) + "|" + std::to_string(x) + "|" + std::to_string(y) + "|" +
             std::to_string(z) + "|1|System " + std::to_string(i) + "|1||" + (i == 0 ? "1" : "") + "|" +
             std::to_string(1000 + i) + "|0\n";
    }
    r += "[Units]\n";
    for (int u = 0; u < 50; ++u)
        r += "1|" + std::to_string((u % 25) * 7) + "|0|0|1|Ship " + std::to_string(u) + "|0|10|6|2|9|" +
             std::to_string(kUnit + u) + "|10|2|30|50|0|0\n";
    r += "[Facilities]\n";
    // With a step of 2, 250 systems get three facility lines each, 750 lines in all.
    for (int i = 0; i < kOwnSystems; i += 2) {
        const std::string sid = std::to_string(1000 + i);
        r += "1|0|" + sid + "|1|2|2\n1|0|" + sid + "|2|1|1\n1|0|" + sid + "|3|3|3\n";
    }
    r += "[Stockpile]\n";
    for (int i = 0; i < kOwnSystems; ++i) {
        const std::string sid = std::to_string(1000 + i);
        for (int c = 1; c <= 4; ++c)
            r += "1|0|" + sid + "|0|" + std::to_string(c) + "|" + std::to_string(i % 7 * 40) + "\n";
    }
    r += "[UnitTypes]\n1|Freighter|10|150 Credits, 50 Metals\n"
         "[FacilityTypes]\n1|Shipyard|300 Credits, 100 Metals\n2|University|250 Credits\n"
         "3|Colonist School|80 Credits, 20 Metals, 10 Food\n4|Farm|80 Credits, 50 Food\n"
         "[ModuleTypes]\n1|Shields|60 Credits, 30 Metals\n"
         "[CommodityTypes]\n1|Credits|1.00\n2|Metals|2.00\n3|Food|1.00\n4|Colonists|1.00\n"
         "[Players]\n1|Us|x|A||||||||a||||3|0|0|0|0|0\n2|Them|x|B||||||||b||||3|0|0|0|0|0\n"
         "[SrvEndAFile]\n";
    return r;
}

// The orders file: 200 orders of one unit among 1,800 system orders.
std::string OrdersFileBytes() {
    // The file uses CRLF line endings throughout.
    std::string f =
        "[GameStats]\r\nGame=9\r\nPlayer=1\r\nStarDate=310500\r\nViewerVersion=v3.7.5\r\n[Orders]\r\n";
    static const char* const kUnitOrders[] = {"MOVE", "LOAD", "UWAIT", "BLDMD", "JUMP"};
    int unitOrders = 0;
    for (int i = 0; i < 2000; ++i) {
        // The unit orders go on i = 0, 10, …, 1990, exactly 200 of them. The other 1,800 lines are
        // system orders, so the file holds 2,000 orders.
        if (i % 10 == 0 && unitOrders < 200) {
            const char* code = kUnitOrders[unitOrders % 5];
            // The unit's five codes repeat in turn. The target system is unitOrders * 37 % 500:
            // unitOrders 3 gives s 111, so x 77, y 28 and z 0.
            const int s = (unitOrders * 37) % kOwnSystems;
            f += std::to_string(kUnit) + "|0|0|1|" + code + "|" + std::to_string((s % 25) * 7) + "|" +
                 std::to_string((s / 25) * 7) + "|" + std::to_string((s % 3) * 5) + "|" +
                 std::to_string(unitOrders % 7 + 1) + "|0|Shields|0|0\r\n";
            ++unitOrders;
            continue;
        }
        // i % 4 picks among the four system order kinds, and (i * 7) % 500 picks the system.
        const int s = (i * 7) % kOwnSystems;
        const std::string sid = std::to_string(1000 + s);
        switch (i % 4) {
            case 0:
                f += "0|" + sid + "|0|1|BLDFC|0|0|0|0|0|Farm|0|0\r\n";
                break;
            case 1:
                f += "0|" + sid + "|0|1|TRCOL|0|0|0|3|0||0|0\r\n";
                break;
            case 2:
                // The transfer goes to the next system, wrapping at the end: s 499 sends to 1000.
                f += "0|" + sid + "|0|1|XFER|0|0|0|25|" + std::to_string(1000 + (s + 1) % kOwnSystems) +
                     "|Credits|0|0\r\n";
                break;
            default:
                f += "0|" + sid + "|0|1|SWAIT|0|0|0|40|0||0|0\r\n";
                break;
        }
    }
    return f + "[VwrEndBFile]\r\n";
}

// A loaded turn with the orders read, the unit selected.
void Prepare(ov::GameState& g) {
    // The report and orders texts are built once per process and shared by all the benchmarks.
    static const std::string report = Report();
    static const std::string orders = OrdersFileBytes();
    g.GameNum = 9;
    g.PlayerNum = 1;
    // The report is loaded before the orders are read, so the order lines can find their systems
    // and units. Unit 5000 is then selected, which is what RecalcSelectedUnitTimes works on.
    ov::LoadTurnFromBytes(g, report);
    ov::ReadOrdersFromBytes(g, orders);
    g.BuildGoodsTables();
    g.SelectUnit(kUnit);
    g.SelectSystem(1000);
}

// Reports the number of orders and of ledger entries in use. Entries marked laFree are left out of
// the count.
void Counters(benchmark::State& state, const ov::GameState& g) {
    size_t used = 0;
    for (const auto& e : g.TheLedger.Entries()) used += e.Action != ov::laFree;
    state.counters["orders"] = static_cast<double>(g.OrderList.size());
    state.counters["ledger"] = static_cast<double>(used);
}

void BM_AddUnitMove(benchmark::State& state) {
    ov::GameState g;
    Prepare(g);
    Counters(state, g);
    for (auto _ : state) {
        ov::AddOrder(g, ov::okUnit, "MOVE", kUnit, "Ship 0 Moving speed 3 to System 9", "", 63, 0, 0, 3);
        // The added line is dropped outside the timing, so each add starts from the same order
        // list size.
        state.PauseTiming();
        g.OrderList.pop_back();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddUnitMove)->Unit(benchmark::kMillisecond);

void BM_AddFacilityPurchase(benchmark::State& state) {
    ov::GameState g;
    Prepare(g);
    for (auto _ : state) {
        ov::AddOrder(g, ov::okSystem, "BLDFC", 1007, "Build Shipyard Facility", "Shipyard");
        state.PauseTiming();
        // The added purchase is removed through DeleteOrder, outside the timing.
        ov::DeleteOrder(g, static_cast<int32_t>(g.OrderList.size()) - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFacilityPurchase)->Unit(benchmark::kMillisecond);

void BM_DeleteOrder(benchmark::State& state) {
    ov::GameState g;
    Prepare(g);
    for (auto _ : state) {
        state.PauseTiming();
        // Setup outside the timing: a training order is added and moved to the front, so the timed
        // delete removes the first of all the orders.
        ov::AddOrder(g, ov::okSystem, "TRCOL", 1007, "Train 3 Colonists", "", 0, 0, 0, 3);
        ov::MoveOrder(g, static_cast<int32_t>(g.OrderList.size()) - 1, 0);
        state.ResumeTiming();
        ov::DeleteOrder(g, 0);
    }
}
BENCHMARK(BM_DeleteOrder)->Unit(benchmark::kMillisecond);

void BM_MoveOrder(benchmark::State& state) {
    ov::GameState g;
    Prepare(g);
    // The first order is moved to the end and then back, so each iteration ends with the original
    // order and counts two moves.
    const auto last = static_cast<int32_t>(g.OrderList.size()) - 1;
    for (auto _ : state) {
        ov::MoveOrder(g, 0, last);
        ov::MoveOrder(g, last, 0);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MoveOrder)->Unit(benchmark::kMicrosecond);

void BM_RecalcUnitOrderTimes(benchmark::State& state) {
    ov::GameState g;
    Prepare(g);
    for (auto _ : state) ov::RecalcSelectedUnitTimes(g);
    // Records the number of unit orders in the last recalculated timeline.
    state.counters["unit orders"] = g.UnitTimeline.Count;
}
BENCHMARK(BM_RecalcUnitOrderTimes)->Unit(benchmark::kMillisecond);

void BM_RefreshCreditDrawsFromGlobalBank(benchmark::State& state) {
    ov::GameState g;
    Prepare(g);
    for (auto _ : state) ov::RefreshCreditDrawsFromGlobalBank(g);
    size_t draws = 0;
    // Counts the bank draw entries the last refresh left in the ledger.
    for (const auto& e : g.TheLedger.Entries()) draws += e.Action == ov::laBankDraw;
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_RefreshCreditDrawsFromGlobalBank)->Unit(benchmark::kMillisecond);

// Reading replaces the order list and its ledger entries; the map objects it adds pile up, so
// the turn is loaded afresh (outside the timing) every few reads.
void BM_ReadOrdersFile(benchmark::State& state) {
    // The orders text is converted to CP1252 once, before the loop starts.
    const std::string bytes = ov::Utf8ToCp1252(OrdersFileBytes());
    auto g = std::make_unique<ov::GameState>();
    Prepare(*g);
    int reads = 0;
    for (auto _ : state) {
        // Every eighth read rebuilds the turn. Prepare has already read the orders once into the
        // new turn.
        if (++reads % 8 == 0) {
            state.PauseTiming();
            g = std::make_unique<ov::GameState>();
            Prepare(*g);
            state.ResumeTiming();
        }
        const ov::OrdersReadResult r = ov::ReadOrdersFromBytes(*g, bytes);
        // A clean read skips no lines and leaves exactly 2,000 orders.
        if (!r.Skipped.empty() || g->OrderList.size() != 2000)
            state.SkipWithError("the orders did not read cleanly");
    }
    Counters(state, *g);
}
BENCHMARK(BM_ReadOrdersFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchMain(argc, argv);
}
