#pragma once
// What the map draws over the scene: the marks of the changes since the previous turn, the
// target of a probe, buoy or mine being aimed, the origin marker, the display cycle's caption and the text
// overlays (orders changed, the online lines, the orders note, the debug lines).

#include "starmap/MapFrame.h"

namespace ov {

class TOverlaysLayer {
  public:
    /// New objects get a green ring, gone ones a red cross where they were, moved ones a faint
    /// line from their old place to a small ring at the new one.
    void DrawChangeMarks(TMapFrame& f);
    void DrawProbeTarget(TMapFrame& f);
    void DrawOrigin(TMapFrame& f);
    void DrawCycleCaption(TMapFrame& f);
    /// The texts; drawn even after an error in the layers below.
    void DrawTexts(TMapFrame& f);
};

}  // namespace ov
