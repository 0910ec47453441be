/*
 * Tests the option store kept per game and player: key names, defaults on a first run, saving and
 * loading a whole configuration, typed reads of stored text, and fitting tool windows to the
 * desktop. MemorySettingsStore keeps the values in memory, so each test starts empty and can read
 * back the raw text under each key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/GameSettings.h"

namespace {

using namespace ov;

// Reads every flag through the member pointers MapOptionItems lists, so two option sets compare on
// all listed flags without naming them.
std::vector<bool> Flags(const TMapOptions& o) {
    size_t n = 0;
    const TMapOptionItem* items = MapOptionItems(n);
    std::vector<bool> v;
    for (size_t i = 0; i < n; ++i) v.push_back(o.*items[i].Flag);
    return v;
}

// These are the values a load gives where nothing is stored: Tahoma fonts and a maximized main
// window. Tool windows 0 to 4 sit at 100/100 with size 1 by 1, and Replay is 800 by 600. Rotation,
// scale and centre start at 0.
void ExpectDefaults(const TOptionConfiguration& c) {
    const TOptionConfiguration d;
    EXPECT_EQ(Flags(c.Options), Flags(TMapOptions{}));
    EXPECT_EQ(c.Options.MainFont, "Tahoma");
    EXPECT_EQ(c.Options.EmpireFont, "Tahoma");
    EXPECT_TRUE(c.WindowMaxed);
    EXPECT_EQ(c.MainWindow, (TWindowPlace{1, 1, 400, 400}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.ToolWindows[i], (TWindowPlace{100, 100, 1, 1})) << i;
    EXPECT_EQ(c.Place(TToolWindow::Replay), (TWindowPlace{100, 100, 800, 600}));
    EXPECT_EQ(c.LastRotation, 0);
    EXPECT_EQ(c.LastScale, 0.0);
    EXPECT_EQ(c.LastCenterX, 0);
    EXPECT_EQ(c.LastCenterY, 0);
    EXPECT_EQ(c.LastCenterZ, 0);
}

TEST(GameSettings, KeyOfGameAndPlayer) {
    // Game numbers are padded to four digits and player numbers to three; longer numbers keep all
    // their digits.
    EXPECT_EQ(GameSettingsKey(12, 7), "Game0012/Player007");
    EXPECT_EQ(GameSettingsKey(12345, 1000), "Game12345/Player1000");
}

TEST(GameSettings, FirstRunOfAGameGivesTheDefaults) {
    MemorySettingsStore store;
    ExpectDefaults(LoadOptionConfiguration(store, 12, 7, 1920, 1080));
}

// Everything saved for one game and player reads back the same there, and nowhere else.
TEST(GameSettings, KeptPerGameAndPlayer) {
    MemorySettingsStore store;
    TOptionConfiguration c;
    c.Options.MainFont = "DejaVu Sans";
    c.Options.EmpireFont = "DejaVu Serif";
    c.Options.AutoRotate = true;
    c.Options.ShowUnits = false;
    c.Options.TransfersShowRecurring = false;
    c.Options.DebugMode = true;
    c.LastRotation = 57;
    c.LastScale = 0.1 + 0.2;  // needs every digit to read back equal
    c.LastCenterX = -1500;
    c.LastCenterY = 2000000000;
    c.LastCenterZ = 3;
    c.WindowMaxed = false;
    c.MainWindow = {10, 20, 1000, 700};
    for (int i = 0; i < kToolWindowCount; ++i) c.ToolWindows[i] = {10 * i, 20 * i, 300 + i, 400 + i};

    // Values are stored under keys prefixed with the game and player key. CurrentSD holds the
    // StarDate passed in, flags are written as 1 and 0, and tool window 2 stores width 300 + 2 =
    // 302 under UnitWinWidth.
    ASSERT_TRUE(SaveOptionConfiguration(store, 12, 7, 310512, c));
    EXPECT_EQ(store.Values().at("Game0012/Player007/CurrentSD"), "310512");
    EXPECT_EQ(store.Values().at("Game0012/Player007/Auto Rotate"), "1");
    EXPECT_EQ(store.Values().at("Game0012/Player007/Show Units"), "0");
    EXPECT_EQ(store.Values().at("Game0012/Player007/UnitWinWidth"), "302");

    const TOptionConfiguration r = LoadOptionConfiguration(store, 12, 7, 1920, 1080);
    EXPECT_EQ(Flags(r.Options), Flags(c.Options));
    EXPECT_EQ(r.Options.MainFont, "DejaVu Sans");
    EXPECT_EQ(r.Options.EmpireFont, "DejaVu Serif");
    EXPECT_EQ(r.LastRotation, 57);
    EXPECT_EQ(r.LastScale, 0.1 + 0.2);
    EXPECT_EQ(r.LastCenterX, -1500);
    EXPECT_EQ(r.LastCenterY, 2000000000);
    EXPECT_EQ(r.LastCenterZ, 3);
    EXPECT_FALSE(r.WindowMaxed);
    EXPECT_EQ(r.MainWindow, c.MainWindow);
    for (int i = 0; i < kToolWindowCount; ++i) EXPECT_EQ(r.ToolWindows[i], c.ToolWindows[i]) << i;

    // Loading for game 13 or player 8 finds none of these values.
    ExpectDefaults(LoadOptionConfiguration(store, 13, 7, 1920, 1080));  // another game
    ExpectDefaults(LoadOptionConfiguration(store, 12, 8, 1920, 1080));  // another player
}

TEST(GameSettings, NothingIsSavedBeforeATurnIsLoaded) {
    MemorySettingsStore store;
    // Game 0 or player 0 makes the save fail and write nothing.
    EXPECT_FALSE(SaveOptionConfiguration(store, 0, 7, 100, TOptionConfiguration{}));
    EXPECT_FALSE(SaveOptionConfiguration(store, 12, 0, 100, TOptionConfiguration{}));
    EXPECT_TRUE(store.Values().empty());
}

TEST(GameSettings, TypedReadsFallBackToTheDefaultOnForeignText) {
    MemorySettingsStore store;
    TGameSettings s(store, 1, 1);
    struct Case {
        const char* text;
        int32_t asInt;
        double asReal;
        bool asBool;
    };
    // Defaults below: 7, 2.5, true.
    const Case cases[] = {
        {"42", 42, 42.0, true},   {"0", 0, 0.0, false},
        {"-3", -3, -3.0, true},   {"1.25", 7, 1.25, true},
        {"", 7, 2.5, true},       {"abc", 7, 2.5, true},
        {"12abc", 7, 2.5, true},  {"2147483648", 7, 2147483648.0, true},
        {"false", 7, 2.5, false}, {"true", 7, 2.5, true},
        {"nan", 7, 2.5, true},    {"inf", 7, 2.5, true},
    };
    // An int read needs a whole number in range, so "1.25" and "2147483648", one past the int32
    // maximum, give 7. A double read needs a complete finite number, so "12abc", "nan" and "inf"
    // give 2.5. A bool reads "0" and "false" as false, and every other text here gives true. The
    // string read returns the stored text unchanged.
    for (const Case& k : cases) {
        s.RegWrite("V", std::string(k.text));
        EXPECT_EQ(s.RegRead("V", int32_t{7}), k.asInt) << k.text;
        EXPECT_EQ(s.RegRead("V", 2.5), k.asReal) << k.text;
        EXPECT_EQ(s.RegRead("V", true), k.asBool) << k.text;
        EXPECT_EQ(s.RegRead("V", "x"), k.text);
    }
    // A missing key gives the default.
    EXPECT_EQ(s.RegRead("Missing", "Tahoma"), "Tahoma");
}

TEST(GameSettings, ToolWindowsAreKeptInsideTheDesktop) {
    struct Case {
        TWindowPlace stored, expected;
    };
    // A window 400 wide at 1900 would end at 2300, past 1920, so it moves to 1920 - 400 = 1520.
    // One 300 high at top 1000 moves to 1080 - 300 = 780. A window larger than the desktop goes to
    // 0/0, and negative corners are raised to 0.
    const Case cases[] = {
        {{1900, 100, 400, 300}, {1520, 100, 400, 300}},  // off the right edge
        {{1520, 780, 400, 300}, {1520, 780, 400, 300}},  // touching both edges: stays
        {{100, 1000, 400, 300}, {100, 780, 400, 300}},   // off the bottom
        {{50, 50, 2500, 1500}, {0, 0, 2500, 1500}},      // larger than the desktop: corner stays on it
        {{-500, -40, 400, 300}, {0, 0, 400, 300}},       // off the left and top edges (found by fuzzing)
        {{-2147483647, 5, 400, 300}, {0, 5, 400, 300}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(KeepInsideDesktop(k.stored, 1920, 1080), k.expected)
            << k.stored.Left << "," << k.stored.Top;
    }

    MemorySettingsStore store;
    TGameSettings s(store, 12, 7);
    s.RegWrite("LdrWinLeft", int32_t{1900});
    s.RegWrite("LdrWinWidth", int32_t{400});
    s.RegWrite("WindowLeft", int32_t{1900});  // the main window is placed by the main window itself
    s.RegWrite("WindowWidth", int32_t{400});
    // Only the tool window is fitted on load. Its left of 1900 becomes 1520, while its unset top
    // and height keep the defaults 100 and 1. The main window keeps 1900.
    const TOptionConfiguration c = LoadOptionConfiguration(store, 12, 7, 1920, 1080);
    EXPECT_EQ(c.Place(TToolWindow::Leader), (TWindowPlace{1520, 100, 400, 1}));
    EXPECT_EQ(c.MainWindow.Left, 1900);
}

}  // namespace
