/*
 * Computes where units and leaders end up after their queued orders, and the distance, fuel and
 * hours of each leg. Positions come from the unit, leader and system records, and are then moved
 * by each MOVE, JUMP or RPTTO line in list order. TripWalk and TripOf add up the live trip values
 * from the map object's position. RecalcUnitOrderTimes writes per-order values back into the order
 * lines. The jump range, report-to and transport helpers read the same book.
 */
#include "orders/Trips.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/Fields.h"
#include "game/RecordFields.h"
#include "orders/OrderLine.h"

namespace ov {

namespace {

// The place of a system or unit line (both keep it in the same fields).
Place3 RecordPlace(const RecordList& list, int32_t id) {
    // A missing id gives the origin (0, 0, 0) instead of failing.
    const int i = list.Find(id);
    if (i < 0) return {0, 0, 0};
    std::string_view l = list[static_cast<size_t>(i)];
    return {IntField(l, sfXLoc), IntField(l, sfYLoc), IntField(l, sfZLoc)};
}

Place3 UnitStart(const OrderBook& g, int32_t UID) {
    return RecordPlace(g.UnitList, UID);
}

Place3 LeaderStart(const OrderBook& g, int32_t LID) {
    const int i = g.LeaderList.Find(LID);
    if (i < 0) return {0, 0, 0};
    std::string_view l = g.LeaderList[static_cast<size_t>(i)];
    // A positive unit id means the leader is aboard that unit, whose record position wins over the
    // leader's system.
    const int32_t uid = IntField(l, lfLocUID);
    if (uid > 0) return RecordPlace(g.UnitList, uid);
    return RecordPlace(g.SystemList, IntField(l, lfLocSID));
}

// Index of the last line to walk: the whole list, or UpToOrderRec when it is smaller.
int64_t LastIndex(size_t size, int32_t UpToOrderRec) {
    int64_t last = static_cast<int64_t>(size) - 1;
    // Any value other than -1 that is below the last index caps the walk; the line at that index
    // is included.
    if (UpToOrderRec != -1 && UpToOrderRec < last) last = UpToOrderRec;
    return last;
}

Place3 Destination(std::string_view line) {
    return {IntField(line, ofParam1), IntField(line, ofParam2), IntField(line, ofParam3)};
}

double Dist(const Place3& a, const Place3& b) {
    return Distance3D(a[0], a[1], a[2], b[0], b[1], b[2]);
}

}  // namespace

Place3 ProjectedUnitLoc(const OrderBook& g, int32_t UID, int32_t UpToOrderRec) {
    Place3 p = UnitStart(g, UID);
    const int64_t last = LastIndex(g.OrderList.size(), UpToOrderRec);
    for (int64_t i = 0; i <= last; ++i) {
        const std::string& l = g.OrderList[static_cast<size_t>(i)];
        // Each MOVE or JUMP line of the unit replaces the position outright, so the last such line
        // up to the cap decides the result.
        if (IntField(l, ofUnitID) == UID && IsMoveOrJump(CodeOfLine(l))) p = Destination(l);
    }
    return p;
}

bool ReportsToUnit(const OrderBook& g, std::string_view line) {
    if (IntField(line, ofParam1) != 0 || IntField(line, ofParam2) != 0 || IntField(line, ofParam3) != 0)
        return false;
    const int32_t target = IntField(line, ofParam5);
    return target >= 1 && g.UnitList.Find(target) >= 0;
}

Place3 ProjectedLeaderLoc(const OrderBook& g, int32_t LID, int32_t UpToOrderRec) {
    Place3 p = LeaderStart(g, LID);
    const int64_t last = LastIndex(g.OrderList.size(), UpToOrderRec);
    for (int64_t i = 0; i <= last; ++i) {
        const std::string& l = g.OrderList[static_cast<size_t>(i)];
        if (IntField(l, ofLeaderID) != LID || FieldView(l, ofCode) != CodeText(OrderCode::Rptto)) continue;
        // A report to a unit takes that unit's position projected through the same index i, so the
        // unit's moves queued after the RPTTO line are ignored.
        p = ReportsToUnit(g, l) ? ProjectedUnitLoc(g, IntField(l, ofParam5), static_cast<int32_t>(i))
                                : Destination(l);
    }
    return p;
}

double CalcLegFuel(FuelRules rules, bool IsJump, int32_t Speed, double Distance) {
    // Jump distance 12 costs 12 fuel, or 4 for a Runabout. A move of 12 starts at 4, then becomes
    // 2 at speed 2, 1 at speed 1, 0 at speed 0 and stays 4 at speed 3. An Alien Ship's fuel is 0
    // before any speed scaling.
    double fuel = IsJump ? Distance : Distance / 3;
    if (rules.Runabout) fuel = fuel / 3;
    if (rules.AlienShip) fuel = 0;
    if (IsJump) return fuel;
    if (Speed == 2) return fuel / 2;
    if (Speed == 1) return fuel / 4;
    if (Speed == 0) return 0;
    return fuel;
}

double CalcLegHours(bool IsJump, int32_t Speed, double Distance) {
    if (IsJump) return 3;
    if (Speed < 1) return 0;
    // For example, speed 4 over distance 10 takes 20 / 4 * 10 = 50 hours.
    return 20.0 / Speed * Distance;
}

int32_t QueuedJumpMultiplier(int64_t k) {
    static constexpr int32_t kTable[] = {1, 5, 10, 15, 20};
    // k = 2 gives 10 and k = 7 gives 30; negative k or k of 1000 and more gives 1.
    if (k >= 0 && k < 5) return kTable[k];
    return k >= 5 && k < 1000 ? 30 : 1;
}

int32_t PendingJumpMultiplier(int64_t k) {
    static constexpr int32_t kTable[] = {1, 2, 4, 8, 16};
    if (k >= 0 && k < 5) return kTable[k];
    return k >= 5 && k < 1000 ? 32 : 1;
}

void TripWalk::Step(std::string_view line) {
    const OrderCode code = CodeOfLine(line);
    if (!IsMoveOrJump(code)) return;
    const bool jump = code == OrderCode::Jump;
    const Place3 dest = Destination(line);
    const int32_t speed = IntField(line, ofParam4);
    const double d = Dist(at_, dest);
    double h = CalcLegHours(jump, speed, d);
    // The post-increment counts this jump, so the first queued jump is multiplied by 1 and the
    // second by 5.
    if (jump) h *= QueuedJumpMultiplier(jumps_++);
    dist_ += d;
    fuel_ += CalcLegFuel(rules_, jump, speed, d);
    hours_ += h;
    at_ = dest;
}

TripValues TripWalk::Finish(const TripInputs& in) const {
    TripValues t;
    if (in.Dest) {
        t.D = Dist(at_, *in.Dest);
        t.F = CalcLegFuel(rules_, in.JumpMode, in.Speed, t.D);
        t.T = CalcLegHours(in.JumpMode, in.Speed, t.D);
        // The pending jump uses the other table with the number of queued jumps: after two queued
        // jumps, its 3 hours become 3 * 4 = 12.
        if (in.JumpMode) t.T *= PendingJumpMultiplier(jumps_);
    }
    t.DTot = dist_ + t.D;
    t.FTot = fuel_ + t.F;
    t.TTot = hours_ + t.T;
    return t;
}

TripValues TripOf(const OrderBook& g, int32_t UID, const TripInputs& in) {
    // The walk starts from the map object's position rather than the unit record, and only UID
    // above 0 is looked up.
    const TLoc3D* u = UID > 0 ? g.Map.FindUnitObj(UID) : nullptr;
    if (!u) return TripValues{};
    TripWalk walk(Place3{u->X, u->Y, u->Z}, FuelRules::ForType(g.UnitTypeName(UID)));
    for (const std::string& l : g.OrderList)
        if (IntField(l, ofUnitID) == UID) walk.Step(l);
    return walk.Finish(in);
}

std::string LabelNumber(double v) {
    // Non-finite values bypass formatting: the sign picks INF or -INF, and NaN, which is neither
    // above nor below 0, gives NAN.
    if (!std::isfinite(v)) return v > 0 ? "INF" : v < 0 ? "-INF" : "NAN";
    char buf[64];
    // Eight significant digits; beyond that the scientific form.
    if (std::fabs(v) >= 1e8) {
        std::snprintf(buf, sizeof buf, "%.7E", v);
        return buf;
    }
    // Printing with seven decimals in scientific form and parsing it back rounds to eight
    // significant digits. For example, 1234.56789 becomes 1234.5679 before Fixed2 formats it.
    std::snprintf(buf, sizeof buf, "%.7e", v);
    return Fixed2(std::strtod(buf, nullptr));
}

TripLabels UnitMoveDistLabels(const TripValues& t) {
    return {"Distance: " + LabelNumber(t.D) + " (Fuel: " + LabelNumber(t.F) + ", Hours: " + LabelNumber(t.T) +
                ")",
            "Total Dist: " + LabelNumber(t.DTot) + " (Fuel: " + LabelNumber(t.FTot) +
                ", Hours: " + LabelNumber(t.TTot) + ")"};
}

UnitTimelineData RecalcUnitOrderTimes(OrderBook& g, int32_t UID, const std::vector<size_t>* lines) {
    UnitTimelineData timeline;
    const TLoc3D* unit = UID != 0 ? g.Map.FindUnitObj(UID) : nullptr;
    if (!unit) return timeline;
    const int32_t uid = UID;
    const FuelRules rules = FuelRules::ForType(g.UnitTypeName(uid));
    // at: the trip's point (from the map object); placed: the projected position that
    // SystemAtOrderPosition sees (from the unit's record), moved by the same orders.
    Place3 at{unit->X, unit->Y, unit->Z};
    // The record position is kept apart from the map position because Load, Unld and Bldmd look up
    // the system at the record-based position that SystemAtOrderPosition would also give.
    Place3 placed = UnitStart(g, uid);
    double totalDist = 0, totalHours = 0, totalFuel = 0;
    int64_t jumps = 0;
    const size_t count = lines ? lines->size() : g.OrderList.size();
    for (size_t k = 0; k < count; ++k) {
        std::string& line = g.OrderList[lines ? (*lines)[k] : k];
        if (IntField(line, ofUnitID) != uid) continue;
        const OrderCode code = CodeOfLine(line);
        double d = 0, h = 0, f = 0;
        if (IsMoveOrJump(code)) {
            const bool jump = code == OrderCode::Jump;
            const Place3 dest = Destination(line);
            const int32_t speed = IntField(line, ofParam4);
            d = Dist(at, dest);
            f = CalcLegFuel(rules, jump, speed, d);
            h = CalcLegHours(jump, speed, d);
            // Stored times use the pending table, so the third jump of the unit takes 3 * 4 = 12
            // hours.
            if (jump) h *= PendingJumpMultiplier(jumps++);
            at = placed = dest;
        } else if (code == OrderCode::Load || code == OrderCode::Unld) {
            const int32_t sid = g.Map.FindSystemAtXYZ(placed[0], placed[1], placed[2]);
            h = 5;
            if (const TLoc3D* s = sid ? g.Map.FindSystemObj(sid) : nullptr)
                if (s->Player != g.PlayerNum) h = 25;
        } else if (code == OrderCode::Uwait) {
            // The wait lasts until the running total reaches Param4: Param4 30 after 12 hours
            // waits 18, and after 40 hours waits 0.
            h = std::max(0.0, IntField(line, ofParam4) - totalHours);
        } else if (code == OrderCode::Bldmd) {
            const int32_t sid = g.Map.FindSystemAtXYZ(placed[0], placed[1], placed[2]);
            const int32_t yards = g.FacilityCount(sid, g.Types.FTypeShipyard);
            // This is integer division: 3 shipyards give 50 / 3 = 16 hours, and no shipyard gives
            // 0.
            h = yards >= 1 ? 50 / yards : 0;
        }
        totalDist += d;
        totalHours += h;
        totalFuel += f;
        // Stores this order's hours, fuel and distance followed by the running totals; lines that
        // are not moves keep zero distance and fuel.
        line = SetTripFields(line, {h, f, d, totalHours, totalFuel, totalDist});
        ++timeline.Count;
        // Count is raised first, so the entries fill Hours[1] to Hours[100], Hours[0] stays 0, and
        // orders past the hundredth are counted but not stored.
        if (timeline.Count <= UnitTimelineData::kEntries)
            timeline.Hours[static_cast<size_t>(timeline.Count)] = RoundHalfEven(totalHours);
    }
    return timeline;
}

int32_t SystemAtOrderPosition(const OrderBook& g, int32_t UID, int32_t OrderIndex) {
    const Place3 p = ProjectedUnitLoc(g, UID, OrderIndex);
    return g.Map.FindSystemAtXYZ(p[0], p[1], p[2]);
}

int JumpRangeClass(const OrderBook& g, int32_t UID, int32_t Distance) {
    int64_t M = 0, S = 0;
    switch (g.TechLevel) {
        case 2:
            M = 10, S = 0;
            break;
        case 3:
            M = -10, S = 20;
            break;
        case 4:
            M = -15, S = 30;
            break;
        case 5:
            M = -20, S = 40;
            break;
        default:
            break;
    }
    // Status bit 128 overrides the tech level's values.
    if (g.HasUnitStatus(UID, 128)) M = -100, S = 100;
    const int64_t B = ToInt(g.GetUnitField(UID, ufJumpBonus));
    // At tech 3 with no bonus, distance 15 gives V = 5 and class 1. Distance 25 gives V = 15 and
    // class 2, since 25 is above 20. Distance 35 gives V = 25, above 20, and class 3.
    const int64_t V = M + Distance - B;
    if (V > S) return 3;
    if (Distance > S && V > 0) return 2;
    return 1;
}

void MarkJumpRange(OrderBook& g, int32_t UID) {
    if (!g.Map.FindUnitObj(UID)) return;
    const Place3 from = ProjectedUnitLoc(g, UID, -1);
    for (auto& s : g.Map.FSystems) {
        // The distance is rounded half to even before classing, and class 3 systems get no bit.
        const int32_t d = RoundHalfEven(Distance3D(from[0], from[1], from[2], s->X, s->Y, s->Z));
        const int c = JumpRangeClass(g, UID, d);
        if (c == 1) s->SetDataBit(dbRangeNear);
        if (c == 2) s->SetDataBit(dbRangeFar);
    }
}

int32_t ReportToHours(double Distance) {
    // Distance 4 gives the minimum of 3 hours, and distance 9 gives 4.5, which rounds to 4.
    return RoundHalfEven(std::max(Distance / 2, 3.0));
}

int32_t GetTransportRange(const OrderBook& g, int32_t SID) {
    if (g.Types.FTypeTransportHub == 0) return 0;
    const int64_t n = g.FacilityCount(SID, g.Types.FTypeTransportHub);
    // Two hubs give 20 * 3 = 60; the product is capped at INT32_MAX before narrowing.
    return n > 0 ? static_cast<int32_t>(std::min<int64_t>(20 * (n + 1), INT32_MAX)) : 0;
}

}  // namespace ov
