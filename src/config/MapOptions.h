#pragma once
// The display options of the star map: one flag per check box of the configuration window,
// with the defaults a game starts with, and the two font choices. Plain values; the settings
// store reads and writes them under their captions.

#include <cstddef>
#include <string>

namespace ov {

struct TMapOptions {
    bool AlternateIconSet = false;          // "Alternate Icon Set"
    bool AutoRotate = false;                // "Auto Rotate"
    bool CycleShowCommodities = true;       // "Cycle: Show Commodities"
    bool CycleShowFacilities = false;       // "Cycle: Show Facilities"
    bool CycleShowResources = false;        // "Cycle: Show Resources"
    bool DebugMode = false;                 // "Debug Mode"
    bool DrawEveryLabel = false;            // "Draw every label"
    bool MarkChanges = true;                // "Mark changes on the map"
    bool MarkersShow = true;                // "Markers: Show"
    bool MarkersShowText = true;            // "Markers: Show Text"
    bool MinefieldsShowFriendly = true;     // "Minefields: Show Friendly"
    bool MinefieldsShowNames = true;        // "Minefields: Show Names"
    bool ShowBorder = false;                // "Show Border"
    bool ShowBreadcrumbs = true;            // "Show Breadcrumbs"
    bool ShowControlRegions = true;         // "Show Control Regions"
    bool ShowEmpires = true;                // "Show Empires"
    bool ShowLeaders = false;               // "Show Leaders"
    bool ShowLongBreadcrumbs = true;        // "Show Long Breadcrumbs"
    bool ShowStarfield = true;              // "Show Starfield"
    bool ShowStatsSystemLinks = false;      // "Show Stats: System Links"
    bool ShowStatsSystemTransfers = false;  // "Show Stats: System Transfers"
    bool ShowStatsUnitMoves = true;         // "Show Stats: Unit Moves"
    bool ShowSupplyLines = false;           // "Show Supply Lines"
    bool ShowUnitLabels = true;             // "Show Unit Labels"
    bool ShowUnitScanners = false;          // "Show Unit Scanners"
    bool ShowUnits = true;                  // "Show Units"
    bool ShowChangesAfterLoading = true;    // "Show changes after loading"
    bool SystemsHideMinor = false;          // "Systems: Hide Minor"
    bool SystemsLabels = true;              // "Systems: Labels"
    bool SystemsScanners = false;           // "Systems: Scanners"
    bool SystemsShow = true;                // "Systems: Show"
    bool TransfersAnimateLines = false;     // "Transfers: Animate Lines"
    bool TransfersShowObjects = true;       // "Transfers: Show Objects"
    bool TransfersShowOneTime = true;       // "Transfers: Show One-Time"
    bool TransfersShowRecurring = true;     // "Transfers: Show Recurring"

    std::string MainFont = "Tahoma";
    std::string EmpireFont = "Tahoma";
};

/// One option: its caption (also the name of its stored value), its flag and the help text the
/// configuration window shows for it (empty for an option without one).
struct TMapOptionItem {
    const char* Caption;
    bool TMapOptions::*Flag;
    const char* Help;
};

/// The options in the order of the configuration window's list (sorted by caption).
const TMapOptionItem* MapOptionItems(size_t& count);

/// The flag of the option with that caption; null when there is none.
bool* FindMapOption(TMapOptions& o, const std::string& caption);

}  // namespace ov
