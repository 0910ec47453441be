/*
 * Draws the marks that sit over one map frame's finished scene: the change marks since the
 * previous turn, the aimed probe, buoy or minefield target, the world origin marker, the display
 * cycle's caption and the fixed texts. Shapes go straight onto f.Canvas. Every text instead goes
 * through Fixed as an overlay label added to f.Labels, so the canvas font set before a text only
 * serves to measure it with TextWidth. Several methods end by resetting the pen to white or the
 * brush to none.
 */
#include "starmap/OverlaysLayer.h"

#include <cstdio>

#include "config/MapOptions.h"
#include "game/Fields.h"  // Distance3D
#include "scene/ThreeDScene.h"
#include "starmap/PointsLayer.h"

namespace ov {

namespace {

/// A text of the map's own at a fixed place, font size 10.
void Fixed(TMapFrame& f, int x, int y, std::string text, TColor colour) {
    TMapLabel l;
    l.Text = std::move(text);
    l.Font = f.In.FontName, l.Size = 10;
    l.Color = colour;
    l.Kind = TLabelKind::Overlay, l.Fixed = true;
    l.X = x, l.Y = y;
    // The anchor is a one-pixel box at the text's own point (x, y).
    l.Anchor = {x, y, 1, 1};
    f.Labels.Add(std::move(l));
}

}  // namespace

void TOverlaysLayer::DrawChangeMarks(TMapFrame& f) {
    // No marks means nothing to project or draw.
    if (f.In.ChangeMarks.empty()) return;
    TMapCanvas& c = f.Canvas;
    constexpr TColor kNew = 0x40E040, kGone = 0x4040F0, kTrail = 0x707070;
    // Projects a world place to screen coordinates SX and SY through a throwaway generic point.
    const auto screen = [&f](const Place3& p) {
        TLoc3D l(p[0], p[1], p[2], "", 0, 0, 0, 0, TPointType::ptGeneric);
        f.Project(l);
        return l;
    };
    // Accepts points within 20 pixels outside the canvas: on an 800 by 600 canvas SX must lie in
    // -19..819 and SY in -19..619.
    const auto inside = [&c](const TLoc3D& l) {
        return l.SX > -20 && l.SY > -20 && l.SX < c.Width() + 20 && l.SY < c.Height() + 20;
    };
    c.NoBrush();
    for (const TChangeMark& m : f.In.ChangeMarks) {
        const TLoc3D to = screen(m.To), from = screen(m.From);
        switch (m.What) {
            case TChangeMark::Kind::Moved:
                // Faint: two pixels of every four, over whatever lies below.
                c.Walk(from.SX, from.SY, to.SX, to.SY, [&c](int64_t k, int x, int y) {
                    // k is the step along the line from the old place. Steps 0 and 1 of each four
                    // are drawn and 2 and 3 skipped, and the trail is walked without the inside
                    // test.
                    if (k % 4 < 2) c.PutPixel(x, y, kTrail);
                });
                if (inside(to)) {
                    c.SetPen(kNew);
                    // A 9-pixel box round the new place, the small ring of a moved object.
                    c.Ellipse(to.SX - 4, to.SY - 4, to.SX + 5, to.SY + 5);
                }
                break;
            case TChangeMark::Kind::New:
                if (!inside(to)) break;
                c.SetPen(kNew, 2);
                // A 2-pixel pen and a 15-pixel box make a new object's ring larger than a moved
                // one's.
                c.Ellipse(to.SX - 7, to.SY - 7, to.SX + 8, to.SY + 8);
                break;
            case TChangeMark::Kind::Gone:
                if (!inside(from)) break;
                // Two diagonals of about 11 pixels cross at the old place.
                c.PlainLine(from.SX - 5, from.SY - 5, from.SX + 6, from.SY + 6, kGone);
                c.PlainLine(from.SX - 5, from.SY + 5, from.SX + 6, from.SY - 6, kGone);
                break;
        }
    }
    c.SetPen(clr::White);
}

void TOverlaysLayer::DrawProbeTarget(TMapFrame& f) {
    if (!f.In.ProbeAiming || !f.In.ProbeTarget) return;
    TMapCanvas& c = f.Canvas;
    // A copy, so projecting it leaves the stored target unchanged.
    TLoc3D t = *f.In.ProbeTarget;
    f.Project(t);
    // The target sprite fills a 19-pixel square centred on the projected point.
    c.Sprite("target", {t.SX - 10, t.SY - 10, t.SX + 9, t.SY + 9}, 1.0, kNoTint);
    // The pen is white and solid by default. With a unit selected and a target of Size 5, a
    // distance of 12 exceeds 10 and switches to the dotted grey pen.
    c.SetPen(clr::White);
    c.NoBrush();
    // Dotted when the target is out of the selected unit's reach.
    if (f.Facts.SelUID != 0 &&
        2.0 * t.Size < Distance3D(f.In.CurrentLocX, f.In.CurrentLocY, f.In.CurrentLocZ, t.X, t.Y, t.Z))
        c.SetPen(clr::Grey, 1, Qt::DotLine);
    // Probes and buoys get a ring whose radius f.RingRadius derives from Size; any other target is
    // drawn as a dotted minefield without the owner's disc.
    if (t.PointType == TPointType::ptProbe || t.PointType == TPointType::ptSensorBuoy) {
        const int r = f.RingRadius(t, t.Size);
        c.Ellipse(t.SX - r, t.SY - r, t.SX + r + 1, t.SY + r + 1);
    } else {
        DrawMinefield(f, t, true, false);
    }
    c.SetPen(clr::White);
}

void TOverlaysLayer::DrawOrigin(TMapFrame& f) {
    TMapCanvas& c = f.Canvas;
    TLoc3D o(0, 0, 0, "", 0, 0, 0, 0, TPointType::ptGeneric);
    f.Project(o);
    c.SetBrush(clr::Red);
    const int x = o.SX, y = o.SY;
    c.SetPen(0x000040);
    // Three nested rings on a red brush, in boxes of 11, 9 and 7 pixels, each with its own pen.
    c.Ellipse(x - 5, y - 5, x + 6, y + 6);
    c.SetPen(clr::Maroon);
    c.Ellipse(x - 4, y - 4, x + 5, y + 5);
    c.SetPen(0x0000C0);
    c.Ellipse(x - 3, y - 3, x + 4, y + 4);
    c.NoBrush();
}

void TOverlaysLayer::DrawCycleCaption(TMapFrame& f) {
    TMapCanvas& c = f.Canvas;
    c.NoBrush();
    const std::string& name = f.Facts.CycleName;
    // Without a caption name nothing is drawn, but the brush is cleared either way.
    if (name.empty()) return;
    c.SetFont(f.In.FontName, 10);
    const int category = f.In.CycleCategory;
    // Category 1 is white, 2 aqua, and any other value lime.
    const TColor colour = category == 1 ? clr::White : category == 2 ? clr::Aqua : clr::Lime;
    // Right-aligned 5 pixels from the right edge and 20 above the bottom; the font is set first so
    // TextWidth measures in it.
    Fixed(f, c.Width() - c.TextWidth(name) - 5, c.Height() - 20, name, colour);
}

void TOverlaysLayer::DrawTexts(TMapFrame& f) {
    TMapCanvas& c = f.Canvas;
    const TMapInputs& in = f.In;
    c.NoBrush();
    if (f.Facts.OrdersModified) {
        c.SetFont(in.FontName, 10);
        // An asterisk in the top-left corner while the orders have changes.
        Fixed(f, 5, 5, "*", clr::White);
    }
    // The note on the orders goes below the online lines, or alone at the top before the
    // mailbox's game list is known.
    int noteTop = 5;
    if (!in.OnlineStatus.empty()) {
        c.SetFont(in.FontName, 10);
        // Three lines, right-aligned 10 pixels from the edge at y 5, 20 and 35, which is why the
        // note then drops to 50.
        const std::string lines[3] = {
            "Turn Due: " + f.Facts.TurnDue, in.OnlineStatus,
            in.OrdersSent ? "Your turn has been submitted" : "Your turn has NOT been submitted"};
        for (int i = 0; i < 3; ++i)
            Fixed(f, c.Width() - c.TextWidth(lines[i]) - 10, 5 + 15 * i, lines[i], clr::White);
        noteTop = 50;
    }
    if (!in.OrdersNote.empty()) {
        c.SetFont(in.FontName, 10);
        Fixed(f, c.Width() - c.TextWidth(in.OrdersNote) - 10, noteTop, in.OrdersNote, clr::Yellow);
    }
    if (f.Opt.DebugMode) {
        c.SetFont(in.FontName, 10);
        char scale[48];
        // Two decimals, so a scale of 1.5 shows as 1.50.
        std::snprintf(scale, sizeof scale, "%.2f", static_cast<double>(f.Map.FScale));
        // The debug lines run down the left side every 20 pixels, from y 5 to 105.
        Fixed(f, 5, 5, "Font: " + std::to_string(f.Sizes.FontSz), clr::White);
        Fixed(f, 5, 25, std::string("Scale: ") + scale, clr::White);
        Fixed(f, 5, 45, "XRot: " + std::to_string(f.Map.XRot), clr::White);
        Fixed(f, 5, 65, "Desktop Rect: " + in.DesktopRect, clr::White);
        Fixed(f, 5, 85, "WorkArea Rect: " + in.WorkAreaRect, clr::White);
        Fixed(f, 5, 105, "Monitors: " + std::to_string(in.MonitorCount), clr::White);
    }
}

}  // namespace ov
