#include "orders/Ledger.h"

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
    r.EndStarDate = p.StarDate + p.Delay;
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
            r.Text2 = p.SrcSID > 0 ? "Transfer from " + name(p.SrcSID) : p.Text;
            if (p.DstSID > 0)
                r.Text1 = std::string("Transfer ") + (p.Amount == 999 ? "All " : "") + "to " + name(p.DstSID);
            break;
        case laTrade:
        case laTechResearch:
            r.Text1 = r.Text2 = p.Text;
            break;
        case laBankDraw:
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

    if (freeSlots_ > 0) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].Action == laFree) {
                entries_[i] = std::move(r);
                --freeSlots_;
                return i;
            }
        }
    }
    entries_.push_back(std::move(r));
    return entries_.size() - 1;
}

}  // namespace ov
