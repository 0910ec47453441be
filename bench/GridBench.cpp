// The data grid window on the large turn with all of its 20,000 systems made the player's own
// (OV_LARGE_TURN, as bench/run.sh sets it), offscreen: filling the window's three tables as a
// turn load does while it shows, and sorting the system table by credits through its sort proxy,
// as a click on the header does. The fill also on ten times the large turn (OV_HUGE_TURN), when
// it is set.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "OffscreenMain.h"
#include "game/Fields.h"
#include "session/TurnLoader.h"
#include "windows/OVDataGridForm.h"

namespace {

// The turn of env with every system made the player's own; null when env is not set or the
// turn does not open.
ov::GameState* AllSystemsOwn(const char* env) {
    auto open = [env]() -> std::unique_ptr<ov::GameState> {
        auto g = std::make_unique<ov::GameState>();
        const char* path = std::getenv(env);
        if (!path) return nullptr;
        const std::filesystem::path p = std::filesystem::absolute(path);
        g->Dirs.TurnsFolder = p.parent_path().string() + "/";
        if (!ov::LoadTurnFile(*g, p.string()).Complete) return nullptr;
        for (size_t i = 0; i < g->SystemList.size(); ++i)
            g->SystemList.SetLine(i,
                                  ov::SetField(g->SystemList[i], ov::sfOwner, std::to_string(g->PlayerNum)));
        return g;
    };
    static const std::unique_ptr<ov::GameState> large = open();
    if (std::string(env) == "OV_LARGE_TURN") return large.get();
    static const std::unique_ptr<ov::GameState> huge = open();
    return huge.get();
}

ov::GameState& AllSystemsOwn() {
    ov::GameState* g = AllSystemsOwn("OV_LARGE_TURN");
    if (!g) {
        std::cerr << "OV_LARGE_TURN is not set or does not open (run bench/run.sh)\n";
        std::exit(2);
    }
    return *g;
}

void FillGrid(benchmark::State& state, ov::GameState& g) {
    ov::TfrmDataGrid grid(g, nullptr);
    grid.show();
    for (auto _ : state) {
        grid.TurnChanged();
        QApplication::processEvents();
    }
    state.counters["rows"] = grid.grSystemList->model()->rowCount();
}

void BM_GridWindowFill20k(benchmark::State& state) {
    FillGrid(state, AllSystemsOwn());
}
BENCHMARK(BM_GridWindowFill20k)->Unit(benchmark::kMillisecond);

// Ten times the large turn (OV_HUGE_TURN), 200,000 own systems.
void BM_GridWindowFillHuge(benchmark::State& state) {
    ov::GameState* g = AllSystemsOwn("OV_HUGE_TURN");
    if (!g) {
        state.SkipWithError("OV_HUGE_TURN is not set or does not open");
        return;
    }
    FillGrid(state, *g);
}
BENCHMARK(BM_GridWindowFillHuge)->Unit(benchmark::kMillisecond);

void BM_GridWindowSortByCredits20k(benchmark::State& state) {
    ov::TfrmDataGrid grid(AllSystemsOwn(), nullptr);
    grid.show();
    grid.TurnChanged();
    bool down = true;
    for (auto _ : state) {
        grid.grSystemList->sortByColumn(1, down ? Qt::DescendingOrder : Qt::AscendingOrder);
        down = !down;
        QApplication::processEvents();
    }
    state.counters["rows"] = grid.grSystemList->model()->rowCount();
}
BENCHMARK(BM_GridWindowSortByCredits20k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return OffscreenBenchMain(argc, argv);
}
