/*
 * Keeps the entries in a vector of slots plus an ordered set of freed slot indices.
 * PostLedgerEntry turns a LedgerPost into a record with its display texts and passes it to
 * Restore, which fills the lowest free slot or appends one. Freeing resets a slot to a default
 * record whose action is laFree, so every scan skips it by that action and the vector never
 * shrinks. The balance functions sum live, non-transfer entries of one commodity up to a date,
 * subtracting at the source and adding at the destination. Order references are 1-based positions
 * that OrderRemoved and OrderMoved keep in step with the order list.
 */
#include "orders/Ledger.h"

#include "orders/OrderCode.h"

namespace ov {

size_t Ledger::PostLedgerEntry(const LedgerPost& p, const SystemNameFn& systemName) {
    TLedgerRec r;
    r.StarDate = p.StarDate;
    r.SrcSID = p.SrcSID;
    r.SrcUID = p.SrcUID;
    r.DstSID = p.DstSID;
    r.DstUID = p.DstUID;
    r.CTypeID = p.CTypeID;
    r.Action = p.Action;
    r.Amount = p.Amount;
    r.MaxAmount = p.Amount;
    // Summed in 64 bits, then clamped to the int32 range: a StarDate of INT32_MAX - 5 with a Delay
    // of 10 gives INT32_MAX rather than wrapping to a negative date.
    const int64_t end = int64_t{p.StarDate} + p.Delay;
    r.EndStarDate = end > INT32_MAX ? INT32_MAX : end < INT32_MIN ? INT32_MIN : static_cast<int32_t>(end);
    r.HrsDelayed = 0;
    r.OrderRec = p.OrderRec;

    auto name = [&](int32_t sid) { return systemName ? systemName(sid) : std::string(); };
    switch (p.Action) {
        case laStartingBalance:
            r.Text2 = "Starting Balance";
            break;
        case laFacilityPurchase:
        case laUnitPurchase:
        case laModulePurchase:
        case laSkillTraining: {
            static const char* const kSuffix[] = {" Facility Purchase", " Unit Purchase", " Module Purchase",
                                                  " Skill Training"};
            // Actions 2 to 5 index suffixes 0 to 3, so the enum values of these four cases must
            // stay consecutive and in this order.
            if (p.SrcSID > 0) r.Text1 = p.Text + kSuffix[p.Action - laFacilityPurchase];
            break;
        }
        case laTraining:
            if (p.SrcSID > 0) {
                r.Text1 = "Train " + p.Text;
            } else if (p.DstSID > 0) {
                r.Text2 = "Train " + p.Text;
            }
            break;
        case laTransfer:
            // A transfer shows the source's name on the receiving side, and "Transfer All to" on
            // the paying side when the amount is kAllAmount.
            r.Text2 = p.SrcSID > 0 ? "Transfer from " + name(p.SrcSID) : p.Text;
            if (p.DstSID > 0)
                r.Text1 = std::string("Transfer ") + (p.Amount == kAllAmount ? "All " : "") + "to " +
                          name(p.DstSID);
            break;
        case laTrade:
        case laTechResearch:
            r.Text1 = r.Text2 = p.Text;
            break;
        case laBankDraw:
            // When there is no destination, the source-based text is replaced by p.Text anyway.
            r.Text2 = p.SrcSID > 0 ? "Credits from " + name(p.SrcSID) : p.Text;
            if (p.DstSID > 0) {
                r.Text1 = "Credits to " + name(p.DstSID);
            } else {
                r.Text2 = p.Text;
            }
            break;
        default:
            break;
    }

    // Posting ends in Restore, so posted and restored entries take slots by the same
    // lowest-free-first rule.
    return Restore(std::move(r));
}

size_t Ledger::Restore(TLedgerRec r) {
    if (!free_.empty()) {
        // free_ is an ordered set, so begin() is the lowest freed slot.
        const size_t i = *free_.begin();
        free_.erase(free_.begin());
        entries_[i] = std::move(r);
        return i;
    }
    entries_.push_back(std::move(r));
    return entries_.size() - 1;
}

std::vector<TLedgerRec> Ledger::OrderEntries(int32_t ref) const {
    std::vector<TLedgerRec> out;
    for (const TLedgerRec& e : entries_)
        if (e.Action != laFree && e.OrderRec == ref) out.push_back(e);
    return out;
}

void Ledger::Free(size_t i) {
    // Out-of-range and already free slots are ignored, so free_ never holds a slot twice.
    if (i >= entries_.size() || entries_[i].Action == laFree) return;
    entries_[i] = TLedgerRec{};
    free_.insert(i);
}

size_t Ledger::FreeWhere(const std::function<bool(const TLedgerRec&)>& pred) {
    size_t n = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Action != laFree && pred(entries_[i])) {
            Free(i);
            ++n;
        }
    }
    return n;
}

namespace {

// The entries a balance of commodity C at StarDate T sums: live ones up to T, transfers aside.
bool CountsInBalance(const TLedgerRec& e, int32_t T, int32_t C) {
    return e.Action != laFree && e.Action != laTransfer && e.CTypeID == C && e.StarDate <= T;
}

}  // namespace

int64_t Ledger::LedgerBalance(int32_t T, int32_t S, int32_t U, int32_t C) const {
    int64_t b = 0;
    for (const TLedgerRec& e : entries_) {
        if (!CountsInBalance(e, T, C)) continue;
        // An entry with both ends at S subtracts and adds the same amount, netting zero. When both
        // S and U are given, a match on either one counts.
        if ((S > 0 && e.SrcSID == S) || (U > 0 && e.SrcUID == U)) b -= e.Amount;
        if ((S > 0 && e.DstSID == S) || (U > 0 && e.DstUID == U)) b += e.Amount;
    }
    return b;
}

std::unordered_map<int32_t, int64_t> Ledger::SystemBalances(int32_t T, int32_t C) const {
    std::unordered_map<int32_t, int64_t> b;
    for (const TLedgerRec& e : entries_) {
        if (!CountsInBalance(e, T, C)) continue;
        // Ends at 0 or below are skipped: a training arrival has source 0 and only credits its
        // destination.
        if (e.SrcSID > 0) b[e.SrcSID] -= e.Amount;
        if (e.DstSID > 0) b[e.DstSID] += e.Amount;
    }
    return b;
}

void Ledger::SystemBalancesOf(int32_t T, int32_t C, std::unordered_map<int32_t, int64_t>& balances) const {
    // Existing keys are reset first, and add ignores unkeyed systems, so the map never grows.
    for (auto& [sid, balance] : balances) balance = 0;
    const auto add = [&](int32_t sid, int64_t amount) {
        if (const auto it = balances.find(sid); it != balances.end()) it->second += amount;
    };
    for (const TLedgerRec& e : entries_) {
        if (!CountsInBalance(e, T, C)) continue;
        if (e.SrcSID > 0) add(e.SrcSID, -int64_t{e.Amount});
        if (e.DstSID > 0) add(e.DstSID, e.Amount);
    }
}

size_t Ledger::FreeOrderEntries(int32_t ref) {
    return FreeWhere([ref](const TLedgerRec& e) { return e.OrderRec == ref; });
}

void Ledger::OrderRemoved(int32_t ref) {
    for (TLedgerRec& e : entries_)
        if (e.Action != laFree && e.OrderRec > ref) --e.OrderRec;
}

void Ledger::OrderMoved(int32_t B, int32_t C) {
    // Converts to 1-based references. For B = 0 and C = 2, from is 1 and to is 3: entries of order
    // 1 become 3, while those of orders 2 and 3 drop to 1 and 2. References below 1, such as the
    // bank draws' -1, are skipped.
    const int32_t from = B + 1, to = C + 1;
    for (TLedgerRec& e : entries_) {
        if (e.Action == laFree || e.OrderRec < 1) continue;
        if (e.OrderRec == from) {
            e.OrderRec = to;
        } else if (to < from && e.OrderRec >= to && e.OrderRec < from) {
            ++e.OrderRec;
        } else if (to > from && e.OrderRec > from && e.OrderRec <= to) {
            --e.OrderRec;
        }
    }
}

}  // namespace ov
