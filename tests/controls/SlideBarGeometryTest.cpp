// The slider's arithmetic without a window: thumb placement, value under a point, keys,
// click steps, groove and ticks.
#include <gtest/gtest.h>

#include <Qt>

#include "controls/SlideBarGeometry.h"

using ov::RoundDivHalfEven;
using ov::SlideBarGeometry;

namespace {

// The control at creation: 100 x 15 over 1..10 with the 13 x 13 circle thumb.
SlideBarGeometry Horizontal(int min = 1, int max = 10, int width = 100) {
    // The thumb's cross coordinate is (15 - 13) / 2 = 1, and its travel along x is 100 - 13 = 87
    // pixels, which every horizontal expectation below is worked from.
    return {width, 15, 13, 13, min, max, false};
}
SlideBarGeometry Vertical(int min = 1, int max = 10, int height = 100) {
    // The same measures turned on their side: x = 1 across, 87 pixels of travel, with Min placed
    // at the bottom.
    return {15, height, 13, 13, min, max, true};
}

// Ties go to the even neighbour for negative quotients too (-3/2 gives -2, -1/2 gives 0), while
// other quotients round to the nearest; 348/9 is the 4 * 87 / 9 placement of position 5 in the
// thumb test below.
TEST(RoundDivHalfEvenTest, RoundsHalvesToEvenOnBothSides) {
    struct Case {
        long long num, den, expected;
    };
    const Case cases[] = {{1, 2, 0},   {3, 2, 2},   {5, 2, 2},   {7, 2, 4}, {-1, 2, 0},
                          {-3, 2, -2}, {-5, 2, -2}, {5, 3, 2},   {4, 3, 1}, {-5, 3, -2},
                          {-4, 3, -1}, {0, 7, 0},   {348, 9, 39}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundDivHalfEven(c.num, c.den), c.expected) << c.num << "/" << c.den;
    }
}

TEST(SlideBarGeometryTest, ThumbRect) {
    struct Case {
        const char* name;
        SlideBarGeometry g;
        int position;
        // When set, this is the mouse coordinate along the slider during a drag: the thumb is
        // centred on it, 6 pixels (half of 13) before it, and clamped to the travel instead of
        // placed by position.
        std::optional<int> dragCentre;
        QRect expected;
    };
    const Case cases[] = {
        {"at Min", Horizontal(), 1, {}, QRect(0, 1, 13, 13)},
        {"at Max", Horizontal(), 10, {}, QRect(87, 1, 13, 13)},
        {"between: 4 * 87 / 9 = 38.67", Horizontal(), 5, {}, QRect(39, 1, 13, 13)},
        {"43.5 rounds to even 44", Horizontal(1, 3), 2, {}, QRect(44, 1, 13, 13)},
        {"42.5 rounds to even 42", Horizontal(1, 3, 98), 2, {}, QRect(42, 1, 13, 13)},
        {"vertical at Min stands at the bottom", Vertical(), 1, {}, QRect(1, 87, 13, 13)},
        {"vertical at Max stands at the top", Vertical(), 10, {}, QRect(1, 0, 13, 13)},
        {"Max equal to Min: at the start", Horizontal(5, 5), 5, {}, QRect(0, 1, 13, 13)},
        {"vertical, Max equal to Min: at the start", Vertical(5, 5), 5, {}, QRect(1, 87, 13, 13)},
        {"Max below Min: at the start", Horizontal(5, 2), 5, {}, QRect(0, 1, 13, 13)},
        {"position below the range", Horizontal(), -40, {}, QRect(0, 1, 13, 13)},
        {"position above the range", Horizontal(), 400, {}, QRect(87, 1, 13, 13)},
        {"dragging: centred on the mouse", Horizontal(), 1, 50, QRect(44, 1, 13, 13)},
        {"dragging past the end", Horizontal(), 1, 500, QRect(87, 1, 13, 13)},
        {"dragging before the start", Horizontal(), 10, -20, QRect(0, 1, 13, 13)},
        {"vertical dragging", Vertical(), 1, 30, QRect(1, 24, 13, 13)},
        {"thumb wider than the control", Horizontal(1, 10, 10), 10, {}, QRect(0, 1, 13, 13)},
    };
    // Trace of the rounding cases: Horizontal(1, 3) puts position 2 one step of two into 87
    // pixels, 87 / 2 = 43.5, and the half goes to the even 44; at width 98 the travel is 85 and
    // 42.5 goes to 42. Empty or reversed ranges and thumbs wider than the control all fall back to
    // the start.
    for (const Case& c : cases) {
        EXPECT_EQ(c.g.ThumbRect(c.position, c.dragCentre), c.expected) << c.name;
    }
}

// Pressing on the thumb's centre must find the value the thumb shows, or a click on the thumb
// would move it. (Measured from the control's edge instead of from the thumb centre at Min,
// the 100 x 15 control read 2 at the centre of a thumb standing at 1.)
TEST(SlideBarGeometryTest, ValueAtTheThumbCentreIsTheThumbsValue) {
    struct Config {
        int width, height, thumbW, thumbH, min, max;
        bool vertical;
    };
    const Config configs[] = {
        {100, 15, 13, 13, 1, 10, false}, {15, 100, 13, 13, 1, 10, true}, {98, 15, 13, 13, 1, 3, false},
        {200, 19, 7, 15, 0, 100, false}, {19, 200, 15, 7, 0, 100, true}, {300, 21, 15, 15, -5, 5, false},
        {21, 160, 15, 11, 1, 2, true},
    };
    for (const Config& c : configs) {
        const SlideBarGeometry g(c.width, c.height, c.thumbW, c.thumbH, c.min, c.max, c.vertical);
        // Every value of each range is tried, with uneven thumb sizes, a range below zero and a
        // two-value range, so the rounding in ThumbRect and in ValueAt must agree everywhere.
        for (int v = c.min; v <= c.max; ++v) {
            const QRect r = g.ThumbRect(v);
            // These half sizes are the offsets the widget tests also use to find the thumb's
            // centre; for a 13 pixel thumb the half is 6.
            const QPoint centre(r.left() + g.HalfTW(), r.top() + g.HalfTH());
            EXPECT_EQ(g.ValueAt(centre), v) << c.width << "x" << c.height << " " << c.min << ".." << c.max;
        }
    }
}

TEST(SlideBarGeometryTest, ValueAt) {
    struct Case {
        const char* name;
        SlideBarGeometry g;
        QPoint point;
        int expected;
    };
    const Case cases[] = {
        {"far left gives Min", Horizontal(), QPoint(-500, 7), 1},
        {"far right gives Max", Horizontal(), QPoint(900, 7), 10},
        {"vertical: top gives Max", Vertical(), QPoint(7, 0), 10},
        {"vertical: bottom gives Min", Vertical(), QPoint(7, 99), 1},
        {"vertical: larger values upwards", Vertical(), QPoint(7, 50), 5},
        // 93 wide: travel 80 over 8 steps, 10 pixels a value; 5 and 15 pixels from the
        // start are the halves 0.5 and 1.5.
        {"half a step rounds to even (down)", Horizontal(1, 9, 93), QPoint(6 + 5, 7), 1},
        {"one and a half steps round to even (up)", Horizontal(1, 9, 93), QPoint(6 + 15, 7), 3},
        {"the cross coordinate does not matter", Horizontal(1, 9, 93), QPoint(6 + 40, -300), 5},
        {"Max equal to Min gives Min", Horizontal(5, 5), QPoint(90, 7), 5},
        {"thumb as wide as the control gives Min", Horizontal(1, 10, 13), QPoint(10, 7), 1},
    };
    // Vertically ValueAt counts upward from the thumb centre at Min, y = 87 + 6 = 93: y = 50 lies
    // 43 pixels up, 43 * 9 / 87 is about 4.45, which rounds to step 4 and value 5; y = 0 lies past
    // the travel and clamps to Max.
    for (const Case& c : cases) {
        EXPECT_EQ(c.g.ValueAt(c.point), c.expected) << c.name;
    }
}

TEST(SlideBarGeometryTest, KeyTarget) {
    struct Case {
        const char* name;
        SlideBarGeometry g;
        int key;
        int position;
        std::optional<int> expected;
    };
    const std::optional<int> none;
    // Page steps taken from the cases: 1 for 1..10, 9 for 1..100 and 10 for 1..101, each result
    // clamped into the range, so Page Down from 95 gives 100 and Page Up from 3 gives 1. Page keys
    // still answer at an end, where the arrows return nothing; on a vertical slider Home and End
    // swap, since Max lies at the top.
    const Case cases[] = {
        {"Page Down from 1, Max 10: step 1", Horizontal(1, 10), Qt::Key_PageDown, 1, 2},
        {"Page Down from 1, Max 100: step 9", Horizontal(1, 100), Qt::Key_PageDown, 1, 10},
        {"Page Down stops at Max", Horizontal(1, 100), Qt::Key_PageDown, 95, 100},
        {"Page Up from 3 with step 10 gives Min", Horizontal(1, 101), Qt::Key_PageUp, 3, 1},
        {"Page Up at Min still answers", Horizontal(), Qt::Key_PageUp, 1, 1},
        {"End, horizontal", Horizontal(), Qt::Key_End, 4, 10},
        {"Home, horizontal", Horizontal(), Qt::Key_Home, 4, 1},
        {"End, vertical", Vertical(), Qt::Key_End, 4, 1},
        {"Home, vertical", Vertical(), Qt::Key_Home, 4, 10},
        {"Left", Horizontal(), Qt::Key_Left, 4, 3},
        {"Down", Vertical(), Qt::Key_Down, 4, 3},
        {"Right", Horizontal(), Qt::Key_Right, 4, 5},
        {"Up", Vertical(), Qt::Key_Up, 4, 5},
        {"Left at Min: nothing", Horizontal(), Qt::Key_Left, 1, none},
        {"Down at Min: nothing", Horizontal(), Qt::Key_Down, 1, none},
        {"Right at Max: nothing", Horizontal(), Qt::Key_Right, 10, none},
        {"Up at Max: nothing", Vertical(), Qt::Key_Up, 10, none},
        {"another key", Horizontal(), Qt::Key_A, 4, none},
        {"Max equal to Min: Page Down does nothing", Horizontal(5, 5), Qt::Key_PageDown, 5, none},
        {"Max equal to Min: Home does nothing", Horizontal(5, 5), Qt::Key_Home, 5, none},
        {"position left below a raised Min steps into the range", Horizontal(5, 10), Qt::Key_Right, 1, 5},
    };
    // A position below Min is pulled into the range: Right from 1 with Min 5 gives 5, not 2.
    for (const Case& c : cases) {
        EXPECT_EQ(c.g.KeyTarget(c.key, c.position), c.expected) << c.name;
    }
}

TEST(SlideBarGeometryTest, ClickTargetStepsOnceTowardTheClick) {
    // Position 5 on the 100 x 15 control: thumb left 39, centre line x = 45.
    // Vertical 15 x 100: thumb top 48, centre line y = 54.
    struct Case {
        const char* name;
        SlideBarGeometry g;
        QPoint point;
        int position;
        std::optional<int> expected;
    };
    // Only the thumb's centre line counts: a click anywhere to one side moves one step toward it,
    // a click on the line returns the current value, and a step past an end is clamped rather than
    // refused; only a one-value range yields nothing.
    const Case cases[] = {
        {"far left lowers by one", Horizontal(), QPoint(0, 7), 5, 4},
        {"just left of the centre", Horizontal(), QPoint(44, 7), 5, 4},
        {"on the centre line", Horizontal(), QPoint(45, 7), 5, 5},
        {"just right of the centre", Horizontal(), QPoint(46, 7), 5, 6},
        {"far right raises by one", Horizontal(), QPoint(99, 7), 5, 6},
        {"left of the thumb at Min stays at Min", Horizontal(), QPoint(0, 7), 1, 1},
        {"vertical: above raises", Vertical(), QPoint(7, 0), 5, 6},
        {"vertical: below lowers", Vertical(), QPoint(7, 99), 5, 4},
        {"vertical: on the centre line", Vertical(), QPoint(7, 54), 5, 5},
        {"Max equal to Min: nothing", Horizontal(5, 5), QPoint(90, 7), 5, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.g.ClickTarget(c.point, c.position), c.expected) << c.name;
    }
}

TEST(SlideBarGeometryTest, GrooveRunsBetweenTheThumbCentresAndTicksMarkEveryValue) {
    // The groove's left 6 is the thumb centre at Min and its width 88 reaches the centre at Max, 6
    // + 87 = 93; the argument is the thickness, centred across 15 pixels, so y is 7 for 1 and 5
    // for 5.
    const SlideBarGeometry h = Horizontal();
    EXPECT_EQ(h.GrooveInside(1), QRect(6, 7, 88, 1));
    EXPECT_EQ(h.GrooveInside(5), QRect(6, 5, 88, 5));
    const std::vector<int> ticks = h.TickPositions();
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_EQ(ticks.front(), 6);
    EXPECT_EQ(ticks.back(), h.GrooveInside(1).right()) << "the tick of Max sits at the far end";
    for (int v = 1; v <= 10; ++v) EXPECT_EQ(ticks[v - 1], h.CentreOf(v)) << "tick of " << v;

    // Vertically x = (15 - 3) / 2 = 6 for thickness 3, and ticks are listed from Min at the bottom
    // (93) to Max at the top (6).
    const SlideBarGeometry v = Vertical();
    EXPECT_EQ(v.GrooveInside(3), QRect(6, 6, 3, 88));
    const std::vector<int> vticks = v.TickPositions();
    ASSERT_EQ(vticks.size(), 10u);
    EXPECT_EQ(vticks.front(), 93) << "Min at the bottom";
    EXPECT_EQ(vticks.back(), 6) << "Max at the top";

    // More values than pixels: one tick per pixel of the travel, ascending by value.
    const std::vector<int> dense = Vertical(0, 1000000).TickPositions();
    // 88 is the pixel count from 6 through 93, the groove's whole length.
    ASSERT_EQ(dense.size(), 88u);
    EXPECT_EQ(dense.front(), 93);
    EXPECT_EQ(dense.back(), 6);

    // With Max equal to Min there is no travel to mark, so there are no ticks at all.
    EXPECT_TRUE(Horizontal(5, 5).TickPositions().empty());
}

}  // namespace
