#pragma once
// The capital's treasury as a bank: when a purchase or training leaves one of the player's
// systems short of credits, the bank lends the difference at that hour.

#include <cstdint>
#include <set>

#include "orders/OrderBook.h"

namespace ov {

/// Recomputes every bank draw (ledger action 10) for the 100 hours of the turn. Nothing
/// without a capital. The bank itself may go below zero.
void RefreshCreditDrawsFromGlobalBank(OrderBook& g);

/// Recomputes the bank draws of the given systems only, as RefreshCreditDrawsFromGlobalBank
/// would leave them: a system's draws depend on its own credit movements alone. Falls back to
/// the whole refresh when the capital is not the one the draws were last computed for, or is
/// among the systems (every draw names it).
void RefreshCreditDraws(OrderBook& g, const std::set<int32_t>& systems);

}  // namespace ov
