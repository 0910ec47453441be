/*
 * Tests the naming of turn files and where they are found. Names have the form OV, three-digit
 * game, D, the first four digits of the star date, P, a two-digit player, then the kind letter and
 * .OVT. The tests also cover reading new and old style names, making the base folder's subfolders,
 * choosing the base folder from the program's place, moving old-style files into the Turns folder
 * under new names, naming the next or previous turn, and reading the command line. Temporary
 * folders hold the files each test makes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "game/TurnFiles.h"

using namespace ov;

TEST(TurnFiles, NewStyleNames) {
    // Star date 310512 gives "3105", game 5 gives "005" and player 3 gives "03".
    EXPECT_EQ(TurnFileName("/t/", 5, 310512, 3, "B"), "/t/OV005D3105P03B.OVT");
    EXPECT_EQ(TurnFileBaseName(12, 310512, 7, "A"), "OV012D3105P07A.OVT");
    EXPECT_EQ(TurnFileBaseName(1, 9998, 1, "A"), "OV001D9998P01A.OVT");
    EXPECT_EQ(TurnFileBaseName(1, 9999, 1, "A"), "OV001D99P01A.OVT");
    EXPECT_EQ(TurnFileBaseName(1, 123456, 1, "A"), "OV001D1234P01A.OVT");
    // A three-digit player is kept whole, making the name 19 characters instead of 18.
    EXPECT_EQ(TurnFileBaseName(5, 310512, 123, "B").size(), 19u);
    // The orders file is the report's name with kind B in place of A.
    EXPECT_EQ(OrdersFileFor("/x/OV005D3105P03A.OVT"), "/x/OV005D3105P03B.OVT");
}

// A value that cannot be read is -1. With the D out of place, the name reads as old style, with no
// game and with 1234 as the turn.
TEST(TurnFiles, ParseNewAndOldStyle) {
    struct Case {
        const char* name;
        int game, turn, player;
        const char* kind;
    } cases[] = {
        {"/dir/OV005D3105P03B.OVT", 5, 3105, 3, "B"},
        {"OV005D3105P123B.OVT", 5, 3105, 12, "3"},   // three-digit player reads back cut
        {"OV1234D3105P03A.OVT", -1, 1234, -1, "0"},  // the "D" moved: old style
        {"OV3105xxx003A.OVT", -1, 3105, 3, "A"},
        {"OV", -1, -1, -1, ""},
        {"OVabD12cdPxyA.OVT", -1, -1, -1, "A"},
    };
    for (const auto& c : cases) {
        const TurnFileParts p = ParseTurnFileName(c.name);
        EXPECT_EQ(p.Game, c.game) << c.name;
        EXPECT_EQ(p.Turn, c.turn) << c.name;
        EXPECT_EQ(p.Player, c.player) << c.name;
        EXPECT_EQ(p.Kind, c.kind) << c.name;
    }
}

TEST(TurnFiles, FoldersGetTrailingSlashAndAreCreated) {
    ovtest::TempDir tmp;
    Folders f;
    // An empty string means success; a failure returns a message, as for a parent folder that does
    // not exist.
    EXPECT_EQ(SetUpFolders(tmp.path().string(), f), "");
    EXPECT_EQ(f.TurnsFolder, tmp.path().string() + "/Turns/");
    EXPECT_TRUE(std::filesystem::is_directory(f.BackupFolder));
    EXPECT_NE(SetUpFolders((tmp / "missing/deeper").string(), f), "");
    // A given folder is used as the base, with a slash added.
    EXPECT_EQ(ChooseBaseFolder("/games/ov", "/x"), "/games/ov/");
}

// With no folder given, the program's own folder is the base, unless it is a bin or games folder
// with a share folder beside it.
TEST(TurnFiles, TheProgramsFolderIsTheBaseUnlessItIsAnInstalledBin) {
    ovtest::TempDir tmp;
    const auto program = tmp / "unpacked";
    std::filesystem::create_directories(program);
    EXPECT_EQ(ChooseBaseFolder("", program.string()), program.string() + "/");
    // bin/ (or the package's games/) beside share/: the data folder instead (made when missing).
    std::filesystem::create_directories(tmp / "prefix/bin");
    std::filesystem::create_directories(tmp / "prefix/games");
    std::filesystem::create_directories(tmp / "prefix/share");
    // XDG_DATA_HOME is set for the whole process, so its old value is saved here and restored at
    // the end of the test.
    const std::string old = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", (tmp / "data").c_str(), 1);
    // Each of the three spellings gives the same folder under XDG_DATA_HOME, and that folder is
    // created.
    for (const char* bin : {"prefix/bin", "prefix/bin/", "prefix/games"})
        EXPECT_EQ(ChooseBaseFolder("", (tmp / bin).string()), (tmp / "data/orvanta-viewer/").string()) << bin;
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "data/orvanta-viewer"));
    // A bin folder of its own (no share/ beside it) is an unpacked copy.
    std::filesystem::create_directories(tmp / "other/bin");
    EXPECT_EQ(ChooseBaseFolder("", (tmp / "other/bin").string()), (tmp / "other/bin/").string());
    if (old.empty()) {
        ::unsetenv("XDG_DATA_HOME");
    } else {
        ::setenv("XDG_DATA_HOME", old.c_str(), 1);
    }
}

// Only the first old file is moved. Its junk line and "\r\n" ends do not stop the Game, Player,
// StarDate reading. The others have their keys out of order, no stats, or a target name that
// already exists; they stay where they are, and the existing target keeps its text.
TEST(TurnFiles, RenameOldTurnFiles) {
    ovtest::TempDir tmp;
    Folders f;
    ASSERT_EQ(SetUpFolders(tmp.path().string(), f), "");
    const auto dir = tmp / "old";
    ovtest::WriteFile(dir / "OV3105x03A.OVT",
                      "junk\r\n[GameStats]\r\nGame=5\r\nPlayer=3\r\nStarDate=310512\r\n");
    ovtest::WriteFile(dir / "OV3105x03B.OVT",
                      "[GameStats]\nPlayer=3\nGame=5\nStarDate=310512\n");  // wrong order
    ovtest::WriteFile(dir / "OVabc.OVT", "no stats here\n");
    ovtest::WriteFile(dir / "OV3106x03A.OVT", "[GameStats]\nGame=5\nPlayer=3\nStarDate=310612\n");
    ovtest::WriteFile(f.TurnsFolder + "OV005D3106P03A.OVT", "already there");  // never replaced
    // The return value counts the files moved, which here is 1.
    EXPECT_EQ(RenameOldTurnFiles(dir.string(), f.TurnsFolder), 1);
    EXPECT_TRUE(std::filesystem::exists(f.TurnsFolder + "OV005D3105P03A.OVT"));
    EXPECT_TRUE(std::filesystem::exists(dir / "OV3105x03B.OVT"));
    EXPECT_TRUE(std::filesystem::exists(dir / "OVabc.OVT"));
    EXPECT_TRUE(std::filesystem::exists(dir / "OV3106x03A.OVT"));
    EXPECT_EQ(ovtest::ReadFile(f.TurnsFolder + "OV005D3106P03A.OVT"), "already there");
}

// The new name goes in the given folder, with the turn moved by delta and the kind kept. A name
// that is not a turn file gives an empty string.
TEST(TurnFiles, AdjacentTurnFileName) {
    struct Case {
        const char* file;
        int delta;
        const char* expected;
    } cases[] = {
        {"/x/Turns/OV012D3105P07A.OVT", +1, "/t/OV012D3106P07A.OVT"},
        {"/x/Turns/OV012D3105P07A.OVT", -1, "/t/OV012D3104P07A.OVT"},
        {"OV012D3105P07B.OVT", +1, "/t/OV012D3106P07B.OVT"},
        {"notes.txt", +1, ""},
        {"", +1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdjacentTurnFileName("/t/", c.file, c.delta), c.expected) << c.file << " " << c.delta;
    }
}

// One argument is either a turn file, whose base is the folder above a Turns folder, or a folder
// used as the base. Two arguments are base and file as given. An orders file always names its
// report.
TEST(TurnFiles, CommandLineTurnFileBringsItsBaseFolder) {
    ovtest::TempDir tmp;
    const std::string t = tmp.path().string();
    ovtest::WriteFile(tmp / "game/Turns/OV001D3105P03A.OVT", "report");
    ovtest::WriteFile(tmp / "upper/TURNS/ov001d3105p03b.ovt", "orders");
    ovtest::WriteFile(tmp / "Downloads/OV001D3105P03A.OVT", "report");
    ovtest::WriteFile(tmp / "Downloads/turn.txt", "report");
    std::filesystem::create_directories(tmp / "folder.OVT/Turns");
    struct Case {
        std::vector<std::string> args;
        std::string base, turn;
    } cases[] = {
        {{}, "", ""},
        {{t + "/game/Turns/OV001D3105P03A.OVT"}, t + "/game/", t + "/game/Turns/OV001D3105P03A.OVT"},
        // Any case of "Turns"; an orders file opens its report, in the same case.
        {{t + "/upper/TURNS/ov001d3105p03b.ovt"}, t + "/upper/", t + "/upper/TURNS/ov001d3105p03a.ovt"},
        {{t + "/game/./Turns/OV001D3105P03B.OVT"}, t + "/game/", t + "/game/./Turns/OV001D3105P03A.OVT"},
        // Not in a Turns folder: the default base folder, the file opened by its path.
        {{t + "/Downloads/OV001D3105P03A.OVT"}, "", t + "/Downloads/OV001D3105P03A.OVT"},
        {{t + "/Downloads/turn.txt"}, "", t + "/Downloads/turn.txt"},
        // Not there yet, but named like a turn file: still a turn file, never a base folder.
        {{"/nowhere/Turns/OV001D3106P03A.OVT"}, "/nowhere/", "/nowhere/Turns/OV001D3106P03A.OVT"},
        {{"/nowhere/turns/OV001D3106P03A.ovt"}, "/nowhere/", "/nowhere/turns/OV001D3106P03A.ovt"},
        // A folder stays the base folder, whatever its name.
        {{t + "/folder.OVT"}, t + "/folder.OVT", ""},
        {{t + "/game"}, t + "/game", ""},
        {{"newgame"}, "newgame", ""},
        // Two arguments: as given, an orders file again naming its report.
        {{"base", "OV001D3105P03B.OVT"}, "base", "OV001D3105P03A.OVT"},
        {{"base", "OV001D3105P03A.OVT"}, "base", "OV001D3105P03A.OVT"},
    };
    for (const auto& c : cases) {
        const TurnArguments r = ReadTurnArguments(c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(r.BaseFolder, c.base) << what;
        EXPECT_EQ(r.TurnFile, c.turn) << what;
    }
    // A relative path counts from the current folder.
    EXPECT_EQ(BaseFolderOfTurnFile("Turns/OV001D3105P03A.OVT"),
              std::filesystem::current_path().string() + "/");
    EXPECT_EQ(BaseFolderOfTurnFile("/Turns/OV001D3105P03A.OVT"), "/");
    // Only a name ending in B.OVT is changed to A.OVT, so a longer suffix leaves the name as it
    // is.
    EXPECT_EQ(ReportFileFor("OV001D3105P03B.OVT.original"), "OV001D3105P03B.OVT.original");
    EXPECT_EQ(ReportFileFor("B.OVT"), "A.OVT");
}
