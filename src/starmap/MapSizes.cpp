/*
 * Turns the map's zoom scale into the sizes the painter draws with and the pointer hit tests use.
 * For example, scale 8 gives font 7, unit size 18, icon offset 13 and hit tolerance 8.
 */
#include "starmap/MapSizes.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {
int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace

TMapSizes MapSizesFor(float scale) {
    const double s = scale;
    TMapSizes z;
    z.FontSz = std::clamp(Round(0.9 * s), 5, 9);
    if (s < 5) {
        z.FontSz = 5;
    } else if (s < 6) {
        z.FontSz = 6;
    }
    // Above scale 20 the unit size grows with the scale past the 36 cap, e.g. 30 gives 54.
    z.SzUnit = std::clamp(Round((s - 0.2) / 1.98) * 3 + 6, 6, 36);
    if (s > 20) z.SzUnit = Round(36 * s / 20);
    const double m = std::clamp(std::sqrt(s / 5), 1.0, 2.2);
    z.CommoditySpriteSize = Round(18 * m);
    z.IconScale = std::max(s / 5, 1.5);
    z.UnitIconOffset = Round(z.IconScale * 8);
    z.UnitHitTolerance = Round(z.IconScale * 5);
    return z;
}

}  // namespace ov
