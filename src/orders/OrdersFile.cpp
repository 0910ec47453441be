// Writing the orders file.
#include "orders/OrdersFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_set>

#include "game/Encoding.h"
#include "game/Fields.h"
#include "game/SafeFile.h"
#include "game/Vocabulary.h"
#include "orders/OrderLine.h"

namespace ov {

std::string OrdersFileText(const OrderBook& g) {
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

std::string OriginalOrdersFileName(const std::string& path, int number) {
    return path + ".original" + (number > 1 ? "." + std::to_string(number) : std::string());
}

namespace {

constexpr int kMaxCopies = 1000;

// The bytes of a file of at most limit bytes; false when it is larger or cannot be read.
bool ReadSmallFile(const std::string& path, size_t limit, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad() && bytes.size() <= limit;
}

// True when the copy holds every unread line as a line of its own (unread empty: the copy is
// the file at path byte for byte).
bool CopyHolds(const std::string& copy, const std::string& path, const std::vector<std::string>& unread) {
    std::string bytes;
    if (!ReadSmallFile(copy, kMaxOrdersFileBytes, bytes)) return false;
    if (unread.empty()) {
        std::string now;
        return ReadSmallFile(path, kMaxOrdersFileBytes, now) && now == bytes;
    }
    std::unordered_set<std::string> lines;
    ForEachTextLine(DecodeExternalText(bytes), [&lines](std::string_view l) {
        lines.emplace(l);
        return true;
    });
    return std::all_of(unread.begin(), unread.end(),
                       [&lines](const std::string& l) { return lines.contains(l); });
}

}  // namespace

std::string OrdersFileCopyFor(const std::string& path, const std::vector<std::string>& unread) {
    std::error_code ec;
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::string name = OriginalOrdersFileName(path, n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
        if (CopyHolds(name, path, unread)) return name;
    }
    return {};
}

KeptOrdersFile KeepOriginalOrdersFile(const std::string& path, const std::vector<std::string>& unread) {
    namespace fs = std::filesystem;
    KeptOrdersFile kept;
    std::error_code ec;
    // A name taken meanwhile by another program's copy is looked past.
    for (int attempt = 0; attempt < 3; ++attempt) {
        kept.Name = OrdersFileCopyFor(path, unread);
        if (kept.Name.empty()) {
            kept.Error = "too many copies are kept already";
            return kept;
        }
        if (fs::exists(fs::symlink_status(kept.Name, ec))) return kept;
        // Copied under a temporary name and linked into place, so that a copy cut short is never
        // taken for the original, and a copy kept meanwhile is never replaced.
        std::string tmp;
        const int fd = MakeTemporaryFileFor(path, tmp);
        if (fd < 0) {
            kept.Error = std::strerror(errno);
            break;
        }
        ::close(fd);
        int linkError = 0;
        if (!fs::copy_file(path, tmp, fs::copy_options::overwrite_existing, ec)) {
            kept.Error = ec.message();
        } else if (::link(tmp.c_str(), kept.Name.c_str()) != 0) {
            linkError = errno;
            if (linkError != EEXIST) kept.Error = std::strerror(linkError);
        }
        ::unlink(tmp.c_str());
        if (linkError != EEXIST) break;
    }
    if (kept.Error.empty() && !fs::exists(fs::symlink_status(kept.Name, ec)))
        kept.Error = "the name was taken";
    if (!kept.Error.empty()) kept.Name.clear();
    return kept;
}

std::string UnreadOrdersMessage(const std::string& path, const std::vector<std::string>& skipped,
                                const std::vector<std::string>& unread) {
    constexpr size_t kShown = 5;
    const std::string name = std::filesystem::path(path).filename().string();
    std::string m = skipped.size() == 1 ? "1 order line" : std::to_string(skipped.size()) + " order lines";
    m += " of the orders file " + name + " could not be read and " + (skipped.size() == 1 ? "was" : "were") +
         " left out:\n";
    for (size_t i = 0; i < skipped.size() && i < kShown; ++i) m += "\n" + skipped[i];
    if (skipped.size() > kShown) m += "\n(and " + std::to_string(skipped.size() - kShown) + " more)";
    const std::string copy = OrdersFileCopyFor(path, unread);
    std::error_code ec;
    if (copy.empty()) {
        m += "\n\nThe file as it is cannot be kept (too many copies are kept already); your orders will not "
             "be saved over it until it can be.";
    } else if (std::filesystem::exists(std::filesystem::symlink_status(copy, ec))) {
        m += "\n\nThese lines are kept in " + std::filesystem::path(copy).filename().string() + ".";
    } else {
        m += "\n\nBefore your orders are saved over it, the file as it is will be kept as " +
             std::filesystem::path(copy).filename().string() + ".";
    }
    return m;
}

uint64_t OrdersBytesHash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

namespace {

// Why the file at path is not as the last read or write of it left it; empty when it is.
std::string ChangedSinceRead(const OrderBook& g, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return "";  // out of reach: the write says why
    const bool exists = fs::exists(st);
    const OrderBook::FileStamp& s = g.OrdersFileStamp;
    if (path != g.UnreadOrdersFile || !s.Known) {
        // Never read: a file that is there holds orders this save knows nothing of.
        return exists && fs::is_regular_file(st) ? "it is there, but was not read" : "";
    }
    if (!exists) return s.Exists ? "it was removed" : "";
    if (!s.Exists) return "it was made";
    if (!fs::is_regular_file(st)) return "";
    const auto size = fs::file_size(path, ec);
    if (ec) return "";  // the write says why
    if (size != s.Size) return "it changed";
    if (!s.Hashed) return "";
    std::string bytes;
    if (!ReadSmallFile(path, kMaxOrdersFileBytes, bytes) || OrdersBytesHash(bytes) != s.Hash)
        return "it changed";
    return {};
}

}  // namespace

OrdersWriteResult WriteOrdersFile(OrderBook& g, const std::string& path, const FileChangeLock* held) {
    OrdersWriteResult r;
    if (!g.OrdersModified || path.empty()) return r;
    if (!g.IsCurrentTurn) {
        r.Message = kNotCurrentTurnSubmit;
        return r;
    }
    std::optional<FileChangeLock> own;
    if (!held || held->Path() != path) own.emplace(path);
    const FileChangeLock& lock = own ? *own : *held;
    if (!lock.Held()) {
        r.Message = "Cannot write the orders file " + path + ": " + lock.Error();
        return r;
    }
    if (const std::string why = ChangedSinceRead(g, path); !why.empty()) {
        r.ChangedOnDisk = true;
        r.Message = "The orders file " + path + " was changed by another program since it was read (" + why +
                    "), so your orders were not saved over it. They are still here; read the file again to "
                    "see what it holds now.";
        return r;
    }
    // The last read left lines of this file out: keep it as it was before they are dropped.
    if (g.UnreadOrderLines != 0 && path == g.UnreadOrdersFile && g.UnreadOrdersKeptAs.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            const KeptOrdersFile kept = KeepOriginalOrdersFile(path, g.UnreadOrderTexts);
            if (kept.Name.empty()) {
                r.Message =
                    "The orders file " + path +
                    " holds order lines the viewer could not read, and it could not be kept as it was (" +
                    kept.Error + "), so your orders were not written over it.";
                return r;
            }
            g.UnreadOrdersKeptAs = r.KeptAs = kept.Name;
        }
    }
    const std::string bytes = Utf8ToCp1252(OrdersFileText(g));
    const std::string why = ReplaceFile(path, bytes);
    if (!why.empty()) {
        r.Message = "Cannot write the orders file " + path + ": " + why;
        return r;
    }
    if (path != g.UnreadOrdersFile) {
        // Another file than the one read: its lines, not those of the file read, count now.
        g.UnreadOrdersFile = path;
        g.UnreadOrderLines = 0;
        g.UnreadOrderTexts.clear();
        g.UnreadOrdersKeptAs.clear();
    }
    g.OrdersFileStamp = OrderBook::FileStamp{true, true, bytes.size(), true, OrdersBytesHash(bytes)};
    g.OrdersModified = false;
    r.Written = true;
    return r;
}

}  // namespace ov
