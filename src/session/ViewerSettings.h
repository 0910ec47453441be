#pragma once
// TViewerSettings: the settings of the game and player shown, kept for the viewer's session.
// It reads them from the settings store before a turn of that game and player is opened,
// applies the display options to the session (the scene's debug numbers, the debug log, the
// boundary lines, the rotation), and writes them back when the turn is left, the viewer closes
// or the configuration window is closed. The configuration window only shows and edits it.

#include <cstdint>
#include <functional>
#include <string>

#include "config/GameSettings.h"

namespace ov {

class GameState;
class SettingsStore;

class TViewerSettings {
  public:
    /// options are the flags the map and the windows read; g, options and store outlive it.
    TViewerSettings(GameState& g, TMapOptions& options, SettingsStore& store);

    /// Reads the settings of a game and player (those of the turn about to be opened): Config
    /// (the tool windows kept inside a desktop of that size), the fonts (through InstalledFont)
    /// and the option flags to Options, the last view to GameState::View. Apply brings the
    /// session in line with the flags.
    void Load(int32_t gameNum, int32_t playerNum, int32_t desktopWidth, int32_t desktopHeight);

    /// Sets the flag of the option with that caption; false (nothing changed) when there is none.
    bool SetOption(const std::string& caption, bool on);
    /// Applies the flags to the session: "Debug Mode" to the scene and the debug log, "Auto
    /// Rotate" to the scene's rotation, and, when changed is "Show Border" and that option is now
    /// off, deletes the scene's boundary lines.
    void Apply(const std::string& changed = {});

    /// Writes Options, the fonts chosen (MainFontChosen, EmpireFontChosen; kDefaultFont for none),
    /// the view of the scene (while TurnShown; else the view read last, unchanged, so that a turn
    /// that failed to load never replaces the stored zoom and centre), the window places in Config
    /// and the star date under the shown game and player, and keeps what it wrote in Config.
    /// Nothing (false) while the game or player number is 0.
    bool Save();

    /// The values read by the last Load (window places for the main window to apply), updated
    /// by Save; the main window puts the current window places here before it saves.
    TOptionConfiguration Config;
    /// The flags, fonts in effect and check marks (the main window's options).
    TMapOptions& Options;
    /// The map shows a turn that loaded; the main window sets it after every load.
    bool TurnShown = false;
    /// The fonts the configuration window's font lists show; empty when a list shows none (the
    /// stored font is not installed here). Load sets them to the fonts read.
    std::string MainFontChosen, EmpireFontChosen;

    /// The font that stands in for a stored one (the desktop's own font for a default font that
    /// is not installed); the name itself unless replaced.
    std::function<std::string(const std::string&)> InstalledFont;

    /// The font stored until the player chooses another.
    static constexpr const char* kDefaultFont = "Tahoma";

  private:
    GameState& g_;
    SettingsStore& store_;
};

}  // namespace ov
