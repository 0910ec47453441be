#include "orders/BankDraws.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "orders/OrderObserver.h"

namespace ov {

// For each system, hour by hour, every credit payment (actions 2 to 6) at that hour checks the
// system's credit balance at that hour; a negative balance is drawn from the bank at once, so
// it counts in the later checks. Indexed by system: the payments of a system in (hour, slot)
// order, and its credit movements sorted by hour for a running balance.
void RefreshCreditDrawsFromGlobalBank(OrderBook& g) {
    const int32_t bank = g.CapitalSID;
    if (bank == 0) return;
    if (g.OrderEvents) g.OrderEvents->Busy(true);
    Ledger& L = g.TheLedger;
    L.FreeWhere([](const TLedgerRec& e) { return e.Action == laBankDraw; });
    g.Debug.Log("RefreshCreditDrawsFromGlobalBank");

    const int32_t credits = g.Types.CTypeCredits;
    const int64_t now = g.StarDate, last = now + 99;
    struct Movement {
        int32_t at;
        int64_t delta;
    };
    std::unordered_map<int32_t, std::vector<size_t>> payments;
    for (size_t i = 0; i < L.Count(); ++i) {
        const TLedgerRec& e = L[i];
        if (e.Action >= laFacilityPurchase && e.Action <= laTraining && e.CTypeID == credits &&
            e.StarDate >= now && e.StarDate <= last && e.SrcSID > 0)
            payments[e.SrcSID].push_back(i);
    }
    std::unordered_map<int32_t, std::vector<Movement>> movements;
    if (!payments.empty()) {
        for (size_t i = 0; i < L.Count(); ++i) {
            const TLedgerRec& e = L[i];
            if (e.Action == laFree || e.Action == laTransfer || e.CTypeID != credits) continue;
            if (e.SrcSID == e.DstSID) continue;  // leaves and arrives: no change
            if (payments.contains(e.SrcSID)) movements[e.SrcSID].push_back({e.StarDate, -int64_t{e.Amount}});
            if (payments.contains(e.DstSID)) movements[e.DstSID].push_back({e.StarDate, e.Amount});
        }
    }

    std::unordered_set<int32_t> done;
    for (const auto& s : g.Map.FSystems) {
        if (s->PointType == TPointType::ptNone || s->Player != g.PlayerNum || s->ID == bank) continue;
        if (!done.insert(s->ID).second) continue;
        auto pay = payments.find(s->ID);
        if (pay == payments.end()) continue;
        std::vector<size_t>& due = pay->second;
        std::stable_sort(due.begin(), due.end(),
                         [&](size_t a, size_t b) { return L[a].StarDate < L[b].StarDate; });
        std::vector<Movement>& moves = movements[s->ID];
        std::stable_sort(moves.begin(), moves.end(),
                         [](const Movement& a, const Movement& b) { return a.at < b.at; });
        size_t next = 0;
        int64_t balance = 0;
        for (size_t i : due) {
            const int32_t H = L[i].StarDate;
            while (next < moves.size() && moves[next].at <= H) balance += moves[next++].delta;
            if (balance >= 0) continue;
            const int64_t draw = std::min<int64_t>(-balance, INT32_MAX);
            g.Debug.Log(g.GetSystemField(s->ID, sfName) + " Drawing " + std::to_string(draw) +
                        " Credits from Bank");
            LedgerPost p;
            p.StarDate = H;
            p.SrcSID = bank;
            p.DstSID = s->ID;
            p.Amount = static_cast<int32_t>(draw);
            p.Action = laBankDraw;
            p.CTypeID = credits;
            p.OrderRec = -1;
            g.PostLedgerEntry(p);
            balance += draw;
        }
    }
    if (g.OrderEvents) g.OrderEvents->Busy(false);
}

}  // namespace ov
