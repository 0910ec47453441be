#pragma once
// The comparison of a turn with the turn before, as the viewer and `ovturn diff` ask for it:
// finds the previous report in the turns folder, loads it with its orders file, and returns the
// changes, the forecast differences, the turns compared and any message for the player.

#include <cstdint>
#include <string>
#include <vector>

#include "changes/ForecastCheck.h"
#include "changes/TurnChanges.h"

namespace ov {

class GameState;

/// The newest turn report in turnsFolder of the game and player of reportPath's file name whose
/// turn number is lower than reportPath's (turns may be missing in between); empty when there
/// is none or the name is not a turn report's.
std::string FindPreviousTurn(const std::string& turnsFolder, const std::string& reportPath);

enum class ComparisonStatus : uint8_t {
    Compared,          ///< Changes and Forecast hold the comparison
    NothingToCompare,  ///< no earlier turn
    Refused,           ///< the reports are of different games or players, or not in turn order
    NotLoaded,         ///< a report could not be read
};

struct TurnComparison {
    ComparisonStatus Status = ComparisonStatus::NothingToCompare;
    /// For the player: which turns were compared (and that turns are missing in between), or why
    /// nothing was.
    std::string Message;
    std::string PreviousReport, Report;
    /// The turn numbers of the two reports' file names (3104 for StarDate 310400).
    int32_t TurnBefore = 0, TurnAfter = 0;
    TurnChanges Changes;
    ForecastDifferences Forecast;
    /// The loaders' messages, each with the file it is about.
    std::vector<std::string> LoadMessages;
};

/// Compares the loaded turn now with the report previousReport, which is loaded here with its
/// orders file into a state of its own; now does not change. previousReport empty: nothing to
/// compare.
TurnComparison ComparePrevious(const GameState& now, const std::string& previousReport);

/// Loads the report at reportPath (its folder is the turns folder) and compares it with
/// previousReport, or when that is empty with the previous turn FindPreviousTurn finds.
TurnComparison LoadChanges(const std::string& reportPath, const std::string& previousReport = {});

}  // namespace ov
