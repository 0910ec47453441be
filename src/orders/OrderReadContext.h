#pragma once
// Used while the orders file is read: the projected positions and trip sums of every unit and
// leader, kept up to date as each order is appended, so that rebuilding an order costs the
// same whatever the length of the list. The values equal what a walk over the list gives.
// Unit trip fields are written once per unit at the end of the reading.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "orders/OrderModel.h"
#include "orders/Trips.h"

namespace ov {

class OrderReadContext {
  public:
    /// Starts on g's order list as it is (normally empty).
    explicit OrderReadContext(const OrderBook& g) : startSize_(g.OrderList.size()) {}

    /// Takes the line just appended at index.
    void Appended(const OrderBook& g, size_t index);
    /// ProjectedUnitLoc(UID, -1) and ProjectedLeaderLoc(LID, -1) over the list so far.
    Place3 UnitLoc(const OrderBook& g, int32_t UID);
    Place3 LeaderLoc(const OrderBook& g, int32_t LID);
    /// TripOf(UID, in) over the list so far.
    TripValues TripFor(const OrderBook& g, int32_t UID, const TripInputs& in);
    /// A unit order of UID was added: its trip fields are due.
    void UnitOrderAdded(int32_t UID) { touched_.insert(UID); }
    /// Writes the trip fields of every unit that got orders.
    void Finish(OrderBook& g);

  private:
    TripWalk& WalkOf(const OrderBook& g, int32_t UID);
    /// The last index of the lines that were there at the start, for the projections.
    int32_t LastStartIndex() const;

    size_t startSize_;
    std::unordered_map<int32_t, Place3> unitLoc_, leaderLoc_;
    std::unordered_map<int32_t, TripWalk> walks_;
    std::unordered_set<int32_t> touched_;
};

/// AddOrder as the orders file reader calls it: positions and trip sums come from ctx, and the
/// unit trip fields wait for ctx.Finish.
OrderResult AddOrderWhileReading(OrderBook& g, const OrderArgs& order, OrderReadContext& ctx);

}  // namespace ov
