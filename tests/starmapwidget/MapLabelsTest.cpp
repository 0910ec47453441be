// The map's texts never overlap: the demo turn's first view and a large generated turn at
// several zooms, drawn with the default options; a text at the map's edge moves inside; a text
// left out shows over its object.

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "scene/ThreeDScene.h"
#include "session/GameState.h"
#include "session/TurnLoader.h"
#include "starmap/MapPainter.h"
#include "starmap/ThreeD.h"

using namespace ov;

namespace {

const char* const kDemoTurn = "map/Turns/OV001D3105P03A.OVT";

/// "a" and "b" for the first two drawn texts that share a pixel; empty when none do.
std::string FirstOverlap(const std::vector<TMapLabels::Drawn>& drawn) {
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            if (drawn[i].Box.Intersects(drawn[j].Box))
                return "\"" + *drawn[i].Text + "\" and \"" + *drawn[j].Text + "\"";
    return {};
}

struct Painted {
    std::vector<TMapLabels::Drawn> drawn;
    size_t dropped = 0;
};

/// Paints g at w x h (scale 0: as loaded) and returns what the texts did; overlays: with the
/// online lines and a note on the orders in the top right corner.
Painted PaintAt(GameState& g, int w, int h, float scale, bool everyLabel = false, bool overlays = false) {
    g.Map.FBackColor = 0;
    g.Map.ResizeTo(w, h);
    if (scale > 0) g.Map.FScale = scale;
    TMapOptions options;
    options.DrawEveryLabel = everyLabel;
    TMapInputs inputs;
    if (overlays) {
        inputs.OnlineStatus = "Online: signed in as Player 3";
        inputs.OrdersNote = "Changed since sent: not sent yet";
    }
    TSpriteBank bank(QStringLiteral("/nonexistent/"));
    TMapPainter painter(g, options, inputs, bank);
    QImage back(w, h, QImage::Format_ARGB32_Premultiplied);
    painter.Paint(back);
    Painted p{painter.Labels().DrawnLabels(), painter.Labels().DroppedLabels().size()};
    // The texts point into the painter's frame: keep copies.
    static std::vector<std::string> keep;
    keep.clear();
    keep.reserve(p.drawn.size());
    for (auto& d : p.drawn) d.Text = &keep.emplace_back(*d.Text);
    return p;
}

}  // namespace

TEST(MapLabels, TheDemoTurnsFirstViewAndCloserZoomsHaveNoOverlappingTexts) {
    for (float scale : {0.0f, 6.0f, 12.0f}) {
        GameState g;
        ASSERT_TRUE(LoadTurnFile(g, ovtest::DataPath(kDemoTurn).string()).Complete);
        g.SelectSystem(262);
        const Painted p = PaintAt(g, 1200, 750, scale);
        EXPECT_GT(p.drawn.size(), 5u) << scale;
        EXPECT_EQ(FirstOverlap(p.drawn), "") << "scale " << scale;
        for (const auto& d : p.drawn)
            EXPECT_TRUE(d.Box.Within(1200, 750)) << *d.Text << " at scale " << scale;
    }
    // Drawn as the layers put them, the first view has texts on top of each other.
    GameState g;
    ASSERT_TRUE(LoadTurnFile(g, ovtest::DataPath(kDemoTurn).string()).Complete);
    EXPECT_NE(FirstOverlap(PaintAt(g, 1200, 750, 0, true).drawn), "");
}

TEST(MapLabels, ALargeTurnAtThreeZoomsHasNoOverlappingTexts) {
    ovtest::TempDir dir;
    const std::string command = std::string(OVGEN_PATH) + " large " + dir.path().string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::path turn;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "Turns"))
        if (e.path().filename().string().ends_with("A.OVT")) turn = e.path();
    GameState g;
    ASSERT_TRUE(LoadTurnFile(g, turn.string()).Complete);
    // The fitted view (empire names and distances), and two zooms crowded with names; the
    // online lines and the note on the orders in the corner, which the map's texts avoid.
    for (float scale : {0.0f, 8.0f, 12.0f}) {
        const Painted p = PaintAt(g, 1600, 1000, scale, false, true);
        EXPECT_GT(p.drawn.size(), 30u) << scale;
        EXPECT_EQ(FirstOverlap(p.drawn), "") << "scale " << scale;
    }
}

TEST(MapLabels, ATextAtTheRightEdgeMovesInsideAndATextLeftOutShowsOverItsObject) {
    GameState g;
    ASSERT_TRUE(LoadTurnFile(g, ovtest::DataPath(kDemoTurn).string()).Complete);
    const Painted first = PaintAt(g, 800, 500, 12);
    // Widen the map so that the named object furthest right sits 30 pixels from the right
    // edge (the middle of the map moves by half the change).
    const TLoc3D* sys = nullptr;
    for (const auto& d : first.drawn)
        for (const auto* list : {&g.Map.FSystems, &g.Map.FUnits})
            for (const auto& s : *list)
                if ((d.Kind == TLabelKind::System || d.Kind == TLabelKind::Unit) && s->Text == *d.Text &&
                    s->SX > 420 && s->SX < 780 && (!sys || s->SX > sys->SX))
                    sys = s.get();
    ASSERT_NE(sys, nullptr);
    const std::string name = sys->Text;
    const int width = 2 * (sys->SX - 370);
    ASSERT_GT(width, 100);
    auto find = [&](const Painted& p) -> const TMapLabels::Drawn* {
        for (const auto& d : p.drawn)
            if (*d.Text == name) return &d;
        return nullptr;
    };
    const Painted asPut = PaintAt(g, width, 500, 12, true);
    ASSERT_NE(find(asPut), nullptr);
    EXPECT_GT(find(asPut)->Box.Right(), width) << "the name's own place is cut by the edge";
    const Painted placed = PaintAt(g, width, 500, 12);
    ASSERT_NE(find(placed), nullptr) << name;
    EXPECT_TRUE(find(placed)->Box.Within(width, 500));
    EXPECT_LE(find(placed)->Box.Right(), sys->SX);

    // The widget: a text that found no room is the tool tip over its object.
    TMapOptions options;
    TSpriteBank bank(QStringLiteral("/nonexistent/"));
    TThreeD map(g, options, nullptr, bank);
    map.StopTimers();
    map.resize(400, 250);
    g.Map.FScale = 4;
    map.Paint();
    const auto dropped = map.Painter().Labels().DroppedLabels();
    ASSERT_FALSE(dropped.empty());
    const TLabelBox& a = dropped.front().Anchor;
    const QPoint at(a.X + a.W / 2, a.Y + a.H / 2);
    EXPECT_TRUE(map.HiddenLabelsAt(at.x(), at.y()).contains(QString::fromStdString(*dropped.front().Text)));
    EXPECT_EQ(map.HiddenLabelsAt(-50, -50), "");
    map.show();
    QTest::mouseMove(&map, at);
    EXPECT_TRUE(QToolTip::text().contains(QString::fromStdString(*dropped.front().Text)))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
}
