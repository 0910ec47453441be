/*
 * Builds one commodity's ledger listing for one system over the turn's 100 hours. Debit rows come
 * from entries leaving the system and credit rows from entries arriving, sorted by hour; each row
 * is printed with its shown amount and a running total R. A separator and the ending balance
 * follow, and that last line is selected. A negative C reuses the commodity kept in the OrderBook;
 * any other C replaces it.
 */
#include "orders/LedgerListing.h"

#include <algorithm>
#include <unordered_map>

#include "game/Fields.h"

namespace ov {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "héllo" at width 3 gives
// the 4 bytes of "hél". Shorter text is padded with spaces up to width characters.
std::string FitText(const std::string& text, size_t width) {
    size_t chars = 0, i = 0;
    while (i < text.size() && chars < width) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    std::string out = text.substr(0, i);
    if (chars < width) out.append(width - chars, ' ');
    return out;
}

LedgerListing UpdateLedgerFor(OrderBook& g, int32_t S, int32_t U, int32_t C) {
    LedgerListing out;
    if (S == 0) return out;
    if (C < 0) {
        C = g.LedgerCommodity;
    } else {
        g.LedgerCommodity = C;
    }
    if (C == 0) return out;
    const std::string name = g.CommodityName(C);
    auto systemName = [&](int32_t sid) { return g.GetSystemField(sid, sfName); };
    out.Title = name + " Ledger for System " + systemName(S);
    g.Debug.Log("Updating Ledger: SID=" + std::to_string(S) + ", UID=" + std::to_string(U) +
                ", CID=" + std::to_string(C));
    out.Lines.push_back("*** " + name + " ***");

    // Every line the 100 hours hold, in (hour, slot, debit before credit) order.
    const Ledger& L = g.TheLedger;
    const int64_t now = g.StarDate, last = now + 99;
    struct Due {
        int64_t hour;
        size_t slot;
        bool credit;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < L.Count(); ++i) {
        const TLedgerRec& e = L[i];
        if (e.CTypeID != C || e.Action == laFree) continue;
        // Debits are placed at StarDate and credits at EndStarDate, so a delayed transfer arrives
        // in a later row. An entry with both ends at S yields two rows.
        if (e.SrcSID == S && e.StarDate >= now && e.StarDate <= last) due.push_back({e.StarDate, i, false});
        if (e.DstSID == S && e.EndStarDate >= now && e.EndStarDate <= last)
            due.push_back({e.EndStarDate, i, true});
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        if (a.hour != b.hour) return a.hour < b.hour;
        if (a.slot != b.slot) return a.slot < b.slot;
        // Within one slot at the same hour, the debit row comes before the credit row.
        return !a.credit && b.credit;
    });

    const int32_t nowDate = g.StarDate;
    // The transfers' sources' balances are summed in one pass over the ledger: asking the ledger
    // again for each one made a listing of n transfers take n * n steps (minutes for a large
    // orders file), and only the listed entries' sources are summed, not every system the ledger
    // names.
    std::unordered_map<int32_t, int64_t> balances;
    for (const Due& d : due)
        if (const int32_t src = L[d.slot].SrcSID; src > 0) balances.try_emplace(src, 0);
    if (!balances.empty()) L.SystemBalancesOf(nowDate, C, balances);
    // Every source was keyed above, so at() finds it. A negative source balance shows as 0.
    auto sourceBalance = [&](int32_t src) { return std::max<int64_t>(0, balances.at(src)); };
    int64_t R = 0;
    for (const Due& d : due) {
        const TLedgerRec& e = L[d.slot];
        int64_t A;
        std::string text, amount;
        if (!d.credit) {
            // A transfer out shows the source's balance at the turn's start, capped by MaxAmount:
            // with a balance of 300 and a MaxAmount of 500 the row shows -300.
            A = e.Action == laTransfer && e.SrcSID > 0 ? sourceBalance(e.SrcSID) : e.Amount;
            const int64_t shown = -std::min<int64_t>(e.MaxAmount, A);
            R += shown;
            text = e.Text1;
            amount = std::to_string(shown);
            g.Debug.Log("DEBIT: " + systemName(e.SrcSID) + " / SrcSID=" + std::to_string(e.SrcSID) +
                        " / Bal=" + std::to_string(A) + " / Max=" + std::to_string(e.MaxAmount));
        } else {
            // Credits from a real source, except training and bank draws, show that source's
            // balance capped by MaxAmount rather than the entry's own amount.
            const bool ownAmount = e.Action == laStartingBalance || e.Action == laTraining ||
                                   e.Action == laBankDraw || e.SrcSID <= 0;
            A = ownAmount ? e.Amount : sourceBalance(e.SrcSID);
            const int64_t shown = std::min<int64_t>(e.MaxAmount, A);
            R += shown;
            text = e.Text2;
            // The starting balance row shows no amount, but it still adds to R.
            if (e.Action != laStartingBalance) amount = std::to_string(shown);
            g.Debug.Log("CREDIT: " + systemName(e.DstSID) + " / DstSID=" + std::to_string(e.DstSID) +
                        " / Bal=" + std::to_string(A) + " / Max=" + std::to_string(e.MaxAmount));
        }
        // The date and text fill 50 columns and the amount and total fill 6 each, making 62, the
        // width of the separator.
        out.Lines.push_back(FitText(StarDateText(static_cast<int32_t>(d.hour)) + "  " + text, 50) +
                            PadLeft(amount, 6) + PadLeftInt(R, 6));
    }
    out.Lines.emplace_back(62, '-');
    out.Lines.push_back(FitText("Ending " + name + " Balance:", 56) + PadLeftInt(R, 6));
    out.Selected = static_cast<int>(out.Lines.size()) - 1;
    return out;
}

}  // namespace ov
