#pragma once
// One change of the order list, kept by the order model so that it can be taken back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orders/Ledger.h"
#include "orders/OrderLine.h"

namespace ov {

/// A field of a record that an order changed (a rename changes a name field).
struct RecordEdit {
    /// The record list: okSystem, okUnit, okLeader, or okEmpire for the players list.
    OrderOwnerKind List = okSystem;
    int32_t ID = 0;
    int Field = 0;
    std::string Before, After;
};

/// One change of the order list as the order model made it, with what it was before, so that
/// it can be taken back. Changes made for one action of the player (an order with its rename
/// and the transfer orders renamed with it) share an Action number.
struct OrderChange {
    enum Kind { Added, Deleted, Moved, Replaced };
    Kind What = Added;
    uint64_t Action = 0;
    /// Added, Deleted, Replaced: the order's position; Moved: where it was.
    size_t Index = 0;
    /// Moved: where it went.
    size_t To = 0;
    /// The line before and after the change (empty where there is none).
    std::string Before, After;
    /// Record fields the change set, in order (renames).
    std::vector<RecordEdit> Edits;
    /// The order's ledger entries as they were when its line left the list (a delete, or an
    /// add taken back), so that they come back as they were; HasEntries tells that they were kept.
    std::vector<TLedgerRec> Entries;
    bool HasEntries = false;
};

}  // namespace ov
