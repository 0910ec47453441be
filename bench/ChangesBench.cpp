// The comparison of two large turns and the check of the forecast: the large turn against a copy
// in which a tenth of the units moved, a few are gone, a seventh of the stock changed and some
// systems changed hands or names.

#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "LargeTurn.h"
#include "changes/ForecastCheck.h"
#include "changes/TurnChanges.h"
#include "game/Fields.h"

namespace {

struct Pair {
    std::unique_ptr<ov::GameState> before = ovbench::OpenLargeTurn();
    std::unique_ptr<ov::GameState> after = ovbench::OpenLargeTurn();

    Pair() {
        after->StarDate += 100;
        auto edit = [](ov::RecordList& list, size_t every, int field, auto value) {
            for (size_t i = 0; i < list.size(); i += every)
                list.SetLine(i, ov::SetField(list[i], field, value(list[i])));
        };
        edit(after->UnitList, 10, ov::ufXLoc,
             [](std::string_view l) { return std::to_string(ov::IntField(l, ov::ufXLoc) + 3); });
        edit(after->UnitList, 97, ov::ufHits, [](std::string_view) { return std::string("0"); });
        edit(after->StockpileList, 7, ov::spfAmount,
             [](std::string_view l) { return std::to_string(ov::IntField(l, ov::spfAmount) + 5); });
        edit(after->SystemList, 50, ov::sfOwner,
             [](std::string_view l) { return std::to_string(ov::IntField(l, ov::sfOwner) % 16 + 1); });
        edit(after->SystemList, 333, ov::sfName,
             [](std::string_view l) { return ov::GetField(l, ov::sfName) + " II"; });
    }
};

Pair& Turns() {
    static Pair p;
    return p;
}

void BM_CompareLargeTurns(benchmark::State& state) {
    Pair& p = Turns();
    size_t n = 0;
    for (auto _ : state) {
        const ov::TurnChanges c = ov::CompareTurns(*p.before, *p.after);
        n = c.Entries.size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["changes"] = static_cast<double>(n);
}
BENCHMARK(BM_CompareLargeTurns)->Unit(benchmark::kMillisecond);

void BM_ForecastCheckLargeTurn(benchmark::State& state) {
    Pair& p = Turns();
    size_t n = 0;
    for (auto _ : state) {
        const ov::ForecastDifferences d = ov::CheckForecast(*p.before, *p.after);
        n = d.Items.size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["differences"] = static_cast<double>(n);
}
BENCHMARK(BM_ForecastCheckLargeTurn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchMain(argc, argv);
}
