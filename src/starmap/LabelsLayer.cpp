/*
 * Turns the scene's alert markers, leaders and free labels into entries of the frame's label list.
 * Each call checks the options, the record index and the depth, then projects the point. It adds a
 * TMapLabel with a priority tier and an anchor box, so the label placer, not this code, decides
 * where the text finally lands.
 */
#include "starmap/LabelsLayer.h"

#include <algorithm>

#include "config/MapOptions.h"
#include "scene/ThreeDScene.h"

namespace ov {

void TLabelsLayer::DrawMarker(TMapFrame& f, int rec, int p) {
    if (!f.Opt.MarkersShow || rec < 0 || static_cast<size_t>(rec) >= f.Map.FMarkers.size()) return;
    TLoc3D& m = *f.Map.FMarkers[static_cast<size_t>(rec)];
    if (m.PointType == TPointType::ptNone || f.FailsNeighborhood(m)) return;
    // Below depth 33 only the player's own markers go on; DrawLabel makes the same cut with p <=
    // 32.
    if (p < 33 && !f.Own(m)) return;
    f.Place(m);
    if (!f.OnScreen(m)) return;
    const bool leader = m.PointType == TPointType::ptLeader;
    if (leader && !f.Opt.ShowLeaders) return;
    TMapCanvas& c = f.Canvas;
    const TMapSizes& z = f.Sizes;
    // k grows with the unit size: SzUnit 15 gives k = 3, and anything up to 8 gives 0. The sign's
    // lower edge sits k + 3 pixels above the point.
    const int k = std::max((z.SzUnit - 6) / 3, 0);
    const int sign = f.MarkersSmall ? kSmallSign : kSign;
    const TRect box{m.SX - sign / 2, m.SY - k - 3 - sign, m.SX - sign / 2 + sign, m.SY - k - 3};
    if (!leader) c.Sprite("alert", box, 1.0, kNoTint);
    // o lifts the text by m.Size (with leaders shown) or m.ID rows of FontSz + 1 pixels each.
    const int o = (f.Opt.ShowLeaders ? m.Size : m.ID) * (z.FontSz + 1);
    if (f.Opt.MarkersShowText && z.FontSz > 5) {
        c.NoBrush();
        TMapLabel l;
        l.Text = m.Text;
        l.Font = f.In.FontName, l.Size = z.FontSz;
        l.Color = leader ? EmpireColors(m.Player) : clr::White;
        l.Style = TMapLabel::Look::Shadowed, l.Shadow = leader ? EmpireShadowColors(m.Player) : clr::Maroon;
        l.Kind = leader ? TLabelKind::Leader : TLabelKind::Marker;
        l.Tier = m.IsDataBitSet(dbSelected) ? label_tier::Selected
                 : f.Own(m)                 ? label_tier::Own
                                            : label_tier::Named;
        l.X = m.SX + 12, l.Y = m.SY - o - k - 18;
        l.Anchor = leader ? TLabelBox{m.SX - 3, m.SY - 3, 6, 6} : TLabelBox{box.Left, box.Top, sign, sign};
        f.Labels.Add(std::move(l));
    }
}

void TLabelsLayer::DrawLabel(TMapFrame& f, int rec, int p) {
    if (!f.Opt.SystemsLabels && !f.Opt.ShowUnitLabels) return;
    if (f.Sizes.FontSz < 6 || rec < 0 || static_cast<size_t>(rec) >= f.Map.FLabels.size()) return;
    TLoc3D& l = *f.Map.FLabels[static_cast<size_t>(rec)];
    if (l.PointType == TPointType::ptNone) return;
    if (p <= 32 && !f.Own(l)) return;
    f.Place(l);
    f.Canvas.NoBrush();
    TMapLabel t;
    t.Text = l.Text;
    t.Font = f.In.FontName, t.Size = f.Sizes.FontSz;
    t.Style = TMapLabel::Look::Shadowed, t.Shadow = clr::Black;
    t.Kind = TLabelKind::Label, t.Tier = f.Own(l) ? label_tier::Own : label_tier::Named;
    t.X = l.SX + 5, t.Y = l.SY - 14;
    t.Anchor = {l.SX - 3, l.SY - 3, 6, 6};
    f.Labels.Add(std::move(t));
}

}  // namespace ov
