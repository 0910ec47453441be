#pragma once
#include <cstdint>
#include <vector>

#include "TurnData.h"

namespace ovgen {

constexpr int kDemoGame = 1;
constexpr int kDemoPlayer = 3;
constexpr int kDemoFirstStarDate = 310100;
constexpr int kDemoTurns = 5;

/// The demo game: five consecutive turns of player 3 in game 1 (StarDates 310100 to 310500),
/// each with the orders the player gave in it. The galaxy stays the same; units move, orders
/// take effect in the next turn, results, sightings and victory points accumulate.
std::vector<GeneratedTurn> BuildDemoGame(std::uint64_t seed);

}  // namespace ovgen
