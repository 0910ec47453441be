#include <gtest/gtest.h>

#include "scene/ThreeDScene.h"
#include "session/GameState.h"
#include "starmap/MapPicking.h"

using namespace ov;

namespace {

// A map at zoom 5 (unit icons 12 pixels off their system, hit within 7) with screen points set
// by hand, as a paint would leave them.
struct PickFixture : ::testing::Test {
    GameState g;

    TLoc3D& System(int32_t id, int32_t plr, int32_t sx, int32_t sy, int32_t x = 0) {
        g.Map.AddSystem(x, 0, 0, "Sys" + std::to_string(id), 0, 3, id, plr, TPointType::ptSystem);
        TLoc3D& s = *g.Map.FSystems.back();
        s.SX = sx, s.SY = sy;
        return s;
    }
    TLoc3D& Unit(int32_t id, int32_t plr, int32_t sx, int32_t sy, int32_t systemHere = -1, int32_t type = 1) {
        g.Map.AddUnit(0, 0, 0, "Ship" + std::to_string(id), 0, type, id, plr);
        TLoc3D& u = *g.Map.FUnits.back();
        u.SX = sx, u.SY = sy, u.SystemHere = systemHere;
        return u;
    }
    void SetUp() override {
        g.Map.FScale = 5;
        g.PlayerNum = 2;
    }
};

}  // namespace

TEST_F(PickFixture, HitTestsFollowTheDrawnIcons) {
    System(10, 1, 100, 100);
    Unit(20, 1, 100, 100, 0);  // drawn at (112, 112)
    Unit(21, 1, 300, 300);     // open space: drawn at its point
    struct Case {
        int x, y;
        int32_t sys, unit;
    } cases[] = {
        {104, 96, 10, 0},  {105, 100, 0, 0},  // systems: within 4 pixels
        {119, 105, 0, 20}, {120, 112, 0, 0},  // unit at a system: |d| < 8 around (112, 112)
        {100, 100, 10, 0}, {307, 293, 0, 21}, {308, 300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(SystemAt(g.Map, c.x, c.y), c.sys);
        EXPECT_EQ(UnitAt(g.Map, c.x, c.y), c.unit);
    }
    // A larger zoom moves and widens the icon: zoom 10 puts it 16 off, hit within 9.
    g.Map.FScale = 10;
    EXPECT_EQ(UnitAt(g.Map, 116 + 10, 116), 0);
    EXPECT_EQ(UnitAt(g.Map, 116 + 9, 116 - 9), 20);
}

TEST_F(PickFixture, MinefieldsAreHitOnlyFromZoomTen) {
    Unit(30, 1, 50, 50).PointType = TPointType::ptMinefield;
    g.UnitList.Append("0|0|0|0|40|Field|0|0|0|0|0|30");  // type 40
    EXPECT_EQ(UnitAt(g.Map, 50, 50), 0);
    EXPECT_TRUE(PickItems(g, 50, 50).empty());
    g.Map.FScale = 10;
    EXPECT_EQ(UnitAt(g.Map, 50, 50), 30);
    EXPECT_EQ(PickItems(g, 50, 50).size(), 1u);
}

TEST_F(PickFixture, ItemsListUnitsBeforeSystems) {
    System(10, 1, 100, 100);
    Unit(20, 2, 88, 88, 0);
    Unit(21, 3, 90, 90, 0).SetDataBit(dbDestroyed);
    g.UnitList.Append("0|0|0|0|1|Ship20|0|0|0|0|0|20|0|0|0|0|0|1");  // a privateer
    g.UnitTypeList.Append("1|Scout");
    const auto items = PickItems(g, 101, 99);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Kind, 2);
    EXPECT_EQ(items[0].Text, "U|20|Ship20 (Privateer Scout)|2|0|1");
    EXPECT_EQ(items[1].Text, "U|21|Ship21|3|1|0");  // no unit record: type 0, no type name
    EXPECT_EQ(items[2].Kind, 1);
    EXPECT_EQ(items[2].Text, "S|10|Sys10|1|0|3");
}

TEST_F(PickFixture, CyclingVisitsOwnSystemsAndUnitsOnly) {
    System(1, 2, 0, 0);
    System(2, 1, 0, 0);
    System(3, 2, 0, 0);
    std::vector<int32_t> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(NextOwnSystem(g, +1));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 3, 1}));
    EXPECT_EQ(NextOwnSystem(g, -1), 3);

    Unit(5, 2, 0, 0, -1, 11);
    Unit(6, 1, 0, 0);
    Unit(7, 2, 0, 0, -1, 4);
    Unit(8, 2, 0, 0, -1, 12);
    EXPECT_EQ(NextOwnUnit(g, +1), 7);
    EXPECT_EQ(NextOwnUnit(g, +1), 7);
    EXPECT_EQ(NextOwnUnit(g, -1), 7);

    g.PlayerNum = 9;  // nothing own: gives up
    EXPECT_EQ(NextOwnSystem(g, +1), 0);
    EXPECT_EQ(NextOwnUnit(g, -1), 0);
    GameState empty;
    EXPECT_EQ(NextOwnSystem(empty, +1), 0);
}

TEST_F(PickFixture, SystemClickedMovesGridAndSelection) {
    TLoc3D& a = System(1, 2, 0, 0, 0);
    TLoc3D& b = System(2, 2, 0, 0, 100);
    Unit(5, 2, 0, 0).SetDataBit(dbSelected);
    ASSERT_TRUE(SystemClicked(g, 1, false));
    b.SetDataBit(dbRangeFar);

    ASSERT_TRUE(SystemClicked(g, 2, false));
    EXPECT_EQ(g.SelSID, 2);
    EXPECT_EQ(g.SelSysObj, &b);
    EXPECT_TRUE(b.IsDataBitSet(dbSelected));
    EXPECT_FALSE(b.IsDataBitSet(dbRangeFar));
    EXPECT_FALSE(a.IsDataBitSet(dbSelected));
    EXPECT_TRUE(g.Map.FUnits[0]->IsDataBitSet(dbSelected));  // units keep theirs
    EXPECT_TRUE(b.IsDataBitSet(dbNeighborhood));
    EXPECT_FALSE(a.IsDataBitSet(dbNeighborhood));
    EXPECT_EQ(g.Map.FCen.X, 0);  // not centred
    // The grid: 18 lines around the system, none left at the old place.
    int grid = 0;
    for (const auto& l : g.Map.FLines)
        if (l->LineType == TLineType::BoundaryLine) {
            ++grid;
            EXPECT_GE(l->Loc3D1.X, 60);
        }
    EXPECT_EQ(grid, 18);

    ASSERT_TRUE(UnitClicked(g, 5, true));
    EXPECT_EQ(g.SelUID, 5);
    EXPECT_TRUE(b.IsDataBitSet(dbSelected));  // a unit click leaves the system's mark
    SystemClicked(g, 2, true);
    EXPECT_EQ(g.Map.FCen.X, 100);

    // An id not on the map clears that selection and changes nothing else.
    EXPECT_FALSE(SystemClicked(g, 99, true));
    EXPECT_EQ(g.SelSID, 0);
    EXPECT_TRUE(b.IsDataBitSet(dbSelected));
    EXPECT_EQ(g.Map.FCen.X, 100);
}

TEST_F(PickFixture, LeaderClickedTakesSystemElseUnitPlace) {
    System(1, 2, 0, 0, 40);
    g.Map.AddUnit(7, 8, 9, "U", 0, 1, 5, 2);
    g.LeaderList.Append("0|11|1|0");
    g.LeaderList.Append("0|12|0|5");
    LeaderClicked(g, 11, false);
    EXPECT_EQ(g.SelLID, 11);
    EXPECT_EQ(g.LeaderLocX, 40);
    LeaderClicked(g, 12, true);
    EXPECT_EQ(g.LeaderLocZ, 9);
    EXPECT_EQ(g.Map.FCen.Y, 8);
    LeaderClicked(g, 0, true);
    EXPECT_EQ(g.SelLID, 12);
}
