#include "starmap/LabelsLayer.h"

#include <algorithm>

#include "config/MapOptions.h"
#include "scene/ThreeDScene.h"

namespace ov {

void TLabelsLayer::DrawMarker(TMapFrame& f, int rec, int p) {
    if (!f.Opt.MarkersShow || rec < 0 || static_cast<size_t>(rec) >= f.Map.FMarkers.size()) return;
    TLoc3D& m = *f.Map.FMarkers[static_cast<size_t>(rec)];
    if (m.PointType == TPointType::ptNone || f.FailsNeighborhood(m)) return;
    if (p < 33 && !f.Own(m)) return;
    f.Map.Transform(m);
    if (!f.OnScreen(m)) return;
    const bool leader = m.PointType == TPointType::ptLeader;
    if (leader && !f.Opt.ShowLeaders) return;
    TMapCanvas& c = f.Canvas;
    const TMapSizes& z = f.Sizes;
    const int k = std::max((z.SzUnit - 6) / 3, 0);
    if (!leader) c.Sprite("alert", {m.SX - 9, m.SY - k - 21, m.SX + 9, m.SY - k - 3}, 1.0, kNoTint);
    const int o = (f.Opt.ShowLeaders ? m.Size : m.ID) * (z.FontSz + 1);
    if (f.Opt.MarkersShowText && z.FontSz > 5) {
        c.NoBrush();
        c.SetFont(f.In.FontName, z.FontSz);
        c.TextOut(m.SX + 13, m.SY - o - k - 17, m.Text, leader ? EmpireShadowColors(m.Player) : clr::Maroon);
        c.TextOut(m.SX + 12, m.SY - o - k - 18, m.Text, leader ? EmpireColors(m.Player) : clr::White);
    }
}

void TLabelsLayer::DrawLabel(TMapFrame& f, int rec, int p) {
    if (!f.Opt.SystemsLabels && !f.Opt.ShowUnitLabels) return;
    if (f.Sizes.FontSz < 6 || rec < 0 || static_cast<size_t>(rec) >= f.Map.FLabels.size()) return;
    TLoc3D& l = *f.Map.FLabels[static_cast<size_t>(rec)];
    if (l.PointType == TPointType::ptNone) return;
    if (p <= 32 && !f.Own(l)) return;
    f.Map.Transform(l);
    TMapCanvas& c = f.Canvas;
    c.SetFont(f.In.FontName, f.Sizes.FontSz);
    c.NoBrush();
    c.TextOut(l.SX + 6, l.SY - 13, l.Text, clr::Black);
    c.TextOut(l.SX + 5, l.SY - 14, l.Text, clr::White);
}

}  // namespace ov
