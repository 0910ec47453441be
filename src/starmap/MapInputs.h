#pragma once
// TMapInputs: the main window's state that the star map shows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Loc3D.h"

namespace ov {

/// A mark of what changed since the previous turn: an object new at To, gone from From, or
/// moved from From to To.
struct TChangeMark {
    enum class Kind { New, Gone, Moved } What = Kind::New;
    Place3 From{}, To{};
};

/// The main window's state that the map shows.
struct TMapInputs {
    /// 0 none, 1 commodities, 2 resources (production), 3 facilities; CycleType a type id.
    int32_t CycleCategory = 0, CycleType = 0;
    bool NeighborhoodOnly = false;
    /// While a probe, buoy or mine point is being aimed: the target (Size = range) and the
    /// selected unit's position.
    bool ProbeAiming = false;
    const TLoc3D* ProbeTarget = nullptr;
    int32_t CurrentLocX = 0, CurrentLocY = 0, CurrentLocZ = 0;
    /// While the program starts or a turn loads the map only shows its last picture.
    bool Loading = false;
    std::string OnlineStatus;
    bool OrdersSent = false;
    /// A fourth line under the submitted line (the orders changed since they were sent); empty:
    /// none.
    std::string OrdersNote;
    /// The map's font (labels).
    std::string FontName = "Tahoma";
    /// Jump class 1..3 of a jump of the unit over that distance; class 1 when not set.
    std::function<int(int32_t UID, int32_t distance)> JumpRangeClass;
    /// The marks of the changes since the previous turn (none while the Changes window is
    /// hidden or the marks are off).
    std::vector<TChangeMark> ChangeMarks;
    /// Debug texts: the desktop and work-area rectangles and the monitor count.
    std::string DesktopRect, WorkAreaRect;
    int MonitorCount = 1;
};

}  // namespace ov
