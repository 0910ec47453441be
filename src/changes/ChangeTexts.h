#pragma once
// The small texts the comparison and the forecast check write: numbers, places, distances and
// the names of commodities and facility types.

#include <cstdint>
#include <string>

#include "game/Loc3D.h"

namespace ov {

class OrderBook;
class TurnData;
struct ChangeEntry;

/// A number as the lists show it: whole numbers without decimals, others with one or two.
std::string NumberText(double v);
/// A distance with one decimal ("12.3").
std::string DistanceText(double d);
/// "x/y/z".
std::string PlaceText(const Place3& p);
/// The name of the system at exactly p in g's turn, else "x/y/z".
std::string PlaceName(const OrderBook& g, const Place3& p);
/// " up N (BEFORE to AFTER)" or " down N (BEFORE to AFTER)" for a numeric entry.
std::string UpDown(const ChangeEntry& e);
/// The commodity's name, or "Commodity N" when the turn has no such type.
std::string CommodityText(const TurnData& g, int32_t CTypeID);
/// The facility type's name, or "Facility N".
std::string FacilityText(const TurnData& g, int32_t FTypeID);

}  // namespace ov
