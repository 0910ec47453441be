#pragma once
// The ledger: the forecast of commodity movements per system and ship during the coming turn.
// Entries are never moved; a deleted entry becomes a free slot that the next entry reuses.

#include <cstdint>
#include <functional>
#include <string>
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

    /// Stores one entry in the first free slot or at the end and fills its texts. Returns the slot.
    size_t PostLedgerEntry(const LedgerPost& p, const SystemNameFn& systemName);

    /// Number of used slots (free slots in the middle count).
    size_t Count() const { return entries_.size(); }
    const TLedgerRec& operator[](size_t i) const { return entries_[i]; }
    TLedgerRec& operator[](size_t i) { return entries_[i]; }
    const std::vector<TLedgerRec>& Entries() const { return entries_; }

    /// Frees slot i.
    void Free(size_t i) {
        if (entries_[i].Action != laFree) ++freeSlots_;
        entries_[i] = TLedgerRec{};
    }
    void Clear() {
        entries_.clear();
        freeSlots_ = 0;
    }

private:
    std::vector<TLedgerRec> entries_;
    size_t freeSlots_ = 0;
};

}  // namespace ov
