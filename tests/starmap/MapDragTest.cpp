/*
 * Checks how a mouse drag changes the scene. Sideways movement turns XRot one step per 7 pixels,
 * wrapping within 1..180. Vertical movement tilts FObs.Y by 5 per pixel, upward raising it, with
 * the result limited to ±1000. With Ctrl the drag pans FCen instead. A press at x or y 0, or a
 * move after End, leaves the drag inactive and the scene unchanged.
 */
#include <gtest/gtest.h>

#include "scene/ThreeDScene.h"
#include "starmap/MapDrag.h"

using namespace ov;

namespace {

TEST(MapDrag, TurnsTiltsAndPans) {
    struct Case {
        const char* what;
        int32_t startRot, startPitch;
        int32_t toX, toY;  // the press is at 100, 400
        bool ctrl;
        int32_t rot, pitch, cenX, cenY;
    } cases[] = {
        {"7 pixels left is one step", 50, 0, 93, 400, false, 49, 0, 0, 0},
        {"6 pixels is no step yet", 50, 0, 94, 400, false, 50, 0, 0, 0},
        {"below step 1 wraps to 180", 1, 0, 93, 400, false, 180, 0, 0, 0},
        {"beyond 180 wraps to 1", 180, 0, 107, 400, false, 1, 0, 0, 0},
        {"a long drag wraps more than once", 10, 0, 100 + 7 * 400, 400, false, 50, 0, 0, 0},
        {"up 300 pixels tilts by 1500, limited", 5, 200, 100, 100, false, 5, 1000, 0, 0},
        {"down tilts the other way, limited", 5, 200, 100, 700, false, 5, -1000, 0, 0},
        {"down 20 pixels", 5, 200, 100, 420, false, 5, 100, 0, 0},
        {"Ctrl pans the centre", 5, 200, 77, 449, true, 5, 200, 4, -9},
    };
    for (const auto& c : cases) {
        ThreeDScene s;
        s.XRot = c.startRot;
        s.FObs.Y = c.startPitch;
        // A centre depth of 33 lets every case check that no drag, pan included, moves FCen.Z.
        s.FCen.Z = 33;
        MapDrag d;
        d.Start(s, 100, 400);
        ASSERT_TRUE(d.Active());
        EXPECT_TRUE(d.Move(s, c.toX, c.toY, c.ctrl));
        EXPECT_EQ(s.XRot, c.rot) << c.what;
        EXPECT_EQ(s.FObs.Y, c.pitch) << c.what;
        EXPECT_EQ(s.FCen.X, c.cenX) << c.what;
        EXPECT_EQ(s.FCen.Y, c.cenY) << c.what;
        EXPECT_EQ(s.FCen.Z, 33) << c.what;
    }
}

TEST(MapDrag, APressOnTheEdgeOrAfterTheReleaseMovesNothing) {
    for (const auto& [x, y] : {std::pair{0, 50}, std::pair{50, 0}}) {
        ThreeDScene s;
        s.XRot = 50;
        MapDrag d;
        d.Start(s, x, y);
        EXPECT_FALSE(d.Active());
        EXPECT_FALSE(d.Move(s, x - 70, y - 70, false));
        EXPECT_EQ(s.XRot, 50);
        EXPECT_EQ(s.FObs.Y, 0);
    }
    ThreeDScene s;
    s.XRot = 50;
    MapDrag d;
    d.Start(s, 100, 100);
    // After End, Move reports false even for a drag that would have turned the view.
    d.End();
    EXPECT_FALSE(d.Move(s, 30, 30, false));
    EXPECT_EQ(s.XRot, 50);
}

}  // namespace
