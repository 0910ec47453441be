#pragma once
#include <cstdint>
#include <string>

namespace ovgen {

inline std::string ToText(int v) {
    return std::to_string(v);
}
inline std::string ToText(long long v) {
    return std::to_string(v);
}
inline std::string ToText(const std::string& s) {
    return s;
}
inline std::string ToText(const char* s) {
    return s;
}

/// The arguments as one "|"-separated record line.
template <class... Args>
std::string Fields(const Args&... args) {
    std::string out;
    bool first = true;
    ((out += first ? "" : "|", out += ToText(args), first = false), ...);
    return out;
}

/// An amount kept in tenths as decimal text: 125 -> "12.5", 120 -> "12".
inline std::string TenthsText(int tenths) {
    const int whole = tenths / 10;
    const int frac = tenths % 10;
    if (frac == 0) return std::to_string(whole);
    return std::to_string(whole) + "." + std::to_string(frac < 0 ? -frac : frac);
}

/// A value kept in hundredths as fixed-point text with two decimals: 1250 -> "12.50".
inline std::string HundredthsText(long long hundredths) {
    const char* sign = hundredths < 0 ? "-" : "";
    if (hundredths < 0) hundredths = -hundredths;
    const long long frac = hundredths % 100;
    return sign + std::to_string(hundredths / 100) + (frac < 10 ? ".0" : ".") + std::to_string(frac);
}

/// "x/y/z", the way the game writes coordinates in texts.
inline std::string CoordText(int x, int y, int z) {
    return std::to_string(x) + "/" + std::to_string(y) + "/" + std::to_string(z);
}

/// StarDate as the game shows it: 310512 -> "3105.12".
inline std::string StarDateText(int stardate) {
    std::string s = std::to_string(stardate);
    if (s.size() < 6) return s;
    return s.substr(0, 4) + "." + s.substr(s.size() - 2);
}

}  // namespace ovgen
