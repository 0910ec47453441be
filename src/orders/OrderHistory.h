#pragma once
// Undo and redo of order changes: the order journal (OrderBook::OrderJournal) played back and
// forth one action of the player at a time. Taking an action back restores the order lines,
// the record fields the orders renamed, their ledger entries, the bank draws, the facility
// table, the trip fields of the units' orders and the map's lines, markers and points; doing
// it again makes the same changes. The next new change drops what was taken back. Only the
// current turn's orders are undone.

#include <string>

#include "orders/OrderBook.h"

namespace ov {

bool CanUndoOrders(const OrderBook& g);
bool CanRedoOrders(const OrderBook& g);

/// The name of the action Undo would take back ("Build Farm Facility", "Delete Order: ...");
/// empty when there is none.
std::string UndoOrdersName(const OrderBook& g);
/// The name of the action Redo would make again; empty when there is none.
std::string RedoOrdersName(const OrderBook& g);

/// Takes back the last action in effect; false when there is none or the turn is not current.
/// Sets OrdersModified.
bool UndoOrders(OrderBook& g);
/// Makes the action taken back last again; false when there is none or the turn is not current.
bool RedoOrders(OrderBook& g);

}  // namespace ov
