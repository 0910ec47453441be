#pragma once
// TMapFrame: what every layer of the map draws with in one frame: the canvas, the scene, the
// display options, the main window's inputs, the facts of the turn, the zoom-dependent sizes,
// the animation and blink states, and the few tests of a point all layers share.

#include <cmath>
#include <cstdint>
#include <random>

#include "game/Loc3D.h"
#include "starmap/MapCanvas.h"
#include "starmap/MapFacts.h"
#include "starmap/MapInputs.h"
#include "starmap/MapLabels.h"
#include "starmap/MapSizes.h"

namespace ov {

class ThreeDScene;
struct TMapOptions;

/// v rounded to the nearest whole pixel (halves to even).
inline int RoundPx(double v) {
    return static_cast<int>(std::nearbyint(v));
}

struct TMapFrame {
    TMapCanvas& Canvas;
    ThreeDScene& Map;
    const TMapOptions& Opt;
    const TMapInputs& In;
    const TMapFacts& Facts;
    /// Where the layers write their texts (never straight on the canvas).
    TMapLabels& Labels;
    TMapSizes Sizes;
    /// The zoom (ThreeDScene::FScale).
    float Scale = 1;
    /// 0..3: where the marching patterns stand.
    int AnimPhase = 0;
    bool BlinkSlow = false, BlinkFlash = false;
    TColor BackColor = 0;
    /// The random pixels of minefields and the start of one-time transfer icons.
    std::mt19937& Random;

    /// The radius in pixels of a circle of range galaxy units round pt (pt projected).
    int RingRadius(const TLoc3D& pt, int32_t range) const;
    /// pt's projection lies on the canvas.
    bool OnScreen(const TLoc3D& pt) const {
        return pt.SX >= 0 && pt.SX <= Canvas.Width() && pt.SY >= 0 && pt.SY <= Canvas.Height();
    }
    /// The map shows only the neighbourhood and pt is not in it.
    bool FailsNeighborhood(const TLoc3D& pt) const {
        return In.NeighborhoodOnly && !pt.IsDataBitSet(dbNeighborhood);
    }
    /// pt belongs to the player.
    bool Own(const TLoc3D& pt) const { return pt.Player == Facts.PlayerNum; }
};

}  // namespace ov
