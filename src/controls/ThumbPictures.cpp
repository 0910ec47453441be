/*
 * Draws the slider thumb pictures with QPainter from a fixed table of designs, one per style, each
 * giving a name, a horizontal size and two body colours. Picture looks the design up and paints
 * the style's shape into a transparent premultiplied image at the device pixel ratio. For a
 * vertical slider it then transposes the result. Size and Name read the same table, with the size
 * swapped for vertical, so a picture and its reported size agree. A style value outside the table
 * gets the Circle1 design and shape.
 */
#include "controls/ThumbPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ov {
namespace {

// Every shape is designed for a horizontal slider, standing across the groove, lit from the
// top left. Vertical pictures mirror the picture across its diagonal, which keeps the light.

struct Design {
    const char* name;
    int w, h;      // horizontal picture, logical pixels
    QColor light;  // gradient colours of the body
    QColor dark;
};

const Design& DesignOf(TThumbStyle style) {
    // Indexed by the TThumbStyle value, so the rows must follow the enum's order.
    static const Design designs[kThumbStyleCount] = {
        {"Bar1", 7, 15, QColor(0x8f, 0xb1, 0xe3), QColor(0x2c, 0x4a, 0x7a)},
        {"Bar2", 9, 15, QColor(0xf4, 0xf4, 0xf4), QColor(0x9a, 0x9a, 0x9a)},
        {"Bar3", 9, 15, QColor(0xf7, 0xc0, 0x6a), QColor(0xb0, 0x60, 0x10)},
        {"Bar4", 11, 15, QColor(0x8e, 0xd6, 0x8f), QColor(0x2e, 0x7d, 0x32)},
        {"Circle1", 13, 13, QColor(0xc6, 0xdc, 0xf5), QColor(0x27, 0x4f, 0x8c)},
        {"Square1", 11, 11, QColor(0xf0, 0xf0, 0xf0), QColor(0xa8, 0xa8, 0xa8)},
        {"Diamond1", 13, 13, QColor(0x9c, 0xc4, 0xff), QColor(0x1f, 0x4e, 0xa8)},
        {"Diamond2", 11, 15, QColor(0xff, 0xe0, 0x82), QColor(0xb8, 0x86, 0x0b)},
        {"Diamond3", 9, 13, QColor(0xff, 0x9a, 0x8a), QColor(0xa8, 0x1c, 0x1c)},
        {"Diamond4", 15, 15, QColor(0xa5, 0xe8, 0xc0), QColor(0x1b, 0x6e, 0x45)},
    };
    const int i = static_cast<int>(style);
    // A style made from an out-of-range int through a cast gets the Circle1 row instead of reading
    // past the array.
    return designs[(i >= 0 && i < kThumbStyleCount) ? i : static_cast<int>(TThumbStyle::tsCircle1)];
}

const QColor kOutline(0x1c, 0x24, 0x2e, 220);

// Runs from the light colour at `from` to the dark one at `to`. Callers start it at the top left,
// so the light falls from there.
QLinearGradient Body(const Design& d, QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    g.setColorAt(0.0, d.light);
    g.setColorAt(1.0, d.dark);
    return g;
}

// A rounded bar filling the design, with a highlight down its left side.
void DrawBar(QPainter& p, const Design& d, qreal radius) {
    // Inset by half a pixel, so that the 1-pixel pen is centred on whole pixels and the outline
    // stays inside the w x h picture.
    const QRectF r(0.5, 0.5, d.w - 1, d.h - 1);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Body(d, r.topLeft(), r.bottomRight()));
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    // The highlight line starts and ends a little inside the rounded corners.
    p.drawLine(QPointF(1.5, 2.5), QPointF(1.5, d.h - 2.5));
}

// Short lines across a bar, as a grip.
void DrawGrip(QPainter& p, const Design& d, int lines) {
    const qreal mid = d.h / 2.0;
    for (int i = 0; i < lines; ++i) {
        // Lines are spaced 3 pixels apart and centred on the middle: 3 lines sit at offsets -3, 0
        // and +3, and 1 line sits at the middle itself.
        const qreal y = mid + (i - (lines - 1) / 2.0) * 3.0;
        p.setPen(QPen(QColor(0x50, 0x50, 0x50, 200), 1));
        // Each grip line is a dark line with a light line one pixel below it.
        p.drawLine(QPointF(2.5, y - 0.5), QPointF(d.w - 2.5, y - 0.5));
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.drawLine(QPointF(2.5, y + 0.5), QPointF(d.w - 2.5, y + 0.5));
    }
}

// A bar whose top end is a point aimed at the ticks above the groove.
void DrawPointer(QPainter& p, const Design& d) {
    // The shoulder lies half the width down, so the point's sides run at 45 degrees from the tip
    // at (w/2, 0.5) to the shoulder at (w - 0.5, w/2).
    const qreal w = d.w, h = d.h, shoulder = w / 2.0;
    QPainterPath path;
    path.moveTo(w / 2.0, 0.5);
    path.lineTo(w - 0.5, shoulder);
    path.lineTo(w - 0.5, h - 1.5);
    // Quadratic curves round the two bottom corners by one pixel.
    path.quadTo(w - 0.5, h - 0.5, w - 1.5, h - 0.5);
    path.lineTo(1.5, h - 0.5);
    path.quadTo(0.5, h - 0.5, 0.5, h - 1.5);
    path.lineTo(0.5, shoulder);
    path.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Body(d, QPointF(0, 0), QPointF(w, h)));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawLine(QPointF(1.5, shoulder + 0.5), QPointF(1.5, h - 2.5));
}

void DrawCircle(QPainter& p, const Design& d) {
    const QRectF r(0.5, 0.5, d.w - 1, d.h - 1);
    // The gradient's centre sits up and to the left of the middle. It blends from a white core
    // through the light colour to the dark colour at the rim.
    QRadialGradient g(QPointF(d.w * 0.36, d.h * 0.32), d.w * 0.7);
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(0.25, d.light);
    g.setColorAt(1.0, d.dark);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(g);
    p.drawEllipse(r);
}

// A raised square in the manner of a push button: light top-left edges, dark bottom-right.
void DrawSquare(QPainter& p, const Design& d) {
    const qreal w = d.w, h = d.h;
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Body(d, QPointF(0, 0), QPointF(w, h)));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    p.setPen(QPen(QColor(255, 255, 255, 230), 1));
    p.drawLine(QPointF(1.5, h - 2.5), QPointF(1.5, 1.5));
    p.drawLine(QPointF(1.5, 1.5), QPointF(w - 2.5, 1.5));
    p.setPen(QPen(QColor(0x60, 0x60, 0x60, 200), 1));
    p.drawLine(QPointF(2.5, h - 1.5), QPointF(w - 1.5, h - 1.5));
    p.drawLine(QPointF(w - 1.5, h - 1.5), QPointF(w - 1.5, 2.5));
}

// A diamond touching the middle of each side; facet says whether to cut a smaller
// diamond into its face.
void DrawDiamond(QPainter& p, const Design& d, bool facet) {
    const qreal w = d.w, h = d.h, cx = w / 2.0, cy = h / 2.0;
    QPolygonF outer{QPointF(cx, 0.5), QPointF(w - 0.5, cy), QPointF(cx, h - 0.5), QPointF(0.5, cy)};
    p.setPen(QPen(kOutline, 1));
    // The gradient spans only the middle half of the diamond; beyond its ends the pure light and
    // dark colours continue to the tips.
    p.setBrush(Body(d, QPointF(cx * 0.5, cy * 0.5), QPointF(w - cx * 0.5, h - cy * 0.5)));
    p.drawPolygon(outer);
    // Light on the upper left face.
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawLine(QPointF(cx, 2.0), QPointF(2.0, cy));
    if (facet) {
        // The inner diamond's corners lie 22% of the width and of the height in from the sides.
        const qreal fx = w * 0.22, fy = h * 0.22;
        QPolygonF inner{QPointF(cx, fy), QPointF(w - fx, cy), QPointF(cx, h - fy), QPointF(fx, cy)};
        p.setPen(QPen(QColor(255, 255, 255, 120), 1));
        // This gradient runs the other way, dark at the top left and light at the bottom right, so
        // the facet stands apart from the body.
        p.setBrush(Body(d, QPointF(w - fx, h - fy), QPointF(fx, fy)));
        p.drawPolygon(inner);
    }
}

// The picture mirrored across its diagonal: pixel (x, y) goes to (y, x).
QImage Transposed(const QImage& src) {
    // Width and height swap. Pixels are copied as 32-bit words, which suits the ARGB32
    // premultiplied images that Picture passes in.
    QImage out(src.height(), src.width(), src.format());
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        // Source pixel (x, y) is written into row x at column y.
        for (int x = 0; x < src.width(); ++x) reinterpret_cast<QRgb*>(out.scanLine(x))[y] = line[x];
    }
    return out;
}

}  // namespace

const char* ThumbPictures::Name(TThumbStyle style) {
    return DesignOf(style).name;
}

QSize ThumbPictures::Size(TThumbStyle style, Qt::Orientation orientation) {
    const Design& d = DesignOf(style);
    // Swapped for vertical to match the transposed picture.
    return orientation == Qt::Vertical ? QSize(d.h, d.w) : QSize(d.w, d.h);
}

QImage ThumbPictures::Picture(TThumbStyle style, Qt::Orientation orientation, qreal dpr) {
    // A ratio of zero or below would scale the image to nothing, so it falls back to 1.
    if (dpr <= 0) dpr = 1.0;
    const Design& d = DesignOf(style);
    // The buffer is in device pixels; for example, a 13 x 13 design at ratio 2 becomes 26 x 26,
    // and the scale below lets the drawing code work in logical pixels.
    QImage img((QSizeF(d.w, d.h) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised data, and everything outside the shape must stay clear.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(dpr, dpr);
    switch (style) {
        case TThumbStyle::tsBar1:
            DrawBar(p, d, 2.0);
            break;
        case TThumbStyle::tsBar2:
            DrawBar(p, d, 1.5);
            DrawGrip(p, d, 3);
            break;
        case TThumbStyle::tsBar3:
            DrawPointer(p, d);
            break;
        case TThumbStyle::tsBar4:
            DrawBar(p, d, 3.0);
            DrawGrip(p, d, 1);
            break;
        case TThumbStyle::tsSquare1:
            DrawSquare(p, d);
            break;
        case TThumbStyle::tsDiamond1:
        case TThumbStyle::tsDiamond2:
        case TThumbStyle::tsDiamond3:
            DrawDiamond(p, d, false);
            break;
        case TThumbStyle::tsDiamond4:
            DrawDiamond(p, d, true);
            break;
        case TThumbStyle::tsCircle1:
        default:
            DrawCircle(p, d);
            break;
    }
    // Painting ends before img is replaced by its transposed copy.
    p.end();
    if (orientation == Qt::Vertical) img = Transposed(img);
    // Set only after transposing, because Transposed builds a fresh image that does not carry the
    // ratio over.
    img.setDevicePixelRatio(dpr);
    return img;
}

}  // namespace ov
