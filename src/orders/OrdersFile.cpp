// Writing the orders file.
#include "orders/OrdersFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

std::string OriginalOrdersFileName(const std::string& path) {
    return path + ".original";
}

std::string KeepOriginalOrdersFile(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string kept = OriginalOrdersFileName(path);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(kept, ec))) return {};
    // Copied under a temporary name and linked into place, so that a copy cut short is never
    // taken for the original, and an original kept meanwhile is never replaced.
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    std::string why;
    if (!fs::copy_file(path, tmp, fs::copy_options::overwrite_existing, ec)) {
        why = ec.message();
    } else if (::link(tmp.c_str(), kept.c_str()) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
    }
    ::unlink(tmp.c_str());
    return why;
}

std::string UnreadOrdersMessage(const std::string& path, const std::vector<std::string>& skipped,
                                const std::string& keepError) {
    constexpr size_t kShown = 5;
    const std::string name = std::filesystem::path(path).filename().string();
    std::string m = skipped.size() == 1 ? "1 order line" : std::to_string(skipped.size()) + " order lines";
    m += " of the orders file " + name + " could not be read and " + (skipped.size() == 1 ? "was" : "were") +
         " left out:\n";
    for (size_t i = 0; i < skipped.size() && i < kShown; ++i) m += "\n" + skipped[i];
    if (skipped.size() > kShown) m += "\n(and " + std::to_string(skipped.size() - kShown) + " more)";
    if (keepError.empty()) {
        m += "\n\nThe file as it was is kept as " +
             std::filesystem::path(OriginalOrdersFileName(path)).filename().string() + ".";
    } else {
        m += "\n\nThe file as it was could not be kept (" + keepError +
             "); your orders will not be saved over it until it can be.";
    }
    return m;
}

OrdersWriteResult WriteOrdersFile(GameState& g, const std::string& path) {
    OrdersWriteResult r;
    if (!g.OrdersModified || path.empty()) return r;
    if (!g.IsCurrentTurn) {
        r.Message = kNotCurrentTurnSubmit;
        return r;
    }
    // The last read left lines of this file out: keep it as it was before they are dropped.
    if (g.UnreadOrderLines != 0 && path == g.UnreadOrdersFile && g.UnreadOrdersKeptAs.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            if (const std::string why = KeepOriginalOrdersFile(path); !why.empty()) {
                r.Message =
                    "The orders file " + path +
                    " holds order lines the viewer could not read, and it could not be kept as it was (" +
                    why + "), so your orders were not written over it.";
                return r;
            }
            g.UnreadOrdersKeptAs = OriginalOrdersFileName(path);
        }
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
