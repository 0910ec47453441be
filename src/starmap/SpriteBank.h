#pragma once
// TSpriteBank: the small images of the map, the ship picker and the unit window (suns, ships,
// commodities, markers), drawn by name at any size, faded and optionally tinted.
//
// Each image is loaded once as a full-precision master (premultiplied B, G, R, A in 0..1) from
// "Sprites/" + name + ".png" in the program's folder, else from the built-in image compiled
// into the program. It is resampled with an area-averaging filter to the size asked for,
// tinted, faded, turned into a premultiplied ARGB bitmap and cached under a key made of every
// parameter. Glows (soft discs of one colour) are made and cached the same way. Drawing blends
// the bitmap over the canvas pixel by pixel (source-over, premultiplied).

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/Colors.h"

namespace ov {

/// One master pixel: colour channels premultiplied by A, all in 0..1.
struct TPx {
    float B = 0, G = 0, R = 0, A = 0;
};

struct TMaster {
    int32_t W = 0, H = 0;
    std::vector<TPx> Px;  // W x H, row by row, top row first
};

/// A rectangle by its edges; Right and Bottom lie just outside.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

/// One tap of the resampling filter: source index and weight.
struct TTap {
    int Src = 0;
    float Weight = 0;
};

/// The taps of every destination pixel when a line of n source pixels becomes m pixels:
/// linear interpolation when enlarging, the area average of the covered span when reducing.
std::vector<std::vector<TTap>> ResampleTaps(int n, int m);

/// Resamples a master to width x height: rows first, then columns, in single precision.
std::vector<TPx> Resample(const TMaster& m, int width, int height);

/// Tint (not kNoTint: opaque pixels keep their grey level, translucent edges take the tint's
/// colour) and then alpha (below 0.999: every channel multiplied by it).
void ApplyTintAlpha(std::vector<TPx>& px, TColor tint, double alpha);

/// The glow pixels: a disc of the colour filling width x height, smooth toward its edge,
/// strength 0..255 at the centre.
std::vector<TPx> GlowPixels(int width, int height, int strength, TColor colour);

/// 0 at or below 0, 255 at or above 1, the rounded v x 255 between.
uint8_t ChannelByte(float v);
/// Premultiplied ARGB bitmap of the pixels; colour bytes never exceed the alpha byte.
QImage ToBitmap(const std::vector<TPx>& px, int width, int height);

/// Cache keys: "name|width|height|tint|alpha percent" and "glow|width|height|colour|strength".
std::string SpriteKey(const std::string& name, int width, int height, TColor tint, double alpha);
std::string GlowKey(int width, int height, TColor colour, int strength);

/// The built-in image's resource name: "SPR_" + the name in upper case, "-" as "_".
QString SpriteResourceName(const std::string& name);

class TSpriteBank {
  public:
    static constexpr size_t kMaxCacheEntries = 3000;
    static constexpr int64_t kMaxCachePixels = 24000000;

    /// spritesFolder: where override files are looked for (ends in "/"); resourcePrefix: where
    /// the built-in images are (":/sprites/").
    explicit TSpriteBank(QString spritesFolder, QString resourcePrefix = QStringLiteral(":/sprites/"));

    /// The master of that name (case-sensitive), loaded on first use; null when no source has
    /// it or it cannot be read. A failed name is never tried again.
    const TMaster* GetMaster(const std::string& name);
    /// The sprite at that size (1..1024 each way), faded and tinted; null when the size is out
    /// of range or the image is missing. The bitmap stays valid until the cache is emptied.
    const QImage* GetScaled(const std::string& name, int width, double alpha, TColor tint, int height);
    /// A glow of that size (2..1024 each way); null outside that range.
    const QImage* GetGlow(int width, int height, int strength, TColor colour);
    /// Adds a bitmap; empties the whole cache first when it holds more than 3000 bitmaps or
    /// more than 24,000,000 pixels.
    void CacheAdd(const std::string& key, QImage bitmap);

    size_t CacheCount() const { return FCache.size(); }
    /// How many times the cache was emptied: bitmaps handed out before stay valid while this
    /// number stays the same.
    uint64_t CacheClears() const { return cacheClears_; }
    int64_t FCachePixels = 0;
    /// How many times a source was opened (a test sees that a missing name is not retried).
    int LoadAttempts() const { return loadAttempts_; }

  private:
    bool Load(const std::string& name, TMaster& out);

    QString spritesFolder_, resourcePrefix_;
    std::unordered_map<std::string, TMaster> FMasters;
    std::unordered_set<std::string> FMissing;
    std::unordered_map<std::string, QImage> FCache;
    int loadAttempts_ = 0;
    uint64_t cacheClears_ = 0;
};

/// The program's one bank ("Sprites/" beside the executable), created on first call.
TSpriteBank& SpriteBank();

namespace detail {
/// d x inv / 255 rounded, for two 8-bit channels held in the low bytes of two 16-bit lanes.
inline uint32_t ScaleLanes(uint32_t d, uint32_t inv) {
    uint32_t t = d * inv + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
}  // namespace detail

/// Source over for one premultiplied pixel s on d: each channel s + d x (255 - sa) / 255
/// rounded, limited to 255; a source pixel with alpha 0 leaves d as it is.
inline uint32_t BlendPremultipliedPixel(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return d;
    if (sa == 255) return s;
    const uint32_t inv = 255 - sa;
    const uint32_t rb = (s & 0x00FF00FFu) + detail::ScaleLanes(d & 0x00FF00FFu, inv);
    const uint32_t ag = ((s >> 8) & 0x00FF00FFu) + detail::ScaleLanes((d >> 8) & 0x00FF00FFu, inv);
    if (((rb | ag) & 0x01000100u) == 0) return rb | (ag << 8);
    // A sum past 255 (the source is not valid premultiplied data): channel by channel.
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const uint32_t c = ((s >> sh) & 0xFF) + (((d >> sh) & 0xFF) * inv + 127) / 255;
        out |= std::min<uint32_t>(c, 255) << sh;
    }
    return out;
}
/// Source over for n premultiplied pixels: each channel s + d x (255 - sa) / 255 rounded,
/// limited to 255; a source pixel with alpha 0 leaves dst as it is.
void BlendPremultipliedRow(uint32_t* dst, const uint32_t* src, int n);
/// Blends the whole premultiplied bitmap over the canvas with its top-left corner at (x, y),
/// at the bitmap's own size; the canvas clips. The canvas is ARGB32 premultiplied or RGB32.
void DrawBitmapAlpha(QImage& canvas, const QImage& bitmap, int x, int y);
/// The sprite scaled to the rectangle; nothing when it is missing.
void DrawSprite(QImage& canvas, const std::string& name, const TRect& r, double alpha, TColor tint,
                TSpriteBank& bank = SpriteBank());
/// The sprite at that width, its height from the master's shape (at least 1), centred on
/// (cx, cy).
void DrawSpriteCentered(QImage& canvas, const std::string& name, int cx, double alpha, TColor tint, int width,
                        int cy, TSpriteBank& bank = SpriteBank());
void DrawGlow(QImage& canvas, const TRect& r, TColor colour, int strength, TSpriteBank& bank = SpriteBank());

}  // namespace ov
