// The object windows' models on the large turn: refreshing the system window (View) for the
// busiest own system after 200 more orders, and its ledger listing for a system with 5,000
// ledger entries. The turn report is named by OV_LARGE_TURN (bench/run.sh sets it); it is
// opened as the viewer opens it, with its orders file, and the orders are given the way the
// window gives them (GiveOrder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "game/TurnLoader.h"
#include "models/SystemWindowModel.h"
#include "orders/OrderCodes.h"

namespace {

constexpr size_t kLedgerEntries = 5000;

// The large turn opened as the viewer opens it.
std::unique_ptr<ov::GameState> OpenLargeTurn() {
    const char* path = std::getenv("OV_LARGE_TURN");
    if (!path) {
        std::cerr << "OV_LARGE_TURN is not set (run bench/run.sh)\n";
        std::exit(2);
    }
    auto g = std::make_unique<ov::GameState>();
    const std::filesystem::path p = std::filesystem::absolute(path);
    g->Dirs.TurnsFolder = p.parent_path().string() + "/";
    g->Dirs.BaseFolder = p.parent_path().parent_path().string() + "/";
    const ov::LoadResult r = ov::LoadTurnFile(*g, p.string());
    if (!r.Complete || !r.Messages.empty() || !g->IsCurrentTurn) {
        std::cerr << "the large turn did not open cleanly\n";
        std::exit(2);
    }
    return g;
}

std::vector<int32_t> OwnSystems(const ov::GameState& g) {
    std::vector<int32_t> own;
    for (const auto& s : g.Map.FSystems)
        if (s->Player == g.PlayerNum && s->PointType == ov::TPointType::ptSystem) own.push_back(s->ID);
    return own;
}

// The own system whose window lists the most orders, results and leaders.
int32_t BusiestOwnSystem(ov::GameState& g) {
    ov::SystemWindowModel model(g);
    int32_t busiest = 0;
    size_t most = 0;
    for (const int32_t sid : OwnSystems(g)) {
        g.SelectSystem(sid);
        const ov::SystemWindowView v = model.View();
        const size_t items = v.lstSystemOrders.size() + v.lstSystemResults.size() + v.lstSystemLeaders.size();
        if (items > most) busiest = sid, most = items;
    }
    return busiest;
}

// Another own system than sid, for transfers.
int32_t Neighbour(const ov::GameState& g, int32_t sid) {
    for (const int32_t other : OwnSystems(g))
        if (other != sid) return other;
    return 0;
}

// An order of the system window's kinds, the i-th of a mix that books ledger entries.
ov::OrderRequest SystemOrder(int32_t sid, int32_t to, int i) {
    ov::OrderRequest r;
    r.Kind = ov::okSystem;
    r.OwnerID = sid;
    switch (i % 5) {
        case 0:
            r.Code = "BLDFC", r.Text = "Farm";
            break;
        case 1:
            r.Code = "XFER", r.Text = "Credits", r.Param4 = 10 + i % 50, r.Param5 = to;
            break;
        case 2:
            r.Code = "TRCOL", r.Param4 = 2;
            break;
        case 3:
            r.Code = "SNOTE", r.Text = "Survey " + std::to_string(i);
            break;
        default:
            r.Code = "SWAIT", r.Param4 = i % 100;
            break;
    }
    return r;
}

size_t LedgerEntriesOf(const ov::GameState& g, int32_t sid) {
    size_t n = 0;
    for (const ov::TLedgerRec& e : g.TheLedger.Entries())
        n += e.Action != ov::laFree && (e.SrcSID == sid || e.DstSID == sid);
    return n;
}

// The turns the benchmarks work on are made once and kept for all their runs: giving the
// orders takes far longer than what is measured.
struct Prepared {
    std::unique_ptr<ov::GameState> g;
    int32_t sid = 0;
};

// The large turn with orders given to its busiest own system (the i-th while more(g, sid, i)),
// that system selected; sid 0 when an order was refused.
template <class More>
Prepared GiveOrdersToBusiest(More more) {
    Prepared p{OpenLargeTurn()};
    p.sid = BusiestOwnSystem(*p.g);
    const int32_t to = Neighbour(*p.g, p.sid);
    for (int i = 0; p.sid != 0 && more(*p.g, p.sid, i); ++i)
        if (!ov::GiveOrder(*p.g, SystemOrder(p.sid, to, i)).Done) p.sid = 0;
    p.g->SelectSystem(p.sid);
    return p;
}

// 200 more orders for the busiest own system.
const Prepared& BusyTurn() {
    static const Prepared p =
        GiveOrdersToBusiest([](const ov::GameState&, int32_t, int i) { return i < 200; });
    return p;
}

// Orders for the busiest own system until it has kLedgerEntries ledger entries.
const Prepared& LedgerTurn() {
    static const Prepared p = GiveOrdersToBusiest(
        [](const ov::GameState& g, int32_t sid, int) { return LedgerEntriesOf(g, sid) < kLedgerEntries; });
    return p;
}

void BM_SystemWindowView(benchmark::State& state) {
    const Prepared& p = BusyTurn();
    if (p.sid == 0) {
        state.SkipWithError("an order was refused");
        return;
    }
    const ov::SystemWindowModel model(*p.g);
    ov::SystemWindowView v;
    for (auto _ : state) {
        v = model.View();
        benchmark::DoNotOptimize(v.lstSystemOrders.data());
    }
    state.counters["orders"] = static_cast<double>(v.lstSystemOrders.size());
    state.counters["results"] = static_cast<double>(v.lstSystemResults.size());
    state.counters["leaders"] = static_cast<double>(v.lstSystemLeaders.size());
}
BENCHMARK(BM_SystemWindowView)->Unit(benchmark::kMillisecond);

void BM_SystemWindowLedger(benchmark::State& state) {
    const Prepared& p = LedgerTurn();
    if (p.sid == 0) {
        state.SkipWithError("an order was refused");
        return;
    }
    ov::SystemWindowModel model(*p.g);
    ov::LedgerListing listing;
    for (auto _ : state) {
        listing = model.Ledger("Credits");
        benchmark::DoNotOptimize(listing.Lines.data());
    }
    state.counters["entries"] = static_cast<double>(LedgerEntriesOf(*p.g, p.sid));
    state.counters["lines"] = static_cast<double>(listing.Lines.size());
}
BENCHMARK(BM_SystemWindowLedger)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
