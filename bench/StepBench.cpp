// The everyday step: F7/F8 in the main window between two large turns, each step writing the
// orders of the turn left, loading the other turn and painting it once (OV_LARGE_TURN; the two
// turns are that report under two turn numbers in a folder of the benchmark's own).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "config/MapOptions.h"
#include "config/SettingsStore.h"
#include "game/TurnFiles.h"
#include "session/GameState.h"
#include "shell/OVViewerU.h"
#include "starmap/ThreeD.h"
#include "windows/QSettingsStore.h"

namespace {

namespace fs = std::filesystem;

void BM_StepBetweenLargeTurns(benchmark::State& state) {
    const char* large = std::getenv("OV_LARGE_TURN");
    if (!large || !fs::exists(large)) {
        state.SkipWithError("OV_LARGE_TURN not set or missing");
        return;
    }
    const fs::path base = fs::temp_directory_path() / ("ov-step-bench-" + std::to_string(::getpid()));
    fs::create_directories(base / "Turns");
    const fs::path first = base / "Turns" / fs::path(large).filename();
    fs::copy_file(large, first, fs::copy_options::overwrite_existing);
    const std::string second = ov::AdjacentTurnFileName((base / "Turns").string() + "/", first.string(), +1);
    fs::copy_file(large, second, fs::copy_options::overwrite_existing);
    {
        ov::GameState g;
        ov::TMapOptions options;
        ov::QSettingsStore store(QString::fromStdString((base / "settings.ini").string()));
        ov::SetUpFolders(base.string(), g.Dirs);
        ov::TForm1 form(g, options, store);
        form.ShowMessage = [](const QString&) {};
        form.ThreeD1->StopTimers();
        form.ThreeD1->ErrorBox = [](const QString&) {};
        form.resize(1280, 800);
        form.LoadTurnFile(first.string());
        form.ThreeD1->Paint();
        int delta = +1;
        for (auto _ : state) {
            form.StepTurn(delta);
            form.ThreeD1->Paint();
            delta = -delta;
        }
        if (g.TurnFileA.empty()) state.SkipWithError("the step did not load");
    }
    fs::remove_all(base);
}

BENCHMARK(BM_StepBetweenLargeTurns)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
