/*
 * Hit tests over the screen points of the map's systems and units, plus the map's side of
 * selecting and picking. SystemAt, UnitAt and PickItems compare a pointer position with each
 * object's SX and SY; for units the margins come from MapSizesFor at the map's scale, the same
 * sizes the painter draws with. The click handlers go through GameState's own Select calls first
 * and touch the map only when those succeed: they move the centre, grid and neighbourhood, reset
 * the highlight bits and repaint. DestPicked stores a picked destination in g.Pick and fills the
 * distance and destination labels of whichever window asked.
 */
#include "starmap/MapPicking.h"

#include <cstdlib>
#include <functional>
#include <string_view>

#include "game/Colors.h"
#include "game/Fields.h"
#include "orders/Trips.h"
#include "scene/ThreeDScene.h"
#include "session/GameState.h"
#include "session/SelectionTrips.h"
#include "starmap/MapSizes.h"

namespace ov {

namespace {

// abs(...) < 5 means a system is hit anywhere in a 9 by 9 pixel square around its screen point.
bool HitsSystem(const TLoc3D& s, int32_t x, int32_t y) {
    return std::abs(s.SX - x) < 5 && std::abs(s.SY - y) < 5;
}

// A unit at a system is drawn offset to the lower right of the system's point.
bool HitsUnit(const TLoc3D& u, const TMapSizes& z, int32_t x, int32_t y) {
    // For example, at IconScale 1.6 the offset is 13, so a unit at a system is matched 13 pixels
    // right of and below its own point.
    const int off = u.SystemHere >= 0 ? z.UnitIconOffset : 0;
    return std::abs(u.SX + off - x) < z.UnitHitTolerance && std::abs(u.SY + off - y) < z.UnitHitTolerance;
}

bool Live(const TLoc3D& p) {
    return p.PointType != TPointType::ptNone;
}

// Steps index by dir, wrapping at both ends, until accept takes an object, and returns that
// object's ID; index is left on it so the next call goes on from there. A third wrap stops the
// search: with a list of 3, index 2, dir +1 and no match, index runs 0, 1, 2 (wrap 1), then 0, 1,
// 2 (wrap 2), and the next 0 is wrap 3, which returns 0.
int32_t NextOwn(const ThreeDScene::PointList& list, int32_t& index, int dir,
                const std::function<bool(const TLoc3D&)>& accept) {
    const int32_t last = static_cast<int32_t>(list.size()) - 1;
    // An empty list returns 0 and leaves index untouched.
    if (last < 0) return 0;
    int wraps = 0;
    for (;;) {
        index += dir;
        if (index < 0) {
            index = last;
            ++wraps;
        } else if (index > last) {
            index = 0;
            ++wraps;
        }
        if (wraps > 2) return 0;
        if (accept(*list[static_cast<size_t>(index)])) return list[static_cast<size_t>(index)]->ID;
    }
}

void MarkSelected(GameState& g, TLoc3D& p, bool center) {
    ThreeDScene& m = g.Map;
    // Only the centre depends on center; the grid and the neighbourhood flags of radius 40 always
    // move to the object's place.
    if (center) m.SetCenterLocAt(p.X, p.Y, p.Z);
    m.CreateIntersectingGrid(p.X, p.Y, p.Z);
    m.SetNeighborhoodFlags(p.X, p.Y, p.Z, 40);
}

}  // namespace

int32_t SystemAt(const ThreeDScene& map, int32_t x, int32_t y) {
    for (const auto& s : map.FSystems)
        if (Live(*s) && HitsSystem(*s, x, y)) return s->ID;
    return 0;
}

int32_t UnitAt(const ThreeDScene& map, int32_t x, int32_t y) {
    const TMapSizes z = MapSizesFor(map.FScale);
    for (const auto& u : map.FUnits) {
        // Dead objects never hit, and below scale 10 minefields are skipped whatever their type.
        if (!Live(*u) || (u->PointType == TPointType::ptMinefield && map.FScale < 10)) continue;
        if (HitsUnit(*u, z, x, y)) return u->ID;
    }
    return 0;
}

std::vector<PickItem> PickItems(const GameState& g, int32_t x, int32_t y) {
    const ThreeDScene& m = g.Map;
    const TMapSizes z = MapSizesFor(m.FScale);
    std::vector<PickItem> items;
    for (const auto& u : m.FUnits) {
        if (!Live(*u) || !HitsUnit(*u, z, x, y)) continue;
        const int32_t t = ToInt(g.GetUnitField(u->ID, ufUnitTypeID));
        // Unlike UnitAt, a minefield is left out below scale 10 only when its unit type is above
        // 0; a typeless one still appears.
        if (u->PointType == TPointType::ptMinefield && t > 0 && m.FScale < 10) continue;
        // The Privateer prefix is shown only on the player's own units.
        const bool privateer = g.GetUnitField(u->ID, ufPrivateer) == "1" && u->Player == g.PlayerNum;
        const std::string id = std::to_string(u->ID), owner = std::to_string(u->Player);
        const std::string f = u->IsDataBitSet(dbDestroyed) ? "1" : "0";
        std::string name = u->Text;
        if (t > 0) name += " (" + std::string(privateer ? "Privateer " : "") + g.UnitTypeName(u->ID) + ")";
        std::string item = "U|";
        item.append(id).append("|").append(name).append("|").append(owner).append("|").append(f);
        item.append("|").append(std::to_string(t));
        // Units are pushed before systems, so the picker lists them first.
        items.push_back({2, u->ID, std::move(item)});
    }
    for (const auto& s : m.FSystems) {
        if (!Live(*s) || !HitsSystem(*s, x, y)) continue;
        items.push_back({1, s->ID,
                         "S|" + std::to_string(s->ID) + "|" + s->Text + "|" + std::to_string(s->Player) +
                             "|0|" + std::to_string(s->Size)});
    }
    return items;
}

bool SystemClicked(GameState& g, int32_t SID, bool center) {
    // A failed selection returns before anything on the map changes.
    if (!g.SelectSystem(SID)) return false;
    TLoc3D& s = *g.SelSysObj;
    MarkSelected(g, s, center);
    // The clear also takes dbSelected off s, so dbSelected has to be set after it.
    ClearSystemHighlights(g.Map, true);
    s.SetDataBit(dbSelected);
    g.Map.Paint();
    return true;
}

bool UnitClicked(GameState& g, int32_t UID, bool center) {
    if (!g.SelectUnit(UID)) return false;
    TLoc3D& u = *g.SelUnitObj;
    MarkSelected(g, u, center);
    ClearUnitHighlights(g.Map, true);
    u.SetDataBit(dbSelected);
    g.Map.Paint();
    return true;
}

void LeaderClicked(GameState& g, int32_t LID, bool center) {
    // Stops here, so an earlier leader selection and LeaderLoc stay as they were.
    if (LID == 0) return;
    g.SelectLeader(LID);
    const int32_t sid = ToInt(g.GetLeaderField(LID, lfLocSID));
    // A positive lfLocSID means the leader is at that system; otherwise the unit in lfLocUID is
    // looked up. When neither is found the place becomes 0, 0, 0.
    const TLoc3D* at =
        sid > 0 ? g.Map.FindSystemObj(sid) : g.Map.FindUnitObj(ToInt(g.GetLeaderField(LID, lfLocUID)));
    g.LeaderLocX = at ? at->X : 0;
    g.LeaderLocY = at ? at->Y : 0;
    g.LeaderLocZ = at ? at->Z : 0;
    if (center) g.Map.SetCenterLocAt(g.LeaderLocX, g.LeaderLocY, g.LeaderLocZ);
}

void ClearSystemHighlights(ThreeDScene& map, bool doAll) {
    const uint32_t bits = dbRangeNear | dbRangeFar | (doAll ? dbSelected : 0u);
    for (auto& s : map.FSystems) s->ClearDataBit(bits);
}

void ClearUnitHighlights(ThreeDScene& map, bool doAll) {
    const uint32_t bits = dbRangeNear | dbRangeFar | (doAll ? dbSelected : 0u);
    for (auto& u : map.FUnits) u->ClearDataBit(bits);
}

void RubberBandTo(GameState& g, int filter, int kind, int32_t id) {
    ThreeDScene& m = g.Map;
    // The three pending lines are deleted on every call, so a filter other than 1 or 2 just
    // removes the rubber band.
    m.DeleteLines(TLineType::NewMoveLine);
    m.DeleteLines(TLineType::NewJumpLine);
    m.DeleteLines(TLineType::NewLinkLine);
    if (filter != 1 && filter != 2) return;
    const TLoc3D* target = kind == 1 ? m.FindSystemObj(id) : m.FindUnitObj(id);
    if (!target) return;
    // Fills CurrentLocX/Y/Z for the selected unit; the line starts there.
    CalcCurrentLoc(g, g.SelUID, -1);
    m.AddLine(g.CurrentLocX, g.CurrentLocY, g.CurrentLocZ, target->X, target->Y, target->Z, g.SelUID,
              clr::White, filter == 1 ? TLineType::NewMoveLine : TLineType::NewJumpLine, "", 0);
    m.Paint();
}

namespace {

// "Distance: " with the distance as the windows show numbers.
std::string DistanceText(double d) {
    return "Distance: " + LabelNumber(d);
}

}  // namespace

std::string DestinationText(const GameState& g, int Typ, const TLoc3D& dest) {
    return Typ == 2 ? "Destination: " + CoordText(dest.X, dest.Y, dest.Z) + " (" + dest.Text + ")"
                    : "Destination: " + g.Map.LocLabel(dest.X, dest.Y, dest.Z);
}

bool DestPicked(GameState& g, int Typ, int32_t ID) {
    PickState& p = g.Pick;
    DestLabels& l = p.Labels;
    p.DestID = ID;
    p.DestKind = Typ;
    const bool unit = Typ == 2;
    // DestIndex is the record index and DestObj the scene object. When either lookup fails,
    // ClearDest runs and the labels are not touched.
    p.DestIndex = unit ? g.Map.FindUnitRecByID(ID) : g.Map.FindSystemRecByID(ID);
    p.DestObj = unit ? g.Map.FindUnitObj(ID) : g.Map.FindSystemObj(ID);
    if (p.DestIndex < 0 || !p.DestObj) {
        p.ClearDest();
        return false;
    }
    const TLoc3D& dest = *p.DestObj;
    p.UnitTrip.Dest = Place3{dest.X, dest.Y, dest.Z};
    p.DestSession = p.Session;
    // With no asking window, the destination is recorded and nothing else is filled in.
    if (p.PickOwner == 0) return true;

    if (p.PickOwner == 2) {
        // Both the move page and the jump page get the same distance and total.
        const TripLabels trip = UnitMoveDistLabels(CalcTripValues(g, p.UnitTrip));
        l.lblUnitMoveDist = l.lblUnitJumpDist = trip.Distance;
        l.lblUnitMoveTotalDist = l.lblUnitJumpTotalDist = trip.Total;
    }
    if (p.PickOwner == 1 && g.SelSID > 0 && g.SelSysObj) {
        const TLoc3D& s = *g.SelSysObj;
        const double d = Distance3D(s.X, s.Y, s.Z, dest.X, dest.Y, dest.Z);
        const std::string text = DistanceText(d);
        // For example, at d = 30 with this system's range 40 the label reads green; at range 20 it
        // reads "Distance: … - OUT OF RANGE" in red.
        if (GetTransportRange(g, g.SelSID) >= d) {
            l.lblTransportDist = {text, clr::Green};
        } else {
            l.lblTransportDist = {text + " - OUT OF RANGE", clr::Red};
        }
        // The link is checked against the destination's own range. A range of 0 or less gives
        // "Target Has No Transport Hub" in place of the out-of-range text.
        const int32_t R = GetTransportRange(g, p.DestID);
        if (R >= d) {
            l.lblLinkDist = {text, clr::Green};
        } else {
            l.lblLinkDist = {R > 0 ? text + " - OUT OF RANGE" : "Target Has No Transport Hub", clr::Red};
        }
    }
    if (p.PickOwner == 3) {
        const double d = Distance3D(g.LeaderLocX, g.LeaderLocY, g.LeaderLocZ, dest.X, dest.Y, dest.Z);
        l.lblLeaderReportToDist = DistanceText(d);
        l.lblLeaderReportToTime = "Time: " + std::to_string(ReportToHours(d)) + " hours";
    }

    // Only the labels of the window whose page asked.
    const std::string text = DestinationText(g, Typ, dest);
    switch (p.PickOwner) {
        case 1:
            l.lblTransportDest = l.lblLinkDest = text;
            break;
        case 2:
            l.lblUnitDest = l.lblJumpDest = text;
            // The load and unload labels get the text only when a unit was picked; a picked system
            // empties them.
            l.lblUnitLoadFromDest = l.lblUnitUnloadToDest = unit ? text : std::string();
            break;
        case 3:
            l.lblMissionDest = l.lblLeaderReportToDest = text;
            break;
        case 4:
            // The capital label reuses the destination text with its prefix swapped.
            l.lblNewCapital = ReplaceAll(text, "Destination: ", "New Capital: ");
            break;
    }
    return true;
}

void MarkTransportRanges(GameState& g) {
    if (!g.SelSysObj) return;
    const TLoc3D& from = *g.SelSysObj;
    for (auto& s : g.Map.FSystems) {
        s->ClearDataBit(dbRangeNear | dbRangeFar);
        // Each system is tested against its own transport range, not the selected one's. A system
        // with range below 1 only loses its marks.
        const int32_t R = GetTransportRange(g, s->ID);
        if (R < 1) continue;
        const double d = Distance3D(from.X, from.Y, from.Z, s->X, s->Y, s->Z);
        // d >= 1 keeps the selected system itself unmarked. For example, with range 80, d = 60
        // gives dbRangeFar and d = 30 gives dbRangeNear.
        if (d >= 1 && d <= R) s->SetDataBit(d > 50 ? dbRangeFar : dbRangeNear);
    }
}

int32_t NextOwnSystem(GameState& g, int dir) {
    return NextOwn(g.Map.FSystems, g.SystemCycleIndex, dir,
                   [&](const TLoc3D& s) { return Live(s) && s.Player == g.PlayerNum; });
}

int32_t NextOwnUnit(GameState& g, int dir) {
    return NextOwn(g.Map.FUnits, g.UnitCycleIndex, dir, [&](const TLoc3D& u) {
        // Units of Size 11 or 12 are passed over by the cycle.
        return Live(u) && u.Player == g.PlayerNum && u.Size != 11 && u.Size != 12;
    });
}

}  // namespace ov
