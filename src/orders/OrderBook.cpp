/*
 * Keeps the map's goods tables in step with the turn's records and orders. BuildGoodsTables
 * compares a fingerprint of the record versions, the player and the type ids with the one from the
 * last build, and rebuilds stock, production and cargo only when they differ. Facility cells are
 * rebuilt on every call, since they also depend on the orders. RefreshFacilities redoes the
 * facility cells of chosen systems from a per-system index of facility lines. PostLedgerEntry
 * gives the ledger a lookup of system names.
 */
#include "orders/OrderBook.h"

#include <array>

#include "game/Fields.h"
#include "orders/OrderQueries.h"

namespace ov {

void OrderBook::ResetOrderBook() {
    ResetTurnData();
    OrderList.clear();
    // The revision is counted up, not reset, so values worked out from the old orders read as
    // stale. OrderJournalDone at 0 leaves nothing to redo.
    OrdersRevision++;
    OrderJournal.clear();
    OrderJournalDone = 0;
    Map.Reset();
    TheLedger.Clear();
}

// Any change of a record list's version, the player number or one of the eight type ids makes the
// array differ from stockSource_ and forces a rebuild.
std::array<int64_t, 14> OrderBook::StockSource() const {
    const auto v = [](const RecordList& l) { return static_cast<int64_t>(l.Version()); };
    const TypeIds& t = Types;
    return {v(StockpileList), v(ProductionList),  v(FacilityList),       v(SystemList),
            v(UnitList),      PlayerNum,          t.CTypePopulation,     t.CTypeIron,
            t.CTypeTilium,    t.CTypeAgriculture, t.FTypeCommerceCenter, t.FTypeMetalworks,
            t.FTypeRefinery,  t.FTypeFarm};
}

void OrderBook::BuildGoodsTables() {
    if (StockSource() != stockSource_) BuildStockAndProduction();
    // Facilities are not guarded by the fingerprint because hub and school signs follow OrderList,
    // which it does not cover.
    BuildFacilityTable();
}

void OrderBook::BuildStockAndProduction() {
    stockSource_ = StockSource();
    Goods.ClearStockAndProd();
    Goods.ReserveCells(StockpileList.size() + ProductionList.size());
    Goods.ClearCargo();
    // The cells are gathered first and written in bulk (see WriteSystemCells).
    std::vector<CellWrite> writes, cargo;
    writes.reserve(StockpileList.size());
    for (const auto& text : StockpileList) {
        const SplitLine line(text, spfAmount);
        const int32_t k = line.Int(spfCTypeID);
        const float a = static_cast<float>(ToFloat(line[spfAmount]));
        // Lines with a commodity id below 1 or an amount not above 0 (NaN included) are skipped.
        // Amounts round half-even, so 2.5 is written as 2.
        if (k < 1 || !(a > 0)) continue;
        const int32_t sid = line.Int(spfSystemID);
        // A positive system id makes the line system stock; otherwise it is cargo of its unit.
        // Lines whose system or unit is not on the map are dropped.
        if (sid >= 1) {
            const int s = Map.FindSystemRecByID(sid);
            if (s >= 0) writes.push_back({s, k, RoundHalfEven(a)});
        } else {
            const int u = Map.FindUnitRecByID(line.Int(spfUnitID));
            if (u >= 0) cargo.push_back({u, k, RoundHalfEven(a)});
        }
    }
    Goods.WriteSystemCells(writes, &GoodsCell::Stock);
    Goods.WriteUnitCargo(cargo);
    // The working count of the four kinds of facility without which a system's raw goods go to
    // waste, read from each (system, kind)'s first facility line as FacilityCount reads it: one
    // pass over the facilities, not a lookup per production line. By map index: only the
    // production of systems on the map is read.
    struct Keepers {
        std::array<int32_t, 4> working{};
        unsigned seen = 0;
    };
    // Slot j pairs a facility kind with the raw good the wasted test checks: commerce center with
    // population, metalworks with iron, refinery with tilium, farm with agriculture.
    const std::array<int32_t, 4> keeperKinds = {Types.FTypeCommerceCenter, Types.FTypeMetalworks,
                                                Types.FTypeRefinery, Types.FTypeFarm};
    std::vector<Keepers> keepers(Map.FSystems.size());
    for (const auto& text : FacilityList) {
        const SplitLine line(text, ffWorking);
        const int32_t kind = line.Int(ffFTypeID);
        for (size_t j = 0; j < keeperKinds.size(); ++j) {
            if (kind != keeperKinds[j]) continue;
            const int s = Map.FindSystemRecByID(line.Int(ffSystemID));
            if (s < 0) break;
            Keepers& k = keepers[static_cast<size_t>(s)];
            // The seen bit of slot j keeps the first facility line of a kind at a system; later
            // lines of that kind are ignored.
            if (k.seen & (1u << j)) continue;
            k.seen |= 1u << j;
            k.working[j] = line.Int(ffWorking);
        }
    }
    // A system with no line of that kind keeps working 0, so it counts as missing, just like one
    // whose first line shows 0 working.
    const auto keeperMissing = [&](int s, size_t j) {
        return keepers[static_cast<size_t>(s)].working[j] == 0;
    };
    writes.clear();
    writes.reserve(ProductionList.size());
    for (const auto& text : ProductionList) {
        const SplitLine line(text, prfAmount);
        const int32_t k = line.Int(prfCTypeID);
        const int32_t b = line.Int(prfAmount);
        if (k < 1 || b <= 0) continue;
        const int32_t sid = line.Int(prfSystemID);
        const int s = Map.FindSystemRecByID(sid);
        if (s < 0) continue;
        const int32_t owner = line.Int(prfOwner);
        int32_t g = 1;
        // Only lines owned by nobody or by this player, with at least 15, can be marked wasted.
        // Iron of 20 at a system without a working metalworks is written as -20, while 14 stays
        // 14.
        if ((owner == 0 || owner == PlayerNum) && b >= 15) {
            const bool wasted = (k == Types.CTypePopulation && keeperMissing(s, 0)) ||
                                (k == Types.CTypeIron && keeperMissing(s, 1)) ||
                                (k == Types.CTypeTilium && keeperMissing(s, 2)) ||
                                (k == Types.CTypeAgriculture && keeperMissing(s, 3));
            if (wasted) g = -1;
        }
        writes.push_back({s, k, g * b});
    }
    Goods.WriteSystemCells(writes, &GoodsCell::Prod);
}

void OrderBook::AddFacilityCell(std::string_view text, const std::function<bool(int32_t)>& hasTransfer,
                                const std::function<bool(int32_t)>& hasTraining,
                                std::vector<CellWrite>& writes) {
    const SplitLine line(text, ffTotal);
    const int32_t a = line.Int(ffFTypeID);
    const int32_t b = line.Int(ffTotal);
    // Facility type ids outside 1..FacilityTypeList.size(), totals of 0 or less, and other
    // players' facilities set no cell.
    if (a < 1 || a > static_cast<int64_t>(FacilityTypeList.size()) || b <= 0) return;
    if (line.Int(ffOwner) != PlayerNum) return;
    const int32_t sid = line.Int(ffSystemID);
    const int s = Map.FindSystemRecByID(sid);
    if (s < 0) return;
    int32_t v = b;
    // Three hubs at a non-capital system with no transfer order are written as -3. A capital
    // (sfCapital "1") keeps them positive. A school without training is negative too.
    if (a == Types.FTypeTransportHub && !hasTransfer(sid) && GetSystemField(sid, sfCapital) != "1") v = -b;
    if (a == Types.FTypeSoldierSchool && !hasTraining(sid)) v = -b;
    writes.push_back({s, a, v});
}

void OrderBook::BuildFacilityTable() {
    Goods.ClearFacilities();
    // Orders are counted per system once for the whole table, so each facility line needs only a
    // contains test.
    const auto transfers = CountOrdersPerSystem(OrderList, IsCountedTransfer);
    const auto soldierTraining = CountOrdersPerSystem(OrderList, IsSoldierTraining);
    const std::function<bool(int32_t)> hasTransfer = [&](int32_t sid) { return transfers.contains(sid); };
    const std::function<bool(int32_t)> hasTraining = [&](int32_t sid) {
        return soldierTraining.contains(sid);
    };
    std::vector<CellWrite> writes;
    writes.reserve(FacilityList.size());
    for (const auto& text : FacilityList) AddFacilityCell(text, hasTransfer, hasTraining, writes);
    Goods.WriteSystemCells(writes, &GoodsCell::Fac);
}

void OrderBook::RefreshFacilities(const std::set<int32_t>& systems) {
    if (systems.empty()) return;
    // The index of facility line positions by system id is rebuilt only when FacilityList's
    // version differs from the one stored.
    if (facilityLinesVersion_ != FacilityList.Version()) {
        facilityLines_.clear();
        for (size_t i = 0; i < FacilityList.size(); ++i)
            facilityLines_[IntField(FacilityList[i], ffSystemID)].push_back(i);
        facilityLinesVersion_ = FacilityList.Version();
    }
    // For a few systems the orders are counted per call rather than tabled; any count above 0
    // counts as present.
    const std::function<bool(int32_t)> hasTransfer = [&](int32_t sid) {
        return CountXFerOrders(OrderList, sid) > 0;
    };
    const std::function<bool(int32_t)> hasTraining = [&](int32_t sid) {
        return CountTrainSoldierOrders(OrderList, sid) > 0;
    };
    std::vector<CellWrite> writes;
    for (const int32_t sid : systems) {
        auto lines = facilityLines_.find(sid);
        if (lines == facilityLines_.end()) continue;
        for (const size_t i : lines->second)
            AddFacilityCell(FacilityList[i], hasTransfer, hasTraining, writes);
    }
    Goods.WriteSystemCells(writes, &GoodsCell::Fac);
}

size_t OrderBook::PostLedgerEntry(const LedgerPost& p) {
    // The callback lets the ledger name systems by id from this turn's records.
    return TheLedger.PostLedgerEntry(p, [this](int32_t sid) { return GetSystemField(sid, sfName); });
}

}  // namespace ov
