// Benchmarks of the map widget: one full paint of a turn at 1600 x 1000 with the default
// options and the fitted view (the large turn from OV_LARGE_TURN, the demo turn from
// OV_DEMO_TURN), the texts placed apart; the large turn with every text drawn where its layer
// puts it, and closer, where the map is crowded with names; and a sprite cache hit.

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

/// Paints the turn of env again and again; rotating: each paint at the next rotation, whose
/// depth order a large scene sorts when it is first asked for; scale: the zoom (0: fitted);
/// everyLabel: "Draw every label".
void PaintTurn(benchmark::State& state, const char* env, bool rotating = false, float scale = 0,
               bool everyLabel = false) {
    static std::unique_ptr<LoadedTurn> large, demo;
    auto& t = std::string(env) == "OV_LARGE_TURN" ? large : demo;
    if (!t) t = Load(env);
    if (!t->ok) {
        state.SkipWithError((std::string(env) + " not set or not loadable").c_str());
        return;
    }
    ov::TMapOptions options;
    options.DrawEveryLabel = everyLabel;
    ov::TMapInputs inputs;
    ov::TMapPainter painter(t->g, options, inputs, ov::SpriteBank());
    QImage back(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    t->g.Map.ResizeTo(1600, 1000);
    const float fitted = t->g.Map.FScale;
    if (scale > 0) t->g.Map.FScale = scale;
    for (auto _ : state) {
        if (rotating) t->g.Map.XRot = t->g.Map.XRot % 180 + 1;
        painter.Paint(back);
        benchmark::DoNotOptimize(back.constBits());
    }
    t->g.Map.FScale = fitted;
}

void BM_PaintLargeTurn(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN");
}
void BM_PaintLargeTurnRotating(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", true);
}
void BM_PaintLargeTurnEveryLabel(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", false, 0, true);
}
void BM_PaintLargeTurnZoom8(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", false, 8);
}
void BM_PaintLargeTurnZoom8EveryLabel(benchmark::State& state) {
    PaintTurn(state, "OV_LARGE_TURN", false, 8, true);
}
void BM_PaintDemoTurn(benchmark::State& state) {
    PaintTurn(state, "OV_DEMO_TURN");
}

void BM_SpriteCacheHit(benchmark::State& state) {
    ov::TSpriteBank& bank = ov::SpriteBank();
    bank.GetScaled("sun", 21, 0.8, 0x26E6FF, 21);
    for (auto _ : state) benchmark::DoNotOptimize(bank.GetScaled("sun", 21, 0.8, 0x26E6FF, 21));
}

BENCHMARK(BM_PaintLargeTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintLargeTurnRotating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintLargeTurnEveryLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintLargeTurnZoom8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintLargeTurnZoom8EveryLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDemoTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteCacheHit);

}  // namespace

int main(int argc, char** argv) {
    return OffscreenBenchMain(argc, argv);
}
