#pragma once
// What the windows do after the core changed the orders. The GUI implements it and sets
// OrderBook::OrderEvents; every event is optional.

#include <cstddef>
#include <string>

namespace ov {

struct OrderChange;

class OrderObserver {
  public:
    virtual ~OrderObserver() = default;

    /// An order was added outside the reading of the orders file (refresh the system window).
    virtual void OrderAdded(size_t index) {}
    /// Order index left the list (line is what it was; its map objects are gone already):
    /// renumber the own-order items of all four order lists (RenumberItemsAfterDelete).
    virtual void OrderDeleted(size_t index, const std::string& line) {}
    /// Order from moved to position to: renumber the own-order items (RenumberItemsAfterMove).
    virtual void OrderMoved(size_t from, size_t to) {}
    /// The orders file was read: refill the data grid's lists and the message list, and clear
    /// the picked map destination.
    virtual void OrdersFileRead() {}
    /// The order list changed (every add, delete, move and replacement, after the event of its
    /// own kind).
    virtual void OrderChanged(const OrderChange& change) {}
    /// An action was taken back (undo) or made again (redo): the order list, the ledger, the
    /// records and the map are as the journal says.
    virtual void OrdersReplayed() {}
    /// A longer computation starts (true) or ends (false): the hourglass cursor.
    virtual void Busy(bool on) {}
};

}  // namespace ov
