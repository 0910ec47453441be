/*
 * Draws the map's point objects: star field pixels, empire names, the rings of probes and sensor
 * buoys, the crossed rings of old probes, spotted ships and minefields. DrawStarfield walks every
 * scene point itself, while Draw handles one point per call by index and depth. Both paths place
 * the point with f.Place and stop when it is off screen. Draw also writes back into the point,
 * since probes, buoys and spotted ships grow Size by one per call to pulse. DrawMinefield is also
 * used by the overlay layer's target drawing.
 */
#include "starmap/PointsLayer.h"

#include "config/MapOptions.h"
#include "scene/ThreeDScene.h"

namespace ov {

void TPointsLayer::DrawStarfield(TMapFrame& f) {
    if (!f.Opt.ShowStarfield) return;
    for (auto& p : f.Map.FPoints)
        if (p->PointType == TPointType::ptStarField) DrawNameOrStar(f, *p);
}

void TPointsLayer::DrawNameOrStar(TMapFrame& f, TLoc3D& pt) {
    // With neither option on, nothing this method draws can show.
    if (!f.Opt.ShowStarfield && !f.Opt.ShowEmpires) return;
    f.Place(pt);
    if (!f.OnScreen(pt)) return;
    TMapCanvas& c = f.Canvas;
    if (pt.PointType == TPointType::ptStarField) {
        if (f.Opt.ShowStarfield) c.PutPixel(pt.SX, pt.SY, pt.Color);
    } else if (pt.PointType == TPointType::ptEmpire && f.Opt.ShowEmpires) {
        // The name is 2.5 times the font size and is dropped at 6 pixels or less: FontSz 2 gives 5
        // and is skipped, while 3 gives 7.5.
        if (f.Sizes.FontSz * 2.5 <= 6) return;
        c.NoBrush();
        // For an empire point Color holds the empire's id, which picks both its name and its
        // colour.
        const auto id = static_cast<int32_t>(pt.Color);
        TMapLabel l;
        l.Text = f.Facts.EmpireName(id);
        l.Font = f.Opt.EmpireFont, l.Size = RoundPx(f.Sizes.FontSz * 2.5), l.Bold = true;
        l.Color = DarkenColor(EmpireColors(id), 50);
        l.Style = TMapLabel::Look::Haloed, l.Shadow = clr::White;
        l.Kind = TLabelKind::Empire, l.Tier = label_tier::Empire;
        l.Roam = 8 * l.Size;  // a name over a whole empire: anywhere near its middle
        // The label is centred above a point 3 pixels left of and 6 above the point, and its
        // anchor is a 6-pixel box round the point.
        l.X = pt.SX - 3, l.Y = pt.SY - 6, l.CentreX = true, l.AlignY = TMapLabel::VAlign::Above;
        l.Anchor = {pt.SX - 3, pt.SY - 3, 6, 6};
        f.Labels.Add(std::move(l));
    }
}

void TPointsLayer::Draw(TMapFrame& f, int rec, int p) {
    if (!f.Opt.ShowStarfield && !f.Opt.ShowEmpires) return;
    // An index outside FPoints draws nothing.
    if (rec < 0 || static_cast<size_t>(rec) >= f.Map.FPoints.size()) return;
    TLoc3D& pt = *f.Map.FPoints[static_cast<size_t>(rec)];
    if (pt.PointType == TPointType::ptNone || f.FailsNeighborhood(pt)) return;
    // Far points, at depth 32 or less, are drawn only when they are the player's own.
    if (p <= 32 && !f.Own(pt)) return;
    f.Place(pt);
    if (!f.OnScreen(pt)) return;
    TMapCanvas& c = f.Canvas;
    switch (pt.PointType) {
        case TPointType::ptProbe:
        case TPointType::ptSensorBuoy: {
            c.SetPen(pt.Color);
            c.NoBrush();
            // The pulse below cycles Size through 0..9, so the radius runs from 1 to 5.
            const int r = pt.Size / 2 + 1;
            c.Ellipse(pt.SX - r, pt.SY - r, pt.SX + r + 1, pt.SY + r + 1);
            break;
        }
        case TPointType::ptOldProbe:
            c.SetPen(pt.Color);
            c.NoBrush();
            c.Ellipse(pt.SX - 5, pt.SY - 5, pt.SX + 5, pt.SY + 5);
            c.PlainLine(pt.SX - 5, pt.SY - 5, pt.SX + 5, pt.SY + 5, pt.Color);
            c.PlainLine(pt.SX - 5, pt.SY + 4, pt.SX + 5, pt.SY - 6, pt.Color);
            // Returns rather than breaks, so old probes do not pulse.
            return;
        case TPointType::ptSpottedShip:
            c.NoPen();
            c.SetBrush(clr::Red);
            // A 4-pixel red disc.
            c.FillDisc(pt.SX - 2, pt.SY - 2, pt.SX + 2, pt.SY + 2, clr::Red);
            break;
        case TPointType::ptMinefield:
            DrawMinefield(f, pt, true, false);
            return;
        default:
            return;
    }
    // The pulse of probes, buoys and spotted ships.
    pt.Size = pt.Size >= 9 ? 0 : pt.Size + 1;
}

void DrawMinefield(TMapFrame& f, TLoc3D& pt, bool dotted, bool unit) {
    // The player's own minefields are skipped unless MinefieldsShowFriendly is set.
    if (f.Own(pt) && !f.Opt.MinefieldsShowFriendly) return;
    TMapCanvas& c = f.Canvas;
    // Each of the 27 points of the 3x3x3 cube round the centre lights with a chance of 1 in 25.
    // That is about one white pixel per call, at a different place each time as f.Random advances.
    std::uniform_int_distribution<int> one(0, 24);
    TLoc3D q;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k) {
                q.X = pt.X + i, q.Y = pt.Y + j, q.Z = pt.Z + k;
                f.Project(q);
                if (one(f.Random) == 0) c.PutPixel(q.SX, q.SY, clr::White);
            }
    // The cube's edges are drawn only when f.Scale exceeds 10.
    if (f.Scale <= 10) return;
    const TColor edge = DarkenColor(clr::Red, 50);
    TLoc3D corner[8];
    for (int n = 0; n < 8; ++n) {
        // Bits 1, 2 and 4 of n pick +2 or -2 on X, Y and Z, giving the cube's eight corners.
        corner[n].X = pt.X + ((n & 1) ? 2 : -2);
        corner[n].Y = pt.Y + ((n & 2) ? 2 : -2);
        corner[n].Z = pt.Z + ((n & 4) ? 2 : -2);
        f.Project(corner[n]);
    }
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Each corner joins the neighbour that differs in one unset bit, so each of the 12
            // edges is drawn once; corner 0 links to corners 1, 2 and 4.
            if (a & bit) continue;
            const TLoc3D &p1 = corner[a], &p2 = corner[a | bit];
            if (dotted) {
                // Dotted edges alternate with the map's background colour.
                c.DottedLine(p1.SX, p1.SY, p2.SX, p2.SY, edge, f.BackColor);
            } else {
                c.PlainLine(p1.SX, p1.SY, p2.SX, p2.SY, edge);
            }
        }
    if (unit) {
        // A unit's minefield also gets a 9-pixel disc in the owner's colours.
        c.SetPen(EmpireShadowColors(pt.Player));
        c.SetBrush(EmpireColors(pt.Player));
        c.Ellipse(pt.SX - 4, pt.SY - 4, pt.SX + 5, pt.SY + 5);
        c.NoBrush();
    }
}

}  // namespace ov
