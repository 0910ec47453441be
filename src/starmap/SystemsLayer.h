#pragma once
// The systems of the map: the control regions of owned systems, and each system's sun (or
// black hole, nova), selection and range marks, display cycle number, name and range ring.

#include <cstdint>
#include <unordered_map>

#include "starmap/MapFrame.h"

namespace ov {

class TSystemsLayer {
  public:
    /// The control region of system rec at depth p (percent, far 0 .. near 100), a disc in
    /// its owner's colour darkened with the distance. True when drawn; brush is then its colour.
    bool DrawRegion(TMapFrame& f, int rec, int p, TColor& brush);
    /// Whether system rec has a control region; brush is then its colour at depth p. Nothing
    /// is drawn.
    bool RegionBrush(const TMapFrame& f, int rec, int p, TColor& brush);
    /// System rec at depth p.
    void Draw(TMapFrame& f, int rec, int p);

  private:
    TColor RegionColor(TColor empire, int q);
    std::unordered_map<uint64_t, TColor> regionColors_;
};

}  // namespace ov
