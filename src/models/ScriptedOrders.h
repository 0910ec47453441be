#pragma once
// Orders given by a script (ovturn order) through the same pages as the windows give them: the
// page of the owner's window is opened, its controls are set as a player would set them (a
// value the control cannot take, a name its choice list does not hold is refused), a
// destination is picked on the map in the page's own session, and the page's OK gives the
// order. So a script can give only what a window can, with the window's messages.

#include "models/SystemWindowModel.h"
#include "orders/OrderCodes.h"
#include "session/GameState.h"

namespace ov {

/// Gives r through its window page: Added, or Message says why not. Codes no window page gives
/// ("REPLY", answered in the treaty dialog, and "GIFT" and "PNOTE", which only orders files
/// carry) go to GiveOrder with its checks.
PageResult GiveScriptedOrder(GameState& g, const OrderRequest& r);

}  // namespace ov
