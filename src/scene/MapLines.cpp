/*
 * Each helper adds one white line between two galaxy points to the scene as a move, jump, link or
 * transfer line, repaints, and returns the new line so the caller can adjust it further. Move and
 * jump lines also carry the trip values of their leg and the running totals.
 */
#include "scene/MapLines.h"

#include "game/Colors.h"
#include "game/Vocabulary.h"

namespace ov {

namespace {
// Move and jump lines share this helper; each trip field is copied after AddLine and before the
// repaint, so the first paint already shows them.
TLine3D& TripLine(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2,
                  int32_t ID, TLineType type, const TripValues& trip) {
    TLine3D& l = map.AddLine(x1, y1, z1, x2, y2, z2, ID, clr::White, type, "", 0);
    l.Length = trip.D;
    l.LengthSum = trip.DTot;
    l.Time = trip.T;
    l.TimeSum = trip.TTot;
    l.Fuel = trip.F;
    l.FuelSum = trip.FTot;
    map.Paint();
    return l;
}
}  // namespace

TLine3D& SetMoveLinesBetween(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                             int32_t z2, int32_t ID, const TripValues& trip) {
    return TripLine(map, x1, y1, z1, x2, y2, z2, ID, TLineType::MoveLine, trip);
}

TLine3D& SetJumpLinesBetween(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                             int32_t z2, int32_t ID, const TripValues& trip) {
    return TripLine(map, x1, y1, z1, x2, y2, z2, ID, TLineType::JumpLine, trip);
}

TLine3D& SetLinkLinesBetween(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                             int32_t z2, int32_t ID) {
    TLine3D& l = map.AddLine(x1, y1, z1, x2, y2, z2, ID, clr::White, TLineType::LinkLine, "", 0);
    map.Paint();
    return l;
}

TLine3D& SetXFerLinesBetween(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                             int32_t z2, int32_t ID, TLineType LT, const std::string& Txt) {
    // The line's object type comes from the commodity named in Txt, so the same text always gives
    // the same kind.
    TLine3D& l = map.AddLine(x1, y1, z1, x2, y2, z2, ID, clr::White, LT, Txt, CommodityLineKind(Txt));
    map.Paint();
    return l;
}

}  // namespace ov
