// Benchmarks of the map widget: one full paint of a turn at 1600 x 1000 with the default
// options and the fitted view (the large turn from OV_LARGE_TURN, the demo turn from
// OV_DEMO_TURN, ten times the large turn from OV_HUGE_TURN), the texts placed apart; the large
// turn on a 3840 x 2160 map, with every text drawn where its layer puts it, and closer, where
// the map is crowded with names; and a sprite cache hit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "OffscreenMain.h"
#include "config/MapOptions.h"
#include "session/GameState.h"
#include "session/TurnLoader.h"
#include "starmap/MapPainter.h"
#include "starmap/SpriteBank.h"

namespace {

struct LoadedTurn {
    ov::GameState g;
    bool ok = false;
};

std::unique_ptr<LoadedTurn> Load(const char* env) {
    auto t = std::make_unique<LoadedTurn>();
    const char* path = std::getenv(env);
    if (!path) return t;
    t->ok = ov::LoadTurnFile(t->g, path).Complete;
    t->g.Map.FBackColor = 0;
    return t;
}

struct Paint {
    bool rotating = false;    ///< each paint at the next rotation, whose depth order a large scene
                              ///< sorts when it is first asked for
    float scale = 0;          ///< the zoom; 0: fitted
    bool everyLabel = false;  ///< "Draw every label"
    int width = 1600, height = 1000;
};

/// Paints the turn of env again and again.
void PaintTurn(benchmark::State& state, const char* env, const Paint& how = {}) {
    static std::unique_ptr<LoadedTurn> large, demo, huge;
    const std::string name = env;
    auto& t = name == "OV_LARGE_TURN" ? large : name == "OV_HUGE_TURN" ? huge : demo;
    if (!t) t = Load(env);
    if (!t->ok) {
        state.SkipWithError(
            (name + " not set or not loadable" +
             (name == "OV_HUGE_TURN" ? " (bench/run.sh makes it: ovgen large --scale 10)" : ""))
                .c_str());
        return;
    }
    ov::TMapOptions options;
    options.DrawEveryLabel = how.everyLabel;
    ov::TMapInputs inputs;
    ov::TMapPainter painter(t->g, options, inputs, ov::SpriteBank());
    QImage back(how.width, how.height, QImage::Format_ARGB32_Premultiplied);
    t->g.Map.ResizeTo(how.width, how.height);
    const float fitted = t->g.Map.FScale;
    const int32_t rotation = t->g.Map.XRot;
    if (how.scale > 0) t->g.Map.FScale = how.scale;
    for (auto _ : state) {
        if (how.rotating) t->g.Map.XRot = t->g.Map.XRot % 180 + 1;
        painter.Paint(back);
        benchmark::DoNotOptimize(back.constBits());
    }
    // The next benchmark sees the fitted view, whatever this one did.
    t->g.Map.FScale = fitted;
    t->g.Map.XRot = rotation;
}

void BM_PaintLargeTurn(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN");
}
void BM_PaintLargeTurn4K(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", {.width = 3840, .height = 2160});
}
void BM_PaintLargeTurnRotating(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", {.rotating = true});
}
void BM_PaintLargeTurnEveryLabel(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", {.everyLabel = true});
}
void BM_PaintLargeTurnZoom8(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", {.scale = 8});
}
void BM_PaintLargeTurnZoom8EveryLabel(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", {.scale = 8, .everyLabel = true});
}
void BM_PaintHugeTurn(benchmark::State& state) {
    PaintTurn(state, "OV_HUGE_TURN");
}
void BM_PaintDemoTurn(benchmark::State& state) {
    PaintTurn(state, "OV_DEMO_TURN");
}

void BM_SpriteCacheHit(benchmark::State& state) {
    ov::TSpriteBank& bank = ov::SpriteBank();
    bank.GetScaled("sun", 21, 0.8, 0x26E6FF, 21);
    for (auto _ : state) benchmark::DoNotOptimize(bank.GetScaled("sun", 21, 0.8, 0x26E6FF, 21));
}

BENCHMARK(BM_PaintLargeTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintLargeTurn4K)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintLargeTurnRotating)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintLargeTurnEveryLabel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintLargeTurnZoom8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintLargeTurnZoom8EveryLabel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintDemoTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintHugeTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpriteCacheHit);

}  // namespace

int main(int argc, char** argv) {
    return OffscreenBenchMain(argc, argv);
}
