#pragma once
// The order check: what in the loaded turn's orders would cost the player the turn, found
// before the orders are sent. Each finding names the object and the order, says what is wrong
// with the numbers, and is an error (the order will fail or do harm) or a warning (worth a
// look). Pure computation over the game state.

#include <cstdint>
#include <string>
#include <vector>

#include "orders/OrderBook.h"
#include "orders/OrderLine.h"

namespace ov {

enum class CheckSeverity { Error, Warning };

/// The checks, by what they look at.
enum class CheckKind { Balance, Transfer, Fuel, Time, Gone, Conflict, Unanswered, Closed };

struct OrderFinding {
    CheckSeverity Severity = CheckSeverity::Error;
    CheckKind Kind = CheckKind::Balance;
    /// The object: who gives the order (okEmpire for the empire), its id and a name to show
    /// ("System Orvanta", "Ship Lodestar", "Leader Ilse", "Empire").
    OrderOwnerKind ObjectKind = okEmpire;
    int32_t ObjectID = 0;
    std::string Object;
    /// The order's index in OrderList (-1 when the finding is about no one order) and its
    /// description.
    int32_t OrderIndex = -1;
    std::string Order;
    /// What is wrong, in the player's words.
    std::string Text;
};

/// What the caller knows beyond the game state.
struct OrderCheckOptions {
    /// The turn mailbox has closed the orders of this turn.
    bool MailboxClosed = false;
};

/// Every finding over g's orders, errors first, then in order-list order.
std::vector<OrderFinding> CheckOrders(const OrderBook& g, const OrderCheckOptions& options = {});

bool HasCheckErrors(const std::vector<OrderFinding>& findings);

/// "Error" or "Warning"; the check's name ("Balance", "Transfer", ...).
const char* SeverityName(CheckSeverity s);
const char* CheckKindName(CheckKind k);

/// One line per finding: "Error  System Orvanta  [Build Farm Facility]  Credits ...".
std::string FindingsText(const std::vector<OrderFinding>& findings);
/// The findings as a JSON array of objects (severity, check, object, objectKind, objectId,
/// order, orderIndex, text).
std::string FindingsJson(const std::vector<OrderFinding>& findings);

}  // namespace ov
