#pragma once
#include <string>
#include <vector>

#include "TurnData.h"

namespace ovgen {

/// The lines of an orders file ("B" file) for the orders of one turn: the [GameStats] block
/// with the viewer version, one line per order and "[VwrEndBFile]". Order lines carry fields
/// 1 to 13; unit orders are followed by their six trip values (leg hours, leg fuel, leg
/// distance, total hours, total fuel, total distance), worked out from the unit's position
/// and earlier orders in the report the way the viewer stores them.
std::vector<std::string> OrdersLines(const OrdersFile& orders, const TurnReport& report,
                                     const std::string& viewerVersion);

}  // namespace ovgen
