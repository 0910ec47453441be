#pragma once
// The arithmetic of the slider: where the thumb stands, which value lies under a point, what a
// key or a click does. Plain values in, plain values out, no widget, so it is tested directly.
//
// Units: pixels of the control's own coordinate system (0,0 at its top left, y downwards) and
// whole slider values. Larger values lie to the right, or upwards on a vertical slider.

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

namespace ov {

class SlideBarGeometry {
  public:
    /// A control of width x height pixels with a thumb picture of thumbWidth x thumbHeight,
    /// a range min..max and an orientation. A range with max <= min is empty: the thumb stands
    /// at the start and keys and clicks do nothing.
    SlideBarGeometry(int width, int height, int thumbWidth, int thumbHeight, int min, int max, bool vertical);

    bool Vertical() const { return vertical_; }
    bool HasRange() const { return max_ > min_; }
    int HalfTW() const { return thumbW_ / 2; }
    int HalfTH() const { return thumbH_ / 2; }

    /// Pixels the thumb travels from Min to Max (0 when the thumb does not fit).
    int Travel() const;

    /// The coordinate along the slider (x, or y when vertical) of a point.
    int AlongOf(QPoint p) const { return vertical_ ? p.y() : p.x(); }

    /// The coordinate along the slider of the thumb's centre line when it shows value v
    /// (v outside the range is taken at the nearer end).
    int CentreOf(int v) const;

    /// The thumb rectangle for position, always inside the control when the thumb fits.
    /// While dragging, dragCentre (a coordinate along the slider) places the thumb's centre
    /// instead of the position.
    QRect ThumbRect(int position, std::optional<int> dragCentre = std::nullopt) const;

    /// The value whose thumb centre lies nearest to coordinate `along`, rounded to the nearest
    /// whole number (halves to even) and clamped to Min..Max; Min for an empty range.
    int ValueAtAlong(int along) const;

    /// ValueAtAlong of the point's coordinate along the slider.
    int ValueAt(QPoint p) const { return ValueAtAlong(AlongOf(p)); }

    /// Page Up / Page Down step: the larger of 1 and (Max - Min) / 10.
    int PageStep() const;

    /// The position a key press asks for, or nullopt when the key is not the slider's, the
    /// range is empty, or an arrow key stands at its end (no change and no event then).
    /// Page keys, Home and End always give a position, also one equal to the current.
    /// key is a Qt::Key value.
    std::optional<int> KeyTarget(int key, int position) const;

    /// The position after a click at p that did not grab the thumb: one step toward the
    /// click, unchanged when the click is on the thumb's centre line, clamped to Min..Max.
    /// nullopt for an empty range (no event then).
    std::optional<int> ClickTarget(QPoint p, int position) const;

    /// The inside of the groove, thickness pixels across, from the thumb centre at Min to the
    /// thumb centre at Max, in the middle of the control. Its edges lie one pixel around it.
    QRect GrooveInside(int thickness) const;

    /// Coordinates along the slider of the ticks, one for every value from Min to Max in that
    /// order (one per pixel of the travel when the values lie denser than the pixels); empty
    /// for an empty range.
    std::vector<int> TickPositions() const;

  private:
    int ClampValue(int v) const;

    int width_, height_;
    int thumbW_, thumbH_;
    int min_, max_;
    bool vertical_;
};

/// num / den rounded to the nearest whole number, halves to even; den must be positive.
long long RoundDivHalfEven(long long num, long long den);

}  // namespace ov
