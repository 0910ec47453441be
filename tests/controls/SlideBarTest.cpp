// TSlideBar as a widget under the offscreen platform: properties, keys, clicks, dragging and
// painting, with OnChange counted by a signal spy.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "controls/SlideBar.h"

using ov::TSlideBar;
using ov::TThumbStyle;

namespace {

// A slider shown as its own window, so that resizes, focus and mouse events arrive as they
// do in a form.
std::unique_ptr<TSlideBar> ShownSlider(QSize size, int min = 1, int max = 10, int position = 1) {
    // Min and Max are set before the position because SetPosition keeps the old value for anything
    // outside the current range, as EdgeCases shows.
    auto bar = std::make_unique<TSlideBar>();
    bar->SetMin(min);
    bar->SetMax(max);
    bar->SetPosition(position);
    bar->resize(size);
    bar->show();
    // Tests act only after the window is exposed, so the size and geometry they read are those of
    // the shown control.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    return bar;
}

// This is the same centre the geometry tests use, where a press reads exactly the thumb's own
// value.
QPoint ThumbCentre(const TSlideBar& bar) {
    const QRect r = bar.ThumbRect();
    const ov::SlideBarGeometry g = bar.Geometry();
    return {r.left() + g.HalfTW(), r.top() + g.HalfTH()};
}

TEST(SlideBarTest, ValuesAtCreation) {
    TSlideBar bar;
    EXPECT_EQ(bar.size(), QSize(100, 15));
    EXPECT_EQ(bar.Min(), 1);
    EXPECT_EQ(bar.Max(), 10);
    EXPECT_EQ(bar.Position(), 1);
    EXPECT_EQ(bar.Orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.ThumbStyle(), TThumbStyle::tsCircle1);
    EXPECT_EQ(bar.Style(), 0);
    EXPECT_EQ(bar.Thickness(), 1);
    EXPECT_TRUE(bar.Ticks());
    EXPECT_TRUE(bar.HandCursor());
    EXPECT_EQ(bar.FocusColor(), QColor(Qt::black));
    EXPECT_TRUE(bar.Labels().isEmpty());
    EXPECT_EQ(bar.focusPolicy(), Qt::StrongFocus);
    // With HandCursor on, the widget carries a bitmap cursor rather than a standard shape;
    // switching it off gives the arrow back.
    EXPECT_EQ(bar.cursor().shape(), Qt::BitmapCursor);
    bar.SetHandCursor(false);
    EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor);
}

TEST(SlideBarTest, ThicknessAcceptsOnlyOneToFive) {
    TSlideBar bar;
    // Only 3 is accepted from this run: 0, 6, -1 and 255 are ignored, leaving the last valid value
    // in place.
    for (int t : {3, 0, 6, -1, 255}) bar.SetThickness(t);
    EXPECT_EQ(bar.Thickness(), 3);
    bar.SetThickness(5);
    EXPECT_EQ(bar.Thickness(), 5);
    bar.SetThickness(1);
    EXPECT_EQ(bar.Thickness(), 1);
}

TEST(SlideBarTest, EdgeCases) {
    struct Case {
        const char* name;
        int min, max, position;
        QSize size;
        std::function<void(TSlideBar&)> act;
        int expectedPosition;
        int expectedEvents;
        // The optional check runs after the position and the event count have been compared.
        std::function<void(TSlideBar&)> check = nullptr;
    };
    const auto key = [](Qt::Key k) { return [k](TSlideBar& b) { QTest::keyClick(&b, k); }; };
    const auto click = [](QPoint p) {
        return [p](TSlideBar& b) { QTest::mouseClick(&b, Qt::LeftButton, {}, p); };
    };
    const auto setPosition = [](int v) { return [v](TSlideBar& b) { b.SetPosition(v); }; };
    const QSize wide(100, 15);
    // Page Up at Min and a position outside the range both raise OnChange without moving, while
    // arrows at an end raise nothing; a click beside the thumb moves one step only, never to the
    // clicked value.
    const Case cases[] = {
        {"Page Down from 1, Max 10", 1, 10, 1, wide, key(Qt::Key_PageDown), 2, 1},
        {"Page Down from 1, Max 100", 1, 100, 1, wide, key(Qt::Key_PageDown), 10, 1},
        {"Page Up from 3 with step 10 gives Min", 1, 101, 3, wide, key(Qt::Key_PageUp), 1, 1},
        {"Right at Max raises nothing", 1, 10, 10, wide, key(Qt::Key_Right), 10, 0},
        {"Left at Min raises nothing", 1, 10, 1, wide, key(Qt::Key_Left), 1, 0},
        {"Page Up at Min raises OnChange without a change", 1, 10, 1, wide, key(Qt::Key_PageUp), 1, 1},
        {"Position above the range raises OnChange and keeps the value", 1, 10, 4, wide, setPosition(11), 4,
         1},
        {"Position below the range likewise", 1, 10, 4, wide, setPosition(0), 4, 1},
        {"click far left of the thumb lowers by exactly 1", 1, 10, 8, wide, click(QPoint(1, 7)), 7, 1},
        {"click just left of the thumb lowers by 1", 1, 10, 8, wide,
         [](TSlideBar& b) { QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(b.ThumbRect().left() - 1, 7)); },
         7, 1},
        {"click above a vertical thumb raises by 1", 1, 10, 5, QSize(15, 100), click(QPoint(7, 2)), 6, 1},
        {"Max equal to Min: keys change nothing, raise nothing", 5, 5, 5, wide, key(Qt::Key_PageDown), 5, 0},
        {"Max equal to Min: clicks change nothing, raise nothing", 5, 5, 5, wide, click(QPoint(90, 7)), 5, 0,
         [](TSlideBar& b) { EXPECT_EQ(b.ThumbRect().left(), 0) << "thumb at the start"; }},
        {"a 15 x 100 slider resized to 100 x 15 turns horizontal", 1, 10, 1, QSize(15, 100),
         [](TSlideBar& b) {
             EXPECT_EQ(b.Orientation(), Qt::Vertical);
             b.resize(100, 15);
             // Pending events are processed before the check, so any handling queued by the resize
             // has run.
             QCoreApplication::processEvents();
         },
         1, 0, [](TSlideBar& b) { EXPECT_EQ(b.Orientation(), Qt::Horizontal); }},
        {"CurrentLabel with three labels", 1, 10, 1, wide,
         [](TSlideBar& b) {
             // With Min 1, position 3 gives the third label and position 4 has none; the two
             // SetPosition calls account for the two expected OnChange events, and SetMin leaves
             // Position at 4 without raising one.
             b.SetLabels({"one", "two", "three"});
             b.SetPosition(3);
             EXPECT_EQ(b.CurrentLabel(), "three");
             b.SetPosition(4);
             EXPECT_EQ(b.CurrentLabel(), "<Un-Defined>");
             b.SetMin(5);  // Position 4 now lies below Min
             EXPECT_EQ(b.CurrentLabel(), "<Un-Defined>");
         },
         4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh shown slider, and the spy is attached only after setup, so the
        // events counted are those of the action alone.
        auto bar = ShownSlider(c.size, c.min, c.max, c.position);
        QSignalSpy spy(bar.get(), &TSlideBar::OnChange);
        c.act(*bar);
        EXPECT_EQ(bar->Position(), c.expectedPosition);
        EXPECT_EQ(spy.count(), c.expectedEvents);
        if (c.check) c.check(*bar);
    }
}

// Drags the thumb from `from` to `to` in a few steps; returns the positions OnChange reported.
QList<int> Drag(TSlideBar& bar, QPoint from, QPoint to) {
    // The spy exists before the press, so every OnChange from press to release is collected.
    QSignalSpy spy(&bar, &TSlideBar::OnChange);
    QTest::mousePress(&bar, Qt::LeftButton, {}, from);
    EXPECT_TRUE(bar.Dragging());
    const int steps = 4;
    // QPoint scaling rounds each intermediate point; four moves let OnChange report several
    // values, so the returned list shows the order in which they came.
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(&bar, from + (to - from) * i / steps);
    EXPECT_TRUE(bar.Dragging());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
    EXPECT_FALSE(bar.Dragging());
    QList<int> seen;
    // Each OnChange carries the new position as its first argument.
    for (const QList<QVariant>& args : spy) seen << args.at(0).toInt();
    return seen;
}

TEST(SlideBarTest, DraggingHorizontally) {
    // The drag starts on the thumb's centre, so the grab offset is zero and the thumb centre must
    // land exactly on CentreOf(15).
    auto bar = ShownSlider(QSize(200, 19), 0, 20, 2);
    const ov::SlideBarGeometry g = bar->Geometry();
    const QPoint start = ThumbCentre(*bar);
    const QPoint target(g.CentreOf(15), start.y());
    const QList<int> seen = Drag(*bar, start, target);
    EXPECT_EQ(bar->Position(), 15);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.back(), 15);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "values rise as the thumb goes right";
    EXPECT_EQ(ThumbCentre(*bar), target);

    // Past the end and out of the control: Max, thumb inside the control.
    Drag(*bar, target, QPoint(400, 40));
    // Out of the control along both axes, the value clamps to Max and the thumb's right edge stays
    // on 199, the last pixel column of a 200 wide control.
    EXPECT_EQ(bar->Position(), 20);
    EXPECT_EQ(bar->ThumbRect().right(), 199);
}

TEST(SlideBarTest, DraggingVertically) {
    auto bar = ShownSlider(QSize(19, 200), 0, 20, 2);
    ASSERT_EQ(bar->Orientation(), Qt::Vertical);
    const ov::SlideBarGeometry g = bar->Geometry();
    const QPoint start = ThumbCentre(*bar);
    const QPoint target(start.x(), g.CentreOf(15));
    ASSERT_LT(target.y(), start.y()) << "larger values lie upwards";
    const QList<int> seen = Drag(*bar, start, target);
    EXPECT_EQ(bar->Position(), 15);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    // Downwards past the bottom the value clamps to Min 0, and the thumb's bottom edge stays on
    // row 199.
    Drag(*bar, target, QPoint(9, 500));
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(bar->ThumbRect().bottom(), 199);
}

// The thumb follows the mouse from where it was grabbed, so pressing anywhere on it and letting
// go without a move leaves the value alone, even where values lie a pixel or two apart.
TEST(SlideBarTest, PressAndReleaseOnTheThumbKeepsTheValue) {
    // Both corners and the centre of the thumb are pressed in each orientation, and every click
    // must end on 37 with exactly one OnChange.
    for (QSize size : {QSize(160, 19), QSize(19, 160)}) {
        auto bar = ShownSlider(size, 0, 100, 37);
        const QRect thumb = bar->ThumbRect();
        for (QPoint p : {thumb.topLeft(), thumb.center(), thumb.bottomRight()}) {
            QSignalSpy spy(bar.get(), &TSlideBar::OnChange);
            QTest::mouseClick(bar.get(), Qt::LeftButton, {}, p);
            EXPECT_EQ(bar->Position(), 37)
                << size.width() << "x" << size.height() << " at " << p.x() << "," << p.y();
            EXPECT_EQ(spy.count(), 1) << "a release after a grab sets the position once";
        }
    }
}

TEST(SlideBarTest, OnlyTheLeftButtonDragsOrSteps) {
    auto bar = ShownSlider(QSize(100, 15), 1, 10, 5);
    QSignalSpy spy(bar.get(), &TSlideBar::OnChange);
    // A right press on the thumb takes the focus but starts no drag, and neither it nor a right
    // click beside the thumb steps the value.
    QTest::mousePress(bar.get(), Qt::RightButton, {}, ThumbCentre(*bar));
    EXPECT_FALSE(bar->Dragging());
    EXPECT_TRUE(bar->hasFocus()) << "any button takes the focus";
    QTest::mouseRelease(bar.get(), Qt::RightButton, {}, ThumbCentre(*bar));
    QTest::mouseClick(bar.get(), Qt::RightButton, {}, QPoint(1, 7));
    EXPECT_EQ(spy.count(), 0);
    // A later key step moves the thumb with the value, not left behind at the right click.
    QTest::keyClick(bar.get(), Qt::Key_Right);
    EXPECT_EQ(bar->Position(), 6);
    EXPECT_EQ(bar->ThumbRect(), bar->Geometry().ThumbRect(6));
}

QColor PixelAt(TSlideBar& bar, QPoint p) {
    // Each call renders the widget anew, so a focus or style change made just before shows in the
    // result.
    return bar.grab().toImage().pixelColor(p);
}

TEST(SlideBarTest, PaintsGrooveFocusColourAndTicks) {
    auto bar = ShownSlider(QSize(100, 15), 1, 10, 1);
    bar->SetFocusColor(QColor(200, 0, 0));
    const ov::SlideBarGeometry g = bar->Geometry();
    const QRect groove = g.GrooveInside(1);
    const QPoint inside(groove.right() - 5, groove.top());  // away from the thumb at Min
    bar->activateWindow();
    bar->setFocus();
    // Focus arrives through the window system, so the test waits for it before reading any pixels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->hasFocus(); }));
    EXPECT_EQ(PixelAt(*bar, inside), QColor(200, 0, 0)) << "focus colour with the focus";
    bar->clearFocus();
    EXPECT_EQ(PixelAt(*bar, inside), QColor(192, 192, 192)) << "silver without the focus";

    // Sunken: grey top edge, white bottom edge; the tick of Max is grey then white, above the
    // groove's top edge. Raised swaps the colours.
    const QColor grey(128, 128, 128), white(255, 255, 255);
    // The tick of Max is read so the thumb standing at Min on the left never covers it.
    const int maxTick = g.TickPositions().back();
    const QPoint tick(maxTick, groove.top() - 3);
    struct Case {
        int style;
        QColor first, second;
    };
    // Styles 0 and 1 draw the same shapes with the two edge colours swapped, which each case
    // checks on the groove's edges and on the tick.
    for (const Case& c : {Case{0, grey, white}, Case{1, white, grey}}) {
        bar->SetStyle(c.style);
        const QImage img = bar->grab().toImage();
        EXPECT_EQ(img.pixelColor(inside.x(), groove.top() - 1), c.first) << "style " << c.style;
        EXPECT_EQ(img.pixelColor(inside.x(), groove.bottom() + 1), c.second) << "style " << c.style;
        EXPECT_EQ(img.pixelColor(tick), c.first) << "style " << c.style;
        EXPECT_EQ(img.pixelColor(tick + QPoint(1, 0)), c.second) << "style " << c.style;
        EXPECT_EQ(img.pixelColor(tick + QPoint(0, 1)), c.first) << "ticks are 2 pixels tall";
    }
    bar->SetTicks(false);
    // Nothing else is drawn at that spot, so with ticks off it shows the window background.
    EXPECT_EQ(PixelAt(*bar, tick), bar->palette().window().color());
}

TEST(SlideBarTest, ThumbIsDrawnWhereThumbRectSays) {
    // Every thumb style is tried in both orientations; ticks are off so only the thumb, groove and
    // background appear in the image.
    for (int i = 0; i < ov::kThumbStyleCount; ++i) {
        for (QSize size : {QSize(120, 19), QSize(19, 120)}) {
            auto bar = ShownSlider(size, 1, 10, 7);
            bar->SetThumbStyle(static_cast<TThumbStyle>(i));
            bar->SetTicks(false);
            const QImage img = bar->grab().toImage();
            const QRect r = bar->ThumbRect();
            // The rect must have the picture's size for that style and orientation, so hit-testing
            // and drawing use the same box.
            EXPECT_EQ(r.size(), ov::ThumbPictures::Size(bar->ThumbStyle(), bar->Orientation()));
            const QColor centre = img.pixelColor(r.center());
            // A non-background pixel at the centre shows that a picture was drawn inside the rect;
            // its exact pixels are not checked.
            EXPECT_NE(centre, bar->palette().window().color())
                << ov::ThumbPictures::Name(bar->ThumbStyle()) << " " << size.width() << "x" << size.height();
            // Two pixels outside the thumb, along the slider, only the background or groove shows.
            const QPoint beyond =
                bar->Orientation() == Qt::Horizontal ? QPoint(r.right() + 3, 1) : QPoint(1, r.top() - 3);
            EXPECT_EQ(img.pixelColor(beyond), bar->palette().window().color());
        }
    }
}

}  // namespace
