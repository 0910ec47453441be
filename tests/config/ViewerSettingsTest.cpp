#include <gtest/gtest.h>

#include "config/MapOptions.h"
#include "config/SettingsStore.h"
#include "session/GameState.h"
#include "session/ViewerSettings.h"

namespace {

using namespace ov;

// The settings of one viewer over a store of the test's own, with the game and player shown.
struct Viewer {
    explicit Viewer(MemorySettingsStore& s) : store(s), settings(g, options, store) {}

    void Open(int32_t game, int32_t player) {
        g.GameNum = game;
        g.PlayerNum = player;
        settings.Load(game, player, 1920, 1080);
        settings.Apply();
        settings.TurnShown = true;  // as the main window says after a turn loaded
    }

    GameState g;
    TMapOptions options;
    MemorySettingsStore& store;
    TViewerSettings settings;
};

TEST(ViewerSettings, FirstRunTakesTheDefaults) {
    MemorySettingsStore store;
    Viewer v(store);
    v.options.ShowUnits = false;  // left over from another game
    v.options.DebugMode = true;
    v.g.View.LastCenterX = 99;
    v.settings.InstalledFont = [](const std::string& name) {
        return name == "Tahoma" ? "DejaVu Sans" : name;
    };
    v.Open(12, 7);
    EXPECT_TRUE(v.options.ShowUnits);
    EXPECT_FALSE(v.options.ShowBorder);
    EXPECT_FALSE(v.options.DebugMode);
    EXPECT_FALSE(v.g.Map.DebugMode);
    EXPECT_EQ(v.g.View.LastCenterX, 0);
    EXPECT_TRUE(v.settings.Config.WindowMaxed);
    // The default font stands in by the name of the font the desktop has.
    EXPECT_EQ(v.options.MainFont, "DejaVu Sans");
    EXPECT_EQ(v.options.EmpireFont, "DejaVu Sans");
    EXPECT_EQ(v.settings.MainFontChosen, "DejaVu Sans");
}

// Options, fonts, view and window places written for game 12, player 7 come back there after a
// restart, under the keys and in the form they always had; another game or another player of
// the same store starts from the defaults.
TEST(ViewerSettings, AreKeptPerGameAndPlayer) {
    MemorySettingsStore store;
    {
        Viewer v(store);
        EXPECT_FALSE(v.settings.Save());  // no turn loaded: nothing written
        EXPECT_TRUE(store.Values().empty());

        v.Open(12, 7);
        v.g.StarDate = 310512;
        ASSERT_TRUE(v.settings.SetOption("Show Units", false));
        ASSERT_TRUE(v.settings.SetOption("Transfers: Animate Lines", true));
        EXPECT_FALSE(v.settings.SetOption("No Such Option", true));
        v.settings.MainFontChosen = "Serif";
        v.settings.EmpireFontChosen = "";  // the list shows none: the default is stored
        v.g.Map.XRot = 33;
        v.g.Map.FScale = 2.75f;
        v.g.Map.FCen = TLoc3D(-40, 50, 60, "", 0, 0, 0, 0, TPointType::ptGeneric);
        v.settings.Config.Place(TToolWindow::Unit) = {300, 200, 420, 380};
        ASSERT_TRUE(v.settings.Save());
        const auto stored = [&](const std::string& name) {
            return store.Value("Game0012/Player007/" + name).value_or("(none)");
        };
        EXPECT_EQ(stored("CurrentSD"), "310512");
        EXPECT_EQ(stored("Show Units"), "0");
        EXPECT_EQ(stored("Transfers: Animate Lines"), "1");
        EXPECT_EQ(stored("MainFont"), "Serif");
        EXPECT_EQ(stored("EmpireFont"), "Tahoma");
        EXPECT_EQ(stored("LastScale"), "2.75");
        EXPECT_EQ(stored("UnitWinWidth"), "420");
    }
    {
        Viewer v(store);
        v.Open(12, 7);
        EXPECT_FALSE(v.options.ShowUnits);
        EXPECT_TRUE(v.options.TransfersAnimateLines);
        EXPECT_EQ(v.options.MainFont, "Serif");
        EXPECT_EQ(v.g.View.LastRotation, 33);
        EXPECT_EQ(v.g.View.LastScale, 2.75f);
        EXPECT_EQ(v.g.View.LastCenterX, -40);
        EXPECT_EQ(v.g.View.LastCenterY, 50);
        EXPECT_EQ(v.g.View.LastCenterZ, 60);
        EXPECT_EQ(v.settings.Config.Place(TToolWindow::Unit), (TWindowPlace{300, 200, 420, 380}));

        for (const auto& [game, player] : {std::pair{13, 7}, std::pair{12, 8}}) {
            v.Open(game, player);
            EXPECT_TRUE(v.options.ShowUnits) << game << "/" << player;
            EXPECT_FALSE(v.options.TransfersAnimateLines);
            EXPECT_EQ(v.g.View.LastRotation, 0);
            EXPECT_EQ(v.settings.Config.Place(TToolWindow::Unit), (TWindowPlace{100, 100, 1, 1}));
        }
    }
}

// A turn that did not load never replaces the stored view: the view read last is written back.
TEST(ViewerSettings, WithoutATurnShownTheViewReadIsKept) {
    MemorySettingsStore store;
    Viewer v(store);
    v.Open(12, 7);
    v.g.Map.FScale = 3.5f;
    ASSERT_TRUE(v.settings.Save());
    v.Open(12, 7);
    v.settings.TurnShown = false;
    v.g.Map.FScale = 0.5f;
    ASSERT_TRUE(v.settings.Save());
    EXPECT_EQ(store.Value("Game0012/Player007/LastScale"), "3.5");
}

TEST(ViewerSettings, ApplyingSetsTheSessionsDebugModeRotationAndBorder) {
    MemorySettingsStore store;
    Viewer v(store);
    v.Open(12, 7);

    // Debug Mode: the scene's debug labels and the log keeping lines.
    v.g.Debug.Log("before");
    v.settings.SetOption("Debug Mode", true);
    v.settings.Apply("Debug Mode");
    EXPECT_TRUE(v.g.Map.DebugMode);
    v.g.Debug.Log("after");
    EXPECT_EQ(v.g.Debug.Lines(), std::vector<std::string>{"after"});
    v.settings.SetOption("Debug Mode", false);
    v.settings.Apply("Debug Mode");
    EXPECT_FALSE(v.g.Map.DebugMode);
    EXPECT_FALSE(v.g.Debug.Enabled);

    v.settings.SetOption("Auto Rotate", true);
    v.settings.Apply("Auto Rotate");
    EXPECT_TRUE(v.g.Map.FActive);
    v.settings.SetOption("Auto Rotate", false);
    v.settings.Apply("Auto Rotate");
    EXPECT_FALSE(v.g.Map.FActive);

    // Show Border switched off deletes the boundary lines; another option changed does not, nor
    // does applying everything at a load.
    auto boundaryLines = [&] {
        int n = 0;
        for (const auto& l : v.g.Map.FLines) n += l->LineType == TLineType::BoundaryLine;
        return n;
    };
    v.settings.SetOption("Show Border", true);
    v.settings.Apply("Show Border");
    v.g.Map.AddLine(0, 0, 0, 10, 0, 0, 0, 0xFFFFFF, TLineType::BoundaryLine, "", 0);
    v.g.Map.AddLine(0, 0, 0, 0, 10, 0, 0, 0xFFFFFF, TLineType::BoundaryLine, "", 0);
    v.settings.SetOption("Show Border", false);
    v.settings.Apply("Show Units");
    v.settings.Apply();
    EXPECT_EQ(boundaryLines(), 2);
    v.settings.Apply("Show Border");
    EXPECT_EQ(boundaryLines(), 0);
}

}  // namespace
