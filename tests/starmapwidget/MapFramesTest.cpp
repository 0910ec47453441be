// Whole frames of the demo turn, painted with the built-in artwork under several views and
// option sets and compared with checksums of frames that were checked by eye. Any change in
// how the map is drawn that moves a single pixel shows up here; a deliberate change of the
// map's look has to renew the checksums (run with OV_PRINT_FRAME_SUMS=1 to print them, and
// OV_SAVE_FRAMES=DIR to look at the frames). The first frames draw every label where its layer
// puts it; the last ones let the texts make room for each other.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstdlib>

#include "TestSupport.h"
#include "scene/ThreeDScene.h"
#include "session/GameState.h"
#include "session/TurnLoader.h"
#include "starmap/MapPainter.h"

using namespace ov;

namespace {

uint64_t Fnv1a(const QImage& img) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < img.height(); ++y) {
        const uchar* row = img.constScanLine(y);
        for (int i = 0; i < img.width() * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

struct Frame {
    const char* name;
    float scale;  // 0: the fitted view
    int rotate;   // steps of RotateLeft
    bool everything;
    bool neighborhood;
    int32_t cycleCategory, cycleType;
    uint64_t sums[2];     // two paints in a row (the animation moves)
    bool placed = false;  // texts placed apart ("Draw every label" off)
};

void AllOn(TMapOptions& o) {
    size_t n = 0;
    const TMapOptionItem* items = MapOptionItems(n);
    for (size_t i = 0; i < n; ++i) o.*items[i].Flag = true;
    o.DebugMode = false;
    o.AlternateIconSet = false;
}

}  // namespace

TEST(MapFrames, DemoTurnPaintsTheSamePixels) {
    const Frame frames[] = {
        {"fitted, defaults", 0, 0, false, false, 0, 0, {0x11584c8aa83a8890ull, 0x17b9000afe14fdbeull}},
        {"zoom 12, everything on", 12, 0, true, false, 0, 0, {0x7b1482d82ce1fe58ull, 0xc7e5419184703d34ull}},
        {"zoom 6, rotated, neighbourhood, colonists",
         6,
         25,
         true,
         true,
         1,
         6,
         {0x6ee35b88c87c2627ull, 0x6ee35b88c87c2627ull}},
        {"zoom 3, rotated far, facilities",
         3,
         70,
         false,
         false,
         3,
         1,
         {0x4eb703c8094f4ce2ull, 0xe911ab43ca4004bdull}},
        {"fitted, defaults, labels placed",
         0,
         0,
         false,
         false,
         0,
         0,
         {0x47a67b3825a155b6ull, 0x6fef2b4b4ea78f35ull},
         true},
        {"zoom 12, everything on, labels placed",
         12,
         0,
         true,
         false,
         0,
         0,
         {0xd0fb0872e4207433ull, 0xf827448e00a8862dull},
         true},
        {"zoom 3, rotated far, facilities, labels placed",
         3,
         70,
         false,
         false,
         3,
         1,
         {0xc32b324bb4981b03ull, 0x56093d0f6723b3f9ull},
         true},
    };
    const bool print = std::getenv("OV_PRINT_FRAME_SUMS") != nullptr;
    const char* saveDir = std::getenv("OV_SAVE_FRAMES");
    int index = 0;
    for (const Frame& f : frames) {
        GameState g;
        ASSERT_TRUE(LoadTurnFile(g, ovtest::DataPath("map/Turns/OV001D3105P03A.OVT").string()).Complete);
        // The frames show a selected system, unit and leader.
        g.SelectSystem(262);
        g.SelectUnit(5022);
        g.SelectLeader(709);
        g.Map.FBackColor = 0;
        g.Map.ResizeTo(800, 500);
        if (f.scale > 0) g.Map.FScale = f.scale;
        if (f.rotate) g.Map.RotateLeft(f.rotate);
        TMapOptions options;
        if (f.everything) AllOn(options);
        options.DrawEveryLabel = !f.placed;
        TMapInputs inputs;
        inputs.NeighborhoodOnly = f.neighborhood;
        inputs.CycleCategory = f.cycleCategory;
        inputs.CycleType = f.cycleType;
        TSpriteBank bank(QStringLiteral("/nonexistent/"));
        TMapPainter painter(g, options, inputs, bank);
        painter.BlinkSlow = true;
        QImage back(800, 500, QImage::Format_ARGB32_Premultiplied);
        for (int k = 0; k < 2; ++k) {
            painter.Paint(back);
            const uint64_t sum = Fnv1a(back);
            if (print) std::printf("%s #%d: 0x%016llxull\n", f.name, k, static_cast<unsigned long long>(sum));
            if (saveDir) back.save(QStringLiteral("%1/frame%2-%3.png").arg(saveDir).arg(index).arg(k));
            EXPECT_EQ(sum, f.sums[k]) << f.name << ", paint " << k;
        }
        ++index;
    }
}
