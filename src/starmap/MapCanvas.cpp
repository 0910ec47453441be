/*
 * Draws the map onto a premultiplied ARGB QImage. Pixels, lines and filled discs are written
 * straight into the image's bits, sprites are blended from bitmaps cached from the bank, and
 * shapes and text go through a QPainter whose pen, brush and font are cached. Begin must come
 * before any drawing and End after it. Rows limits pixel work to a band of rows. BeginRows gives a
 * second canvas the same bits for one band with no painter, so only the pixel methods can be used
 * on it. Coordinates are map pixels, scaled by dpr_ to the image's device pixels.
 */
#include "starmap/MapCanvas.h"

#include <QFontMetrics>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ov {

namespace {

QColor Q(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Alpha is always 0xFF, so the colour is already premultiplied as the image format needs.
uint32_t Argb(TColor c) {
    return 0xFF000000u | (static_cast<uint32_t>(RedOf(c)) << 16) | (static_cast<uint32_t>(GreenOf(c)) << 8) |
           static_cast<uint32_t>(BlueOf(c));
}

/// n pixels of v from p on.
inline void FillSpan(uint32_t* p, int n, uint32_t v) {
#if defined(__SSE2__)
    // For example, with n = 6 it stores pixels 0..3 and then 2..5; pixels 2 and 3 just get the
    // same value again. Below four pixels, or without SSE2, the plain loop runs.
    if (n >= 4) {  // four at a time, the last four overlapping the ones before
        const __m128i four = _mm_set1_epi32(static_cast<int>(v));
        int i = 0;
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
        if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), four);
        return;
    }
#endif
    for (int i = 0; i < n; ++i) p[i] = v;
}

/// The steps of WalkLine on lines of up to kShortLine pixels: kShortSteps[n][d + kShortLine][k]
/// is pixel k's offset along an axis that the line crosses by d in n pixels.
constexpr int kShortLine = 8;
using ShortSteps = std::array<std::array<std::array<int8_t, kShortLine>, 2 * kShortLine + 1>, kShortLine + 1>;
// Built once, using the same rounding as DottedLine's long path: floor(k * d / n + 0.5). For n = 3
// and d = 1 the steps are 0, 0, 1. Row n = 0 stays zero and is never read, since zero steps are
// walked.
const ShortSteps kShortSteps = [] {
    ShortSteps t{};
    for (int n = 1; n <= kShortLine; ++n)
        for (int d = -n; d <= n; ++d) {
            const double f = static_cast<double>(d) / static_cast<double>(n);  // as WalkLine reckons
            const int column = d + kShortLine;
            for (int k = 0; k < n; ++k)
                t[static_cast<size_t>(n)][static_cast<size_t>(column)][static_cast<size_t>(k)] =
                    static_cast<int8_t>(FloorOf(static_cast<double>(k) * f + 0.5));
        }
    return t;
}();

}  // namespace

// Draws a white ellipse on a transparent image with kPad pixels of margin plus one, then keeps
// each opaque run as a span relative to the rectangle's corner (dy, x0, x1 with x1 excluded). ok
// turns false if any pixel is part-transparent, or if a run touches the first column, the first or
// last row, or the right edge, since the spans might then not hold the whole ellipse.
TDiscStamps::Stamp TDiscStamps::Make(int w, int h) {
    constexpr int pad = kPad;
    QImage img(w + 2 * pad + 1, h + 2 * pad + 1, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    {
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QRectF(pad, pad, w, h));
    }
    Stamp st;
    st.ok = true;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < img.width();) {
            const uint32_t a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            if (a != 255 || x == 0 || y == 0 || y == img.height() - 1) st.ok = false;
            const int x0 = x;
            while (x < img.width() && row[x] >> 24 == 255) ++x;
            if (x == img.width()) st.ok = false;
            st.spans.push_back({y - pad, x0 - pad, x - pad});
        }
    }
    return st;
}

// Returns false when the caller must draw the disc another way: a negative size, a size above
// kLargest, or a stamp that is not ok. It returns true both when the disc was filled and when it
// lies wholly off the canvas.
bool TDiscStamps::Fill(uchar* bits, qsizetype bytesPerLine, int width, int height, int l, int t, int w, int h,
                       uint32_t argb) {
    // QPainter draws every ellipse of one size alike wherever it is, and where the canvas's edge
    // cuts one it leaves out just the rows and columns beyond the edge.
    if (w < 0 || h < 0 || w > kLargest || h > kLargest) return false;
    // A stamp's spans lie within kPad pixels round the ellipse's rectangle.
    if (int64_t{l} + w + kPad + 1 <= 0 || int64_t{t} + h + kPad + 1 <= 0 || int64_t{l} - kPad >= width ||
        int64_t{t} - kPad >= height)
        return true;  // wholly off the canvas
    // The key packs w in the high 16 bits and h in the low 16 bits. A stamp that came out not ok
    // stays cached, so later discs of that size fail at once without being drawn again.
    auto [it, added] = stamps_.try_emplace(static_cast<uint32_t>(w) << 16 | static_cast<uint32_t>(h));
    if (added) it->second = Make(w, h);
    const Stamp& stamp = it->second;
    if (!stamp.ok) return false;
    // When the padded rectangle lies wholly on the canvas, the spans are written with no clipping
    // at all.
    const bool inside = l >= kPad && t >= kPad && l + w + kPad + 1 <= width && t + h + kPad + 1 <= height;
    for (const Span& sp : stamp.spans) {
        const int y = t + sp.dy;
        int x0 = l + sp.x0, x1 = l + sp.x1;
        if (!inside) {
            if (y < 0 || y >= height) continue;
            x0 = std::max(x0, 0), x1 = std::min(x1, width);
            if (x0 >= x1) continue;
        }
        auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(y) * bytesPerLine);
        FillSpan(row + x0, x1 - x0, argb);
    }
    return true;
}

// Hashes the name's address, not its characters, mixed with the packed size and level and with the
// colour.
size_t TMapCanvas::BitmapKeyHash::operator()(const BitmapKey& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.name) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.w)) << 40 |
          static_cast<uint64_t>(static_cast<uint32_t>(k.h)) << 20 | static_cast<uint32_t>(k.level)) *
         0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(k.colour) * 0x165667B19E3779F9ull + (h >> 29);
    return static_cast<size_t>(h);
}

// The pixel code writes 32-bit premultiplied words, so any other format is converted first.
void TMapCanvas::Begin(QImage& back, TColor background) {
    if (back.format() != QImage::Format_ARGB32_Premultiplied)
        back = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    back_ = &back;
    // A picture for a 2x screen carries its ratio: the map is drawn in map pixels (the
    // widget's), QPainter's text and shapes and the sprites at the finer resolution.
    dpr_ = std::max(1, static_cast<int>(std::lround(back.devicePixelRatio())));
    width_ = back.width() / dpr_;
    height_ = back.height() / dpr_;
    back.fill(Argb(background));
    // bits_ is taken after the fill and any conversion, so it points at the image's final buffer.
    bits_ = back.bits();
    bytesPerLine_ = back.bytesPerLine();
    AllRows();
    qp_.emplace(&back);
    // The cached pen, brush and font are reset so the first Set call on the new painter is never
    // skipped as unchanged.
    qpPen_ = {};  // a new painter's pen and font: not set by the map yet
    qpBrushSolid_ = false;
    font_ = {};
    metrics_.reset();
}

void TMapCanvas::End() {
    // The painter is destroyed before the pointers are cleared, which ends its painting on the
    // image.
    qp_.reset();
    back_ = nullptr;
    bits_ = nullptr;
}

void TMapCanvas::Rows(int top, int bottom) {
    // For example, with height 600, Rows(-10, 700) gives 0..600 and Rows(500, 400) gives the empty
    // band 500..500.
    rowTop_ = std::clamp(top, 0, height_);
    rowEnd_ = std::clamp(bottom, rowTop_, height_);
    // In a band, FillDisc never falls back to QPainter; missedDisc_ starts clear for the band.
    inRows_ = true;
    missedDisc_ = false;
}

void TMapCanvas::BeginRows(const TMapCanvas& whole, int top, int bottom) {
    qp_.reset();  // pixels only
    back_ = nullptr;
    bits_ = whole.bits_;
    bytesPerLine_ = whole.bytesPerLine_;
    width_ = whole.width_;
    height_ = whole.height_;
    dpr_ = whole.dpr_;
    Rows(top, bottom);
}

// ---- sprites -------------------------------------------------------------------------------

const TMapCanvas::Blit* TMapCanvas::Bitmap(const BitmapKey& key, double alpha) {
    // The cached Blits hold raw pointers into the bank's images, so whenever the bank's clear
    // count moves, every cached entry is dropped.
    if (bank_.CacheClears() != bitmapsClears_) {
        bitmaps_.clear();
        recent_.fill({});
        bitmapsClears_ = bank_.CacheClears();
    }
    // The map asks for a handful of bitmaps thousands of times a frame: a small table of the
    // recent ones first.
    const size_t slot = (reinterpret_cast<uintptr_t>(key.name) >> 3 ^ static_cast<size_t>(key.w) * 7 ^
                         static_cast<size_t>(key.h) * 13 ^ key.colour ^ static_cast<size_t>(key.level) * 5) %
                        recent_.size();
    // Each key maps to one slot of recent_, and a hit needs the whole key to match.
    if (recent_[slot].blit && recent_[slot].key == key) return recent_[slot].blit;
    if (auto it = bitmaps_.find(key); it != bitmaps_.end()) {
        // An entry with null bits records a bitmap that could not be drawn: nullptr comes back
        // without asking the bank again, and the entry is not put in recent_.
        if (it->second.bits) recent_[slot] = {key, &it->second};
        return it->second.bits ? &it->second : nullptr;
    }
    const QImage* b = key.name ? bank_.GetScaled(key.name, key.w, alpha, key.colour, key.h)
                               : bank_.GetGlow(key.w, key.h, key.level, key.colour);
    // The bank call itself may clear the bank's cache, so the check runs again before the new
    // entry is stored.
    if (bank_.CacheClears() != bitmapsClears_) {  // this very lookup emptied the bank's cache
        bitmaps_.clear();
        recent_.fill({});
        bitmapsClears_ = bank_.CacheClears();
    }
    Blit blit;
    if (b && !b->isNull() && b->format() == QImage::Format_ARGB32_Premultiplied) {
        blit.bits = reinterpret_cast<const uint32_t*>(b->constBits());
        blit.w = b->width(), blit.h = b->height();
        blit.stride = b->bytesPerLine() / 4;
        blit.rows.resize(static_cast<size_t>(blit.h));
        // Each row keeps its first and last non-transparent columns, and Draw blends only that
        // span. A fully clear row gets first == last and is skipped.
        for (int y = 0; y < blit.h; ++y) {
            const uint32_t* row = blit.bits + y * blit.stride;
            int first = 0, last = blit.w;
            while (first < last && row[first] >> 24 == 0) ++first;
            while (last > first && row[last - 1] >> 24 == 0) --last;
            blit.rows[static_cast<size_t>(y)] = {first, last};
        }
    }
    // (The bank makes every bitmap premultiplied; anything else would draw nothing.)
    const auto it = bitmaps_.emplace(key, std::move(blit)).first;
    if (!it->second.bits) return nullptr;
    recent_[slot] = {key, &it->second};
    return &it->second;
}

// Works in device pixels and clips to the whole image, not to the row band. from and to cut the
// same window on both axes, rows and columns alike.
void TMapCanvas::Draw(const Blit& b, int x, int y, int from, int to) {
    const int w = back_->width(), h = back_->height();
    const int r0 = std::max({0, -y, from}), r1 = std::min({b.h, h - y, to});
    for (int r = r0; r < r1; ++r) {
        const auto [first, last] = b.rows[static_cast<size_t>(r)];
        const int x0 = std::max({x + first, 0, x + from}), x1 = std::min({x + last, w, x + to});
        if (x0 >= x1) continue;
        auto* dst = reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y + r) * bytesPerLine_);
        BlendPremultipliedRow(dst + x0, b.bits + r * b.stride + (x0 - x), x1 - x0);
    }
}

// The key is in device pixels, so a 2x screen gets bitmaps twice the size. Alphas that round to
// the same whole percent share one bitmap, made with whichever alpha asked first.
void TMapCanvas::Sprite(const char* name, const TRect& r, double alpha, TColor tint) {
    if (r.Right <= 0 || r.Bottom <= 0 || r.Left >= width_ || r.Top >= height_) return;
    // Keyed like the bank: the alpha in whole percent.
    const BitmapKey key{name, r.Width() * dpr_, r.Height() * dpr_, tint,
                        static_cast<int>(std::nearbyint(alpha * 100))};
    if (const Blit* b = Bitmap(key, alpha)) Draw(*b, r.Left * dpr_, r.Top * dpr_);
}

// Only square bitmaps are used. With a 20-pixel bitmap, core 6 and dpr 1, from is 7, so rows and
// columns 7..12 are drawn.
void TMapCanvas::SpriteCore(const char* name, const TRect& r, double alpha, TColor tint, int core) {
    if (r.Right <= 0 || r.Bottom <= 0 || r.Left >= width_ || r.Top >= height_) return;
    const BitmapKey key{name, r.Width() * dpr_, r.Height() * dpr_, tint,
                        static_cast<int>(std::nearbyint(alpha * 100))};
    const Blit* b = Bitmap(key, alpha);
    if (!b || b->w != b->h) return;
    const int from = (b->w - core * dpr_) / 2;
    Draw(*b, r.Left * dpr_, r.Top * dpr_, std::max(from, 0), std::min(from + core * dpr_, b->w));
}

// Only at dpr 1. It takes the 2 x 2 pixels at the bitmap's centre, stored row by row at index 2 *
// dy + dx. A 9-pixel bitmap gives Offset 3, so pixels 3 and 4 on each axis.
bool TMapCanvas::Core(const char* name, int size, double alpha, TColor tint, TCore& core) {
    if (dpr_ != 1) return false;
    const Blit* b = Bitmap({name, size, size, tint, static_cast<int>(std::nearbyint(alpha * 100))}, alpha);
    if (!b || b->w != b->h || b->w < 2) return false;
    core.Offset = (b->w - 2) / 2;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int r = core.Offset + dy, c = core.Offset + dx;
            const auto [first, last] = b->rows[static_cast<size_t>(r)];
            // Outside its row's span a pixel is clear: it leaves the picture as it is.
            core.Px[2 * static_cast<size_t>(dy) + static_cast<size_t>(dx)] =
                c >= first && c < last ? b->bits[r * b->stride + c] : 0;
        }
    return true;
}

// A null name makes Bitmap ask the bank for a glow, with strength passed as its level.
void TMapCanvas::Glow(const TRect& r, TColor colour, int strength) {
    if (r.Right <= 0 || r.Bottom <= 0 || r.Left >= width_ || r.Top >= height_) return;
    if (const Blit* b = Bitmap({nullptr, r.Width() * dpr_, r.Height() * dpr_, colour, strength}, 1.0))
        Draw(*b, r.Left * dpr_, r.Top * dpr_);
}

void TMapCanvas::SpriteCentered(const std::string& name, int x, int y, int size) {
    // Draws through the image itself, so it needs the whole canvas from Begin.
    DrawSpriteCentered(*back_, name, x, 1.0, kNoTint, size, y, bank_);
}

// ---- pixels and lines ----------------------------------------------------------------------

void TMapCanvas::PutPixel(int x, int y, TColor c) {
    // Clipped to the columns and to the current row band in map pixels. At dpr 2 each map pixel
    // becomes a 2 x 2 block of device pixels.
    if (x < 0 || y < rowTop_ || x >= width_ || y >= rowEnd_) return;
    const uint32_t argb = Argb(c);
    if (dpr_ == 1) {
        reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y) * bytesPerLine_)[x] = argb;
        return;
    }
    for (int dy = 0; dy < dpr_; ++dy) {
        auto* row =
            reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y * dpr_ + dy) * bytesPerLine_);
        for (int dx = 0; dx < dpr_; ++dx) row[x * dpr_ + dx] = argb;
    }
}

// A 2 x 2 block from (x, y) to the right and down, each pixel clipped on its own.
void TMapCanvas::PutBlock(int x, int y, TColor c) {
    PutPixel(x, y, c);
    PutPixel(x + 1, y, c);
    PutPixel(x, y + 1, c);
    PutPixel(x + 1, y + 1, c);
}

bool TMapCanvas::BeyondAnEdge(int x1, int y1, int x2, int y2) const {
    // Rejects only a segment whose bounding box lies wholly beyond one edge. Other segments are
    // clipped pixel by pixel.
    return std::max(x1, x2) < 0 || std::min(x1, x2) >= width_ || std::max(y1, y2) < rowTop_ ||
           std::min(y1, y2) >= rowEnd_;
}

void TMapCanvas::PlainLine(int x1, int y1, int x2, int y2, TColor c) {
    if (BeyondAnEdge(x1, y1, x2, y2)) return;
    Walk(x1, y1, x2, y2, [&](int64_t, int x, int y) { PutPixel(x, y, c); });
}

void TMapCanvas::DottedLine(int x1, int y1, int x2, int y2, TColor on, TColor off) {
    if (BeyondAnEdge(x1, y1, x2, y2)) return;
    // Only at dpr 1 with both ends inside the columns and the band. Every pixel between them then
    // lies inside too, so the pixels are written without checks.
    if (dpr_ == 1 && x1 >= 0 && y1 >= rowTop_ && x2 >= 0 && y2 >= rowTop_ && x1 < width_ && x2 < width_ &&
        y1 < rowEnd_ && y2 < rowEnd_) {
        // Wholly on the picture (the map's breadcrumbs by the hundred thousand): WalkLine's
        // pixels written straight into it.
        const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
        // n is the larger of the two offsets. The k runs 0..n-1, so the end point itself is never
        // written. With dx = 3 and dy = 1, x steps 0, 1, 2 and y steps 0, 0, 1.
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        const uint32_t a = Argb(on), b = Argb(off);
        if (n <= kShortLine) {
            const auto& sx = kShortSteps[n][dx + kShortLine];
            const auto& sy = kShortSteps[n][dy + kShortLine];
            for (int k = 0; k < n; ++k)
                reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y1 + sy[k]) *
                                                        bytesPerLine_)[x1 + sx[k]] = (k & 2) ? b : a;
            return;
        }
        const double fx = static_cast<double>(dx) / static_cast<double>(n),
                     fy = static_cast<double>(dy) / static_cast<double>(n);
        for (int64_t k = 0; k < n; ++k) {
            const int64_t x = x1 + static_cast<int64_t>(FloorOf(static_cast<double>(k) * fx + 0.5));
            const int64_t y = y1 + static_cast<int64_t>(FloorOf(static_cast<double>(k) * fy + 0.5));
            reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y) * bytesPerLine_)[x] =
                (k & 2) ? b : a;
        }
        return;
    }
    // The slow path gives the same pattern, with each pixel clipped.
    Walk(x1, y1, x2, y2, [&](int64_t k, int x, int y) { PutPixel(x, y, (k & 2) ? off : on); });
}

void TMapCanvas::MarchingLine(int x1, int y1, int x2, int y2, int style, int phase0) {
    TColor A = 0, B = 0, C = 0;
    switch (style) {
        case 2:
            A = clr::Yellow, B = clr::Red, C = clr::Grey;
            break;
        case 4:
            A = clr::Lime, B = clr::Green, C = clr::Grey;
            break;
        case 5:
            A = clr::Yellow, B = clr::Yellow, C = clr::Black;
            break;
        case 6:
            A = clr::Red, B = clr::Red, C = clr::Black;
            break;
        case 8:
            A = clr::Silver, B = clr::Silver, C = clr::Grey;
            break;
        default:
            A = clr::Blue, B = clr::White, C = clr::Grey;
            break;
    }
    // Styles 2, 4, 5 and 6 put 2 x 2 blocks where the others put single pixels.
    const bool blocks = style == 2 || style == 4 || style == 5 || style == 6;
    // Every second walked pixel is used; each used pixel advances the phase by one.
    Walk(x1, y1, x2, y2, [&](int64_t k, int x, int y) {
        const int64_t number = k + 1;
        if (number % 2 != 0) return;
        // With phase0 = 0, step k = 1 (number 2) gives B, k = 3 gives C, k = 5 gives C only in
        // block styles, and k = 7 gives an A block. Raising phase0 by one shifts the whole pattern
        // one used pixel along.
        const int phase = static_cast<int>((phase0 + number / 2) % 4);
        switch (phase) {
            case 0:
                PutBlock(x, y, A);
                break;
            case 1:
                blocks ? PutBlock(x, y, B) : PutPixel(x, y, B);
                break;
            case 2:
                PutPixel(x, y, C);
                break;
            default:
                if (blocks) PutPixel(x, y, C);
                break;
        }
    });
}

// ---- shapes --------------------------------------------------------------------------------

void TMapCanvas::Ellipse(int l, int t, int r, int b) {
    // r and b lie one past the rectangle: l = 10 and r = 20 give a width of 9. Ellipses lying more
    // than 64 pixels off the picture are skipped.
    const int w = r - l - 1, h = b - t - 1;
    if (w < 0 || h < 0) return;
    if (r < -64 || b < -64 || l > width_ + 64 || t > height_ + 64) return;
    qp_->drawEllipse(QRectF(l, t, w, h));
}

void TMapCanvas::Rectangle(double x, double y, double w, double h) {
    qp_->drawRect(QRectF(x, y, w, h));
}

void TMapCanvas::FillDisc(int l, int t, int r, int b, TColor c) {
    // The rows from rowTop_ are a picture of their own to the stamps.
    if (dpr_ == 1 && discs_.Fill(bits_ + static_cast<ptrdiff_t>(rowTop_) * bytesPerLine_, bytesPerLine_,
                                 width_, rowEnd_ - rowTop_, l, static_cast<int>(int64_t{t} - rowTop_),
                                 r - l - 1, b - t - 1, Argb(c)))
        return;
    if (inRows_) {
        // QPainter would draw beyond the rows (an empty ellipse it leaves out).
        if (r - l - 1 >= 0 && b - t - 1 >= 0) missedDisc_ = true;
        return;
    }
    // Outside a band the disc falls back to the painter, with the brush left set to c and the
    // current pen.
    SetBrush(c);
    Ellipse(l, t, r, b);
}

// QPainter is told only of real changes: the map sets the same pen and brush over and over.

void TMapCanvas::SetPen(TColor c, int width, Qt::PenStyle style) {
    // The width is at least 1. qpPen_ starts unset after Begin, so the first call always reaches
    // the painter.
    const PenState want{true, c, std::max(width, 1), style};
    if (qpPen_ == want) return;
    QPen pen(Q(c));
    pen.setWidth(want.width);
    pen.setStyle(style);
    qp_->setPen(pen);
    qpPen_ = want;
}

void TMapCanvas::NoPen() {
    const PenState want{true, 0, 1, Qt::NoPen};
    if (qpPen_ == want) return;
    qp_->setPen(Qt::NoPen);
    qpPen_ = want;
}

void TMapCanvas::SetBrush(TColor c) {
    // TextOut reads brushSolid_ and brushColor_, so these are updated even when the painter call
    // is skipped.
    brushSolid_ = true;
    brushColor_ = c;
    if (qpBrushSolid_ && qpBrushColor_ == c) return;
    qp_->setBrush(Q(c));
    qpBrushSolid_ = true, qpBrushColor_ = c;
}

void TMapCanvas::NoBrush() {
    brushSolid_ = false;
    if (!qpBrushSolid_) return;
    qp_->setBrush(Qt::NoBrush);
    qpBrushSolid_ = false;
}

// ---- text ----------------------------------------------------------------------------------

QFont TMapCanvas::MakeFont(std::string_view name, int size, bool bold, bool underline) {
    QFont f(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // Point sizes become pixels at 96 per inch, rounded: size 7 gives 9 and size 8 gives 11, and
    // never less than 1.
    f.setPixelSize(std::max(1, (size * 96 + 36) / 72));
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

void TMapCanvas::SetFont(std::string_view name, int size, bool bold, bool underline) {
    // The name's string comparison comes last, after the cheap fields.
    if (font_.known && font_.size == size && font_.bold == bold && font_.underline == underline &&
        font_.name == name)
        return;
    qp_->setFont(MakeFont(name, size, bold, underline));
    font_ = {true, std::string(name), size, bold, underline};
    metrics_.emplace(qp_->font());
}

const QFontMetrics& TMapCanvas::Metrics() {
    // Built lazily from the painter's current font, as after Begin has reset it.
    if (!metrics_) metrics_.emplace(qp_->font());
    return *metrics_;
}

void TMapCanvas::TextOut(int x, int y, const std::string& text, TColor c) {
    // (x, y) is the text's top-left corner. Texts starting past the right or bottom edge, or far
    // up or left, are skipped.
    if (text.empty() || x > width_ || y > height_ || x < -2000 || y < -200) return;
    const QString t = QString::fromStdString(text);
    const QFontMetrics& fm = Metrics();
    // While a solid brush is set, a box of the text's advance by its font height is filled behind
    // it. Callers wanting bare text call NoBrush first.
    if (brushSolid_) qp_->fillRect(QRect(x, y, fm.horizontalAdvance(t), fm.height()), Q(brushColor_));
    const QPen keep = qp_->pen();
    qp_->setPen(Q(c));
    qp_->drawText(x, y + fm.ascent(), t);
    // The pen is restored, so the cached qpPen_ still matches the painter.
    qp_->setPen(keep);
}

int TMapCanvas::TextWidth(const std::string& text) {
    // Measured with the current font, the one SetFont set last.
    return Metrics().horizontalAdvance(QString::fromStdString(text));
}

int TMapCanvas::TextHeight() {
    return Metrics().height();
}

}  // namespace ov
