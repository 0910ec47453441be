/*
 * Draws the scene's units onto the map frame, one icon per place. On the first Draw of a frame,
 * StackAt builds a table of places that counts the units at each and notes the first unit and the
 * first selected one; BeginFrame has to run at every frame's start so the table is built again.
 * Every unit at a place draws the same stack ticks, but only the chosen unit draws its icon, glow,
 * scan ring and labels. Units rejected before placing get failed screen points, so picking misses
 * them, and labels go to the frame's label list instead of straight onto the canvas.
 */
#include "starmap/UnitsLayer.h"

#include "config/MapOptions.h"
#include "game/GoodsTables.h"
#include "scene/ThreeDScene.h"
#include "starmap/PointsLayer.h"

namespace ov {

// Types without a case give an empty name, which Draw shows as a "?" label.
const char* UnitSpriteName(int32_t t) {
    switch (t) {
        case 1:
        case 6:
            return "ship-scout";
        case 2:
            return "ship-transport";
        case 3:
        case 7:
        case 13:
            return "ship-frigate";
        case 4:
            return "ship-cruiser";
        case 5:
            return "ship-runabout";
        case 8:
            return "space-plague";
        case 9:
            return "killer-robot";
        case 10:
            return "ship-starbase";
        case 11:
            return "sensor-buoy";
        default:
            return "";
    }
}

// Classes 1 to 5 set the icon size in Draw; unknown types count as class 2.
int UnitSpriteClass(int32_t t) {
    switch (t) {
        case 5:
            return 1;
        case 1:
        case 6:
        case 11:
            return 2;
        case 2:
        case 8:
            return 3;
        case 3:
        case 7:
        case 13:
        case 10:
        case 9:
            return 4;
        case 4:
            return 5;
        default:
            return 2;
    }
}

void TUnitsLayer::BeginFrame() {
    stacksBuilt_ = false;
}

const TUnitsLayer::UnitStack& TUnitsLayer::StackAt(const TMapFrame& f, const TLoc3D& u) {
    if (!stacksBuilt_) {
        stacksBuilt_ = true;
        // The table is reset for the current unit count before any place is added.
        stacks_.Reset(f.Map.FUnits.size());
        for (size_t i = 0; i < f.Map.FUnits.size(); ++i) {
            const TLoc3D& o = *f.Map.FUnits[i];
            if (o.PointType == TPointType::ptNone) continue;
            // At scale 10 or below, minefields are left out of the stacks and add no tick.
            if (o.PointType == TPointType::ptMinefield && f.Scale <= 10) continue;
            UnitStack& st = stacks_.Add(Place3{o.X, o.Y, o.Z});
            ++st.n;
            if (st.first < 0) st.first = static_cast<int>(i);
            if (st.selected < 0 && o.IsDataBitSet(dbSelected)) st.selected = static_cast<int>(i);
        }
    }
    // kNone has n 0 and first and selected -1; it is returned for a place that is not in the
    // table.
    static const UnitStack kNone;
    const UnitStack* st = stacks_.Find(Place3{u.X, u.Y, u.Z});
    return st ? *st : kNone;
}

bool TUnitsLayer::AnyDrawn(const TMapFrame& f) {
    // Example: at scale 2 no unit is drawn, whatever the options.
    return f.Scale >= 3 && f.Opt.ShowUnits;
}

void TUnitsLayer::Draw(TMapFrame& f, int rec, int p) {
    if (rec < 0 || static_cast<size_t>(rec) >= f.Map.FUnits.size()) return;
    TLoc3D& u = *f.Map.FUnits[static_cast<size_t>(rec)];
    if (u.PointType == TPointType::ptNone) return;
    // Units at depth 32 percent or less, toward the far side, are drawn only when they are the
    // viewer's own.
    if (!AnyDrawn(f) || f.FailsNeighborhood(u) || (p <= 32 && !f.Own(u))) {
        // Not drawn: the pointer finds nothing of it where it was last drawn.
        u.SX = u.SY = kProjectionFailed;
        return;
    }

    const UnitStack& st = StackAt(f, u);
    // Example: with three units at one place and the second one selected, that unit is shown; with
    // none selected, the first is; with an empty stack (kNone), the unit itself is.
    const int shown = st.selected >= 0 ? st.selected : st.first >= 0 ? st.first : rec;
    // The stack ticks are placed by the shown unit's Size, not by this unit's.
    const int32_t stackType = f.Map.FUnits[static_cast<size_t>(shown)]->Size;

    f.Place(u);
    // An off-screen unit returns after Place, keeping the screen point that Place set.
    if (!f.OnScreen(u)) return;
    if (u.PointType == TPointType::ptMinefield) {
        DrawMinefield(f, u, false, true);
        return;
    }
    TMapCanvas& c = f.Canvas;
    const TMapSizes& z = f.Sizes;
    int cx = u.SX, cy = u.SY;
    // When a system shares the point, the icon moves off by UnitIconOffset so it sits beside the
    // star.
    if (u.SystemHere >= 0) cx += z.UnitIconOffset, cy += z.UnitIconOffset;
    const bool own = f.Own(u);

    // A scan ring is drawn only for own units, when the option is on or the unit is the selected
    // one.
    if ((f.Opt.ShowUnitScanners || (u.ID != 0 && u.ID == f.Facts.SelUID)) && own) {
        const int32_t R = f.Facts.UnitScanRange(rec);
        if (R > 5) {
            const int r = f.RingRadius(u, R);
            c.NoBrush();
            // Five rings from width 4 down to 0, each darkened by 20 per width step, so the narrow
            // bright ring lies over wider dark ones.
            for (int w = 4; w >= 0; --w) {
                c.SetPen(DarkenColor(clr::Olive, 20.0 * w), w);
                c.Ellipse(u.SX - r, u.SY - r, u.SX + r + 1, u.SY + r + 1);
            }
        }
    }
    auto metrics = [&](int32_t type, int& W, int& H) {
        const int cls = UnitSpriteClass(type);
        // Example: class 4 at IconScale 1 gives a 24×18 box; class 1 gives 12×9.
        W = RoundPx(z.IconScale * (4 * cls + 8));
        H = RoundPx(z.IconScale * (3 * cls + 6));
    };
    if (st.n > 1) {
        int W = 0, H = 0;
        metrics(stackType, W, H);
        // The ticks are lifted by 1 to 3 pixels under type 4 and type 10 icons, by 2 for type 4 at
        // scale 6 and above.
        const int d = stackType == 4 ? (f.Scale < 6 ? -1 : -2) : stackType == 10 ? -3 : 0;
        const int y0 = cy + H / 2 + d;
        for (int k = 1; k <= st.n; ++k) {
            // Example: n = 3 puts the ticks at cx−3, cx and cx+3; n = 4 puts them at cx−6, cx−3,
            // cx and cx+3.
            const int x = cx + 3 * k - 3 * ((st.n + 2) / 2);
            c.PlainLine(x, y0, x, y0 + 5, clr::White);
        }
    }
    // Every unit of a stack draws the same ticks, but only the shown one goes on to its icon.
    if (shown != rec) return;

    int W = 0, H = 0;
    metrics(u.Size, W, H);
    const TRect box{cx - W / 2, cy - H / 2, cx - W / 2 + W, cy - H / 2 + H};
    const char* sprite = UnitSpriteName(u.Size);
    const TLabelBox icon{box.Left, box.Top, W, H};
    // The selected unit ranks above own units, and own units rank above the rest.
    const uint8_t tier = u.IsDataBitSet(dbSelected) || (u.ID != 0 && u.ID == f.Facts.SelUID)
                             ? label_tier::Selected
                         : own ? label_tier::Own
                               : label_tier::Named;
    if (!*sprite) {
        c.NoBrush();
        TMapLabel l;
        l.Text = "?";
        l.Font = f.In.FontName, l.Size = z.FontSz, l.Bold = true;
        l.Kind = TLabelKind::Unit, l.Tier = tier;
        l.X = cx - 2, l.Y = cy - 3;
        l.Anchor = icon;
        f.Labels.Add(std::move(l));
        return;
    }
    // A selected unit loses its glow and sprite during the flash phase, so it blinks; its labels
    // stay.
    if (!(u.IsDataBitSet(dbSelected) && f.BlinkFlash)) {
        c.Glow({box.Left - W / 20, cy - W / 6, box.Right + W / 20, cy + W / 3}, EmpireColors(u.Player), 230);
        c.Sprite(sprite, {box.Left, cy - W / 4, box.Left + W, cy - W / 4 + W / 2}, 1.0, kNoTint);
    }
    c.NoBrush();
    // Cargo is shown only for cycle category 1 with a type from 1 to 8, and a cargo of zero adds
    // no number.
    if (f.In.CycleCategory == 1 && f.In.CycleType >= 1 && f.In.CycleType <= 8) {
        const int32_t v = f.Facts.Goods->UnitCargo(rec, f.In.CycleType);
        if (v > 0) {
            TMapLabel l;
            l.Text = std::to_string(v);
            l.Font = "Tahoma", l.Size = 7;
            l.Kind = TLabelKind::Number, l.Tier = tier;
            l.X = box.Left + 7, l.Y = box.Bottom - 2;
            l.Anchor = icon;
            f.Labels.Add(std::move(l));
        }
    }
    // Unit names are left out when the font size is 5 or below.
    if (f.Opt.ShowUnitLabels && z.FontSz > 5) {
        TMapLabel l;
        l.Text = u.Text;
        l.Font = f.In.FontName, l.Size = z.FontSz;
        l.Color = clr::Grey;
        l.Style = TMapLabel::Look::Shadowed, l.Shadow = clr::Black;
        l.Kind = TLabelKind::Unit, l.Tier = tier;
        l.X = cx + W / 2 + 4, l.Y = cy - 2;
        l.Anchor = icon;
        f.Labels.Add(std::move(l));
    }
}

}  // namespace ov
