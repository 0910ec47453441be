/*
 * Undoes and redoes order changes by playing back the journal one action at a time, where an
 * action is a run of consecutive journal entries that share one Action number. UndoOrders and
 * RedoOrders find that run just before or at OrderJournalDone, play its entries through Play (last
 * to first when undoing), then move OrderJournalDone past it and settle once. Play dispatches to
 * RemoveLine, InsertLine and MoveLine, which keep the order list, the ledger's order references
 * and the map objects in step, and to SetRecordField for the record fields an added order set. One
 * OrderTouches collects everything touched so SettleOrders runs once per action.
 */
#include "orders/OrderHistory.h"

#include <algorithm>

#include "game/Fields.h"
#include "orders/LedgerBookings.h"
#include "orders/OrderCodes.h"
#include "orders/OrderModel.h"
#include "orders/OrderObserver.h"
#include "orders/OrderUpkeep.h"

namespace ov {

namespace {

// The first and one past the last journal entry of the action that ends at end (exclusive).
std::pair<size_t, size_t> ActionBefore(const OrderBook& g, size_t end) {
    size_t begin = end;
    // Needs end > 0, which CanUndoOrders guarantees. Example: actions [5, 5, 7, 7, 7] and end 5
    // give action 7, begin walks back to 2, result {2, 5}.
    const uint64_t action = g.OrderJournal[end - 1].Action;
    while (begin > 0 && g.OrderJournal[begin - 1].Action == action) --begin;
    return {begin, end};
}

// Needs begin < OrderJournal.size(), which CanRedoOrders guarantees; the run ends at the first
// entry with another Action number.
std::pair<size_t, size_t> ActionAfter(const OrderBook& g, size_t begin) {
    size_t end = begin;
    const uint64_t action = g.OrderJournal[begin].Action;
    while (end < g.OrderJournal.size() && g.OrderJournal[end].Action == action) ++end;
    return {begin, end};
}

// Added and Replaced are named by the new line's description, Deleted and Moved by the old one's
// with a prefix; the callers pass the first entry of the action.
std::string ActionName(const OrderChange& c) {
    switch (c.What) {
        case OrderChange::Added:
            return GetField(c.After, ofDescription);
        case OrderChange::Deleted:
            return "Delete Order: " + GetField(c.Before, ofDescription);
        case OrderChange::Moved:
            return "Move Order: " + GetField(c.Before, ofDescription);
        case OrderChange::Replaced:
            return GetField(c.After, ofDescription);
    }
    return {};
}

// One record field set to text, with the map label of a system or ship name.
void SetRecordField(OrderBook& g, const RecordEdit& e, const std::string& text) {
    // Only system and unit names have a map label to keep in step; leader and empire fields change
    // the record alone.
    switch (e.List) {
        case okSystem:
            g.SetSystemField(e.ID, e.Field, text);
            if (e.Field == sfName)
                if (TLoc3D* s = g.Map.FindSystemObj(e.ID)) s->Text = text;
            break;
        case okUnit:
            g.SetUnitField(e.ID, e.Field, text);
            if (e.Field == ufName)
                if (TLoc3D* u = g.Map.FindUnitObj(e.ID)) u->Text = text;
            break;
        case okLeader:
            g.SetLeaderField(e.ID, e.Field, text);
            break;
        case okEmpire:
            g.SetPlayerField(e.ID, e.Field, text);
            break;
    }
}

// The line leaves position index with its ledger entries (kept in change) and map objects.
void RemoveLine(OrderBook& g, size_t index, OrderChange& change, OrderTouches& touched) {
    // The line is moved out before the erase. Ledger references are 1-based positions, so index 0
    // is ref 1. The entries are copied into change before they are freed, so a later replay of
    // this change can restore them; HasEntries marks that they were kept.
    const std::string line = std::move(g.OrderList[index]);
    g.OrderList.erase(g.OrderList.begin() + static_cast<ptrdiff_t>(index));
    g.OrdersRevision++;
    const auto ref = static_cast<int32_t>(index + 1);
    change.Entries = g.TheLedger.OrderEntries(ref);
    change.HasEntries = true;
    touched.Entries(g, change.Entries);
    touched.Line(line);
    g.TheLedger.FreeOrderEntries(ref);
    g.TheLedger.OrderRemoved(ref);
    RemoveOrderEffects(g, line);
}

// The line comes (back) at position index: its entries, as they were kept or booked anew, are
// put where the order ends the list, then follow it to its place as after a move; its map
// objects are drawn.
void InsertLine(OrderBook& g, size_t index, const std::string& line, const OrderChange& change,
                OrderTouches& touched) {
    // An index past the end appends. The line goes to the end first so its entries can be restored
    // under ref last + 1, then std::rotate carries it to index and the ledger is told as for a
    // move. Example: 3 lines, index 1: last is 3, entries get ref 4, then OrderMoved(3, 1).
    index = std::min(index, g.OrderList.size());
    g.OrderList.push_back(line);
    g.OrdersRevision++;
    const size_t last = g.OrderList.size() - 1;
    if (change.HasEntries) {
        for (TLedgerRec e : change.Entries) {
            e.OrderRec = static_cast<int32_t>(last + 1);
            g.TheLedger.Restore(std::move(e));
        }
        touched.Entries(g, change.Entries);
    } else {
        BookOrderLedgerEntries(g, last, OrderArgsOfLine(line).Kind, nullptr);
        touched.Entries(g, g.TheLedger.OrderEntries(static_cast<int32_t>(last + 1)));
    }
    touched.Line(line);
    if (index < last) {
        std::rotate(g.OrderList.begin() + static_cast<ptrdiff_t>(index),
                    g.OrderList.begin() + static_cast<ptrdiff_t>(last), g.OrderList.end());
        g.TheLedger.OrderMoved(static_cast<int32_t>(last), static_cast<int32_t>(index));
    }
    RestoreOrderEffects(g, line);
}

void MoveLine(OrderBook& g, size_t from, size_t to, OrderTouches& touched) {
    // Out-of-range positions change nothing.
    if (from >= g.OrderList.size() || to >= g.OrderList.size()) return;
    std::string line = std::move(g.OrderList[from]);
    g.OrderList.erase(g.OrderList.begin() + static_cast<ptrdiff_t>(from));
    g.OrderList.insert(g.OrderList.begin() + static_cast<ptrdiff_t>(to), line);
    g.OrdersRevision++;
    g.TheLedger.OrderMoved(static_cast<int32_t>(from), static_cast<int32_t>(to));
    touched.Line(line);
    if (IsMoveOrJump(CodeOfLine(line))) RebuildUnitLines(g, IntField(line, ofUnitID));
}

// One change taken back (undo) or made again.
void Play(OrderBook& g, OrderChange& c, bool undo, OrderTouches& t) {
    // Play receives c as mutable because RemoveLine stores the removed entries in it; after the
    // first undo of an Added change, redo restores those same entries instead of booking new ones.
    switch (c.What) {
        case OrderChange::Added:
            if (undo) {
                if (c.Index < g.OrderList.size()) RemoveLine(g, c.Index, c, t);
                // Edits are put back last to first, so a field set twice ends at its value before
                // the first edit.
                for (auto e = c.Edits.rbegin(); e != c.Edits.rend(); ++e) SetRecordField(g, *e, e->Before);
            } else {
                InsertLine(g, c.Index, c.After, c, t);
                for (const RecordEdit& e : c.Edits) SetRecordField(g, e, e.After);
            }
            break;
        case OrderChange::Deleted:
            if (undo) {
                InsertLine(g, c.Index, c.Before, c, t);
            } else if (c.Index < g.OrderList.size()) {
                RemoveLine(g, c.Index, c, t);
            }
            break;
        case OrderChange::Moved:
            if (undo) {
                MoveLine(g, c.To, c.Index, t);
            } else {
                MoveLine(g, c.Index, c.To, t);
            }
            break;
        case OrderChange::Replaced:
            if (c.Index < g.OrderList.size()) {
                g.OrderList[c.Index] = undo ? c.Before : c.After;
                g.OrdersRevision++;
            }
            // A replacement is marked touched by its new line in both directions.
            t.Line(c.After);
            break;
    }
}

// After the changes of one action: what follows an order change, where the changes touched it.
void Settle(OrderBook& g, const OrderTouches& t) {
    SettleOrders(g, t);
    g.OrdersModified = true;
}

}  // namespace

bool CanUndoOrders(const OrderBook& g) {
    // Both tests require the current turn; OrderJournalDone counts the entries in effect, so 0
    // means nothing to take back.
    return g.IsCurrentTurn && g.OrderJournalDone > 0;
}

bool CanRedoOrders(const OrderBook& g) {
    return g.IsCurrentTurn && g.OrderJournalDone < g.OrderJournal.size();
}

std::string UndoOrdersName(const OrderBook& g) {
    if (!CanUndoOrders(g)) return {};
    // The action to undo ends at OrderJournalDone; its first entry names it, as the first entry
    // after OrderJournalDone names the action to redo.
    return ActionName(g.OrderJournal[ActionBefore(g, g.OrderJournalDone).first]);
}

std::string RedoOrdersName(const OrderBook& g) {
    if (!CanRedoOrders(g)) return {};
    return ActionName(g.OrderJournal[g.OrderJournalDone]);
}

bool UndoOrders(OrderBook& g) {
    if (!CanUndoOrders(g)) return false;
    const auto [begin, end] = ActionBefore(g, g.OrderJournalDone);
    OrderTouches touched;
    // Entries are taken back newest first because each change was made on the list the previous
    // one left.
    for (size_t i = end; i > begin; --i) Play(g, g.OrderJournal[i - 1], true, touched);
    g.OrderJournalDone = begin;
    Settle(g, touched);
    if (g.OrderEvents) g.OrderEvents->OrdersReplayed();
    return true;
}

bool RedoOrders(OrderBook& g) {
    if (!CanRedoOrders(g)) return false;
    const auto [begin, end] = ActionAfter(g, g.OrderJournalDone);
    OrderTouches touched;
    for (size_t i = begin; i < end; ++i) Play(g, g.OrderJournal[i], false, touched);
    g.OrderJournalDone = end;
    Settle(g, touched);
    if (g.OrderEvents) g.OrderEvents->OrdersReplayed();
    return true;
}

}  // namespace ov
