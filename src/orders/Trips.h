#pragma once
// Movement and trip arithmetic: where a unit or leader will be after its queued orders, the
// fuel and hours of a leg, the live trip values of the unit window, the per-order time, fuel
// and distance (order-line fields 15 to 20) with the unit's timeline, jump range classes and
// the report-to time of a leader. Pure computation over the order book; nothing is shown. The
// live values of the selected unit and leader are the session's (session/SelectionTrips.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orders/OrderBook.h"
#include "orders/TripInputs.h"

namespace ov {

/// Position of unit UID after its MOVE and JUMP orders up to index UpToOrderRec (-1: all),
/// starting at its record's position.
Place3 ProjectedUnitLoc(const OrderBook& g, int32_t UID, int32_t UpToOrderRec);
/// Position of leader LID after its RPTTO orders up to index UpToOrderRec (-1: all), starting at
/// the unit it is aboard, else its system. A report to a unit (no coordinates in the order)
/// takes that unit's projected position at the order.
Place3 ProjectedLeaderLoc(const OrderBook& g, int32_t LID, int32_t UpToOrderRec);
/// True when an RPTTO line names a unit: no coordinates and Param5 is a unit of the turn.
bool ReportsToUnit(const OrderBook& g, std::string_view line);

/// The fuel rules of a unit type: a "Runabout" uses a third, an "Alien Ship" none.
struct FuelRules {
    bool Runabout = false;
    bool AlienShip = false;
    static FuelRules ForType(const std::string& typeName) {
        return {typeName == "Runabout", typeName == "Alien Ship"};
    }
};
/// Fuel of one leg: the distance for a jump, a third of it for a move scaled by the speed
/// (2 halves, 1 quarters, 0 none, other speeds unchanged).
double CalcLegFuel(FuelRules rules, bool IsJump, int32_t Speed, double Distance);
/// Hours of one leg before the jump multiplier: 3 for a jump; 0 below speed 1; else 20 / speed
/// hours per unit of distance.
double CalcLegHours(bool IsJump, int32_t Speed, double Distance);
/// Multiplier of the k-th jump of a unit (k earlier jumps) for the queued legs of the live
/// totals: 1, 5, 10, 15, 20, then 30; 1 again from k = 1000.
int32_t QueuedJumpMultiplier(int64_t k);
/// The same for the pending leg and the stored order times: 1, 2, 4, 8, 16, then 32; 1 from 1000.
int32_t PendingJumpMultiplier(int64_t k);

/// The queued part of CalcTripValues for one unit, one order line at a time: the position
/// after the unit's moves and jumps so far and the sums of their distance, fuel and hours.
class TripWalk {
  public:
    TripWalk() = default;
    TripWalk(Place3 start, FuelRules rules) : at_(start), rules_(rules) {}
    /// Takes the next order line of the unit; only MOVE and JUMP lines count.
    void Step(std::string_view line);
    /// The trip values with the pending leg to in.Dest added.
    TripValues Finish(const TripInputs& in) const;
    const Place3& At() const { return at_; }

  private:
    Place3 at_{0, 0, 0};
    FuelRules rules_;
    double dist_ = 0, fuel_ = 0, hours_ = 0;
    int64_t jumps_ = 0;
};

/// The trip values of unit UID: its queued moves and jumps, plus the leg to in.Dest. All zero
/// when the unit is not on the map.
TripValues TripOf(const OrderBook& g, int32_t UID, const TripInputs& in);

/// The move and jump pages' labels for trip values.
struct TripLabels {
    std::string Distance;  ///< "Distance: 12.00 (Fuel: 4.00, Hours: 80.00)"
    std::string Total;     ///< "Total Dist: ... (Fuel: ..., Hours: ...)"
};
TripLabels UnitMoveDistLabels(const TripValues& t);
/// A number as the labels show it: 8 significant digits, two decimals.
std::string LabelNumber(double v);

/// The cumulative hours of a unit's orders: Count orders, and for the first 100 of them
/// Hours[1..100], the running total of hours rounded to whole hours.
struct UnitTimelineData {
    static constexpr int kEntries = 100;
    int32_t Count = 0;
    std::array<int32_t, kEntries + 1> Hours{};
};

/// Rewrites fields 15 to 20 of every order of unit UID and returns its timeline; nothing (an
/// empty timeline) when the unit is not on the map. lines, when given, holds the indices of the
/// unit's lines in list order (lines of other units among them are passed over).
UnitTimelineData RecalcUnitOrderTimes(OrderBook& g, int32_t UID, const std::vector<size_t>* lines = nullptr);

/// Id of the system at unit UID's projected position after the orders up to OrderIndex, 0
/// when no system is there.
int32_t SystemAtOrderPosition(const OrderBook& g, int32_t UID, int32_t OrderIndex);

/// 1 safe, 2 risky, 3 dangerous: a jump of Distance for unit UID at the player's tech level.
int JumpRangeClass(const OrderBook& g, int32_t UID, int32_t Distance);
/// The Jump page's preparation: from unit UID's projected position after all its orders, every
/// system on the map within class 1 gets dbRangeNear and within class 2 dbRangeFar. Nothing
/// without a map object.
void MarkJumpRange(OrderBook& g, int32_t UID);

/// Hours a leader needs to report to a place Distance away: half the distance, at least 3,
/// rounded (halves to even).
int32_t ReportToHours(double Distance);

/// Range of hub transports from system SID: with N functioning transport hubs there,
/// 20 * (N + 1); 0 without one (or when the turn has no such facility type).
int32_t GetTransportRange(const OrderBook& g, int32_t SID);

}  // namespace ov
