/*
 * Gathers the units and systems an order change touches, then redoes only their work. Line and
 * Entries can be called repeatedly before SettleOrders; the sets merge duplicates, so each one is
 * settled once.
 */
#include "orders/OrderUpkeep.h"

#include "game/Fields.h"
#include "orders/BankDraws.h"
#include "orders/OrderQueries.h"
#include "orders/Trips.h"

namespace ov {

void OrderTouches::Line(std::string_view line) {
    if (const int32_t uid = IntField(line, ofUnitID); uid >= 1) Units.insert(uid);
    if (IsCountedTransfer(line) || IsSoldierTraining(line))
        FacilitySystems.insert(IntField(line, ofSystemID));
}

void OrderTouches::Entries(const OrderBook& g, const std::vector<TLedgerRec>& entries) {
    for (const TLedgerRec& e : entries) {
        // Only credit entries other than free or transfer actions count, and system IDs of 0 or
        // below are left out.
        if (e.Action == laFree || e.Action == laTransfer || e.CTypeID != g.Types.CTypeCredits) continue;
        if (e.SrcSID > 0) CreditSystems.insert(e.SrcSID);
        if (e.DstSID > 0) CreditSystems.insert(e.DstSID);
    }
}

void SettleOrders(OrderBook& g, const OrderTouches& t) {
    RefreshCreditDraws(g, t.CreditSystems);
    g.RefreshFacilities(t.FacilitySystems);
    for (const int32_t uid : t.Units) RecalcUnitOrderTimes(g, uid);
}

}  // namespace ov
