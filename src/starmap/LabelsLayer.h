#pragma once
// The markers and labels of the map: alert markers and leaders with their texts, and the free
// labels of the scene.

#include "starmap/MapFrame.h"

namespace ov {

class TLabelsLayer {
  public:
    /// Marker rec of the scene at depth p (percent, far 0 .. near 100).
    void DrawMarker(TMapFrame& f, int rec, int p);
    /// Label rec of the scene at depth p.
    void DrawLabel(TMapFrame& f, int rec, int p);
};

}  // namespace ov
