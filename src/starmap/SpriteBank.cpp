/*
 * Turns named sprite images into scaled, tinted bitmaps and composites them onto a canvas. Each
 * master is loaded once from the sprites folder or the resources and held as premultiplied float
 * pixels in blue, green, red, alpha order. GetScaled resamples a master in two passes with
 * ResampleTaps, applies ApplyTintAlpha, packs the result with ToBitmap and caches it under
 * SpriteKey; GetGlow builds radial glows the same way. The returned pointers point into the bank's
 * maps, and a cached bitmap's pointer lasts only until a later CacheAdd clears the cache.
 * DrawBitmapAlpha blends bitmap rows through BlendRow, whose AVX2 and SSE2 loops share one
 * arithmetic.
 */
#include "starmap/SpriteBank.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The AVX2 path is built only for x86-64 with GCC-style compilers, and even then it is chosen at
// run time by HasAvx2.
#define OV_BLEND_AVX2 1
#endif

namespace ov {

std::vector<std::vector<TTap>> ResampleTaps(int n, int m) {
    // One list of (source index, weight) taps per output pixel; when n or m is 0 or below, the
    // lists stay empty.
    std::vector<std::vector<TTap>> taps(static_cast<size_t>(std::max(m, 0)));
    if (n <= 0 || m <= 0) return taps;
    const float r = static_cast<float>(n) / static_cast<float>(m);
    for (int i = 0; i < m; ++i) {
        auto& t = taps[static_cast<size_t>(i)];
        if (r < 1) {
            // Enlarging interpolates linearly at the output pixel's centre mapped into the source.
            // For n 2 and m 4: pixel 0 maps to -0.25, clamped to 0, and takes source 0 whole;
            // pixel 1 maps to 0.25 and takes 0.75 of source 0 and 0.25 of source 1; pixel 3 maps
            // to 1.25, past the last pair, and takes source 1 alone.
            float c = r * (static_cast<float>(i) + 0.5f) - 0.5f;
            if (c < 0) c = 0;
            const int e = static_cast<int>(c);
            if (e < n - 1) {
                const float f = c - static_cast<float>(e);
                t.push_back({e, 1 - f});
                t.push_back({e + 1, f});
            } else {
                t.push_back({n - 1, 1});
            }
        } else {
            // Shrinking or keeping the size uses a box filter. Each source pixel is weighted by
            // its overlap with the span [r*i, r*(i+1)], divided by r so the weights add up to 1.
            // For n 3 and m 2 (r 1.5), pixel 0 takes 2/3 of source 0 and 1/3 of source 1, and
            // pixel 1 takes 1/3 of source 1 and 2/3 of source 2.
            const float lo = r * static_cast<float>(i), hi = r * static_cast<float>(i + 1);
            for (int j = static_cast<int>(lo); j <= static_cast<int>(hi) && j < n; ++j) {
                const float overlap =
                    std::min(static_cast<float>(j + 1), hi) - std::max(static_cast<float>(j), lo);
                if (overlap > 0) t.push_back({j, overlap / r});
            }
        }
    }
    return taps;
}

std::vector<TPx> Resample(const TMaster& m, int width, int height) {
    // Rows: every source row to the new width.
    const auto tx = ResampleTaps(m.W, width);
    std::vector<TPx> rows(static_cast<size_t>(width) * static_cast<size_t>(m.H));
    for (int y = 0; y < m.H; ++y) {
        const TPx* src = m.Px.data() + static_cast<size_t>(y) * static_cast<size_t>(m.W);
        TPx* dst = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            TPx s;
            for (const TTap& t : tx[static_cast<size_t>(x)]) {
                const TPx& p = src[t.Src];
                s.B += p.B * t.Weight, s.G += p.G * t.Weight, s.R += p.R * t.Weight, s.A += p.A * t.Weight;
            }
            dst[x] = s;
        }
    }
    // Columns: to the new height.
    const auto ty = ResampleTaps(m.H, height);
    std::vector<TPx> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        TPx* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // Each output row sums weighted whole rows of the intermediate buffer.
        for (const TTap& t : ty[static_cast<size_t>(y)]) {
            const TPx* src = rows.data() + static_cast<size_t>(t.Src) * static_cast<size_t>(width);
            for (int x = 0; x < width; ++x) {
                dst[x].B += src[x].B * t.Weight, dst[x].G += src[x].G * t.Weight;
                dst[x].R += src[x].R * t.Weight, dst[x].A += src[x].A * t.Weight;
            }
        }
    }
    return out;
}

void ApplyTintAlpha(std::vector<TPx>& px, TColor tint, double alpha) {
    if (tint != kNoTint) {
        // The tint maps each pixel to its grey level l, the mean of the premultiplied channels,
        // mixed towards the tint by 1 minus A cubed. At A 1 the pixel stays grey. At A 0.5, k is
        // 0.125 and red becomes l * (0.125 + 0.875 * tR), so faint edges take most of the tint.
        const float tR = static_cast<float>(RedOf(tint)) / 255.0f,
                    tG = static_cast<float>(GreenOf(tint)) / 255.0f,
                    tB = static_cast<float>(BlueOf(tint)) / 255.0f;
        for (TPx& p : px) {
            // Fully transparent pixels are left alone.
            if (p.A <= 0) continue;
            const float k = p.A * p.A * p.A, l = (p.R + p.G + p.B) / 3;
            p.R = l * (k + tR * (1 - k));
            p.G = l * (k + tG * (1 - k));
            p.B = l * (k + tB * (1 - k));
        }
    }
    // An alpha of 0.999 or more counts as opaque. Below it, all four channels are scaled, which
    // keeps them premultiplied.
    if (alpha < 0.999) {
        const float a = static_cast<float>(alpha);
        for (TPx& p : px) p.B *= a, p.G *= a, p.R *= a, p.A *= a;
    }
}

std::vector<TPx> GlowPixels(int width, int height, int strength, TColor colour) {
    const float cR = static_cast<float>(RedOf(colour)) / 255.0f,
                cG = static_cast<float>(GreenOf(colour)) / 255.0f,
                cB = static_cast<float>(BlueOf(colour)) / 255.0f, s = static_cast<float>(strength) / 255.0f;
    const float hw = static_cast<float>(width) / 2, hh = static_cast<float>(height) / 2;
    std::vector<TPx> px(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // u and v run from about -1 to 1 across the box, measured at pixel centres, so the
            // glow is an ellipse that fills the box.
            const float u = (static_cast<float>(x) + 0.5f - hw) / hw,
                        v = (static_cast<float>(y) + 0.5f - hh) / hh;
            const float d = std::sqrt(u * u + v * v);
            float a = 0;
            if (d < 1) {
                // t is 1 inside half the radius and falls to 0 at the rim, and the smoothstep (3 -
                // 2t)t² times strength / 255 gives the alpha. At d 0.75 and strength 255, t is 0.5
                // and the alpha 0.5.
                const float t = std::min((1 - d) * 2, 1.0f);
                a = (3 - 2 * t) * t * t * s;
            }
            // Stored premultiplied, blue first, each colour channel times the alpha.
            px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = {
                cB * a, cG * a, cR * a, a};
        }
    return px;
}

uint8_t ChannelByte(float v) {
    // Clamps to 0..1 and rounds to 0..255; 0.5 becomes 127.5, which rounds to 128.
    if (v <= 0) return 0;
    if (v < 1) return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
    return 255;
}

QImage ToBitmap(const std::vector<TPx>& px, int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
        const TPx* src = px.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            const uint8_t a = ChannelByte(src[x].A);
            // Colour bytes are capped at the alpha, so rounding or tint overshoot cannot produce
            // an invalid premultiplied pixel.
            const uint32_t r = std::min(ChannelByte(src[x].R), a), g = std::min(ChannelByte(src[x].G), a),
                           b = std::min(ChannelByte(src[x].B), a);
            line[x] = (uint32_t{a} << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return img;
}

std::string SpriteKey(const std::string& name, int width, int height, TColor tint, double alpha) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%d|%d|%d|%d", width, height, static_cast<int>(tint),
                  static_cast<int>(std::nearbyint(alpha * 100)));
    return name + buf;
}

std::string GlowKey(int width, int height, TColor colour, int strength) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "glow|%d|%d|%d|%d", width, height, static_cast<int>(colour), strength);
    return buf;
}

QString SpriteResourceName(const std::string& name) {
    // A name such as ship-big becomes SPR_SHIP_BIG.
    QString s = QString::fromStdString(name).toUpper();
    s.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QStringLiteral("SPR_") + s;
}

TSpriteBank::TSpriteBank(QString spritesFolder, QString resourcePrefix)
    : spritesFolder_(std::move(spritesFolder)), resourcePrefix_(std::move(resourcePrefix)) {}

bool TSpriteBank::Load(const std::string& name, TMaster& out) {
    const QString file = spritesFolder_ + QString::fromStdString(name) + QStringLiteral(".png");
    const QString resource = resourcePrefix_ + SpriteResourceName(name) + QStringLiteral(".png");
    QImage img;
    // The sprites folder is tried before the resources. The first path that exists is loaded even
    // if it fails to decode, and then the other path is not tried.
    for (const QString& path : {file, resource}) {
        if (!QFile::exists(path)) continue;
        ++loadAttempts_;
        img = QImage(path);  // the first source that exists decides
        break;
    }
    if (img.isNull() || img.width() <= 0 || img.height() <= 0) return false;
    // Read before the conversion; an image without an alpha channel is taken as fully opaque.
    const bool hasAlpha = img.hasAlphaChannel();
    // Converted to non-premultiplied ARGB32 so the loop below can premultiply each channel by a
    // itself.
    img = img.convertToFormat(QImage::Format_ARGB32);
    out.W = img.width();
    out.H = img.height();
    out.Px.resize(static_cast<size_t>(out.W) * static_cast<size_t>(out.H));
    for (int y = 0; y < out.H; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < out.W; ++x) {
            const uint32_t p = line[x];
            const float a = hasAlpha ? static_cast<float>(p >> 24) / 255.0f : 1.0f;
            // The low byte is blue, so pixels are stored blue, green, red, alpha, with each colour
            // multiplied by a.
            out.Px[static_cast<size_t>(y) * static_cast<size_t>(out.W) + static_cast<size_t>(x)] = {
                static_cast<float>(p & 0xFF) / 255.0f * a, static_cast<float>((p >> 8) & 0xFF) / 255.0f * a,
                static_cast<float>((p >> 16) & 0xFF) / 255.0f * a, a};
        }
    }
    return true;
}

const TMaster* TSpriteBank::GetMaster(const std::string& name) {
    if (auto it = FMasters.find(name); it != FMasters.end()) return &it->second;
    // A name that failed once is remembered in FMissing and is not loaded again.
    if (FMissing.count(name)) return nullptr;
    TMaster m;
    if (!Load(name, m)) {
        FMissing.insert(name);
        return nullptr;
    }
    // The returned pointer points to the master stored inside FMasters.
    return &FMasters.emplace(name, std::move(m)).first->second;
}

const QImage* TSpriteBank::GetScaled(const std::string& name, int width, double alpha, TColor tint,
                                     int height) {
    // A width or height outside 1..1024 gives no bitmap.
    if (width < 1 || width > 1024 || height < 1 || height > 1024) return nullptr;
    // The parameters come in the order width, alpha, tint, height; the key folds all of them in
    // with the name.
    std::string key = SpriteKey(name, width, height, tint, alpha);
    if (auto it = FCache.find(key); it != FCache.end()) return &it->second;
    const TMaster* m = GetMaster(name);
    if (!m) return nullptr;
    std::vector<TPx> px = Resample(*m, width, height);
    ApplyTintAlpha(px, tint, alpha);
    CacheAdd(key, ToBitmap(px, width, height));
    // The key is looked up again after CacheAdd, which may clear the cache first but then inserts
    // this key.
    return &FCache.find(key)->second;
}

const QImage* TSpriteBank::GetGlow(int width, int height, int strength, TColor colour) {
    // Glows need 2..1024 pixels on each side.
    if (width < 2 || width > 1024 || height < 2 || height > 1024) return nullptr;
    std::string key = GlowKey(width, height, colour, strength);
    if (auto it = FCache.find(key); it != FCache.end()) return &it->second;
    CacheAdd(key, ToBitmap(GlowPixels(width, height, strength, colour), width, height));
    return &FCache.find(key)->second;
}

void TSpriteBank::CacheAdd(const std::string& key, QImage bitmap) {
    // The limits are checked before adding. When the entry count or pixel total is already over
    // its limit, the whole cache is dropped, every bitmap pointer handed out so far becomes
    // invalid, and cacheClears_ counts the drop.
    if (FCache.size() > kMaxCacheEntries || FCachePixels > kMaxCachePixels) {
        FCache.clear();
        FCachePixels = 0;
        ++cacheClears_;
    }
    FCachePixels += int64_t{bitmap.width()} * bitmap.height();
    FCache.insert_or_assign(key, std::move(bitmap));
}

TSpriteBank& SpriteBank() {
    // Made on the first call, reading sprites from a Sprites folder beside the executable, with
    // the default resource prefix.
    static TSpriteBank bank(QCoreApplication::applicationDirPath() + QStringLiteral("/Sprites/"));
    return bank;
}

namespace {

#if defined(OV_BLEND_AVX2)
/// Eight pixels of BlendRow, with the same arithmetic as its SSE2 loop in 256-bit lanes.
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), c128 = _mm256_set1_epi16(128), c255 = _mm256_set1_epi16(255);
    __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a, zero);
    // Copies each pixel's alpha into both 16-bit halves of its 32-bit lane. Unpacking a with
    // itself then gives each pixel four 16-bit alpha slots, lined up with its four channel bytes
    // widened by unpacking d against zero. The AVX2 unpacks work within 128-bit halves, but a and
    // d are unpacked alike and packus restores the order.
    a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i invLo = _mm256_sub_epi16(c255, _mm256_unpacklo_epi32(a, a));
    const __m256i invHi = _mm256_sub_epi16(c255, _mm256_unpackhi_epi32(a, a));
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), invLo), c128);
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), invHi), c128);
    // Rounded division by 255: with alpha 128 and a destination byte of 200, 200 * 127 + 128 is
    // 25528, and (25528 + 99) >> 8 is 100, close to 200 * 127 / 255 ≈ 99.6.
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
    // The source, already premultiplied, is added with saturation, so a channel stops at 255.
    const __m256i out = _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), s);
    // Lanes whose source alpha is 0 keep the destination exactly.
    return _mm256_blendv_epi8(out, d, clear);
}

/// BlendRow eight pixels at a time with the same arithmetic; the last few through masked loads
/// and stores, so nothing outside the n pixels is read or written.
__attribute__((target("avx2"))) void BlendRowAvx2(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // When all eight alpha bytes are zero the block would not change, so it is skipped.
        if (_mm256_testz_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)))) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend8(s, d));
    }
    if (i < n) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        // Lane k is on while k < n - i; with 3 pixels left, lanes 0, 1 and 2 are on. Lanes that
        // are off load as zero and are not stored.
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, Blend8(s, d));
    }
}

bool HasAvx2() {
    // The CPU is asked once, and the answer is kept in the static.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void BlendRow(uint32_t* dst, const uint32_t* src, int n) {
#if defined(OV_BLEND_AVX2)
    if (HasAvx2()) {
        BlendRowAvx2(dst, src, n);
        return;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time with the same arithmetic: 16-bit lanes, the rounding division by
    // 255 as (t + 128 + ((t + 128) >> 8)) >> 8, and the saturating add for the limit.
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        // When all four sources are transparent, the block is skipped without loading or storing.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i invLo = _mm_sub_epi16(c255, _mm_unpacklo_epi32(a, a));
        const __m128i invHi = _mm_sub_epi16(c255, _mm_unpackhi_epi32(a, a));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), invLo), c128);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), invHi), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        const __m128i out = _mm_adds_epu8(_mm_packus_epi16(lo, hi), s);
        // Keeps the destination in transparent lanes and the blend everywhere else.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out)));
    }
#endif
    // The pixels left over from the vector loops, one at a time.
    for (; i < n; ++i) dst[i] = BlendPremultipliedPixel(src[i], dst[i]);
}

}  // namespace

void BlendPremultipliedRow(uint32_t* dst, const uint32_t* src, int n) {
    // The exported name for the file-local BlendRow.
    BlendRow(dst, src, n);
}

void DrawBitmapAlpha(QImage& canvas, const QImage& bitmap, int x, int y) {
    // The bitmap is clipped to the canvas: a bitmap 20 pixels wide at x -5 on a canvas 100 pixels
    // wide covers columns 0..14, read from bitmap column 5 onwards.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + bitmap.width(), canvas.width()),
              y1 = std::min(y + bitmap.height(), canvas.height());
    if (x0 >= x1 || y0 >= y1) return;
    // Format_RGB32 keeps its top byte at 0xFF, so that canvas gets the per-pixel blend with alpha
    // forced opaque; any other canvas format goes through BlendRow as 32-bit rows.
    const bool opaqueCanvas = canvas.format() == QImage::Format_RGB32;
    uchar* const canvasBits = canvas.bits();  // once: scanLine() checks for sharing on every call
    const uchar* const bitmapBits = bitmap.constBits();
    const qsizetype canvasStride = canvas.bytesPerLine(), bitmapStride = bitmap.bytesPerLine();
    for (int yy = y0; yy < y1; ++yy) {
        auto* dst = reinterpret_cast<uint32_t*>(canvasBits + yy * canvasStride);
        const auto* src = reinterpret_cast<const uint32_t*>(bitmapBits + (yy - y) * bitmapStride);
        if (!opaqueCanvas) {
            BlendRow(dst + x0, src + (x0 - x), x1 - x0);
            continue;
        }
        for (int xx = x0; xx < x1; ++xx) {
            const uint32_t s = src[xx - x];
            // Transparent source pixels leave the canvas pixel as it is.
            if (s >> 24 != 0) dst[xx] = BlendPremultipliedPixel(s, dst[xx]) | 0xFF000000u;
        }
    }
}

void DrawSprite(QImage& canvas, const std::string& name, const TRect& r, double alpha, TColor tint,
                TSpriteBank& bank) {
    // Nothing is drawn when the size is out of range or the sprite cannot be loaded.
    if (const QImage* b = bank.GetScaled(name, r.Width(), alpha, tint, r.Height()))
        DrawBitmapAlpha(canvas, *b, r.Left, r.Top);
}

void DrawSpriteCentered(QImage& canvas, const std::string& name, int cx, double alpha, TColor tint, int width,
                        int cy, TSpriteBank& bank) {
    int height = width;
    // The height follows the master's aspect: width 30 on a 40 by 20 master gives 15. Without a
    // master, the box stays square.
    if (const TMaster* m = bank.GetMaster(name); m && m->W != 0)
        height = std::max(1, static_cast<int>(std::nearbyint(static_cast<double>(width) * m->H / m->W)));
    TRect r;
    // Centred on (cx, cy): cx 100 with width 30 gives left 85 and right 115.
    r.Left = cx - width / 2;
    r.Top = cy - height / 2;
    r.Right = r.Left + width;
    r.Bottom = r.Top + height;
    DrawSprite(canvas, name, r, alpha, tint, bank);
}

void DrawGlow(QImage& canvas, const TRect& r, TColor colour, int strength, TSpriteBank& bank) {
    // Nothing is drawn when either side is outside 2..1024.
    if (const QImage* b = bank.GetGlow(r.Width(), r.Height(), strength, colour))
        DrawBitmapAlpha(canvas, *b, r.Left, r.Top);
}

}  // namespace ov
