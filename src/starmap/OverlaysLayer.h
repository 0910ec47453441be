#pragma once
// What the map draws over the scene: the target of a probe, buoy or mine being aimed, the
// origin marker, the display cycle's caption and the text overlays (orders changed, the online
// lines, the orders note, the debug lines).

#include "starmap/MapFrame.h"

namespace ov {

class TOverlaysLayer {
  public:
    void DrawProbeTarget(TMapFrame& f);
    void DrawOrigin(TMapFrame& f);
    void DrawCycleCaption(TMapFrame& f);
    /// The texts; drawn even after an error in the layers below.
    void DrawTexts(TMapFrame& f);
};

}  // namespace ov
