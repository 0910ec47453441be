#pragma once
// The ledger entries an order books when it is added: purchases, training, transfers, trade
// and research, each carrying the order's 1-based position.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "orders/OrderBook.h"
#include "orders/OrderLine.h"

namespace ov {

class OrderReadContext;

/// Books the entries of the order at index (made by an owner of kind). Positions of units and
/// leaders after their orders come from ctx while the orders file is read, else from the list.
void BookOrderLedgerEntries(OrderBook& g, size_t index, OrderOwnerKind kind, OrderReadContext* ctx);

/// The amount of a commodity in a cost text such as "200 Credits, 100 Metals, 50 Hours": the
/// number just before the first occurrence of the word; 0 when the word or the number is missing.
int32_t CostAmount(std::string_view costText, std::string_view word);

}  // namespace ov
