#pragma once
// The orders file (the "B" file beside the turn report): written from the order list, read
// back by rebuilding every order through AddOrder with its description, ledger entries and
// map lines. Written in Windows-1252 with CR LF through a temporary file that replaces the old
// one, so that a crash or a full disk never leaves a broken file. Reading takes any bytes.

#include <string>
#include <string_view>
#include <vector>

#include "game/SafeFile.h"
#include "orders/OrderBook.h"
#include "orders/Trips.h"

namespace ov {

inline constexpr const char* kNotCurrentTurnSubmit = "This isn't the current turn. You can't submit it.";
inline constexpr const char* kPlayerMismatch = "B Turn File has Mis-Matched Player Number!";

/// Largest orders file the reader takes. One of several thousand orders is some hundred KB;
/// the limit keeps what a damaged file can make the map and the ledger hold bounded.
constexpr size_t kMaxOrdersFileBytes = size_t{4} << 20;

struct OrdersReadResult {
    /// False when there is no file (nothing changed).
    bool Found = false;
    /// True when the reading reached the end of the file.
    bool Complete = false;
    /// Messages for the player, in the order they arose.
    std::vector<std::string> Messages;
    /// Order lines that could not be read and were left out, with their line number and why.
    /// The player is told how many there are (a message), and the file is kept as it was
    /// (OriginalOrdersFileName) before a save drops them.
    std::vector<std::string> Skipped;
};

/// The names under which an orders file is kept as it was before a save drops order lines that
/// could not be read: path + ".original" for the first copy, then ".original.2", ".original.3" ...
std::string OriginalOrdersFileName(const std::string& path, int number = 1);

/// The copy of the orders file at path that holds the unread lines (every one of them as a line
/// of it; unread empty: the whole file unchanged), or else the first free copy name; empty when
/// there are too many copies.
std::string OrdersFileCopyFor(const std::string& path, const std::vector<std::string>& unread);

/// Keeps the orders file at path as it is, unless a copy holds the unread lines already
/// (OrdersFileCopyFor); a copy is never replaced. Returns the copy's name, or why none could be
/// kept (error).
struct KeptOrdersFile {
    std::string Name;
    std::string Error;
};
KeptOrdersFile KeepOriginalOrdersFile(const std::string& path, const std::vector<std::string>& unread);

/// The player's message for order lines of the file at path that could not be read: how many,
/// the first few with why, and the copy that keeps them before a save drops them.
std::string UnreadOrdersMessage(const std::string& path, const std::vector<std::string>& skipped,
                                const std::vector<std::string>& unread);

/// Rebuilds the order list from the orders file at path. A missing file changes nothing; a file that
/// cannot be read or is too large leaves the orders as they were, with a message. Lines that
/// fail their check (a line naming a negative player among them) are left out (Skipped);
/// another player's file ends the reading with a message, and its lines after that count as
/// left out. When lines were left out or the file could not be read, the file is kept as it was
/// the player gets UnreadOrdersMessage, and OrderBook's Unread* fields say so, so that
/// WriteOrdersFile keeps the file as it was before replacing it; reading itself makes no file.
/// What was read is remembered (OrderBook::OrdersFileStamp). However the reading ends,
/// OrdersModified is cleared, the bank draws and the unit trip fields are brought up to date
/// and OrderEvents hears of it.
OrdersReadResult ReadOrdersFile(OrderBook& g, const std::string& path);
/// The same from bytes already in memory.
OrdersReadResult ReadOrdersFromBytes(OrderBook& g, std::string_view bytes);

struct OrdersWriteResult {
    /// True when the file was written.
    bool Written = false;
    /// For the player: the refusal on a past turn, or why the file could not be written.
    std::string Message;
    /// The file changed on disk since it was read (or is there and was never read): the save
    /// was refused so as not to lose what another program wrote; reading it again is the way on.
    bool ChangedOnDisk = false;
    /// The copy this save kept of the file as it was, before dropping its unread lines.
    std::string KeptAs;
};

/// Writes the orders file when the orders changed (OrdersModified) and path is not empty; a
/// turn that is not current is refused with kNotCurrentTurnSubmit. The check and the write
/// happen under FileChangeLock (held: a lock the caller took for path already). A file that is
/// not as the last read or write left it (OrderBook::OrdersFileStamp), or that is there but was
/// never read, is not replaced (ChangedOnDisk). When the file holds order lines the last read
/// could not take (OrderBook::UnreadOrderLines), it is kept first (KeepOriginalOrdersFile), and
/// the write is refused when it cannot be. A failed write leaves the old file as it was and
/// OrdersModified set; the orders in memory stay as they are.
OrdersWriteResult WriteOrdersFile(OrderBook& g, const std::string& path,
                                  const FileChangeLock* held = nullptr);

/// The hash of an orders file's bytes that OrderBook::OrdersFileStamp keeps (64-bit FNV-1a).
uint64_t OrdersBytesHash(std::string_view bytes);

/// The file's text as it is written, in UTF-8 with CR LF line ends.
std::string OrdersFileText(const OrderBook& g);

}  // namespace ov
