#pragma once
// Data folders and the naming scheme of turn files. One name encodes game, turn, player and
// the kind: "A" the turn report, "B" the orders. Example: game 12, StarDate 310512, player 7,
// kind A gives OV012D3105P07A.OVT.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

/// The viewer's folders, each ending in "/".
struct Folders {
    std::string BaseFolder;
    std::string TurnsFolder;
    std::string BackupFolder;
};

/// The base folder: the given first command-line argument when there is one; else the
/// program's folder when it is writable and not an installed program's (a "bin" folder beside
/// "share", as `cmake --install` makes it, or "games" beside "share", as the Debian package has it); else
/// $XDG_DATA_HOME/orvanta-viewer/ (or
/// ~/.local/share/orvanta-viewer/). A "/" is added when missing.
std::string ChooseBaseFolder(const std::string& firstArgument, const std::string& programFolder);

/// What the command line's positional arguments name: the base folder argument (empty: the
/// default that ChooseBaseFolder picks) and the turn file (empty: none).
struct TurnArguments {
    std::string BaseFolder;
    std::string TurnFile;
};

/// Reads `[BASE_FOLDER] [TURN_FILE]` and `TURN_FILE` alone. Two arguments are the base folder and
/// the turn file. One argument is a turn file when it is no folder and either an existing file or
/// a name ending in ".OVT" (any case), as a file manager passes it; its base folder is the one
/// above the "Turns" folder (any case) the file lies in, else empty. Any other single argument is
/// the base folder. An orders file names the report beside it (ReportFileFor).
TurnArguments ReadTurnArguments(const std::vector<std::string>& positional);

/// The base folder of a turn file: the parent of the folder it lies in when that folder is named
/// "Turns" (any case), else empty. A relative path counts from the current folder.
std::string BaseFolderOfTurnFile(const std::string& turnFile);

/// The turn report of a turn file: an orders file's "B.OVT" at the end (any case) becomes
/// "A.OVT" in the same case; any other path stays as it is.
std::string ReportFileFor(std::string_view turnFile);

/// Computes the three folders from a base folder and, unless create is false (a run that only
/// reads), creates Turns/ and Turns/TurnBackup/ when they do not exist (one level each). Returns
/// an error text when a folder cannot be created, else empty.
std::string SetUpFolders(const std::string& baseFolder, Folders& out, bool create = true);

/// The new-style file name without folder: "OV" ggg "D" tttt "P" pp kind ".OVT". turn is a
/// StarDate (9999 and more: divided by 100) or a turn number; it is cut to 4 characters.
std::string TurnFileBaseName(int32_t game, int32_t turn, int32_t player, std::string_view kind);

/// True when fileName is TurnFileBaseName(game, turn, player, kind) for some turn: "OV", the
/// game, "D", one to four digits, "P", the player, the kind and ".OVT", exactly.
bool IsTurnFileNameOf(std::string_view fileName, int32_t game, int32_t player, std::string_view kind);

/// turnsFolder + TurnFileBaseName(...).
std::string TurnFileName(const std::string& turnsFolder, int32_t game, int32_t turn, int32_t player,
                         std::string_view kind);

/// The parts of a turn file name; -1 for a part that is not a number. game is -1 for an
/// old-style name.
struct TurnFileParts {
    int32_t Game = -1;
    int32_t Turn = -1;
    int32_t Player = -1;
    std::string Kind;
};

/// True when the name starts with "OV" and has "D" 6th and "P" 11th.
bool IsNewStyleName(std::string_view fileName);

/// Parses the file name part of path (new style or old style). Never fails.
TurnFileParts ParseTurnFileName(std::string_view path);

/// The orders file of a turn report: every "A.OVT" replaced by "B.OVT".
std::string OrdersFileFor(std::string_view turnFileA);

/// The report or orders file delta turns away from turnFile (same game, player and kind) in
/// turnsFolder, whether it exists or not; empty when turnFile's name has no turn number.
std::string AdjacentTurnFileName(const std::string& turnsFolder, std::string_view turnFile, int32_t delta);

/// Renames the old-style turn files in folder into new-style names in turnsFolder, reading game,
/// player and StarDate from each file's [GameStats]. Files that cannot be read or moved stay.
/// Returns the number of files moved.
int RenameOldTurnFiles(const std::string& folder, const std::string& turnsFolder);

/// The file name part of a path (after the last "/" or "\").
std::string_view FileNamePart(std::string_view path);

}  // namespace ov
