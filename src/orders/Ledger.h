#pragma once
// The ledger: the forecast of commodity movements per system and ship during the coming turn.
// Entries are never moved; a deleted entry becomes a free slot that the next entry reuses
// (the lowest free slot first). There is no fixed capacity.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ov {

/// Entry kinds (TLedgerRec::Action).
enum LedgerAction : int32_t {
    laFree = 0,
    laStartingBalance = 1,
    laFacilityPurchase = 2,
    laUnitPurchase = 3,
    laModulePurchase = 4,
    laSkillTraining = 5,
    laTraining = 6,
    laLoad = 7,
    laTransfer = 8,
    laTrade = 9,
    laBankDraw = 10,
    laTechResearch = 11,
};

struct TLedgerRec {
    int32_t StarDate = 0;
    int32_t SrcSID = 0;
    int32_t SrcUID = 0;
    int32_t DstSID = 0;
    int32_t DstUID = 0;
    int32_t CTypeID = 0;
    int32_t Action = laFree;
    int32_t Amount = 0;
    int32_t MaxAmount = 0;
    int32_t EndStarDate = 0;
    int32_t HrsDelayed = 0;
    /// 1-based position in the order list of the order that made the entry; -1 for entries
    /// of the loader and of the bank draws.
    int32_t OrderRec = 0;
    std::string Text1;
    std::string Text2;
};

/// What PostLedgerEntry stores.
struct LedgerPost {
    int32_t StarDate = 0;
    int32_t Delay = 0;
    int32_t SrcSID = 0;
    std::string Text;
    int32_t OrderRec = -1;
    int32_t Amount = 0;
    int32_t Action = laFree;
    int32_t CTypeID = 0;
    int32_t DstUID = 0;
    int32_t DstSID = 0;
    int32_t SrcUID = 0;
};

class Ledger {
  public:
    /// Name field of a system, for the entries' texts.
    using SystemNameFn = std::function<std::string(int32_t sid)>;

    /// Stores one entry in the lowest free slot or at the end and fills its texts. Returns the slot.
    size_t PostLedgerEntry(const LedgerPost& p, const SystemNameFn& systemName);

    /// Puts an entry back as it was (its texts too) in the lowest free slot or at the end.
    size_t Restore(TLedgerRec e);
    /// Copies of the entries in use of the order at 1-based position ref, in slot order.
    std::vector<TLedgerRec> OrderEntries(int32_t ref) const;

    /// Number of slots in use or freed (free slots in the middle count).
    size_t Count() const { return entries_.size(); }
    const TLedgerRec& operator[](size_t i) const { return entries_[i]; }
    const std::vector<TLedgerRec>& Entries() const { return entries_; }

    /// Frees slot i (nothing when it is free already).
    void Free(size_t i);
    /// Frees every entry in use for which pred holds; returns how many.
    size_t FreeWhere(const std::function<bool(const TLedgerRec&)>& pred);
    void Clear() {
        entries_.clear();
        free_.clear();
    }

    /// Balance of commodity C at system S (when S > 0) or unit U (when U > 0) at StarDate T:
    /// the entries up to T except transfers, minus what leaves, plus what arrives.
    int64_t LedgerBalance(int32_t T, int32_t S, int32_t U, int32_t C) const;
    /// LedgerBalance(T, S, 0, C) of every system S > 0 that an entry names, in one pass over the
    /// entries; a system missing from the map has a balance of 0.
    std::unordered_map<int32_t, int64_t> SystemBalances(int32_t T, int32_t C) const;
    /// The same for the systems already keyed in balances only (their values are replaced).
    void SystemBalancesOf(int32_t T, int32_t C, std::unordered_map<int32_t, int64_t>& balances) const;

    // Order references. Entries follow their order when the order list changes.
    /// Frees the entries of the order at 1-based position ref; returns how many.
    size_t FreeOrderEntries(int32_t ref);
    /// After the order at 1-based position ref left the list: later references move down by one.
    void OrderRemoved(int32_t ref);
    /// After the order at 0-based index B moved to index C.
    void OrderMoved(int32_t B, int32_t C);

  private:
    std::vector<TLedgerRec> entries_;
    std::set<size_t> free_;
};

}  // namespace ov
