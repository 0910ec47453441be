#pragma once
// The systems of the map: the control regions of owned systems, and each system's sun (or
// black hole, nova), selection and range marks, display cycle number, name and range ring.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "starmap/MapFrame.h"

namespace ov {

class TSystemsLayer {
  public:
    /// Whether system rec has a control region; brush is then its colour at depth p (percent,
    /// far 0 .. near 100): its owner's colour darkened with the distance. Nothing is drawn.
    bool RegionBrush(const TMapFrame& f, int rec, int p, TColor& brush);
    /// The control region of a system of player at depth p: a disc of radius r (the system's
    /// ring of range RegionRange) centred on its screen point (x, y).
    void FillRegion(TMapFrame& f, int x, int y, int r, int32_t player, int p);
    /// System rec at depth p.
    void Draw(TMapFrame& f, int rec, int p);

    /// Whether system s shows nothing but its sun (no marks, number, name or ring; not a
    /// black hole or nova) when the suns are at their smallest: on a crowded map (the frame's
    /// SystemsAsPoints) such a system is one point of DrawPoints.
    static bool JustASun(const TMapFrame& f, const TLoc3D& s);
    /// A system drawn as a point: its screen point, its sun's size class (1..3) and its sun's
    /// tint (SunTintOf).
    struct SunPoint {
        int32_t X, Y;
        uint8_t Size, Tint;
    };
    /// The sun's tint by the system's colour: another's (red), the player's own (yellow).
    static TColor SunTint(TColor c) { return kSunTints[SunTintOf(c)]; }
    /// Which of kSunTints a sun of colour c takes.
    static uint8_t SunTintOf(TColor c) { return c == clr::Red ? 1 : c == clr::Yellow ? 2 : 0; }
    static constexpr TColor kSunTints[3] = {kNoTint, 0x1A40FF, 0x26E6FF};
    /// Draws each point as the middle 2 x 2 pixels of its sun, the map's rows in turn (points
    /// that share a pixel are too small for their order to show).
    void DrawPoints(TMapFrame& f, const std::vector<SunPoint>& points);
    /// DrawPoints in two steps: the points sorted by row and the suns' cores looked up (false
    /// when a core is missing: only DrawPoints draws them then), then those in the canvas's
    /// rows drawn (TMapCanvas::Rows), which two threads may do at once into rows of their own.
    bool PreparePoints(TMapFrame& f, const std::vector<SunPoint>& points);
    void DrawPointRows(TMapFrame& f) const;

    /// The range of the ring a system's control region fills: 18, 12 or 6 by its size class.
    static int RegionRange(const TLoc3D& s) { return 6 * (4 - std::clamp(s.Size, 1, 3)); }

  private:
    /// The owner's colour darkened by q percent.
    TColor RegionColor(int32_t player, int q);
    struct RegionColorSlot {
        int32_t player = 0;
        int q = 0;
        TColor colour = 0;
        bool known = false;
    };
    std::array<RegionColorSlot, 512> regionColors_{};
    std::vector<uint32_t> rowStarts_, next_;  // where each row's points start in sorted_
    std::vector<SunPoint> sorted_;
    struct Core {
        bool ok = false;
        TMapCanvas::TCore px;
    };
    std::array<Core, 12> cores_{};  // by size class (1..3) and tint
};

}  // namespace ov
