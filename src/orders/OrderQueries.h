#pragma once
// Queries over order lines that other parts of the program count with.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ov {

/// The order code (field 5) of an order line.
std::string_view OrderCodeText(std::string_view line);

/// A transfer that keeps a transport hub busy: "XFER" whose commodity is none of "Colonists",
/// "Soldiers" and "Probes".
bool IsCountedTransfer(std::string_view line);
/// A soldier-training order ("TRSOL").
bool IsSoldierTraining(std::string_view line);

/// Number of order lines per system (field 2) for which pred holds.
std::unordered_map<int32_t, int> CountOrdersPerSystem(const std::vector<std::string>& orders,
                                                      bool (*pred)(std::string_view));

/// CountXFerOrders and CountTrainSoldierOrders of one system.
int CountXFerOrders(const std::vector<std::string>& orders, int32_t SID);
int CountTrainSoldierOrders(const std::vector<std::string>& orders, int32_t SID);

}  // namespace ov
