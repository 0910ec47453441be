// The order check and undo/redo on the large turn with 2,000 orders: the whole check
// (CheckOrders), and one undo or redo step of an order added at the end (a wait order), of a
// delete of the list's first order (every later order's ledger entries move) and of a build
// that pays credits (the bank draws follow). The turn report is named by OV_LARGE_TURN (bench/run.sh sets
// it); it is opened as the viewer opens it, with its orders file, and orders are given until the list holds
// 2,000, the way the windows give them (GiveOrder).
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

#include "BenchMain.h"
#include "LargeTurn.h"
#include "orders/OrderCheck.h"
#include "orders/OrderCodes.h"
#include "orders/OrderHistory.h"
#include "orders/OrderModel.h"

namespace {

constexpr size_t kOrders = 2000;

std::unique_ptr<ov::GameState> OpenTurnWithOrders() {
    auto g = ovbench::OpenLargeTurn();
    std::vector<int32_t> own;
    for (const auto& s : g->Map.FSystems)
        if (s->Player == g->PlayerNum && s->PointType == ov::TPointType::ptSystem) own.push_back(s->ID);
    for (size_t i = 0; g->OrderList.size() < kOrders && own.size() > 1; ++i) {
        const int32_t sid = own[i % own.size()], to = own[(i + 1) % own.size()];
        ov::OrderRequest r{ov::okSystem, sid,     "XFER", 0, 0, 0, static_cast<int32_t>(10 + i % 40),
                           to,           "Metals"};
        if (i % 3 == 1) r = ov::OrderRequest{ov::okSystem, sid, "BLDFC", 0, 0, 0, 0, 0, "Farm"};
        if (i % 3 == 2)
            r = ov::OrderRequest{ov::okSystem, sid, "SWAIT", 0, 0, 0, static_cast<int32_t>(i % 90), 0, ""};
        if (!ov::GiveOrder(*g, r).Done) break;
    }
    if (g->OrderList.size() < kOrders) {
        std::cerr << "the large turn took only " << g->OrderList.size() << " orders\n";
        std::exit(2);
    }
    return g;
}

ov::GameState& Turn() {
    static const std::unique_ptr<ov::GameState> g = OpenTurnWithOrders();
    return *g;
}

void BM_CheckOrders(benchmark::State& state) {
    const ov::GameState& g = Turn();
    size_t found = 0;
    for (auto _ : state) {
        const auto f = ov::CheckOrders(g);
        found = f.size();
        benchmark::DoNotOptimize(f.data());
    }
    state.counters["orders"] = static_cast<double>(g.OrderList.size());
    state.counters["findings"] = static_cast<double>(found);
}
BENCHMARK(BM_CheckOrders)->Unit(benchmark::kMillisecond);

// One order given the way a window gives it (GiveOrder, with the bank draws, the facility table
// and the trips that follow), then taken away again outside the timing: 0 a build that pays
// credits, 1 a transfer of metals to the next own system, 2 a wait order. And one delete of the
// list's first order (every later order's ledger entries move), put back outside the timing.
ov::OrderRequest GivenOrder(const ov::GameState& g, int kind) {
    const int32_t sid = ov::OrderArgsOfLine(g.OrderList.back()).OwnerID;
    const int32_t to = ov::OrderArgsOfLine(g.OrderList.front()).OwnerID;
    if (kind == 0) return ov::OrderRequest{ov::okSystem, sid, "BLDFC", 0, 0, 0, 0, 0, "Farm"};
    if (kind == 1) return ov::OrderRequest{ov::okSystem, sid, "XFER", 0, 0, 0, 25, to, "Metals"};
    return ov::OrderRequest{ov::okSystem, sid, "SWAIT", 0, 0, 0, 5, 0, ""};
}

void BM_GiveOrderLargeTurn(benchmark::State& state) {
    ov::GameState& g = Turn();
    const ov::OrderRequest r = GivenOrder(g, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!ov::GiveOrder(g, r).Done) state.SkipWithError("the order was refused");
        state.PauseTiming();
        ov::DeleteOrder(g, static_cast<int32_t>(g.OrderList.size()) - 1);
        state.ResumeTiming();
    }
    state.counters["orders"] = static_cast<double>(g.OrderList.size());
}
BENCHMARK(BM_GiveOrderLargeTurn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DeleteOrderLargeTurn(benchmark::State& state) {
    ov::GameState& g = Turn();
    for (auto _ : state) {
        ov::DeleteOrder(g, 0);
        state.PauseTiming();
        ov::UndoOrders(g);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteOrderLargeTurn)->Unit(benchmark::kMillisecond);

// The last action: 0 added a wait order at the end; 1 deleted the first order; 2 added a build
// that pays credits (the bank draws are computed again).
void PrepareLastAction(ov::GameState& g, int kind) {
    const int32_t sid = ov::OrderArgsOfLine(g.OrderList.back()).OwnerID;
    if (kind == 0) {
        ov::GiveOrder(g, ov::OrderRequest{ov::okSystem, sid, "SWAIT", 0, 0, 0, 5, 0, ""});
    } else if (kind == 1) {
        ov::DeleteOrder(g, 0);
    } else {
        ov::GiveOrder(g, ov::OrderRequest{ov::okSystem, sid, "BLDFC", 0, 0, 0, 0, 0, "Farm"});
    }
}

void BM_Undo(benchmark::State& state) {
    ov::GameState& g = Turn();
    PrepareLastAction(g, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ov::UndoOrders(g);
        state.PauseTiming();
        ov::RedoOrders(g);
        state.ResumeTiming();
    }
    ov::UndoOrders(g);
}
BENCHMARK(BM_Undo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Redo(benchmark::State& state) {
    ov::GameState& g = Turn();
    PrepareLastAction(g, static_cast<int>(state.range(0)));
    ov::UndoOrders(g);
    for (auto _ : state) {
        ov::RedoOrders(g);
        state.PauseTiming();
        ov::UndoOrders(g);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Redo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchMain(argc, argv);
}
