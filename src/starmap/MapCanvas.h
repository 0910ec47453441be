#pragma once
// TMapCanvas: the drawing primitives of the star map on its back buffer. Coordinates are map
// pixels (the widget's); on a picture for a 2x screen each is dpr x dpr pixels of the image,
// and QPainter's text and shapes and the sprites use the finer resolution. Single pixels and
// lines are written straight into the picture with a clipped line walker; shapes and text go
// through QPainter, which keeps the pen, the brush and the font from call to call.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/Colors.h"
#include "starmap/SpriteBank.h"

namespace ov {

/// Filled ellipses without an outline, pixel for pixel as the map's QPainter fills
/// QRectF(l, t, w, h) with a solid brush, kept per size as the spans of each row. Filling the
/// spans costs a fraction of a QPainter ellipse; the map has one per owned system.
class TDiscStamps {
  public:
    /// The largest width and height stamped.
    static constexpr int kLargest = 96;
    /// Fills the ellipse in argb (opaque), cut by the canvas's edges as QPainter cuts it. False,
    /// with nothing drawn, when the ellipse is too large for a stamp: QPainter has to draw it.
    bool Fill(uchar* bits, qsizetype bytesPerLine, int width, int height, int l, int t, int w, int h,
              uint32_t argb);

  private:
    static constexpr int kPad = 8;  // round the ellipse's rectangle in the image a stamp is made from
    struct Span {
        int dy, x0, x1;  // row and columns [x0, x1) from the rectangle's top-left corner
    };
    struct Stamp {
        bool ok = false;
        std::vector<Span> spans;
    };
    static Stamp Make(int w, int h);
    std::unordered_map<uint32_t, Stamp> stamps_;
};

/// floor(v) and ceil(v), without a call into the maths library where v is well within 64 bits.
inline double FloorOf(double v) {
    if (!(std::fabs(v) < 1e18)) return std::floor(v);
    const auto t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1 : t;
}
inline double CeilOf(double v) {
    return -FloorOf(-v);
}

/// Walks the pixels of the line from (x1, y1) toward (x2, y2), the end excluded: n = the larger
/// of |dx| and |dy| pixels, pixel k (0-based) at the start plus k/n of the way, rounded. Only
/// the pixels near the w x h canvas are visited, each with its number k.
template <typename Fn>
void WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int w, int h, Fn fn) {
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return;
    double lo = 0, hi = static_cast<double>(n - 1);
    auto clip = [&](double p0, double d, double minv, double maxv) {
        if (d == 0) {
            if (p0 < minv || p0 > maxv) lo = 1, hi = 0;
            return;
        }
        double k1 = (minv - p0) * static_cast<double>(n) / d, k2 = (maxv - p0) * static_cast<double>(n) / d;
        if (k1 > k2) std::swap(k1, k2);
        lo = std::max(lo, FloorOf(k1) - 1);
        hi = std::min(hi, CeilOf(k2) + 1);
    };
    // A line wholly within the margins needs no clipping (it would keep every pixel).
    const auto inside = [](int64_t v, int64_t from, int64_t to) { return v >= from && v <= to; };
    if (!(inside(x1, -3, w + 2) && inside(x2, -3, w + 2) && inside(y1, -3, h + 2) && inside(y2, -3, h + 2))) {
        clip(static_cast<double>(x1), static_cast<double>(dx), -3, w + 2);
        clip(static_cast<double>(y1), static_cast<double>(dy), -3, h + 2);
    }
    if (lo > hi) return;
    const double fx = static_cast<double>(dx) / static_cast<double>(n),
                 fy = static_cast<double>(dy) / static_cast<double>(n);
    for (int64_t k = static_cast<int64_t>(lo); k <= static_cast<int64_t>(hi); ++k) {
        const int64_t x = x1 + static_cast<int64_t>(FloorOf(static_cast<double>(k) * fx + 0.5));
        const int64_t y = y1 + static_cast<int64_t>(FloorOf(static_cast<double>(k) * fy + 0.5));
        fn(k, static_cast<int>(std::clamp<int64_t>(x, -10, w + 10)),
           static_cast<int>(std::clamp<int64_t>(y, -10, h + 10)));
    }
}

class TMapCanvas {
  public:
    explicit TMapCanvas(TSpriteBank& bank) : bank_(bank) {}
    TMapCanvas(const TMapCanvas&) = delete;
    TMapCanvas& operator=(const TMapCanvas&) = delete;

    /// Starts a frame on back (made ARGB32 premultiplied), filled with the background colour.
    void Begin(QImage& back, TColor background);
    /// Ends the frame; nothing is drawn until the next Begin.
    void End();

    /// The picture's size in map pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Rows of the picture: two canvases on one picture may draw at the same time, on two
    // threads, each into rows of its own, with the pixel primitives alone (PutPixel, PutBlock,
    // the lines, FillDisc where it stamps, DrawCore). Each pixel then ends as if one canvas had
    // drawn everything in the same order.
    /// Only a picture of one pixel per map pixel can be drawn in rows.
    bool DrawsInRows() const { return dpr_ == 1; }
    /// From now on only the rows [top, bottom) are written (they are cut to the picture). A
    /// disc FillDisc cannot stamp is left out then and noted (MissedDisc).
    void Rows(int top, int bottom);
    /// Every row again.
    void AllRows() {
        Rows(0, height_);
        inRows_ = false;
    }
    /// Starts drawing into the rows [top, bottom) of whole's picture, on another thread.
    void BeginRows(const TMapCanvas& whole, int top, int bottom);
    int RowTop() const { return rowTop_; }
    int RowEnd() const { return rowEnd_; }
    /// A disc was left out since the rows were set.
    bool MissedDisc() const { return missedDisc_; }

    // Sprites of the bank; nothing for rectangles wholly off the canvas.
    void Sprite(const char* name, const TRect& r, double alpha, TColor tint);
    /// Only the middle core x core map pixels of Sprite(name, r, alpha, tint): where the
    /// sprite stands for something smaller than a pixel, its brightest part.
    void SpriteCore(const char* name, const TRect& r, double alpha, TColor tint, int core);
    /// The middle 2 x 2 pixels of a sprite of size x size, for drawing many: DrawCore(core, l, t)
    /// blends what SpriteCore(name, {l, t, l + size, t + size}, alpha, tint, 2) would.
    struct TCore {
        std::array<uint32_t, 4> Px{};  // rows of two
        int Offset = 0;                // of the core in the sprite's square
    };
    /// False when the bank has no such bitmap or the picture is for a finer screen (SpriteCore
    /// draws then).
    bool Core(const char* name, int size, double alpha, TColor tint, TCore& core);
    void DrawCore(const TCore& core, int left, int top) {
        const int x = left + core.Offset, y = top + core.Offset;
        if (x >= 0 && y >= rowTop_ && x + 2 <= width_ && y + 2 <= rowEnd_) {
            for (int dy = 0; dy < 2; ++dy) {
                auto* row =
                    reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y + dy) * bytesPerLine_) + x;
                row[0] = BlendPremultipliedPixel(core.Px[2 * static_cast<size_t>(dy)], row[0]);
                row[1] = BlendPremultipliedPixel(core.Px[2 * static_cast<size_t>(dy) + 1], row[1]);
            }
            return;
        }
        for (int dy = 0; dy < 2; ++dy) {
            if (y + dy < rowTop_ || y + dy >= rowEnd_) continue;
            auto* row = reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y + dy) * bytesPerLine_);
            for (int dx = 0; dx < 2; ++dx)
                if (x + dx >= 0 && x + dx < width_)
                    row[x + dx] = BlendPremultipliedPixel(
                        core.Px[2 * static_cast<size_t>(dy) + static_cast<size_t>(dx)], row[x + dx]);
        }
    }
    void Glow(const TRect& r, TColor colour, int strength);
    /// The sprite name, size x size, centred on (x, y).
    void SpriteCentered(const std::string& name, int x, int y, int size);

    // Pixels and lines, written into the picture: no pen, no antialiasing.
    void PutPixel(int x, int y, TColor c);
    void PutBlock(int x, int y, TColor c);  // 2 x 2
    void PlainLine(int x1, int y1, int x2, int y2, TColor c);
    /// Two pixels of on, two of off.
    void DottedLine(int x1, int y1, int x2, int y2, TColor on, TColor off);
    /// The marching pattern style (2 move, 4..6 jump classes, 8 and 9 transfers) at phase 0..3.
    void MarchingLine(int x1, int y1, int x2, int y2, int style, int phase);
    /// WalkLine over this canvas.
    template <typename Fn>
    void Walk(int x1, int y1, int x2, int y2, Fn fn) const {
        if (rowTop_ == 0) {
            WalkLine(x1, y1, x2, y2, width_, rowEnd_, fn);
            return;
        }
        // The rows from rowTop_ as a canvas of their own: the pixels move with it, row for row.
        WalkLine(x1, int64_t{y1} - rowTop_, x2, int64_t{y2} - rowTop_, width_, rowEnd_ - rowTop_,
                 [&](int64_t k, int x, int y) { fn(k, x, y + rowTop_); });
    }

    // Shapes through QPainter with the current pen and brush.
    /// The ellipse in the rectangle [l, r) x [t, b); nothing when it is empty or far off.
    void Ellipse(int l, int t, int r, int b);
    void Rectangle(double x, double y, double w, double h);
    /// The ellipse of Ellipse(l, t, r, b) filled in c without an outline: stamped where it can
    /// be (the brush stays as it was), else drawn with the brush set to c.
    void FillDisc(int l, int t, int r, int b, TColor c);

    void SetPen(TColor c, int width = 1, Qt::PenStyle style = Qt::SolidLine);
    void NoPen();
    void SetBrush(TColor c);
    void NoBrush();
    bool BrushSolid() const { return brushSolid_; }

    /// A font of size points (at 96 dots per inch).
    void SetFont(std::string_view name, int size, bool bold = false, bool underline = false);
    /// The font SetFont sets.
    static QFont MakeFont(std::string_view name, int size, bool bold, bool underline);
    /// Text with its top-left corner at (x, y); on a box of the brush colour when the brush is
    /// solid.
    void TextOut(int x, int y, const std::string& text, TColor c);
    int TextWidth(const std::string& text);
    int TextHeight();

  private:
    // Bitmaps of the bank by (name, width, height, tint, alpha percent or glow strength), valid
    // while the bank's cache is not emptied.
    struct BitmapKey {
        const char* name;  // null for glows
        int w, h;
        TColor colour;
        int level;
        bool operator==(const BitmapKey&) const = default;
    };
    struct BitmapKeyHash {
        size_t operator()(const BitmapKey& k) const;
    };
    /// A bitmap of the bank as the canvas blends it: its pixels, and for each row the pixels
    /// from the first to the last that is not wholly clear (the rest leave the canvas as it is).
    struct Blit {
        const uint32_t* bits = nullptr;
        int w = 0, h = 0;
        qsizetype stride = 0;  // pixels from one row to the next
        std::vector<std::pair<int, int>> rows;
    };
    const Blit* Bitmap(const BitmapKey& key, double alpha);
    /// The line from (x1, y1) to (x2, y2) lies wholly beyond one edge of the picture: none of
    /// its pixels is on it.
    bool BeyondAnEdge(int x1, int y1, int x2, int y2) const;
    /// Blends b over the picture with its top-left corner at the picture's pixel (x, y); only
    /// its rows and columns [from, to) of each.
    void Draw(const Blit& b, int x, int y, int from = 0, int to = 1 << 30);

    TSpriteBank& bank_;
    QImage* back_ = nullptr;
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    std::optional<QPainter> qp_;  // one for each frame, so that every frame starts alike
    int width_ = 0, height_ = 0;
    int rowTop_ = 0, rowEnd_ = 0;  // the rows written
    bool inRows_ = false, missedDisc_ = false;
    int dpr_ = 1;
    bool brushSolid_ = false;
    TColor brushColor_ = 0;
    // What the painter has been told (the brush above is what the map last asked for, kept
    // from frame to frame as the texts' boxes rely on it).
    struct PenState {
        bool known = false;
        TColor colour = 0;
        int width = 1;
        Qt::PenStyle style = Qt::SolidLine;
        bool operator==(const PenState&) const = default;
    };
    PenState qpPen_;
    struct FontState {
        bool known = false;
        std::string name;
        int size = 0;
        bool bold = false, underline = false;
    } font_;
    std::optional<QFontMetrics> metrics_;  // of the painter's font
    const QFontMetrics& Metrics();
    bool qpBrushSolid_ = false;
    TColor qpBrushColor_ = 0;
    std::unordered_map<BitmapKey, Blit, BitmapKeyHash> bitmaps_;
    struct Recent {
        BitmapKey key{};
        const Blit* blit = nullptr;
    };
    std::array<Recent, 64> recent_{};
    uint64_t bitmapsClears_ = 0;
    TDiscStamps discs_;
};

}  // namespace ov
