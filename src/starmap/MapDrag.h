#pragma once
// Turning, tilting and panning the map with the mouse. A press starts a drag at its screen
// point; moving then turns the map about its vertical axis (7 pixels to one 2-degree step) and
// tilts it (the eye's Y moves 5 units per pixel, within -1000..1000), or with Ctrl pans the
// rotational centre (5 pixels to one unit).

#include <cstdint>

namespace ov {

class ThreeDScene;

struct MapDrag {
    /// Where the press started; -1 when no press is active.
    int32_t DragX = -1, DragY = -1;
    /// XRot and the eye's Y when the press started.
    int32_t DragRot = 0, DragPitch = 0;

    /// A drag is active while both start values are above 0 (a press on the control's top row
    /// or left column starts none).
    bool Active() const { return DragX > 0 && DragY > 0; }
    void Start(const ThreeDScene& scene, int32_t x, int32_t y);
    /// Applies the pointer at x, y to the view; false (nothing changed) without an active drag.
    bool Move(ThreeDScene& scene, int32_t x, int32_t y, bool ctrl) const;
    void End() { DragX = DragY = -1; }
};

}  // namespace ov
