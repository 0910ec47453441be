#pragma once
// The points of the map: the star field, the empire names, probes and sensor buoys, old
// probes, spotted ships and minefields.

#include "starmap/MapFrame.h"

namespace ov {

class TPointsLayer {
  public:
    /// The star field's pixels, before everything else.
    void DrawStarfield(TMapFrame& f);
    /// A star's pixel or an empire's name at its point (the names go before the lines).
    void DrawNameOrStar(TMapFrame& f, TLoc3D& pt);
    /// Point rec of the scene at depth p (percent, far 0 .. near 100).
    void Draw(TMapFrame& f, int rec, int p);
};

/// A minefield round pt: random pixels of its cube and, when close enough, its edges (dotted,
/// else plain); a unit's minefield also gets the owner's disc.
void DrawMinefield(TMapFrame& f, TLoc3D& pt, bool dotted, bool unit);

}  // namespace ov
