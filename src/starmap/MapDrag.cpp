/*
 * Turns, tilts or pans the scene from the values Start recorded, then repaints it.
 */
#include "starmap/MapDrag.h"

#include <algorithm>

#include "scene/ThreeDScene.h"

namespace ov {

void MapDrag::Start(const ThreeDScene& scene, int32_t x, int32_t y) {
    DragX = x;
    DragY = y;
    DragRot = scene.XRot;
    DragPitch = scene.FObs.Y;
}

bool MapDrag::Move(ThreeDScene& scene, int32_t x, int32_t y, bool ctrl) const {
    if (!Active()) return false;
    if (ctrl) {
        scene.FCen.X = (DragX - x) / 5;
        scene.FCen.Y = (DragY - y) / 5;
    } else {
        // Integer division truncates: DragRot 10 with the pointer 80 pixels left of the press
        // gives 10 - 11 = -1, wrapped to 179, so XRot stays within 1..180.
        int32_t rot = DragRot - (DragX - x) / 7;
        while (rot < 1) rot += 180;
        while (rot > 180) rot -= 180;
        scene.XRot = rot;
        const int64_t pitch = int64_t{DragPitch} + int64_t{5} * (DragY - y);
        scene.FObs.Y = static_cast<int32_t>(std::clamp<int64_t>(pitch, -1000, 1000));
    }
    scene.Paint();
    return true;
}

}  // namespace ov
