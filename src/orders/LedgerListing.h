#pragma once
// The ledger listing of the system window: for one system and commodity, every debit and
// credit of the turn's 100 hours with a running balance, as fixed-width text lines.

#include <cstdint>
#include <string>
#include <vector>

#include "orders/OrderBook.h"

namespace ov {

struct LedgerListing {
    /// The ledger window's title: "Credits Ledger for System Orvan Prime".
    std::string Title;
    /// The lines of the list; empty when there is nothing to list.
    std::vector<std::string> Lines;
    /// The line to select (the last one), -1 when there are none.
    int Selected = -1;
};

/// Lists the ledger of system S (U is 0 for systems) for commodity C, or for LedgerCommodity
/// when C < 0; otherwise C becomes LedgerCommodity. Nothing is listed for S = 0 or commodity 0.
LedgerListing UpdateLedgerFor(OrderBook& g, int32_t S, int32_t U, int32_t C);

/// text padded with blanks or cut to exactly width characters (UTF-8 characters, not bytes).
std::string FitText(const std::string& text, size_t width);

}  // namespace ov
