/*
 * Computes projected places, trip values and the timeline through the order book, and stores each
 * in the GameState fields the windows read.
 */
#include "session/SelectionTrips.h"

#include "orders/Trips.h"

namespace ov {

void CalcCurrentLoc(GameState& g, int32_t UID, int32_t UpToOrderRec) {
    const Place3 p = ProjectedUnitLoc(g, UID, UpToOrderRec);
    g.CurrentLocX = p[0], g.CurrentLocY = p[1], g.CurrentLocZ = p[2];
}

void CalcLeaderLoc(GameState& g, int32_t LID, int32_t UpToOrderRec) {
    const Place3 p = ProjectedLeaderLoc(g, LID, UpToOrderRec);
    g.LeaderLocX = p[0], g.LeaderLocY = p[1], g.LeaderLocZ = p[2];
}

TripValues CalcTripValues(GameState& g, const TripInputs& in) {
    // Both the id and the map object must be set; a nonzero id with a null object still gives
    // all-zero values, which replace any earlier trip.
    g.Trip = g.SelUID != 0 && g.SelUnitObj ? TripOf(g, g.SelUID, in) : TripValues{};
    return g.Trip;
}

void RecalcSelectedUnitTimes(GameState& g) {
    g.UnitTimeline = g.SelUID != 0 && g.SelUnitObj ? RecalcUnitOrderTimes(g, g.SelUID) : UnitTimelineData{};
}

}  // namespace ov
