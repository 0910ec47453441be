#pragma once
// Colour tables and colour arithmetic of the star map. Colours are 0x00BBGGRR.

#include <cstdint>

#include "game/Loc3D.h"

namespace ov {

/// A colour value meaning "no tint" for sprite drawing.
constexpr TColor kNoTint = 0x1FFFFFFF;

namespace clr {
constexpr TColor White = 0xFFFFFF, Black = 0x000000, Red = 0x0000FF, Yellow = 0x00FFFF, Lime = 0x00FF00,
                 Green = 0x008000, Grey = 0x808080, Silver = 0xC0C0C0, Maroon = 0x000080, Olive = 0x008080,
                 Aqua = 0xFFFF00, Teal = 0x808000, Navy = 0x800000, Blue = 0xFF0000;
}

/// Map colour of an empire by player number (white for numbers without a colour of their own).
TColor EmpireColors(int32_t player);
/// Shadow colour of an empire's texts by player number.
TColor EmpireShadowColors(int32_t player);

/// Red, green, blue in [0, 1] to hue in [0, 1) (six sectors of 1/6), saturation and value in
/// [0, 1]. A grey colour has hue -1 and saturation 0.
void RGBToHSV(double r, double g, double b, double& h, double& s, double& v);
/// The reverse; a negative hue gives grey.
void HSVToRGB(double h, double s, double v, double& r, double& g, double& b);

/// The colour with its value (brightest channel) lowered by p percent; hue and saturation kept.
TColor DarkenColor(TColor c, double p);
/// The colour moved p percent of the way to white.
TColor LightenColor(TColor c, double p);

inline int RedOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
inline int GreenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int BlueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
inline TColor MakeColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

}  // namespace ov
