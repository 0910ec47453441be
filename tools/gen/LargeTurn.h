#pragma once
#include <cstdint>

#include "TurnData.h"

namespace ovgen {

constexpr int kLargeGame = 9;
constexpr int kLargePlayer = 1;
constexpr int kLargeStarDate = 420000;

/// Data lines per section of the large turn (the type tables are fixed by TypeTables).
namespace large {
constexpr int Systems = 20000, Units = 5000, Leaders = 2000, Facilities = 30000, Modules = 12000,
              Production = 40000, Stockpile = 8000, SensorLogs = 12000, Results = 10000, Replays = 200,
              Empires = 16, VictoryPoints = 100;
}

/// Largest scale: ten times the large turn is what the viewer's loader takes at most.
constexpr int kMaxLargeScale = 10;

/// One turn at the sizes the viewer is built for (20,000 systems, 5,000 units, 2,000 leaders),
/// about 140,000 lines, for game 9, player 1, StarDate 420000, with a modest orders file.
/// scale (1..kMaxLargeScale) multiplies every record count but the tables (types, empires,
/// players, victory points) and widens the galaxy by its cube root, so that the systems stand
/// as close as at scale 1; the orders stay as they are. Scale 1 is the large turn as it always
/// was, byte for byte.
GeneratedTurn BuildLargeTurn(std::uint64_t seed, int scale = 1);

}  // namespace ovgen
