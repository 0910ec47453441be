#include "starmap/MapPainter.h"

#include <exception>

#include "scene/ThreeDScene.h"
#include "session/GameState.h"

namespace ov {

TMapPainter::TMapPainter(GameState& g, const TMapOptions& options, const TMapInputs& inputs,
                         TSpriteBank& bank)
    : g_(g), map_(g.Map), opt_(options), in_(inputs), canvas_(bank) {}

TMapPainter::Errors TMapPainter::Paint(QImage& back) {
    Errors errors;
    if (in_.Loading) return errors;
    AnimPhase = (AnimPhase + 1) % 4;
    Sizes = MapSizesFor(map_.FScale);
    facts_.Refresh(g_, opt_, in_);
    units_.BeginFrame();
    canvas_.Begin(back, BackColor);
    labels_.Begin(opt_.DrawEveryLabel);
    TMapFrame f{canvas_,     map_,      opt_,      in_,        facts_,    labels_, Sizes,
                map_.FScale, AnimPhase, BlinkSlow, BlinkFlash, BackColor, Random};
    try {
        DrawScene(f);
        try {
            lines_.DrawTransferIcons(f);
        } catch (const std::exception& e) {
            errors.Icons = std::string("DrawLines: ") + e.what();
        }
        overlays_.DrawChangeMarks(f);
        overlays_.DrawProbeTarget(f);
        overlays_.DrawOrigin(f);
        overlays_.DrawCycleCaption(f);
    } catch (const std::exception& e) {
        errors.Layers = e.what();
    } catch (...) {
        errors.Layers = "Unknown error";
    }
    overlays_.DrawTexts(f);
    // The texts last, placed so that none covers another (unless every label is drawn as is).
    try {
        labels_.Finish();
    } catch (const std::exception& e) {
        if (errors.Layers.empty()) errors.Layers = e.what();
    }
    canvas_.End();
    return errors;
}

void TMapPainter::DrawScene(TMapFrame& f) {
    points_.DrawStarfield(f);

    const StackTable& st = map_.Stack;
    if (st.StackCount() < 0) {
        lines_.Draw(f);
        return;
    }
    const StackTable::Table& table = st.TableFor(map_.XRot);
    const size_t count = table.order.size();

    // Control regions.
    if (opt_.ShowControlRegions && opt_.SystemsShow) {
        canvas_.NoPen();
        TColor brush = 0;
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            Prefetch(st, table.order, i);
            const StackObject& o = st.Object(table.order[i]);
            if (o.ObType == stSystems) any |= systems_.DrawRegion(f, o.Rec, table.pct[i], brush);
        }
        if (any) canvas_.SetBrush(brush);  // the canvas's brush as if every region had gone through it
    }
    // Empire names.
    if (opt_.ShowEmpires) {
        for (size_t i = 0; i < count; ++i) {
            const StackObject& o = st.Object(table.order[i]);
            if (o.ObType == stPoints && o.Rec >= 0 && static_cast<size_t>(o.Rec) < map_.FPoints.size())
                points_.DrawNameOrStar(f, *map_.FPoints[static_cast<size_t>(o.Rec)]);
        }
    }
    lines_.Draw(f);
    // Objects, far to near. (The table may be rebuilt by a lookup of another rotation; it is
    // not: only the current rotation is asked for during a paint.)
    for (size_t i = 0; i < count; ++i) {
        Prefetch(st, table.order, i);
        const StackObject& o = st.Object(table.order[i]);
        if (o.ObType != stRemoved) DrawObject(f, o.ObType, o.Rec, table.pct[i]);
    }
}

void TMapPainter::DrawObject(TMapFrame& f, uint8_t obType, int rec, int p) {
    switch (obType) {
        case stSystems:
            systems_.Draw(f, rec, p);
            break;
        case stPoints:
            points_.Draw(f, rec, p);
            break;
        case stUnits:
            units_.Draw(f, rec, p);
            break;
        case stMarkers:
            if (in_.CycleType == 0) markers_.DrawMarker(f, rec, p);
            break;
        case stLabels:
            markers_.DrawLabel(f, rec, p);
            break;
        default:
            break;
    }
}

void TMapPainter::Prefetch(const StackTable& st, const std::vector<uint32_t>& order, size_t i) const {
    // The depth order jumps about in memory: the table entry, the list's slot and the object
    // itself are asked for in turn, a few steps ahead of their use.
    if (i + 3 * kAhead < order.size()) __builtin_prefetch(&st.Object(order[i + 3 * kAhead]));
    if (i + 2 * kAhead < order.size()) {
        const StackObject& o = st.Object(order[i + 2 * kAhead]);
        if (const ThreeDScene::PointList* list = ListOf(o); list && static_cast<size_t>(o.Rec) < list->size())
            __builtin_prefetch(&(*list)[static_cast<size_t>(o.Rec)]);
    }
    if (i + kAhead < order.size()) {
        const StackObject& o = st.Object(order[i + kAhead]);
        if (const ThreeDScene::PointList* list = ListOf(o); list && static_cast<size_t>(o.Rec) < list->size())
            __builtin_prefetch((*list)[static_cast<size_t>(o.Rec)].get());
    }
}

const ThreeDScene::PointList* TMapPainter::ListOf(const StackObject& o) const {
    if (o.Rec < 0) return nullptr;
    switch (o.ObType) {
        case stSystems:
            return &map_.FSystems;
        case stPoints:
            return &map_.FPoints;
        case stUnits:
            return &map_.FUnits;
        case stMarkers:
            return &map_.FMarkers;
        case stLabels:
            return &map_.FLabels;
        default:
            return nullptr;
    }
}

}  // namespace ov
