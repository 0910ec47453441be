/*
 * Gives TurnData its reads and edits over the turn report's record lists. A field read or write
 * finds the line by id through RecordList::Find, then reads or rewrites one field; an absent id
 * gives an empty string, or makes a set do nothing. Type ids are found by a linear scan for a
 * name, and ResolveTypeIds caches the ones used in Types, so it needs the type lists filled first.
 * ResetTurnData empties every list and count before the next report.
 */
#include "game/TurnData.h"

#include "game/Fields.h"

namespace ov {

std::string TurnData::FieldOf(const RecordList& list, int32_t id, int n) {
    const int i = list.Find(id);
    return i < 0 ? std::string() : GetField(list[static_cast<size_t>(i)], n);
}

void TurnData::SetFieldOf(RecordList& list, int32_t id, int n, const std::string& text) {
    const int i = list.Find(id);
    if (i < 0) return;
    // SetField builds a new string, which SetLine copies into the list's own blocks, so the
    // temporary can go; a changed key field makes the list rebuild its index.
    list.SetLine(static_cast<size_t>(i), SetField(list[static_cast<size_t>(i)], n, text));
}

std::string TurnData::GetSystemField(int32_t SID, int n) const {
    return FieldOf(SystemList, SID, n);
}
std::string TurnData::GetUnitField(int32_t UID, int n) const {
    return FieldOf(UnitList, UID, n);
}
std::string TurnData::GetLeaderField(int32_t LID, int n) const {
    return FieldOf(LeaderList, LID, n);
}
std::string TurnData::GetPlayerField(int32_t PID, int n) const {
    return FieldOf(PlayerList, PID, n);
}
void TurnData::SetSystemField(int32_t SID, int n, const std::string& t) {
    SetFieldOf(SystemList, SID, n, t);
}
void TurnData::SetUnitField(int32_t UID, int n, const std::string& t) {
    SetFieldOf(UnitList, UID, n, t);
}
void TurnData::SetLeaderField(int32_t LID, int n, const std::string& t) {
    SetFieldOf(LeaderList, LID, n, t);
}
void TurnData::SetPlayerField(int32_t PID, int n, const std::string& t) {
    SetFieldOf(PlayerList, PID, n, t);
}

int32_t TurnData::FacilityCount(int32_t SID, int32_t FTypeID) const {
    const int i = FacilityList.Find(SID, FTypeID);
    // Find with two values answers -1 unless FacilityList was made with two key fields, and a
    // missing line counts as none working.
    return i < 0 ? 0 : IntField(FacilityList[static_cast<size_t>(i)], ffWorking);
}

int32_t TurnData::FacilityDamaged(int32_t SID, int32_t FTypeID) const {
    const int i = FacilityList.Find(SID, FTypeID);
    if (i < 0) return 0;
    std::string_view line = FacilityList[static_cast<size_t>(i)];
    // The difference is taken in 64 bits so that extreme field values cannot overflow: total 5
    // with working 3 gives 2, and more working than total gives 0.
    const int64_t d = int64_t{IntField(line, ffTotal)} - IntField(line, ffWorking);
    return d > 0 ? static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX)) : 0;
}

std::string TurnData::ProductionOf(int32_t SID, const std::string& name) const {
    // A name absent from the commodity types gives type id 0, which is then looked up like any
    // other id.
    const int i = ProductionList.Find(SID, CommodityTypeID(name));
    return i < 0 ? std::string() : GetField(ProductionList[static_cast<size_t>(i)], prfAmount);
}

namespace {
int32_t TypeIdByName(const RecordList& list, const std::string& name) {
    for (const auto& line : list) {
        // The first line with exactly this name wins; no match gives 0, the same as a line whose
        // id field reads 0.
        if (FieldView(line, tfName) == name) return IntField(line, tfTypeID);
    }
    return 0;
}
}  // namespace

int32_t TurnData::CommodityTypeID(const std::string& name) const {
    return TypeIdByName(CommodityTypeList, name);
}
int32_t TurnData::FacilityTypeID(const std::string& name) const {
    return TypeIdByName(FacilityTypeList, name);
}

std::string TurnData::CommodityName(int32_t CTypeID) const {
    return FieldOf(CommodityTypeList, CTypeID, ctfName);
}

std::string TurnData::UnitTypeName(int32_t UID) const {
    const int32_t t = ToInt(GetUnitField(UID, ufUnitTypeID));
    if (t <= 0) return "???";
    const int i = UnitTypeList.Find(t);
    return i < 0 ? "???" : GetField(UnitTypeList[static_cast<size_t>(i)], utfName);
}

std::string TurnData::UnitTypeMaxHits(int32_t UID) const {
    const int32_t t = ToInt(GetUnitField(UID, ufUnitTypeID));
    if (t <= 0) return "???";
    const int i = UnitTypeList.Find(t);
    return i < 0 ? "???" : GetField(UnitTypeList[static_cast<size_t>(i)], utfMaxHits);
}

bool TurnData::HasUnitStatus(int32_t UID, int32_t mask) const {
    const int32_t status = ToInt(GetUnitField(UID, ufUnitStatus));
    if (status == 100 && GameNum == 22) return false;
    // All bits of mask must be set, so a mask of 0 is true for every status except the case above.
    return (status & mask) == mask;
}

std::string TurnData::DamagedModulesText(int32_t UID) const {
    int64_t s5 = 0, s6 = 0;
    for (const auto& line : ModuleList) {
        if (IntField(line, mfUnitID) != UID) continue;
        s5 += IntField(line, mfIntact);
        s6 += IntField(line, mfTotal);
    }
    // No module slots counted (or a broken total) leaves nothing to report.
    if (s5 == s6 || s6 <= 0) return {};
    // Two modules of one unit, 3 of 4 and 1 of 4 intact, sum to 4 of 8, which is 50, giving "50%
    // Damaged Modules"; 2 of 3 is 66.67, which rounds to 67 and gives "33%".
    const int32_t p = RoundHalfEven(static_cast<double>(s5) / static_cast<double>(s6) * 100.0);
    return std::to_string(100 - int64_t{p}) + "% Damaged Modules";
}

void TurnData::ResetTurnData() {
    InProgressOrders.clear();
    // Systems and units are emptied here too, so that a report without those sections never
    // pairs the previous turn's records with an empty map.
    for (RecordList* l :
         {&SystemList, &UnitList, &LeaderList, &FacilityList, &ModuleList, &ProductionList, &StockpileList,
          &UnitTypeList, &SkillTypeList, &FacilityTypeList, &ModuleTypeList, &CommodityTypeList,
          &MissionTypeList, &SensorLogList, &ResultList, &ReplayList, &PlayerList})
        l->Clear();
    Goods.Clear();
    // The counts and capital go back to 0 with the lists, so nothing from the previous turn is
    // left over.
    SystemCount = UnitCount = 0;
    CapitalSID = 0;
}

void TurnData::ResolveTypeIds() {
    TypeIds& t = Types;
    // A name absent from CommodityTypeList leaves its id at 0, and the same holds below for
    // facility types.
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

}  // namespace ov
