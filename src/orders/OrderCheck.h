#pragma once
// The order check: what in the loaded turn's orders would cost the player the turn, found
// before the orders are sent. Each finding names the object and the order, says what is wrong
// with the numbers, and is an error (the order will fail or do harm) or a warning (worth a
// look). Pure computation over the game state.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orders/OrderBook.h"
#include "orders/OrderLine.h"

namespace ov {

enum class CheckSeverity { Error, Warning };

/// The checks, by what they look at.
enum class CheckKind {
    Balance,
    Transfer,
    Fuel,
    Cargo,
    Speed,
    Trade,
    Time,
    Gone,
    Conflict,
    Unanswered,
    Closed
};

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

/// Cargo spaces one item of a commodity takes aboard a ship, the later rule winning: 1; none
/// for credits (and no commodity); 5 for probes; 10 for colonists and soldiers; 75 for goods
/// named "...Alien..."; 10 for "...Artifact..." (an "Alien Artifact" takes 10).
int32_t CargoSpacesPerItem(std::string_view commodity);

/// An amount of goods as the check and the windows write it: a whole number as such, else with
/// two decimals.
std::string AmountText(double v);

/// The most system SID may offer in trades in one turn: 25 for each working commerce center
/// and transport hub, and 50.
int32_t TradeMaximum(const OrderBook& g, int32_t SID);

/// What a ship has aboard while its orders run, taken one order line of the ship after the
/// other: its free cargo space and its goods (fuel among them), starting from what the report
/// says it carries. Loads and unloads of a stated amount change them, and each move or jump
/// burns the fuel of its leg (LegFuel). An amount an order leaves open (999 for all, "all
/// except", goods another ship hands over or takes) is not known from there on.
class ShipHold {
  public:
    /// The ship as the report has it, with the goods other ships' orders hand over or take
    /// counted as not known.
    static ShipHold AtStart(const OrderBook& g, int32_t UID);
    /// The ship after all of its orders in the order list (where a new order would start).
    static ShipHold AfterOrders(const OrderBook& g, int32_t UID);
    /// AtStart of every ship that gives orders, by UnitID, in one walk over the orders and the
    /// report's stock.
    static std::unordered_map<int32_t, ShipHold> AllAtStart(const OrderBook& g);

    std::optional<double> Fuel() const { return Carried(fuelName_); }
    std::optional<int64_t> FreeSpace() const { return free_; }
    /// The amount of a commodity aboard (0 for goods the ship does not carry).
    std::optional<double> Carried(const std::string& commodity) const;
    /// Takes the next order line of the ship (other codes change nothing).
    void Take(std::string_view line);

  private:
    ShipHold() = default;
    /// Fills the holds of the ships keyed in holds with what the report and the other ships'
    /// orders say at the start of the turn.
    static void FillStart(const OrderBook& g, std::unordered_map<int32_t, ShipHold>& holds);

    std::string fuelName_;
    std::optional<int64_t> free_;
    /// The goods aboard by name; a commodity that is not listed is known to be 0.
    std::map<std::string, std::optional<double>> goods_;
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
