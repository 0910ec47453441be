/*
 * Classifies order lines by their code and text fields and counts the matches, either per system
 * in one pass or for a single system. Both counting paths share the same predicates, so a system's
 * count always matches its entry in the per-system table.
 */
#include "orders/OrderQueries.h"

#include "game/Fields.h"
#include "orders/OrderLine.h"

namespace ov {

std::string_view OrderCodeText(std::string_view line) {
    return FieldView(line, ofCode);
}

bool IsCountedTransfer(std::string_view line) {
    if (OrderCodeText(line) != CodeText(OrderCode::Xfer)) return false;
    const std::string_view text = FieldView(line, ofText);
    // Only colonists, soldiers and probes are excluded, so any other XFER text counts, including
    // one not known elsewhere.
    return text != "Colonists" && text != "Soldiers" && text != "Probes";
}

bool IsSoldierTraining(std::string_view line) {
    return OrderCodeText(line) == CodeText(OrderCode::Trsol);
}

std::unordered_map<int32_t, int> CountOrdersPerSystem(const std::vector<std::string>& orders,
                                                      bool (*pred)(std::string_view)) {
    std::unordered_map<int32_t, int> counts;
    for (const auto& line : orders)
        if (pred(line)) ++counts[IntField(line, ofSystemID)];
    return counts;
}

namespace {
int CountFor(const std::vector<std::string>& orders, int32_t SID, bool (*pred)(std::string_view)) {
    int n = 0;
    for (const auto& line : orders)
        if (IntField(line, ofSystemID) == SID && pred(line)) ++n;
    return n;
}
}  // namespace

int CountXFerOrders(const std::vector<std::string>& orders, int32_t SID) {
    return CountFor(orders, SID, IsCountedTransfer);
}

int CountTrainSoldierOrders(const std::vector<std::string>& orders, int32_t SID) {
    return CountFor(orders, SID, IsSoldierTraining);
}

}  // namespace ov
