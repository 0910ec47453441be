// Writing the orders file.
#include "orders/OrdersFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "game/Encoding.h"
#include "game/SafeFile.h"
#include "game/Vocabulary.h"
#include "orders/OrderLine.h"

namespace ov {

std::string OrdersFileText(const GameState& g) {
    std::string out;
    auto line = [&out](const std::string& s) {
        out += s;
        out += "\r\n";
    };
    line("[GameStats]");
    line("Game=" + std::to_string(g.GameNum));
    line("Player=" + std::to_string(g.PlayerNum));
    line("StarDate=" + std::to_string(g.StarDate));
    line("ViewerVersion=v" + VersionText());
    line("[Orders]");
    for (const std::string& order : g.OrderList) line(OrderFileLine(order));
    line("[VwrEndBFile]");
    return out;
}

OrdersWriteResult WriteOrdersFile(GameState& g, const std::string& path) {
    OrdersWriteResult r;
    if (!g.OrdersModified || path.empty()) return r;
    if (!g.IsCurrentTurn) {
        r.Message = kNotCurrentTurnSubmit;
        return r;
    }
    const std::string why = ReplaceFile(path, Utf8ToCp1252(OrdersFileText(g)));
    if (!why.empty()) {
        r.Message = "Cannot write the orders file " + path + ": " + why;
        return r;
    }
    g.OrdersModified = false;
    r.Written = true;
    return r;
}

}  // namespace ov
