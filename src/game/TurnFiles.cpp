/*
 * Maps the command line to a base folder and a turn file, lays out the folders under that base,
 * and encodes and decodes turn file names that hold game, turn, player and kind in one name.
 * ReadTurnArguments uses ReportFileFor and BaseFolderOfTurnFile to turn a passed file into a
 * report path and its base folder. ChooseBaseFolder and SetUpFolders then produce the Folders that
 * the rest of the viewer reads. TurnFileBaseName and ParseTurnFileName use the same character
 * positions for new-style names, and the renaming, matching and adjacent-turn helpers all build on
 * that layout. Only RenameOldTurnFiles, ChooseBaseFolder and SetUpFolders change anything on disk.
 */
#include "game/TurnFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/Fields.h"

namespace fs = std::filesystem;

namespace ov {

namespace {
// Adds the trailing "/" that the Folders fields rely on, so callers can append names directly; an
// empty string becomes "/".
std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

// pos1 is 1-based, so (name, 3, 3) reads name[2..4]. A start past the end gives -1. A tail that is
// too short is passed on cut short, and ToInt, with -1 as its fallback, decides what it reads as.
int32_t NumberOrMinusOne(std::string_view name, size_t pos1, size_t len) {
    if (pos1 - 1 >= name.size()) return -1;
    return ToInt(name.substr(pos1 - 1, len), -1);
}
// Lengths are compared first, then each byte is lowered by std::tolower as unsigned char, which
// keeps bytes above 127 from being passed as negative values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithIgnoringCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && EqualsIgnoringCase(s.substr(s.size() - tail.size()), tail);
}
}  // namespace

// With more than two positionals only the first two count; with none, both fields stay empty. An
// existing directory always wins, so a folder named "x.OVT" is a base folder. A path that does not
// exist still counts as a turn file when it ends in .OVT. The error_code overloads make a failed
// lookup return false instead of throwing.
TurnArguments ReadTurnArguments(const std::vector<std::string>& positional) {
    TurnArguments r;
    if (positional.size() >= 2) {
        r.BaseFolder = positional[0];
        r.TurnFile = ReportFileFor(positional[1]);
    } else if (positional.size() == 1) {
        const std::string& arg = positional[0];
        std::error_code ec;
        const bool turnFile = !arg.empty() && !fs::is_directory(arg, ec) &&
                              (fs::is_regular_file(arg, ec) || EndsWithIgnoringCase(arg, ".OVT"));
        if (turnFile) {
            r.TurnFile = ReportFileFor(arg);
            r.BaseFolder = BaseFolderOfTurnFile(r.TurnFile);
        } else {
            r.BaseFolder = arg;
        }
    }
    return r;
}

// Example: "/g/Turns/OV012D3105P07A.OVT" has the folder "/g/Turns", whose name matches, so "/g/"
// is returned. lexically_normal folds "." and ".." first, so "/g/Turns/../Turns/x" still finds
// Turns. If absolute() fails, the result is empty.
std::string BaseFolderOfTurnFile(const std::string& turnFile) {
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(turnFile), ec);
    if (ec) return {};
    path = path.lexically_normal();
    const fs::path folder = path.parent_path();
    if (!EqualsIgnoringCase(folder.filename().string(), "Turns")) return {};
    return WithSlash(folder.parent_path().string());
}

// Index size-5 is the kind letter before ".OVT", so "…P07B.OVT" becomes "…P07A.OVT" and
// "…p07b.ovt" becomes "…p07a.ovt"; the letter keeps its case.
std::string ReportFileFor(std::string_view turnFile) {
    std::string r(turnFile);
    if (EndsWithIgnoringCase(turnFile, "B.OVT")) {
        char& kind = r[r.size() - 5];
        kind = kind == 'b' ? 'a' : 'A';
    }
    return r;
}

std::string ChooseBaseFolder(const std::string& firstArgument, const std::string& programFolder) {
    if (!firstArgument.empty()) return WithSlash(firstArgument);
    // An installed program (bin/ or, from the Debian package, games/ beside share/, e.g.
    // ~/.local/bin or /usr/games) keeps no turns among the programs.
    const fs::path program = fs::path(programFolder).lexically_normal();
    // When the normalized path ends in "/" it has no filename, so parent_path drops the separator
    // and "/usr/games/" is tested as "/usr/games".
    const fs::path folder = program.has_filename() ? program : program.parent_path();
    std::error_code ec;
    const bool installed = (folder.filename() == "bin" || folder.filename() == "games") &&
                           fs::is_directory(folder.parent_path() / "share", ec);
    // access() checks write permission for the real user. A folder that cannot be written, or that
    // belongs to an installed program, falls through to the per-user data folder.
    if (!programFolder.empty() && !installed && ::access(programFolder.c_str(), W_OK) == 0)
        return WithSlash(programFolder);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME, the data folder is relative to the current folder. A failing
        // create_directories below is ignored, and the path is returned anyway.
        base = std::string(home ? home : ".") + "/.local/share";
    }
    fs::create_directories(base + "/orvanta-viewer", ec);
    return WithSlash(base + "/orvanta-viewer");
}

// Uses create_directory rather than create_directories, so if the base folder is missing, creating
// Turns/ fails and its error is returned. Turns/TurnBackup/ is only tried once Turns/ exists.
std::string SetUpFolders(const std::string& baseFolder, Folders& out, bool create) {
    out.BaseFolder = WithSlash(baseFolder);
    out.TurnsFolder = out.BaseFolder + "Turns/";
    out.BackupFolder = out.BaseFolder + "Turns/TurnBackup/";
    if (!create) return {};
    for (const std::string& dir : {out.TurnsFolder, out.BackupFolder}) {
        std::error_code ec;
        if (fs::is_directory(dir, ec)) continue;
        fs::create_directory(dir, ec);
        if (ec) return "Cannot create the folder " + dir + ": " + ec.message();
    }
    return {};
}

// Example: turn 310512 is above 9998, so it becomes 3105. Turn 42 stays "42" without padding,
// giving OV012D42P07A.OVT. Turn 1000000 becomes 10000 and is cut to "1000".
std::string TurnFileBaseName(int32_t game, int32_t turn, int32_t player, std::string_view kind) {
    int32_t t = turn > 9998 ? turn / 100 : turn;
    std::string ts = std::to_string(t).substr(0, 4);
    return "OV" + ZeroPad(game, 3) + "D" + ts + "P" + ZeroPad(player, 2) + std::string(kind) + ".OVT";
}

bool IsTurnFileNameOf(std::string_view name, int32_t game, int32_t player, std::string_view kind) {
    const std::string head = "OV" + ZeroPad(game, 3) + "D";
    const std::string tail = "P" + ZeroPad(player, 2) + std::string(kind) + ".OVT";
    // The length bounds leave one to four characters for the turn, and find_first_not_of then
    // refuses any non-digit, e.g. "OV012D31x5P07A.OVT".
    if (name.size() <= head.size() + tail.size() || name.size() > head.size() + tail.size() + 4) return false;
    if (!name.starts_with(head) || !name.ends_with(tail)) return false;
    const std::string_view turn = name.substr(head.size(), name.size() - head.size() - tail.size());
    return turn.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string TurnFileName(const std::string& turnsFolder, int32_t game, int32_t turn, int32_t player,
                         std::string_view kind) {
    return turnsFolder + TurnFileBaseName(game, turn, player, kind);
}

std::string_view FileNamePart(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

bool IsNewStyleName(std::string_view name) {
    // Only the three fixed positions are checked, not the digits between them; any name shorter
    // than 11 characters counts as old-style.
    return name.size() >= 11 && name.substr(0, 2) == "OV" && name[5] == 'D' && name[10] == 'P';
}

// New style, e.g. "OV012D3105P07A.OVT": game 12 from positions 3..5, turn 3105 from 7..10, player
// 7 from 12..13 and kind "A" from 14 (1-based). Old-style names carry no game: turn at 3..6,
// player at 10..12, kind at 13. Kind stays empty when the name is too short.
TurnFileParts ParseTurnFileName(std::string_view path) {
    std::string_view name = FileNamePart(path);
    TurnFileParts r;
    if (IsNewStyleName(name)) {
        r.Game = NumberOrMinusOne(name, 3, 3);
        r.Turn = NumberOrMinusOne(name, 7, 4);
        r.Player = NumberOrMinusOne(name, 12, 2);
        if (name.size() >= 14) r.Kind = std::string(name.substr(13, 1));
    } else {
        r.Game = -1;
        r.Turn = NumberOrMinusOne(name, 3, 4);
        r.Player = NumberOrMinusOne(name, 10, 3);
        if (name.size() >= 13) r.Kind = std::string(name.substr(12, 1));
    }
    return r;
}

std::string OrdersFileFor(std::string_view turnFileA) {
    return ReplaceAll(turnFileA, "A.OVT", "B.OVT");
}

// Candidates are names with an upper-case ".OVT" ending that start with "OV" and are not
// new-style. The three lines right after [GameStats] must be Game, Player and StarDate, in that
// order; a line out of place leaves its value at 0. Game or StarDate 0 skips the file, but player
// 0 is accepted. TurnFileName cuts a StarDate such as 310512 to turn 3105.
int RenameOldTurnFiles(const std::string& folder, const std::string& turnsFolder) {
    int moved = 0;
    std::error_code ec;
    // Collect first: renaming while the folder is being listed may skip or repeat entries.
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(folder, ec)) entries.push_back(entry);
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (name.size() < 4 || name.substr(name.size() - 4) != ".OVT") continue;
        if (name.substr(0, 2) != "OV" || IsNewStyleName(name)) continue;
        if (!entry.is_regular_file(ec)) continue;

        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        bool found = false;
        while (std::getline(in, line)) {
            if (HeaderLineView(line) == "[GameStats]") {
                found = true;
                break;
            }
        }
        if (!found) continue;
        int32_t values[3] = {0, 0, 0};
        const char* keys[3] = {"Game", "Player", "StarDate"};
        for (int k = 0; k < 3 && std::getline(in, line); ++k) {
            if (GetKeyField(line, '=', 1) == keys[k]) values[k] = ToInt(GetKeyField(line, '=', 2));
        }
        const int32_t game = values[0], player = values[1], starDate = values[2];
        if (game == 0 || starDate == 0) continue;

        std::string kind;
        if (name.size() >= 5 && name.substr(name.size() - 5) == "A.OVT") {
            kind = "A";
        } else if (name.size() >= 5 && name.substr(name.size() - 5) == "B.OVT") {
            kind = "B";
        } else {
            continue;
        }
        // The stream is closed before the rename, so no open handle is held on the file being
        // moved.
        in.close();
        const std::string target = TurnFileName(turnsFolder, game, starDate, player, kind);
        // Never replace a file that is already there.
        if (fs::exists(target, ec)) continue;
        fs::rename(entry.path(), target, ec);
        if (!ec) ++moved;
    }
    return moved;
}

// Builds on the parsed 4-digit turn: OV012D3105P07A.OVT with delta -1 gives OV012D3104P07A.OVT in
// turnsFolder. A turn of 0, or one that cannot be read (-1), gives empty.
std::string AdjacentTurnFileName(const std::string& turnsFolder, std::string_view turnFile, int32_t delta) {
    const TurnFileParts p = ParseTurnFileName(turnFile);
    if (p.Turn <= 0) return {};
    return TurnFileName(turnsFolder, p.Game, p.Turn + delta, p.Player, p.Kind);
}

}  // namespace ov
