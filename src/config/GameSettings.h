#pragma once
// The settings of one game and player: typed reads and writes under the game's key, and the
// whole set of values the configuration window loads when a turn is opened and saves when the
// viewer closes (fonts, last view, window places and the docks' layout, option check marks).

#include <cstdint>
#include <string>

#include "config/MapOptions.h"
#include "config/SettingsStore.h"

namespace ov {

/// "Game" + game number in 4 digits + "/Player" + player number in 3 digits, the group that
/// holds a game's values: GameSettingsKey(12, 7) == "Game0012/Player007".
std::string GameSettingsKey(int32_t gameNum, int32_t playerNum);

/// Typed access to the values of one game and player. Integers and booleans are kept as
/// decimal text (booleans "0" or "1"), reals in a form that reads back to the same double.
/// A value that is missing, or whose text is not of the asked kind, reads as the default.
class TGameSettings {
  public:
    TGameSettings(SettingsStore& store, int32_t gameNum, int32_t playerNum);

    std::string RegRead(const std::string& name, const std::string& def) const;
    std::string RegRead(const std::string& name, const char* def) const {
        return RegRead(name, std::string(def));
    }
    int32_t RegRead(const std::string& name, int32_t def) const;
    double RegRead(const std::string& name, double def) const;
    bool RegRead(const std::string& name, bool def) const;

    void RegWrite(const std::string& name, const std::string& value);
    void RegWrite(const std::string& name, const char* value) { RegWrite(name, std::string(value)); }
    void RegWrite(const std::string& name, int32_t value);
    void RegWrite(const std::string& name, double value);
    void RegWrite(const std::string& name, bool value);

  private:
    SettingsStore& store_;
    std::string prefix_;
};

/// A window's place on the desktop, in pixels.
struct TWindowPlace {
    int32_t Left = 100, Top = 100, Width = 1, Height = 1;
    bool operator==(const TWindowPlace&) const = default;
};

/// The tool windows whose places are kept, with the prefix of their stored values.
enum class TToolWindow { Player, System, Unit, Leader, DataGrid, Replay };
constexpr int kToolWindowCount = 6;
const char* ToolWindowPrefix(TToolWindow w);  // "PlrWin", "SysWin", ...

/// Moves a window so that it lies inside a desktop of that size: left and up when it ends past
/// the right or bottom edge, right and down when it starts before the left or top edge (a window
/// larger than the desktop keeps its top-left corner on the screen).
TWindowPlace KeepInsideDesktop(TWindowPlace p, int32_t desktopWidth, int32_t desktopHeight);

/// Everything LoadOptionConfiguration reads, with the defaults of a game seen for the first time.
struct TOptionConfiguration {
    int32_t LastRotation = 0;
    double LastScale = 0;
    int32_t LastCenterX = 0, LastCenterY = 0, LastCenterZ = 0;
    bool WindowMaxed = true;
    TWindowPlace MainWindow{1, 1, 400, 400};
    TWindowPlace ToolWindows[kToolWindowCount] = {{}, {}, {}, {}, {}, {100, 100, 800, 600}};
    /// The tool windows float on their own as in the classic layout (else they are docks).
    bool ClassicWindows = false;
    /// The docks' layout (places, sizes, tabs, floating docks) as the main window saves it, in
    /// hexadecimal; empty: the default layout.
    std::string WorkspaceState;
    /// The option check marks and the two fonts.
    TMapOptions Options;

    TWindowPlace& Place(TToolWindow w) { return ToolWindows[static_cast<int>(w)]; }
    const TWindowPlace& Place(TToolWindow w) const { return ToolWindows[static_cast<int>(w)]; }
};

/// Reads the values of a game and player; the tool windows are kept inside the desktop.
TOptionConfiguration LoadOptionConfiguration(SettingsStore& store, int32_t gameNum, int32_t playerNum,
                                             int32_t desktopWidth, int32_t desktopHeight);

/// Writes c and "CurrentSD" = starDate under the game's key. Writes nothing and returns false
/// while no turn is loaded (game or player number 0).
bool SaveOptionConfiguration(SettingsStore& store, int32_t gameNum, int32_t playerNum, int32_t starDate,
                             const TOptionConfiguration& c);

}  // namespace ov
