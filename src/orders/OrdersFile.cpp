// Writing the orders file.
#include "orders/OrdersFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "game/Encoding.h"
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

namespace {

std::string Reason(int err) { return std::strerror(err); }

bool WriteAll(int fd, const std::string& bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes bytes to a new file beside path and renames it over path; the old file stays whole
// until the new one is complete on disk. Empty when it worked, else the reason.
std::string ReplaceFile(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return Reason(errno);
    // Keep the old file's permissions; a new file gets the usual ones.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        return Reason(err);
    }
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

}  // namespace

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
