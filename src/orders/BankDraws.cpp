#include "orders/BankDraws.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "orders/OrderObserver.h"

namespace ov {

namespace {

struct Movement {
    int32_t at;
    int64_t delta;
};

// For each system, hour by hour, every credit payment (actions 2 to 6) at that hour checks the
// system's credit balance at that hour; a negative balance is drawn from the bank at once, so
// it counts in the later checks. Indexed by system: the payments of a system in (hour, slot)
// order, and its credit movements sorted by hour for a running balance. wanted says which
// systems are computed; their old draws must be gone already.
template <typename Wanted>
void PostDraws(OrderBook& g, Wanted wanted) {
    const int32_t bank = g.CapitalSID;
    Ledger& L = g.TheLedger;
    const int32_t credits = g.Types.CTypeCredits;
    const int64_t now = g.StarDate, last = now + 99;
    std::unordered_map<int32_t, std::vector<size_t>> payments;
    for (size_t i = 0; i < L.Count(); ++i) {
        const TLedgerRec& e = L[i];
        if (e.Action >= laFacilityPurchase && e.Action <= laTraining && e.CTypeID == credits &&
            e.StarDate >= now && e.StarDate <= last && e.SrcSID > 0 && e.SrcSID != bank && wanted(e.SrcSID))
            payments[e.SrcSID].push_back(i);
    }
    if (payments.empty()) return;
    std::unordered_map<int32_t, std::vector<Movement>> movements;
    for (size_t i = 0; i < L.Count(); ++i) {
        const TLedgerRec& e = L[i];
        if (e.Action == laFree || e.Action == laTransfer || e.CTypeID != credits) continue;
        if (e.SrcSID == e.DstSID) continue;  // leaves and arrives: no change
        if (payments.contains(e.SrcSID)) movements[e.SrcSID].push_back({e.StarDate, -int64_t{e.Amount}});
        if (payments.contains(e.DstSID)) movements[e.DstSID].push_back({e.StarDate, e.Amount});
    }

    // In map order, so that the draws take the ledger's slots as they always did.
    std::vector<std::pair<int, const TLoc3D*>> due;
    due.reserve(payments.size());
    for (const auto& [sid, ignored] : payments) {
        const int at = g.Map.FindSystemRecByID(sid);
        if (at < 0) continue;
        const TLoc3D* s = g.Map.FSystems[static_cast<size_t>(at)].get();
        if (s->PointType != TPointType::ptNone && s->Player == g.PlayerNum) due.emplace_back(at, s);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [at, s] : due) {
        std::vector<size_t>& pay = payments[s->ID];
        std::stable_sort(pay.begin(), pay.end(),
                         [&](size_t a, size_t b) { return L[a].StarDate < L[b].StarDate; });
        std::vector<Movement>& moves = movements[s->ID];
        std::stable_sort(moves.begin(), moves.end(),
                         [](const Movement& a, const Movement& b) { return a.at < b.at; });
        size_t next = 0;
        int64_t balance = 0;
        for (size_t i : pay) {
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
}

}  // namespace

void RefreshCreditDrawsFromGlobalBank(OrderBook& g) {
    g.DrawsBank = g.CapitalSID;
    if (g.CapitalSID == 0) return;
    if (g.OrderEvents) g.OrderEvents->Busy(true);
    g.TheLedger.FreeWhere([](const TLedgerRec& e) { return e.Action == laBankDraw; });
    g.Debug.Log("RefreshCreditDrawsFromGlobalBank");
    PostDraws(g, [](int32_t) { return true; });
    if (g.OrderEvents) g.OrderEvents->Busy(false);
}

void RefreshCreditDraws(OrderBook& g, const std::set<int32_t>& systems) {
    if (systems.empty()) return;
    if (g.CapitalSID != g.DrawsBank || systems.contains(g.CapitalSID)) {
        RefreshCreditDrawsFromGlobalBank(g);
        return;
    }
    if (g.CapitalSID == 0) return;
    g.TheLedger.FreeWhere(
        [&](const TLedgerRec& e) { return e.Action == laBankDraw && systems.contains(e.DstSID); });
    PostDraws(g, [&](int32_t sid) { return systems.contains(sid); });
}

}  // namespace ov
