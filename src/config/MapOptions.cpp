/*
 * Pairs each display flag of TMapOptions with its caption and help text in one fixed table, so
 * callers can walk the options or look one up by caption instead of naming fields. MapOptionItems
 * hands out the whole table with its length, and FindMapOption searches the same table to reach
 * the matching flag inside a given TMapOptions. The flags are stored as pointers to members, not
 * addresses, so one table serves every TMapOptions object and holds no state of its own. A row
 * added or renamed here reaches both functions at once.
 */
#include "config/MapOptions.h"

#include <iterator>

namespace ov {

namespace {
// The rows follow the byte order of the captions, which puts capitals before small letters: "Show
// Units" comes before "Show changes after loading" because 'U' sorts before 'c'. Each bool of
// TMapOptions has exactly one row (35 in all), while MainFont and EmpireFont have none and so
// cannot be reached through these functions. Captions must stay unique, since FindMapOption stops
// at the first match.
const TMapOptionItem kItems[] = {
    {"Alternate Icon Set", &TMapOptions::AlternateIconSet,
     "Toggles the display of an alternate icon set for commodities on transfer routes."},
    {"Auto Rotate", &TMapOptions::AutoRotate,
     "Controls the automatic rotation of the galaxy across one axis."},
    {"Cycle: Show Commodities", &TMapOptions::CycleShowCommodities,
     "Determines whether commodities are shown when using F1 display feature."},
    {"Cycle: Show Facilities", &TMapOptions::CycleShowFacilities,
     "Determines whether Facilities are shown when using F1 display feature."},
    {"Cycle: Show Resources", &TMapOptions::CycleShowResources,
     "Determines whether resources are shown when using F1 display feature."},
    {"Debug Mode", &TMapOptions::DebugMode,
     "Enables a debugging mode that causes the viewer to display information helpful to the developer in "
     "various spots on the display."},
    {"Draw every label", &TMapOptions::DrawEveryLabel,
     "Draws every text on the map beside its object even where texts overlap. Off, a text that would cover "
     "another is left out until you zoom closer; the pointer over its object shows it."},
    {"Mark changes on the map", &TMapOptions::MarkChanges,
     "While the Changes window shows, what changed since the previous turn is marked on the map: new "
     "objects with a green ring, gone ones with a red cross where they were, moved ones with a faint "
     "line from their old place."},
    {"Markers: Show", &TMapOptions::MarkersShow,
     "Controls the display of yellow \"attention\" indicators in the viewer. Helpful for spotting "
     "significant events you need to pay attention to."},
    {"Markers: Show Text", &TMapOptions::MarkersShowText,
     "Controls whether the text associated with an \"attention\" marker is displayed."},
    {"Minefields: Show Friendly", &TMapOptions::MinefieldsShowFriendly,
     "Controls the display of friendly minefields. Enemy minefields always shown."},
    {"Minefields: Show Names", &TMapOptions::MinefieldsShowNames,
     "Controls the display of minefields names."},
    {"Show Border", &TMapOptions::ShowBorder,
     "Controls the display of an intersecting grid on the selected system or unit. Each square is 10 sectors "
     "across."},
    {"Show Breadcrumbs", &TMapOptions::ShowBreadcrumbs,
     "Controls the display of visual trails behind ships that have recently moved."},
    {"Show Control Regions", &TMapOptions::ShowControlRegions,
     "Controls the display of player-specific colored regions behind all owned systems in the game. Regions "
     "are loosely sized based on the value of each system."},
    {"Show Empires", &TMapOptions::ShowEmpires,
     "Controls the display of empire names that you have discovered."},
    {"Show Leaders", &TMapOptions::ShowLeaders, ""},
    {"Show Long Breadcrumbs", &TMapOptions::ShowLongBreadcrumbs,
     "Controls the display of ship movement trails that are longer than the \"Show Breadcrumbs\" option."},
    {"Show Starfield", &TMapOptions::ShowStarfield,
     "Controls the display of the background starfield in the viewer."},
    {"Show Stats: System Links", &TMapOptions::ShowStatsSystemLinks,
     "Controls the display of distance statistics on system link lines."},
    {"Show Stats: System Transfers", &TMapOptions::ShowStatsSystemTransfers,
     "Controls the display of distance statistics on system transfer lines."},
    {"Show Stats: Unit Moves", &TMapOptions::ShowStatsUnitMoves,
     "Controls the display of distance/fuel/time statistics on ship move and jump lines."},
    {"Show Supply Lines", &TMapOptions::ShowSupplyLines, ""},
    {"Show Unit Labels", &TMapOptions::ShowUnitLabels, "Determines whether ship names are shown."},
    {"Show Unit Scanners", &TMapOptions::ShowUnitScanners,
     "Determines whether scanner ranges of all friendly ships are shown."},
    {"Show Units", &TMapOptions::ShowUnits, "Determines whether ships are displayed in the viewer."},
    {"Show changes after loading", &TMapOptions::ShowChangesAfterLoading,
     "Shows the Changes window (what changed since the previous turn) whenever a turn is opened."},
    {"Systems: Hide Minor", &TMapOptions::SystemsHideMinor, "Turns off control regions of minor systems."},
    {"Systems: Labels", &TMapOptions::SystemsLabels, "Determines whether system names are shown."},
    {"Systems: Scanners", &TMapOptions::SystemsScanners,
     "Determines whether scanner ranges of all friendly systems are shown."},
    {"Systems: Show", &TMapOptions::SystemsShow, "Determines whether systems are displayed in the viewer."},
    {"Transfers: Animate Lines", &TMapOptions::TransfersAnimateLines,
     "Controls the display of animated lines where commodity transfers have been established."},
    {"Transfers: Show Objects", &TMapOptions::TransfersShowObjects,
     "Controls the display of graphic icons moving along transfer lines."},
    {"Transfers: Show One-Time", &TMapOptions::TransfersShowOneTime,
     "Determines whether one-time (non-recurring) transfers are displayed in the viewer."},
    {"Transfers: Show Recurring", &TMapOptions::TransfersShowRecurring,
     "Determines whether recurding transfers are displayed in the viewer."},
};
}  // namespace

// count is an out parameter set to the array's length (35 here), known at compile time. The
// pointer refers to static storage, so it stays valid for the whole run, and a caller must read no
// more than count rows.
const TMapOptionItem* MapOptionItems(size_t& count) {
    count = std::size(kItems);
    return kItems;
}

// A linear search with an exact, case-sensitive comparison, so "show units" finds nothing. The
// returned pointer addresses a member of o and is valid only as long as o lives.
bool* FindMapOption(TMapOptions& o, const std::string& caption) {
    for (const auto& item : kItems)
        if (caption == item.Caption) return &(o.*item.Flag);
    return nullptr;
}

}  // namespace ov
