// ovart OUTDIR: draws the viewer's built-in artwork into OUTDIR: the map's sprites
// (sprites/SPR_<NAME>.png, transparent PNG), the two cross-hair cursors (cursors/XHAIR1.png,
// XHAIR2.png), the splash picture (splash.jpg, 800 x 600) and the application icon (icon.png).
// Everything is drawn with QPainter from fixed shapes, so the same program always makes the
// same pictures.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using Draw = std::function<void(QPainter&, int w, int h)>;

// QImage leaves its pixel data uninitialised, so the canvas is filled with transparent first;
// every pixel a drawing leaves untouched stays see-through in the saved PNG.
QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Turns on antialiasing before calling the drawing function and passes it the canvas size, so
// size-aware shapes such as Starbase can scale while the fixed-coordinate ones ignore it.
QImage Make(int w, int h, const Draw& fn) {
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fn(p, w, h);
    return img;
}

// Fills a disc of radius r whose colour fades from inner at the centre to the same colour at alpha
// 0 at the rim. It leaves the pen off and the gradient as brush, so callers must set their own
// brush before drawing anything else.
void Glow(QPainter& p, QPointF c, double r, QColor inner) {
    QRadialGradient g(c, r);
    QColor outer = inner;
    outer.setAlpha(0);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Round joins keep the sharp corners of the polygons from turning into long mitred spikes under a
// thick pen.
QPen Outline(QColor c = QColor(20, 24, 32), double w = 2.5) {
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The gradient runs along y only (x stays 0), so the colour depends on height alone; Hull(8, 56,
// ...) is top at y 8 and bottom at y 56, and rows outside that range keep the end colours.
QLinearGradient Hull(double y0, double y1, QColor top, QColor bottom) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

const QColor kSteelA(222, 230, 240), kSteelB(120, 134, 156);

// Ship shapes face right, in a 128 x 64 picture (the map draws ships twice as wide as high).
void Engine(QPainter& p, double x, double y, double r) {
    // The glow reaches 2.2 times the core radius (13.2 px for r 6). Glow leaves the pen off, so
    // the bright core that follows has no outline.
    Glow(p, {x, y}, r * 2.2, QColor(120, 200, 255, 230));
    p.setBrush(QColor(230, 250, 255));
    p.drawEllipse(QPointF(x, y), r * 0.7, r * 0.7);
}

// Callers draw their engines first so the hull covers the inner half of each glow. On return the
// pen is off and the brush is the accent colour, so the caller's next shapes become unoutlined
// accent details.
void Ship(QPainter& p, const QPainterPath& hull, QColor accent) {
    p.setPen(Outline());
    p.setBrush(Hull(8, 56, kSteelA, kSteelB));
    p.drawPath(hull);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
}

// The first point starts the path and each later one adds a straight edge; closeSubpath joins the
// last point back to the first, so callers list each corner only once.
QPainterPath Poly(std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& q : pts) {
        if (first)
            path.moveTo(q);
        else
            path.lineTo(q);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// Ignores the size and uses fixed coordinates laid out for the 128 x 64 ship canvas; the ellipse
// after Ship is drawn in the accent colour.
void Runabout(QPainter& p, int, int) {
    Engine(p, 34, 32, 6);
    Ship(p, Poly({{36, 20}, {86, 26}, {98, 32}, {86, 38}, {36, 44}, {42, 32}}), QColor(80, 200, 255));
    p.drawEllipse(QPointF(74, 32), 7, 4);
}

void Scout(QPainter& p, int, int) {
    Engine(p, 26, 32, 6);
    Ship(p, Poly({{28, 24}, {70, 26}, {118, 32}, {70, 38}, {28, 40}, {20, 46}, {36, 32}, {20, 18}}),
         QColor(90, 220, 140));
    p.drawRect(QRectF(46, 30, 40, 4));
}

void Transport(QPainter& p, int, int) {
    Engine(p, 18, 24, 5);
    Engine(p, 18, 40, 5);
    Ship(p, Poly({{20, 14}, {92, 14}, {112, 24}, {112, 40}, {92, 50}, {20, 50}}), QColor(240, 180, 60));
    // Four cargo pods 16 px apart: left edges at x 28, 44, 60 and 76, so the last ends at 88,
    // inside the hull.
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(28 + 16 * i, 20, 12, 24), 3, 3);
}

void Frigate(QPainter& p, int, int) {
    Engine(p, 24, 32, 7);
    Ship(p,
         Poly({{26, 22},
               {60, 20},
               {70, 6},
               {84, 6},
               {80, 22},
               {120, 32},
               {80, 42},
               {84, 58},
               {70, 58},
               {60, 44},
               {26, 42}}),
         QColor(255, 120, 80));
    p.drawEllipse(QPointF(92, 32), 8, 4);
}

void Cruiser(QPainter& p, int, int) {
    Engine(p, 12, 24, 6);
    Engine(p, 12, 40, 6);
    Ship(p,
         Poly({{14, 16},
               {50, 12},
               {62, 2},
               {80, 2},
               {78, 14},
               {124, 28},
               {124, 36},
               {78, 50},
               {80, 62},
               {62, 62},
               {50, 52},
               {14, 48}}),
         QColor(200, 90, 255));
    p.drawRect(QRectF(30, 29, 70, 6));
    p.drawEllipse(QPointF(104, 32), 6, 4);
}

// Scales with w and h, so one function serves both the 128 x 64 and the 512 x 256 entries. The
// thick pale ring is a pen 0.12 h wide on an ellipse 0.42 w by 0.34 h, and the hull sits over its
// middle.
void Starbase(QPainter& p, int w, int h) {
    const QPointF c(w / 2.0, h / 2.0);
    Glow(p, c, h * 0.55, QColor(120, 180, 255, 120));
    p.setPen(Outline(QColor(20, 24, 32), 3));
    p.setBrush(Qt::NoBrush);
    QPen ring(QColor(200, 210, 225), h * 0.12);
    p.setPen(ring);
    p.drawEllipse(c, w * 0.42, h * 0.34);
    p.setPen(Outline());
    p.setBrush(Hull(h * 0.2, h * 0.8, kSteelA, kSteelB));
    p.drawEllipse(c, w * 0.16, h * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 120));
    // Six lights at 60 degree steps on the ring's ellipse; at 128 x 64, i 0 lands at (64 + 53.76,
    // 32).
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        p.drawEllipse(QPointF(c.x() + w * 0.42 * std::cos(a), c.y() + h * 0.34 * std::sin(a)), h * 0.05,
                      h * 0.05);
    }
}

// Body and two side plates share one gradient and outline; the red eyes come next and the pale
// dots last so they sit on top.
void KillerRobot(QPainter& p, int, int) {
    Glow(p, {64, 32}, 30, QColor(255, 60, 40, 110));
    p.setPen(Outline());
    p.setBrush(Hull(6, 58, QColor(150, 150, 160), QColor(60, 60, 70)));
    p.drawPath(Poly({{40, 10}, {88, 10}, {104, 32}, {88, 54}, {40, 54}, {24, 32}}));
    p.drawPath(Poly({{14, 14}, {36, 22}, {36, 42}, {14, 50}}));
    p.drawPath(Poly({{114, 14}, {92, 22}, {92, 42}, {114, 50}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 40, 30));
    p.drawEllipse(QPointF(54, 28), 6, 5);
    p.drawEllipse(QPointF(74, 28), 6, 5);
    p.setBrush(QColor(255, 200, 180));
    p.drawEllipse(QPointF(54, 28), 2, 2);
    p.drawEllipse(QPointF(74, 28), 2, 2);
}

// The eight spokes are drawn before the body so the body hides their inner ends. The 0.2 rad
// offset tilts them off the axes, and their 46 by 26 reach fits the wide canvas.
void SpacePlague(QPainter& p, int, int) {
    Glow(p, {64, 32}, 32, QColor(120, 255, 60, 110));
    p.setPen(QPen(QColor(90, 200, 50), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.2;
        p.drawLine(QPointF(64, 32), QPointF(64 + 46 * std::cos(a), 32 + 26 * std::sin(a)));
    }
    // The gradient centre (58, 26) is up and left of the body centre (64, 32), which moves the
    // light spot off-centre.
    QRadialGradient g(QPointF(58, 26), 26);
    g.setColorAt(0, QColor(220, 255, 160));
    g.setColorAt(1, QColor(40, 130, 30));
    p.setPen(Outline(QColor(20, 60, 10)));
    p.setBrush(g);
    p.drawEllipse(QPointF(64, 32), 24, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 80, 20, 200));
    p.drawEllipse(QPointF(56, 28), 5, 4);
    p.drawEllipse(QPointF(72, 36), 4, 3);
}

// The three stalks are drawn before the sphere so it covers where they meet; the two tip lights
// land on the stalk ends at (40, 8) and (88, 8).
void SensorBuoy(QPainter& p, int, int) {
    Glow(p, {64, 32}, 26, QColor(80, 220, 255, 120));
    p.setPen(QPen(QColor(200, 220, 240), 2.5));
    p.drawLine(QPointF(64, 32), QPointF(40, 8));
    p.drawLine(QPointF(64, 32), QPointF(88, 8));
    p.drawLine(QPointF(64, 32), QPointF(64, 60));
    p.setPen(Outline());
    QRadialGradient g(QPointF(60, 28), 16);
    g.setColorAt(0, QColor(240, 250, 255));
    g.setColorAt(1, QColor(70, 120, 170));
    p.setBrush(g);
    p.drawEllipse(QPointF(64, 32), 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 255, 200));
    p.drawEllipse(QPointF(40, 8), 4, 4);
    p.drawEllipse(QPointF(88, 8), 4, 4);
}

// The gradient radius equals the disc radius, so the outer stop at alpha 0 falls exactly on the
// rim. The icon reuses this at 256 px.
void Sun(QPainter& p, int w, int h) {
    const QPointF c(w / 2.0, h / 2.0);
    QRadialGradient g(c, w / 2.0);
    g.setColorAt(0.0, QColor(255, 255, 255, 255));
    g.setColorAt(0.25, QColor(255, 250, 200, 255));
    g.setColorAt(0.5, QColor(255, 210, 90, 235));
    g.setColorAt(0.75, QColor(255, 140, 30, 110));
    g.setColorAt(1.0, QColor(255, 100, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, w / 2.0, h / 2.0);
}

// Spikes at 45 degree steps alternate long and short (i even 0.5 w, odd 0.3 w: 32 and 19.2 px at w
// 64), each a triangle 8 px wide at the centre. The last glow, 0.22 w (14.08 px), covers the
// ragged meeting point.
void Nova(QPainter& p, int w, int h) {
    const QPointF c(w / 2.0, h / 2.0);
    Glow(p, c, w / 2.0, QColor(160, 200, 255, 200));
    p.setBrush(QColor(255, 255, 255, 230));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4, len = (i % 2 ? 0.3 : 0.5) * w;
        const QPointF tip(c.x() + len * std::cos(a), c.y() + len * std::sin(a));
        const QPointF l(c.x() + 4 * std::cos(a + M_PI / 2), c.y() + 4 * std::sin(a + M_PI / 2));
        const QPointF r(c.x() + 4 * std::cos(a - M_PI / 2), c.y() + 4 * std::sin(a - M_PI / 2));
        p.drawPolygon(QPolygonF({l, tip, r}));
    }
    Glow(p, c, w * 0.22, QColor(255, 255, 255, 255));
}

// Solid black out to 38% of the radius, then a bright band peaking at 45%; at w 64 the black core
// is 12.16 px wide and the band sits near 14.4 px.
void BlackHole(QPainter& p, int w, int h) {
    const QPointF c(w / 2.0, h / 2.0);
    QRadialGradient g(c, w / 2.0);
    g.setColorAt(0.0, QColor(0, 0, 0, 255));
    g.setColorAt(0.38, QColor(0, 0, 0, 255));
    g.setColorAt(0.45, QColor(255, 200, 120, 255));
    g.setColorAt(0.6, QColor(200, 80, 220, 200));
    g.setColorAt(1.0, QColor(80, 20, 160, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, w / 2.0, h / 2.0);
}

// The triangle's apex is top centre and its base is at h - 6. The exclamation bar (y 20 to 44) and
// dot (y 51) use fixed y values, so they fit the 64 px canvas they are drawn on.
void Alert(QPainter& p, int w, int h) {
    Glow(p, {w / 2.0, h * 0.6}, w * 0.5, QColor(255, 200, 0, 90));
    p.setPen(Outline(QColor(60, 30, 0), 3));
    p.setBrush(Hull(4, h - 6, QColor(255, 240, 90), QColor(240, 160, 0)));
    p.drawPath(Poly({{w / 2.0, 4}, {w - 4.0, h - 6.0}, {4, h - 6.0}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 0));
    p.drawRoundedRect(QRectF(w / 2.0 - 4, 20, 8, 24), 3, 3);
    p.drawEllipse(QPointF(w / 2.0, 51), 4.5, 4.5);
}

// The cross-hair arms run from 2 px inside the edge to 0.38 of the size and resume at 0.62; at 64
// px each arm stops 7.68 px from the centre, leaving a gap around the 4 px dot.
void Target(QPainter& p, int w, int h) {
    const QPointF c(w / 2.0, h / 2.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 70, 50), 4));
    p.drawEllipse(c, w * 0.36, h * 0.36);
    p.setPen(QPen(QColor(255, 255, 255), 3));
    p.drawLine(QPointF(c.x(), 2), QPointF(c.x(), h * 0.38));
    p.drawLine(QPointF(c.x(), h * 0.62), QPointF(c.x(), h - 2.0));
    p.drawLine(QPointF(2, c.y()), QPointF(w * 0.38, c.y()));
    p.drawLine(QPointF(w * 0.62, c.y()), QPointF(w - 2.0, c.y()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 70, 50));
    p.drawEllipse(c, 4, 4);
}

// Commodity symbols in a 64 x 64 picture; alt: the same goods on a round badge.
void Badge(QPainter& p, QColor c, bool alt) {
    // Draws nothing for the plain symbols, so every commodity function can call it unconditionally
    // and only the _ALT sprites get a badge.
    if (!alt) return;
    p.setPen(Outline(c.darker(250), 3));
    // The gradient is centred up and left of the badge centre (26, 24 against 32, 32), so the
    // badge looks lit from that corner.
    QRadialGradient g(QPointF(26, 24), 36);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(160));
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 29, 29);
}

// On the badge the coin shrinks from radius 26 to 16 and the symbol is scaled by k 0.6. The two
// 240 degree arcs (angles are in sixteenths of a degree) form the curve across the vertical
// stroke.
void Credits(QPainter& p, bool alt) {
    Badge(p, QColor(60, 160, 90), alt);
    const QColor gold(255, 210, 60);
    p.setPen(Outline(QColor(110, 70, 0), 3));
    p.setBrush(Hull(10, 54, gold.lighter(130), gold.darker(130)));
    if (alt) {
        p.drawEllipse(QPointF(32, 32), 16, 16);
    } else {
        p.drawEllipse(QPointF(32, 32), 26, 26);
    }
    p.setPen(QPen(QColor(110, 70, 0), alt ? 3 : 4, Qt::SolidLine, Qt::RoundCap));
    const double k = alt ? 0.6 : 1.0;
    p.drawLine(QPointF(32, 32 - 16 * k), QPointF(32, 32 + 16 * k));
    p.drawArc(QRectF(32 - 9 * k, 32 - 12 * k, 18 * k, 12 * k), 30 * 16, 240 * 16);
    p.drawArc(QRectF(32 - 9 * k, 32, 18 * k, 12 * k), 210 * 16, 240 * 16);
}

// Each bar is a trapezoid 26 s wide on top and 32 s at the bottom. Plain: bottom bars at (0, 40)
// and (32, 40), top bar at (16, 24). Alt, s 0.7 with a (10, 8) shift: bottom bars at y 35.4, x 10
// and 32.4, top bar at (21.2, 24.2), inside the badge.
void Metals(QPainter& p, bool alt) {
    Badge(p, QColor(90, 100, 120), alt);
    p.setPen(Outline(QColor(30, 34, 40), 2.5));
    p.setBrush(Hull(16, 56, QColor(235, 240, 250), QColor(120, 130, 150)));
    const double s = alt ? 0.7 : 1.0;
    auto bar = [&](double x, double y) {
        p.drawPath(Poly({{x + 6 * s, y}, {x + 26 * s, y}, {x + 32 * s, y + 14 * s}, {x, y + 14 * s}}));
    };
    const double ox = alt ? 10 : 0, oy = alt ? 8 : 0;
    bar(ox + 0, oy + 42 * s - 2);
    bar(ox + 32 * s, oy + 42 * s - 2);
    bar(ox + 16 * s, oy + 26 * s - 2);
}

// Two mirrored cubic curves form the drop from top to top + 56 s: y 4 to 60 plain, y 12 to 51.2 on
// the badge.
void Fuel(QPainter& p, bool alt) {
    Badge(p, QColor(200, 120, 40), alt);
    QPainterPath drop;
    const double s = alt ? 0.7 : 1.0, cx = 32, top = alt ? 12 : 4;
    drop.moveTo(cx, top);
    drop.cubicTo(cx + 28 * s, top + 30 * s, cx + 22 * s, top + 56 * s, cx, top + 56 * s);
    drop.cubicTo(cx - 22 * s, top + 56 * s, cx - 28 * s, top + 30 * s, cx, top);
    p.setPen(Outline(QColor(0, 30, 80), 3));
    p.setBrush(Hull(top, top + 56 * s, QColor(140, 220, 255), QColor(20, 90, 220)));
    p.drawPath(drop);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(QPointF(cx - 8 * s, top + 34 * s), 4 * s, 7 * s);
}

// s shrinks the fruit and o moves it down 9 px so that, at 72%, it sits inside the 29 px badge.
void Food(QPainter& p, bool alt) {
    Badge(p, QColor(150, 90, 40), alt);
    const double s = alt ? 0.72 : 1.0, o = alt ? 9 : 0;
    p.setPen(Outline(QColor(30, 60, 0), 3));
    p.setBrush(Hull(o + 10, o + 60 * s, QColor(150, 240, 90), QColor(40, 140, 30)));
    p.drawEllipse(QPointF(32, o + 36 * s), 24 * s, 22 * s);
    p.setPen(QPen(QColor(90, 50, 10), 4 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, o + 16 * s), QPointF(36, o + 4 * s));
    p.setPen(Outline(QColor(30, 60, 0), 2));
    p.setBrush(QColor(90, 200, 60));
    p.drawEllipse(QPointF(44, o + 10 * s), 9 * s, 5 * s);
}

// The shield outline is built from a straight shoulder and two mirrored curves meeting at the
// point (32, o + 60 s); the pale cross is stroked over it.
void Soldiers(QPainter& p, bool alt) {
    Badge(p, QColor(70, 80, 140), alt);
    const double s = alt ? 0.72 : 1.0, o = alt ? 9 : 0;
    p.setPen(Outline(QColor(60, 0, 0), 3));
    p.setBrush(Hull(o, o + 60 * s, QColor(255, 120, 100), QColor(160, 20, 20)));
    QPainterPath shield;
    shield.moveTo(32, o + 4 * s);
    shield.lineTo(32 + 24 * s, o + 12 * s);
    shield.cubicTo(32 + 24 * s, o + 40 * s, 32 + 10 * s, o + 52 * s, 32, o + 60 * s);
    shield.cubicTo(32 - 10 * s, o + 52 * s, 32 - 24 * s, o + 40 * s, 32 - 24 * s, o + 12 * s);
    shield.closeSubpath();
    p.drawPath(shield);
    p.setPen(QPen(QColor(255, 230, 200), 4 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, o + 16 * s), QPointF(32, o + 48 * s));
    p.drawLine(QPointF(32 - 11 * s, o + 28 * s), QPointF(32 + 11 * s, o + 28 * s));
}

// The head is a circle; the body is a single cubic arch closed by a straight bottom edge at o + 60
// s.
void Colonists(QPainter& p, bool alt) {
    Badge(p, QColor(40, 120, 160), alt);
    const double s = alt ? 0.72 : 1.0, o = alt ? 9 : 0;
    p.setPen(Outline(QColor(40, 30, 0), 3));
    p.setBrush(Hull(o, o + 60 * s, QColor(255, 240, 200), QColor(230, 170, 90)));
    p.drawEllipse(QPointF(32, o + 16 * s), 11 * s, 11 * s);
    QPainterPath body;
    body.moveTo(32 - 22 * s, o + 60 * s);
    body.cubicTo(32 - 22 * s, o + 30 * s, 32 + 22 * s, o + 30 * s, 32 + 22 * s, o + 60 * s);
    body.closeSubpath();
    p.drawPath(body);
}

// Antialiasing is turned off so the 1 px lines stay sharp. Each stroke is drawn twice, black at 3
// px and then the colour at 1 px on top, which gives it a dark border. At 32 px the arms stop 4 px
// from centre 16, for example the vertical from y 1 to 12 and from 20 to 30.
void Cursor(QPainter& p, int w, int h, QColor c, bool ring) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cx = w / 2, cy = h / 2;
    for (const auto& [pen, width] : {std::pair{QColor(0, 0, 0), 3}, std::pair{c, 1}}) {
        p.setPen(QPen(pen, width));
        p.drawLine(cx, 1, cx, cy - 4);
        p.drawLine(cx, cy + 4, cx, h - 2);
        p.drawLine(1, cy, cx - 4, cy);
        p.drawLine(cx + 4, cy, w - 2, cy);
        if (ring) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPoint(cx, cy), 9, 9);
        }
    }
}

// RGB32 has no alpha, and the gradient fill covers every pixel before anything else is drawn.
QImage Splash() {
    QImage img(800, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 800, 600);
    sky.setColorAt(0, QColor(4, 6, 20));
    sky.setColorAt(1, QColor(16, 8, 36));
    p.fillRect(img.rect(), sky);
    // A fixed seed gives std::mt19937 the same sequence on every run, so the stars and galaxy come
    // out identical each time.
    std::mt19937 rnd(7);
    for (int i = 0; i < 900; ++i) {
        // Star brightness runs from 90 to 255, with blue 20 higher and capped at 255, for a slight
        // blue tint.
        const int v = 90 + static_cast<int>(rnd() % 166);
        p.setPen(QColor(v, v, std::min(255, v + 20)));
        p.drawPoint(static_cast<int>(rnd() % 800), static_cast<int>(rnd() % 600));
    }
    // A spiral galaxy of soft dots.
    for (int i = 0; i < 5000; ++i) {
        // t covers 0 to 4 pi (two turns) and arm is 0 or pi, which gives two opposite arms.
        const double t = (rnd() % 10000) / 10000.0 * 4 * M_PI, arm = (rnd() % 2) * M_PI;
        // The scatter widens as t grows: plus or minus 9 px at the centre, about 46.7 px at the
        // outer end.
        const double spread = ((rnd() % 1000) / 1000.0 - 0.5) * (18 + t * 6);
        // The radius grows linearly from 18 px at t 0 to about 294 px at t 4 pi; the 0.55 factor
        // on y flattens the spiral into an ellipse.
        const double r = 18 + t * 22;
        const double x = 400 + (r + spread) * std::cos(t + arm),
                     y = 300 + (r + spread) * std::sin(t + arm) * 0.55;
        // Hues run from 200 to 279.
        const int hue = 200 + static_cast<int>(rnd() % 80);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(hue % 360, 120, 255, 90));
        p.drawEllipse(QPointF(x, y), 1.3, 1.3);
    }
    Glow(p, {400, 300}, 110, QColor(255, 230, 180, 200));
    Glow(p, {400, 300}, 40, QColor(255, 255, 240, 255));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    // The dark copy offset 4 px right and down is drawn first and acts as a drop shadow under the
    // light title.
    p.setPen(QColor(0, 0, 0, 180));
    p.drawText(QRect(4, 444, 800, 90), Qt::AlignCenter, QStringLiteral("ORVANTA"));
    p.setPen(QColor(230, 240, 255));
    p.drawText(QRect(0, 440, 800, 90), Qt::AlignCenter, QStringLiteral("ORVANTA"));
    f.setPixelSize(22);
    f.setBold(false);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(f);
    p.setPen(QColor(150, 180, 230));
    p.drawText(QRect(0, 520, 800, 40), Qt::AlignCenter, QStringLiteral("V I E W E R"));
    return img;
}

// Creates the missing parent folders first. JPEG output gets quality 90, and everything else gets
// -1, Qt's default. On failure it prints the path and returns false instead of stopping.
bool Save(const QImage& img, const QString& path, const char* format = "PNG") {
    QDir().mkpath(QFileInfo(path).path());
    if (img.save(path, format, format[0] == 'J' ? 90 : -1)) return true;
    std::fprintf(stderr, "ovart: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // This must be set before QGuiApplication is constructed so no display is needed. The
    // application object itself is needed for QPainter text and fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ovart OUTDIR\n");
        return 2;
    }
    // Exit codes: 2 for a missing argument, 1 if any file failed, 0 otherwise.
    const QString out = QString::fromLocal8Bit(argv[1]);
    struct Item {
        const char* name;
        int w, h;
        Draw draw;
    };
    // Wraps a commodity function in the Draw signature, ignoring the size and capturing which
    // variant to draw.
    auto commodity = [](void (*fn)(QPainter&, bool), bool alt) {
        return Draw([fn, alt](QPainter& p, int, int) { fn(p, alt); });
    };
    const Item items[] = {
        {"SUN", 64, 64, Sun},
        {"NOVA", 64, 64, Nova},
        {"BLACK_HOLE", 64, 64, BlackHole},
        {"ALERT", 64, 64, Alert},
        {"TARGET", 64, 64, Target},
        {"SHIP_RUNABOUT", 128, 64, Runabout},
        {"SHIP_SCOUT", 128, 64, Scout},
        {"SHIP_TRANSPORT", 128, 64, Transport},
        {"SHIP_FRIGATE", 128, 64, Frigate},
        {"SHIP_CRUISER", 128, 64, Cruiser},
        {"SHIP_STARBASE", 128, 64, Starbase},
        {"KILLER_ROBOT", 128, 64, KillerRobot},
        {"SPACE_PLAGUE", 128, 64, SpacePlague},
        {"SENSOR_BUOY", 128, 64, SensorBuoy},
        {"SILVER_RINGED_STARBASE_STATION", 512, 256, Starbase},
        {"COMMODITY_CREDITS", 64, 64, commodity(Credits, false)},
        {"COMMODITY_METALS", 64, 64, commodity(Metals, false)},
        {"COMMODITY_FUEL", 64, 64, commodity(Fuel, false)},
        {"COMMODITY_FOOD", 64, 64, commodity(Food, false)},
        {"COMMODITY_SOLDIERS", 64, 64, commodity(Soldiers, false)},
        {"COMMODITY_COLONISTS", 64, 64, commodity(Colonists, false)},
        {"COMMODITY_CREDITS_ALT", 64, 64, commodity(Credits, true)},
        {"COMMODITY_METALS_ALT", 64, 64, commodity(Metals, true)},
        {"COMMODITY_FUEL_ALT", 64, 64, commodity(Fuel, true)},
        {"COMMODITY_FOOD_ALT", 64, 64, commodity(Food, true)},
        {"COMMODITY_SOLDIERS_ALT", 64, 64, commodity(Soldiers, true)},
        {"COMMODITY_COLONISTS_ALT", 64, 64, commodity(Colonists, true)},
    };
    // Uses &= rather than && so a failed file does not skip the rest; every file is attempted and
    // the result records whether any failed.
    bool ok = true;
    for (const Item& it : items)
        ok &= Save(Make(it.w, it.h, it.draw),
                   out + QStringLiteral("/sprites/SPR_") + it.name + QStringLiteral(".png"));
    ok &= Save(Make(32, 32, [](QPainter& p, int w, int h) { Cursor(p, w, h, QColor(255, 255, 255), false); }),
               out + QStringLiteral("/cursors/XHAIR1.png"));
    ok &= Save(Make(32, 32, [](QPainter& p, int w, int h) { Cursor(p, w, h, QColor(80, 255, 120), true); }),
               out + QStringLiteral("/cursors/XHAIR2.png"));
    ok &= Save(Splash(), out + QStringLiteral("/splash.jpg"), "JPG");
    // A dark rounded square inset 8 px with 48 px corners, the full-size sun over it, and a flat
    // ring 0.42 w by 0.16 h.
    const QImage icon = Make(256, 256, [](QPainter& p, int w, int h) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 14, 34));
        p.drawRoundedRect(QRectF(8, 8, w - 16, h - 16), 48, 48);
        Sun(p, w, h);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(150, 200, 255), 10));
        p.drawEllipse(QPointF(w / 2.0, h / 2.0), w * 0.42, h * 0.16);
    });
    ok &= Save(icon, out + QStringLiteral("/icon.png"));
    // The desktop's icon theme sizes (installed as hicolor/NxN/apps/orvanta-viewer.png).
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        ok &= Save(icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                   out + QStringLiteral("/icons/%1.png").arg(size));
    // Returns 1 if any single save failed, even though all the other files were still written.
    return ok ? 0 : 1;
}
