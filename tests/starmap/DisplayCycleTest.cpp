// The F2 display cycle: the order of categories and types, the types each category shows, and
// walks that come back to their start or have nothing to show.
#include <gtest/gtest.h>

#include "config/MapOptions.h"
#include "session/GameState.h"
#include "starmap/DisplayCycle.h"

namespace {

using namespace ov;

struct Cycle : ::testing::Test {
    void Lists(int commodities, int facilities) {
        for (int i = 1; i <= commodities; ++i)
            g.CommodityTypeList.Append(std::to_string(i) + "|C" + std::to_string(i));
        for (int i = 1; i <= facilities; ++i)
            g.FacilityTypeList.Append(std::to_string(i) + "|F" + std::to_string(i));
    }
    void Enable(bool commodities, bool resources, bool facilities) {
        o.CycleShowCommodities = commodities;
        o.CycleShowResources = resources;
        o.CycleShowFacilities = facilities;
    }
    /// The types reached by n presses.
    std::vector<std::pair<int, int>> Press(int n, bool back = false) {
        std::vector<std::pair<int, int>> seen;
        for (int i = 0; i < n; ++i) {
            c.Advance(g, o, back);
            seen.emplace_back(c.CycleCategory, c.CycleType);
        }
        return seen;
    }
    GameState g;
    TMapOptions o;
    DisplayCycle c;
};

TEST_F(Cycle, CommoditiesSkipTheTypesTheyDoNotShowAndWrap) {
    Lists(10, 13);
    Enable(true, false, false);
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Press(9), (P{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 8}, {1, 0}, {1, 1}}));
    EXPECT_EQ(Press(2, true), (P{{1, 0}, {1, 8}}));
}

TEST_F(Cycle, MovesOnToTheNextEnabledCategoryBothWays) {
    Lists(10, 13);
    Enable(true, false, true);
    c.CycleCategory = 1;
    c.CycleType = 8;
    EXPECT_EQ(c.Advance(g, o, false), "CycleCategory=Facilities / CycleType=0");
    EXPECT_EQ(c.Advance(g, o, false), "CycleCategory=Facilities / CycleType=1");
    c.CycleType = 0;
    EXPECT_EQ(c.Advance(g, o, true), "CycleCategory=Commodities / CycleType=8");  // 9 is not shown

    Enable(false, true, false);
    c = DisplayCycle{};
    c.EnsureCategory(o);
    EXPECT_EQ(c.CycleCategory, 2);
    EXPECT_EQ(c.Advance(g, o, false), "CycleCategory=Production / CycleType=9");
}

TEST_F(Cycle, WalksThatFindNothingEndAtTypeZero) {
    // Nothing enabled: no category.
    Lists(10, 13);
    Enable(false, false, false);
    EXPECT_EQ(c.Advance(g, o, false), "CycleCategory=<UNKNOWN>");
    EXPECT_EQ(c.CycleCategory, 0);

    // Resources with only five commodities: the walk comes back to its start.
    GameState small;
    for (int i = 1; i <= 5; ++i) small.CommodityTypeList.Append(std::to_string(i) + "|C");
    Enable(false, true, false);
    c = DisplayCycle{};
    EXPECT_EQ(c.Advance(small, o, false), "CycleCategory=Production / CycleType=0");

    // Empty lists walked backwards end too.
    GameState empty;
    Enable(true, true, true);
    c = DisplayCycle{};
    c.Advance(empty, o, true);
    EXPECT_EQ(c.CycleType, 0);
}

}  // namespace
