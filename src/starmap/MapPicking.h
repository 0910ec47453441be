#pragma once
// Matching a screen point to the map's systems and units, and the map's side of selecting
// them: the selection, the view centre, the grid lines and neighbourhood around the selected
// object, and its highlight. The hit tests read the screen points of the last paint; they do
// not project again.

#include <cstdint>
#include <string>
#include <vector>

namespace ov {

class GameState;
class ThreeDScene;
class TLoc3D;

/// Id of the first system (list order) within 4 pixels of (x, y) in both directions; 0 when none.
int32_t SystemAt(const ThreeDScene& map, int32_t x, int32_t y);
/// Id of the first unit whose icon is hit at (x, y); minefields are not hit below zoom 10.
/// 0 when none.
int32_t UnitAt(const ThreeDScene& map, int32_t x, int32_t y);

/// One object under the pointer. Text is the ship picker's item:
/// "U|id|name (type)|owner|destroyed|type" or "S|id|name|owner|0|size".
struct PickItem {
    int Kind = 0;  ///< 1 system, 2 unit
    int32_t ID = 0;
    std::string Text;
};
/// Everything under (x, y): the units, then the systems, each in list order.
std::vector<PickItem> PickItems(const GameState& g, int32_t x, int32_t y);

/// Selects system SID and marks it on the map: the rotational centre moves to it when center,
/// the grid lines and the neighbourhood (40) go to its place, the range marks and the other
/// systems' selection are cleared and it gets dbSelected. False, with nothing else changed,
/// when SID is not on the map.
bool SystemClicked(GameState& g, int32_t SID, bool center);
/// The same for unit UID (the other units lose their selection).
bool UnitClicked(GameState& g, int32_t UID, bool center);
/// Selects leader LID (nothing for 0) and puts its place (its system, else the unit it is
/// aboard, else 0, 0, 0) into LeaderLocX/Y/Z; the rotational centre moves there when center.
void LeaderClicked(GameState& g, int32_t LID, bool center);

/// Clears the range marks of every system, and their selection when doAll.
void ClearSystemHighlights(ThreeDScene& map, bool doAll);
void ClearUnitHighlights(ThreeDScene& map, bool doAll);

/// The pending order's rubber band after a destination pick: the new move, jump and link lines
/// go, and for filter 1 (move) or 2 (jump) a white NewMoveLine or NewJumpLine of the selected
/// unit runs from its place after its queued orders to the picked system (kind 1) or unit.
void RubberBandTo(GameState& g, int filter, int kind, int32_t id);

/// A destination picked on the map for the window in g.Pick.PickOwner: Typ 1 system, 2 unit.
/// Records it in g.Pick (DestID, DestKind, DestIndex, DestObj, UnitTrip.Dest); an id not on
/// the map clears the destination instead and returns false, leaving the labels alone. Then,
/// unless no window asked (PickOwner 0):
/// - system, unit or player window: the selected unit's trip values (g.Trip) with the unit
///   window's jump mode and speed, and the move and jump pages' distance labels;
/// - system window with a system selected: lblTransportDist against this system's transport
///   range and lblLinkDist against the destination's (green within range, red beyond it or
///   "Target Has No Transport Hub");
/// - leader window: lblLeaderReportToDist and lblLeaderReportToTime from LeaderLocX/Y/Z;
/// - every window: the destination text ("Destination: x/y/z (name)" for a unit, "Destination: "
///   and the place's label for a system) in every window's destination labels, the unit
///   window's load and unload labels only for a unit (emptied otherwise), and lblNewCapital
///   with "New Capital: " in place of "Destination: ".
bool DestPicked(GameState& g, int Typ, int32_t ID);
/// The destination labels' text for an object of the map (Typ 1 system, 2 unit).
std::string DestinationText(const GameState& g, int Typ, const TLoc3D& dest);

/// The Shift-click range marks: every system at distance d from the selected system gets
/// dbRangeFar (d > 50) or dbRangeNear when 1 <= d <= its own transport range; every other
/// system loses both. Nothing without a selected system.
void MarkTransportRanges(GameState& g);

/// Moves SystemCycleIndex by dir (-1 or +1), wrapping, to the next system of PlayerNum and
/// returns its id; 0 when there is none (given up after the third wrap).
int32_t NextOwnSystem(GameState& g, int dir);
/// The same over the units with UnitCycleIndex, skipping unit types 11 and 12.
int32_t NextOwnUnit(GameState& g, int dir);

}  // namespace ov
