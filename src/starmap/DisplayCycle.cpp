#include "starmap/DisplayCycle.h"

#include "config/MapOptions.h"
#include "session/GameState.h"

namespace ov {

namespace {

bool Enabled(const TMapOptions& o, int32_t cat) {
    switch (cat) {
        case 1:
            return o.CycleShowCommodities;
        case 2:
            return o.CycleShowResources;
        case 3:
            return o.CycleShowFacilities;
        default:
            return false;
    }
}

int32_t ListCount(const GameState& g, int32_t cat) {
    if (cat == 1 || cat == 2) return static_cast<int32_t>(g.CommodityTypeList.size());
    if (cat == 3) return static_cast<int32_t>(g.FacilityTypeList.size());
    return 0;
}

// The enabled category after (step +1) or before (step -1) cat in the cycle 1, 2, 3, looking at
// the two others first and then cat itself; cat when none is enabled.
int32_t NeighbourCategory(const TMapOptions& o, int32_t cat, int step) {
    for (int i = 1; i <= 3; ++i) {
        const int32_t c = ((cat - 1 + step * i) % 3 + 3) % 3 + 1;
        if (Enabled(o, c)) return c;
    }
    return cat;
}

bool Shows(const TMapOptions& o, int32_t cat, int32_t type) {
    if (!Enabled(o, cat)) return true;
    switch (cat) {
        case 1:
            return (type >= 0 && type <= 6) || type == 8;
        case 2:
            return type == 0 || (type >= 9 && type <= 12);
        case 3:
            return (type >= 0 && type <= 6) || (type >= 8 && type <= 12);
        default:
            return true;
    }
}

}  // namespace

void DisplayCycle::EnsureCategory(const TMapOptions& o) {
    if (CycleCategory != 0) return;
    for (int32_t c = 1; c <= 3; ++c) {
        if (Enabled(o, c)) {
            CycleCategory = c;
            return;
        }
    }
}

std::string DisplayCycle::Advance(const GameState& g, const TMapOptions& o, bool back) {
    EnsureCategory(o);
    const int32_t c0 = CycleCategory, t0 = CycleType;
    // Every list is walked at most once per category before the start comes round again; the
    // cap only ends walks that never can (empty lists walked backwards).
    const int64_t cap = 3 * (static_cast<int64_t>(ListCount(g, 1)) + ListCount(g, 3) + 4) + 8;
    for (int64_t step = 0;; ++step) {
        CycleType += back ? -1 : 1;
        if (CycleType > ListCount(g, CycleCategory) - 1) CycleType = 99;
        if (CycleType == 99) {
            CycleCategory = NeighbourCategory(o, CycleCategory, +1);
            CycleType = 0;
        } else if (CycleType < 0) {
            CycleCategory = NeighbourCategory(o, CycleCategory, -1);
            CycleType = ListCount(g, CycleCategory) - 1;
        }
        if ((CycleCategory == c0 && CycleType == t0) || step >= cap) {
            CycleType = 0;
            break;
        }
        if (Shows(o, CycleCategory, CycleType)) break;
    }
    const std::string n = std::to_string(CycleType);
    switch (CycleCategory) {
        case 1:
            return "CycleCategory=Commodities / CycleType=" + n;
        case 2:
            return "CycleCategory=Production / CycleType=" + n;
        case 3:
            return "CycleCategory=Facilities / CycleType=" + n;
        default:
            return "CycleCategory=<UNKNOWN>";
    }
}

}  // namespace ov
