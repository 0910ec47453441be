#pragma once
// What follows a change of the order list, limited to what the change touched: the trips of
// its units, the bank draws of the systems whose credits it moves and the facility counts of
// the systems whose transfers or soldier training it changes. Adding, deleting and moving an
// order and undo and redo all settle through here, so one order costs the same on a small
// empire as on a large one.

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "orders/Ledger.h"
#include "orders/OrderBook.h"

namespace ov {

struct OrderTouches {
    std::set<int32_t> Units;
    /// Systems whose bank draws are computed again.
    std::set<int32_t> CreditSystems;
    /// Systems whose facility counts are computed again.
    std::set<int32_t> FacilitySystems;

    /// An order line came or went: its unit and, for a counted transfer or soldier training,
    /// its system's facilities.
    void Line(std::string_view line);
    /// Ledger entries came or went: the systems at both ends of those that move credits other
    /// than by transfer.
    void Entries(const OrderBook& g, const std::vector<TLedgerRec>& entries);
};

/// The work that follows: the touched systems' bank draws and facility counts and the touched
/// units' trips.
void SettleOrders(OrderBook& g, const OrderTouches& t);

}  // namespace ov
