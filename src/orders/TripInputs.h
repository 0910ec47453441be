#pragma once
// The unit window's state that the live trip values depend on. Kept apart from Trips.h so that
// the session can hold it with the destination picking state.

#include <cstdint>
#include <optional>

#include "game/Loc3D.h"

namespace ov {

/// The unit window's state that the live trip values depend on: the Jump page is open, the
/// speed slider's position, and the picked destination (none when nothing is picked).
struct TripInputs {
    bool JumpMode = false;
    int32_t Speed = 0;
    std::optional<Place3> Dest;
};

}  // namespace ov
