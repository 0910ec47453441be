#pragma once
// The table of order codes: one row per code and owner kind with everything about it: what its
// text and parameters hold, what an order must hold to count (the checks the orders file reader
// applies), the description it is shown with, what it does to the records and the map (renames,
// transfer and link lines, note markers, probe points, move and jump lines) and what deleting
// it takes away.
// The orders file reader, the object windows and ovturn all give orders through GiveOrder, so
// an order reads the same when it is made and after a reload.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orders/OrderBook.h"
#include "orders/OrderCode.h"
#include "orders/OrderLine.h"
#include "orders/OrderModel.h"
#include "orders/Trips.h"

namespace ov {

class OrderReadContext;

/// An order as a window, the orders file or a script gives it: who gives it, the code, the
/// five parameters and the text, before it has a description.
struct OrderRequest {
    OrderOwnerKind Kind = okSystem;
    /// The system, unit or leader that gives the order; ignored for the empire.
    int32_t OwnerID = 0;
    std::string Code;
    int32_t Param1 = 0, Param2 = 0, Param3 = 0, Param4 = 0, Param5 = 0;
    std::string Text;
};

/// What Param5 of an order names, for the checks of the orders before they are sent.
enum class OrderTarget : uint8_t {
    None,
    /// A system (transfer, link, capital).
    System,
    /// A unit when Param5 is 1 or more (intercept, load from, unload to).
    UnitWhenSet,
    /// A system when Param1 .. Param3 give a place, else a unit (report to, mission).
    SystemOrUnitByPlace,
    /// A player when Param5 is 1 or more (messages, treaties, gifts).
    PlayerWhenSet,
};

/// Where a unit's move or jump starts, and the trip values of its leg.
struct OrderLeg;

/// Everything about one order code as one kind of owner gives it: one row of the table in
/// OrderCodes.cpp. Functions that a code does not need are null.
struct OrderCodeRow {
    OrderOwnerKind Owner;
    OrderCode Code;
    /// What Text holds; null when the code keeps no text (it is cleared).
    const char* Text;
    /// The order is refused without a text.
    bool NeedsText;
    /// What Param1 .. Param5 hold; null for a parameter the code does not use (it is kept 0).
    std::array<const char*, 5> Params;
    /// What Param5 names.
    OrderTarget Target;
    /// The description from the request, with the names as they are now; may adjust the kept
    /// fields of a where the code normalises them.
    std::string (*Describe)(const OrderBook& g, const OrderRequest& r, OrderArgs& a);
    /// Why the orders file reader leaves it out, beyond a missing owner or text; empty if not.
    std::string (*Refuse)(const OrderBook& g, const OrderArgs& a);
    /// What the order changes in the records once added; returns the record fields it set.
    std::vector<RecordEdit> (*Apply)(OrderBook& g, const OrderArgs& a);
    /// The map objects of the order, drawn when it is added or put back; without a leg a
    /// move or jump draws the unit's lines again from its orders.
    void (*Draw)(OrderBook& g, const OrderArgs& a, const OrderLeg* leg);
    /// What deleting the order takes away from the map (its ledger entries go by reference).
    void (*Undo)(OrderBook& g, std::string_view line);
};

/// The row of code as an owner of kind gives it; null when that owner does not give it.
const OrderCodeRow* FindOrderCode(OrderOwnerKind kind, OrderCode code);

/// The rows of the table, in the order they are listed.
std::span<const OrderCodeRow> OrderCodeRows();

/// Why an order as AddOrder takes it would not survive the next reading of the orders file
/// (empty when it would): an owner that is not there (a system or unit not on the map, an owner
/// id below 1), a code its owner does not give, an empty text where the code needs one, a
/// posture, target, player or amount the reader refuses.
std::string OrderRefusal(const OrderBook& g, const OrderArgs& a);

/// The order as it is added: the fields its code keeps (the others 0), and its description
/// from the names as they are now. Does not check the order (OrderRefusal does).
OrderArgs DescribeOrder(const OrderBook& g, const OrderRequest& r);

/// Gives one order: the owner is selected (system, unit or leader), the order described
/// (DescribeOrder), added with AddOrder (which refuses what OrderRefusal refuses, and any change
/// of a turn that is not current) and, only when it was added, its effects applied: renames of
/// the record and the map label (a system's also in the transfer and link orders aimed at it),
/// transfer and link lines, a note's marker, a probe's point, the move or jump line from where
/// the unit will be. Nothing changes when it is refused.
OrderResult GiveOrder(OrderBook& g, const OrderRequest& r);

/// GiveOrder as the orders file reader calls it: positions come from ctx.
OrderResult GiveOrderWhileReading(OrderBook& g, const OrderRequest& r, OrderReadContext& ctx);

/// Takes the map objects of a removed order line away, decided by its code and fields: a
/// system note's marker, a transfer or link line, a probe's point; a move or jump rebuilds the
/// unit's lines from its remaining orders (RebuildUnitLines).
void RemoveOrderEffects(OrderBook& g, const std::string& line);

/// The map objects of an order line put back (the counterpart of RemoveOrderEffects): a
/// system note's marker, a transfer or link line, a probe's point; a move or jump draws the
/// unit's lines again from its orders.
void RestoreOrderEffects(OrderBook& g, const std::string& line);

/// Who gives an order line (its kind and id), its code, parameters, text and description.
OrderArgs OrderArgsOfLine(std::string_view line);

/// Draws unit UID's move and jump lines again from its orders in list order: each leg starts
/// where the one before ended, the first at the unit.
void RebuildUnitLines(OrderBook& g, int32_t UID);

}  // namespace ov
