#pragma once
// The capital's treasury as a bank: when a purchase or training leaves one of the player's
// systems short of credits, the bank lends the difference at that hour.

#include "orders/OrderBook.h"

namespace ov {

/// Recomputes every bank draw (ledger action 10) for the 100 hours of the turn. Nothing
/// without a capital. The bank itself may go below zero.
void RefreshCreditDrawsFromGlobalBank(OrderBook& g);

}  // namespace ov
