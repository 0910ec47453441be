/*
 * Reads and writes the turn's record lines and builds the tables derived from them. Field access
 * goes through FieldOf and SetFieldOf, which find the first line with the given key through
 * RecordList::Find and read or rewrite one field with the Fields helpers. ResetTurnState empties
 * every list, the selection and the pick before a load refills them. BuildGoodsTables then fills
 * stock, cargo, production and facility values into Goods, placed at the map's system and unit
 * indices. It compares type ids with Types, so ResolveTypeIds and the map's systems and units are
 * expected to be in place first.
 */
#include "game/GameState.h"

#include <unordered_map>

#include "game/Fields.h"
#include "orders/OrderQueries.h"

namespace ov {

void WindowLists::Reset() {
    *this = WindowLists{};
    // Reset replaces every list with an empty one; only these fixed first entries come back: the
    // item numbered 0 that stands for all empires, and the empty first entries of the go-to lists.
    cbPlayerNames.emplace_back("0|<All Player Empires>");
    cmbGotoSystem.emplace_back("");
    cmbGotoUnit.emplace_back("");
}

void PlayerWindowData::Reset() {
    *this = PlayerWindowData{};
}

void PickState::ClearDest() {
    DestID = 0, DestKind = 0, DestIndex = -1, DestObj = nullptr;
    // UnitTrip.Dest follows DestObj, so both are forgotten together.
    UnitTrip.Dest.reset();
}

void PickState::BeginPick(int owner, int filter) {
    // The old destination is dropped before the session moves on, so nothing picked earlier can
    // meet PickedFor's DestSession == Session test.
    ClearDest();
    ++Session;
    PickingDest = true;
    PickOwner = owner;
    PickFilter = filter;
}

void PickState::EndPick(int owner) {
    // Only the window running the session may end it. Moving Session on makes any destination
    // already picked fail PickedFor, while its labels stay.
    if (owner != PickOwner) return;
    ++Session;
    PickingDest = false;
    PickFilter = 0;
}

GameState::GameState() {
    Lists.Reset();
    PlayerWindow.Reset();
}

std::string GameState::FieldOf(const RecordList& list, int32_t id, int n) {
    const int i = list.Find(id);
    // Find gives a negative index when no line has this key, which reads as empty text.
    return i < 0 ? std::string() : GetField(list[static_cast<size_t>(i)], n);
}

void GameState::SetFieldOf(RecordList& list, int32_t id, int n, const std::string& text) {
    const int i = list.Find(id);
    if (i < 0) return;
    // The whole line is replaced by SetField's result: missing fields are added and empty trailing
    // fields dropped.
    list.SetLine(static_cast<size_t>(i), SetField(list[static_cast<size_t>(i)], n, text));
}

std::string GameState::GetSystemField(int32_t SID, int n) const {
    return FieldOf(SystemList, SID, n);
}
std::string GameState::GetUnitField(int32_t UID, int n) const {
    return FieldOf(UnitList, UID, n);
}
std::string GameState::GetLeaderField(int32_t LID, int n) const {
    return FieldOf(LeaderList, LID, n);
}
std::string GameState::GetPlayerField(int32_t PID, int n) const {
    return FieldOf(PlayerList, PID, n);
}
void GameState::SetSystemField(int32_t SID, int n, const std::string& t) {
    SetFieldOf(SystemList, SID, n, t);
}
void GameState::SetUnitField(int32_t UID, int n, const std::string& t) {
    SetFieldOf(UnitList, UID, n, t);
}
void GameState::SetLeaderField(int32_t LID, int n, const std::string& t) {
    SetFieldOf(LeaderList, LID, n, t);
}
void GameState::SetPlayerField(int32_t PID, int n, const std::string& t) {
    SetFieldOf(PlayerList, PID, n, t);
}

int32_t GameState::FacilityCount(int32_t SID, int32_t FTypeID) const {
    const int i = FacilityList.Find(SID, FTypeID);
    return i < 0 ? 0 : IntField(FacilityList[static_cast<size_t>(i)], ffWorking);
}

// Total minus working, taken in 64 bits so extreme field values cannot overflow. For example, 10
// total and 7 working give 3; a negative difference gives 0, and a difference above the 32-bit
// range gives INT32_MAX.
int32_t GameState::FacilityDamaged(int32_t SID, int32_t FTypeID) const {
    const int i = FacilityList.Find(SID, FTypeID);
    if (i < 0) return 0;
    const std::string& line = FacilityList[static_cast<size_t>(i)];
    const int64_t d = int64_t{IntField(line, ffTotal)} - IntField(line, ffWorking);
    return d > 0 ? static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX)) : 0;
}

std::string GameState::ProductionOf(int32_t SID, const std::string& name) const {
    const int i = ProductionList.Find(SID, CommodityTypeID(name));
    // The amount is returned as the line's text, not as a number; empty when the system has no
    // line for that commodity.
    return i < 0 ? std::string() : GetField(ProductionList[static_cast<size_t>(i)], prfAmount);
}

namespace {
// Linear scan with an exact, case-sensitive match on the trimmed name field; the first match wins.
// It gives 0 when no line matches, the same value TypeIds keeps for an absent type.
int32_t TypeIdByName(const RecordList& list, const std::string& name) {
    for (const auto& line : list) {
        if (FieldView(line, tfName) == name) return IntField(line, tfTypeID);
    }
    return 0;
}
}  // namespace

int32_t GameState::CommodityTypeID(const std::string& name) const {
    return TypeIdByName(CommodityTypeList, name);
}
int32_t GameState::FacilityTypeID(const std::string& name) const {
    return TypeIdByName(FacilityTypeList, name);
}

std::string GameState::CommodityName(int32_t CTypeID) const {
    return FieldOf(CommodityTypeList, CTypeID, ctfName);
}

std::string GameState::UnitTypeName(int32_t UID) const {
    const int32_t t = ToInt(GetUnitField(UID, ufUnitTypeID));
    if (t <= 0) return "???";
    const int i = UnitTypeList.Find(t);
    return i < 0 ? "???" : GetField(UnitTypeList[static_cast<size_t>(i)], utfName);
}

std::string GameState::UnitTypeMaxHits(int32_t UID) const {
    const int32_t t = ToInt(GetUnitField(UID, ufUnitTypeID));
    if (t <= 0) return "???";
    const int i = UnitTypeList.Find(t);
    return i < 0 ? "???" : GetField(UnitTypeList[static_cast<size_t>(i)], utfMaxHits);
}

bool GameState::HasUnitStatus(int32_t UID, int32_t mask) const {
    const int32_t status = ToInt(GetUnitField(UID, ufUnitStatus));
    // Every bit of mask has to be set: status 6 has mask 2 but not mask 3. In game 22, a status of
    // exactly 100 counts as none.
    if (status == 100 && GameNum == 22) return false;
    return (status & mask) == mask;
}

std::string GameState::DamagedModulesText(int32_t UID) const {
    // Intact and total slots are summed over all of the unit's module lines.
    int64_t s5 = 0, s6 = 0;
    for (const auto& line : ModuleList) {
        if (IntField(line, mfUnitID) != UID) continue;
        s5 += IntField(line, mfIntact);
        s6 += IntField(line, mfTotal);
    }
    // No module slots counted (or a broken total) leaves nothing to report.
    if (s5 == s6 || s6 <= 0) return {};
    // For example, 7 intact of 8 gives 87.5, which rounds half-even to 88, so the text reads "12%
    // Damaged Modules".
    const int32_t p = RoundHalfEven(static_cast<double>(s5) / static_cast<double>(s6) * 100.0);
    return std::to_string(100 - int64_t{p}) + "% Damaged Modules";
}

bool GameState::SelectSystem(int32_t SID) {
    SelSysIndex = Map.FindSystemRecByID(SID);
    SelSysObj = Map.FindSystemObj(SID);
    // Both the record index and the map object are required. On failure all three selection fields
    // are cleared together, so there is never a half-set selection.
    if (SelSysIndex < 0 || !SelSysObj) {
        SelSID = 0, SelSysIndex = -1, SelSysObj = nullptr;
        return false;
    }
    SelSID = SID;
    return true;
}

bool GameState::SelectUnit(int32_t UID) {
    SelUnitIndex = Map.FindUnitRecByID(UID);
    SelUnitObj = Map.FindUnitObj(UID);
    if (SelUnitIndex < 0 || !SelUnitObj) {
        SelUID = 0, SelUnitIndex = -1, SelUnitObj = nullptr;
        return false;
    }
    SelUID = UID;
    return true;
}

bool GameState::SelectLeader(int32_t LID) {
    // There is no lookup here: any id is taken and true is returned.
    SelLID = LID;
    return true;
}

void GameState::ResetTurnState() {
    OrderList.clear();
    OrderJournal.clear();
    OrderJournalDone = 0;
    InProgressOrders.clear();
    // Systems and units are emptied here too, so that a report without those sections never
    // pairs the previous turn's records with an empty map.
    for (RecordList* l :
         {&SystemList, &UnitList, &LeaderList, &FacilityList, &ModuleList, &ProductionList, &StockpileList,
          &UnitTypeList, &SkillTypeList, &FacilityTypeList, &ModuleTypeList, &CommodityTypeList,
          &MissionTypeList, &SensorLogList, &ResultList, &ReplayList, &PlayerList})
        l->Clear();
    Lists.Reset();
    Map.Reset();
    TheLedger.Clear();
    Goods.Clear();
    SelSID = 0, SelSysIndex = -1, SelSysObj = nullptr;
    SelUID = 0, SelUnitIndex = -1, SelUnitObj = nullptr;
    SelLID = 0;
    // The picked destination pointed into the old scene, and the pick was made for a selection
    // that is gone. The windows' labels, jump mode and speed stay as the windows set them.
    Pick.ClearDest();
    Pick.EndAnyPick();
    // EndAnyPick leaves PickOwner as it was, so it is cleared here.
    Pick.PickOwner = 0;
    CurrentLocX = CurrentLocY = CurrentLocZ = 0;
    LeaderLocX = LeaderLocY = LeaderLocZ = 0;
    Trip = TripValues{};
    UnitTimeline = UnitTimelineData{};
    SystemCount = UnitCount = 0;
    CapitalSID = 0;
    PlayerWindow.Reset();
}

void GameState::BuildGoodsTables() {
    Goods.ClearStockAndProd();
    Goods.ClearCargo();
    for (const auto& text : StockpileList) {
        const SplitLine line(text);
        const int32_t k = line.Int(spfCTypeID);
        const float a = static_cast<float>(ToFloat(line[spfAmount]));
        // A type id below 1 or an amount that is not above zero skips the line; !(a > 0) also
        // skips NaN.
        if (k < 1 || !(a > 0)) continue;
        const int32_t sid = line.Int(spfSystemID);
        // A positive system id makes the line that system's stock; otherwise it is the cargo of
        // the unit in spfUnitID. A fractional amount rounds half-even, so 2.5 becomes 2.
        if (sid >= 1) {
            const int s = Map.FindSystemRecByID(sid);
            if (s >= 0) Goods.SystemGoodsAt(s, k).Stock = RoundHalfEven(a);
        } else {
            const int u = Map.FindUnitRecByID(line.Int(spfUnitID));
            if (u >= 0) Goods.UnitCargoAt(u, k) = RoundHalfEven(a);
        }
    }
    for (const auto& text : ProductionList) {
        const SplitLine line(text);
        const int32_t k = line.Int(prfCTypeID);
        const int32_t b = line.Int(prfAmount);
        if (k < 1 || b <= 0) continue;
        const int32_t sid = line.Int(prfSystemID);
        const int s = Map.FindSystemRecByID(sid);
        if (s < 0) continue;
        const int32_t owner = line.Int(prfOwner);
        int32_t g = 1;
        // Only production of at least 15 on an own or unowned system is checked. It is shown
        // negative when the facility that turns it into goods is absent; for example, Iron 20
        // without Metalworks gives -20.
        if ((owner == 0 || owner == PlayerNum) && b >= 15) {
            const bool wasted =
                (k == Types.CTypePopulation && FacilityCount(sid, Types.FTypeCommerceCenter) == 0) ||
                (k == Types.CTypeIron && FacilityCount(sid, Types.FTypeMetalworks) == 0) ||
                (k == Types.CTypeTilium && FacilityCount(sid, Types.FTypeRefinery) == 0) ||
                (k == Types.CTypeAgriculture && FacilityCount(sid, Types.FTypeFarm) == 0);
            if (wasted) g = -1;
        }
        Goods.SystemGoodsAt(s, k).Prod = g * b;
    }
    // This clears and refills only the facility values, so it runs after the stock and production
    // passes.
    BuildFacilityTable();
}

void GameState::BuildFacilityTable() {
    Goods.ClearFacilities();
    // Maps of the systems that have matching orders, built once from the whole order list.
    const auto transfers = CountOrdersPerSystem(OrderList, IsCountedTransfer);
    const auto soldierTraining = CountOrdersPerSystem(OrderList, IsSoldierTraining);
    const auto typeCount = static_cast<int64_t>(FacilityTypeList.size());
    for (const auto& text : FacilityList) {
        const SplitLine line(text);
        const int32_t a = line.Int(ffFTypeID);
        const int32_t b = line.Int(ffTotal);
        // Type ids are taken as 1..size of FacilityTypeList, since they also index the goods
        // table.
        if (a < 1 || a > typeCount || b <= 0) continue;
        if (line.Int(ffOwner) != PlayerNum) continue;
        const int32_t sid = line.Int(ffSystemID);
        const int s = Map.FindSystemRecByID(sid);
        if (s < 0) continue;
        int32_t v = b;
        // A hub counts as idle and is shown negative when its system has no counted transfer order
        // and is not the capital; for example, 3 such hubs give -3. A soldier school without a
        // training order is treated the same way.
        if (a == Types.FTypeTransportHub && !transfers.contains(sid) && GetSystemField(sid, sfCapital) != "1")
            v = -b;
        if (a == Types.FTypeSoldierSchool && !soldierTraining.contains(sid)) v = -b;
        Goods.SystemGoodsAt(s, a).Fac = v;
    }
}

void GameState::ResolveTypeIds() {
    TypeIds& t = Types;
    // Names must match exactly. A missing type stays 0, which the production and facility checks
    // never match because they skip ids below 1.
    t.CTypeCredits = CommodityTypeID("Credits");
    t.CTypeColonists = CommodityTypeID("Colonists");
    t.CTypeSoldiers = CommodityTypeID("Soldiers");
    t.CTypeMetals = CommodityTypeID("Metals");
    t.CTypeFuel = CommodityTypeID("Fuel");
    t.CTypeFood = CommodityTypeID("Food");
    t.CTypeProbes = CommodityTypeID("Probes");
    t.CTypePopulation = CommodityTypeID("Population");
    t.CTypeIron = CommodityTypeID("Iron");
    t.CTypeTilium = CommodityTypeID("Tilium");
    t.CTypeAgriculture = CommodityTypeID("Agriculture");
    t.FTypeCommerceCenter = FacilityTypeID("Commerce Center");
    t.FTypeColonistSchool = FacilityTypeID("Colonist School");
    t.FTypeSoldierSchool = FacilityTypeID("Soldier School");
    t.FTypeMetalworks = FacilityTypeID("Metalworks");
    t.FTypeRefinery = FacilityTypeID("Refinery");
    t.FTypeFarm = FacilityTypeID("Farm");
    t.FTypeScanner = FacilityTypeID("Scanner");
    t.FTypeTransportHub = FacilityTypeID("Transport Hub");
    t.FTypeShipyard = FacilityTypeID("Shipyard");
    t.FTypeGroundBase = FacilityTypeID("Ground Base");
    t.FTypeUniversity = FacilityTypeID("University");
}

size_t GameState::PostLedgerEntry(const LedgerPost& p) {
    // The ledger resolves system names through this turn's SystemList when it posts the entry.
    return TheLedger.PostLedgerEntry(p, [this](int32_t sid) { return GetSystemField(sid, sfName); });
}

}  // namespace ov
