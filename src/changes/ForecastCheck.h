#pragma once
// Where the plan went otherwise: what the previous turn's ledger and trips forecast for the end
// of that turn, compared with what the next report says. The stock of each commodity at each
// own system, the credits of the whole empire, and the place of each own unit.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "changes/TurnChanges.h"
#include "game/Loc3D.h"

namespace ov {

class OrderBook;
class TurnData;

enum class ForecastKind : uint8_t { Credits, Stock, UnitPlace };
/// "credits", "stock", "unit".
const char* ForecastKindKey(ForecastKind k);

/// One difference between the forecast and the report.
struct ForecastDifference {
    ForecastKind Kind = ForecastKind::Stock;
    /// The system (Stock), unit (UnitPlace) or the own empire (Credits).
    ChangedObject Object = ChangedObject::None;
    int32_t Id = 0;
    std::string Name;
    /// Stock and Credits: the commodity.
    int32_t CTypeID = 0;
    std::string Commodity;
    /// Stock and Credits: the amounts forecast and reported. UnitPlace: Forecast 0 and Actual the
    /// distance between the place the unit was to reach and where it is (0 when Gone).
    double Forecast = 0, Actual = 0;
    /// UnitPlace: where the unit was to be and where it is, and whether the report still has it.
    Place3 ForecastPlace{}, ActualPlace{};
    std::string ForecastPlaceName;
    bool Gone = false;
    /// The size of the difference, by which the list is sorted: |Actual - Forecast|, a
    /// distance, or infinity for a unit that is gone.
    double Size = 0;
    /// "Sol: 340 Metals were forecast, 290 came: 50 fewer";
    /// "Lancer was to be at Vega; it is 12.3 away from it".
    std::string Text;
};

struct ForecastDifferences {
    /// The differences: the empire's credits, then each stock, then each unit, largest first
    /// within each kind.
    std::vector<ForecastDifference> Items;
    /// How many stocks (system and commodity) and units were checked.
    size_t StocksChecked = 0, UnitsChecked = 0;
};

/// The ledger's ending balance of every system and commodity for the turn of g (the 100 hours
/// from its StarDate), summed the way the system window's ledger listing sums it: transfers
/// move what the source holds at the start of the turn, up to their amount. Key: BalanceKey.
std::unordered_map<int64_t, int64_t> EndOfTurnBalances(const OrderBook& g);
inline int64_t BalanceKey(int32_t SID, int32_t CTypeID) {
    return (static_cast<int64_t>(SID) << 32) | static_cast<uint32_t>(CTypeID);
}

/// Compares the forecast of the previous turn, loaded with its orders, with the report of a
/// later turn of the same game and player. The rules:
/// - Stock: each system the player owns in both turns and each commodity that a stockpile line
///   of either turn or a ledger entry names at it, except the raw Population, Iron, Tilium and
///   Agriculture. Forecast: the ledger's ending balance plus the system's production of that
///   commodity; reported: the stock of the new report, rounded (halves to even). A difference
///   is any that is not 0.
/// - Credits: the same sums over those systems for the credits, as one line for the empire.
/// - Units: each own unit that was not destroyed: the place after its moves and jumps
///   (ProjectedUnitLoc), or where it was when it had none, against its place in the report; a
///   unit the report no longer lists, or lists destroyed, is gone.
ForecastDifferences CheckForecast(const OrderBook& previousWithOrders, const TurnData& now);

}  // namespace ov
