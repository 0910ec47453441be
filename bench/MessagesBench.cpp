// The message center on the large turn (10,000 results): building its rows (the model), filling
// the window's table (model reset, marker filter, column fit, first row), sorting the table by
// the StarDate column, finding the battles at a place among the 200 replays, and filling the
// go-to dialog's lists. The turn
// report is named by OV_LARGE_TURN (bench/run.sh sets it). The window runs offscreen.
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
#include "models/MessageCenterModel.h"
#include "models/ReplayModel.h"
#include "session/TurnLoader.h"
#include "windows/OVGoto.h"
#include "windows/OVMsgCenterForm.h"

namespace {

ov::GameState& LargeTurn() {
    static ov::GameState g;
    static const bool loaded = LoadLargeTurn(g);
    if (!loaded) {
        std::cerr << "OV_LARGE_TURN is not set or did not open (run bench/run.sh)\n";
        std::exit(2);
    }
    return g;
}

void BM_FillMessageRows(benchmark::State& state) {
    const ov::GameState& g = LargeTurn();
    for (auto _ : state) benchmark::DoNotOptimize(ov::FillMessageList(g));
    state.counters["rows"] = static_cast<double>(g.ResultList.size());
}
BENCHMARK(BM_FillMessageRows)->Unit(benchmark::kMillisecond);

void BM_FillMessageWindow(benchmark::State& state) {
    ov::TfrmMessageGrid form(LargeTurn(), nullptr);
    form.show();
    for (auto _ : state) form.FillMessageList();
    state.counters["rows"] = form.ShownRowCount();
}
BENCHMARK(BM_FillMessageWindow)->Unit(benchmark::kMillisecond);

void BM_SortMessagesByStarDate(benchmark::State& state) {
    ov::TfrmMessageGrid form(LargeTurn(), nullptr);
    form.FillMessageList();
    QHeaderView* h = form.grMessages->horizontalHeader();
    for (auto _ : state) emit h->sectionClicked(ov::mcStarDate);
}
BENCHMARK(BM_SortMessagesByStarDate)->Unit(benchmark::kMillisecond);

void BM_ReplaysAtAPlace(benchmark::State& state) {
    const ov::GameState& g = LargeTurn();
    std::string_view last = g.ReplayList[g.ReplayList.size() - 1];
    const ov::Place3 at{ov::IntField(last, 2), ov::IntField(last, 3), ov::IntField(last, 4)};
    for (auto _ : state) benchmark::DoNotOptimize(ov::ReplaysAt(g, at));
}
BENCHMARK(BM_ReplaysAtAPlace)->Unit(benchmark::kMicrosecond);

// The go-to dialog's lists after a load: 20,000 systems and 5,000 units.
void BM_FillGotoLists(benchmark::State& state) {
    ov::TfrmGoto dlg(LargeTurn(), nullptr);
    for (auto _ : state) dlg.TurnChanged();
}
BENCHMARK(BM_FillGotoLists)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return OffscreenBenchMain(argc, argv);
}
