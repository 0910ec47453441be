#include "starmap/MapPainter.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "game/Fields.h"
#include "game/GameState.h"
#include "starmap/ThreeDScene.h"

namespace ov {

namespace {

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

QColor Q(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

uint32_t Argb(TColor c) {
    return 0xFF000000u | (static_cast<uint32_t>(RedOf(c)) << 16) | (static_cast<uint32_t>(GreenOf(c)) << 8) |
           static_cast<uint32_t>(BlueOf(c));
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
        lo = std::max(lo, std::floor(k1) - 1);
        hi = std::min(hi, std::ceil(k2) + 1);
    };
    clip(static_cast<double>(x1), static_cast<double>(dx), -3, w + 2);
    clip(static_cast<double>(y1), static_cast<double>(dy), -3, h + 2);
    if (lo > hi) return;
    const double fx = static_cast<double>(dx) / static_cast<double>(n), fy = static_cast<double>(dy) / static_cast<double>(n);
    for (int64_t k = static_cast<int64_t>(lo); k <= static_cast<int64_t>(hi); ++k) {
        const int64_t x = x1 + static_cast<int64_t>(std::floor(static_cast<double>(k) * fx + 0.5));
        const int64_t y = y1 + static_cast<int64_t>(std::floor(static_cast<double>(k) * fy + 0.5));
        fn(k, static_cast<int>(std::clamp<int64_t>(x, -10, w + 10)), static_cast<int>(std::clamp<int64_t>(y, -10, h + 10)));
    }
}

const char* const kCommoditySprites[7] = {"",
                                          "commodity-credits",
                                          "commodity-metals",
                                          "commodity-fuel",
                                          "commodity-food",
                                          "commodity-soldiers",
                                          "commodity-colonists"};

std::string GeneralNumber(int64_t v) { return std::to_string(v); }

}  // namespace

const char* UnitSpriteName(int32_t t) {
    switch (t) {
        case 1: case 6: return "ship-scout";
        case 2: return "ship-transport";
        case 3: case 7: case 13: return "ship-frigate";
        case 4: return "ship-cruiser";
        case 5: return "ship-runabout";
        case 8: return "space-plague";
        case 9: return "killer-robot";
        case 10: return "ship-starbase";
        case 11: return "sensor-buoy";
        default: return "";
    }
}

int UnitSpriteClass(int32_t t) {
    switch (t) {
        case 5: return 1;
        case 1: case 6: case 11: return 2;
        case 2: case 8: return 3;
        case 3: case 7: case 13: case 10: case 9: return 4;
        case 4: return 5;
        default: return 2;
    }
}

TDiscStamps::Stamp TDiscStamps::Make(int w, int h) {
    constexpr int pad = 8;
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

bool TDiscStamps::Fill(uchar* bits, qsizetype bytesPerLine, int width, int height, int l, int t, int w, int h,
                       uint32_t argb) {
    // Well inside the canvas QPainter draws every ellipse of one size alike wherever it is;
    // near the edges it clips, and the stamp would not know how.
    constexpr int kMaxSize = 96, kMargin = 8;
    if (w < 0 || h < 0 || w > kMaxSize || h > kMaxSize) return false;
    if (l < kMargin || t < kMargin || l + w + kMargin > width || t + h + kMargin > height) return false;
    auto [it, added] = stamps_.try_emplace(static_cast<uint32_t>(w) << 16 | static_cast<uint32_t>(h));
    if (added) it->second = Make(w, h);
    if (!it->second.ok) return false;
    for (const Span& sp : it->second.spans) {
        auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(t + sp.dy) * bytesPerLine);
        std::fill(row + l + sp.x0, row + l + sp.x1, argb);
    }
    return true;
}

size_t TMapPainter::BitmapKeyHash::operator()(const BitmapKey& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.name) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.w)) << 40 | static_cast<uint64_t>(static_cast<uint32_t>(k.h)) << 20 |
          static_cast<uint32_t>(k.level)) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(k.colour) * 0x165667B19E3779F9ull + (h >> 29);
    return static_cast<size_t>(h);
}

TMapPainter::TMapPainter(GameState& g, const TMapOptions& options, const TMapInputs& inputs, TSpriteBank& bank)
    : g_(g), map_(g.Map), opt_(options), in_(inputs), bank_(bank) {}

TMapPainter::Errors TMapPainter::Paint(QImage& back) {
    Errors errors;
    if (in_.Loading) return errors;
    if (back.format() != QImage::Format_ARGB32_Premultiplied) back = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    AnimPhase = (AnimPhase + 1) % 4;
    s_ = map_.FScale;
    Sizes = MapSizesFor(s_);
    back_ = &back;
    // A picture for a 2x screen carries its ratio: the map is drawn in map pixels (the
    // widget's), QPainter's text and shapes and the sprites at the finer resolution.
    dpr_ = std::max(1, static_cast<int>(std::lround(back.devicePixelRatio())));
    width_ = back.width() / dpr_;
    height_ = back.height() / dpr_;
    back.fill(Argb(BackColor));
    stacks_.clear();
    stacksBuilt_ = false;
    bits_ = back.bits();
    bytesPerLine_ = back.bytesPerLine();

    QPainter qp(&back);
    qp_ = &qp;
    try {
        DrawLayers();
        try {
            DrawTransferIcons();
        } catch (const std::exception& e) {
            errors.Icons = std::string("DrawLines: ") + e.what();
        }
        DrawProbeTarget();
        DrawOrigin();
        DrawCycleCaption();
    } catch (const std::exception& e) {
        errors.Layers = e.what();
    } catch (...) {
        errors.Layers = "Unknown error";
    }
    DrawOverlays();
    qp.end();
    qp_ = nullptr;
    back_ = nullptr;
    return errors;
}

// ---- canvas helpers ------------------------------------------------------------------------

const QImage* TMapPainter::Bitmap(const BitmapKey& key, double alpha) {
    if (bank_.CacheClears() != bitmapsClears_) {
        bitmaps_.clear();
        bitmapsClears_ = bank_.CacheClears();
    }
    if (auto it = bitmaps_.find(key); it != bitmaps_.end()) return it->second;
    const QImage* b = key.name ? bank_.GetScaled(key.name, key.w, alpha, key.colour, key.h)
                               : bank_.GetGlow(key.w, key.h, key.level, key.colour);
    if (bank_.CacheClears() != bitmapsClears_) {  // this very lookup emptied the bank's cache
        bitmaps_.clear();
        bitmapsClears_ = bank_.CacheClears();
    }
    bitmaps_.emplace(key, b);
    return b;
}

void TMapPainter::Sprite(const char* name, const TRect& r, double alpha, TColor tint) {
    if (r.Right <= 0 || r.Bottom <= 0 || r.Left >= width_ || r.Top >= height_) return;
    // Keyed like the bank: the alpha in whole percent.
    const BitmapKey key{name, r.Width() * dpr_, r.Height() * dpr_, tint,
                        static_cast<int>(std::nearbyint(alpha * 100))};
    if (const QImage* b = Bitmap(key, alpha)) DrawBitmapAlpha(*back_, *b, r.Left * dpr_, r.Top * dpr_);
}

void TMapPainter::Glow(const TRect& r, TColor colour, int strength) {
    if (r.Right <= 0 || r.Bottom <= 0 || r.Left >= width_ || r.Top >= height_) return;
    if (const QImage* b = Bitmap({nullptr, r.Width() * dpr_, r.Height() * dpr_, colour, strength}, 1.0))
        DrawBitmapAlpha(*back_, *b, r.Left * dpr_, r.Top * dpr_);
}

TColor TMapPainter::RegionColor(TColor empire, int q) {
    const uint64_t key = static_cast<uint64_t>(empire) << 8 | static_cast<uint32_t>(q);
    auto [it, added] = regionColors_.try_emplace(key, 0);
    if (added) it->second = DarkenColor(empire, q);
    return it->second;
}

void TMapPainter::PutPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const uint32_t argb = Argb(c);
    for (int dy = 0; dy < dpr_; ++dy) {
        auto* row =
            reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y * dpr_ + dy) * bytesPerLine_);
        for (int dx = 0; dx < dpr_; ++dx) row[x * dpr_ + dx] = argb;
    }
}

void TMapPainter::PutBlock(int x, int y, TColor c) {
    PutPixel(x, y, c);
    PutPixel(x + 1, y, c);
    PutPixel(x, y + 1, c);
    PutPixel(x + 1, y + 1, c);
}

void TMapPainter::PlainLine(int x1, int y1, int x2, int y2, TColor c) {
    WalkLine(x1, y1, x2, y2, width_, height_, [&](int64_t, int x, int y) { PutPixel(x, y, c); });
}

void TMapPainter::DottedLine(int x1, int y1, int x2, int y2, TColor on, TColor off) {
    // Two pixels of the pen, two of the gap colour.
    WalkLine(x1, y1, x2, y2, width_, height_, [&](int64_t k, int x, int y) { PutPixel(x, y, (k & 2) ? off : on); });
}

void TMapPainter::MarchingLine(int x1, int y1, int x2, int y2, int style) {
    TColor A = 0, B = 0, C = 0;
    switch (style) {
        case 2: A = clr::Yellow, B = clr::Red, C = clr::Grey; break;
        case 4: A = clr::Lime, B = clr::Green, C = clr::Grey; break;
        case 5: A = clr::Yellow, B = clr::Yellow, C = clr::Black; break;
        case 6: A = clr::Red, B = clr::Red, C = clr::Black; break;
        case 8: A = clr::Silver, B = clr::Silver, C = clr::Grey; break;
        default: A = clr::Blue, B = clr::White, C = clr::Grey; break;
    }
    const bool blocks = style == 2 || style == 4 || style == 5 || style == 6;
    // Every second walked pixel is used; each used pixel advances the phase by one.
    WalkLine(x1, y1, x2, y2, width_, height_, [&](int64_t k, int x, int y) {
        const int64_t number = k + 1;
        if (number % 2 != 0) return;
        const int phase = static_cast<int>((AnimPhase + number / 2) % 4);
        switch (phase) {
            case 0: PutBlock(x, y, A); break;
            case 1: blocks ? PutBlock(x, y, B) : PutPixel(x, y, B); break;
            case 2: PutPixel(x, y, C); break;
            default:
                if (blocks) PutPixel(x, y, C);
                break;
        }
    });
}

void TMapPainter::Ellipse(int l, int t, int r, int b) {
    const int w = r - l - 1, h = b - t - 1;
    if (w < 0 || h < 0) return;
    if (r < -64 || b < -64 || l > width_ + 64 || t > height_ + 64) return;
    qp_->drawEllipse(QRectF(l, t, w, h));
}

void TMapPainter::SetPen(TColor c, int width, Qt::PenStyle style) {
    QPen pen(Q(c));
    pen.setWidth(std::max(width, 1));
    pen.setStyle(style);
    qp_->setPen(pen);
}

void TMapPainter::NoPen() { qp_->setPen(Qt::NoPen); }

void TMapPainter::SetBrush(TColor c) {
    brushSolid_ = true;
    brushColor_ = c;
    qp_->setBrush(Q(c));
}

void TMapPainter::NoBrush() {
    brushSolid_ = false;
    qp_->setBrush(Qt::NoBrush);
}

void TMapPainter::SetFont(const std::string& name, int size, bool bold, bool underline) {
    QFont f(QString::fromStdString(name));
    f.setPixelSize(std::max(1, (size * 96 + 36) / 72));
    f.setBold(bold);
    f.setUnderline(underline);
    qp_->setFont(f);
}

void TMapPainter::TextOut(int x, int y, const std::string& text, TColor c) {
    if (text.empty() || x > width_ || y > height_ || x < -2000 || y < -200) return;
    const QString t = QString::fromStdString(text);
    const QFontMetrics fm(qp_->font());
    if (brushSolid_) qp_->fillRect(QRect(x, y, fm.horizontalAdvance(t), fm.height()), Q(brushColor_));
    const QPen keep = qp_->pen();
    qp_->setPen(Q(c));
    qp_->drawText(x, y + fm.ascent(), t);
    qp_->setPen(keep);
}

int TMapPainter::TextWidth(const std::string& text) {
    return QFontMetrics(qp_->font()).horizontalAdvance(QString::fromStdString(text));
}

int TMapPainter::TextHeight() { return QFontMetrics(qp_->font()).height(); }

int TMapPainter::RingRadius(const TLoc3D& pt, int32_t range) {
    TLoc3D& a = map_.Anchor;
    a.X = pt.X;
    a.Y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{pt.Y} + range, INT32_MIN, INT32_MAX));
    a.Z = pt.Z;
    map_.Transform(a);
    return static_cast<int>(std::min<int64_t>(std::llabs(int64_t{pt.SY} - a.SY), 100000));
}

bool TMapPainter::OnScreen(const TLoc3D& pt) const {
    return pt.SX >= 0 && pt.SX <= width_ && pt.SY >= 0 && pt.SY <= height_;
}

bool TMapPainter::FailsNeighborhood(const TLoc3D& pt) const {
    return in_.NeighborhoodOnly && !pt.IsDataBitSet(dbNeighborhood);
}

bool TMapPainter::Own(const TLoc3D& pt) const { return pt.Player == g_.PlayerNum; }

// ---- layers --------------------------------------------------------------------------------

void TMapPainter::DrawLayers() {
    // Stars.
    if (opt_.ShowStarfield)
        for (auto& p : map_.FPoints)
            if (p->PointType == TPointType::ptStarField) DrawPointLabel(*p);

    const StackTable& st = map_.Stack;
    if (st.StackCount() < 0) {
        DrawLines();
        return;
    }
    const StackTable::Table& table = st.TableFor(map_.XRot);
    const size_t count = table.order.size();

    // Control regions.
    if (opt_.ShowControlRegions && opt_.SystemsShow) {
        NoPen();
        TColor brush = 0;
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            Prefetch(st, table.order, i);
            const StackObject& o = st.Object(table.order[i]);
            if (o.ObType == stSystems) any |= DrawControlRegion(o.Rec, table.pct[i], brush);
        }
        if (any) SetBrush(brush);  // the canvas's brush as if every region had gone through it
    }
    // Empire names.
    if (opt_.ShowEmpires) {
        for (size_t i = 0; i < count; ++i) {
            const StackObject& o = st.Object(table.order[i]);
            if (o.ObType == stPoints && o.Rec >= 0 && static_cast<size_t>(o.Rec) < map_.FPoints.size())
                DrawPointLabel(*map_.FPoints[static_cast<size_t>(o.Rec)]);
        }
    }
    DrawLines();
    // Objects, far to near. (The table may be rebuilt by a lookup of another rotation; it is
    // not: only the current rotation is asked for during a paint.)
    for (size_t i = 0; i < count; ++i) {
        Prefetch(st, table.order, i);
        const StackObject& o = st.Object(table.order[i]);
        if (o.ObType != stRemoved) DrawObject(o.ObType, o.Rec, table.pct[i]);
    }
}

void TMapPainter::Prefetch(const StackTable& st, const std::vector<uint32_t>& order, size_t i) const {
    // The depth order jumps about in memory: the table entry, the list's slot and the object
    // itself are asked for in turn, a few steps ahead of their use.
    if (i + 3 * kAhead < order.size()) __builtin_prefetch(&st.Object(order[i + 3 * kAhead]));
    if (i + 2 * kAhead < order.size()) {
        const StackObject& o = st.Object(order[i + 2 * kAhead]);
        if (const ThreeDScene::PointList* list = ListOf(o); list && static_cast<size_t>(o.Rec) < list->size())
            __builtin_prefetch(&(*list)[static_cast<size_t>(o.Rec)]);
    }
    if (i + kAhead < order.size()) {
        const StackObject& o = st.Object(order[i + kAhead]);
        if (const ThreeDScene::PointList* list = ListOf(o); list && static_cast<size_t>(o.Rec) < list->size())
            __builtin_prefetch((*list)[static_cast<size_t>(o.Rec)].get());
    }
}

const ThreeDScene::PointList* TMapPainter::ListOf(const StackObject& o) const {
    if (o.Rec < 0) return nullptr;
    switch (o.ObType) {
        case stSystems: return &map_.FSystems;
        case stPoints: return &map_.FPoints;
        case stUnits: return &map_.FUnits;
        case stMarkers: return &map_.FMarkers;
        case stLabels: return &map_.FLabels;
        default: return nullptr;
    }
}

void TMapPainter::DrawPointLabel(TLoc3D& pt) {
    if (!opt_.ShowStarfield && !opt_.ShowEmpires) return;
    map_.Transform(pt);
    if (!OnScreen(pt)) return;
    if (pt.PointType == TPointType::ptStarField) {
        if (opt_.ShowStarfield) PutPixel(pt.SX, pt.SY, pt.Color);
    } else if (pt.PointType == TPointType::ptEmpire && opt_.ShowEmpires) {
        if (Sizes.FontSz * 2.5 <= 6) return;
        SetFont(opt_.EmpireFont, Round(Sizes.FontSz * 2.5), true);
        NoBrush();
        const int32_t id = static_cast<int32_t>(pt.Color);
        const std::string text = g_.GetPlayerField(id, pfEmpireName);
        const int h = TextHeight(), w = TextWidth(text) / 2;
        TextOut(pt.SX - w - 2, pt.SY - h - 5, text, clr::White);
        TextOut(pt.SX - w - 4, pt.SY - h - 7, text, clr::White);
        TextOut(pt.SX - w - 2, pt.SY - h - 7, text, clr::White);
        TextOut(pt.SX - w - 4, pt.SY - h - 5, text, clr::White);
        TextOut(pt.SX - w - 3, pt.SY - h - 6, text, DarkenColor(EmpireColors(id), 50));
    }
}

bool TMapPainter::DrawControlRegion(int rec, int p, TColor& brush) {
    if (rec < 0 || static_cast<size_t>(rec) >= map_.FSystems.size()) return false;
    TLoc3D& s = *map_.FSystems[static_cast<size_t>(rec)];
    if (s.PointType == TPointType::ptNone) return false;
    if (opt_.SystemsHideMinor && s.Size > 2) return false;
    if (FailsNeighborhood(s) || s.Player == 0) return false;
    map_.Transform(s);
    const int R = 6 * (4 - std::clamp(s.Size, 1, 3));
    const int r = RingRadius(s, R);
    brush = RegionColor(EmpireColors(s.Player), std::clamp(100 - p, 70, 100));
    const int l = s.SX - r + 1, t = s.SY - r + 1, right = s.SX + r - 1, bottom = s.SY + r - 1;
    if (dpr_ == 1 &&
        discs_.Fill(bits_, bytesPerLine_, width_, height_, l, t, right - l - 1, bottom - t - 1, Argb(brush)))
        return true;
    SetBrush(brush);
    Ellipse(l, t, right, bottom);
    return true;
}

void TMapPainter::DrawObject(uint8_t obType, int rec, int p) {
    switch (obType) {
        case stSystems: DrawSystem(rec, p); break;
        case stPoints: DrawPoint(rec, p); break;
        case stUnits: DrawUnit(rec, p); break;
        case stMarkers:
            if (in_.CycleType == 0) DrawMarker(rec, p);
            break;
        case stLabels: DrawLabel(rec, p); break;
        default: break;
    }
}

void TMapPainter::DrawSystem(int rec, int p) {
    if (!opt_.SystemsShow || rec < 0 || static_cast<size_t>(rec) >= map_.FSystems.size()) return;
    TLoc3D& s = *map_.FSystems[static_cast<size_t>(rec)];
    if (s.PointType == TPointType::ptNone) return;
    map_.Transform(s);
    if (!OnScreen(s) || p < 20) return;

    int c = std::clamp(s.Size, 1, 3);
    int u = p >= 50 ? Sizes.SzUnit : p >= 35 ? Sizes.SzUnit - 3 : Sizes.SzUnit - 6;
    if (FailsNeighborhood(s)) c = 3, u = 6;
    u = std::max(u, 6);
    const int a = u / 2, b = u - a;
    const bool centred = s.X == map_.FCen.X && s.Y == map_.FCen.Y && s.Z == map_.FCen.Z;

    if (s.IsDataBitSet(dbSelected)) {
        SetPen(clr::White);
        NoBrush();
        const int r = RingRadius(s, 2);
        Ellipse(s.SX - r, s.SY - r, s.SX + r + 1, s.SY + r + 1);
    }
    if (s.IsDataBitSet(dbRangeNear) || s.IsDataBitSet(dbRangeFar)) {
        NoBrush();
        if (s.IsDataBitSet(dbRangeFar)) {
            SetPen(clr::Yellow, 1);
        } else {
            SetPen(clr::Lime, 2);
        }
        const int r = RingRadius(s, 2);
        qp_->drawRect(QRectF(s.SX - r, s.SY - r, 2 * r - 1, 2 * r - 1));
    }
    if (s.PointType == TPointType::ptBlackHole) {
        Sprite("black-hole", {s.SX - 9, s.SY - 9, s.SX + 9, s.SY + 9}, 1.0, kNoTint);
    } else if (s.PointType == TPointType::ptNova || s.PointType == TPointType::ptSuperNova) {
        Sprite("nova", {s.SX - 9, s.SY - 9, s.SX + 9, s.SY + 9}, 1.0, kNoTint);
    } else {
        const double alpha = c == 1 ? 1.0 : c == 2 ? 0.8 : 0.62;
        const TColor tint = s.Color == clr::Red ? 0x1A40FF : s.Color == clr::Yellow ? 0x26E6FF : kNoTint;
        Sprite("sun", {s.SX - a, s.SY - a, s.SX + b, s.SY + b}, alpha, tint);
    }
    if (FailsNeighborhood(s)) return;
    NoBrush();
    const bool own = Own(s);

    if (in_.CycleCategory > 0 && in_.CycleType > 0) {
        const GoodsCell& cell = g_.Goods.SystemGoods(rec, in_.CycleType);
        const int32_t v = in_.CycleCategory == 1 ? cell.Stock : in_.CycleCategory == 2 ? cell.Prod : cell.Fac;
        const bool colonists = in_.CycleType == g_.Types.CTypeColonists;
        SetFont("Tahoma", 7);
        if (BlinkSlow) {
            bool alarm = v < 0;
            if (!alarm && colonists && v == 0 && own) {
                const TypeIds& T = g_.Types;
                const int64_t prod = int64_t{g_.Goods.SystemGoods(rec, T.CTypePopulation).Prod} +
                                     g_.Goods.SystemGoods(rec, T.CTypeIron).Prod +
                                     g_.Goods.SystemGoods(rec, T.CTypeTilium).Prod +
                                     g_.Goods.SystemGoods(rec, T.CTypeAgriculture).Prod;
                alarm = prod > 15;
            }
            if (alarm) SetBrush(clr::White);
        }
        const TColor fg = brushSolid_ ? clr::Black : clr::White;
        if (v != 0 || (colonists && own)) TextOut(s.SX - 5, s.SY - a - 7, GeneralNumber(std::llabs(int64_t{v})), fg);
        NoBrush();
    }

    const bool special = s.PointType == TPointType::ptNebula || s.PointType == TPointType::ptBlackHole ||
                         s.PointType == TPointType::ptPulsar || s.PointType == TPointType::ptNova ||
                         s.PointType == TPointType::ptSuperNova;
    if (s.Player == 0 && !special) return;
    if (opt_.SystemsLabels && Sizes.FontSz >= 6 && (p > 45 || centred)) {
        const int size = (p > 80 || centred) ? Sizes.FontSz + 2 : p > 30 ? Sizes.FontSz : Sizes.FontSz - 2;
        const bool capital = static_cast<size_t>(rec) < g_.SystemList.size() &&
                             Trim(FieldView(g_.SystemList[static_cast<size_t>(rec)], sfCapital)) == "1";
        const TColor shadow = special ? clr::Red : EmpireShadowColors(s.Player);
        SetFont(in_.FontName, size, !special && size >= 9, capital);
        const int x = s.SX + Round(s_);
        TextOut(x, s.SY - Sizes.FontSz - 2, s.Text, shadow);
        TextOut(x - 1, s.SY - Sizes.FontSz - 3, s.Text, special ? clr::White : EmpireColors(s.Player));
    }
    if ((opt_.SystemsScanners || (s.ID != 0 && s.ID == g_.SelSID)) && own &&
        static_cast<size_t>(rec) < g_.SystemList.size()) {
        const int32_t R = IntField(g_.SystemList[static_cast<size_t>(rec)], sfRangeRadius);
        if (R > 5) {
            SetPen(clr::Grey);
            NoBrush();
            const int r = RingRadius(s, R);
            Ellipse(s.SX - r, s.SY - r, s.SX + r + 1, s.SY + r + 1);
        }
    }
}

void TMapPainter::DrawPoint(int rec, int p) {
    if (!opt_.ShowStarfield && !opt_.ShowEmpires) return;
    if (rec < 0 || static_cast<size_t>(rec) >= map_.FPoints.size()) return;
    TLoc3D& pt = *map_.FPoints[static_cast<size_t>(rec)];
    if (pt.PointType == TPointType::ptNone || FailsNeighborhood(pt)) return;
    if (p <= 32 && !Own(pt)) return;
    map_.Transform(pt);
    if (!OnScreen(pt)) return;
    switch (pt.PointType) {
        case TPointType::ptProbe:
        case TPointType::ptSensorBuoy: {
            SetPen(pt.Color);
            NoBrush();
            const int r = pt.Size / 2 + 1;
            Ellipse(pt.SX - r, pt.SY - r, pt.SX + r + 1, pt.SY + r + 1);
            break;
        }
        case TPointType::ptOldProbe:
            SetPen(pt.Color);
            NoBrush();
            Ellipse(pt.SX - 5, pt.SY - 5, pt.SX + 5, pt.SY + 5);
            PlainLine(pt.SX - 5, pt.SY - 5, pt.SX + 5, pt.SY + 5, pt.Color);
            PlainLine(pt.SX - 5, pt.SY + 4, pt.SX + 5, pt.SY - 6, pt.Color);
            return;
        case TPointType::ptSpottedShip:
            NoPen();
            SetBrush(clr::Red);
            Ellipse(pt.SX - 2, pt.SY - 2, pt.SX + 2, pt.SY + 2);
            break;
        case TPointType::ptMinefield: DrawMinefield(pt, true, false); return;
        default: return;
    }
    pt.Size = pt.Size >= 9 ? 0 : pt.Size + 1;
}

void TMapPainter::DrawMinefield(TLoc3D& pt, bool dotted, bool unit) {
    if (Own(pt) && !opt_.MinefieldsShowFriendly) return;
    std::uniform_int_distribution<int> one(0, 24);
    TLoc3D q;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k) {
                q.X = pt.X + i, q.Y = pt.Y + j, q.Z = pt.Z + k;
                map_.Transform(q);
                if (one(Random) == 0) PutPixel(q.SX, q.SY, clr::White);
            }
    if (s_ <= 10) return;
    const TColor c = DarkenColor(clr::Red, 50);
    TLoc3D corner[8];
    for (int n = 0; n < 8; ++n) {
        corner[n].X = pt.X + ((n & 1) ? 2 : -2);
        corner[n].Y = pt.Y + ((n & 2) ? 2 : -2);
        corner[n].Z = pt.Z + ((n & 4) ? 2 : -2);
        map_.Transform(corner[n]);
    }
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (a & bit) continue;
            const TLoc3D &p1 = corner[a], &p2 = corner[a | bit];
            if (dotted) {
                DottedLine(p1.SX, p1.SY, p2.SX, p2.SY, c, BackColor);
            } else {
                PlainLine(p1.SX, p1.SY, p2.SX, p2.SY, c);
            }
        }
    if (unit) {
        SetPen(EmpireShadowColors(pt.Player));
        SetBrush(EmpireColors(pt.Player));
        Ellipse(pt.SX - 4, pt.SY - 4, pt.SX + 5, pt.SY + 5);
        NoBrush();
    }
}

const TMapPainter::UnitStack& TMapPainter::StackAt(const TLoc3D& u) {
    if (!stacksBuilt_) {
        stacksBuilt_ = true;
        for (size_t i = 0; i < map_.FUnits.size(); ++i) {
            const TLoc3D& o = *map_.FUnits[i];
            if (o.PointType == TPointType::ptNone) continue;
            if (o.PointType == TPointType::ptMinefield && s_ <= 10) continue;
            UnitStack& st = stacks_[Place3{o.X, o.Y, o.Z}];
            ++st.n;
            if (st.first < 0) st.first = static_cast<int>(i);
            if (st.selected < 0 && o.IsDataBitSet(dbSelected)) st.selected = static_cast<int>(i);
        }
    }
    static const UnitStack kNone;
    auto it = stacks_.find(Place3{u.X, u.Y, u.Z});
    return it == stacks_.end() ? kNone : it->second;
}

void TMapPainter::DrawUnit(int rec, int p) {
    if (rec < 0 || static_cast<size_t>(rec) >= map_.FUnits.size()) return;
    TLoc3D& u = *map_.FUnits[static_cast<size_t>(rec)];
    if (u.PointType == TPointType::ptNone) return;
    if (s_ < 3 || !opt_.ShowUnits || FailsNeighborhood(u) || (p <= 32 && !Own(u))) {
        // Not drawn: the pointer finds nothing of it where it was last drawn.
        u.SX = u.SY = kProjectionFailed;
        return;
    }

    const UnitStack& st = StackAt(u);
    const int shown = st.selected >= 0 ? st.selected : st.first >= 0 ? st.first : rec;
    const int32_t stackType = map_.FUnits[static_cast<size_t>(shown)]->Size;

    map_.Transform(u);
    if (!OnScreen(u)) return;
    if (u.PointType == TPointType::ptMinefield) {
        DrawMinefield(u, false, true);
        return;
    }
    int cx = u.SX, cy = u.SY;
    if (u.SystemHere >= 0) cx += Sizes.UnitIconOffset, cy += Sizes.UnitIconOffset;
    const bool own = Own(u);

    if ((opt_.ShowUnitScanners || (u.ID != 0 && u.ID == g_.SelUID)) && own &&
        static_cast<size_t>(rec) < g_.UnitList.size()) {
        const int32_t R = IntField(g_.UnitList[static_cast<size_t>(rec)], ufScanRange);
        if (R > 5) {
            const int r = RingRadius(u, R);
            NoBrush();
            for (int w = 4; w >= 0; --w) {
                SetPen(DarkenColor(clr::Olive, 20.0 * w), w);
                Ellipse(u.SX - r, u.SY - r, u.SX + r + 1, u.SY + r + 1);
            }
        }
    }
    auto metrics = [&](int32_t type, int& W, int& H) {
        const int cls = UnitSpriteClass(type);
        W = Round(Sizes.IconScale * (4 * cls + 8));
        H = Round(Sizes.IconScale * (3 * cls + 6));
    };
    if (st.n > 1) {
        int W = 0, H = 0;
        metrics(stackType, W, H);
        const int d = stackType == 4 ? (s_ < 6 ? -1 : -2) : stackType == 10 ? -3 : 0;
        const int y0 = cy + H / 2 + d;
        for (int k = 1; k <= st.n; ++k) {
            const int x = cx + 3 * k - 3 * ((st.n + 2) / 2);
            PlainLine(x, y0, x, y0 + 5, clr::White);
        }
    }
    if (shown != rec) return;

    int W = 0, H = 0;
    metrics(u.Size, W, H);
    const TRect box{cx - W / 2, cy - H / 2, cx - W / 2 + W, cy - H / 2 + H};
    const char* sprite = UnitSpriteName(u.Size);
    if (!*sprite) {
        SetFont(in_.FontName, Sizes.FontSz, true);
        NoBrush();
        TextOut(cx - 2, cy - 3, "?", clr::White);
        return;
    }
    if (!(u.IsDataBitSet(dbSelected) && BlinkFlash)) {
        Glow({box.Left - W / 20, cy - W / 6, box.Right + W / 20, cy + W / 3}, EmpireColors(u.Player), 230);
        Sprite(sprite, {box.Left, cy - W / 4, box.Left + W, cy - W / 4 + W / 2}, 1.0, kNoTint);
    }
    NoBrush();
    if (in_.CycleCategory == 1 && in_.CycleType >= 1 && in_.CycleType <= 8) {
        const int32_t v = g_.Goods.UnitCargo(rec, in_.CycleType);
        if (v > 0) {
            SetFont("Tahoma", 7);
            TextOut(box.Left + 7, box.Bottom - 2, GeneralNumber(v), clr::White);
        }
    }
    if (opt_.ShowUnitLabels && Sizes.FontSz > 5) {
        SetFont(in_.FontName, Sizes.FontSz);
        const int x = cx + W / 2 + 4, y = cy - 2;
        TextOut(x + 1, y + 1, u.Text, clr::Black);
        TextOut(x, y, u.Text, clr::Grey);
    }
}

void TMapPainter::DrawMarker(int rec, int p) {
    if (!opt_.MarkersShow || rec < 0 || static_cast<size_t>(rec) >= map_.FMarkers.size()) return;
    TLoc3D& m = *map_.FMarkers[static_cast<size_t>(rec)];
    if (m.PointType == TPointType::ptNone || FailsNeighborhood(m)) return;
    if (p < 33 && !Own(m)) return;
    map_.Transform(m);
    if (!OnScreen(m)) return;
    const bool leader = m.PointType == TPointType::ptLeader;
    if (leader && !opt_.ShowLeaders) return;
    const int k = std::max((Sizes.SzUnit - 6) / 3, 0);
    if (!leader) Sprite("alert", {m.SX - 9, m.SY - k - 21, m.SX + 9, m.SY - k - 3}, 1.0, kNoTint);
    const int o = (opt_.ShowLeaders ? m.Size : m.ID) * (Sizes.FontSz + 1);
    if (opt_.MarkersShowText && Sizes.FontSz > 5) {
        NoBrush();
        SetFont(in_.FontName, Sizes.FontSz);
        TextOut(m.SX + 13, m.SY - o - k - 17, m.Text, leader ? EmpireShadowColors(m.Player) : clr::Maroon);
        TextOut(m.SX + 12, m.SY - o - k - 18, m.Text, leader ? EmpireColors(m.Player) : clr::White);
    }
}

void TMapPainter::DrawLabel(int rec, int p) {
    if (!opt_.SystemsLabels && !opt_.ShowUnitLabels) return;
    if (Sizes.FontSz < 6 || rec < 0 || static_cast<size_t>(rec) >= map_.FLabels.size()) return;
    TLoc3D& l = *map_.FLabels[static_cast<size_t>(rec)];
    if (l.PointType == TPointType::ptNone) return;
    if (p <= 32 && !Own(l)) return;
    map_.Transform(l);
    SetFont(in_.FontName, Sizes.FontSz);
    NoBrush();
    TextOut(l.SX + 6, l.SY - 13, l.Text, clr::Black);
    TextOut(l.SX + 5, l.SY - 14, l.Text, clr::White);
}

// ---- lines ---------------------------------------------------------------------------------

void TMapPainter::DrawLines() {
    for (auto& line : map_.FLines) DrawLine(*line);
}

void TMapPainter::DrawLine(TLine3D& line) {
    TLoc3D &P1 = line.Loc3D1, &P2 = line.Loc3D2;
    const double L = Distance3D(P1.X, P1.Y, P1.Z, P2.X, P2.Y, P2.Z);
    const TLineType kind = line.LineType;
    // Cheap rejection of the kinds that draw nothing with the current options.
    switch (kind) {
        case TLineType::BoundaryLine: if (!opt_.ShowBorder) return; break;
        case TLineType::NewMoveLine: case TLineType::MoveLine:
        case TLineType::NewJumpLine: case TLineType::JumpLine: if (!opt_.ShowUnits) return; break;
        case TLineType::BreadcrumbLine: if (!opt_.ShowBreadcrumbs) return; break;
        case TLineType::XFerLine: if (!opt_.TransfersShowOneTime) return; break;
        case TLineType::XFerLineRecur: if (!opt_.TransfersShowRecurring) return; break;
        case TLineType::SupplyLine: if (!opt_.ShowSupplyLines) return; break;
        case TLineType::RangeCircles: break;
        default: return;  // link lines and the two jump kinds that are never made
    }
    if (in_.NeighborhoodOnly && !P1.IsDataBitSet(dbNeighborhood) && !P2.IsDataBitSet(dbNeighborhood)) return;
    map_.Transform(P1);
    map_.Transform(P2);

    auto drawCaption = [&] {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.2f", L);
        const std::string caption = buf;
        SetFont(in_.FontName, 7);
        SetBrush(clr::Black);
        const int tw = TextWidth(caption) / 2, th = TextHeight() / 2;
        TextOut((P1.SX + P2.SX) / 2 - tw, (P1.SY + P2.SY) / 2 - th, caption, clr::White);
        NoBrush();
    };

    switch (kind) {
        case TLineType::BoundaryLine:
            PlainLine(P1.SX, P1.SY, P2.SX - 1, P2.SY - 1, line.Color);
            if (!P1.Text.empty()) {
                SetFont(in_.FontName, 7);
                SetBrush(clr::Black);
                TextOut(P1.SX, P1.SY, P1.Text, line.Color);
                NoBrush();
            }
            break;
        case TLineType::NewMoveLine:
        case TLineType::MoveLine:
            MarchingLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, 2);
            if (opt_.ShowStatsUnitMoves) drawCaption();
            break;
        case TLineType::NewJumpLine:
        case TLineType::JumpLine: {
            const int cls = in_.JumpRangeClass ? in_.JumpRangeClass(line.ID(), Round(L)) : 1;
            MarchingLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, cls >= 3 ? 6 : cls == 2 ? 5 : 4);
            if (opt_.ShowStatsUnitMoves) drawCaption();
            break;
        }
        case TLineType::BreadcrumbLine:
            if (P1.SX == P2.SX && P1.SY == P2.SY) return;
            if (!opt_.ShowLongBreadcrumbs && line.Color < 0x505051) return;
            DottedLine(P1.SX, P1.SY, P2.SX - 1, P2.SY - 1, line.Color, clr::Black);
            PutPixel(P1.SX, P1.SY, clr::White);
            PutPixel(P2.SX, P2.SY, clr::White);
            break;
        case TLineType::XFerLine:
            if (opt_.TransfersAnimateLines) {
                MarchingLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, 8);
            } else {
                PlainLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, clr::Silver);
            }
            if (opt_.ShowStatsSystemTransfers) drawCaption();
            break;
        case TLineType::XFerLineRecur:
            if (opt_.TransfersAnimateLines) {
                MarchingLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, 9);
            } else {
                PlainLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, LightenColor(clr::Navy, 30));
            }
            if (opt_.ShowStatsSystemTransfers) drawCaption();
            break;
        case TLineType::SupplyLine:
            DottedLine(P1.SX, P1.SY, P2.SX - 1, P2.SY - 1, line.Color, LightenColor(line.Color, 25));
            break;
        case TLineType::RangeCircles:
            SetPen(line.Color);
            SetBrush(clr::Black);
            Ellipse(P1.SX, P1.SY, P2.SX, P2.SY);
            NoBrush();
            break;
        default: break;
    }
}

void TMapPainter::DrawTransferIcons() {
    if (!opt_.TransfersShowObjects || Sizes.FontSz < 8) return;
    if (!opt_.TransfersShowOneTime && !opt_.TransfersShowRecurring) return;
    for (auto& lp : map_.FLines) {
        TLine3D& line = *lp;
        const bool oneTime = line.LineType == TLineType::XFerLine;
        if (!(oneTime ? opt_.TransfersShowOneTime
                      : line.LineType == TLineType::XFerLineRecur && opt_.TransfersShowRecurring))
            continue;
        TLoc3D &P1 = line.Loc3D1, &P2 = line.Loc3D2;
        if (in_.NeighborhoodOnly && !P1.IsDataBitSet(dbNeighborhood) && !P2.IsDataBitSet(dbNeighborhood)) continue;
        map_.Transform(P1);
        map_.Transform(P2);
        if (!OnScreen(P1) || !OnScreen(P2)) continue;
        const double len = std::hypot(static_cast<double>(P1.SX - P2.SX), static_cast<double>(P1.SY - P2.SY));
        line.ScreenLen = std::isfinite(len) ? Round(len) : 0;
        if (line.ScreenLen <= 30) continue;
        if (oneTime) {
            if (line.LenCounter == -1) line.LenCounter = std::uniform_int_distribution<int>(0, line.ScreenLen - 1)(Random);
            line.LenCounter += 2;
            if (line.LenCounter > line.ScreenLen) line.LenCounter = 0;
        } else {
            const int start = 20 * line.ObjType;
            if (line.LenCounter == -1) line.LenCounter = start;
            line.LenCounter += 2;
            if (line.LenCounter > line.ScreenLen + start) line.LenCounter = start;
        }
        const int number = line.ScreenLen - line.LenCounter;
        if (number < 1 || line.ObjType < 1 || line.ObjType > 6) continue;
        std::string name = kCommoditySprites[line.ObjType];
        if (opt_.AlternateIconSet) name += "-alt";
        WalkLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, width_, height_, [&](int64_t k, int x, int y) {
            if (k + 1 == number) DrawSpriteCentered(*back_, name, x, 1.0, kNoTint, Sizes.CommoditySpriteSize, y, bank_);
        });
    }
}

void TMapPainter::DrawProbeTarget() {
    if (!in_.ProbeAiming || !in_.ProbeTarget) return;
    TLoc3D t = *in_.ProbeTarget;
    map_.Transform(t);
    Sprite("target", {t.SX - 10, t.SY - 10, t.SX + 9, t.SY + 9}, 1.0, kNoTint);
    SetPen(clr::White);
    NoBrush();
    if (g_.SelUID != 0 &&
        2.0 * t.Size < Distance3D(in_.CurrentLocX, in_.CurrentLocY, in_.CurrentLocZ, t.X, t.Y, t.Z))
        SetPen(clr::Grey, 1, Qt::DotLine);
    if (t.PointType == TPointType::ptProbe || t.PointType == TPointType::ptSensorBuoy) {
        const int r = RingRadius(t, t.Size);
        Ellipse(t.SX - r, t.SY - r, t.SX + r + 1, t.SY + r + 1);
    } else {
        DrawMinefield(t, true, false);
    }
    SetPen(clr::White);
}

void TMapPainter::DrawOrigin() {
    TLoc3D o(0, 0, 0, "", 0, 0, 0, 0, TPointType::ptGeneric);
    map_.Transform(o);
    SetBrush(clr::Red);
    const int x = o.SX, y = o.SY;
    SetPen(0x000040);
    Ellipse(x - 5, y - 5, x + 6, y + 6);
    SetPen(clr::Maroon);
    Ellipse(x - 4, y - 4, x + 5, y + 5);
    SetPen(0x0000C0);
    Ellipse(x - 3, y - 3, x + 4, y + 4);
    NoBrush();
}

void TMapPainter::DrawCycleCaption() {
    NoBrush();
    if (in_.CycleCategory >= 1 && in_.CycleCategory <= 3 && in_.CycleType > 0) {
        std::string name;
        if (in_.CycleCategory == 3) {
            const int i = g_.FacilityTypeList.Find(in_.CycleType);
            if (i >= 0) name = GetField(g_.FacilityTypeList[static_cast<size_t>(i)], ftfName);
        } else if (g_.CommodityTypeList.Find(in_.CycleType) >= 0) {
            name = g_.CommodityName(in_.CycleType);
        }
        if (!name.empty()) {
            SetFont(in_.FontName, 10);
            const TColor c = in_.CycleCategory == 1 ? clr::White : in_.CycleCategory == 2 ? clr::Aqua : clr::Lime;
            TextOut(width_ - TextWidth(name) - 5, height_ - 20, name, c);
        }
    }
}

void TMapPainter::DrawOverlays() {
    NoBrush();
    if (g_.OrdersModified) {
        SetFont(in_.FontName, 10);
        TextOut(5, 5, "*", clr::White);
    }
    // The note on the orders goes below the online lines, or alone at the top before the
    // mailbox's game list is known.
    int noteTop = 5;
    if (!in_.OnlineStatus.empty()) {
        SetFont(in_.FontName, 10);
        const std::string lines[3] = {"Turn Due: " + g_.TurnDue, in_.OnlineStatus,
                                      in_.OrdersSent ? "Your turn has been submitted" : "Your turn has NOT been submitted"};
        for (int i = 0; i < 3; ++i) TextOut(width_ - TextWidth(lines[i]) - 10, 5 + 15 * i, lines[i], clr::White);
        noteTop = 50;
    }
    if (!in_.OrdersNote.empty()) {
        SetFont(in_.FontName, 10);
        TextOut(width_ - TextWidth(in_.OrdersNote) - 10, noteTop, in_.OrdersNote, clr::Yellow);
    }
    if (opt_.DebugMode) {
        SetFont(in_.FontName, 10);
        char scale[48];
        std::snprintf(scale, sizeof scale, "%.2f", static_cast<double>(map_.FScale));
        TextOut(5, 5, "Font: " + std::to_string(Sizes.FontSz), clr::White);
        TextOut(5, 25, std::string("Scale: ") + scale, clr::White);
        TextOut(5, 45, "XRot: " + std::to_string(map_.XRot), clr::White);
        TextOut(5, 65, "Desktop Rect: " + in_.DesktopRect, clr::White);
        TextOut(5, 85, "WorkArea Rect: " + in_.WorkAreaRect, clr::White);
        TextOut(5, 105, "Monitors: " + std::to_string(in_.MonitorCount), clr::White);
    }
}

}  // namespace ov
