/*
 * Carries one game and player's stored settings between the settings store, the map options and
 * the session. Load reads the configuration, resolves both fonts through InstalledFont, copies the
 * last view into GameState::View and copies the listed flags into Options. SetOption and Apply
 * then change the flags and push them to the scene and the debug log. Save writes them back under
 * the game, player and star date.
 */
#include "session/ViewerSettings.h"

#include "config/MapOptions.h"
#include "session/GameState.h"

namespace ov {

TViewerSettings::TViewerSettings(GameState& g, TMapOptions& options, SettingsStore& store)
    : Options(options), g_(g), store_(store) {}

void TViewerSettings::Load(int32_t gameNum, int32_t playerNum, int32_t desktopWidth, int32_t desktopHeight) {
    Config = LoadOptionConfiguration(store_, gameNum, playerNum, desktopWidth, desktopHeight);

    // The map has one font: the empire font, read last, is the one in effect.
    const auto installed = [this](const std::string& name) {
        // With no InstalledFont set, the stored name is used as it stands.
        return InstalledFont ? InstalledFont(name) : name;
    };
    Options.MainFont = installed(Config.Options.MainFont);
    Options.EmpireFont = installed(Config.Options.EmpireFont);
    MainFontChosen = Options.MainFont;
    EmpireFontChosen = Options.EmpireFont;

    g_.View.LastRotation = Config.LastRotation;
    g_.View.LastScale = static_cast<float>(Config.LastScale);
    g_.View.LastCenterX = Config.LastCenterX;
    g_.View.LastCenterY = Config.LastCenterY;
    g_.View.LastCenterZ = Config.LastCenterZ;

    size_t n = 0;
    const TMapOptionItem* items = MapOptionItems(n);
    // Only the flags listed by MapOptionItems are copied, through member pointers, so the resolved
    // font names set above are kept.
    for (size_t i = 0; i < n; ++i) Options.*items[i].Flag = Config.Options.*items[i].Flag;
}

bool TViewerSettings::SetOption(const std::string& caption, bool on) {
    bool* flag = FindMapOption(Options, caption);
    if (!flag) return false;
    *flag = on;
    return true;
}

void TViewerSettings::Apply(const std::string& changed) {
    g_.Map.DebugMode = Options.DebugMode;
    g_.Debug.Enabled = Options.DebugMode;
    // Turning Show Border back on does not redraw the lines here; only switching it off deletes
    // them.
    if (changed == "Show Border" && !Options.ShowBorder) g_.Map.DeleteLines(TLineType::BoundaryLine);
    g_.Map.SetActive(Options.AutoRotate);
}

bool TViewerSettings::Save() {
    if (g_.GameNum == 0 || g_.PlayerNum == 0) return false;
    TOptionConfiguration& c = Config;
    c.Options = Options;
    c.Options.MainFont = MainFontChosen.empty() ? std::string(kDefaultFont) : MainFontChosen;
    c.Options.EmpireFont = EmpireFontChosen.empty() ? std::string(kDefaultFont) : EmpireFontChosen;
    // Without a shown turn, Config keeps the view that Load read.
    if (TurnShown) {
        c.LastRotation = g_.Map.XRot;
        c.LastScale = g_.Map.FScale;
        c.LastCenterX = g_.Map.FCen.X;
        c.LastCenterY = g_.Map.FCen.Y;
        c.LastCenterZ = g_.Map.FCen.Z;
    }
    return SaveOptionConfiguration(store_, g_.GameNum, g_.PlayerNum, g_.StarDate, c);
}

}  // namespace ov
