#pragma once
// The state of the one loaded turn: its identity, the report's records held as their own text
// lines (one list per section), the lists the loader fills for the windows, the derived goods
// tables, the ledger, the selection, and the star map's scene. The application owns one
// GameState and passes it by reference; nothing here is global.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/DebugLog.h"
#include "game/GoodsTables.h"
#include "game/RecordFields.h"
#include "game/RecordList.h"
#include "game/TurnFiles.h"
#include "orders/Ledger.h"
#include "orders/OrderChange.h"
#include "orders/TripInputs.h"
#include "scene/ThreeDScene.h"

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

/// The lists of the windows' choice boxes that the loader fills, named after the boxes.
struct WindowLists {
    // System window.
    std::vector<std::string> cbUnitTypes, cbFacilityTypes, cbTransportCommodityType, cbTradeCommodityTypeOut,
        cbTradeCommodityTypeIn;
    // Unit window.
    std::vector<std::string> cbModuleTypes, cbLoadCommodity, cbUnloadCommodity;
    // Leader window.
    std::vector<std::string> cbSkillTypes, cbMissionTypes;
    // Player window: "number|shown text" items.
    std::vector<std::string> cbPlayerNames, cbProposeTreatyPlayers, cbBreakTreatyPlayers;
    // Go-to dialog: "name|x|y|z" entries after an empty first entry, sorted by text.
    std::vector<std::string> cmbGotoSystem, cmbGotoUnit;

    void Reset();
};

/// One of the player window's rating rows (label text and colour, progress bar position).
struct RatingRow {
    std::string Text;
    TColor Color = 0;
    int32_t Position = 0;
};

/// One victory point series of the player window's chart.
struct VPSeries {
    bool Active = false;
    std::string Title;
    TColor Color = 0;
    int32_t PenWidth = 2;
    std::vector<std::pair<std::string, int32_t>> Points;
};

/// What the loader fills in the player window.
struct PlayerWindowData {
    static constexpr int kSeriesCount = 11;
    /// lblFinancial, lblTalent, lblManpower, lblMaterials, lblTime with their progress bars.
    std::array<RatingRow, 5> Ratings;
    std::string lblPlayerTech;
    /// Series 1..11 at indices 0..10.
    std::array<VPSeries, kSeriesCount> Series;

    void Reset();
};

/// The cumulative hours of the selected unit's orders: Count orders, and for the first 100 of
/// them Hours[1..100], the running total of hours rounded to whole hours.
struct UnitTimelineData {
    static constexpr int kEntries = 100;
    int32_t Count = 0;
    std::array<int32_t, kEntries + 1> Hours{};
};

/// A label of an object window with its text colour (0xBBGGRR).
struct ColoredLabel {
    std::string Text;
    TColor Color = 0;
};

/// What a destination pick writes into the object windows' labels, named after the labels;
/// the windows show them.
struct DestLabels {
    // Unit window: the destination of the Move, Jump, Load and Unload pages and the trip
    // values of the Move and Jump pages.
    std::string lblUnitDest, lblJumpDest, lblUnitLoadFromDest, lblUnitUnloadToDest;
    std::string lblUnitMoveDist, lblUnitMoveTotalDist, lblUnitJumpDist, lblUnitJumpTotalDist;
    // System window: Transport Via Hub and Link Systems pages.
    std::string lblTransportDest, lblLinkDest;
    ColoredLabel lblTransportDist, lblLinkDist;
    // Leader window: Mission and Report To pages.
    std::string lblMissionDest, lblLeaderReportToDest, lblLeaderReportToDist, lblLeaderReportToTime;
    // Player window: Move Capital page.
    std::string lblNewCapital;
};

/// Destination picking, shared by the object windows (which start a pick), the map (which
/// takes the click) and DestPicked (which records the destination and fills the labels).
struct PickState {
    /// A window waits for a destination picked on the map.
    bool PickingDest = false;
    /// The window that asked: 1 system, 2 unit, 3 leader, 4 player window; 0 none.
    int PickOwner = 0;
    /// 1 move, 2 jump (the map draws the pending order's rubber band), 0 any other pick.
    int PickFilter = 0;
    /// The picked destination: id, kind (1 system, 2 unit, 0 none), index in FSystems or
    /// FUnits (-1 none) and map object (none). DestObj points into the scene: valid until the
    /// next load.
    int32_t DestID = 0;
    int DestKind = 0;
    int32_t DestIndex = -1;
    TLoc3D* DestObj = nullptr;
    /// The unit window's jump mode and speed for the live trip values; Dest follows DestObj.
    TripInputs UnitTrip;
    DestLabels Labels;

    /// The pick session: every BeginPick starts a new one, and only a destination picked in the
    /// session that is running counts for its page (PickedFor).
    uint64_t Session = 0;
    uint64_t DestSession = 0;

    /// Forgets the destination (DestObj and UnitTrip.Dest included).
    void ClearDest();
    /// A page of window owner (1 system, 2 unit, 3 leader, 4 player) starts waiting for a
    /// destination: any earlier destination is forgotten and a new session starts.
    void BeginPick(int owner, int filter);
    /// Ends the session of window owner, if it runs one: no window waits for a destination
    /// any more (the destination stays for the labels until the next session).
    void EndPick(int owner);
    /// Ends whatever session runs.
    void EndAnyPick() { EndPick(PickOwner); }
    /// True when window owner's running session has a destination of kind (1 system, 2 unit,
    /// 0 either) picked in it.
    bool PickedFor(int owner, int kind = 0) const {
        return PickingDest && PickOwner == owner && owner != 0 && DestKind != 0 && DestSession == Session &&
               DestObj && (kind == 0 || DestKind == kind);
    }
};

class OrderObserver;

/// The last view stored for the game and player (0 when none).
struct StoredView {
    int32_t LastCenterX = 0, LastCenterY = 0, LastCenterZ = 0;
    int32_t LastRotation = 0;
    float LastScale = 0;
};

class GameState {
  public:
    GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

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
    bool KeepView = false;
    /// Main window caption after a load.
    std::string Caption;

    // Order flags.
    bool OrdersModified = false;
    bool LoadingOrders = false;
    bool PendingTreatyReplies = false;
    /// Section the orders file reader was in at the end of its last read (0 game stats, 1
    /// orders); the next read starts there.
    int32_t OrdersReaderSection = 0;
    /// The orders file last read and how many of its order lines could not be read (-1: the
    /// file was not read at all), with their text. Writing that file again would drop them, so
    /// the first save keeps the file as it was, as UnreadOrdersKeptAs.
    std::string UnreadOrdersFile;
    int32_t UnreadOrderLines = 0;
    std::vector<std::string> UnreadOrderTexts;
    std::string UnreadOrdersKeptAs;
    /// The orders file last read or written (UnreadOrdersFile) as it was then. A save refuses to
    /// replace it when it is no longer so, since another program changed it meanwhile.
    struct FileStamp {
        bool Known = false;   ///< nothing else is meaningful until a read or a write
        bool Exists = false;  ///< the file was there
        uint64_t Size = 0;
        bool Hashed = false;  ///< Hash holds the bytes' hash (false: the file was not read)
        uint64_t Hash = 0;
    };
    FileStamp OrdersFileStamp;
    /// Draws the sizes of the probe and sensor buoy points that orders deploy; every reading of
    /// the orders file starts it again, so a turn looks the same each time it is opened.
    uint32_t ProbeSizeSeed = kProbeSizeSeed;
    static constexpr uint32_t kProbeSizeSeed = 0x5EED;
    /// Every change of the order list since the turn was opened, in order (OrderChange, kept by
    /// the order model), and the action the changes being made belong to.
    std::vector<OrderChange> OrderJournal;
    /// How many changes of OrderJournal are in effect: the ones after it were taken back and
    /// can be made again (redo) until the next change drops them.
    size_t OrderJournalDone = 0;
    uint64_t OrderActionSeq = 0;
    int OrderActionDepth = 0;
    /// Told about order changes the windows show; none when nothing listens.
    OrderObserver* OrderEvents = nullptr;

    // Trip calculation: the projected positions of the unit and the leader last asked about,
    // the trip values of the selected unit's pending leg and queue, and its timeline.
    int32_t CurrentLocX = 0, CurrentLocY = 0, CurrentLocZ = 0;
    int32_t LeaderLocX = 0, LeaderLocY = 0, LeaderLocZ = 0;
    TripValues Trip;
    UnitTimelineData UnitTimeline;

    // Record lists, in file order.
    RecordList SystemList{sfSystemID}, UnitList{ufUnitID}, LeaderList{lfLeaderID},
        FacilityList{ffSystemID, ffFTypeID}, ModuleList{mfUnitID}, ProductionList{prfSystemID, prfCTypeID},
        StockpileList, UnitTypeList{utfUnitTypeID}, SkillTypeList{stfSkillTypeID},
        FacilityTypeList{ftfFTypeID}, ModuleTypeList{mtfModuleTypeID}, CommodityTypeList{ctfCTypeID},
        MissionTypeList, SensorLogList, ResultList, ReplayList, PlayerList{pfPlayerID};
    std::vector<std::string> InProgressOrders;
    std::vector<std::string> OrderList;
    int32_t SystemCount = 0, UnitCount = 0;

    TypeIds Types;
    GoodsTables Goods;
    Ledger TheLedger;
    int32_t LedgerCommodity = 0;
    WindowLists Lists;
    PlayerWindowData PlayerWindow;
    StoredView View;
    ThreeDScene Map;
    DebugLog Debug;

    // Selection.
    int32_t SelSID = 0, SelSysIndex = -1;
    TLoc3D* SelSysObj = nullptr;
    int32_t SelUID = 0, SelUnitIndex = -1;
    TLoc3D* SelUnitObj = nullptr;
    int32_t SelLID = 0;
    /// Where F5/F6 and F3/F4 stand in FSystems and FUnits; -1 before the first step.
    int32_t SystemCycleIndex = -1, UnitCycleIndex = -1;

    /// Destination picking for the object windows.
    PickState Pick;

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

    /// Selection by id from the map's lookups; false (and that selection cleared) when the
    /// object is not on the map.
    bool SelectSystem(int32_t SID);
    bool SelectUnit(int32_t UID);
    bool SelectLeader(int32_t LID);

    /// Empties everything a load refills (see the loader).
    void ResetTurnState();
    /// Rebuilds the goods tables from the stockpile and production lines, then the facilities.
    void BuildGoodsTables();
    /// Rebuilds the facility counts (own facilities; idle hubs and schools negative).
    void BuildFacilityTable();

    /// Resolves the Types ids by name.
    void ResolveTypeIds();

    /// Posts a ledger entry with this turn's system names.
    size_t PostLedgerEntry(const LedgerPost& p);

  private:
    static std::string FieldOf(const RecordList& list, int32_t id, int n);
    static void SetFieldOf(RecordList& list, int32_t id, int n, const std::string& text);
};

}  // namespace ov
