#include "config/MapOptions.h"

#include <iterator>

namespace ov {

namespace {
const TMapOptionItem kItems[] = {
    {"Alternate Icon Set", &TMapOptions::AlternateIconSet},
    {"Auto Rotate", &TMapOptions::AutoRotate},
    {"Cycle: Show Commodities", &TMapOptions::CycleShowCommodities},
    {"Cycle: Show Facilities", &TMapOptions::CycleShowFacilities},
    {"Cycle: Show Resources", &TMapOptions::CycleShowResources},
    {"Debug Mode", &TMapOptions::DebugMode},
    {"Markers: Show", &TMapOptions::MarkersShow},
    {"Markers: Show Text", &TMapOptions::MarkersShowText},
    {"Minefields: Show Friendly", &TMapOptions::MinefieldsShowFriendly},
    {"Minefields: Show Names", &TMapOptions::MinefieldsShowNames},
    {"Show Border", &TMapOptions::ShowBorder},
    {"Show Breadcrumbs", &TMapOptions::ShowBreadcrumbs},
    {"Show Control Regions", &TMapOptions::ShowControlRegions},
    {"Show Empires", &TMapOptions::ShowEmpires},
    {"Show Leaders", &TMapOptions::ShowLeaders},
    {"Show Long Breadcrumbs", &TMapOptions::ShowLongBreadcrumbs},
    {"Show Starfield", &TMapOptions::ShowStarfield},
    {"Show Stats: System Links", &TMapOptions::ShowStatsSystemLinks},
    {"Show Stats: System Transfers", &TMapOptions::ShowStatsSystemTransfers},
    {"Show Stats: Unit Moves", &TMapOptions::ShowStatsUnitMoves},
    {"Show Supply Lines", &TMapOptions::ShowSupplyLines},
    {"Show Unit Labels", &TMapOptions::ShowUnitLabels},
    {"Show Unit Scanners", &TMapOptions::ShowUnitScanners},
    {"Show Units", &TMapOptions::ShowUnits},
    {"Systems: Hide Minor", &TMapOptions::SystemsHideMinor},
    {"Systems: Labels", &TMapOptions::SystemsLabels},
    {"Systems: Scanners", &TMapOptions::SystemsScanners},
    {"Systems: Show", &TMapOptions::SystemsShow},
    {"Transfers: Animate Lines", &TMapOptions::TransfersAnimateLines},
    {"Transfers: Show Objects", &TMapOptions::TransfersShowObjects},
    {"Transfers: Show One-Time", &TMapOptions::TransfersShowOneTime},
    {"Transfers: Show Recurring", &TMapOptions::TransfersShowRecurring},
};
}  // namespace

const TMapOptionItem* MapOptionItems(size_t& count) {
    count = std::size(kItems);
    return kItems;
}

bool* FindMapOption(TMapOptions& o, const std::string& caption) {
    for (const auto& item : kItems)
        if (caption == item.Caption) return &(o.*item.Flag);
    return nullptr;
}

}  // namespace ov
