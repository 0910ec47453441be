/*
 * Keeps one game and player's viewer settings as text values under a "GameNNNN/PlayerNNN/" prefix
 * in a SettingsStore, and loads or saves the whole TOptionConfiguration at once. TGameSettings
 * turns typed values into text and back, and falls back to the caller's default when text is
 * missing or malformed. Load and save walk the same keys: the fixed names, the tool-window
 * prefixes joined with Left/Top/Width/Height, and the captions from MapOptionItems. Loading also
 * pulls the tool windows inside the desktop.
 */
#include "config/GameSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "game/Fields.h"

namespace ov {

namespace {

// The whole text must be consumed, so "12x" fails; on failure out keeps its value. from_chars
// skips no leading spaces and accepts no leading '+'.
template <typename T>
bool ParseWhole(const std::string& s, T& out) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

// The order follows TToolWindow, because both loops and ToolWindowPrefix index this table by the
// enum's value. "SysWin" + "Left" gives the key "SysWinLeft".
const char* const kToolWindowPrefixes[kToolWindowCount] = {"PlrWin", "SysWin", "UnitWin",
                                                           "LdrWin", "GrdWin", "RepWin"};

}  // namespace

std::string GameSettingsKey(int32_t gameNum, int32_t playerNum) {
    return "Game" + ZeroPad(gameNum, 4) + "/Player" + ZeroPad(playerNum, 3);
}

TGameSettings::TGameSettings(SettingsStore& store, int32_t gameNum, int32_t playerNum)
    : store_(store), prefix_(GameSettingsKey(gameNum, playerNum) + "/") {}

std::string TGameSettings::RegRead(const std::string& name, const std::string& def) const {
    return store_.Value(prefix_ + name).value_or(def);
}

// Text that is not a whole number in int32 range, such as "3.5" or "99999999999", leaves def.
int32_t TGameSettings::RegRead(const std::string& name, int32_t def) const {
    const auto s = store_.Value(prefix_ + name);
    int32_t v = def;
    if (s) ParseWhole(*s, v);
    return v;
}

double TGameSettings::RegRead(const std::string& name, double def) const {
    const auto s = store_.Value(prefix_ + name);
    double v = def;
    // from_chars also reads "inf" and "nan", so those texts are replaced by def here.
    if (s && ParseWhole(*s, v) && !std::isfinite(v)) v = def;
    return v;
}

// Accepts "true", "false" or any integer, where nonzero means true: "2" reads as true and "yes"
// reads as def.
bool TGameSettings::RegRead(const std::string& name, bool def) const {
    const auto s = store_.Value(prefix_ + name);
    if (!s) return def;
    if (*s == "true") return true;
    if (*s == "false") return false;
    int32_t v = 0;
    return ParseWhole(*s, v) ? v != 0 : def;
}

void TGameSettings::RegWrite(const std::string& name, const std::string& value) {
    store_.SetValue(prefix_ + name, value);
}

void TGameSettings::RegWrite(const std::string& name, int32_t value) {
    store_.SetValue(prefix_ + name, std::to_string(value));
}

void TGameSettings::RegWrite(const std::string& name, double value) {
    // The shortest round-trip form of a double is at most 24 characters, so 32 always fits.
    char buf[32];
    const auto r =
        std::to_chars(std::begin(buf), std::end(buf), value);  // shortest form that reads back the same
    store_.SetValue(prefix_ + name, std::string(buf, r.ptr));
}

// Writes "1" or "0"; the reader also accepts "true" and "false".
void TGameSettings::RegWrite(const std::string& name, bool value) {
    store_.SetValue(prefix_ + name, value ? "1" : "0");
}

const char* ToolWindowPrefix(TToolWindow w) {
    return kToolWindowPrefixes[static_cast<int>(w)];
}

TWindowPlace KeepInsideDesktop(TWindowPlace p, int32_t desktopWidth, int32_t desktopHeight) {
    // A window larger than the desktop keeps its top left corner on it.
    auto inside = [](int32_t at, int32_t size, int32_t desktop) {
        // Computed in 64 bits so desktop - size cannot overflow. Desktop 1920, width 800 and left
        // 1500 gives last 1120 and left 1120. A width of 2500 gives last 0 and left 0, and a left
        // of -50 becomes 0.
        const int64_t last = std::max<int64_t>(0, int64_t{desktop} - size);
        return static_cast<int32_t>(std::clamp<int64_t>(at, 0, last));
    };
    p.Left = inside(p.Left, p.Width, desktopWidth);
    p.Top = inside(p.Top, p.Height, desktopHeight);
    return p;
}

TOptionConfiguration LoadOptionConfiguration(SettingsStore& store, int32_t gameNum, int32_t playerNum,
                                             int32_t desktopWidth, int32_t desktopHeight) {
    // Each value starts at TOptionConfiguration's default, which a missing or unreadable key
    // leaves in place. Only the tool windows are clamped; the main window is not.
    const TGameSettings s(store, gameNum, playerNum);
    TOptionConfiguration c;
    c.Options.MainFont = s.RegRead("MainFont", c.Options.MainFont);
    c.Options.EmpireFont = s.RegRead("EmpireFont", c.Options.EmpireFont);

    c.LastRotation = s.RegRead("LastRotation", c.LastRotation);
    c.LastScale = s.RegRead("LastScale", c.LastScale);
    c.WindowMaxed = s.RegRead("WindowMaxed", c.WindowMaxed);
    c.MainWindow.Left = s.RegRead("WindowLeft", c.MainWindow.Left);
    c.MainWindow.Top = s.RegRead("WindowTop", c.MainWindow.Top);
    c.MainWindow.Width = s.RegRead("WindowWidth", c.MainWindow.Width);
    c.MainWindow.Height = s.RegRead("WindowHeight", c.MainWindow.Height);
    c.LastCenterX = s.RegRead("LastCenterX", c.LastCenterX);
    c.LastCenterY = s.RegRead("LastCenterY", c.LastCenterY);
    c.LastCenterZ = s.RegRead("LastCenterZ", c.LastCenterZ);

    for (int i = 0; i < kToolWindowCount; ++i) {
        const std::string p = kToolWindowPrefixes[i];
        TWindowPlace& w = c.ToolWindows[i];
        w.Left = s.RegRead(p + "Left", w.Left);
        w.Top = s.RegRead(p + "Top", w.Top);
        w.Width = s.RegRead(p + "Width", w.Width);
        w.Height = s.RegRead(p + "Height", w.Height);
        w = KeepInsideDesktop(w, desktopWidth, desktopHeight);
    }
    c.ClassicWindows = s.RegRead("ClassicWindows", c.ClassicWindows);
    c.WorkspaceState = s.RegRead("WorkspaceState", c.WorkspaceState);

    size_t n = 0;
    // MapOptionItems returns the array and sets its length in n. Each item pairs a bool member of
    // TMapOptions with the caption used as its key.
    const TMapOptionItem* items = MapOptionItems(n);
    for (size_t i = 0; i < n; ++i) {
        bool& flag = c.Options.*items[i].Flag;
        flag = s.RegRead(items[i].Caption, flag);
    }
    return c;
}

bool SaveOptionConfiguration(SettingsStore& store, int32_t gameNum, int32_t playerNum, int32_t starDate,
                             const TOptionConfiguration& c) {
    if (gameNum == 0 || playerNum == 0) return false;
    const SettingsBatch batch(store);
    TGameSettings s(store, gameNum, playerNum);
    // An empty font is stored as "Tahoma", so the next load gets a name.
    s.RegWrite("MainFont", c.Options.MainFont.empty() ? std::string("Tahoma") : c.Options.MainFont);
    s.RegWrite("EmpireFont", c.Options.EmpireFont.empty() ? std::string("Tahoma") : c.Options.EmpireFont);

    s.RegWrite("CurrentSD", starDate);
    s.RegWrite("LastRotation", c.LastRotation);
    s.RegWrite("LastScale", c.LastScale);
    s.RegWrite("WindowMaxed", c.WindowMaxed);
    s.RegWrite("WindowLeft", c.MainWindow.Left);
    s.RegWrite("WindowTop", c.MainWindow.Top);
    s.RegWrite("WindowWidth", c.MainWindow.Width);
    s.RegWrite("WindowHeight", c.MainWindow.Height);
    s.RegWrite("LastCenterX", c.LastCenterX);
    s.RegWrite("LastCenterY", c.LastCenterY);
    s.RegWrite("LastCenterZ", c.LastCenterZ);

    for (int i = 0; i < kToolWindowCount; ++i) {
        const std::string p = kToolWindowPrefixes[i];
        const TWindowPlace& w = c.ToolWindows[i];
        s.RegWrite(p + "Left", w.Left);
        s.RegWrite(p + "Top", w.Top);
        s.RegWrite(p + "Width", w.Width);
        s.RegWrite(p + "Height", w.Height);
    }
    s.RegWrite("ClassicWindows", c.ClassicWindows);
    // An empty layout is not written, so a layout saved earlier stays in the store and is read
    // back on the next load.
    if (!c.WorkspaceState.empty()) s.RegWrite("WorkspaceState", c.WorkspaceState);

    size_t n = 0;
    const TMapOptionItem* items = MapOptionItems(n);
    for (size_t i = 0; i < n; ++i) s.RegWrite(items[i].Caption, c.Options.*items[i].Flag);
    return true;
}

}  // namespace ov
