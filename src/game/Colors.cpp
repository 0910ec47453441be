/*
 * Maps player numbers to map and text-shadow colours, converts colours between RGB and HSV, and
 * changes their brightness. DarkenColor goes through RGBToHSV and HSVToRGB and changes only the
 * value, while LightenColor blends each channel linearly toward white.
 */
#include "game/Colors.h"

#include <algorithm>
#include <cmath>

#include "game/Fields.h"
#include "game/RecordFields.h"

namespace ov {

TColor EmpireColors(int32_t player) {
    static constexpr TColor kColors[12] = {0xFFFFFF, 0xFF8000, 0xFFFF00, 0x80C0FF, 0x80C000, 0x00FF00,
                                           0x0080FF, 0x008080, 0x008000, 0x00FFFF, 0xC40080, 0xFF00FF};
    // Numbers 1 to 11 index the table directly, so its entry 0 is never reached through a player
    // number; the pirate owner gets red and every other number white.
    if (player >= 1 && player <= 11) return kColors[player];
    if (player == kPirateOwner) return 0x0000FF;
    return 0xFFFFFF;
}

TColor EmpireShadowColors(int32_t player) {
    if (player == 1 || player == 10 || player == 11) return 0x000000;
    if ((player >= 2 && player <= 9) || player == kPirateOwner) return 0x404040;
    return 0xFFFFFF;
}

void RGBToHSV(double r, double g, double b, double& h, double& s, double& v) {
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    v = mx;
    // A black colour (max 0) gets saturation 0 instead of a division by zero, and every grey then
    // takes hue -1, which HSVToRGB turns back into grey.
    s = mx > 0 ? delta / mx : 0;
    if (s == 0) {
        h = -1;
        return;
    }
    // The brightest channel picks the sector: red gives -1..1, green 1..3, blue 3..5, before
    // dividing by 6 and wrapping. Example: r 1, g 0, b 0.5 gives (0 - 0.5) / 1 = -0.5, then
    // -0.0833, then 0.9167.
    if (r == mx) {
        h = (g - b) / delta;
    } else if (g == mx) {
        h = 2 + (b - r) / delta;
    } else {
        h = 4 + (r - g) / delta;
    }
    h /= 6;
    if (h < 0) h += 1;
}

void HSVToRGB(double h, double s, double v, double& r, double& g, double& b) {
    if (h < 0 || s == 0) {
        r = g = b = v;
        return;
    }
    double hh = h * 6;
    // A hue of 1 is the same as 0; without the wrap, i would be 6 and the default (sector 5)
    // branch would run with f 0.
    if (hh >= 6) hh = 0;
    const int i = static_cast<int>(std::floor(hh));
    const double f = hh - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
    }
}

TColor DarkenColor(TColor c, double p) {
    double h, s, v;
    RGBToHSV(RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0, h, s, v);
    // The new value comes from the integer channels, rounded half-even. Example: brightest channel
    // 200 and p 25 give 200 * 0.75 = 150.
    const int value = std::max({RedOf(c), GreenOf(c), BlueOf(c)});
    const int newValue = std::clamp(RoundHalfEven(value * (1 - p / 100.0)), 0, 255);
    double r, g, b;
    HSVToRGB(h, s, newValue / 255.0, r, g, b);
    auto ch = [](double x) { return std::clamp(RoundHalfEven(x * 255.0), 0, 255); };
    return MakeColor(ch(r), ch(g), ch(b));
}

TColor LightenColor(TColor c, double p) {
    const double a = p / 100.0;
    if (a <= 0) return c;
    if (a >= 1) return 0xFFFFFF;
    // Each channel is truncated, not rounded: red 100 at p 50 gives 0.5 * 100 + 0.5 * 255 = 177.5,
    // which becomes 177.
    auto ch = [a](int x) { return static_cast<int>(std::trunc((1 - a) * x + a * 255)); };
    return MakeColor(ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}

}  // namespace ov
