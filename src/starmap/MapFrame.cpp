#include "starmap/MapFrame.h"

#include <algorithm>
#include <cstdlib>

#include "scene/ThreeDScene.h"

namespace ov {

int TMapFrame::RingRadius(const TLoc3D& pt, int32_t range) const {
    TLoc3D& a = Map.Anchor;
    a.X = pt.X;
    a.Y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{pt.Y} + range, INT32_MIN, INT32_MAX));
    a.Z = pt.Z;
    Map.Transform(a);
    return static_cast<int>(std::min<int64_t>(std::llabs(int64_t{pt.SY} - a.SY), 100000));
}

}  // namespace ov
