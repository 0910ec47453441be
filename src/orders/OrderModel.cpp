/*
 * Changes the order list: adds, deletes and moves lines, rewrites descriptions and treaty replies.
 * Each keeps OrderList, OrdersRevision, the ledger entries referenced by position and the map
 * effects in step, then records an OrderChange in the journal that OrderHistory plays back. An
 * OrderAction groups changes: nested actions share one sequence number, so everything under the
 * outermost one is undone as one step. While LoadingOrders, additions skip settling, events and
 * the journal.
 */
#include "orders/OrderModel.h"

#include "game/Fields.h"
#include "orders/LedgerBookings.h"
#include "orders/LedgerListing.h"
#include "orders/OrderCodes.h"
#include "orders/OrderObserver.h"
#include "orders/OrderReadContext.h"
#include "orders/OrderUpkeep.h"

namespace ov {

OrderAction::OrderAction(OrderBook& g) : g_(g) {
    // The sequence advances only when the outermost action opens; nested ones reuse its number.
    if (g_.OrderActionDepth++ == 0) ++g_.OrderActionSeq;
}

OrderAction::~OrderAction() {
    --g_.OrderActionDepth;
}

void RecordOrderChange(OrderBook& g, OrderChange change) {
    // Changes made while reading the orders file are not journalled.
    if (g.LoadingOrders) return;
    change.Action = g.OrderActionSeq;
    // A new change drops the changes that were taken back.
    if (g.OrderJournalDone < g.OrderJournal.size()) g.OrderJournal.resize(g.OrderJournalDone);
    g.OrderJournal.push_back(std::move(change));
    g.OrderJournalDone = g.OrderJournal.size();
    if (g.OrderEvents) g.OrderEvents->OrderChanged(g.OrderJournal.back());
}

namespace {

OrderResult AddOrderImpl(OrderBook& g, const OrderArgs& a, OrderReadContext* ctx) {
    // The orders file reader may add orders on a turn that is not current.
    if (!g.IsCurrentTurn && !g.LoadingOrders) return {false, kNotCurrentTurnModify};
    // An order the reader of the orders file would leave out would be gone at the next load.
    if (std::string why = OrderRefusal(g, a); !why.empty()) return {false, std::move(why)};
    g.OrderList.push_back(BuildOrderLine(a, g.PlayerNum));
    g.OrdersRevision++;
    const size_t index = g.OrderList.size() - 1;
    // While reading, ctx is told of the line and the unit's times are left to it; otherwise they
    // are recalculated now.
    if (ctx) ctx->Appended(g, index);
    if (a.Kind == okUnit) {
        if (ctx) {
            ctx->UnitOrderAdded(a.OwnerID);
        } else {
            RecalcUnitOrderTimes(g, a.OwnerID);
        }
    }
    BookOrderLedgerEntries(g, index, a.Kind, ctx);
    g.OrdersModified = true;
    if (!g.LoadingOrders) {
        OrderTouches touched;
        touched.Line(g.OrderList[index]);
        touched.Units.clear();  // its unit's trips were computed before its entries were booked
        // The new line's ledger entries are found by its 1-based reference index + 1.
        touched.Entries(g, g.TheLedger.OrderEntries(static_cast<int32_t>(index + 1)));
        SettleOrders(g, touched);
        if (g.OrderEvents) g.OrderEvents->OrderAdded(index);
        // The Added change keeps no entries; RemoveLine stores them the first time it is taken
        // back.
        OrderChange change;
        change.What = OrderChange::Added;
        change.Index = index;
        change.After = g.OrderList[index];
        RecordOrderChange(g, std::move(change));
    }
    return {true, {}};
}

}  // namespace

OrderResult AddOrderWhileReading(OrderBook& g, const OrderArgs& order, OrderReadContext& ctx) {
    return AddOrderImpl(g, order, &ctx);
}

OrderResult AddOrder(OrderBook& g, const OrderArgs& order) {
    // AddOrder opens its own action; AddOrderWhileReading opens none.
    OrderAction action(g);
    return AddOrderImpl(g, order, nullptr);
}

OrderResult AddOrder(OrderBook& g, OrderOwnerKind kind, const std::string& code, int32_t ownerID,
                     const std::string& description, const std::string& text, int32_t p1, int32_t p2,
                     int32_t p3, int32_t p4, int32_t p5) {
    OrderArgs a;
    a.Kind = kind;
    a.Code = code;
    a.OwnerID = ownerID;
    a.Description = description;
    a.Text = text;
    a.Param1 = p1, a.Param2 = p2, a.Param3 = p3, a.Param4 = p4, a.Param5 = p5;
    return AddOrder(g, a);
}

OrderResult CanModifyOrders(const OrderBook& g) {
    if (!g.IsCurrentTurn) return {false, kNotCurrentTurnModify};
    return {true, {}};
}

OrderResult DeleteOrder(OrderBook& g, int32_t index) {
    if (OrderResult ok = CanModifyOrders(g); !ok.Done) return ok;
    // An out-of-range index returns a default result and changes nothing.
    if (index < 0 || static_cast<size_t>(index) >= g.OrderList.size()) return {};
    OrderAction action(g);
    const std::string line = std::move(g.OrderList[static_cast<size_t>(index)]);
    g.OrderList.erase(g.OrderList.begin() + index);
    g.OrdersRevision++;
    const int32_t ref = index + 1;
    // The entries are copied before being freed so undo can put the same entries back.
    std::vector<TLedgerRec> entries = g.TheLedger.OrderEntries(ref);
    g.TheLedger.FreeOrderEntries(ref);
    g.TheLedger.OrderRemoved(ref);
    RemoveOrderEffects(g, line);
    OrderTouches touched;
    touched.Line(line);
    touched.Entries(g, entries);
    SettleOrders(g, touched);
    g.OrdersModified = true;
    if (g.OrderEvents) g.OrderEvents->OrderDeleted(static_cast<size_t>(index), line);
    OrderChange change;
    change.What = OrderChange::Deleted;
    change.Index = static_cast<size_t>(index);
    change.Before = line;
    change.Entries = std::move(entries);
    change.HasEntries = true;
    RecordOrderChange(g, std::move(change));
    return {true, {}};
}

bool MoveOrder(OrderBook& g, int32_t B, int32_t C) {
    const auto n = static_cast<int64_t>(g.OrderList.size());
    if (B < 0 || C < 0 || B >= n || C >= n) return false;
    OrderAction action(g);
    std::string line = std::move(g.OrderList[static_cast<size_t>(B)]);
    g.OrderList.erase(g.OrderList.begin() + B);
    g.OrderList.insert(g.OrderList.begin() + C, line);
    g.OrdersRevision++;
    // The ledger is told the 0-based positions, the same as the list's erase and insert.
    g.TheLedger.OrderMoved(B, C);
    g.OrdersModified = true;
    // Each leg of a unit starts where the one before it ends.
    if (IsMoveOrJump(CodeOfLine(line))) RebuildUnitLines(g, IntField(line, ofUnitID));
    RecalcUnitOrderTimes(g, IntField(line, ofUnitID));
    if (g.OrderEvents) g.OrderEvents->OrderMoved(static_cast<size_t>(B), static_cast<size_t>(C));
    OrderChange change;
    change.What = OrderChange::Moved;
    change.Index = static_cast<size_t>(B);
    change.To = static_cast<size_t>(C);
    change.Before = change.After = std::move(line);
    RecordOrderChange(g, std::move(change));
    return true;
}

void RenameOrderTargets(OrderBook& g, int32_t SID, const std::string& oldName, const std::string& newName) {
    if (oldName.empty() || oldName == newName) return;
    for (std::string& line : g.OrderList) {
        // Only system orders (SystemID above 0) whose Param5 is the renamed system are checked.
        if (IntField(line, ofParam5) != SID || IntField(line, ofSystemID) <= 0) continue;
        const OrderCode code = CodeOfLine(line);
        if (code != OrderCode::Xfer && code != OrderCode::Link) continue;
        const std::string desc = GetField(line, ofDescription);
        const std::string renamed = ReplaceAll(desc, oldName, newName);
        if (renamed == desc) continue;
        OrderChange change;
        change.What = OrderChange::Replaced;
        // The line's position comes from its address in the vector. Each changed line gets its own
        // Replaced change, tagged with the current action sequence, so the renames join the action
        // open at the time.
        change.Index = static_cast<size_t>(&line - g.OrderList.data());
        change.Before = line;
        line = SetField(line, ofDescription, renamed);
        g.OrdersRevision++;
        change.After = line;
        RecordOrderChange(g, std::move(change));
    }
}

std::vector<size_t> PendingTreatyProposals(const OrderBook& g) {
    std::vector<size_t> out;
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        // trProposed in Param4 marks a treaty reply still awaiting an answer.
        if (FieldView(l, ofCode) == CodeText(OrderCode::Reply) && IntField(l, ofParam4) == trProposed)
            out.push_back(i);
    }
    return out;
}

bool ApplyTreatyReply(OrderBook& g, size_t index, int32_t answer) {
    // The answer must lie from trAccept to trNoReply, and the line must be a reply.
    if (index >= g.OrderList.size() || answer < trAccept || answer > trNoReply) return false;
    const std::string old = g.OrderList[index];
    if (FieldView(old, ofCode) != CodeText(OrderCode::Reply)) return false;
    // The reply described as the code table describes a REPLY with that answer.
    OrderRequest reply;
    reply.Kind = okEmpire;
    reply.Code = CodeText(OrderCode::Reply);
    reply.Param4 = answer;
    reply.Param5 = IntField(old, ofParam5);
    std::string line;
    // Fields 1 to 13 are copied with only Param4 replaced; fields after 13, including any trip
    // values, are not carried over, and the description is made anew. Example:
    // "0|0|0|2|REPLY|0|0|0|P|5|..." gets the answer in place of P.
    for (int n = 1; n <= 13; ++n) {
        if (n > 1) line += '|';
        line += n == ofParam4 ? std::to_string(answer) : std::string(FieldView(old, n));
    }
    line += "|" + DescribeOrder(g, reply).Description;
    // The action opens only after the line is built, just before the list changes.
    OrderAction action(g);
    g.OrderList[index] = line;
    g.OrdersRevision++;
    g.OrdersModified = true;
    OrderChange change;
    change.What = OrderChange::Replaced;
    change.Index = index;
    change.Before = old;
    change.After = std::move(line);
    RecordOrderChange(g, std::move(change));
    return true;
}

int PendingFacilityBuilds(const OrderBook& g, int32_t SID, const std::string& typeName) {
    int n = 0;
    // Pending builds match on the code and the type in Text; in-progress lines have only their
    // description to match on, so both "Build Facility" and the type name are searched for in it.
    for (const auto& l : g.OrderList)
        if (IntField(l, ofSystemID) == SID && FieldView(l, ofCode) == CodeText(OrderCode::Bldfc) &&
            FieldView(l, ofText) == typeName)
            ++n;
    for (const auto& l : g.InProgressOrders) {
        if (IntField(l, ofSystemID) != SID) continue;
        const std::string_view desc = FieldView(l, ofDescription);
        if (desc.find("Build Facility") != std::string_view::npos &&
            desc.find(typeName) != std::string_view::npos)
            ++n;
    }
    return n;
}

}  // namespace ov
