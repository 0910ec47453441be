#pragma once
// The units of the map: one icon for each place (the selected unit's, else the first), with a
// tick for every unit stacked there, the owner's glow, the scan ring, the cargo number of the
// display cycle and the label; minefield units as minefields.

#include <cstdint>
#include <vector>

#include "starmap/MapFrame.h"

namespace ov {

/// Sprite of a unit type, empty when the type has none, and its size class.
const char* UnitSpriteName(int32_t unitType);
int UnitSpriteClass(int32_t unitType);

class TUnitsLayer {
  public:
    /// Forgets the stacks of the last frame.
    void BeginFrame();
    /// Whether any unit is drawn at the frame's zoom and options (else Draw marks each one as
    /// not drawn).
    static bool AnyDrawn(const TMapFrame& f);
    /// Unit rec of the scene at depth p (percent, far 0 .. near 100).
    void Draw(TMapFrame& f, int rec, int p);

  private:
    struct UnitStack {
        int n = 0;
        int first = -1;
        int selected = -1;
    };
    /// The units at u's place, counted on the frame's first ask.
    const UnitStack& StackAt(const TMapFrame& f, const TLoc3D& u);

    // The places of the frame's units in a table of open addressing, kept from frame to frame
    // so that counting them allocates nothing.
    PlaceTable<UnitStack> stacks_;
    bool stacksBuilt_ = false;
};

}  // namespace ov
