#pragma once
// The order lines of the map: move, jump, link and transfer lines between two galaxy points.
// The main window draws them for new orders and the orders file reader rebuilds them; each
// helper adds one white line to the scene and asks for a repaint.

#include <cstdint>
#include <string>

#include "game/Loc3D.h"
#include "scene/ThreeDScene.h"

namespace ov {

/// A white MoveLine of unit ID from (x1, y1, z1) to (x2, y2, z2) whose trip fields take trip:
/// Length = D, LengthSum = DTot, Time = T, TimeSum = TTot, Fuel = F, FuelSum = FTot.
TLine3D& SetMoveLinesBetween(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                             int32_t z2, int32_t ID, const TripValues& trip);
/// The same with a JumpLine.
TLine3D& SetJumpLinesBetween(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                             int32_t z2, int32_t ID, const TripValues& trip);
/// A white LinkLine of system ID.
TLine3D& SetLinkLinesBetween(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                             int32_t z2, int32_t ID);
/// A white transfer line of kind LT (XFerLine or XFerLineRecur) of system ID with the text Txt;
/// its ObjType is the commodity's line kind (1 "Credits" ... 6 "Colonists", 0 any other text).
TLine3D& SetXFerLinesBetween(ThreeDScene& map, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                             int32_t z2, int32_t ID, TLineType LT, const std::string& Txt);

}  // namespace ov
