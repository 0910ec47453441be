#pragma once
// Field numbers of the turn report's record lines, one enum per record kind, for GetField,
// FieldView, IntField, SplitLine and the GameState accessors (GetSystemField(sid, sfName)).
// Fields are numbered from 1 and separated by "|"; numbers missing from an enum are fields the
// viewer carries verbatim and never reads. "Owner" is a player number: 0 unowned, 999 pirate,
// 900 and above no empire. The order lines' fields are OrderField (orders/OrderLine.h).

#include <cstdint>

namespace ov {

/// The player number of the pirates, in owner fields and order parameters.
inline constexpr int32_t kPirateOwner = 999;

/// [Systems]: a star system or other fixed space object.
enum SystemField : int {
    sfOwner = 1,
    sfXLoc = 2,
    sfYLoc = 3,
    sfZLoc = 4,
    sfSize = 5,  // size class the map draws the point with
    sfName = 6,
    sfSysType = 7,  // 1..5 a star, 6 nebula, 7 black hole, 8 pulsar, 9 minefield, 10 nova, 11 supernova
    sfCapital = 9,  // "1": the owner's capital
    sfSystemID = 10,
    sfUnused = 11,  // not "0": the system takes part in supply lines
    sfControl = 12,
    sfRangeRadius = 14,  // above 5: a circle of this radius round an own system
    sfLinkSID = 15,      // the system this one is linked to, 0 none
};

/// [Units]: a ship, probe, buoy and the like.
enum UnitField : int {
    ufOwner = 1,
    ufXLoc = 2,
    ufYLoc = 3,
    ufZLoc = 4,
    ufUnitTypeID = 5,  // key of UnitTypeList
    ufName = 6,
    ufUnitStatus = 7,  // bit set: 32 skeleton crew, 128 wider jump range
    ufHits = 8,        // 0 or less: destroyed
    ufMaxSpeed = 9,
    ufPosture = 10,
    ufCrew = 11,  // crew text, shown as is
    ufUnitID = 12,
    ufScanRange = 13,
    ufOpenModuleSpaces = 14,  // free module slots
    ufFreeCargo = 15,
    ufCargoCapacity = 16,
    ufJumpBonus = 17,  // subtracted from jump distances
    ufPrivateer = 18,  // "1": a privateer
};

// Systems and units keep their position in the same fields; code that reads a place from
// either list relies on it.
static_assert(int{ufXLoc} == int{sfXLoc} && int{ufYLoc} == int{sfYLoc} && int{ufZLoc} == int{sfZLoc});

/// [Leaders].
enum LeaderField : int {
    lfOwner = 1,
    lfLeaderID = 2,
    lfLocSID = 3,  // system where the leader is, when above 0
    lfLocUID = 4,  // unit the leader is aboard, when lfLocSID is 0 or less
    lfName = 5,
    lfHealth = 6,        // 0 dead .. 100
    lfLeaderStatus = 7,  // 2: captured
    lfSkills = 8,        // skills text, shown as is
    lfLeaderClass = 9,   // 1..11
    lfReportTo = 10,     // the player the leader serves now; not lfOwner while held by another empire
};

/// [Players]: one empire.
enum PlayerField : int {
    pfPlayerID = 1,
    pfEmpireName = 2,
    pfManifesto = 3,  // the empire's description text
    pfPlayerName = 4,
    pfEmail = 12,
    pfTechLevel = 16,
    // The five empire ratings, in percent, in this order.
    pfFinancial = 17,
    pfTalent = 18,
    pfManpower = 19,
    pfMaterials = 20,
    pfTime = 21,
};

/// [Facilities]: the facilities of one type at one system.
enum FacilityField : int {
    ffOwner = 1,
    ffSystemID = 3,
    ffFTypeID = 4,
    ffWorking = 5,  // count in working order
    ffTotal = 6,    // count built
};

/// [Modules]: the modules of one type in one unit.
enum ModuleField : int {
    mfUnitID = 3,
    mfModuleTypeID = 4,
    mfIntact = 5,  // count undamaged
    mfTotal = 6,
};

/// [Production]: the production of one commodity at one system.
enum ProductionField : int {
    prfOwner = 1,
    prfSystemID = 3,
    prfCTypeID = 5,
    prfAmount = 6,  // integer, per turn
};

/// [Stockpile]: the stock of one commodity at one system or in one unit.
enum StockpileField : int {
    spfSystemID = 3,  // 0 or less: the goods are in the unit of spfUnitID
    spfUnitID = 4,
    spfCTypeID = 5,
    spfAmount = 6,    // decimal text
    spfArtifact = 7,  // "1": an artifact lies at the system
};

/// The two fields every type table starts with, for code that reads any of them.
enum TypeField : int {
    tfTypeID = 1,
    tfName = 2,
};

/// [UnitTypes].
enum UnitTypeField : int {
    utfUnitTypeID = tfTypeID,
    utfName = tfName,
    utfMaxHits = 3,   // hits of an undamaged unit of the type
    utfCostText = 4,  // build cost: "AMOUNT COMMODITY" items separated by commas
};

/// [SkillTypes]: leader skills.
enum SkillTypeField : int {
    stfSkillTypeID = tfTypeID,
    stfName = tfName,
};

/// [FacilityTypes].
enum FacilityTypeField : int {
    ftfFTypeID = tfTypeID,
    ftfName = tfName,
    ftfCostText = 3,  // build cost, as utfCostText
};

/// [ModuleTypes].
enum ModuleTypeField : int {
    mtfModuleTypeID = tfTypeID,
    mtfName = tfName,
    mtfCostText = 3,  // build cost, as utfCostText
};

/// [CommodityTypes].
enum CommodityTypeField : int {
    ctfCTypeID = tfTypeID,
    ctfName = tfName,
    ctfPrice = 3,  // decimal price for trade estimates
};

/// [MissionTypes]: leader missions; the texts are shown as they are.
enum MissionTypeField : int {
    mnfMissionTypeID = tfTypeID,
    mnfName = tfName,
    mnfSkillCost = 3,
    mnfRisk = 5,
    mnfDirections = 6,
};

/// [SensorLogs]: one sighting of a unit.
enum SensorLogField : int {
    slfSeenDate = 1,  // StarDate of the sighting
    slfXLoc = 2,
    slfYLoc = 3,
    slfZLoc = 4,
    slfPrevXLoc = 5,  // the previous position, where the track starts
    slfPrevYLoc = 6,
    slfPrevZLoc = 7,
    slfUnitID = 8,
    slfSightKind = 10,  // above 1: spotted without a track
};

/// [Results]: one message or result of the last turn.
enum ResultField : int {
    rfStarDate = 1,
    rfSystemID = 2,
    rfUnitID = 3,
    rfLeaderID = 4,
    rfXLoc = 5,
    rfYLoc = 6,
    rfZLoc = 7,
    rfRefNo = 8,  // carried into the object windows' result items; negative hides the result there
    rfMessage = 9,
    rfCategory = 10,  // 1 Info .. 9 Marker
    rfPriority = 11,  // 1 Low .. 4 Critical
    rfViewed = 12,
    rfLocked = 13,
    rfInProgress = 14,  // "1": the result describes an order still being carried out
};

/// [Empires] (read while loading, not kept): where the empire's name goes on the map.
enum EmpireField : int {
    efPlayerID = 1,
    efLabelSize = 5,  // size of the name on the map; below 0: no name
};

/// [VictoryPoints] (read while loading, not kept): one point of every empire's series.
enum VictoryPointsField : int {
    vpfLabel = 1,        // the point's label on the chart
    vpfFirstSeries = 2,  // the points of series i (from 1) are in field vpfFirstSeries + i - 1
};

}  // namespace ov
