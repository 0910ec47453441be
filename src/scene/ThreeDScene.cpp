/*
 * Holds the objects of a map that turns about its vertical axis (systems, points, units, markers,
 * labels and lines) and projects them onto the screen. The ID maps, the place index, the chains of
 * markers sharing a place and the depth tables all refer to objects by their index in their list,
 * so deleting a point or marker marks it ptNone instead of erasing it. View setters store a value
 * and repaint. Projection turns a point about the rotational centre with one of 180 fixed
 * matrices, scales it and puts it in perspective from the observation point, trying double
 * precision first and long double when that answer is uncertain.
 */
#include "scene/ThreeDScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Set only for GCC-compatible x86-64 builds; FastBatch still checks at run time that the CPU has
// AVX2 before taking the vector path.
#define OV_PROJECT_AVX2 1
#endif

#include "game/Colors.h"
#include "game/Fields.h"
#include "game/Vocabulary.h"

namespace ov {

namespace {

// Entry i turns the ground plane by 2i degrees about the vertical axis (i = 90 is half a turn, 180
// a full one); entry 0 stays all zero and Model never returns it. As Transform reads them, the
// turned x is dx M[0] + dz M[8], the turned z is dx M[2] + dz M[10], and y passes through M[5] =
// 1.
std::array<Matrix4, 181> MakeModel() {
    std::array<Matrix4, 181> m{};
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int i = 1; i <= 180; ++i) {
        // The angle in radians for 2i degrees: i = 45 gives pi / 2.
        const long double theta = pi * (2.0L * i) / 180.0L;
        // Computed in long double, then rounded to float, so the stored entries are single
        // precision and rotations i and i + 90 need not hold exactly negated values.
        const float c = static_cast<float>(std::cos(theta));
        const float s = static_cast<float>(std::sin(theta));
        Matrix4& a = m[i];
        a.fill(0.0f);
        a[0 * 4 + 0] = c;
        a[0 * 4 + 2] = -s;
        a[2 * 4 + 0] = s;
        a[2 * 4 + 2] = c;
        a[1 * 4 + 1] = 1;
        a[3 * 4 + 3] = 1;
    }
    return m;
}

// trunc into 32 bits; false when the value is not finite or does not fit.
bool TruncChecked(long double v, int32_t& out) {
    // Infinities and NaN are rejected first, since trunc passes them through and casting them to
    // an integer is undefined.
    if (!std::isfinite(v)) return false;
    const long double t = std::trunc(v);
    // Compared after truncation, so -2147483648.9 truncates to -2147483648 and fits, and
    // 2147483647.5 truncates to 2147483647 and fits too.
    if (t > 2147483647.0L || t < -2147483648.0L) return false;
    out = static_cast<int32_t>(t);
    return true;
}

std::string General(double v) {
    char buf[64];
    // Fifteen significant digits; this and Fixed8 only format values for the projection error
    // line.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string Fixed8(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.8f", v);
    return buf;
}

}  // namespace

// Moves a rotation index in 1..180 by delta steps, wrapping around: 180 + 1 gives 1 and 1 - 3
// gives 178. The sum is taken in 64 bits so a delta near the int32 limits cannot overflow, and the
// C++ remainder keeps the sign of the dividend, hence the correction below.
int32_t WrapRotation(int32_t index, int32_t delta) {
    int64_t v = (int64_t{index} - 1 + delta) % 180;
    if (v < 0) v += 180;
    return static_cast<int32_t>(v + 1);
}

const Matrix4& ThreeDScene::Model(int index) {
    // Built once on first use; function-local static initialization is thread-safe in C++11, which
    // matters because the depth tables read these matrices from a worker thread.
    static const std::array<Matrix4, 181> kModel = MakeModel();
    // Out-of-range rotations are clamped: 0 and negatives read rotation 1, anything above 180
    // reads 180.
    return kModel[static_cast<size_t>(std::clamp(index, 1, 180))];
}

// Projection failures go to AppendErrorLine unless the caller replaces OnProjectionError.
ThreeDScene::ThreeDScene() : OnProjectionError(AppendErrorLine) {}

// ---------------------------------------------------------------- building

void ThreeDScene::AddPoint(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz,
                           int32_t Plr, TPointType Typ) {
    // Points carry no ID (0); the Size given is stored as is.
    FPoints.emplace_back(X1, Y1, Z1, std::move(Txt), Clr, Sz, 0, Plr, Typ);
}

void ThreeDScene::AddLabel(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz,
                           int32_t Ident) {
    // For a label the Ident goes in the ID slot and the player is 0.
    FLabels.emplace_back(X1, Y1, Z1, std::move(Txt), Clr, Sz, Ident, 0, TPointType::ptGeneric);
}

void ThreeDScene::AddSystem(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz,
                            int32_t Ident, int32_t Plr, TPointType PtType) {
    const int idx = static_cast<int>(FSystems.size());
    FSystems.emplace_back(X1, Y1, Z1, std::move(Txt), Clr, Sz, Ident, Plr, PtType);
    // A placeholder of kind ptNone (a system the map does not show) is never found.
    if (PtType != TPointType::ptNone) systemById_.TryEmplace(static_cast<uint32_t>(Ident), idx);
    // The place index is extended in step only when it is built and already covers every earlier
    // system (its count equals this index); otherwise it stays stale and SystemsAt rebuilds it on
    // the next lookup. Systems of kind ptNone are indexed by place too; the lookups skip them.
    if (systemsAtBuilt_ && systemsAtCount_ == static_cast<size_t>(idx)) {
        systemsAt_[Place3{X1, Y1, Z1}].push_back(idx);
        systemsAtCount_ = FSystems.size();
    }
}

void ThreeDScene::AddUnit(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz,
                          int32_t Ident, int32_t Plr) {
    const int idx = static_cast<int>(FUnits.size());
    // Size 12 marks a minefield; every other size is a ship.
    const TPointType kind = Sz == 12 ? TPointType::ptMinefield : TPointType::ptShip;
    FUnits.emplace_back(X1, Y1, Z1, std::move(Txt), Clr, Sz, Ident, Plr, kind);
    // Keyed by the unit's ID, valued by its index in FUnits, which FindUnitRecByID reads back.
    unitById_.TryEmplace(static_cast<uint32_t>(Ident), idx);
}

void ThreeDScene::AddMarker(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t /*Sz*/,
                            int32_t Plr, TPointType Typ) {
    // Markers at one place form a chain through nextMarkerHere_, from here.first to here.last in
    // the order they were added; live and liveNotLeaders count the chain's markers that are not
    // ptNone, the second also leaving out leaders.
    MarkerPlace& here = markersAt_.Add(Place3{X1, Y1, Z1});
    // The new marker's Size slot gets its ordinal among live markers at the place and its ID slot
    // its ordinal among live non-leaders, both counted before it is added: the third live marker
    // at a place gets Size 2. The Sz argument is not used.
    const int32_t a = here.live, b = here.liveNotLeaders;
    const auto idx = static_cast<int32_t>(FMarkers.size());
    // Pushed before the marker so nextMarkerHere_ keeps one slot per marker, indexed like
    // FMarkers; -1 ends a chain.
    nextMarkerHere_.push_back(-1);
    // The step after this links the new marker after here.last, or makes it here.first when the
    // place had none, so the chain keeps the order of adding.
    FMarkers.emplace_back(X1, Y1, Z1, std::move(Txt), Clr, a, b, Plr, Typ);
    (here.last >= 0 ? nextMarkerHere_[static_cast<size_t>(here.last)] : here.first) = idx;
    here.last = idx;
    // A marker added as ptNone is chained but not counted, so the next marker here gets the same
    // ordinals.
    if (Typ != TPointType::ptNone) ++here.live;
    if (Typ != TPointType::ptNone && Typ != TPointType::ptLeader) ++here.liveNotLeaders;
}

TLine3D& ThreeDScene::AddLine(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2,
                              int32_t ID, TColor Clr, TLineType Typ, std::string Txt, int32_t ObjTyp) {
    // The start point carries the text and the ID, which DeleteLinesOf and DeleteSpecificLine
    // match on; the end point has no text.
    TLine3D& line = FLines.emplace_back();
    line.Color = Clr;
    line.Size = 1;
    line.LineType = Typ;
    line.Loc3D1 = TLoc3D(X1, Y1, Z1, std::move(Txt), Clr, 1, ID, 0, TPointType::ptGeneric);
    line.Loc3D2 = TLoc3D(X2, Y2, Z2, "", Clr, 1, ID, 0, TPointType::ptGeneric);
    line.LenCounter = -1;
    line.ObjType = ObjTyp;
    // Length and LengthSum both start as the straight distance between the two ends.
    line.Length = line.LengthSum = Distance3D(X1, Y1, Z1, X2, Y2, Z2);
    return line;
}

// Renumbers the Size of the live markers at a place as 0, 1, 2 in chain order after one is
// deleted, skipping ptNone markers; the ID ordinals set by AddMarker stay as they are. A place
// that never had markers has nothing to do.
void ThreeDScene::UpdateMarkersAt(int32_t X1, int32_t Y1, int32_t Z1) {
    const MarkerPlace* here = markersAt_.Find(Place3{X1, Y1, Z1});
    if (!here) return;
    int32_t n = 0;
    for (int32_t i = here->first; i >= 0; i = nextMarkerHere_[static_cast<size_t>(i)]) {
        TLoc3D& m = *FMarkers[static_cast<size_t>(i)];
        if (m.PointType != TPointType::ptNone) m.Size = n++;
    }
}

void ThreeDScene::PutLineBetween(int A, int B) {
    // A indexes FUnits and B indexes FSystems; an out-of-range index draws nothing. The line runs
    // from the unit to the system as a white MoveLine tagged with the unit's ID.
    if (A < 0 || B < 0 || A >= static_cast<int>(FUnits.size()) || B >= static_cast<int>(FSystems.size()))
        return;
    const TLoc3D& u = *FUnits[static_cast<size_t>(A)];
    const TLoc3D& s = *FSystems[static_cast<size_t>(B)];
    AddLine(u.X, u.Y, u.Z, s.X, s.Y, s.Z, u.ID, clr::White, TLineType::MoveLine, "", 0);
}

void ThreeDScene::CreateIntersectingGrid(int32_t X, int32_t Y, int32_t Z) {
    // Replaces any earlier grid: nine lines along z at x offsets -40..40 in steps of 10, then nine
    // along x at the same z offsets, each 80 long and centred on the given point in its horizontal
    // plane.
    DeleteLinesWhere([](const TLine3D& l) { return l.LineType == TLineType::BoundaryLine; });
    for (int k = -4; k <= 4; ++k) {
        // The centre line is darkened by 65 and the outermost ones by 89 (65 + 6 x 4), so the grid
        // fades outwards.
        const TColor c = DarkenColor(clr::Blue, 65 + 6 * std::abs(k));
        AddLine(X + 10 * k, Y, Z - 40, X + 10 * k, Y, Z + 40, 0, c, TLineType::BoundaryLine, "", 0);
    }
    for (int k = -4; k <= 4; ++k) {
        const TColor c = DarkenColor(clr::Blue, 65 + 6 * std::abs(k));
        AddLine(X - 40, Y, Z + 10 * k, X + 40, Y, Z + 10 * k, 0, c, TLineType::BoundaryLine, "", 0);
    }
    Paint();
}

bool ThreeDScene::CreateSupplyLines(const std::vector<bool>& supplyEligible) {
    // Each taking part system goes into a cube of 40 x 40 x 40 of its owner's grid, so a partner
    // at most 40 away lies in the same cube or a neighbouring one. Sorted by owner and cube, the
    // three cubes of one column (z - 1 .. z + 1) are one run, and the runs of the nine columns
    // around a cube move forward as the cubes do, so each is found by a cursor that only
    // advances.
    constexpr int64_t kCell = 40;
    struct Entry {
        std::array<int64_t, 4> cell;  // owner, cube x, y, z
        int32_t x, y, z;
        uint32_t index;  // in FSystems
    };
    // Floor, not truncation, so negatives land in the lower cube: -1 is in cube -1, 39 in cube 0
    // and 40 in cube 1.
    auto cube = [](int32_t v) { return static_cast<int64_t>(std::floor(v / static_cast<double>(kCell))); };
    std::vector<Entry> entries;
    for (size_t i = 0; i < FSystems.size(); ++i) {
        const TLoc3D& s = *FSystems[i];
        // Skipped: systems beyond the eligibility vector or not marked in it, ptNone placeholders,
        // and owners outside 1..900.
        if (i >= supplyEligible.size() || !supplyEligible[i] || s.PointType == TPointType::ptNone ||
            s.Player < 1 || s.Player > 900)
            continue;
        entries.push_back(
            {{s.Player, cube(s.X), cube(s.Y), cube(s.Z)}, s.X, s.Y, s.Z, static_cast<uint32_t>(i)});
    }
    // Ordering by owner, then cube x, y, z puts each cube's systems together and each column of
    // cubes in z order; ties go by system index so the order is fully determined.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.index < b.index;
    });

    // Pairs (i, j), i < j, found cube by cube up to the limit; then drawn in system order.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    bool complete = true;
    std::array<size_t, 9> cursor{};
    // b..e is the run of one cube; the whole scan stops once the limit is hit.
    for (size_t b = 0, e = 0; b < entries.size() && complete; b = e) {
        const std::array<int64_t, 4>& c = entries[b].cell;
        e = b + 1;
        while (e < entries.size() && entries[e].cell == c) ++e;
        std::array<std::pair<size_t, size_t>, 9> runs;
        for (int k = 0; k < 9; ++k) {
            // Column k covers cube x offset k / 3 - 1 and y offset k % 3 - 1 (k = 0 is x - 1, y -
            // 1; k = 4 the cube's own column), cubes z - 1 to z + 1, same owner only, so systems
            // of different owners are never paired.
            const std::array<int64_t, 4> lo{c[0], c[1] + k / 3 - 1, c[2] + k % 3 - 1, c[3] - 1};
            const std::array<int64_t, 4> hi{lo[0], lo[1], lo[2], c[3] + 1};
            // Each column's lower bound only grows from one cube to the next, so its cursor
            // carries over and moves forward only, over the whole scan.
            size_t& from = cursor[static_cast<size_t>(k)];
            while (from < entries.size() && entries[from].cell < lo) ++from;
            // The run's end is searched again from its start for each cube.
            size_t to = from;
            while (to < entries.size() && entries[to].cell <= hi) ++to;
            runs[static_cast<size_t>(k)] = {from, to};
        }
        for (size_t x = b; x < e && complete; ++x) {
            const Entry& a = entries[x];
            const uint32_t i = a.index;
            for (const auto& [from, to] : runs) {
                for (size_t y = from; y < to; ++y) {
                    const Entry& o = entries[y];
                    const uint32_t j = o.index;
                    // Each unordered pair is taken once, from the system with the smaller index; j
                    // == i skips the system itself.
                    if (j <= i) continue;
                    // Within neighbouring cubes the squares are exact: the same test as
                    // Distance3D(a, o) <= 40 without the square root.
                    const int64_t dx = int64_t{a.x} - o.x, dy = int64_t{a.y} - o.y, dz = int64_t{a.z} - o.z;
                    // Strictly greater is rejected, so systems exactly 40 apart are linked, e.g.
                    // differences 24, 32, 0: 576 + 1024 = 1600.
                    if (dx * dx + dy * dy + dz * dz > kCell * kCell) continue;
                    // The limit is checked before adding, so the result only counts as incomplete
                    // when one more pair within range exists; exactly kMaxSupplyLines pairs still
                    // return true.
                    if (pairs.size() == kMaxSupplyLines) {
                        complete = false;
                        break;
                    }
                    pairs.emplace_back(i, j);
                }
                if (!complete) break;
            }
        }
    }
    // Sorted by (i, j) so lines are added in system order whatever the cube order; the pairs found
    // before the limit are drawn even when the scan stopped early.
    std::sort(pairs.begin(), pairs.end());
    FLines.reserve(FLines.size() + pairs.size());
    for (const auto& [i, j] : pairs) {
        const TLoc3D &a = *FSystems[i], &o = *FSystems[j];
        // Coloured by the lower-indexed system's owner, which is also the partner's owner since
        // pairs come from one owner's cubes.
        AddLine(a.X, a.Y, a.Z, o.X, o.Y, o.Z, 0, DarkenColor(EmpireColors(a.Player), 50),
                TLineType::SupplyLine, "", 0);
    }
    // True when every pair within range was drawn.
    return complete;
}

// Only removes the boundary lines, as CreateIntersectingGrid does first, and repaints; nothing is
// added.
void ThreeDScene::CreateBoundaryLines() {
    DeleteLinesWhere([](const TLine3D& l) { return l.LineType == TLineType::BoundaryLine; });
    Paint();
}

// ---------------------------------------------------------------- editing

void ThreeDScene::DeleteLinesWhere(const std::function<bool(const TLine3D&)>& pred) {
    FLines.erase_if(pred);
}

void ThreeDScene::DeleteLines(TLineType LT) {
    DeleteLinesWhere([LT](const TLine3D& l) { return l.LineType == LT; });
    Paint();
}

void ThreeDScene::DeleteLinesOf(TLineType LT, int32_t ID) {
    // Matches lines by the ID their start point was given in AddLine.
    DeleteLinesWhere([LT, ID](const TLine3D& l) { return l.LineType == LT && l.Loc3D1.ID == ID; });
    Paint();
}

void ThreeDScene::DeleteSpecificLine(TLineType LType, int32_t ID, int32_t DestX, int32_t DestY,
                                     int32_t DestZ) {
    // Removes only the first line whose type, ID and end point all match; the loop stops right
    // after erasing, so the erased iterator is not used again.
    for (auto it = FLines.begin(); it != FLines.end(); ++it) {
        const TLine3D& l = **it;
        if (l.LineType == LType && l.Loc3D1.ID == ID && l.Loc3D2.SamePlace(DestX, DestY, DestZ)) {
            FLines.erase(it);
            break;
        }
    }
    Paint();
}

void ThreeDScene::DeleteSpecificPoint(TPointType PType, int32_t DestX, int32_t DestY, int32_t DestZ) {
    // Star-field points are never deleted here. Only the first match goes, and it stays in FPoints
    // as ptNone so the indices held by the depth tables and by later points keep pointing at the
    // same objects.
    for (size_t i = 0; i < FPoints.size(); ++i) {
        TLoc3D& p = *FPoints[i];
        if (p.PointType != TPointType::ptStarField && p.PointType == PType &&
            p.SamePlace(DestX, DestY, DestZ)) {
            // Removed from the stack by its FPoints index, the Rec that DetermineStackingOrder
            // gave it.
            RemovePtFromStack(stPoints, static_cast<int>(i));
            p.PointType = TPointType::ptNone;
            break;
        }
    }
    Paint();
}

void ThreeDScene::DeleteSpecificMarker(int32_t DestX, int32_t DestY, int32_t DestZ, const std::string& Text) {
    if (MarkerPlace* here = markersAt_.Find(Place3{DestX, DestY, DestZ})) {
        for (int32_t i = here->first; i >= 0; i = nextMarkerHere_[static_cast<size_t>(i)]) {
            TLoc3D& m = *FMarkers[static_cast<size_t>(i)];
            // A marker deleted before stays in the list; it must not hide a live one of the same text.
            if (m.PointType != TPointType::ptNone && m.Text == Text) {
                // The marker keeps its place in FMarkers and in its chain; only its counters and
                // kind change, and UpdateMarkersAt then closes the gap in the Size ordinals.
                RemovePtFromStack(stMarkers, i);
                --here->live;
                if (m.PointType != TPointType::ptLeader) --here->liveNotLeaders;
                m.PointType = TPointType::ptNone;
                break;
            }
        }
    }
    // Runs even when nothing matched; it then writes the same numbers again.
    UpdateMarkersAt(DestX, DestY, DestZ);
    Paint();
}

void ThreeDScene::ConvertLines(TLineType from, TLineType to) {
    // Promotes every line of one type to another, as the three New* conversions below do, and
    // repaints once.
    for (auto& l : FLines)
        if (l->LineType == from) l->LineType = to;
    Paint();
}

void ThreeDScene::UpdateMoveLines() {
    ConvertLines(TLineType::NewMoveLine, TLineType::MoveLine);
}
void ThreeDScene::UpdateJumpLines() {
    ConvertLines(TLineType::NewJumpLine, TLineType::JumpLine);
}
void ThreeDScene::UpdateLinkLines() {
    ConvertLines(TLineType::NewLinkLine, TLineType::LinkLine);
}

// Stack.Clear first waits for a worker still building depth tables, then empties them.
void ThreeDScene::Reset() {
    FPoints.clear();
    FLines.clear();
    FLabels.clear();
    FSystems.clear();
    FUnits.clear();
    FMarkers.clear();
    systemById_.clear();
    unitById_.clear();
    markersAt_.Clear();
    nextMarkerHere_.clear();
    systemsAt_.clear();
    systemsAtCount_ = 0;
    // Drops the place index so the next SystemsAt rebuilds it.
    systemsAtBuilt_ = false;
    Stack.Clear();
}

// Unlike Reset, leaves the other lists and the depth tables as they are.
void ThreeDScene::ClearSystems() {
    FSystems.clear();
    systemById_.clear();
    systemsAt_.clear();
    systemsAtCount_ = 0;
    systemsAtBuilt_ = false;
}

void ThreeDScene::ClearUnits() {
    FUnits.clear();
    unitById_.clear();
}

void ThreeDScene::SetNeighborhoodFlags(int32_t X1, int32_t Y1, int32_t Z1, double Limit) {
    // Strictly closer than Limit sets dbNeighborhood, anything else clears it; the bit is
    // refreshed on systems, units, points, markers and both ends of every line, while labels are
    // not visited.
    auto mark = [&](TLoc3D& p) {
        if (Distance3D(p.X, p.Y, p.Z, X1, Y1, Z1) < Limit) {
            p.SetDataBit(dbNeighborhood);
        } else {
            p.ClearDataBit(dbNeighborhood);
        }
    };
    for (PointList* list : {&FSystems, &FUnits, &FPoints, &FMarkers})
        for (auto& p : *list) mark(*p);
    for (auto& l : FLines) {
        mark(l->Loc3D1);
        mark(l->Loc3D2);
    }
}

// ---------------------------------------------------------------- lookups

int ThreeDScene::FindSystemRecByID(int32_t SID) const {
    // Index into FSystems, or -1; systems added as ptNone were never entered, so they are not
    // found.
    const int* i = systemById_.Find(static_cast<uint32_t>(SID));
    return i ? *i : -1;
}

int ThreeDScene::FindUnitRecByID(int32_t UID) const {
    const int* i = unitById_.Find(static_cast<uint32_t>(UID));
    return i ? *i : -1;
}

TLoc3D* ThreeDScene::FindSystemObj(int32_t SID) const {
    const int i = FindSystemRecByID(SID);
    return i < 0 ? nullptr : FSystems[static_cast<size_t>(i)].get();
}

TLoc3D* ThreeDScene::FindUnitObj(int32_t UID) const {
    const int i = FindUnitRecByID(UID);
    return i < 0 ? nullptr : FUnits[static_cast<size_t>(i)].get();
}

TLoc3D* ThreeDScene::FindSystemIDHere(const TLoc3D& U3D) const {
    // Linear scan for the first live system at the same place with the same owner as the given
    // object.
    for (const auto& s : FSystems) {
        if (s->PointType != TPointType::ptNone && s->SamePlace(U3D.X, U3D.Y, U3D.Z) &&
            s->Player == U3D.Player)
            return s.get();
    }
    return nullptr;
}

const std::vector<int>* ThreeDScene::SystemsAt(int32_t X, int32_t Y, int32_t Z) const {
    // Cached map from place to system indices, rebuilt from scratch when it was never built or
    // FSystems no longer has the size it had when last brought up to date. Indices per place are
    // in system order and include ptNone systems; the returned pointer lives until a later rebuild
    // clears the map.
    if (!systemsAtBuilt_ || systemsAtCount_ != FSystems.size()) {
        systemsAt_.clear();
        for (size_t i = 0; i < FSystems.size(); ++i) {
            const TLoc3D& s = *FSystems[i];
            systemsAt_[Place3{s.X, s.Y, s.Z}].push_back(static_cast<int>(i));
        }
        systemsAtCount_ = FSystems.size();
        systemsAtBuilt_ = true;
    }
    auto it = systemsAt_.find(Place3{X, Y, Z});
    return it == systemsAt_.end() ? nullptr : &it->second;
}

int32_t ThreeDScene::FindSystemAtXYZ(int32_t X, int32_t Y, int32_t Z) const {
    if (const std::vector<int>* here = SystemsAt(X, Y, Z)) {
        // Returns the ID of the lowest-indexed live system at the place, or 0 when there is none.
        for (int i : *here) {
            const TLoc3D& s = *FSystems[static_cast<size_t>(i)];
            if (s.PointType != TPointType::ptNone && s.SamePlace(X, Y, Z)) return s.ID;
        }
    }
    return 0;
}

std::string ThreeDScene::LocLabel(int32_t x1, int32_t y1, int32_t z1) const {
    std::string name = "???";
    if (const std::vector<int>* here = SystemsAt(x1, y1, z1)) {
        for (auto it = here->rbegin(); it != here->rend(); ++it) {
            const TLoc3D& s = *FSystems[static_cast<size_t>(*it)];
            if (s.PointType != TPointType::ptNone && s.SamePlace(x1, y1, z1)) {
                name = s.Text;
                break;
            }
        }
    }
    // In debug mode the coordinate text comes first, then the name in parentheses.
    if (DebugMode) return CoordText(x1, y1, z1) + " (" + name + ")";
    return name;
}

// ---------------------------------------------------------------- view

void ThreeDScene::SetLocX(int32_t v) {
    // Setting the same value again does not repaint; SetMax, SetMin and the point setters below
    // always repaint.
    if (v == FLocX) return;
    FLocX = v;
    Paint();
}

void ThreeDScene::SetLocY(int32_t v) {
    if (v == FLocY) return;
    FLocY = v;
    Paint();
}

void ThreeDScene::SetMax(const TLoc3D& v) {
    FMax = v;
    Paint();
}

void ThreeDScene::SetMin(const TLoc3D& v) {
    FMin = v;
    Paint();
}

void ThreeDScene::SetObservationPoint(const TLoc3D& v) {
    FObs = v;
    Paint();
}

void ThreeDScene::SetRotationalCenter(const TLoc3D& v) {
    FCen = v;
    Paint();
}

void ThreeDScene::SetScale(float v) {
    if (v == FScale) return;
    FScale = v;
    Paint();
}

void ThreeDScene::SetSpeed(int32_t v) {
    if (v == FSpeed) return;
    FSpeed = v;
    Paint();
}

void ThreeDScene::SetCenterLocAt(int32_t TheX, int32_t TheY, int32_t TheZ) {
    // Only the coordinates change; the rest of FCen stays.
    FCen.X = TheX, FCen.Y = TheY, FCen.Z = TheZ;
    Paint();
}

void ThreeDScene::SetObsPtLocAt(int32_t TheX, int32_t TheY, int32_t TheZ) {
    FObs.X = TheX, FObs.Y = TheY, FObs.Z = TheZ;
    Paint();
}

void ThreeDScene::SetDefaultScale(float lastScale) {
    // A non-zero last scale is reused as is. Otherwise the mean extent d of the map box picks a
    // zoom of 200 / d: extents 300, 300, 300 give d = 300 and 0.667; d above 1000 (below 0.2)
    // gives 0.5, and d of 1 to 3 (above 50) gives 20.
    if (lastScale != 0) {
        SetScale(lastScale);
        return;
    }
    // Differences in 64 bits, so coordinates at opposite int32 limits cannot overflow; the
    // division by 3 truncates.
    const int64_t d = (std::llabs(int64_t{FMax.X} - FMin.X) + std::llabs(int64_t{FMax.Y} - FMin.Y) +
                       std::llabs(int64_t{FMax.Z} - FMin.Z)) /
                      3;
    // Extents of less than 3 in all leave nothing to fit: the closest zoom.
    double b = 20;
    if (d != 0) {
        b = 200.0 / static_cast<double>(d);
        if (b < 0.2) b = 0.5;
        if (b > 50) b = 20;
    }
    SetScale(static_cast<float>(b));
}

void ThreeDScene::ResizeTo(int32_t width, int32_t height) {
    // Puts the screen origin at the middle of the given area; no repaint here.
    FLocX = width / 2;
    FLocY = height / 2;
}

void ThreeDScene::Rotate() {
    // RotationStep may be negative, which turns the other way; WrapRotation keeps XRot in 1..180.
    XRot = WrapRotation(XRot, RotationStep);
    Paint();
}

void ThreeDScene::RotateLeft(int32_t A) {
    // Turns by A steps, wrapped into 1..180; a negative A turns the other way.
    XRot = WrapRotation(XRot, A);
    Paint();
}

void ThreeDScene::RotateRight(int32_t A) {
    XRot = WrapRotation(XRot, A);
    Paint();
}

void ThreeDScene::SwayTick() {
    // Only the counter and the step change here, not XRot: the step flips sign once the counter
    // leaves -5..5, e.g. with step 1 the counter reaches 6, the step becomes -1 and it counts back
    // down to -6.
    SwayCounter += RotationStep;
    if (SwayCounter > 5 || SwayCounter < -5) RotationStep = -RotationStep;
    Paint();
}

// ---------------------------------------------------------------- projection

TProjection::TProjection(const ThreeDScene& m) {
    // Copies the twelve matrix entries the projection reads, with the scale, observation point,
    // rotational centre and screen origin, so projecting a batch reads no scene state.
    const Matrix4& M = ThreeDScene::Model(m.XRot);
    m0_ = M[0], m1_ = M[1], m2_ = M[2];
    m4_ = M[4], m5_ = M[5], m6_ = M[6];
    m8_ = M[8], m9_ = M[9], m10_ = M[10];
    m12_ = M[12], m13_ = M[13], m14_ = M[14];
    s_ = m.FScale;
    ox_ = m.FObs.X, oy_ = m.FObs.Y, oz_ = m.FObs.Z;
    // Enters the error bound of the vector path.
    absObs_ = std::fabs(ox_) + std::fabs(oy_) + std::fabs(oz_);
    cx_ = m.FCen.X, cy_ = m.FCen.Y, cz_ = m.FCen.Z;
    locX_ = m.FLocX, locY_ = m.FLocY;
    // True when the matrix only turns about the vertical axis with no translation, as every matrix
    // MakeModel builds does; the vector path relies on it to leave out the other entries.
    turnsAboutY_ =
        m1_ == 0 && m4_ == 0 && m6_ == 0 && m9_ == 0 && m5_ == 1 && m12_ == 0 && m13_ == 0 && m14_ == 0;
}

void TProjection::FastBatch(const int32_t* X, const int32_t* Y, const int32_t* Z, size_t n,
                            TProjected* out) const {
#if defined(OV_PROJECT_AVX2)
    // The CPU check runs once, on the first call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && turnsAboutY_) {
        detail::FastBatchAvx2(*this, X, Y, Z, n, out);
        return;
    }
#endif
    // Scalar path: Fast reports for each point whether its answer is certain.
    for (size_t i = 0; i < n; ++i) {
        TProjected& o = out[i];
        o.Known = Fast(X[i], Y[i], Z[i], o.SX, o.SY, o.PixelsPerUnit);
    }
}

#if defined(OV_PROJECT_AVX2)
namespace {
// Absolute value of four doubles, by clearing their sign bits.
__attribute__((target("avx2"))) inline __m256d abs(__m256d v) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
}
}  // namespace

// Fast for a turn about the vertical axis, four points at a time: the same operations in the
// same order (no fused multiply-add), so the same answers.
__attribute__((target("avx2"))) void detail::FastBatchAvx2(const TProjection& p, const int32_t* X,
                                                           const int32_t* Y, const int32_t* Z, size_t n,
                                                           TProjected* out) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d cx = _mm256_set1_pd(static_cast<double>(p.cx_)),
                  cy = _mm256_set1_pd(static_cast<double>(p.cy_)),
                  cz = _mm256_set1_pd(static_cast<double>(p.cz_));
    const __m256d m0 = _mm256_set1_pd(p.m0_), m8 = _mm256_set1_pd(p.m8_), m2 = _mm256_set1_pd(p.m2_),
                  m10 = _mm256_set1_pd(p.m10_), s = _mm256_set1_pd(p.s_);
    const __m256d ox = _mm256_set1_pd(p.ox_), oy = _mm256_set1_pd(p.oy_), oz = _mm256_set1_pd(p.oz_);
    const __m256d absOz = _mm256_set1_pd(std::fabs(p.oz_)), absObs = _mm256_set1_pd(p.absObs_);
    const __m256d scaleTerm = _mm256_set1_pd(std::fabs(p.s_) + 1.0), tiny = _mm256_set1_pd(1e-12),
                  quarter = _mm256_set1_pd(0.25), limit = _mm256_set1_pd(1e9);
    const __m256d perUnit = _mm256_set1_pd(p.s_ * p.m5_ * p.oz_);
    size_t i = 0;
    // Four points per pass; the remainder goes through the scalar Fast at the end.
    for (; i + 4 <= n; i += 4) {
        // Coordinates minus the centre; int32 values and their differences convert to double
        // exactly.
        const __m256d dx =
            _mm256_sub_pd(_mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(X + i))), cx);
        const __m256d dy =
            _mm256_sub_pd(_mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Y + i))), cy);
        const __m256d dz =
            _mm256_sub_pd(_mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Z + i))), cz);
        // Only the terms that remain for a turn about the vertical axis: y passes through unturned
        // (m5 is 1), and m4, m12 and the other zero entries are left out.
        const __m256d xT = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(dx, m0), _mm256_mul_pd(dz, m8)), s);
        const __m256d yT = _mm256_mul_pd(dy, s);
        const __m256d zT = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(dx, m2), _mm256_mul_pd(dz, m10)), s);
        const __m256d depth = _mm256_sub_pd(oz, zT);
        // Lanes whose depth is below 1 in size are left unknown, which keeps inv and so the error
        // bound small.
        __m256d ok = _mm256_cmp_pd(abs(depth), one, _CMP_GE_OQ);
        const __m256d inv = _mm256_div_pd(one, depth);
        const __m256d xo = _mm256_sub_pd(xT, ox), yo = _mm256_sub_pd(yT, oy);
        const __m256d px = _mm256_add_pd(xT, _mm256_mul_pd(_mm256_mul_pd(zT, xo), inv));
        const __m256d py = _mm256_add_pd(yT, _mm256_mul_pd(_mm256_mul_pd(zT, yo), inv));
        // err bounds the rounding error of px and py: 1e-12 times the input size (|dx| + |dy| +
        // |dz| + 1)(|s| + 1) plus the observer's size, times the square of how much the
        // perspective division magnifies it.
        const __m256d inputs = _mm256_mul_pd(
            _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(abs(dx), abs(dy)), abs(dz)), one), scaleTerm);
        const __m256d magnify = _mm256_add_pd(
            one, _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(_mm256_add_pd(abs(zT), absOz), abs(xo)), abs(yo)),
                               abs(inv)));
        const __m256d err = _mm256_mul_pd(
            _mm256_mul_pd(_mm256_mul_pd(tiny, _mm256_add_pd(inputs, absObs)), magnify), magnify);
        // A lane also needs a bound below a quarter pixel and both results within 1e9, so the
        // integer conversion below stays in range.
        ok = _mm256_and_pd(ok, _mm256_cmp_pd(err, quarter, _CMP_LT_OQ));
        ok = _mm256_and_pd(ok, _mm256_cmp_pd(abs(px), limit, _CMP_LT_OQ));
        ok = _mm256_and_pd(ok, _mm256_cmp_pd(abs(py), limit, _CMP_LT_OQ));
        int mask = _mm256_movemask_pd(ok);
        alignas(16) int32_t tx[4], ty[4];
        alignas(32) double ppu[4];
        // Skipped when no lane passed; tx, ty and ppu are then never read.
        if (mask != 0) {
            // Truncation toward zero (the values are within 1e9 where they count).
            const __m128i tx0 = _mm256_cvttpd_epi32(_mm256_sub_pd(px, err)),
                          tx1 = _mm256_cvttpd_epi32(_mm256_add_pd(px, err));
            const __m128i ty0 = _mm256_cvttpd_epi32(_mm256_sub_pd(py, err)),
                          ty1 = _mm256_cvttpd_epi32(_mm256_add_pd(py, err));
            // A lane is kept only when truncating its value minus and plus the bound gives the
            // same integer in both coordinates, so the truncated position cannot depend on
            // rounding: px = 12.4 with err 0.1 gives 12 and 12, while px = 12.98 with err 0.05
            // gives 12 and 13 and is left unknown.
            const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(tx0, tx1), _mm_cmpeq_epi32(ty0, ty1));
            // Both masks hold one bit per point in the same lane order, so they combine directly.
            mask &= _mm_movemask_ps(_mm_castsi128_ps(same));
            _mm_store_si128(reinterpret_cast<__m128i*>(tx), tx0);
            _mm_store_si128(reinterpret_cast<__m128i*>(ty), ty0);
            // Pixels per unit: scale times the vertical entry times the observer's z over the
            // depth, as a magnitude.
            _mm256_store_pd(ppu, abs(_mm256_mul_pd(perUnit, inv)));
        }
        // Points past the observer's z get kBehindEye in x, as TransformExact gives them.
        const int behind = _mm256_movemask_pd(_mm256_cmp_pd(zT, oz, _CMP_GT_OQ));
        for (int j = 0; j < 4; ++j) {
            TProjected& o = out[i + static_cast<size_t>(j)];
            // Known stays false unless every check passes; such a point gets no screen position
            // from this batch.
            o.Known = false;
            if (!(mask >> j & 1)) continue;
            const int64_t x = int64_t{tx[j]} + p.locX_, y = int64_t{ty[j]} + p.locY_;
            // The screen position must fit int32 after adding the origin, with -INT32_MAX as the
            // low bound, as in TransformExact.
            if (x > INT32_MAX || x < -INT32_MAX || y > INT32_MAX || y < -INT32_MAX) continue;
            o.SX = (behind >> j & 1) ? kBehindEye : static_cast<int32_t>(x);
            o.SY = static_cast<int32_t>(y);
            o.PixelsPerUnit = ppu[j];
            o.Known = true;
        }
    }
    // The last n mod 4 points.
    for (; i < n; ++i) {
        TProjected& o = out[i];
        o.Known = p.Fast(X[i], Y[i], Z[i], o.SX, o.SY, o.PixelsPerUnit);
    }
}
#endif

void ThreeDScene::Transform(TLoc3D& Pt) const {
    // Fast answers only when its result is certain; otherwise the long double path computes the
    // point.
    if (TProjection(*this).Fast(Pt.X, Pt.Y, Pt.Z, Pt.SX, Pt.SY)) return;
    TransformExact(Pt);
}

void ThreeDScene::TransformExact(TLoc3D& Pt) const {
    // Full matrix product in long double, including the entries the vector path leaves out; each
    // turned value is then rounded to double.
    const Matrix4& M = Model(XRot);
    const long double s = FScale;
    const long double dx = static_cast<long double>(int64_t{Pt.X} - FCen.X);
    const long double dy = static_cast<long double>(int64_t{Pt.Y} - FCen.Y);
    const long double dz = static_cast<long double>(int64_t{Pt.Z} - FCen.Z);
    const double xT = static_cast<double>((dx * M[0] + dy * M[4] + dz * M[8] + M[12]) * s);
    const double yT = static_cast<double>((dx * M[1] + dy * M[5] + dz * M[9] + M[13]) * s);
    const double zT = static_cast<double>((dx * M[2] + dy * M[6] + dz * M[10] + M[14]) * s);
    const long double ox = FObs.X, oy = FObs.Y, oz = FObs.Z;

    long double sx, sy;
    const long double depth = oz - zT;
    // Within 0.1 of the observer's depth the division is skipped and the offset used undivided, so
    // nothing is divided by zero.
    if (std::fabs(depth) > 0.1L) {
        sx = xT + zT * (xT - ox) / depth;
        sy = yT + zT * (yT - oy) / depth;
    } else {
        sx = xT + zT * (xT - ox);
        sy = yT + zT * (yT - oy);
    }
    int32_t tx = 0, ty = 0;
    // Fails when a result is not finite, does not truncate into int32, or leaves the int32 range
    // once the screen origin is added.
    const bool ok = TruncChecked(sx, tx) && TruncChecked(sy, ty) &&
                    std::llabs(int64_t{tx} + FLocX) <= std::numeric_limits<int32_t>::max() &&
                    std::llabs(int64_t{ty} + FLocY) <= std::numeric_limits<int32_t>::max();
    if (!ok) {
        // Both coordinates get kProjectionFailed, and the error line reports these values as SX
        // and SY.
        Pt.SX = Pt.SY = kProjectionFailed;
        if (OnProjectionError) {
            // One line of label:value/ items, e.g. "PtID:7/X:120/...", with the turned values at
            // 15 significant digits and the scale at 8 decimals.
            std::string line = "Invalid floating point operation - ";
            auto item = [&line](const char* label, const std::string& v) { line += label + v + "/"; };
            item("PtID:", std::to_string(Pt.ID));
            item("X:", std::to_string(Pt.X));
            item("Y:", std::to_string(Pt.Y));
            item("Z:", std::to_string(Pt.Z));
            item("XTmp:", General(xT));
            item("YTmp:", General(yT));
            item("ZTmp:", General(zT));
            item("Txt:", Pt.Text);
            item("Rot:", std::to_string(XRot));
            item("Scale:", Fixed8(FScale));
            item("SX:", std::to_string(Pt.SX));
            item("SY:", std::to_string(Pt.SY));
            item("CX:", std::to_string(FCen.X));
            item("CY:", std::to_string(FCen.Y));
            item("CZ:", std::to_string(FCen.Z));
            item("OX:", std::to_string(FObs.X));
            item("OY:", std::to_string(FObs.Y));
            item("OZ:", std::to_string(FObs.Z));
            item("FLocX:", std::to_string(FLocX));
            item("FLocY:", std::to_string(FLocY));
            OnProjectionError(line);
        }
        return;
    }
    Pt.SX = tx + FLocX;
    Pt.SY = ty + FLocY;
    // Behind the observer only x is replaced by kBehindEye; y keeps its value.
    if (zT > oz) Pt.SX = kBehindEye;
}

double ThreeDScene::RotatedX(const TLoc3D& Pt) const {
    // The same matrix row as TransformExact's xT, without the scale.
    const Matrix4& M = Model(XRot);
    const long double dx = static_cast<long double>(int64_t{Pt.X} - FCen.X);
    const long double dy = static_cast<long double>(int64_t{Pt.Y} - FCen.Y);
    const long double dz = static_cast<long double>(int64_t{Pt.Z} - FCen.Z);
    return static_cast<double>(dx * M[0] + dy * M[4] + dz * M[8] + M[12]);
}

// ---------------------------------------------------------------- depth order

void ThreeDScene::DetermineStackingOrder() {
    // Object ids in the depth tables are positions in this sequence: systems, then points without
    // the star field, units, markers and labels; Rec is the index within its own list, as
    // RemovePtFromStack expects. Only the ground-plane offset (x and z) from the rotational centre
    // is kept; height does not enter the depth.
    std::vector<StackObject> objects;
    std::vector<StackPos> positions;
    const size_t total = FSystems.size() + FPoints.size() + FUnits.size() + FMarkers.size() + FLabels.size();
    objects.reserve(total);
    positions.reserve(total);
    auto collect = [&](const PointList& list, uint8_t obType, bool skipStars) {
        for (size_t i = 0; i < list.size(); ++i) {
            const TLoc3D& p = *list[i];
            if (skipStars && p.PointType == TPointType::ptStarField) continue;
            objects.push_back({obType, static_cast<int32_t>(i)});
            // 64-bit differences, so coordinates at opposite int32 limits still give the exact
            // offset.
            positions.push_back({int64_t{p.X} - FCen.X, int64_t{p.Z} - FCen.Z});
        }
    };
    collect(FSystems, stSystems, false);
    collect(FPoints, stPoints, true);
    collect(FUnits, stUnits, false);
    collect(FMarkers, stMarkers, false);
    collect(FLabels, stLabels, false);
    // Build first waits for a worker still on the previous tables. Below 2000 objects the tables
    // are sorted here, from 2000 up to the eager limit a worker builds them while this returns,
    // and larger scenes sort a rotation when it is first asked for.
    Stack.Build(std::move(objects), std::move(positions));
}

void ThreeDScene::AddPtToStack(int ObType, int Rec) {
    // Appended on top of every table at depth 0, after the objects of the last build.
    Stack.Add(static_cast<uint8_t>(ObType), Rec);
}

void ThreeDScene::RemovePtFromStack(int ObType, int Rec) {
    // Blanks every entry with this kind and index, in all tables at once.
    Stack.Remove(static_cast<uint8_t>(ObType), Rec);
}

}  // namespace ov
