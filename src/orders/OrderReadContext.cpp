#include "orders/OrderReadContext.h"

#include <algorithm>
#include <vector>

#include "game/Fields.h"
#include "orders/OrderLine.h"

namespace ov {

TripWalk& OrderReadContext::WalkOf(const GameState& g, int32_t UID) {
    auto it = walks_.find(UID);
    if (it != walks_.end()) return it->second;
    const TLoc3D* u = g.Map.FindUnitObj(UID);
    TripWalk w(u ? Place3{u->X, u->Y, u->Z} : Place3{0, 0, 0}, FuelRules::ForType(g.UnitTypeName(UID)));
    // Lines that were there before the reading started (none when reading a file).
    for (size_t i = 0; i < startSize_ && i < g.OrderList.size(); ++i)
        if (IntField(g.OrderList[i], ofUnitID) == UID) w.Step(g.OrderList[i]);
    return walks_.emplace(UID, w).first->second;
}

int32_t OrderReadContext::LastStartIndex() const {
    // -1 would mean the whole list; any other negative index walks nothing.
    if (startSize_ == 0) return -2;
    return static_cast<int32_t>(std::min<size_t>(startSize_ - 1, INT32_MAX));
}

Place3 OrderReadContext::UnitLoc(const GameState& g, int32_t UID) {
    auto it = unitLoc_.find(UID);
    if (it != unitLoc_.end()) return it->second;
    const Place3 p = ProjectedUnitLoc(g, UID, LastStartIndex());
    return unitLoc_.emplace(UID, p).first->second;
}

Place3 OrderReadContext::LeaderLoc(const GameState& g, int32_t LID) {
    auto it = leaderLoc_.find(LID);
    if (it != leaderLoc_.end()) return it->second;
    const Place3 p = ProjectedLeaderLoc(g, LID, LastStartIndex());
    return leaderLoc_.emplace(LID, p).first->second;
}

void OrderReadContext::Appended(const GameState& g, size_t index) {
    const std::string& line = g.OrderList[index];
    const OrderCode code = CodeOfLine(line);
    const int32_t uid = IntField(line, ofUnitID);
    if (IsMoveOrJump(code)) {
        // The walk starts before the move is taken into the position.
        WalkOf(g, uid).Step(line);
        unitLoc_[uid] = Place3{IntField(line, ofParam1), IntField(line, ofParam2), IntField(line, ofParam3)};
    }
    const int32_t lid = IntField(line, ofLeaderID);
    if (code == OrderCode::Rptto) {
        leaderLoc_[lid] = ReportsToUnit(g, line) ? UnitLoc(g, IntField(line, ofParam5))
                                                 : Place3{IntField(line, ofParam1), IntField(line, ofParam2),
                                                          IntField(line, ofParam3)};
    }
}

TripValues OrderReadContext::TripFor(const GameState& g, const TripInputs& in) {
    if (g.SelUID == 0 || !g.SelUnitObj) return TripValues{};
    return WalkOf(g, g.SelUID).Finish(in);
}

void OrderReadContext::Finish(GameState& g) {
    if (touched_.empty()) return;
    std::vector<std::pair<uint64_t, int32_t>> order;
    order.reserve(touched_.size());
    for (const auto& [uid, seq] : touched_) order.emplace_back(seq, uid);
    std::sort(order.begin(), order.end());
    // The lines of each unit, found in one pass.
    std::unordered_map<int32_t, std::vector<size_t>> lines;
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const int32_t uid = IntField(g.OrderList[i], ofUnitID);
        if (touched_.contains(uid)) lines[uid].push_back(i);
    }
    const int32_t selUID = g.SelUID;
    const int selIndex = g.SelUnitIndex;
    TLoc3D* selObj = g.SelUnitObj;
    for (const auto& [seq, uid] : order) {
        if (g.SelectUnit(uid)) RecalcUnitOrderTimes(g, &lines[uid]);
    }
    g.SelUID = selUID, g.SelUnitIndex = selIndex, g.SelUnitObj = selObj;
    touched_.clear();
}

}  // namespace ov
