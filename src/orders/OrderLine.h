#pragma once
// The order line: one pending order as "|"-separated fields, and the items of the object
// windows' order lists that point at order lines.
//
// Line fields: 1 UnitID, 2 SystemID, 3 LeaderID, 4 PlayerID, 5 Code, 6..10 Param1..Param5,
// 11 Text, 12 and 13 reserved ("0"), 14 Description, and on unit orders 15..20 the trip values
// LegHours, LegFuel, LegDistance, TotalHours, TotalFuel, TotalDistance.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orders/OrderCode.h"

namespace ov {

enum OrderField : int {
    ofUnitID = 1,
    ofSystemID = 2,
    ofLeaderID = 3,
    ofPlayerID = 4,
    ofCode = 5,
    ofParam1 = 6,
    ofParam2 = 7,
    ofParam3 = 8,
    ofParam4 = 9,
    ofParam5 = 10,
    ofText = 11,
    ofDescription = 14,
    ofLegHours = 15,
    ofLegFuel = 16,
    ofLegDistance = 17,
    ofTotalHours = 18,
    ofTotalFuel = 19,
    ofTotalDistance = 20,
};

/// Who gives an order (OrderOwnerKind).
enum OrderOwnerKind : int {
    okEmpire = 1,
    okSystem = 2,
    okUnit = 3,
    okLeader = 4,
};
/// "system", "unit", "leader" or "empire".
const char* OwnerKindWord(OrderOwnerKind kind);

/// One order as AddOrder takes it. OwnerID goes into the field of its kind (none for the empire).
struct OrderArgs {
    OrderOwnerKind Kind = okSystem;
    std::string Code;
    int32_t OwnerID = 0;
    std::string Description;
    std::string Text;
    int32_t Param1 = 0, Param2 = 0, Param3 = 0, Param4 = 0, Param5 = 0;
};

/// The code of an order line (field 5); OrderCode::None when it names none.
OrderCode CodeOfLine(std::string_view line);

/// The line of an order: UnitID .. Text, "0", "0", Description. "|", CR and LF are removed
/// from the texts so that they can never shift a field or break the orders file.
std::string BuildOrderLine(const OrderArgs& a, int32_t playerNum);

/// The line as the orders file carries it: every field but the description (field 14).
std::string OrderFileLine(std::string_view line);

/// A trip value as order lines store it: fixed-point with two decimals ("12.50"), halves of a
/// hundredth rounded away from zero.
std::string Fixed2(double v);

/// The line with fields 15 to 20 set to the six values (Fixed2), as SetField would leave it.
std::string SetTripFields(std::string_view line, const std::array<double, 6>& values);

/// An item of an object window's order list: kind ("1" in progress, "2" own order), the map
/// target X, Y, Z, the position of the line in its list, and the text shown.
struct OrderItem {
    int Kind = 0;
    int32_t X = 0, Y = 0, Z = 0;
    int32_t Index = -1;
    std::string Text;
};
OrderItem ParseOrderItem(std::string_view item);

/// The own-order items (kind 2) of a window after order index was deleted: higher indices
/// move down by one.
void RenumberItemsAfterDelete(std::vector<std::string>& items, int32_t index);
/// The own-order items of a window after order B moved to position C: the moved order's item
/// shows C, the ones between move by one.
void RenumberItemsAfterMove(std::vector<std::string>& items, int32_t B, int32_t C);

}  // namespace ov
