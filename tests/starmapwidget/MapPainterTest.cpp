// Pixel-level rules of the map painter, on small scenes with plain square sprites so that
// every drawn sprite shows its exact box.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "scene/ThreeDScene.h"
#include "session/GameState.h"
#include "starmap/MapPainter.h"
#include "starmap/MapPicking.h"

using namespace ov;

namespace {

constexpr int kW = 400, kH = 400;

struct MapFixture : ::testing::Test {
    QTemporaryDir dir;
    GameState g;
    TMapOptions options;
    TMapInputs inputs;
    std::unique_ptr<TSpriteBank> bank;
    QImage back{kW, kH, QImage::Format_ARGB32_Premultiplied};

    void SetUp() override {
        // Opaque squares: white sun, red transport, green runabout.
        Sprite("sun", Qt::white);
        Sprite("ship-transport", Qt::red);
        Sprite("ship-runabout", Qt::green);
        bank = std::make_unique<TSpriteBank>(dir.path() + "/", ":/none/");
        g.PlayerNum = 3;
        ThreeDScene& m = g.Map;
        m.FBackColor = 0;
        m.ResizeTo(kW, kH);
        m.FObs = TLoc3D(0, 0, 2000, "", 0, 0, 0, 0, TPointType::ptGeneric);
        options.ShowStarfield = false;
        options.ShowEmpires = false;
    }
    void Sprite(const char* name, QColor c) {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(dir.path() + "/" + name + ".png"));
    }
    TMapPainter::Errors Paint(TMapPainter& p) { return p.Paint(back); }
    QColor At(int x, int y) const { return back.pixelColor(x, y); }
    /// Box of the pixels of colour c within r.
    QRect BoxOf(QColor c, QRect r = QRect(0, 0, kW, kH)) const {
        QRect box;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (back.pixelColor(x, y) == c) box |= QRect(x, y, 1, 1);
        return box;
    }
    TLoc3D Projected(int32_t x, int32_t y, int32_t z) {
        TLoc3D p(x, y, z, "", 0, 0, 0, 0, TPointType::ptGeneric);
        g.Map.Transform(p);
        return p;
    }
};

}  // namespace

TEST(MapSizes, FollowTheZoom) {
    struct Case {
        float s;
        int font, szUnit, commodity;
        double iconScale;
        int offset, tolerance;
    } cases[] = {
        {1, 5, 6, 18, 1.5, 12, 8},
        {5, 6, 12, 18, 1.5, 12, 8},  // rounded 4.5 is 4, limited to 5, then the 5..6 rule
        {6, 5, 15, 20, 1.5, 12, 8},
        {10, 9, 21, 25, 2.0, 16, 10},
        {30, 9, 54, 40, 6.0, 48, 30},  // above 20 the sun size is not limited
    };
    for (const Case& c : cases) {
        const TMapSizes z = MapSizesFor(c.s);
        EXPECT_EQ(z.FontSz, c.font) << c.s;
        EXPECT_EQ(z.SzUnit, c.szUnit) << c.s;
        EXPECT_EQ(z.CommoditySpriteSize, c.commodity) << c.s;
        EXPECT_DOUBLE_EQ(z.IconScale, c.iconScale) << c.s;
        EXPECT_EQ(z.UnitIconOffset, c.offset) << c.s;
        EXPECT_EQ(z.UnitHitTolerance, c.tolerance) << c.s;
    }
}

TEST_F(MapFixture, OriginMarkerAtTheProjectedCentre) {
    g.Map.FCen = TLoc3D(7, -4, 0, "", 0, 0, 0, 0, TPointType::ptGeneric);
    g.Map.FScale = 3;
    const TLoc3D o = Projected(0, 0, 0);
    ASSERT_NE(o.SX, kW / 2);
    TMapPainter p(g, options, inputs, *bank);
    Paint(p);
    EXPECT_EQ(At(o.SX, o.SY), QColor(255, 0, 0));
    EXPECT_EQ(BoxOf(QColor(255, 0, 0)).center(), QPoint(o.SX, o.SY));
    EXPECT_EQ(At(o.SX + 8, o.SY), QColor(0, 0, 0));
}

TEST_F(MapFixture, SystemsBelowDepth20AreNotDrawnAndFarOnesAreSmaller) {
    // At XRot 45 the depth order uses the half turn: depth = -x. Anchors at x = 0 and -100 fix
    // the range, so a system at x = -19 has DepthPct 19 and one at -20 has 20.
    ThreeDScene& m = g.Map;
    m.XRot = 45;
    m.FScale = 10;  // SzUnit 21
    m.AddSystem(0, -15, 0, "far", 0xC0C0C0, 1, 1, 0, TPointType::ptSystem);
    m.AddSystem(-100, -15, 0, "near", 0xC0C0C0, 1, 2, 0, TPointType::ptSystem);
    struct Case {
        int32_t x;
        int size;  // 0: not drawn
    } cases[] = {{-19, 0}, {-20, 15}, {-35, 18}, {-50, 21}};
    for (const Case& c : cases) {
        while (m.FSystems.size() > 2) m.FSystems.pop_back();
        m.AddSystem(c.x, 5, 0, "test", 0xC0C0C0, 1, 3, 0, TPointType::ptSystem);
        m.DetermineStackingOrder();
        ASSERT_EQ(m.Stack.TableFor(45).pct.back(), 100);
        TMapPainter p(g, options, inputs, *bank);
        Paint(p);
        const TLoc3D s = Projected(c.x, 5, 0);
        const QRect box = BoxOf(Qt::white, QRect(s.SX - 30, s.SY - 30, 60, 60));
        if (c.size == 0) {
            EXPECT_TRUE(box.isNull()) << c.x;
        } else {
            EXPECT_EQ(box, QRect(s.SX - c.size / 2, s.SY - c.size / 2, c.size, c.size)) << c.x;
        }
    }
}

TEST_F(MapFixture, APictureForA2xScreenHasEverythingAtTwiceThePlaceAndSize) {
    // The same scene at 1x and on a picture of twice the pixels with device pixel ratio 2: the
    // sprite lands at twice the place and size, drawn from the image at its finer size (not a
    // 1x picture blown up), and the origin marker at twice the place.
    ThreeDScene& m = g.Map;
    m.XRot = 45;  // depth = -x, as above
    m.FScale = 10;
    m.AddSystem(0, -15, 0, "far", 0xC0C0C0, 1, 1, 0, TPointType::ptSystem);
    m.AddSystem(-100, -15, 0, "near", 0xC0C0C0, 1, 2, 0, TPointType::ptSystem);
    m.AddSystem(-50, 5, 0, "test", 0xC0C0C0, 1, 3, 0, TPointType::ptSystem);
    m.DetermineStackingOrder();
    TMapPainter p1(g, options, inputs, *bank);
    Paint(p1);
    const QRect sun1 = BoxOf(Qt::white), origin1 = BoxOf(QColor(255, 0, 0));
    ASSERT_FALSE(sun1.isNull());
    ASSERT_FALSE(origin1.isNull());

    back = QImage(2 * kW, 2 * kH, QImage::Format_ARGB32_Premultiplied);
    back.setDevicePixelRatio(2);
    TMapPainter p2(g, options, inputs, *bank);
    Paint(p2);
    EXPECT_EQ(back.size(), QSize(2 * kW, 2 * kH));
    const QRect all(0, 0, 2 * kW, 2 * kH);
    const QRect sun2 = BoxOf(Qt::white, all), origin2 = BoxOf(QColor(255, 0, 0), all);
    const auto twice = [](QRect r) { return QRect(2 * r.x(), 2 * r.y(), 2 * r.width(), 2 * r.height()); };
    EXPECT_EQ(sun2, twice(sun1));
    // The marker's lines are drawn by QPainter at the finer resolution: same place.
    EXPECT_LE((origin2.center() - twice(origin1).center()).manhattanLength(), 2);
}

TEST_F(MapFixture, UnitsAtOnePlaceAreDrawnOnceWithATickEach) {
    ThreeDScene& m = g.Map;
    m.FScale = 5;  // IconScale 1.5: a transport is 30 x 22
    m.AddUnit(20, 10, 0, "Hauler", 0, 2, 101, 3);
    m.AddUnit(20, 10, 0, "Skiff", 0, 5, 102, 3);
    m.DetermineStackingOrder();
    const TLoc3D u = Projected(20, 10, 0);
    TMapPainter p(g, options, inputs, *bank);

    Paint(p);
    EXPECT_EQ(At(u.SX, u.SY), QColor(Qt::red)) << "the first unit of the stack";
    // Ticks: two 5-pixel lines at cx - 3 and cx, from cy + H div 2 (H = 22 for the transport).
    const int y0 = u.SY + 11;
    for (int y = y0; y < y0 + 5; ++y) {
        EXPECT_EQ(At(u.SX - 3, y), QColor(Qt::white)) << y;
        EXPECT_EQ(At(u.SX, y), QColor(Qt::white)) << y;
        EXPECT_NE(At(u.SX + 3, y), QColor(Qt::white)) << y;
        EXPECT_NE(At(u.SX - 6, y), QColor(Qt::white)) << y;
    }
    EXPECT_NE(At(u.SX, y0 + 5), QColor(Qt::white));

    m.FUnits[1]->SetDataBit(dbSelected);
    Paint(p);
    EXPECT_EQ(At(u.SX, u.SY), QColor(Qt::green)) << "the selected unit of the stack";
    // The runabout is smaller (class 1: H = 14), so the ticks move up.
    EXPECT_EQ(At(u.SX, u.SY + 7), QColor(Qt::white));
}

// The paint skips what lies off the map, but a system off the map keeps the screen point the
// view gives it (the pointer is tested against it), and one that scrolls onto the map is drawn.
TEST_F(MapFixture, SystemsOffTheMapKeepTheirScreenPointsAndComeBackWhenPanned) {
    ThreeDScene& m = g.Map;
    m.XRot = 45;  // depth -x: both at the same depth, z to the right
    m.FScale = 5;
    m.AddSystem(0, 0, 0, "Here", 0xC0C0C0, 1, 1, 0, TPointType::ptSystem);
    m.AddSystem(0, 0, 300, "Far east", 0xC0C0C0, 1, 2, 0, TPointType::ptSystem);
    m.DetermineStackingOrder();
    TMapPainter p(g, options, inputs, *bank);
    Paint(p);
    const TLoc3D east = Projected(0, 0, 300);
    ASSERT_GT(east.SX, kW);
    EXPECT_EQ(m.FSystems[1]->SX, east.SX);
    EXPECT_EQ(m.FSystems[1]->SY, east.SY);
    EXPECT_EQ(SystemAt(m, east.SX, east.SY), 2);

    m.SetCenterLocAt(0, 0, 300);
    Paint(p);
    const TLoc3D now = Projected(0, 0, 300);
    EXPECT_EQ(BoxOf(Qt::white, QRect(now.SX - 20, now.SY - 20, 40, 40)),
              QRect(now.SX - 6, now.SY - 6, 12, 12));  // SzUnit 12 at zoom 5
}

// A map with more systems on it than room for their suns at the smallest size shows each plain
// system as the middle 2 x 2 pixels of its sun; a selected one keeps its ring; with fewer
// systems the same view draws whole suns.
TEST_F(MapFixture, ACrowdedMapDrawsItsSystemsAsPoints) {
    ThreeDScene& m = g.Map;
    m.XRot = 45;     // depth -x: every system of the plane x = 0 is at the same depth
    m.FScale = 0.5;  // suns at their smallest, 6 pixels; 8 galaxy units are 4 pixels
    const auto fill = [&](int half) {
        m.Reset();
        int32_t id = 1;
        for (int y = -half; y < half; ++y)
            for (int z = -half; z < half; ++z)
                m.AddSystem(0, 8 * y, 8 * z, "", 0xC0C0C0, 1, id++, 0, TPointType::ptSystem);
        m.DetermineStackingOrder();
    };
    const TLoc3D mid = Projected(0, 80, 80), next = Projected(0, 88, 88);  // clear of the origin
    ASSERT_EQ(next.SX - mid.SX, 4);
    ASSERT_EQ(next.SY - mid.SY, 4);
    const QRect around(mid.SX - 2, mid.SY - 2, 4, 4), core(mid.SX - 1, mid.SY - 1, 2, 2);

    fill(50);  // 10,000 systems, the whole map: 16 pixels each, a sun is 36
    TMapPainter p(g, options, inputs, *bank);
    Paint(p);
    EXPECT_EQ(BoxOf(Qt::white, around), core);
    EXPECT_EQ(At(mid.SX + 1, mid.SY + 1), QColor(Qt::black));

    m.FSystems[static_cast<size_t>(m.FindSystemRecByID(6061))]->SetDataBit(dbSelected);  // at (0, 80, 80)
    Paint(p);
    const QRect ringed = BoxOf(Qt::white, around);
    EXPECT_TRUE(ringed.contains(core) && ringed != core) << "the ring round the point";

    fill(12);  // 576 systems
    Paint(p);
    EXPECT_EQ(BoxOf(Qt::white, QRect(mid.SX - 3, mid.SY - 3, 6, 6)), QRect(mid.SX - 3, mid.SY - 3, 6, 6));
}

// A unit the last paint did not draw (zoomed out, or hidden) is not found under the pointer at
// the place it was drawn before, nor at the corner where a never drawn unit would sit.
TEST_F(MapFixture, UnitsNotDrawnAreNotUnderThePointer) {
    ThreeDScene& m = g.Map;
    m.FScale = 5;
    m.AddUnit(20, 10, 0, "Hauler", 0, 2, 101, 3);
    m.AddUnit(-20, 10, 0, "Skiff", 0, 5, 102, 3);
    m.DetermineStackingOrder();
    TMapPainter p(g, options, inputs, *bank);
    Paint(p);
    const TLoc3D u = Projected(20, 10, 0);
    ASSERT_EQ(UnitAt(m, u.SX, u.SY), 101);

    m.FScale = 2;  // units are not drawn below scale 3
    Paint(p);
    for (const QPoint at : {QPoint(u.SX, u.SY), QPoint(0, 0), QPoint(2, 2)})
        EXPECT_EQ(UnitAt(m, at.x(), at.y()), 0) << at.x() << "," << at.y();
}

TEST_F(MapFixture, UnitTypeWithoutSpriteIsAQuestionMark) {
    ThreeDScene& m = g.Map;
    m.FScale = 5;
    m.AddUnit(-20, 0, 0, "", 0, 99, 7, 3);
    m.DetermineStackingOrder();
    const TLoc3D u = Projected(-20, 0, 0);
    TMapPainter p(g, options, inputs, *bank);
    Paint(p);
    const QRect area(u.SX - 12, u.SY - 12, 24, 30);
    const QRect white = BoxOf(Qt::white, area);
    ASSERT_FALSE(white.isNull());
    EXPECT_GE(white.left(), u.SX - 2);
    EXPECT_GE(white.top(), u.SY - 3);
    // No glow and no sprite: every painted pixel is a shade of grey (the text).
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = At(x, y);
            EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
        }
}

TEST_F(MapFixture, MoveLineMarchesFromTheDestination) {
    ThreeDScene& m = g.Map;
    m.FScale = 2;
    m.AddLine(-50, 30, 0, 50, 30, 0, 9, clr::White, TLineType::MoveLine, "", 0);
    options.ShowStatsUnitMoves = false;
    TMapPainter p(g, options, inputs, *bank);
    p.AnimPhase = 3;  // becomes 0 at the start of the paint
    Paint(p);
    const TLoc3D& P2 = m.FLines[0]->Loc3D2;
    const int x = P2.SX, y = P2.SY;
    ASSERT_GT(x - m.FLines[0]->Loc3D1.SX, 100);
    EXPECT_EQ(At(x + 1, y), QColor(Qt::black)) << "nothing beyond the destination";
    // Used pixels 1..4 have phases 1, 2, 3, 0: red block, grey, grey, yellow block.
    EXPECT_EQ(At(x - 1, y), QColor(Qt::red));
    EXPECT_EQ(At(x, y + 1), QColor(Qt::red));
    EXPECT_EQ(At(x - 3, y), QColor(128, 128, 128));
    EXPECT_EQ(At(x - 3, y + 1), QColor(Qt::black));
    EXPECT_EQ(At(x - 5, y), QColor(128, 128, 128));
    EXPECT_EQ(At(x - 7, y), QColor(Qt::yellow));
    EXPECT_EQ(At(x - 6, y + 1), QColor(Qt::yellow));
    EXPECT_EQ(At(x - 9, y), QColor(Qt::red));

    // The next paint moves the pattern on by one used pixel.
    Paint(p);
    EXPECT_EQ(At(x - 1, y), QColor(128, 128, 128));
    EXPECT_EQ(At(x - 7, y), QColor(Qt::red));
}

TEST_F(MapFixture, BreadcrumbWhoseEndsMeetIsNotDrawn) {
    ThreeDScene& m = g.Map;
    m.FCen = TLoc3D(10000, 10000, 0, "", 0, 0, 0, 0, TPointType::ptGeneric);  // origin marker out of the way
    struct Case {
        float scale;
        bool drawn;
    } cases[] = {{0.01f, false}, {3, true}};
    m.AddLine(10000, 10000, 0, 10010, 10000, 0, 5, 0x808080, TLineType::BreadcrumbLine, "", 0);
    for (const Case& c : cases) {
        m.FScale = c.scale;
        TMapPainter p(g, options, inputs, *bank);
        Paint(p);
        const TLoc3D& P1 = m.FLines[0]->Loc3D1;
        EXPECT_EQ(P1.SX == m.FLines[0]->Loc3D2.SX, !c.drawn);
        EXPECT_EQ(At(P1.SX, P1.SY) == QColor(Qt::white), c.drawn) << c.scale;
    }
}

TEST_F(MapFixture, LinkLinesAreNeverDrawnAndPlainTransfersUseTheirColours) {
    ThreeDScene& m = g.Map;
    m.FScale = 2;
    m.AddLine(-40, 30, 0, 40, 30, 0, 1, clr::White, TLineType::LinkLine, "", 0);
    m.AddLine(-40, 60, 0, 40, 60, 0, 1, clr::White, TLineType::XFerLineRecur, "", 2);
    options.ShowStatsSystemLinks = true;
    options.TransfersShowObjects = false;
    TMapPainter p(g, options, inputs, *bank);
    Paint(p);
    const TLoc3D link = Projected(0, 30, 0), xfer = Projected(0, 60, 0);
    EXPECT_TRUE(BoxOf(Qt::white, QRect(0, link.SY - 3, kW, 7)).isNull());
    const TColor navy30 = LightenColor(clr::Navy, 30);
    const QRect plain =
        BoxOf(QColor(RedOf(navy30), GreenOf(navy30), BlueOf(navy30)), QRect(0, xfer.SY - 3, kW, 7));
    EXPECT_GT(plain.width(), 150);
}

// Short lines wholly on the picture are written from a table of the walker's steps, longer ones
// straight into the picture: both must be the walker's pixels.
TEST(MapCanvas, DottedLinesOnThePictureAreTheWalkersPixels) {
    QTemporaryDir dir;
    TSpriteBank bank(dir.path() + "/", ":/none/");
    TMapCanvas canvas(bank);
    QImage drawn(80, 80, QImage::Format_ARGB32_Premultiplied), expected = drawn.copy();
    const auto argb = [](TColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); };
    for (int dx = -20; dx <= 20; ++dx)
        for (int dy = -20; dy <= 20; ++dy) {
            canvas.Begin(drawn, clr::Black);
            canvas.DottedLine(40, 40, 40 + dx, 40 + dy, clr::Yellow, clr::Grey);
            canvas.End();
            expected.fill(argb(clr::Black));
            WalkLine(40, 40, 40 + dx, 40 + dy, 80, 80, [&](int64_t k, int x, int y) {
                expected.setPixel(x, y, argb((k & 2) ? clr::Grey : clr::Yellow));
            });
            ASSERT_EQ(drawn, expected) << dx << ", " << dy;
        }
}

TEST(DiscStamps, FillTheSamePixelsAsThePainter) {
    TDiscStamps stamps;
    const int sizes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                         12, 13, 15, 16, 21, 22, 33, 34, 47, 64, 95, 96};
    for (int w : sizes)
        for (int h : {w, w + 1, w / 2 + 3}) {
            if (h > 96) continue;
            const int cw = w + 48, ch = h + 48;
            // Inside the canvas, and cut by each of its edges and corners.
            const QPoint places[] = {{12, 12},         {23, 17},         {-w / 2, 20},
                                     {20, -h / 2 - 1}, {cw - w / 2, 9},  {7, ch - h / 2 + 1},
                                     {-1, -1},         {cw - w, ch - h}, {-w - 1, 10},
                                     {cw, ch},         {cw - w / 3, -2}, {-3, ch - h / 3}};
            for (const QPoint at : places) {
                QImage expected(cw, ch, QImage::Format_ARGB32_Premultiplied);
                expected.fill(0xFF000000u);
                QImage stamped = expected.copy();
                {
                    QPainter p(&expected);
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0x40, 0x80, 0xC0));
                    p.drawEllipse(QRectF(at.x(), at.y(), w, h));
                }
                ASSERT_TRUE(stamps.Fill(stamped.bits(), stamped.bytesPerLine(), stamped.width(),
                                        stamped.height(), at.x(), at.y(), w, h, 0xFF4080C0u));
                EXPECT_EQ(stamped, expected) << w << " x " << h << " at " << at.x() << ", " << at.y();
            }
        }
    // Too large: QPainter has to draw it, and nothing is drawn.
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0xFF000000u);
    const QImage before = canvas.copy();
    EXPECT_FALSE(stamps.Fill(canvas.bits(), canvas.bytesPerLine(), 200, 200, 20, 20, 97, 20, 0xFFFFFFFFu));
    EXPECT_FALSE(stamps.Fill(canvas.bits(), canvas.bytesPerLine(), 200, 200, 20, 20, -1, 20, 0xFFFFFFFFu));
    EXPECT_EQ(canvas, before);
}

TEST_F(MapFixture, ValuesReadFromTheRecordsFollowTheirLinesFromFrameToFrame) {
    // The painter reads the range ring's radius and the empire names from the records before
    // each frame; one painter sees a line changed between its frames.
    ThreeDScene& m = g.Map;
    m.FScale = 3;
    options.SystemsScanners = true;
    options.ShowControlRegions = false;
    m.XRot = 45;  // depth = -x: the two anchors put the own system near
    m.AddSystem(-50, 5, 0, "home", 0xC0C0C0, 1, 1, 3, TPointType::ptSystem);
    m.AddSystem(0, -15, 0, "far", 0xC0C0C0, 1, 2, 0, TPointType::ptSystem);
    m.AddSystem(-100, -15, 0, "near", 0xC0C0C0, 1, 3, 0, TPointType::ptSystem);
    m.DetermineStackingOrder();
    g.SystemList.Append("3|-50|5|0|1|home|1|0|0|1|0|0|0|0|0");
    TMapPainter p(g, options, inputs, *bank);
    const QColor ring(128, 128, 128);
    Paint(p);
    EXPECT_TRUE(BoxOf(ring).isNull());
    g.SystemList.SetLine(0, "3|-50|5|0|1|home|1|0|0|1|0|0|0|40|0");
    Paint(p);
    const TLoc3D s = Projected(-50, 5, 0);
    const int r = std::abs(s.SY - Projected(-50, 45, 0).SY);
    ASSERT_GT(r, 20);
    EXPECT_EQ(BoxOf(ring).center(), QPoint(s.SX, s.SY));
    EXPECT_NEAR(BoxOf(ring).width(), 2 * r + 1, 1);
}

// The far suns of a crowded map drawn as points by two threads, each into half the rows, as by
// one.
TEST_F(MapFixture, TwoThreadsDrawTheSunsAsPointsAsOne) {
    ThreeDScene& m = g.Map;
    m.XRot = 45;
    m.FScale = 0.3f;
    options.SystemsLabels = false;
    std::mt19937 rnd(11);
    std::uniform_int_distribution<int32_t> coord(-700, 700);
    for (int32_t id = 1; id <= 20000; ++id)
        m.AddSystem(coord(rnd), coord(rnd), coord(rnd), "", id % 4 ? 0xC0C0C0 : clr::Red, 1 + id % 3, id,
                    id % 5, TPointType::ptSystem);
    m.DetermineStackingOrder();
    const auto paint = [&](size_t twoThreadsFrom) {
        TMapPainter p(g, options, inputs, *bank);
        p.TwoThreadsFrom = twoThreadsFrom;
        EXPECT_TRUE(Paint(p).Layers.empty());
        return back.copy();
    };
    const QImage one = paint(std::numeric_limits<size_t>::max());
    EXPECT_TRUE(paint(16384) == one) << "the pictures differ";
    // Points there are, in both halves.
    EXPECT_NE(BoxOf(QColor(Qt::white), QRect(0, 0, kW, kH / 2 - 2)), QRect());
    EXPECT_NE(BoxOf(QColor(Qt::white), QRect(0, kH / 2 + 2, kW, kH / 2 - 2)), QRect());
}

// A scene of more objects and lines than one thread projects is projected on two, and its
// regions, lines and points drawn by two, each into half the rows: the picture and the screen
// points it leaves are those of one thread, also for the points only the scene's exact
// projection can place (on the observer's plane), for lines of every kind across both halves
// with their captions, and where some regions are too large to stamp.
TEST_F(MapFixture, TwoThreadsPaintALargeSceneExactlyAsOne) {
    ThreeDScene& m = g.Map;
    m.XRot = 45;  // depth -x
    m.FScale = 0.3f;
    std::mt19937 rnd(7);
    std::uniform_int_distribution<int32_t> coord(-700, 700);
    for (int32_t id = 1; id <= 20000; ++id)
        m.AddSystem(coord(rnd), coord(rnd), coord(rnd), "", id % 4 ? 0xC0C0C0 : clr::Red, 1 + id % 3, id,
                    id % 5, TPointType::ptSystem);
    for (int32_t id = 1; id <= 3000; ++id)
        m.AddUnit(coord(rnd), coord(rnd), coord(rnd), "", clr::White, 1 + id % 2, id, 3);
    for (int i = 0; i < 20000; ++i) {
        const int32_t x = coord(rnd), y = coord(rnd), z = coord(rnd);
        m.AddLine(x, y, z, x + coord(rnd) / 20, y + coord(rnd) / 20, z, 0, 0x808080,
                  TLineType::BreadcrumbLine, "", 0);
    }
    options.ShowBorder = options.ShowSupplyLines = true;
    options.SystemsLabels = false;  // the far suns are points
    inputs.JumpRangeClass = [](int32_t uid, int32_t distance) { return 1 + (uid + distance) % 3; };
    const TLineType kinds[] = {TLineType::MoveLine,     TLineType::JumpLine,   TLineType::NewJumpLine,
                               TLineType::SupplyLine,   TLineType::XFerLine,   TLineType::XFerLineRecur,
                               TLineType::BoundaryLine, TLineType::NewMoveLine};
    for (int i = 0; i < 400; ++i)
        m.AddLine(coord(rnd), coord(rnd), coord(rnd), coord(rnd), coord(rnd), coord(rnd), i, 0x40C040,
                  kinds[i % std::size(kinds)], i % 3 ? "" : "edge", 0);
    // Near the observer's plane, where the fast projection gives up.
    int32_t id = 30000;
    const TProjection view(m);
    int exactOnly = 0;
    for (int32_t a = -20000; a <= 20000; ++a)
        for (const Place3 at : {Place3{a, 5, 5}, Place3{5, 5, a}}) {
            int32_t sx, sy;
            if (view.Fast(at[0], at[1], at[2], sx, sy)) continue;
            ++exactOnly;
            m.AddSystem(at[0], at[1], at[2], "", clr::Red, 1, id++, 0, TPointType::ptSystem);
            m.AddLine(at[0], at[1], at[2], 0, 0, 0, 0, 0x808080, TLineType::BreadcrumbLine, "", 0);
        }
    ASSERT_GT(exactOnly, 0);
    m.DetermineStackingOrder();
    ASSERT_GT(m.FSystems.size() + m.FUnits.size(), 16384u);

    const auto paint = [&](size_t twoThreadsFrom) {
        for (const auto* list : {&m.FSystems, &m.FUnits})
            for (const auto& o : *list) o->SX = o->SY = -12345;
        for (const auto& l : m.FLines) l->Loc3D1.SX = l->Loc3D2.SY = -12345;
        TMapPainter p(g, options, inputs, *bank);
        p.TwoThreadsFrom = twoThreadsFrom;
        EXPECT_TRUE(Paint(p).Layers.empty());
        std::vector<int32_t> points;
        for (const auto* list : {&m.FSystems, &m.FUnits})
            for (const auto& o : *list) points.insert(points.end(), {o->SX, o->SY});
        for (const auto& l : m.FLines) points.insert(points.end(), {l->Loc3D1.SX, l->Loc3D2.SY});
        return std::make_pair(back.copy(), points);
    };
    for (const float zoom : {0.3f, 2.5f}) {
        m.FScale = zoom;
        const auto one = paint(std::numeric_limits<size_t>::max());
        const auto two = paint(16384);
        EXPECT_TRUE(two.first == one.first) << "the pictures differ at zoom " << zoom;
        EXPECT_EQ(two.second, one.second) << "at zoom " << zoom;
    }
}
