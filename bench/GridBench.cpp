// The data grid window on the large turn with all of its 20,000 systems made the player's own
// (OV_LARGE_TURN, as bench/run.sh sets it), offscreen: filling the window's three tables as a
// turn load does while it shows, and sorting the system table by credits through its sort proxy,
// as a click on the header does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "LargeTurnFile.h"
#include "OffscreenMain.h"
#include "game/Fields.h"
#include "session/TurnLoader.h"
#include "windows/OVDataGridForm.h"

namespace {

ov::GameState& AllSystemsOwn() {
    static ov::GameState g;
    static const bool opened = [] {
        if (!LoadLargeTurn(g)) return false;
        for (size_t i = 0; i < g.SystemList.size(); ++i)
            g.SystemList.SetLine(i, ov::SetField(g.SystemList[i], ov::sfOwner, std::to_string(g.PlayerNum)));
        return true;
    }();
    if (!opened) {
        std::cerr << "OV_LARGE_TURN is not set or does not open (run bench/run.sh)\n";
        std::exit(2);
    }
    return g;
}

void BM_GridWindowFill20k(benchmark::State& state) {
    ov::TfrmDataGrid grid(AllSystemsOwn(), nullptr);
    grid.show();
    for (auto _ : state) {
        grid.TurnChanged();
        QApplication::processEvents();
    }
    state.counters["rows"] = grid.grSystemList->model()->rowCount();
}
BENCHMARK(BM_GridWindowFill20k)->Unit(benchmark::kMillisecond);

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
