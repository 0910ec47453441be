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

class TProjection;

/// Where the frame's view puts an object of the scene: what ThreeDScene::Transform would
/// write into its SX, SY; unknown when the quick projection could not tell (Transform then
/// decides when the object is drawn).
struct TScreenPt {
    int32_t SX = 0, SY = 0;
    bool Known = false;
};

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
    /// The view's projection for this frame (null: ThreeDScene::Transform each time).
    const TProjection* View = nullptr;
    /// The level of detail for crowded maps: the systems on the map are more than their suns
    /// at the smallest size would have room for (each would get less than its own area of the
    /// map), so the smallest suns are drawn as points.
    bool SystemsAsPoints = false;
    /// The level of detail for maps crowded with markers: more of them on the map than their
    /// signs have room for, so each is a small sign.
    bool MarkersSmall = false;
    /// The screen point of the object the depth walk is drawing; null when there is none.
    const TScreenPt* Here = nullptr;
    /// Drawing pixels only, into some rows of the picture, while the map's own thread draws
    /// the rest and adds the texts.
    bool PixelsOnly = false;

    /// This frame drawing pixels only on canvas c.
    TMapFrame PixelsOn(TMapCanvas& c) const {
        return {c,         Map,       Opt,        In,        Facts,  Labels, Sizes,           Scale,
                AnimPhase, BlinkSlow, BlinkFlash, BackColor, Random, View,   SystemsAsPoints, MarkersSmall,
                nullptr,   true};
    }

    /// Projects the object being drawn: writes its SX, SY (as ThreeDScene::Transform).
    void Place(TLoc3D& pt) const {
        if (Here && Here->Known) {
            pt.SX = Here->SX, pt.SY = Here->SY;
        } else {
            Project(pt);
        }
    }
    /// Projects any point with the frame's view: writes its SX, SY (as ThreeDScene::Transform).
    void Project(TLoc3D& pt) const;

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
