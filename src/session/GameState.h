#pragma once
// The viewer's session over the loaded turn: the turn's data and its orders (the OrderBook it
// extends), and what the viewer adds: the selection, the destination pick, the lists of the
// windows' choice boxes, the player window's ratings and chart, the stored view, and the live
// trip values of the selected unit and leader. The application owns one GameState and passes
// it by reference; nothing here is global.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/SafeFile.h"
#include "game/Vocabulary.h"
#include "orders/OrderBook.h"
#include "orders/TripInputs.h"
#include "orders/Trips.h"

namespace ov {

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
    GotoList cmbGotoSystem, cmbGotoUnit;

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

/// The last view stored for the game and player (0 when none).
struct StoredView {
    int32_t LastCenterX = 0, LastCenterY = 0, LastCenterZ = 0;
    int32_t LastRotation = 0;
    float LastScale = 0;
};

class GameState : public OrderBook {
  public:
    GameState();

    /// Main window caption after a load.
    std::string Caption;
    /// The next load keeps the view (a step to another turn of the same player).
    bool KeepView = false;

    // The live trip values of the windows: the projected positions of the unit and the leader
    // last asked about, the trip values of the selected unit's pending leg and queue, and its
    // timeline.
    int32_t CurrentLocX = 0, CurrentLocY = 0, CurrentLocZ = 0;
    int32_t LeaderLocX = 0, LeaderLocY = 0, LeaderLocZ = 0;
    TripValues Trip;
    UnitTimelineData UnitTimeline;

    WindowLists Lists;
    PlayerWindowData PlayerWindow;
    StoredView View;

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

    /// The last turn report read, kept (not part of the turn) so that reading the next one
    /// reuses its memory.
    FileBytes ReportBytes;

    /// Selection by id from the map's lookups; false (and that selection cleared) when the
    /// object is not on the map.
    bool SelectSystem(int32_t SID);
    bool SelectUnit(int32_t UID);
    bool SelectLeader(int32_t LID);

    /// Empties everything a load refills (see the loader).
    void ResetTurnState();
};

}  // namespace ov
