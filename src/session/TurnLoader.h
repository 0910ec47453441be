#pragma once
// Reads a turn report (the "A" file) into the game state: the record lists, the windows' lists,
// the star map's scene, the ledger's opening balances and shipments under way, and the orders
// still in progress.

#include <functional>
#include <string>
#include <vector>

#include "session/GameState.h"

namespace ov {

/// What a load did and the messages it has for the player, in the order they arose.
struct LoadResult {
    /// False when the file does not exist (nothing at all happened).
    bool Found = false;
    /// True when the report was complete and the state now holds it.
    bool Complete = false;
    std::vector<std::string> Messages;
    /// Lines of the orders file that could not be read and were left out (LoadTurnFile), with
    /// why; the messages tell the player about them.
    std::vector<std::string> SkippedOrderLines;
    /// False when the orders file is there but was not read to its end (another player's
    /// file, too large, unreadable).
    bool OrdersComplete = true;
};

/// Largest turn report the loader reads (a turn at the game's limits is about 5 MB).
constexpr size_t kMaxTurnReportBytes = size_t{64} << 20;

// The records the loader keeps at most, of one kind and in all. A turn at the game's limits has
// 20,000 systems, 5,000 units, 2,000 leaders, at most 40,000 lines of any other kind and about
// 140,000 lines in all; these are ten times that, so that any report loads in about two
// seconds and a gigabyte. Past a limit the records of that kind are left out, with one message.
constexpr size_t kMaxSystemRecords = 200000;
constexpr size_t kMaxUnitRecords = 50000;
constexpr size_t kMaxLeaderRecords = 20000;
/// Each of facilities, modules, production, stockpile, sensor logs, results and replays.
constexpr size_t kMaxDetailRecords = 400000;
/// Each type table, and the players, empires and victory point lines.
constexpr size_t kMaxTableRecords = 10000;
constexpr size_t kMaxTurnRecords = 1400000;

/// For a program that opens one turn after another: the memory a turn frees stays with the
/// program for the next turn instead of going back to the system, which would have to hand
/// every page of it out again (on a turn of 200,000 systems a tenth of the load). Blocks up to
/// 32 MB come from the heap, and the heap keeps up to 512 MB free. Call once at start-up,
/// before anything is allocated in bulk.
void KeepMemoryBetweenTurns();

/// Reads the report at FN. The caller sets GameNum, PlayerNum, KeepView, Dirs and View first.
/// A missing file changes nothing. An incomplete or unreadable file leaves the state empty.
LoadResult LoadTurn(GameState& g, const std::string& FN);

/// Whether the last part of a load (sorting the go-to lists and filling the goods tables
/// beside finishing the map) may use a second thread. The result is the same either way.
enum class LoadThreads { One, Two };

/// Reads a report from bytes already in memory (what LoadTurn does after reading the file).
LoadResult LoadTurnFromBytes(GameState& g, std::string_view bytes, LoadThreads threads = LoadThreads::Two);

/// Opens a turn the way the main window does: TurnFileA/B, KeepView, GameNum and PlayerNum from
/// the file names, then loadOptions (the game's stored settings, may be empty), LoadTurn, the
/// orders file beside the report (its messages follow the loader's) and the goods tables.
LoadResult LoadTurnFile(GameState& g, const std::string& path);

/// What StepTurn did.
struct StepResult {
    /// True when the other turn was loaded (LoadResult says how that went).
    bool Stepped = false;
    LoadResult Load;
};

/// Moves to the turn delta turns away (-1 the previous, +1 the next) of the same game and
/// player, keeping the view and the selected system, unit and leader (those missing in the
/// other turn end up unselected). The caller writes the orders of the turn being left first
/// (the main window's LeaveTurn). When there is no such turn file nothing changes but KeepView,
/// which is set.
StepResult StepTurn(GameState& g, int32_t delta);

/// True when no turn report of the next turn of the same game and player is in the turns folder.
bool CheckCurrentTurn(const GameState& g);

}  // namespace ov
