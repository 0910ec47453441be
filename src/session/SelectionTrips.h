#pragma once
// The live trip values of the windows: where the selected unit or the leader asked about will
// be after its orders, the selected unit's trip to the picked destination, and its timeline.
// The order book computes them (orders/Trips.h); the session keeps them for the windows.

#include <cstdint>

#include "session/GameState.h"

namespace ov {

/// ProjectedUnitLoc of unit UID into CurrentLocX/Y/Z (the unit window's place).
void CalcCurrentLoc(GameState& g, int32_t UID, int32_t UpToOrderRec);
/// ProjectedLeaderLoc of leader LID into LeaderLocX/Y/Z (the leader window's place).
void CalcLeaderLoc(GameState& g, int32_t LID, int32_t UpToOrderRec);
/// The live trip values of the selected unit: its queued moves and jumps, plus the leg to the
/// picked destination. Stored in g.Trip and returned; all zero without a selected unit.
TripValues CalcTripValues(GameState& g, const TripInputs& in);
/// Rewrites the trip fields of the selected unit's orders and keeps its timeline in
/// g.UnitTimeline (empty without a selected unit).
void RecalcSelectedUnitTimes(GameState& g);

}  // namespace ov
