/*
 * Turns one order line into ledger entries. BookOrderLedgerEntries reads the order's code and
 * parameters, picks a branch by owner kind and code, and posts through a Booker that stamps each
 * entry with the order's 1-based position and clamps dates and amounts to 32 bits. Purchase costs
 * come from the cost text of the named type row and are parsed per commodity by CostAmount. Unit
 * and leader orders are charged to the system at the owner's projected position, taken from ctx
 * while the orders file is read and from the order list otherwise. When no system is at that
 * place, nothing is booked.
 */
#include "orders/LedgerBookings.h"

#include <algorithm>

#include "game/Fields.h"
#include "game/RecordFields.h"
#include "game/Vocabulary.h"
#include "orders/OrderReadContext.h"
#include "orders/Trips.h"

namespace ov {

namespace {

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Cost text of a type row by name; the last row of that name wins.
std::string CostTextOf(const RecordList& list, std::string_view name, int field) {
    std::string cost;
    for (const auto& l : list)
        if (FieldView(l, tfName) == name) cost = GetField(l, field);
    return cost;
}

// A system not in SystemList is placed at the origin, so its distance is measured from (0, 0, 0).
double SystemDistance(const OrderBook& g, int32_t a, int32_t b) {
    auto at = [&](int32_t sid) {
        const int i = g.SystemList.Find(sid);
        if (i < 0) return Place3{0, 0, 0};
        std::string_view l = g.SystemList[static_cast<size_t>(i)];
        return Place3{IntField(l, sfXLoc), IntField(l, sfYLoc), IntField(l, sfZLoc)};
    };
    const Place3 p = at(a), q = at(b);
    return Distance3D(p[0], p[1], p[2], q[0], q[1], q[2]);
}

class Booker {
  public:
    Booker(OrderBook& g, int32_t ref) : g_(g), ref_(ref) {}

    void Post(int32_t action, int32_t ctype, int64_t amount, int32_t src, int32_t dst,
              const std::string& text, int64_t at, int32_t delay = 0) {
        LedgerPost p;
        p.StarDate = Clamp32(at);
        p.Delay = delay;
        p.SrcSID = src;
        p.DstSID = dst;
        p.Text = text;
        p.OrderRec = ref_;
        // Amounts above INT32_MAX, such as 10 times a huge training count, are stored as
        // INT32_MAX.
        p.Amount = Clamp32(amount);
        p.Action = action;
        p.CTypeID = ctype;
        g_.PostLedgerEntry(p);
    }

    // The purchase entries of a cost text for the given commodities.
    void Purchase(int32_t action, const std::string& cost,
                  std::initializer_list<std::pair<const char*, int32_t>> goods, int32_t src,
                  const std::string& text) {
        for (const auto& [word, ctype] : goods) {
            const int32_t a = CostAmount(cost, word);
            // Only positive amounts are posted, each as a debit of src alone at the current
            // StarDate. A commodity missing from the cost text books nothing.
            if (a > 0) Post(action, ctype, a, src, 0, text, g_.StarDate);
        }
    }

  private:
    OrderBook& g_;
    int32_t ref_;
};

}  // namespace

int32_t CostAmount(std::string_view costText, std::string_view word) {
    // For "200 Credits, 100 Metals" and "Metals", at is 17. The space at 16 is stepped over, so
    // end is 16, and the digits back to 13 give "100". A '-' just before the digits is kept,
    // giving a negative amount.
    const size_t at = costText.find(word);
    if (at == std::string_view::npos) return 0;
    size_t end = at;
    while (end > 0 && costText[end - 1] == ' ') --end;
    size_t start = end;
    while (start > 0 && costText[start - 1] >= '0' && costText[start - 1] <= '9') --start;
    if (start > 0 && costText[start - 1] == '-') --start;
    return ToInt(costText.substr(start, end - start));
}

void BookOrderLedgerEntries(OrderBook& g, size_t index, OrderOwnerKind kind, OrderReadContext* ctx) {
    const std::string line = g.OrderList[index];
    // The 0-based list index becomes the 1-based reference, capped at INT32_MAX.
    const int32_t ref = static_cast<int32_t>(std::min<size_t>(index + 1, INT32_MAX));
    const OrderCode code = CodeOfLine(line);
    const std::string text = GetField(line, ofText);
    const int32_t p4 = IntField(line, ofParam4), p5 = IntField(line, ofParam5);
    const int64_t now = g.StarDate;
    const TypeIds& t = g.Types;
    Booker book(g, ref);

    if (kind == okSystem) {
        const int32_t sid = IntField(line, ofSystemID);
        if (code == OrderCode::Xfer) {
            const int32_t c = g.CommodityTypeID(text);
            if (c == 0) return;
            // The arrival delay is twice the distance, rounded half to even: a distance of 12.25
            // gives 24.5, which rounds to 24 hours.
            const int32_t delay = RoundHalfEven(2 * SystemDistance(g, sid, p5));
            book.Post(laTransfer, c, p4, sid, p5, "", now, delay);
        } else if (code == OrderCode::Bldfc) {
            book.Purchase(laFacilityPurchase, CostTextOf(g.FacilityTypeList, text, ftfCostText),
                          {{"Credits", t.CTypeCredits}, {"Metals", t.CTypeMetals}, {"Food", t.CTypeFood}},
                          sid, text);
        } else if (code == OrderCode::Bldun) {
            book.Purchase(laUnitPurchase, CostTextOf(g.UnitTypeList, text, utfCostText),
                          {{"Credits", t.CTypeCredits}, {"Metals", t.CTypeMetals}, {"Food", t.CTypeFood}},
                          sid, text);
        } else if (code == OrderCode::Trcol || code == OrderCode::Trsol) {
            const bool colonists = code == OrderCode::Trcol;
            const int32_t schools =
                g.FacilityCount(sid, colonists ? t.FTypeColonistSchool : t.FTypeSoldierSchool);
            // "All" trains two per school. With 3 schools q is 6, costing 60 Credits and 60 Food,
            // plus 30 Metals for soldiers. The trainees arrive 25 hours later with no source, as a
            // pure credit to sid.
            const int64_t q = p4 == kAllAmount ? 2 * int64_t{schools} : p4;
            const std::string what = std::to_string(q) + (colonists ? " Colonists" : " Soldiers");
            book.Post(laTraining, t.CTypeCredits, 10 * q, sid, 0, what, now);
            if (!colonists) book.Post(laTraining, t.CTypeMetals, 5 * q, sid, 0, what, now);
            book.Post(laTraining, t.CTypeFood, 10 * q, sid, 0, what, now);
            book.Post(laTraining, colonists ? t.CTypeColonists : t.CTypeSoldiers, q, 0, sid, what, now + 25);
        } else if (code == OrderCode::Trade) {
            // The text is "offered+wanted". Without a '+', the whole text is offered and wanted is
            // empty. The offered amount leaves now and the wanted amount arrives 25 hours later.
            const size_t plus = text.find('+');
            const std::string offered = text.substr(0, plus);
            const std::string wanted = plus == std::string::npos ? std::string() : text.substr(plus + 1);
            const std::string what =
                "Trade " + std::to_string(p4) + " " + offered + " for " + std::to_string(p5) + " " + wanted;
            book.Post(laTrade, g.CommodityTypeID(offered), p4, sid, 0, what, now);
            book.Post(laTrade, g.CommodityTypeID(wanted), p5, 0, sid, what, now + 25);
        }
    } else if (kind == okUnit && code == OrderCode::Bldmd) {
        const int32_t uid = IntField(line, ofUnitID);
        const Place3 p = ctx ? ctx->UnitLoc(g, uid) : ProjectedUnitLoc(g, uid, -1);
        const int32_t sid = g.Map.FindSystemAtXYZ(p[0], p[1], p[2]);
        // A system ID of 0 means there is no system at the owner's projected place.
        if (sid == 0) return;
        book.Purchase(laModulePurchase, CostTextOf(g.ModuleTypeList, text, mtfCostText),
                      {{"Credits", t.CTypeCredits}, {"Metals", t.CTypeMetals}}, sid, text);
    } else if (kind == okLeader && code == OrderCode::Train) {
        const int32_t lid = IntField(line, ofLeaderID);
        const Place3 p = ctx ? ctx->LeaderLoc(g, lid) : ProjectedLeaderLoc(g, lid, -1);
        const int32_t sid = g.Map.FindSystemAtXYZ(p[0], p[1], p[2]);
        if (sid == 0) return;
        // Only the first value of TrainingCost, the credits, is booked, and only when it is
        // positive.
        const int32_t credits = TrainingCost(g.FacilityCount(sid, t.FTypeUniversity)).first;
        if (credits > 0) book.Post(laSkillTraining, t.CTypeCredits, credits, sid, 0, text, now);
    } else if (kind == okEmpire && code == OrderCode::Tech) {
        // Research is always paid from the capital system, with the amount in Param4.
        book.Post(laTechResearch, t.CTypeCredits, p4, g.CapitalSID, 0, "Technology Research", now);
    }
}

}  // namespace ov
