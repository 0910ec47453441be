#pragma once
// The go-to dialog without Qt: the place a list entry ("name|x|y|z") stands for, and the
// check of the typed coordinates before the map is centred there.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/GameState.h"

namespace ov {

/// The coordinate value that stands for a missing or invalid number.
constexpr int32_t kNoCoord = -9999;

/// The place of a go-to list entry; none for the empty entry or when a coordinate does not
/// parse (or is -9999).
std::optional<Place3> GotoEntryPlace(std::string_view entry);
/// The name an entry shows (its first field).
std::string GotoEntryName(std::string_view entry);

struct GotoRequest {
    /// Where to centre the map; none when the request is dropped or refused.
    std::optional<Place3> Place;
    /// Why the request was refused (a place outside the galaxy); empty otherwise. A coordinate
    /// that is empty, not a number or -9999 drops the request without a text.
    std::string Status;
};

/// The typed X, Y and Z checked against the galaxy: every system and unit of the loaded turn
/// and the map's extents, widened on each side by the larger of 100 and the widest span. A
/// place outside is refused: centring far away leaves nothing the map can draw.
GotoRequest CheckGoto(const GameState& g, std::string_view x, std::string_view y, std::string_view z);

}  // namespace ov
