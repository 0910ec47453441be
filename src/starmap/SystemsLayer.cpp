/*
 * Paints a map system and the region it controls, and gives crowded maps a cheap way to draw suns
 * as points. RegionBrush and FillRegion handle the regions: the owner's colour, darkened with
 * depth, filled as a disc. Draw paints one system at its depth: its marks, its sprite, and the
 * labels it queues on the frame. The point path is PreparePoints, then DrawPointRows.
 * PreparePoints sorts the points by row into sorted_ and rowStarts_ and looks up the cores in
 * cores_, which DrawPointRows then reads without changing them.
 */
#include "starmap/SystemsLayer.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "config/MapOptions.h"
#include "scene/ThreeDScene.h"
#include "session/GameState.h"  // TypeIds

namespace ov {

// Memoises darkened colours in a 512-slot table keyed by a hash of player and q; a clash simply
// overwrites the slot. For example, player 2 at q 85 lands in slot (62 + 85) % 512 = 147.
TColor TSystemsLayer::RegionColor(int32_t player, int q) {
    // A few owners and depths, asked for once for each of tens of thousands of discs.
    const size_t slot =
        (static_cast<uint32_t>(player) * 31u + static_cast<uint32_t>(q)) % regionColors_.size();
    // The slot is taken by reference so that a miss refills it in place, evicting whatever pair
    // held it before.
    RegionColorSlot& c = regionColors_[slot];
    if (!c.known || c.player != player || c.q != q)
        c = {player, q, DarkenColor(EmpireColors(player), q), true};
    return c.colour;
}

// Systems out of range, without a point type, minor ones hidden by the options, ones outside the
// neighbourhood, and unowned ones have no region. Leaves brush untouched whenever it returns
// false.
bool TSystemsLayer::RegionBrush(const TMapFrame& f, int rec, int p, TColor& brush) {
    if (rec < 0 || static_cast<size_t>(rec) >= f.Map.FSystems.size()) return false;
    const TLoc3D& s = *f.Map.FSystems[static_cast<size_t>(rec)];
    if (s.PointType == TPointType::ptNone) return false;
    if (f.Opt.SystemsHideMinor && s.Size > 2) return false;
    if (f.FailsNeighborhood(s) || s.Player == 0) return false;
    // Darkening is 100 - p, kept within 70..100: p 10 gives 90, p 0 gives 100, and any p of 30 or
    // more gives 70.
    brush = RegionColor(s.Player, std::clamp(100 - p, 70, 100));
    return true;
}

void TSystemsLayer::FillRegion(TMapFrame& f, int x, int y, int r, int32_t player, int p) {
    // A disc wholly off the map fills nothing (and the painter sets the brush after the walk).
    if (int64_t{x} + r < -2 || int64_t{y} + r < -2 || int64_t{x} - r > f.Canvas.Width() + 2 ||
        int64_t{y} - r > f.Canvas.Height() + 2)
        return;
    // The sums are widened to 64 bits so that a huge radius or a far coordinate cannot overflow
    // the off-map test. The disc spans x - r + 1 to x + r - 1, so r 3 covers five pixels across.
    f.Canvas.FillDisc(x - r + 1, y - r + 1, x + r - 1, y + r - 1,
                      RegionColor(player, std::clamp(100 - p, 70, 100)));
}

// Returns false as soon as anything besides the sun would be drawn: a special sprite, a mark, a
// cycle number, a name label, or a scanner ring. The last test mirrors the range-ring condition at
// the end of Draw.
bool TSystemsLayer::JustASun(const TMapFrame& f, const TLoc3D& s) {
    if (s.PointType == TPointType::ptBlackHole || s.PointType == TPointType::ptNova ||
        s.PointType == TPointType::ptSuperNova)
        return false;
    if (f.FailsNeighborhood(s) || s.IsDataBitSet(dbSelected) || s.IsDataBitSet(dbRangeNear) ||
        s.IsDataBitSet(dbRangeFar))
        return false;
    if ((f.In.CycleCategory > 0 && f.In.CycleType > 0) || (f.Opt.SystemsLabels && f.Sizes.FontSz >= 6))
        return false;
    return !(f.Own(s) && (f.Opt.SystemsScanners || (s.ID != 0 && s.ID == f.Facts.SelSID)));
}

namespace {
/// The opacity of a sun drawn as a point, by its size class (1..3).
double SunAlpha(int size) {
    // Smaller class numbers are more opaque: 1 draws fully, 2 at 0.8, 3 at 0.62.
    return size == 1 ? 1.0 : size == 2 ? 0.8 : 0.62;
}
}  // namespace

bool TSystemsLayer::PreparePoints(TMapFrame& f, const std::vector<SunPoint>& points) {
    // Row by row, so that the picture is written in order rather than all over.
    const int h = f.Canvas.Height();
    const auto rowOf = [h](const SunPoint& p) { return static_cast<size_t>(std::clamp(p.Y, 0, h)); };
    // Counting sort by row: each point counts into slot row + 1, and the prefix sums turn slot r
    // into the start of row r. Rows 0, 2, 0 with h 2 give [0, 2, 2, 3].
    rowStarts_.assign(static_cast<size_t>(h) + 2, 0);
    for (const SunPoint& p : points) ++rowStarts_[rowOf(p) + 1];
    for (size_t i = 1; i < rowStarts_.size(); ++i) rowStarts_[i] += rowStarts_[i - 1];
    sorted_.resize(points.size());
    // next_ is a moving write cursor per row, which keeps points in input order within a row.
    // rowStarts_ stays intact for DrawPointRows.
    next_.assign(rowStarts_.begin(), rowStarts_.end());
    for (const SunPoint& p : points) sorted_[next_[rowOf(p)]++] = p;
    // The few cores there are (three size classes, three tints), each looked up once.
    bool all = true;
    for (size_t size = 1; size <= 3; ++size)
        for (size_t tint = 0; tint < 3; ++tint) {
            // Cores sit at size * 3 + tint, so classes 1..3 use slots 3..11. The sun's core is
            // fetched at size 6.
            Core& c = cores_[size * 3 + tint];
            c.ok = f.Canvas.Core("sun", 6, SunAlpha(static_cast<int>(size)), kSunTints[tint], c.px);
            all = all && c.ok;
        }
    return all;
}

void TSystemsLayer::DrawPointRows(TMapFrame& f) const {
    // The points whose cores may reach the canvas's rows: a core is two pixels from a point's
    // row up, and the points beyond the picture stand in its first and last rows.
    constexpr int kReach = 4;
    // last equals the canvas height, the highest row a point can be sorted into. to may reach last
    // + 1, which is still inside rowStarts_.
    const int last = static_cast<int>(rowStarts_.size()) - 2;
    const auto from = static_cast<size_t>(std::clamp(f.Canvas.RowTop() - kReach, 0, last));
    const auto to = static_cast<size_t>(std::clamp(f.Canvas.RowEnd() + kReach, 0, last) + 1);
    for (size_t i = rowStarts_[from]; i < rowStarts_[to]; ++i) {
        const SunPoint& p = sorted_[i];
        // The 6 x 6 core is placed so the point lies at its centre, which is why rows within
        // kReach above and below count.
        f.Canvas.DrawCore(cores_[static_cast<size_t>(p.Size & 3) * 3 + p.Tint % 3].px, p.X - 3, p.Y - 3);
    }
}

void TSystemsLayer::DrawPoints(TMapFrame& f, const std::vector<SunPoint>& points) {
    if (PreparePoints(f, points)) {
        DrawPointRows(f);
        return;
    }
    // Reached when some core is missing; sorted_ was still filled by PreparePoints. Points with a
    // core are drawn from it, and the others fall back to SpriteCore one by one.
    for (const SunPoint& p : sorted_) {
        const Core& c = cores_[static_cast<size_t>(p.Size & 3) * 3 + p.Tint % 3];
        if (c.ok) {
            f.Canvas.DrawCore(c.px, p.X - 3, p.Y - 3);
        } else {
            f.Canvas.SpriteCore("sun", {p.X - 3, p.Y - 3, p.X + 3, p.Y + 3}, SunAlpha(p.Size),
                                kSunTints[p.Tint % 3], 2);
        }
    }
}

void TSystemsLayer::Draw(TMapFrame& f, int rec, int p) {
    if (!f.Opt.SystemsShow || rec < 0 || static_cast<size_t>(rec) >= f.Map.FSystems.size()) return;
    TLoc3D& s = *f.Map.FSystems[static_cast<size_t>(rec)];
    if (s.PointType == TPointType::ptNone) return;
    f.Place(s);
    // Place runs first so the screen point is set even when the system is then skipped as off
    // screen or too far (depth under 20).
    if (!f.OnScreen(s) || p < 20) return;
    TMapCanvas& c = f.Canvas;
    const TMapSizes& z = f.Sizes;

    int size = std::clamp(s.Size, 1, 3);
    // Far systems shrink: from depth 50 up the full unit, from 35 three pixels less, below that
    // six less. The size is never under 6.
    int u = p >= 50 ? z.SzUnit : p >= 35 ? z.SzUnit - 3 : z.SzUnit - 6;
    if (f.FailsNeighborhood(s)) size = 3, u = 6;
    u = std::max(u, 6);
    // The odd pixel goes right and down: u 7 gives a 3 and b 4, so the box is 7 wide.
    const int a = u / 2, b = u - a;
    const bool centred = s.X == f.Map.FCen.X && s.Y == f.Map.FCen.Y && s.Z == f.Map.FCen.Z;

    if (s.IsDataBitSet(dbSelected)) {
        c.SetPen(clr::White);
        c.NoBrush();
        const int r = f.RingRadius(s, 2);
        c.Ellipse(s.SX - r, s.SY - r, s.SX + r + 1, s.SY + r + 1);
    }
    if (s.IsDataBitSet(dbRangeNear) || s.IsDataBitSet(dbRangeFar)) {
        c.NoBrush();
        if (s.IsDataBitSet(dbRangeFar)) {
            c.SetPen(clr::Yellow, 1);
        } else {
            c.SetPen(clr::Lime, 2);
        }
        const int r = f.RingRadius(s, 2);
        c.Rectangle(s.SX - r, s.SY - r, 2 * r - 1, 2 * r - 1);
    }
    if (s.PointType == TPointType::ptBlackHole) {
        c.Sprite("black-hole", {s.SX - 9, s.SY - 9, s.SX + 9, s.SY + 9}, 1.0, kNoTint);
    } else if (s.PointType == TPointType::ptNova || s.PointType == TPointType::ptSuperNova) {
        c.Sprite("nova", {s.SX - 9, s.SY - 9, s.SX + 9, s.SY + 9}, 1.0, kNoTint);
    } else {
        const double alpha = SunAlpha(size);
        const TColor tint = SunTint(s.Color);
        const TRect sunBox{s.SX - a, s.SY - a, s.SX + b, s.SY + b};
        // Only the smallest suns become points, which matches the u == 6 case that JustASun
        // assumes.
        if (f.SystemsAsPoints && u == 6) {
            // More systems on the map than room for their suns: each is a point (the middle
            // of its sun), so that the empires' regions and the systems' density show.
            c.SpriteCore("sun", sunBox, alpha, tint, 2);
        } else {
            c.Sprite("sun", sunBox, alpha, tint);
        }
    }
    // Systems outside the neighbourhood get only their sun, drawn at the forced size 3 and u 6
    // above.
    if (f.FailsNeighborhood(s)) return;
    c.NoBrush();
    const bool own = f.Own(s);
    const TLabelBox sun{s.SX - a, s.SY - a, u, u};
    const uint8_t tier = s.IsDataBitSet(dbSelected) || (s.ID != 0 && s.ID == f.Facts.SelSID)
                             ? label_tier::Selected
                         : own ? label_tier::Own
                               : label_tier::Named;

    // The display cycle's number: the stock, production or facilities of the type shown.
    if (f.In.CycleCategory > 0 && f.In.CycleType > 0) {
        const GoodsTables& goods = *f.Facts.Goods;
        const TypeIds& T = *f.Facts.Types;
        const GoodsCell& cell = goods.SystemGoods(rec, f.In.CycleType);
        // Category 1 shows stock, 2 shows production, and any other shows facilities.
        const int32_t v = f.In.CycleCategory == 1   ? cell.Stock
                          : f.In.CycleCategory == 2 ? cell.Prod
                                                    : cell.Fac;
        const bool colonists = f.In.CycleType == T.CTypeColonists;
        c.SetFont("Tahoma", 7);
        if (f.BlinkSlow) {
            bool alarm = v < 0;
            if (!alarm && colonists && v == 0 && own) {
                // Summed in 64 bits so that four large productions cannot overflow.
                const int64_t prod = int64_t{goods.SystemGoods(rec, T.CTypePopulation).Prod} +
                                     goods.SystemGoods(rec, T.CTypeIron).Prod +
                                     goods.SystemGoods(rec, T.CTypeTilium).Prod +
                                     goods.SystemGoods(rec, T.CTypeAgriculture).Prod;
                alarm = prod > 15;
            }
            // The white brush turns the label into black text on a white box, which blinks with
            // BlinkSlow.
            if (alarm) c.SetBrush(clr::White);
        }
        if (v != 0 || (colonists && own)) {
            TMapLabel l;
            // The magnitude is shown, so a negative stock appears without its sign and is flagged
            // only by the alarm box.
            l.Text = std::to_string(std::llabs(int64_t{v}));
            l.Font = "Tahoma", l.Size = 7;
            l.Boxed = c.BrushSolid(), l.BoxColor = clr::White;
            l.Color = l.Boxed ? clr::Black : clr::White;
            l.Kind = TLabelKind::Number, l.Tier = tier;
            l.X = s.SX - 5, l.Y = s.SY - a - 7;
            l.Anchor = sun;
            f.Labels.Add(std::move(l));
        }
        c.NoBrush();
    }

    const bool special = s.PointType == TPointType::ptNebula || s.PointType == TPointType::ptBlackHole ||
                         s.PointType == TPointType::ptPulsar || s.PointType == TPointType::ptNova ||
                         s.PointType == TPointType::ptSuperNova;
    if (s.Player == 0 && !special) return;
    if (f.Opt.SystemsLabels && z.FontSz >= 6 && (p > 45 || centred)) {
        // Near or centred systems get the font two points larger. With FontSz 8, depth 90 gives 10
        // and depth 60 gives 8.
        const int fontSize = (p > 80 || centred) ? z.FontSz + 2 : p > 30 ? z.FontSz : z.FontSz - 2;
        const TColor shadow = special ? clr::Red : EmpireShadowColors(s.Player);
        TMapLabel l;
        l.Text = s.Text;
        l.Font = f.In.FontName, l.Size = fontSize;
        l.Bold = !special && fontSize >= 9, l.Underline = f.Facts.SystemIsCapital(rec);
        l.Color = special ? clr::White : EmpireColors(s.Player);
        l.Style = TMapLabel::Look::Shadowed, l.Shadow = shadow;
        l.Kind = TLabelKind::System, l.Tier = tier;
        l.X = s.SX + RoundPx(f.Scale) - 1, l.Y = s.SY - z.FontSz - 3;
        l.Anchor = sun;
        f.Labels.Add(std::move(l));
    }
    if ((f.Opt.SystemsScanners || (s.ID != 0 && s.ID == f.Facts.SelSID)) && own) {
        const int32_t R = f.Facts.SystemRangeRadius(rec);
        // Radii of 5 or less draw no ring.
        if (R > 5) {
            c.SetPen(clr::Grey);
            c.NoBrush();
            const int r = f.RingRadius(s, R);
            c.Ellipse(s.SX - r, s.SY - r, s.SX + r + 1, s.SY + r + 1);
        }
    }
}

}  // namespace ov
