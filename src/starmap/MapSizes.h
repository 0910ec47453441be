#pragma once
// Sizes of the map's drawing that follow the zoom. The painter draws with them and the hit
// tests of the mouse use the same unit icon offset and tolerance, so a unit is picked where it
// is drawn.

namespace ov {

struct TMapSizes {
    int FontSz = 5;
    int SzUnit = 6;
    int CommoditySpriteSize = 18;
    double IconScale = 1.5;
    /// A unit at a system is drawn this far right of and below the system's screen point.
    int UnitIconOffset = 12;
    /// Half the side of the square around a unit's icon centre that hits it.
    int UnitHitTolerance = 8;
};
TMapSizes MapSizesFor(float scale);

}  // namespace ov
