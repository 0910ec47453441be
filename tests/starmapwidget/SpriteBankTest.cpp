/*
 * Checks the sprite bank and its helpers: resampling taps, tinting and fading of float pixels, the
 * glow, conversion to premultiplied bytes, cache keys and limits, loading from a folder with
 * built-in images behind it, and drawing onto a premultiplied canvas. Tests that need pictures
 * write solid-colour PNGs into a temporary folder through SpriteFolder and point a TSpriteBank at
 * that same path. Canvases start opaque black, so PaintedArea shows where drawing landed. The
 * blending tests build their expected bytes with the per-channel source-over formula and compare
 * whole images or whole rows, guard pixels included.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "starmap/SpriteBank.h"

using namespace ov;

namespace {

/// A sprites folder with a few pictures of known shape and colour.
struct SpriteFolder {
    QTemporaryDir dir;
    // The trailing slash lets one string serve both as the bank's folder and as the prefix that
    // Add puts before name + ".png".
    QString path() const { return dir.path() + QStringLiteral("/"); }
    // A failed save is a fatal failure, but inside this helper it returns only from Add, not from
    // the calling test.
    void Add(const char* name, int w, int h, QColor c) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(path() + QString::fromLatin1(name) + QStringLiteral(".png")));
    }
};

// Bounding box of every pixel that is not opaque black; r starts null and stays null when nothing
// was drawn, which the missing-image test relies on.
QRect PaintedArea(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != 0xFF000000u) r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace

TEST(SpriteBank, ReducingByHalfAveragesPairs) {
    // 64 to 32 is an exact halving: destination i reads sources 2i and 2i+1 at half weight each.
    const auto taps = ResampleTaps(64, 32);
    ASSERT_EQ(taps.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(taps[i].size(), 2u) << i;
        EXPECT_EQ(taps[i][0].Src, 2 * i);
        EXPECT_EQ(taps[i][1].Src, 2 * i + 1);
        EXPECT_FLOAT_EQ(taps[i][0].Weight, 0.5f);
        EXPECT_FLOAT_EQ(taps[i][1].Weight, 0.5f);
    }
}

TEST(SpriteBank, EnlargingInterpolatesAndClampsTheEnds) {
    const auto taps = ResampleTaps(16, 32);
    // Enlarging 16 to 32: destination 0 sits exactly on source 0, so its second tap has weight 0.
    ASSERT_EQ(taps[0].size(), 2u);
    EXPECT_EQ(taps[0][0].Src, 0);
    EXPECT_FLOAT_EQ(taps[0][0].Weight, 1.0f);
    EXPECT_EQ(taps[0][1].Src, 1);
    EXPECT_FLOAT_EQ(taps[0][1].Weight, 0.0f);
    // Destination 1: c = 0.25: three quarters of source 0, one of source 1.
    EXPECT_FLOAT_EQ(taps[1][0].Weight, 0.75f);
    // The last destination lies past the final source, so it is clamped to a single full-weight
    // tap on source 15.
    ASSERT_EQ(taps[31].size(), 1u);
    EXPECT_EQ(taps[31][0].Src, 15);
    EXPECT_FLOAT_EQ(taps[31][0].Weight, 1.0f);
    // Uneven reduction: every destination's weights add up to one.
    for (const auto& t : ResampleTaps(7, 3)) {
        float sum = 0;
        for (const TTap& tap : t) sum += tap.Weight;
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
    }
}

TEST(SpriteBank, TintKeepsGreyOfOpaquePixelsAndColoursTranslucentOnes) {
    // Opaque mid-blue pixel and a half-covered white pixel, tinted pure red (0x0000FF).
    std::vector<TPx> px = {{0.6f, 0.3f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    ApplyTintAlpha(px, 0x0000FF, 1.0);
    EXPECT_FLOAT_EQ(px[0].R, 0.3f);
    EXPECT_FLOAT_EQ(px[0].G, 0.3f);
    EXPECT_FLOAT_EQ(px[0].B, 0.3f);
    // k = 0.125: red keeps l, the others keep 12.5 % of l (87.5 % of the tint).
    EXPECT_FLOAT_EQ(px[1].R, 0.5f);
    EXPECT_FLOAT_EQ(px[1].G, 0.0625f);
    EXPECT_FLOAT_EQ(px[1].A, 0.5f);

    std::vector<TPx> faded = {{0.2f, 0.4f, 0.6f, 1.0f}};
    ApplyTintAlpha(faded, kNoTint, 0.5);
    EXPECT_FLOAT_EQ(faded[0].R, 0.3f);
    EXPECT_FLOAT_EQ(faded[0].A, 0.5f);
    // An alpha of 0.9995 applied to a copy of the faded pixel must leave its red at 0.3; only R is
    // compared.
    std::vector<TPx> kept = faded;
    ApplyTintAlpha(kept, kNoTint, 0.9995);
    EXPECT_FLOAT_EQ(kept[0].R, 0.3f);
}

TEST(SpriteBank, GlowOfTwoByTwo) {
    const auto px = GlowPixels(2, 2, 255, 0xFFFFFF);
    // Expected value: t = 2(1 − √0.5) ≈ 0.586 and smoothstep 3t² − 2t³ gives a ≈ 0.627; all four
    // pixels share it, and white at full strength makes R equal A.
    const float d = std::sqrt(0.5f), t = (1 - d) * 2, a = (3 - 2 * t) * t * t;
    ASSERT_EQ(px.size(), 4u);
    for (const TPx& p : px) {
        EXPECT_NEAR(p.A, a, 1e-6f);
        EXPECT_NEAR(p.R, a, 1e-6f);
    }
    EXPECT_NEAR(a, (3 - 1.172f) * 0.343f, 2e-3f);
    // Half strength, blue colour: only the blue channel and alpha.
    const auto half = GlowPixels(2, 2, 128, 0xFF0000);
    // Strength 128 scales alpha by 128/255, and the colour 0xFF0000 lands only in B, so the colour
    // word's high byte is blue.
    EXPECT_NEAR(half[0].A, a * 128 / 255, 1e-6f);
    EXPECT_NEAR(half[0].B, half[0].A, 1e-6f);
    EXPECT_EQ(half[0].R, 0.0f);
}

TEST(SpriteBank, BitmapBytesStayValidPremultiplied) {
    // Each channel is clamped to 0..1, scaled to a byte, then limited to the alpha byte (0.4 × 255
    // = 102) so the pixel stays valid premultiplied.
    const QImage img = ToBitmap({{1.2f, 0.5f, -0.1f, 0.4f}}, 1, 1);
    const uint32_t raw = reinterpret_cast<const uint32_t*>(img.constScanLine(0))[0];
    EXPECT_EQ(raw >> 24, 102u);          // 0.4 x 255
    EXPECT_EQ(raw & 0xFF, 102u);         // blue 1.2: 255, limited to alpha
    EXPECT_EQ((raw >> 8) & 0xFF, 102u);  // green 0.5: 128, limited to alpha
    EXPECT_EQ((raw >> 16) & 0xFF, 0u);   // red below 0
    EXPECT_EQ(ChannelByte(0.5f), 128);   // 127.5 rounds to even
}

TEST(SpriteBank, KeysRoundAlphaToPercentAndShareTheBitmap) {
    // The alpha is stored in whole percent, so 0.62 and 0.621 both end in "62"; GlowKey prints the
    // colour 0x0000FF as 255.
    EXPECT_EQ(SpriteKey("sun", 12, 10, kNoTint, 0.62), "sun|12|10|536870911|62");
    EXPECT_EQ(SpriteKey("sun", 12, 10, kNoTint, 0.621), "sun|12|10|536870911|62");
    EXPECT_EQ(GlowKey(30, 20, 0x0000FF, 230), "glow|30|20|255|230");
    EXPECT_EQ(SpriteResourceName("black-hole"), "SPR_BLACK_HOLE");

    SpriteFolder f;
    f.Add("dot", 8, 8, Qt::white);
    TSpriteBank bank(f.path());
    const QImage* a = bank.GetScaled("dot", 12, 0.62, kNoTint, 10);
    ASSERT_NE(a, nullptr);
    // 0.621 builds the same key as 0.62, so the cached bitmap is returned again rather than a new
    // one.
    EXPECT_EQ(bank.GetScaled("dot", 12, 0.621, kNoTint, 10), a);
    EXPECT_EQ(bank.CacheCount(), 1u);
    // 120 = 12 × 10, the pixels of the one cached bitmap.
    EXPECT_EQ(bank.FCachePixels, 120);
    EXPECT_EQ(bank.GetScaled("Dot", 12, 0.62, kNoTint, 10), nullptr);  // names are case-sensitive
}

TEST(SpriteBank, SizesOutsideTheRangesGiveNothing) {
    SpriteFolder f;
    f.Add("dot", 8, 8, Qt::white);
    TSpriteBank bank(f.path());
    // Zero and 1025 are refused while 1024 is accepted.
    EXPECT_EQ(bank.GetScaled("dot", 0, 1, kNoTint, 5), nullptr);
    EXPECT_EQ(bank.GetScaled("dot", 5, 1, kNoTint, 1025), nullptr);
    EXPECT_NE(bank.GetScaled("dot", 1024, 1, kNoTint, 1), nullptr);
    // A glow one pixel wide gives nothing; 2 × 2 is enough.
    EXPECT_EQ(bank.GetGlow(1, 5, 255, 0), nullptr);
    EXPECT_NE(bank.GetGlow(2, 2, 255, 0), nullptr);
}

TEST(SpriteBank, UnreadableOrMissingImagesAreNotTriedAgain) {
    SpriteFolder f;
    QFile bad(f.path() + QStringLiteral("broken.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // The resource prefix points nowhere, so no built-in image can stand in for the broken file.
    TSpriteBank bank(f.path(), QStringLiteral(":/no-such-prefix/"));
    EXPECT_EQ(bank.GetMaster("broken"), nullptr);
    EXPECT_EQ(bank.LoadAttempts(), 1);
    // The failed name is remembered: GetScaled neither loads it again nor caches anything.
    EXPECT_EQ(bank.GetScaled("broken", 10, 1, kNoTint, 10), nullptr);
    EXPECT_EQ(bank.LoadAttempts(), 1);
    EXPECT_EQ(bank.CacheCount(), 0u);

    QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    // Drawing a name that cannot be loaded leaves the canvas untouched.
    DrawSprite(canvas, "nothing-here", {0, 0, 10, 10}, 1, kNoTint, bank);
    EXPECT_TRUE(PaintedArea(canvas).isNull());
}

TEST(SpriteBank, FileOverridesTheBuiltInImage) {
    // With no usable folder the built-in sun, 64 wide, is still found.
    TSpriteBank builtIn(QStringLiteral("/nonexistent/"));
    const TMaster* sun = builtIn.GetMaster("sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->W, 64);

    SpriteFolder f;
    f.Add("sun", 5, 3, Qt::red);
    // A file of the same name wins over the built-in one: width 5, and its first pixel is opaque
    // red.
    TSpriteBank bank(f.path());
    const TMaster* m = bank.GetMaster("sun");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->W, 5);
    EXPECT_FLOAT_EQ(m->Px[0].R, 1.0f);
    EXPECT_FLOAT_EQ(m->Px[0].A, 1.0f);
}

TEST(SpriteBank, EveryDrawnNameHasABuiltInImage) {
    // No folder exists here, so each name must resolve to a built-in image.
    TSpriteBank bank(QStringLiteral("/nonexistent/"));
    for (const char* n : {"sun",
                          "nova",
                          "black-hole",
                          "alert",
                          "target",
                          "ship-runabout",
                          "ship-scout",
                          "ship-transport",
                          "ship-frigate",
                          "ship-cruiser",
                          "ship-starbase",
                          "killer-robot",
                          "space-plague",
                          "sensor-buoy",
                          "commodity-credits",
                          "commodity-metals",
                          "commodity-fuel",
                          "commodity-food",
                          "commodity-soldiers",
                          "commodity-colonists",
                          "commodity-credits-alt",
                          "commodity-metals-alt",
                          "commodity-fuel-alt",
                          "commodity-food-alt",
                          "commodity-soldiers-alt",
                          "commodity-colonists-alt"})
        EXPECT_NE(bank.GetMaster(n), nullptr) << n;
}

TEST(SpriteBank, CenteredSpriteKeepsTheMasterShape) {
    SpriteFolder f;
    f.Add("wide", 60, 40, Qt::white);
    TSpriteBank bank(f.path());
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    // Traced: a 30-wide draw of the 60 × 40 master is 20 high, and centred on (50, 40) it spans x
    // 35–64 and y 30–49.
    DrawSpriteCentered(canvas, "wide", 50, 1.0, kNoTint, 30, 40, bank);
    EXPECT_EQ(PaintedArea(canvas), QRect(35, 30, 30, 20));
}

TEST(SpriteBank, BlendingIsSourceOverPremultiplied) {
    SpriteFolder f;
    f.Add("white", 4, 4, Qt::white);
    TSpriteBank bank(f.path());
    QImage canvas(4, 4, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(0, 0, 200));
    // White at half alpha is about 128 in each channel; blue becomes 128 + 200 × 0.5 = 228, and
    // the opaque canvas stays opaque.
    DrawSprite(canvas, "white", {0, 0, 4, 4}, 0.5, kNoTint, bank);
    const QColor c = canvas.pixelColor(1, 1);
    EXPECT_NEAR(c.red(), 128, 1);
    EXPECT_NEAR(c.blue(), 128 + 100, 1);
    EXPECT_EQ(c.alpha(), 255);
    // A sprite partly off the canvas is clipped, not wrapped.
    DrawSprite(canvas, "white", {-2, -2, 2, 2}, 1.0, kNoTint, bank);
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(3, 3), c);
}

TEST(SpriteBank, CacheIsEmptiedWhenItHoldsTooManyBitmaps) {
    TSpriteBank bank(QStringLiteral("/nonexistent/"));
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    // kMaxCacheEntries + 1 adds are kept; the limit is enforced only when the next add arrives.
    for (size_t i = 0; i <= TSpriteBank::kMaxCacheEntries; ++i) bank.CacheAdd("k" + std::to_string(i), one);
    EXPECT_EQ(bank.CacheCount(), TSpriteBank::kMaxCacheEntries + 1);
    // That add finds too many entries, empties the cache and pixel count, then stores itself: one
    // entry, one pixel.
    bank.CacheAdd("next", one);
    EXPECT_EQ(bank.CacheCount(), 1u);
    EXPECT_EQ(bank.FCachePixels, 1);

    // And when it holds too many pixels.
    bank.CacheAdd("more", one);
    // Forcing the pixel count past its limit makes the next add empty the cache the same way.
    bank.FCachePixels = TSpriteBank::kMaxCachePixels + 1;
    bank.CacheAdd("after", one);
    EXPECT_EQ(bank.CacheCount(), 1u);
}

TEST(SpriteBank, BlendingMatchesTheChannelFormulaForEveryAlpha) {
    // Every source alpha against many canvas values, with valid premultiplied sources and with
    // colour bytes above the alpha (those sums are limited to 255); rows 257 pixels long so that
    // the last pixel of each row is blended on its own.
    const int w = 257;
    // Valid rows keep each colour byte at or below alpha; invalid rows do not, which exercises the
    // cap at 255.
    for (const bool valid : {true, false}) {
        QImage bitmap(w, 256, QImage::Format_ARGB32_Premultiplied);
        QImage canvas(w + 2, 256, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 256; ++y) {
            auto* s = reinterpret_cast<uint32_t*>(bitmap.scanLine(y));
            auto* d = reinterpret_cast<uint32_t*>(canvas.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const uint32_t c =
                    valid ? static_cast<uint32_t>(std::min(x, y)) : static_cast<uint32_t>(x & 255);
                // Alpha y is the top byte; in valid rows min(x, y), half of it and (255 − c)·y/255
                // never exceed y.
                s[x] = static_cast<uint32_t>(y) << 24 | c << 16 | (c / 2) << 8 |
                       (255 - c) * (valid ? y : 255) / 255;
            }
            // The canvas varies in every channel, alpha included, so each byte of the formula is
            // exercised.
            for (int x = 0; x < w + 2; ++x)
                d[x] = static_cast<uint32_t>((x * 7 + y * 13) & 255) << 24 |
                       static_cast<uint32_t>((x * 3 + y) & 255) << 16 |
                       static_cast<uint32_t>((x + y * 5) & 255) << 8 | static_cast<uint32_t>((x * 11) & 255);
        }
        QImage expected = canvas.copy();
        for (int y = 0; y < 256; ++y) {
            const auto* s = reinterpret_cast<const uint32_t*>(bitmap.constScanLine(y));
            // The bitmap is drawn at x = 1, so columns 0 and w + 1 serve as guards that must stay
            // unchanged.
            auto* d = reinterpret_cast<uint32_t*>(expected.scanLine(y)) + 1;
            for (int x = 0; x < w; ++x) {
                const uint32_t sa = s[x] >> 24;
                if (sa == 0) continue;
                uint32_t out = 0;
                for (int sh = 0; sh < 32; sh += 8) {
                    // Example: source byte 100, alpha 128, canvas 200 gives 100 + (200 × 127 +
                    // 127) / 255 = 200; a zero alpha leaves the pixel as it was.
                    const uint32_t c = ((s[x] >> sh) & 255) + (((d[x] >> sh) & 255) * (255 - sa) + 127) / 255;
                    out |= std::min<uint32_t>(c, 255) << sh;
                }
                d[x] = out;
            }
        }
        DrawBitmapAlpha(canvas, bitmap, 1, 0);
        EXPECT_EQ(canvas, expected) << (valid ? "valid" : "invalid") << " premultiplied sources";
    }
}

// The sprites' rows are blended by their drawn spans, any length and anywhere in a row: every
// length from 1 to 19 matches the channel formula and leaves the pixels on either side alone.
TEST(SpriteBank, BlendingARowOfAnyLengthTouchesOnlyThatRow) {
    for (int n = 1; n < 20; ++n) {
        // dst carries one guard pixel on each side of the n blended ones.
        std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n) + 2), want;
        for (int i = 0; i < n; ++i) {
            const uint32_t a = static_cast<uint32_t>((i * 37 + n * 11) % 256);
            // Colour bytes a·3/4, a/2 and a/3 never exceed a, so every source is valid
            // premultiplied; some alphas come out as 0 and must be skipped.
            src[static_cast<size_t>(i)] = a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | a / 3;
        }
        for (size_t i = 0; i < dst.size(); ++i)
            dst[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203u * 29);
        want = dst;
        for (int i = 0; i < n; ++i) {
            const uint32_t s = src[static_cast<size_t>(i)], sa = s >> 24;
            uint32_t& d = want[static_cast<size_t>(i) + 1];
            if (sa == 0) continue;
            uint32_t out = 0;
            for (int sh = 0; sh < 32; sh += 8)
                out |=
                    std::min<uint32_t>(((s >> sh) & 255) + (((d >> sh) & 255) * (255 - sa) + 127) / 255, 255)
                    << sh;
            d = out;
        }
        // The row is written from dst + 1, so the whole-vector comparison also checks both guards.
        BlendPremultipliedRow(dst.data() + 1, src.data(), n);
        EXPECT_EQ(dst, want) << n << " pixels";
    }
}
