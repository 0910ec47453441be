#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "starmap/LabelPlacer.h"

using namespace ov;

namespace {

/// A w x h text right of a 10 x 10 object at (x, y), as the systems layer puts its names.
TLabelRequest NameOf(int x, int y, int w, int h, uint8_t tier = 1) {
    return {{x + 12, y - 4, w, h}, {x, y, 10, 10}, tier, false};
}

}  // namespace

TEST(LabelPlacer, TheFirstInPriorityKeepsItsPlaceAndTheOtherMovesBesideItsObject) {
    // Two objects 4 pixels apart: their names at the same place would overlap.
    struct Case {
        const char* what;
        uint8_t tierA, tierB;
        bool aKeeps;
    } cases[] = {
        {"lower tier first", 0, 1, true},
        {"higher tier later", 2, 1, false},
        {"same tier: the later (nearer) one first", 1, 1, false},
    };
    for (const Case& c : cases) {
        TLabelPlacer placer;
        const std::vector<TLabelRequest> r = {NameOf(100, 100, 50, 12, c.tierA),
                                              NameOf(100, 104, 50, 12, c.tierB)};
        const auto& got = placer.Place(r, 400, 300);
        ASSERT_FALSE(got[0].Empty()) << c.what;
        ASSERT_FALSE(got[1].Empty()) << c.what;
        EXPECT_FALSE(got[0].Intersects(got[1])) << c.what;
        const size_t keeper = c.aKeeps ? 0 : 1, mover = 1 - keeper;
        EXPECT_EQ(got[keeper], r[keeper].Preferred) << c.what;
        EXPECT_NE(got[mover], r[mover].Preferred) << c.what;
        // The moved text stays next to its object.
        const TLabelBox& a = r[mover].Anchor;
        EXPECT_TRUE(got[mover].Intersects({a.X - 60, a.Y - 20, a.W + 120, a.H + 40})) << c.what;
    }
}

TEST(LabelPlacer, ATextAtTheEdgeMovesInsideTheMap) {
    TLabelPlacer placer;
    // Right edge: the name would run off; it goes left of its object. Top edge: an empire name
    // above its point goes beside it. Corner: a long text goes left and up.
    const std::vector<TLabelRequest> r = {
        NameOf(380, 150, 60, 12),
        {{150, -10, 80, 24}, {187, 20, 6, 6}, 4, false},
        {{395, 290, 300, 14}, {390, 285, 6, 6}, 1, false},
    };
    const auto& got = placer.Place(r, 400, 300);
    for (size_t i = 0; i < r.size(); ++i) {
        ASSERT_FALSE(got[i].Empty()) << i;
        EXPECT_TRUE(got[i].Within(400, 300)) << i << ": " << got[i].X << "," << got[i].Y;
    }
    EXPECT_LT(got[0].Right(), r[0].Anchor.X);
    EXPECT_TRUE(got[1].Intersects({150, 0, 100, 50}));
    EXPECT_LT(got[2].Right(), r[2].Anchor.X);
}

TEST(LabelPlacer, ATextWithNoFreePlaceIsLeftOutAndFixedTextsAlwaysStay) {
    TLabelPlacer placer;
    // A fixed text covering the whole small map, asked for last: it still goes first, and the
    // object's name finds no room.
    const std::vector<TLabelRequest> r = {NameOf(40, 40, 30, 10), {{0, 0, 120, 100}, {0, 0, 1, 1}, 0, true}};
    const auto& got = placer.Place(r, 120, 100);
    EXPECT_TRUE(got[0].Empty());
    EXPECT_EQ(got[1], r[1].Preferred);
    EXPECT_EQ(placer.Order(), (std::vector<uint32_t>{1, 0}));
}

TEST(LabelPlacer, AnObjectOffTheMapKeepsItsTextWhereItsLayerPutsIt) {
    TLabelPlacer placer;
    const std::vector<TLabelRequest> r = {
        {{-30, 50, 60, 12}, {-50, 50, 10, 10}, 1, false},  // free: drawn cut, never pulled in
        {{50, 50, 60, 12}, {60, 70, 10, 10}, 0, false},    // takes the place of the next one
        {{60, 52, 60, 12}, {-50, 52, 10, 10}, 1, false},   // taken: left out, not moved
    };
    const auto& got = placer.Place(r, 400, 300);
    EXPECT_EQ(got[0], r[0].Preferred);
    EXPECT_EQ(got[1], r[1].Preferred);
    EXPECT_TRUE(got[2].Empty());
}

// Many texts on a crowded map, some across cell borders and edges: no two placed ones share a
// pixel, and every placed one whose object is on the map lies within it.
TEST(LabelPlacer, CrowdedMapsNeverOverlap) {
    std::mt19937 rnd(7);
    for (int round = 0; round < 20; ++round) {
        const int w = 200 + round * 37, h = 150 + round * 23;
        std::uniform_int_distribution<int> x(-20, w + 20), y(-20, h + 20), tw(5, 120), th(8, 30), tier(0, 5);
        std::vector<TLabelRequest> r;
        for (int i = 0; i < 400; ++i) {
            const int ax = x(rnd), ay = y(rnd);
            r.push_back({{ax + 8, ay - 6, tw(rnd), th(rnd)},
                         {ax - 4, ay - 4, 8, 8},
                         static_cast<uint8_t>(tier(rnd)),
                         false});
        }
        TLabelPlacer placer;
        const auto& got = placer.Place(r, w, h);
        int placed = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i].Empty()) continue;
            ++placed;
            const TLabelBox& a = r[i].Anchor;
            const int cx = a.X + a.W / 2, cy = a.Y + a.H / 2;
            if (cx >= 0 && cx <= w && cy >= 0 && cy <= h && r[i].Preferred.W <= w) {
                EXPECT_TRUE(got[i].Within(w, h)) << round << "/" << i;
            }
            for (size_t j = i + 1; j < got.size(); ++j)
                ASSERT_FALSE(!got[j].Empty() && got[i].Intersects(got[j]))
                    << round << ": " << i << " and " << j;
        }
        EXPECT_GT(placed, 20) << round;
    }
}

TEST(LabelPlacer, ATextRatherLeavesOtherObjectsUncovered) {
    // A name whose own place covers a ship beside its sun goes elsewhere; a line's middle is no
    // object to keep clear of, and a text may cover its own object.
    const TLabelRequest ship{{200, 96, 30, 10}, {130, 96, 8, 8}, 1, false, 0, true};
    for (bool solid : {true, false}) {
        TLabelPlacer placer;
        TLabelRequest other = ship;
        other.Solid = solid;
        const TLabelRequest name = NameOf(100, 100, 40, 10);  // its place covers x 112..152
        const auto& got = placer.Place({other, name}, 400, 300);
        EXPECT_EQ(got[1].Intersects(ship.Anchor), !solid) << solid;
        EXPECT_EQ(got[1] == name.Preferred, !solid) << solid;
    }
}
