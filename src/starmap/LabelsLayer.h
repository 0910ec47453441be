#pragma once
// The markers and labels of the map: alert markers and leaders with their texts, and the free
// labels of the scene.

#include "starmap/MapFrame.h"

namespace ov {

class TLabelsLayer {
  public:
    /// A marker's sign: kSign x kSign pixels, or kSmallSign x kSmallSign on a map crowded with
    /// markers (TMapFrame::MarkersSmall); its lower edge stays where it is.
    static constexpr int kSign = 18, kSmallSign = 8;
    /// Marker rec of the scene at depth p (percent, far 0 .. near 100).
    void DrawMarker(TMapFrame& f, int rec, int p);
    /// Label rec of the scene at depth p.
    void DrawLabel(TMapFrame& f, int rec, int p);
};

}  // namespace ov
