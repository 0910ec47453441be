#include "starmap/MapPainter.h"

#include <algorithm>
#include <latch>
#include <thread>

#include "game/SideThread.h"
#include "scene/ThreeDScene.h"
#include "session/GameState.h"

namespace ov {

namespace {
// Whether a second thread can run beside the painting one (asked of the system once, not on
// every frame).
bool TwoCores() {
    static const bool two = std::thread::hardware_concurrency() > 1;
    return two;
}
}  // namespace

TMapPainter::TMapPainter(GameState& g, const TMapOptions& options, const TMapInputs& inputs,
                         TSpriteBank& bank)
    : g_(g), map_(g.Map), opt_(options), in_(inputs), canvas_(bank), sideCanvas_(bank) {}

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
    const TProjection view(map_);
    f.View = &view;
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

void TMapPainter::ProjectObjects(TMapFrame& f, const StackTable& st, size_t begin, size_t end,
                                 ProjectionPart& part, bool oneThread) {
    const TProjection& view = *f.View;
    const int w = canvas_.Width(), h = canvas_.Height();
    const auto onMap = [w, h](const TScreenPt& p) {
        return !p.Known || (p.SX >= 0 && p.SX <= w && p.SY >= 0 && p.SY <= h);
    };
    const bool regions = opt_.ShowControlRegions && opt_.SystemsShow;
    const bool points = opt_.ShowStarfield || opt_.ShowEmpires;
    const bool markers = opt_.MarkersShow && in_.CycleType == 0;
    const bool units = TUnitsLayer::AnyDrawn(f);
    const std::array<const ThreeDScene::PointList*, 6> lists{nullptr,      &map_.FSystems, &map_.FPoints,
                                                             &map_.FUnits, &map_.FMarkers, &map_.FLabels};
    static_assert(stSystems == 1 && stPoints == 2 && stUnits == 3 && stMarkers == 4 && stLabels == 5);
    // In batches: the objects' places are gathered, projected four at a time, then looked at.
    for (size_t base = begin; base < end; base += kBatch) {
        const size_t stop = std::min(end, base + kBatch);
        size_t count = 0;
        const auto add = [&part, &count](int32_t x, int32_t y, int32_t z) {
            part.X[count] = x, part.Y[count] = y, part.Z[count] = z;
            return static_cast<uint16_t>(count++);
        };
        for (size_t id = base; id < stop; ++id) {
            const StackObject& o = st.Object(static_cast<uint32_t>(id));
            Slots& slot = part.Slot[id - base];
            slot.type = stRemoved;
            const ThreeDScene::PointList* list =
                o.ObType < lists.size() && o.Rec >= 0 ? lists[o.ObType] : nullptr;
            if (!list || static_cast<size_t>(o.Rec) >= list->size()) continue;
            TLoc3D& pt = *(*list)[static_cast<size_t>(o.Rec)];
            if (pt.PointType == TPointType::ptNone) continue;  // every layer passes over it
            slot.type = o.ObType;
            slot.rec = o.Rec;
            slot.obj = &pt;
            slot.at = slot.ring = kNoSlot;
            switch (o.ObType) {
                case stSystems:
                    if (!opt_.SystemsShow) continue;
                    slot.at = add(pt.X, pt.Y, pt.Z);
                    if (regions && pt.Player != 0 && !(opt_.SystemsHideMinor && pt.Size > 2) &&
                        !f.FailsNeighborhood(pt))
                        slot.ring = add(pt.X,
                                        static_cast<int32_t>(std::min<int64_t>(
                                            int64_t{pt.Y} + TSystemsLayer::RegionRange(pt), INT32_MAX)),
                                        pt.Z);
                    break;
                case stPoints:
                    if (points) slot.at = add(pt.X, pt.Y, pt.Z);
                    break;
                case stUnits:
                    if (units && !f.FailsNeighborhood(pt)) slot.at = add(pt.X, pt.Y, pt.Z);
                    break;
                case stMarkers:
                    if (markers) slot.at = add(pt.X, pt.Y, pt.Z);
                    break;
                default:
                    slot.at = add(pt.X, pt.Y, pt.Z);
                    break;
            }
        }
        view.FastBatch(part.X.data(), part.Y.data(), part.Z.data(), count, part.Out.data());
        const auto& out = part.Out;

        for (size_t id = base; id < stop; ++id) {
            const Slots& slot = part.Slot[id - base];
            if (slot.type == stRemoved) {
                marks_[id] = 0;
                continue;
            }
            TLoc3D& pt = *slot.obj;
            double perUnit = 1e9;  // unknown: any ring may reach the map
            TScreenPt at;
            if (slot.at != kNoSlot && out[slot.at].Known) {
                const TProjected& r = out[slot.at];
                at = {r.SX, r.SY, true};
                perUnit = r.PixelsPerUnit;
            }
            uint8_t mark = 0;
            int32_t player = 0, ring = 0;
            switch (slot.type) {
                case stSystems:
                    if (!opt_.SystemsShow) break;
                    // Every shown system has its screen point, on the map or not (picking reads
                    // it); written only when it moved, so that a still view leaves the scene as
                    // it was.
                    if (!at.Known) {
                        if (!oneThread) {
                            part.Later.push_back(static_cast<uint32_t>(id));
                            continue;
                        }
                        map_.Transform(pt);
                        at = {pt.SX, pt.SY, true};
                    }
                    if (pt.SX != at.SX || pt.SY != at.SY) pt.SX = at.SX, pt.SY = at.SY;
                    if (slot.ring != kNoSlot) {
                        // The disc's radius is its ring of range 18 at most: about 18 pixels a unit.
                        const double r = 18.0 * perUnit + 4;
                        if (r > 1e6 ||
                            (at.SX + r >= 0 && at.SX - r <= w && at.SY + r >= 0 && at.SY - r <= h)) {
                            mark |= kRegion;
                            player = pt.Player;
                            const TProjected& below = out[slot.ring];
                            if (!below.Known && !oneThread) {
                                part.Later.push_back(static_cast<uint32_t>(id));
                                continue;
                            }
                            ring = out[slot.at].Known && below.Known
                                       ? static_cast<int>(
                                             std::min<int64_t>(std::llabs(int64_t{at.SY} - below.SY), 100000))
                                       : f.RingRadius(pt, TSystemsLayer::RegionRange(pt));
                            part.LargestRing = std::max(part.LargestRing, ring);
                        }
                    }
                    if (onMap(at)) {
                        mark |= kDraw;
                        ++part.SystemsOnMap;
                        if (TSystemsLayer::JustASun(f, pt)) {
                            // Its record waits until the map turns out to have room for its sun.
                            part.Suns.push_back(
                                {static_cast<uint32_t>(id),
                                 {at.SX, at.SY, static_cast<uint8_t>(std::clamp(pt.Size, 1, 3)),
                                  TSystemsLayer::SunTintOf(pt.Color)}});
                            if (!(mark & kRegion)) {
                                marks_[id] = mark;
                                continue;
                            }
                        }
                    }
                    break;
                case stPoints:
                    if (!points) break;
                    if (onMap(at)) mark |= kDraw;
                    if (opt_.ShowEmpires && onMap(at) &&
                        (pt.PointType == TPointType::ptEmpire || pt.PointType == TPointType::ptStarField))
                        mark |= kEmpireName;
                    break;
                case stUnits:
                    if (slot.at == kNoSlot) {
                        // Not drawn: the pointer finds nothing of it where it was last drawn.
                        if (pt.SX != kProjectionFailed || pt.SY != kProjectionFailed)
                            pt.SX = pt.SY = kProjectionFailed;
                        break;
                    }
                    mark |= kDraw;  // it keeps its own screen point up to date
                    break;
                case stLabels:
                    mark |= kDraw;  // they keep their own screen points up to date
                    break;
                case stMarkers:
                    if (markers && onMap(at)) {
                        mark |= kDraw;
                        part.MarkersOnMap += pt.PointType == TPointType::ptMarker;
                    }
                    break;
                default:
                    break;
            }
            // Only the entries the walks visit are written.
            marks_[id] = mark;
            if (mark) screen_[id] = {&pt, at.SX, at.SY, slot.rec, player, ring, slot.type, at.Known};
        }
    }
}

void TMapPainter::ProjectScene(TMapFrame& f, const StackTable& st) {
    const size_t n = st.StackCount() < 0 ? 0 : static_cast<size_t>(st.StackCount()) + 1;
    screen_.resize(n);
    marks_.resize(n);
    for (ProjectionPart& part : parts_) {
        part.Suns.clear();
        part.Later.clear();
        part.SystemsOnMap = part.MarkersOnMap = 0;
        part.LargestRing = 0;
    }
    if (n >= TwoThreadsFrom && TwoCores()) {
        const size_t half = n / 2 / kBatch * kBatch;
        SideThread second;
        second.Start([&] { ProjectObjects(f, st, half, n, parts_[1], false); });
        ProjectObjects(f, st, 0, half, parts_[0], false);
        second.Join();
        // The few objects the fast projection could not place, one by one on this thread.
        for (ProjectionPart& part : parts_)
            for (size_t i = 0; i < part.Later.size(); ++i)
                ProjectObjects(f, st, part.Later[i], part.Later[i] + 1, parts_[0], true);
    } else {
        ProjectObjects(f, st, 0, n, parts_[0], true);
    }
    justSuns_.clear();
    int64_t systemsOnMap = 0, markersOnMap = 0;
    for (const ProjectionPart& part : parts_) {
        justSuns_.insert(justSuns_.end(), part.Suns.begin(), part.Suns.end());
        systemsOnMap += part.SystemsOnMap;
        markersOnMap += part.MarkersOnMap;
    }
    if (!parts_[0].Later.empty() || !parts_[1].Later.empty())
        std::sort(justSuns_.begin(), justSuns_.end(),
                  [](const JustASun& a, const JustASun& b) { return a.Id < b.Id; });
    const int w = canvas_.Width(), h = canvas_.Height();
    // Every sun at its smallest (6 pixels) and more of them than the map has room for: the
    // suns that are nothing else become points, drawn in one batch.
    constexpr int kSmallestSun = 6;
    f.SystemsAsPoints =
        Sizes.SzUnit == kSmallestSun && systemsOnMap * kSmallestSun * kSmallestSun > int64_t{w} * h;
    for (const JustASun& sun : justSuns_) {
        if (f.SystemsAsPoints) {
            marks_[sun.Id] &= static_cast<uint8_t>(~kDraw);
        } else if (!(marks_[sun.Id] & kRegion)) {
            const int32_t rec = st.Object(sun.Id).Rec;
            screen_[sun.Id] = {map_.FSystems[static_cast<size_t>(rec)].get(),
                               sun.Pt.X,
                               sun.Pt.Y,
                               rec,
                               0,
                               0,
                               stSystems,
                               true};
        }
    }
    // Likewise the markers' signs, when they alone would cover more than the map.
    f.MarkersSmall = markersOnMap * TLabelsLayer::kSign * TLabelsLayer::kSign > int64_t{w} * h;
}

void TMapPainter::ListVisited(const StackTable::Table& table) {
    // The one pass that jumps about the marks: the walks then read this list in order.
    visited_.clear();
    const size_t count = table.order.size();
    const uint32_t* order = table.order.data();
    const uint8_t* marks = marks_.data();
    pctById_.resize(marks_.size());
    uint8_t* pct = pctById_.data();
    for (size_t i = 0; i < count; ++i) {
        pct[order[i]] = table.pct[i];
        if (const uint8_t m = marks[order[i]]) visited_.push_back({order[i], table.pct[i], m});
    }
}

template <bool withObjects, typename Fn>
void TMapPainter::Walk(uint8_t bit, Fn fn) {
    // The objects lie all over memory: their entries a few steps ahead are asked for now, the
    // objects themselves a little nearer.
    constexpr size_t kEntryAhead = 16, kObjectAhead = 6;
    const size_t count = visited_.size();
    const Visited* v = visited_.data();
    for (size_t i = 0; i < count; ++i) {
        if (i + kEntryAhead < count && (v[i + kEntryAhead].Marks & bit))
            __builtin_prefetch(&screen_[v[i + kEntryAhead].Id]);
        if constexpr (withObjects)
            if (i + kObjectAhead < count && (v[i + kObjectAhead].Marks & bit))
                __builtin_prefetch(screen_[v[i + kObjectAhead].Id].Obj);
        if (v[i].Marks & bit) fn(screen_[v[i].Id], v[i].Pct);
    }
}

void TMapPainter::DrawScene(TMapFrame& f) {
    points_.DrawStarfield(f);

    const StackTable& st = map_.Stack;
    if (st.StackCount() < 0) {
        lines_.Draw(f);
        return;
    }
    const StackTable::Table& table = st.TableFor(map_.XRot);
    ProjectScene(f, st);
    // A large scene is drawn on two threads where it can be: the lines are projected on the
    // second while this one lists the entries the walks visit, then the control regions, the
    // lines and the systems that are points are drawn by both, each into half the rows.
    const size_t objects = static_cast<size_t>(st.StackCount()) + 1;
    const bool twoThreads = (objects >= TwoThreadsFrom || map_.FLines.size() >= TwoThreadsFrom) && TwoCores();
    const bool inRows = twoThreads && canvas_.DrawsInRows();
    const bool regions = opt_.ShowControlRegions && opt_.SystemsShow;
    // The regions' discs are stamped where they are small enough (QPainter draws larger ones).
    const bool regionsInRows =
        inRows && regions &&
        2 * int64_t{std::max(parts_[0].LargestRing, parts_[1].LargestRing)} - 3 <= TDiscStamps::kLargest;
    const auto fillRegions = [this](TMapFrame& rf) {
        // Each thread with a layer of its own: the layer keeps the regions' colours.
        TSystemsLayer& layer = rf.PixelsOnly ? sideSystems_ : systems_;
        Walk<false>(kRegion, [&](const ObjectOnScreen& e, int p) {
            layer.FillRegion(rf, e.SX, e.SY, e.Ring, e.Player, p);
        });
    };
    if (regions) canvas_.NoPen();  // for the discs QPainter draws
    {
        SideThread side;
        std::latch listed(1);
        if (twoThreads) {
            side.Start([&] {
                lines_.Project(f, false);
                if (!regionsInRows) return;
                listed.wait();
                TMapFrame rf = RowsOnSide(f);
                fillRegions(rf);
            });
        } else {
            lines_.Project(f, true);
        }
        {
            // The second thread waits for the list even when this one leaves by an exception.
            const struct Listed {
                std::latch& l;
                ~Listed() { l.count_down(); }
            } done{listed};
            ListVisited(table);
        }
        if (regionsInRows) {
            const RowsHere top(canvas_, 0, canvas_.Height() / 2);
            fillRegions(f);
            side.Join();
            // A disc too large to stamp: every region again on the whole picture, in order, which
            // leaves each pixel as if they had never been drawn in rows.
            if (canvas_.MissedDisc() || sideCanvas_.MissedDisc()) {
                canvas_.AllRows();
                fillRegions(f);
            }
        } else {
            side.Join();
            if (regions) fillRegions(f);
        }
    }
    // Control regions: the canvas's brush as if every region had gone through it, the last one's
    // colour.
    if (regions) {
        for (size_t i = table.order.size(); i-- > 0;) {
            const StackObject& o = st.Object(table.order[i]);
            TColor brush = 0;
            if (o.ObType == stSystems && systems_.RegionBrush(f, o.Rec, table.pct[i], brush)) {
                canvas_.SetBrush(brush);
                break;
            }
        }
    }
    // Empire names.
    if (opt_.ShowEmpires) {
        Walk<true>(kEmpireName, [&](const ObjectOnScreen& e, int) {
            const TScreenPt here = e.Pt();
            f.Here = &here;
            points_.DrawNameOrStar(f, *map_.FPoints[static_cast<size_t>(e.Rec)]);
        });
        f.Here = nullptr;
    }
    // The lines, then the systems that are points on a crowded map.
    if (lines_.Prepare(f) && inRows) {
        InRows(f, [this](TMapFrame& rf) { lines_.DrawShown(rf); });
    } else {
        lines_.DrawShown(f);
    }
    if (f.SystemsAsPoints) {
        sunPoints_.clear();
        for (const JustASun& sun : justSuns_)
            if (pctById_[sun.Id] >= 20) sunPoints_.push_back(sun.Pt);  // else too far back
        if (inRows && systems_.PreparePoints(f, sunPoints_)) {
            InRows(f, [this](TMapFrame& rf) { systems_.DrawPointRows(rf); });
        } else {
            systems_.DrawPoints(f, sunPoints_);
        }
    }
    // Objects, far to near.
    Walk<true>(kDraw, [&](const ObjectOnScreen& e, int p) {
        if (e.Type == stSystems && p < 20) return;  // too far back to be drawn
        const TScreenPt here = e.Pt();
        f.Here = &here;
        DrawObject(f, e.Type, e.Rec, p);
    });
    f.Here = nullptr;
}

TMapFrame TMapPainter::RowsOnSide(const TMapFrame& f) {
    sideCanvas_.BeginRows(canvas_, canvas_.Height() / 2, canvas_.Height());
    return f.PixelsOn(sideCanvas_);
}

template <typename Fn>
void TMapPainter::InRows(TMapFrame& f, Fn fn) {
    SideThread side;
    side.Start([&] {
        TMapFrame rf = RowsOnSide(f);
        fn(rf);
    });
    const RowsHere top(canvas_, 0, canvas_.Height() / 2);
    fn(f);
    side.Join();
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

}  // namespace ov
