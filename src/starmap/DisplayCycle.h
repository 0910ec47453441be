#pragma once
// The F2 display cycle: which goods the map writes beside each system and unit. A category
// (1 commodities, 2 resources shown as their production, 3 facilities) is in the cycle when its
// option is on; F2 walks through the types of the enabled categories, Shift+F2 backwards.

#include <cstdint>
#include <string>

namespace ov {

class GameState;
struct TMapOptions;

struct DisplayCycle {
    /// 0 none, 1 commodities, 2 resources (production), 3 facilities.
    int32_t CycleCategory = 0;
    int32_t CycleType = 0;

    /// Done on every key press: with no category yet, the first enabled one (1, 2, 3); none
    /// stays 0.
    void EnsureCategory(const TMapOptions& o);
    /// F2 (back false) or Shift+F2 (back true): the next type that the category shows, moving
    /// on to the next enabled category past the end of a list. A walk that comes back to where
    /// it started, or finds nothing to show, ends at type 0. Returns the debug log line.
    std::string Advance(const GameState& g, const TMapOptions& o, bool back);
};

}  // namespace ov
