#pragma once
// The orders file (the "B" file beside the turn report): written from the order list, read
// back by rebuilding every order through AddOrder with its description, ledger entries and
// map lines. Written in Windows-1252 with CR LF through a temporary file that replaces the old
// one, so that a crash or a full disk never leaves a broken file. Reading takes any bytes.

#include <string>
#include <string_view>
#include <vector>

#include "game/GameState.h"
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

/// The name under which an orders file is kept as it was before a save drops order lines that
/// could not be read: path + ".original".
std::string OriginalOrdersFileName(const std::string& path);

/// Copies the orders file at path to OriginalOrdersFileName(path) unless a file of that name is
/// there already (it is never replaced). Returns empty text when the original is kept, else
/// why not.
std::string KeepOriginalOrdersFile(const std::string& path);

/// The player's message for order lines of the file at path that could not be read: how many,
/// the first few with why, and where the original is kept (keepError: why it could not be).
std::string UnreadOrdersMessage(const std::string& path, const std::vector<std::string>& skipped,
                                const std::string& keepError);

/// Rebuilds the order list from the orders file at path. trip is the unit window's state for
/// the trip values of the move and jump lines. A missing file changes nothing; a file that
/// cannot be read or is too large leaves the orders as they were, with a message. Lines that
/// fail their check (a line naming a negative player among them) are left out (Skipped);
/// another player's file ends the reading with a message, and its lines after that count as
/// left out. When lines were left out or the file could not be read, the file is kept as it was
/// (KeepOriginalOrdersFile), the player gets UnreadOrdersMessage, and GameState's Unread*
/// fields say so, so that WriteOrdersFile keeps the original before replacing it. However the
/// reading ends, OrdersModified is cleared, the bank draws and the unit trip fields are brought
/// up to date and OrderEvents hears of it.
OrdersReadResult ReadOrdersFile(GameState& g, const std::string& path, const TripInputs& trip = {});
/// The same from bytes already in memory.
OrdersReadResult ReadOrdersFromBytes(GameState& g, std::string_view bytes, const TripInputs& trip = {});

struct OrdersWriteResult {
    /// True when the file was written.
    bool Written = false;
    /// For the player: the refusal on a past turn, or why the file could not be written.
    std::string Message;
};

/// Writes the orders file when the orders changed (OrdersModified) and path is not empty; a
/// turn that is not current is refused with kNotCurrentTurnSubmit. When the file holds order
/// lines the last read could not take (GameState::UnreadOrderLines), the original is kept
/// first, and the write is refused when it cannot be. A failed write leaves the old file as it
/// was and OrdersModified set.
OrdersWriteResult WriteOrdersFile(GameState& g, const std::string& path);

/// The file's text as it is written, in UTF-8 with CR LF line ends.
std::string OrdersFileText(const GameState& g);

}  // namespace ov
