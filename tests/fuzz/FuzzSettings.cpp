// Any bytes as stored settings values: lines "NAME=VALUE" under one game's key. Reading them
// never fails, and every tool window comes back inside the desktop.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/GameSettings.h"
#include "config/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view s(reinterpret_cast<const char*>(data), size);
    ov::MemorySettingsStore store;
    const std::string prefix = ov::GameSettingsKey(5, 3) + "/";
    while (!s.empty()) {
        const size_t end = s.find('\n');
        const std::string_view line = s.substr(0, end);
        s = end == std::string_view::npos ? std::string_view{} : s.substr(end + 1);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        store.SetValue(prefix + std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
    constexpr int32_t kWidth = 1366, kHeight = 768;
    const ov::TOptionConfiguration c = ov::LoadOptionConfiguration(store, 5, 3, kWidth, kHeight);
    for (const ov::TWindowPlace& w : c.ToolWindows) {
        if (w.Left < 0 || w.Top < 0) __builtin_trap();
        if (w.Width >= 0 && w.Width <= kWidth && int64_t{w.Left} + w.Width > kWidth) __builtin_trap();
        if (w.Height >= 0 && w.Height <= kHeight && int64_t{w.Top} + w.Height > kHeight) __builtin_trap();
    }
    if (c.LastScale != c.LastScale) __builtin_trap();  // never NaN
    // What was read is written and read back unchanged.
    ov::MemorySettingsStore again;
    ov::SaveOptionConfiguration(again, 5, 3, 310500, c);
    const ov::TOptionConfiguration back = ov::LoadOptionConfiguration(again, 5, 3, kWidth, kHeight);
    if (back.LastScale != c.LastScale || back.LastRotation != c.LastRotation ||
        (!c.Options.MainFont.empty() && back.Options.MainFont != c.Options.MainFont))
        __builtin_trap();
    return 0;
}
