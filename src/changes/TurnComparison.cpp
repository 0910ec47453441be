/*
 * Finds the previous report of a turn's game and player and compares the two turns, filling a
 * TurnComparison with its status, a message, both turn numbers, the changes, the forecast
 * differences and the loaders' messages. LoadChanges loads the newer report and passes it to
 * ComparePrevious. ComparePrevious checks the pair by file name through Refusal, loads the older
 * report with Load and then runs CompareTurns and CheckForecast. Load writes NotLoaded and its
 * message into the comparison itself, so callers only test ok.
 */
#include "changes/TurnComparison.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "game/TurnFiles.h"
#include "session/TurnLoader.h"

namespace ov {

// Keeps the highest turn strictly below the report's among the folder's files named for the same
// game, player and kind "A". For a report of turn 3104 with files for 3101 and 3103, it returns
// 3103. A directory error ends the scan and returns whatever was found so far.
std::string FindPreviousTurn(const std::string& turnsFolder, const std::string& reportPath) {
    const TurnFileParts me = ParseTurnFileName(reportPath);
    // Only an "A" report whose game, turn and player all parse can have a previous turn; for any
    // other name the result is empty.
    if (me.Game < 0 || me.Turn < 0 || me.Player < 0 || me.Kind != "A") return {};
    std::error_code ec;
    std::filesystem::directory_iterator it(turnsFolder.empty() ? "." : turnsFolder, ec);
    std::string best;
    int32_t bestTurn = -1;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTurnFileNameOf(name, me.Game, me.Player, "A")) continue;
        const int32_t turn = ParseTurnFileName(name).Turn;
        // Skipping turns not above bestTurn means that, of two files with the same turn number,
        // the first one listed wins.
        if (turn < 0 || turn >= me.Turn || turn <= bestTurn) continue;
        std::error_code fileEc;
        // A matching name that is not a regular file is passed over without ending the scan.
        if (!it->is_regular_file(fileEc)) continue;
        bestTurn = turn;
        best = it->path().string();
    }
    return best;
}

namespace {

// The new state's turns folder is the report's own folder, its base folder is that folder's
// parent, and its backup folder is TurnBackup inside it. ok is true only when the file was found
// and read completely. The state is returned either way.
std::unique_ptr<GameState> Load(const std::string& path, TurnComparison& c, bool& ok) {
    auto g = std::make_unique<GameState>();
    const std::filesystem::path p = std::filesystem::absolute(path);
    std::string folder = p.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    g->Dirs.TurnsFolder = folder;
    g->Dirs.BaseFolder = p.parent_path().parent_path().string() + "/";
    g->Dirs.BackupFolder = folder + "TurnBackup/";
    const LoadResult r = LoadTurnFile(*g, p.string());
    const std::string file(FileNamePart(path));
    for (const std::string& m : r.Messages) {
        std::string line = file + ": ";
        line += m;
        c.LoadMessages.push_back(std::move(line));
    }
    ok = r.Found && r.Complete;
    if (!ok) {
        c.Status = ComparisonStatus::NotLoaded;
        c.Message = "The turn report " + file + " could not be read.";
    }
    return g;
}

std::string Name(const std::string& path) {
    return std::string(FileNamePart(path));
}

// Why two reports cannot be compared by their file names (different games or players, or not in
// turn order); empty when they can.
std::string Refusal(const std::string& previous, const std::string& report) {
    const TurnFileParts before = ParseTurnFileName(previous), after = ParseTurnFileName(report);
    if (before.Game != after.Game || before.Player != after.Player)
        return Name(previous) + " and " + Name(report) + " are turns of different " +
               (before.Game != after.Game ? "games" : "players") + ": they cannot be compared.";
    if (before.Turn < 0 || before.Turn >= after.Turn)
        return Name(previous) + " is not a turn before " + Name(report) + ".";
    return {};
}

}  // namespace

// Runs its checks in order: no previous report, then a refusal by file name, then the load. For
// turns 3103 and 3105 the message adds "(turn 3104 is missing)"; for 3102 and 3105 it adds "(turns
// 3103 to 3104 are missing)".
TurnComparison ComparePrevious(const GameState& now, const std::string& previousReport) {
    TurnComparison c;
    c.Report = now.TurnFileA;
    c.PreviousReport = previousReport;
    const TurnFileParts after = ParseTurnFileName(now.TurnFileA);
    c.TurnAfter = after.Turn;
    if (previousReport.empty()) {
        c.Status = ComparisonStatus::NothingToCompare;
        c.Message = "Nothing to compare: no earlier turn of game " + std::to_string(now.GameNum) +
                    ", player " + std::to_string(now.PlayerNum) + " in the turns folder.";
        return c;
    }
    c.TurnBefore = ParseTurnFileName(previousReport).Turn;
    c.Message = Refusal(previousReport, now.TurnFileA);
    if (!c.Message.empty()) {
        c.Status = ComparisonStatus::Refused;
        return c;
    }
    bool ok = false;
    const std::unique_ptr<GameState> was = Load(previousReport, c, ok);
    // Load has already set Status and Message.
    if (!ok) return c;
    c.Status = ComparisonStatus::Compared;
    c.Changes = CompareTurns(*was, now);
    c.Forecast = CheckForecast(*was, now);
    c.Message = "Turn " + std::to_string(c.TurnAfter) + " compared with turn " + std::to_string(c.TurnBefore);
    if (c.TurnAfter - c.TurnBefore == 2)
        c.Message += " (turn " + std::to_string(c.TurnBefore + 1) + " is missing)";
    else if (c.TurnAfter - c.TurnBefore > 2)
        c.Message += " (turns " + std::to_string(c.TurnBefore + 1) + " to " +
                     std::to_string(c.TurnAfter - 1) + " are missing)";
    c.Message += ".";
    return c;
}

TurnComparison LoadChanges(const std::string& reportPath, const std::string& previousReport) {
    TurnComparison c;
    c.Report = reportPath;
    std::error_code ec;
    // The error-code overload keeps absolute from throwing.
    const std::filesystem::path p = std::filesystem::absolute(reportPath, ec);
    const std::string previous =
        previousReport.empty() ? FindPreviousTurn(p.parent_path().string(), p.string()) : previousReport;
    // Reports that cannot be compared are refused before either is read.
    if (!previous.empty()) c.Message = Refusal(previous, reportPath);
    if (!c.Message.empty()) {
        c.PreviousReport = previous;
        c.TurnBefore = ParseTurnFileName(previous).Turn;
        c.TurnAfter = ParseTurnFileName(reportPath).Turn;
        c.Status = ComparisonStatus::Refused;
        return c;
    }
    bool ok = false;
    const std::unique_ptr<GameState> now = Load(reportPath, c, ok);
    if (!ok) return c;
    // c is replaced by ComparePrevious's result, so the newer report's load messages are set aside
    // first and end up ahead of the older report's.
    std::vector<std::string> messages = std::move(c.LoadMessages);
    c = ComparePrevious(*now, previous);
    messages.insert(messages.end(), c.LoadMessages.begin(), c.LoadMessages.end());
    c.LoadMessages = std::move(messages);
    return c;
}

}  // namespace ov
