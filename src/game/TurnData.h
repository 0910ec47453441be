#pragma once
// The loaded turn's data: its identity, the report's records held as their own text lines (one
// list per section), the ids of the types the viewer treats specially, and the goods tables.
// The order book builds on it (orders/OrderBook.h) and the viewer's session on both
// (session/GameState.h); functions of this folder take a TurnData and reach nothing above it.

#include <cstdint>
#include <string>
#include <vector>

#include "game/DebugLog.h"
#include "game/GoodsTables.h"
#include "game/RecordFields.h"
#include "game/RecordList.h"
#include "game/TurnFiles.h"

namespace ov {

/// Ids of the commodities and facilities the viewer treats specially, looked up by exact name
/// after each load; 0 when the turn has no such type.
struct TypeIds {
    int32_t CTypeCredits = 0, CTypeColonists = 0, CTypeSoldiers = 0, CTypeMetals = 0, CTypeFuel = 0,
            CTypeFood = 0, CTypeProbes = 0, CTypePopulation = 0, CTypeIron = 0, CTypeTilium = 0,
            CTypeAgriculture = 0;
    int32_t FTypeCommerceCenter = 0, FTypeColonistSchool = 0, FTypeSoldierSchool = 0, FTypeMetalworks = 0,
            FTypeRefinery = 0, FTypeFarm = 0, FTypeScanner = 0, FTypeTransportHub = 0, FTypeShipyard = 0,
            FTypeGroundBase = 0, FTypeUniversity = 0;
};

class TurnData {
  public:
    TurnData() = default;
    TurnData(const TurnData&) = delete;
    TurnData& operator=(const TurnData&) = delete;

    // Folders and turn identity.
    Folders Dirs;
    int32_t GameNum = 0;
    int32_t PlayerNum = 0;
    int32_t StarDate = 0;
    std::string TurnDue;
    bool InitialTurn = false;
    int32_t CapitalSID = 0;
    int32_t TechLevel = 0;
    std::string TurnFileA, TurnFileB;
    bool IsCurrentTurn = true;
    bool HasNewMessages = false;

    // Record lists, in file order.
    RecordList SystemList{sfSystemID}, UnitList{ufUnitID}, LeaderList{lfLeaderID},
        FacilityList{ffSystemID, ffFTypeID}, ModuleList{mfUnitID}, ProductionList{prfSystemID, prfCTypeID},
        StockpileList, UnitTypeList{utfUnitTypeID}, SkillTypeList{stfSkillTypeID},
        FacilityTypeList{ftfFTypeID}, ModuleTypeList{mtfModuleTypeID}, CommodityTypeList{ctfCTypeID},
        MissionTypeList, SensorLogList, ResultList, ReplayList, PlayerList{pfPlayerID};
    /// The report's orders in progress, as order lines of the code INPRG.
    std::vector<std::string> InProgressOrders;
    int32_t SystemCount = 0, UnitCount = 0;

    TypeIds Types;
    GoodsTables Goods;
    DebugLog Debug;

    // Record accessors: field n (SystemField, UnitField, LeaderField, PlayerField) of the first
    // line whose key equals the id; empty when none.
    std::string GetSystemField(int32_t SID, int n) const;
    std::string GetUnitField(int32_t UID, int n) const;
    std::string GetLeaderField(int32_t LID, int n) const;
    std::string GetPlayerField(int32_t PID, int n) const;
    // Replace field n of the first matching line; nothing when no line matches.
    void SetSystemField(int32_t SID, int n, const std::string& text);
    void SetUnitField(int32_t UID, int n, const std::string& text);
    void SetLeaderField(int32_t LID, int n, const std::string& text);
    void SetPlayerField(int32_t PID, int n, const std::string& text);

    int32_t FacilityCount(int32_t SID, int32_t FTypeID) const;
    int32_t FacilityDamaged(int32_t SID, int32_t FTypeID) const;
    std::string ProductionOf(int32_t SID, const std::string& name) const;
    int32_t CommodityTypeID(const std::string& name) const;
    int32_t FacilityTypeID(const std::string& name) const;
    std::string CommodityName(int32_t CTypeID) const;
    std::string UnitTypeName(int32_t UID) const;
    std::string UnitTypeMaxHits(int32_t UID) const;
    bool HasUnitStatus(int32_t UID, int32_t mask) const;
    std::string DamagedModulesText(int32_t UID) const;

    /// Resolves the Types ids by name.
    void ResolveTypeIds();

  protected:
    ~TurnData() = default;
    /// Empties the records and what is derived from them (the identity stays).
    void ResetTurnData();

  private:
    static std::string FieldOf(const RecordList& list, int32_t id, int n);
    static void SetFieldOf(RecordList& list, int32_t id, int n, const std::string& text);
};

}  // namespace ov
