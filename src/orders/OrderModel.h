#pragma once
// The order model: the one way to create an order (AddOrder), deleting and moving orders,
// renaming the targets of transfer and link orders, treaty replies, and the order-list
// queries of the windows. Changes to a turn that is not current are refused with a message
// that the caller shows.

#include <cstdint>
#include <string>
#include <vector>

#include "orders/OrderBook.h"
#include "orders/OrderChange.h"
#include "orders/OrderLine.h"
#include "orders/Trips.h"

namespace ov {

inline constexpr const char* kNotCurrentTurnModify = "This isn't the current turn. You can't modify it.";

/// What an order operation did. Message is for the player when it is not empty.
struct OrderResult {
    bool Done = false;
    std::string Message;
};

/// Groups the order changes made while it lives into one action of the player (nested scopes
/// join the outer one).
class OrderAction {
  public:
    explicit OrderAction(OrderBook& g);
    ~OrderAction();
    OrderAction(const OrderAction&) = delete;
    OrderAction& operator=(const OrderAction&) = delete;

  private:
    OrderBook& g_;
};

/// Records a change in g.OrderJournal (not while the orders file is read) and tells
/// OrderEvents. Every change of the order list goes through here.
void RecordOrderChange(OrderBook& g, OrderChange change);

/// Whether the orders may be changed: refused with kNotCurrentTurnModify on a turn that is not
/// current. The windows ask it before they ask "Delete Order. Are you sure?".
OrderResult CanModifyOrders(const OrderBook& g);

/// Appends one order. On a turn that is not current (and outside the reading of the orders
/// file) it is refused with kNotCurrentTurnModify. A unit order refreshes the trip fields of
/// its unit's orders; purchases, training, transfers, trade and research book their ledger entries. Outside
/// the reading the bank draws and the facility table follow at once and OrderEvents hears of it. Sets
/// OrdersModified.
OrderResult AddOrder(OrderBook& g, const OrderArgs& order);
/// The same with the arguments in the order the windows pass them.
OrderResult AddOrder(OrderBook& g, OrderOwnerKind kind, const std::string& code, int32_t ownerID,
                     const std::string& description, const std::string& text, int32_t p1 = 0, int32_t p2 = 0,
                     int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0);

/// Deletes order index (the caller has asked "Delete Order. Are you sure?"). Refused on a turn
/// that is not current, as CanModifyOrders says. An index outside the list deletes nothing (Done false, no
/// message). The order's ledger entries go, later orders' entries follow the renumbering, the bank draws are
/// recomputed, the order's map objects go (RemoveOrderEffects) and the selected system's ledger is listed
/// again (OrderEvents).
OrderResult DeleteOrder(OrderBook& g, int32_t index);

/// Moves order B to position C (both must be in the list). Ledger entries follow their
/// orders; a unit's move and jump lines are drawn again from its orders. Allowed on any turn;
/// the orders of a past turn are not written anyway.
bool MoveOrder(OrderBook& g, int32_t B, int32_t C);

/// After system SID was renamed: in the descriptions of the XFER and LINK orders of systems
/// that aim at SID, every oldName becomes newName. The order fields are left alone.
void RenameOrderTargets(OrderBook& g, int32_t SID, const std::string& oldName, const std::string& newName);

/// The indices of the treaty proposals waiting for an answer ("REPLY" with Param4 4), in order.
std::vector<size_t> PendingTreatyProposals(const OrderBook& g);
/// Answers the proposal at index: 1 accept, 2 reject, 3 no reply. The line keeps its place and
/// gets the answer and its description; false when index is not a REPLY order or answer is
/// not 1 to 3. Sets OrdersModified.
bool ApplyTreatyReply(OrderBook& g, size_t index, int32_t answer);

/// Builds of a facility type pending at system SID: its "BLDFC" orders plus the in-progress
/// orders there whose description names "Build Facility" and the type.
int PendingFacilityBuilds(const OrderBook& g, int32_t SID, const std::string& typeName);

}  // namespace ov
