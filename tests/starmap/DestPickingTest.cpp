#include <gtest/gtest.h>

#include "game/Colors.h"
#include "orders/Trips.h"
#include "scene/ThreeDScene.h"
#include "session/GameState.h"
#include "starmap/MapPicking.h"

using namespace ov;

namespace {

constexpr int32_t kHub = 10;  // facility type id of the transport hubs

// Systems on a line along X, each with its number of working transport hubs.
struct DestFixture : ::testing::Test {
    GameState g;

    TLoc3D& System(int32_t id, int32_t x, int32_t hubs = 0, int32_t y = 0) {
        g.Map.AddSystem(x, y, 0, "Sys" + std::to_string(id), clr::White, 3, id, 1, TPointType::ptSystem);
        if (hubs > 0)
            g.FacilityList.Append("1|0|" + std::to_string(id) + "|" + std::to_string(kHub) + "|" +
                                  std::to_string(hubs) + "|" + std::to_string(hubs));
        return *g.Map.FSystems.back();
    }
    void SetUp() override {
        g.PlayerNum = 1;
        g.Types.FTypeTransportHub = kHub;
    }
};

}  // namespace

TEST_F(DestFixture, TransportRangeGrowsWithTheHubs) {
    System(1, 0, 2);
    System(2, 0);
    System(3, 0, 1);
    EXPECT_EQ(GetTransportRange(g, 1), 60);
    EXPECT_EQ(GetTransportRange(g, 2), 0);
    EXPECT_EQ(GetTransportRange(g, 3), 40);
    EXPECT_EQ(GetTransportRange(g, 99), 0);
    g.Types.FTypeTransportHub = 0;  // a turn without the facility type
    EXPECT_EQ(GetTransportRange(g, 1), 0);
}

TEST_F(DestFixture, LeaderWindowGetsDistanceAndReportTime) {
    g.Pick.PickOwner = 3;
    g.LeaderLocX = 0, g.LeaderLocY = 0, g.LeaderLocZ = 0;
    struct Case {
        int32_t x, y;
        const char *dist, *time;
    } cases[] = {
        {1, 1, "Distance: 1.41", "Time: 3 hours"},   {6, 0, "Distance: 6.00", "Time: 3 hours"},
        {7, 0, "Distance: 7.00", "Time: 4 hours"},  // 3.5 hours: to the even 4
        {9, 0, "Distance: 9.00", "Time: 4 hours"},  // 4.5 hours: to the even 4
        {11, 0, "Distance: 11.00", "Time: 6 hours"},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        System(id, c.x, 0, c.y);
        ASSERT_TRUE(DestPicked(g, 1, id));
        EXPECT_EQ(g.Pick.Labels.lblLeaderReportToDist, c.dist);
        EXPECT_EQ(g.Pick.Labels.lblLeaderReportToTime, c.time);
        EXPECT_EQ(g.Pick.Labels.lblLeaderReportToDest, "Destination: Sys" + std::to_string(id));
        EXPECT_EQ(g.Pick.Labels.lblMissionDest, g.Pick.Labels.lblLeaderReportToDest);
        ++id;
    }
    // The leader window's pick leaves the unit window's trip and the system window's ranges.
    EXPECT_EQ(g.Pick.Labels.lblUnitMoveDist, "");
    EXPECT_EQ(g.Pick.Labels.lblTransportDist.Text, "");
}

TEST_F(DestFixture, UnitDestinationFillsLoadAndUnloadLabelsAndTheTrip) {
    System(1, 0);
    g.Map.AddUnit(12, 0, 0, "Freighter", clr::White, 1, 7, 1);  // the destination
    g.Map.AddUnit(0, 0, 0, "Scout", clr::White, 1, 5, 1);       // the selected unit
    g.UnitList.Append("1|0|0|0|1|Scout|0|0|3|0|0|5");
    ASSERT_TRUE(g.SelectUnit(5));
    g.Pick.PickOwner = 2;
    g.Pick.UnitTrip.Speed = 3;

    ASSERT_TRUE(DestPicked(g, 2, 7));
    const DestLabels& l = g.Pick.Labels;
    EXPECT_EQ(g.Pick.DestKind, 2);
    EXPECT_EQ(g.Pick.DestObj, g.Map.FUnits[0].get());
    EXPECT_EQ(g.Pick.UnitTrip.Dest, (Place3{12, 0, 0}));
    EXPECT_EQ(l.lblUnitDest, "Destination: 12/0/0 (Freighter)");
    EXPECT_EQ(l.lblJumpDest, l.lblUnitDest);
    EXPECT_EQ(l.lblUnitLoadFromDest, l.lblUnitDest);
    EXPECT_EQ(l.lblUnitUnloadToDest, l.lblUnitDest);
    // Only the labels of the window whose page asked.
    EXPECT_EQ(l.lblTransportDest, "");
    EXPECT_EQ(l.lblNewCapital, "");
    EXPECT_EQ(l.lblUnitMoveDist, "Distance: 12.00 (Fuel: 4.00, Hours: 80.00)");
    EXPECT_EQ(l.lblUnitJumpTotalDist, "Total Dist: 12.00 (Fuel: 4.00, Hours: 80.00)");
    EXPECT_DOUBLE_EQ(g.Trip.T, 80);

    ASSERT_TRUE(DestPicked(g, 1, 1));
    EXPECT_EQ(l.lblUnitDest, "Destination: Sys1");
    EXPECT_EQ(l.lblUnitLoadFromDest, "");
    EXPECT_EQ(l.lblUnitUnloadToDest, "");
    EXPECT_EQ(l.lblUnitMoveDist, "Distance: 0.00 (Fuel: 0.00, Hours: 0.00)");
}

TEST_F(DestFixture, SystemWindowComparesBothTransportRanges) {
    System(1, 0, 1);  // the selected system: range 40
    ASSERT_TRUE(g.SelectSystem(1));
    g.Pick.PickOwner = 1;
    struct Case {
        int32_t x, hubs;
        const char* transport;
        TColor transportColor;
        const char* link;
        TColor linkColor;
    } cases[] = {
        {30, 0, "Distance: 30.00", clr::Green, "Target Has No Transport Hub", clr::Red},
        {40, 1, "Distance: 40.00", clr::Green, "Distance: 40.00", clr::Green},  // the range itself reaches
        {50, 2, "Distance: 50.00 - OUT OF RANGE", clr::Red, "Distance: 50.00", clr::Green},
        {70, 1, "Distance: 70.00 - OUT OF RANGE", clr::Red, "Distance: 70.00 - OUT OF RANGE", clr::Red},
    };
    int32_t id = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        System(id, c.x, c.hubs);
        ASSERT_TRUE(DestPicked(g, 1, id));
        const DestLabels& l = g.Pick.Labels;
        EXPECT_EQ(l.lblTransportDist.Text, c.transport);
        EXPECT_EQ(l.lblTransportDist.Color, c.transportColor);
        EXPECT_EQ(l.lblLinkDist.Text, c.link);
        EXPECT_EQ(l.lblLinkDist.Color, c.linkColor);
        EXPECT_EQ(l.lblLinkDest, "Destination: Sys" + std::to_string(id));
        ++id;
    }
    // Without a selected system the range labels keep what they show.
    g.SelectSystem(0);
    ASSERT_TRUE(DestPicked(g, 1, 2));
    EXPECT_EQ(g.Pick.Labels.lblTransportDist.Text, "Distance: 70.00 - OUT OF RANGE");
    EXPECT_EQ(g.Pick.Labels.lblTransportDest, "Destination: Sys2");
}

TEST_F(DestFixture, IdNotOnTheMapClearsTheDestination) {
    System(1, 5);
    g.Pick.PickOwner = 4;
    ASSERT_TRUE(DestPicked(g, 1, 1));
    EXPECT_EQ(g.Pick.DestIndex, 0);
    EXPECT_EQ(g.Pick.Labels.lblNewCapital, "New Capital: Sys1");

    for (auto [typ, id] : {std::pair{1, 99}, std::pair{2, 1}}) {  // no such system; a system's id as a unit
        SCOPED_TRACE(typ);
        ASSERT_TRUE(DestPicked(g, 1, 1));
        EXPECT_FALSE(DestPicked(g, typ, id));
        EXPECT_EQ(g.Pick.DestID, 0);
        EXPECT_EQ(g.Pick.DestKind, 0);
        EXPECT_EQ(g.Pick.DestIndex, -1);
        EXPECT_EQ(g.Pick.DestObj, nullptr);
        EXPECT_FALSE(g.Pick.UnitTrip.Dest.has_value());
        EXPECT_EQ(g.Pick.Labels.lblNewCapital, "New Capital: Sys1");  // labels untouched
    }

    // No window asked: the destination is recorded, no label changes.
    g.Pick.PickOwner = 0;
    System(2, 9);
    ASSERT_TRUE(DestPicked(g, 1, 2));
    EXPECT_EQ(g.Pick.DestObj, g.Map.FSystems[1].get());
    EXPECT_EQ(g.Pick.Labels.lblNewCapital, "New Capital: Sys1");

    // A load ends the pick: the object pointed into the old scene.
    g.Pick.PickingDest = true, g.Pick.PickOwner = 2, g.Pick.PickFilter = 1;
    g.ResetTurnState();
    EXPECT_EQ(g.Pick.DestObj, nullptr);
    EXPECT_EQ(g.Pick.DestID, 0);
    EXPECT_FALSE(g.Pick.UnitTrip.Dest.has_value());
    EXPECT_FALSE(g.Pick.PickingDest);
    EXPECT_EQ(g.Pick.PickOwner, 0);
}

TEST_F(DestFixture, RangeMarksUseTheMarkedSystemsOwnRange) {
    System(1, 0);  // selected, without a hub of its own
    struct Case {
        int32_t x, hubs;
        uint32_t bits;
    } cases[] = {
        {0, 2, 0},             // the same place: closer than 1
        {1, 1, dbRangeNear},   // 1 is in range
        {30, 1, dbRangeNear},  //
        {41, 1, 0},            // beyond its range of 40
        {50, 2, dbRangeNear},  // 50 is still near
        {55, 2, dbRangeFar},   //
        {61, 2, 0},            //
        {10, 0, 0},            // no hub: no range
    };
    for (const Case& c : cases) {
        TLoc3D& s = System(static_cast<int32_t>(g.Map.FSystems.size()) + 1, c.x, c.hubs);
        s.SetDataBit(dbRangeNear | dbRangeFar);  // old marks go
    }
    MarkTransportRanges(g);  // nothing selected: nothing changes
    EXPECT_TRUE(g.Map.FSystems[8]->IsDataBitSet(dbRangeFar));

    ASSERT_TRUE(g.SelectSystem(1));
    MarkTransportRanges(g);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].x);
        EXPECT_EQ(g.Map.FSystems[i + 1]->DataBits & (dbRangeNear | dbRangeFar), cases[i].bits);
    }
}

// A page counts only a destination picked while its own session runs: not one picked for an
// earlier page, another window, or after the session ended.
TEST_F(DestFixture, PickSessionsKeepDestinationsToTheirPage) {
    System(1, 0, 2);
    System(2, 30);
    System(3, 50);
    ASSERT_TRUE(g.SelectSystem(1));
    PickState& p = g.Pick;

    p.BeginPick(1, 0);
    EXPECT_TRUE(p.PickingDest);
    EXPECT_FALSE(p.PickedFor(1));
    ASSERT_TRUE(DestPicked(g, 1, 2));
    EXPECT_TRUE(p.PickedFor(1));
    EXPECT_TRUE(p.PickedFor(1, 1));
    EXPECT_FALSE(p.PickedFor(1, 2));
    EXPECT_FALSE(p.PickedFor(3));
    EXPECT_EQ(p.Labels.lblTransportDest, "Destination: Sys2");

    // The next page forgets it; a pick for it counts again.
    p.BeginPick(1, 0);
    EXPECT_FALSE(p.PickedFor(1));
    EXPECT_EQ(p.DestObj, nullptr);

    // Another window's session ends this one's; ending a session that is not yours does nothing.
    ASSERT_TRUE(DestPicked(g, 1, 3));
    p.BeginPick(3, 0);
    EXPECT_FALSE(p.PickedFor(1));
    p.EndPick(1);
    EXPECT_TRUE(p.PickingDest);
    p.EndPick(3);
    EXPECT_FALSE(p.PickingDest);
    EXPECT_EQ(p.PickFilter, 0);

    // A destination recorded after the session ended belongs to no page.
    ASSERT_TRUE(DestPicked(g, 1, 2));
    EXPECT_FALSE(p.PickedFor(3));
}
