/*
 * Checks the colour helpers against fixed values: darkening and lightening by a percentage, RGB to
 * HSV and back with the grey case, and what the empire colour tables return for small and large
 * ids.
 */
#include <gtest/gtest.h>

#include "game/Colors.h"

using namespace ov;

TEST(Colors, DarkenKeepsHueAndGrey) {
    struct Case {
        TColor in;
        double p;
        TColor want;
    } cases[] = {
        {clr::White, 50, 0x808080},  // 255 * 0.5 = 127.5 -> 128
        {clr::Grey, 25, 0x606060},  {clr::Red, 50, 0x000080},
        {0xFF8000, 25, 0xBF6000},  // blue 255 -> 191, green 128 * 0.75 = 96
        {clr::Blue, 100, 0x000000}, {clr::Yellow, 0, clr::Yellow},
    };
    for (const auto& c : cases) EXPECT_EQ(DarkenColor(c.in, c.p), c.want) << std::hex << c.in << " " << c.p;
}

TEST(Colors, LightenTowardsWhite) {
    // Lightening black by half expects 0x7F per channel, one less than the 0x80 that darkening
    // white by half gives.
    EXPECT_EQ(LightenColor(0x000000, 50), 0x7F7F7Fu);
    EXPECT_EQ(LightenColor(0x123456, 0), 0x123456u);
    EXPECT_EQ(LightenColor(0x123456, 100), 0xFFFFFFu);
}

TEST(Colors, HsvRoundTripAndGrey) {
    double h, s, v, r, g, b;
    RGBToHSV(0.5, 0.5, 0.5, h, s, v);
    // A grey has no hue, so the hue comes back as -1 with zero saturation.
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    RGBToHSV(1.0, 0.5, 0.0, h, s, v);
    HSVToRGB(h, s, v, r, g, b);
    EXPECT_NEAR(r, 1.0, 1e-12);
    EXPECT_NEAR(g, 0.5, 1e-12);
    EXPECT_NEAR(b, 0.0, 1e-12);
    EXPECT_EQ(EmpireColors(3), 0x80C0FFu);
    EXPECT_EQ(EmpireColors(999), clr::Red);
    EXPECT_EQ(EmpireColors(12), clr::White);
    EXPECT_EQ(EmpireShadowColors(10), 0u);
    EXPECT_EQ(EmpireShadowColors(500), clr::White);
}
