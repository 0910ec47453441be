/*
 * Keeps cached unit positions, leader positions and unit trip walks, so the reader can place and
 * time each order without walking the list again. Each entry is built the first time it is asked
 * for, from the lines that were there at the start. After that, Appended moves it forward as each
 * line arrives. Appended must see every appended line in order, or the cached values fall behind
 * the list. Finish then recomputes the trip fields once for each unit that got orders.
 */
#include "orders/OrderReadContext.h"

#include <algorithm>
#include <vector>

#include "game/Fields.h"
#include "orders/OrderLine.h"

namespace ov {

TripWalk& OrderReadContext::WalkOf(const OrderBook& g, int32_t UID) {
    auto it = walks_.find(UID);
    if (it != walks_.end()) return it->second;
    const TLoc3D* u = g.Map.FindUnitObj(UID);
    // A unit missing from the map starts its walk at the origin, with the fuel rules of its type
    // name.
    TripWalk w(u ? Place3{u->X, u->Y, u->Z} : Place3{0, 0, 0}, FuelRules::ForType(g.UnitTypeName(UID)));
    // Lines that were there before the reading started (none when reading a file).
    for (size_t i = 0; i < startSize_ && i < g.OrderList.size(); ++i)
        if (IntField(g.OrderList[i], ofUnitID) == UID) w.Step(g.OrderList[i]);
    return walks_.emplace(UID, w).first->second;
}

int32_t OrderReadContext::LastStartIndex() const {
    // -1 would mean the whole list; any other negative index walks nothing.
    if (startSize_ == 0) return -2;
    // Clamped so that a start list longer than INT32_MAX cannot wrap to a negative index.
    return static_cast<int32_t>(std::min<size_t>(startSize_ - 1, INT32_MAX));
}

Place3 OrderReadContext::UnitLoc(const OrderBook& g, int32_t UID) {
    auto it = unitLoc_.find(UID);
    if (it != unitLoc_.end()) return it->second;
    const Place3 p = ProjectedUnitLoc(g, UID, LastStartIndex());
    return unitLoc_.emplace(UID, p).first->second;
}

Place3 OrderReadContext::LeaderLoc(const OrderBook& g, int32_t LID) {
    auto it = leaderLoc_.find(LID);
    if (it != leaderLoc_.end()) return it->second;
    const Place3 p = ProjectedLeaderLoc(g, LID, LastStartIndex());
    return leaderLoc_.emplace(LID, p).first->second;
}

void OrderReadContext::Appended(const OrderBook& g, size_t index) {
    const std::string& line = g.OrderList[index];
    const OrderCode code = CodeOfLine(line);
    const int32_t uid = IntField(line, ofUnitID);
    if (IsMoveOrJump(code)) {
        // The walk starts before the move is taken into the position.
        WalkOf(g, uid).Step(line);
        // The move's Param1 to Param3 become the unit's cached position, set even if the position
        // was never asked for.
        unitLoc_[uid] = Place3{IntField(line, ofParam1), IntField(line, ofParam2), IntField(line, ofParam3)};
    }
    const int32_t lid = IntField(line, ofLeaderID);
    if (code == OrderCode::Rptto) {
        // A report to a unit puts the leader at that unit's cached position, with Param5 naming
        // the unit; otherwise Param1 to Param3 give the place.
        leaderLoc_[lid] = ReportsToUnit(g, line) ? UnitLoc(g, IntField(line, ofParam5))
                                                 : Place3{IntField(line, ofParam1), IntField(line, ofParam2),
                                                          IntField(line, ofParam3)};
    }
}

TripValues OrderReadContext::TripFor(const OrderBook& g, int32_t UID, const TripInputs& in) {
    // UID 0 or a unit not on the map gets default trip values, and no walk is created for it.
    if (UID == 0 || !g.Map.FindUnitObj(UID)) return TripValues{};
    return WalkOf(g, UID).Finish(in);
}

void OrderReadContext::Finish(OrderBook& g) {
    if (touched_.empty()) return;
    // The lines of each unit, found in one pass.
    std::unordered_map<int32_t, std::vector<size_t>> lines;
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const int32_t uid = IntField(g.OrderList[i], ofUnitID);
        if (touched_.contains(uid)) lines[uid].push_back(i);
    }
    for (const auto& [uid, unitLines] : lines) RecalcUnitOrderTimes(g, uid, &unitLines);
    touched_.clear();
}

}  // namespace ov
