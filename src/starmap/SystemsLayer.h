#pragma once
// The systems of the map: the control regions of owned systems, and each system's sun (or
// black hole, nova), selection and range marks, display cycle number, name and range ring.

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "starmap/MapFrame.h"

namespace ov {

class TSystemsLayer {
  public:
    /// Whether system rec has a control region; brush is then its colour at depth p (percent,
    /// far 0 .. near 100): its owner's colour darkened with the distance. Nothing is drawn.
    bool RegionBrush(const TMapFrame& f, int rec, int p, TColor& brush);
    /// The control region of a system of player at depth p: a disc of radius r (the system's
    /// ring of range RegionRange) centred on its screen point (x, y).
    void FillRegion(TMapFrame& f, int x, int y, int r, int32_t player, int p);
    /// System rec at depth p.
    void Draw(TMapFrame& f, int rec, int p);

    /// The range of the ring a system's control region fills: 18, 12 or 6 by its size class.
    static int RegionRange(const TLoc3D& s) { return 6 * (4 - std::clamp(s.Size, 1, 3)); }

  private:
    TColor RegionColor(TColor empire, int q);
    std::unordered_map<uint64_t, TColor> regionColors_;
};

}  // namespace ov
