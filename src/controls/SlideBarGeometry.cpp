/*
 * Maps slider values to pixel coordinates and back for a control of fixed size, and works out what
 * a key press or a click on the slider asks for. CentreOf turns a value into the thumb's centre
 * coordinate by scaling its distance from Min over the travel. ValueAtAlong inverts that with the
 * same half-to-even rounding. ThumbRect, ClickTarget and TickPositions all build on CentreOf. All
 * state is the constructor's plain fields, read and never changed, and products are taken in long
 * long so that range times travel cannot overflow int.
 */
#include "controls/SlideBarGeometry.h"

#include <Qt>
#include <algorithm>

namespace ov {

long long RoundDivHalfEven(long long num, long long den) {
    long long q = num / den;
    long long r = num % den;
    if (r < 0) {  // make the remainder non-negative: q is then the floor
        r += den;
        --q;
    }
    // Rounds up when the remainder is over half, or exactly half with an odd floor. For example,
    // 5/2 gives q=2, r=1, which stays 2, while 7/2 gives 3, which is odd and becomes 4. For -7/2,
    // truncation gives q=-3, r=-1; the floor step above makes that q=-4, r=1, and -4 is even so it
    // stays.
    if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
    return q;
}

SlideBarGeometry::SlideBarGeometry(int width, int height, int thumbWidth, int thumbHeight, int min, int max,
                                   bool vertical)
    : width_(width),
      height_(height),
      thumbW_(thumbWidth),
      thumbH_(thumbHeight),
      min_(min),
      max_(max),
      vertical_(vertical) {}

int SlideBarGeometry::Travel() const {
    // Negative when the thumb is larger than the control, so it is clamped to 0.
    return std::max(0, vertical_ ? height_ - thumbH_ : width_ - thumbW_);
}

int SlideBarGeometry::ClampValue(int v) const {
    return std::max(min_, std::min(v, max_));
}

int SlideBarGeometry::CentreOf(int v) const {
    long long offset = 0;  // pixels from the Min end
    if (HasRange()) {
        // The distance of the clamped value from Min, 0..max-min, widened so that a range spanning
        // most of int fits.
        const long long k = ClampValue(v) - static_cast<long long>(min_);
        // Example: Min 0, Max 10, travel 253 and value 3 give 759/10 = 75.9, rounded to 76 pixels
        // from the Min end.
        offset = RoundDivHalfEven(k * Travel(), static_cast<long long>(max_) - min_);
    }
    // Min lies at the bottom of a vertical slider, so the offset counts upwards from the lowest
    // thumb top, height - thumbH. For example, height 200, thumbH 13 and offset 76 give 187 - 76 +
    // 6 = 117.
    if (vertical_) return height_ - thumbH_ - static_cast<int>(offset) + HalfTH();
    return static_cast<int>(offset) + HalfTW();
}

QRect SlideBarGeometry::ThumbRect(int position, std::optional<int> dragCentre) const {
    const int centre = dragCentre ? *dragCentre : CentreOf(position);
    if (vertical_) {
        int top = centre - HalfTH();
        // Keeps the rect inside the control even when dragCentre lies past either end. When the
        // thumb is taller than the control, height - thumbH is negative and the max with 0 wins,
        // giving top 0.
        top = std::max(0, std::min(top, height_ - thumbH_));
        // Centred across the slider; an odd spare pixel goes to the right side, because integer
        // division rounds down.
        return {(width_ - thumbW_) / 2, top, thumbW_, thumbH_};
    }
    int left = centre - HalfTW();
    left = std::max(0, std::min(left, width_ - thumbW_));
    return {left, (height_ - thumbH_) / 2, thumbW_, thumbH_};
}

int SlideBarGeometry::ValueAtAlong(int along) const {
    const int travel = Travel();
    // With no travel the division below would be by zero, so an empty range or an unmovable thumb
    // gives Min.
    if (!HasRange() || travel <= 0) return min_;
    // Pixels from the thumb centre at Min, the inverse of CentreOf.
    const long long fromStart = vertical_ ? static_cast<long long>(height_) - thumbH_ + HalfTH() - along
                                          : static_cast<long long>(along) - HalfTW();
    const long long range = static_cast<long long>(max_) - min_;
    // Example: Min 0, Max 10, travel 253, HalfTW 6 and along 82 on a horizontal slider give
    // fromStart 76 and 760/253 = 3.004. That rounds to 3, and CentreOf(3) maps back to 76 + 6 =
    // 82.
    const long long k = RoundDivHalfEven(fromStart * range, travel);
    // Points before the Min end or past the Max end give a k outside the range, and the clamp maps
    // them onto the ends.
    return static_cast<int>(std::clamp<long long>(min_ + k, min_, max_));
}

int SlideBarGeometry::PageStep() const {
    const long long span = static_cast<long long>(max_) - min_;
    // Example: a range of 0..100 gives 10, while 0..5 gives 0 by integer division, which is raised
    // to 1.
    return static_cast<int>(std::max<long long>(1, span / 10));
}

std::optional<int> SlideBarGeometry::KeyTarget(int key, int position) const {
    if (!HasRange()) return std::nullopt;
    const long long pos = position;
    long long target;
    switch (key) {
        case Qt::Key_PageUp:
            target = std::max<long long>(pos - PageStep(), min_);
            break;
        case Qt::Key_PageDown:
            target = std::min<long long>(pos + PageStep(), max_);
            break;
        // On a vertical slider Max lies at the top, so End (the bottom end) gives Min and Home
        // gives Max.
        case Qt::Key_End:
            target = vertical_ ? min_ : max_;
            break;
        case Qt::Key_Home:
            target = vertical_ ? max_ : min_;
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            // The test is <= rather than ==, so a position already below Min also counts as
            // standing at the end.
            if (pos <= min_) return std::nullopt;
            target = pos - 1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            if (pos >= max_) return std::nullopt;
            target = pos + 1;
            break;
        default:
            return std::nullopt;
    }
    // A position left outside the range by a change of Min or Max steps back into it.
    return static_cast<int>(std::clamp<long long>(target, min_, max_));
}

std::optional<int> SlideBarGeometry::ClickTarget(QPoint p, int position) const {
    if (!HasRange()) return std::nullopt;
    const QRect thumb = ThumbRect(position);
    int step = 0;
    if (vertical_) {
        const int centre = thumb.top() + HalfTH();
        // On a vertical slider a click above the centre line lies towards Max, so it steps up by
        // one.
        step = p.y() < centre ? 1 : (p.y() > centre ? -1 : 0);
    } else {
        const int centre = thumb.left() + HalfTW();
        step = p.x() < centre ? -1 : (p.x() > centre ? 1 : 0);
    }
    // A click exactly on the centre line gives step 0, so the result is the current position,
    // clamped into the range.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(position) + step, min_, max_));
}

QRect SlideBarGeometry::GrooveInside(int thickness) const {
    const int travel = Travel();
    // The length travel + 1 takes in both end centres. For example, vertically the groove runs
    // from HalfTH (the centre at Max) to HalfTH + travel (the centre at Min), inclusive.
    if (vertical_) return {(width_ - thickness) / 2, HalfTH(), thickness, travel + 1};
    return {HalfTW(), (height_ - thickness) / 2, travel + 1, thickness};
}

std::vector<int> SlideBarGeometry::TickPositions() const {
    std::vector<int> ticks;
    if (!HasRange()) return ticks;
    const long long range = static_cast<long long>(max_) - min_;
    const int travel = Travel();
    if (range >= travel) {
        // Values at least as dense as pixels: every pixel of the travel holds a tick, and
        // drawing each value's tick on top of its neighbour would only cost time.
        const int first = CentreOf(min_);
        // There are travel + 1 ticks, stepping one pixel at a time from the Min centre towards
        // Max, which means upwards (decreasing y) on a vertical slider.
        for (int i = 0; i <= travel; ++i) ticks.push_back(vertical_ ? first - i : first + i);
        return ticks;
    }
    // The range is below travel here, and travel is an int, so the reserved size stays small.
    ticks.reserve(static_cast<size_t>(range + 1));
    for (long long v = min_; v <= max_; ++v) ticks.push_back(CentreOf(static_cast<int>(v)));
    return ticks;
}

}  // namespace ov
