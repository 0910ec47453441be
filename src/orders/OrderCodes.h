#pragma once
// One place for every order code: what an order must hold to count (the checks the orders file
// reader applies), the description it is shown with, and what it does to the records and the
// map (renames, transfer and link lines, note markers, probe points, move and jump lines).
// The orders file reader, the object windows and ovturn all give orders through GiveOrder, so
// an order reads the same when it is made and after a reload.

#include <cstdint>
#include <string>

#include "game/GameState.h"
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

/// Why an order as AddOrder takes it would not survive the next reading of the orders file
/// (empty when it would): an owner that is not there (a system or unit not on the map, an owner
/// id below 1), a code its owner does not give, an empty text where the code needs one, a
/// posture, target, player or amount the reader refuses.
std::string OrderRefusal(const GameState& g, const OrderArgs& a);

/// The order as it is added: the fields its code keeps (the others 0), and its description
/// from the names as they are now. Does not check the order (OrderRefusal does).
OrderArgs DescribeOrder(const GameState& g, const OrderRequest& r);

/// Gives one order: the owner is selected (system, unit or leader), the order described
/// (DescribeOrder), added with AddOrder (which refuses what OrderRefusal refuses, and any change
/// of a turn that is not current) and, only when it was added, its effects applied: renames of
/// the record and the map label (a system's also in the transfer and link orders aimed at it),
/// transfer and link lines, a note's marker, a probe's point, the move or jump line from where
/// the unit will be. Nothing changes when it is refused.
OrderResult GiveOrder(GameState& g, const OrderRequest& r, const TripInputs& trip = {});

/// GiveOrder as the orders file reader calls it: positions come from ctx.
OrderResult GiveOrderWhileReading(GameState& g, const OrderRequest& r, const TripInputs& trip,
                                  OrderReadContext& ctx);

/// Takes the map objects of a removed order line away, decided by its code and fields: a
/// system note's marker, a transfer or link line, a probe's point; a move or jump rebuilds the
/// unit's lines from its remaining orders (RebuildUnitLines).
void RemoveOrderEffects(GameState& g, const std::string& line);

/// The map objects of an order line put back (the counterpart of RemoveOrderEffects): a
/// system note's marker, a transfer or link line, a probe's point; a move or jump draws the
/// unit's lines again from its orders.
void RestoreOrderEffects(GameState& g, const std::string& line);

/// Who gives an order line (its kind and id), its code, parameters, text and description.
OrderArgs OrderArgsOfLine(std::string_view line);

/// Draws unit UID's move and jump lines again from its orders in list order: each leg starts
/// where the one before ended, the first at the unit.
void RebuildUnitLines(GameState& g, int32_t UID);

}  // namespace ov
