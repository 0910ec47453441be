/*
 * Projects map points with the frame's quick view when it answers, else with the scene's
 * Transform, and sizes range rings from them.
 */
#include "starmap/MapFrame.h"

#include <algorithm>
#include <cstdlib>

#include "scene/ThreeDScene.h"

namespace ov {

void TMapFrame::Project(TLoc3D& pt) const {
    if (View && View->Fast(pt.X, pt.Y, pt.Z, pt.SX, pt.SY)) return;
    Map.Transform(pt);
}

int TMapFrame::RingRadius(const TLoc3D& pt, int32_t range) const {
    // The scene's Anchor is overwritten as scratch; the radius is the screen-Y gap, capped at
    // 100000.
    TLoc3D& a = Map.Anchor;
    a.X = pt.X;
    a.Y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{pt.Y} + range, INT32_MIN, INT32_MAX));
    a.Z = pt.Z;
    Project(a);
    return static_cast<int>(std::min<int64_t>(std::llabs(int64_t{pt.SY} - a.SY), 100000));
}

}  // namespace ov
