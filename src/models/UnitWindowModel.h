#pragma once
// What the unit window shows and does, without Qt: the texts of its Info tab, its order, result
// and leader lists with the spend labels and the timeline strip, the twelve order buttons for
// the selected unit, the limits and texts of each order page, and each page's OK. The window
// binds its widgets to this.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/SystemWindowModel.h"
#include "orders/OrderCodes.h"
#include "session/GameState.h"

namespace ov {

/// The pages of the Orders tab ("Default" is the empty one).
enum class UnitPage {
    Default,
    NameUnit,
    MoveUnit,
    JumpUnit,
    BuildModule,
    Privateer,
    Load,
    Unload,
    ChangePosture,
    DetailedScan,
    SelfDestruct,
    UnitNote,
    UnitWait,
};

/// The twelve order buttons and whether each is enabled.
struct UnitCommands {
    bool btnNameUnit = false, btnMoveUnit = false, btnJumpUnit = false, btnBuildModule = false,
         btnPrivateer = false, btnUnitLoad = false, btnUnitUnload = false, btnChangePosture = false,
         btnDetailedScan = false, btnSelfDestruct = false, btnUnitNote = false, btnUnitWait = false;

    /// Calls fn(name, enabled) for every button, named as the button, in the row's order.
    template <typename Fn>
    void ForEach(Fn fn) const {
        fn("btnNameUnit", btnNameUnit), fn("btnMoveUnit", btnMoveUnit), fn("btnJumpUnit", btnJumpUnit);
        fn("btnBuildModule", btnBuildModule), fn("btnPrivateer", btnPrivateer);
        fn("btnUnitLoad", btnUnitLoad), fn("btnUnitUnload", btnUnitUnload);
        fn("btnChangePosture", btnChangePosture), fn("btnDetailedScan", btnDetailedScan);
        fn("btnSelfDestruct", btnSelfDestruct), fn("btnUnitNote", btnUnitNote);
        fn("btnUnitWait", btnUnitWait);
    }
};

/// Everything the window shows for the selected unit.
struct UnitWindowView {
    /// The unit shown (0: none selected) and whether the player owns it.
    int32_t UID = 0;
    bool Own = false;
    std::string Caption;
    /// Why the order buttons are off ("" when they are on).
    std::string Status;
    std::string lblUnitType, lblUnitLocation;
    LabelView lblUnitCrew;  ///< "Skeleton Crew!" in red
    std::string lblUnitPosture;
    LabelView lblUnitModules;                      ///< hint: one module a line
    std::string lblUnitFreeSpaces, lblCargoSpace;  ///< own units only
    LabelView lblUnitStockpile;                    ///< the cargo; hint: one commodity a line
    std::string lblUnitLeaders, lblUnitNotes;
    std::string lblSystem;
    LabelView lblSystemStockpile;  ///< the stock of the system the unit is at
    std::string edtUnitName;
    /// The lists' item lines ("kind|x|y|z|index|text").
    std::vector<std::string> lstUnitOrders, lstUnitResults, lstUnitLeaders;
    UnitCommands Commands;
};

/// The labels under the order list for the clicked item, and the timeline entry it
/// highlights (0: none).
struct SpendLabels {
    std::string lblUnitSpendValues, lblUnitSpendValuesTot;
    int Highlight = 0;
};

/// One block of the timeline strip: pixels Left to Right of a strip Width wide (Width stands
/// for 100 hours). Over: past hour 100 (light red, or red when highlighted); the last such
/// block ends in a point.
struct TimelineBlock {
    int32_t Hours = 0;
    int32_t Left = 0, Right = 0;
    bool Highlighted = false;
    bool Over = false;
};

/// The Move and Jump pages' labels for an object under the pointer, before it is picked, with
/// the fuel hint of a leg there (UnitWindowModel::FuelHint).
struct TripPreview {
    std::string Destination, Distance, Total, FuelHint;
};

/// The speed slider of the Move page.
struct SpeedRange {
    int32_t Min = 1, Max = 1, Position = 1;
};

/// The Privateer page: the group box's caption, the cost text and OK's state.
struct PrivateerPage {
    bool Convert = true;  ///< false: the unit is a privateer and is converted back
    std::string Caption, CostText;
    bool OkEnabled = false;
};

/// The cargo labels of the Load page.
struct CargoLabels {
    std::string lblCargoRequired, lblCargoSpaceAvailable;
};

/// What the Detailed Scan page deploys.
enum class ProbeChoice { Probe, SensorBuoy, Minefield };

/// The probe target the map draws while the Detailed Scan page is open.
struct ProbeAim {
    Place3 Target{0, 0, 0};
    Place3 From{0, 0, 0};  ///< the unit's place after its queued moves
    int32_t Size = 0;      ///< the range the map draws round the target
    TPointType Kind = TPointType::ptProbe;
    ProbeChoice Choice = ProbeChoice::Probe;
};

/// The unit window's logic on one game state. The page that is open is bound to the unit it
/// was opened for; a selection of another unit cancels it.
class UnitWindowModel {
  public:
    explicit UnitWindowModel(GameState& g) : g_(g) {}

    /// The window's contents for the selected unit. Recomputes the unit's order times and
    /// timeline first, as every refresh of the window does.
    UnitWindowView View();

    /// The spend labels for the order list's item (-1: none). In-progress items carry no trip
    /// values: their labels stay empty. Uses the order times of the last View.
    SpendLabels Spend(int item) const;
    /// The timeline strip of the last View for a strip width pixels wide, with entry highlight
    /// (1-based, 0 none) highlighted; nothing after the entry that reaches 100 hours.
    std::vector<TimelineBlock> Timeline(int32_t width, int highlight) const;

    /// The Delete key on the order list's item (after "Delete Order. Are you sure?"): an order
    /// of the unit is deleted with its map objects (a move's or jump's line, a probe's point);
    /// in-progress items stay (Done false, no message); a past turn refuses.
    OrderResult DeleteItem(int item);

    // ---- pages
    UnitPage Page() const { return page_; }
    /// Opens a page for the selected unit (own only; Jump from tech level 2); false when it
    /// cannot be opened. Move, Jump, Load and Unload start a pick session (Jump with the jump
    /// range marked on the map); Detailed Scan starts aiming at the unit's place.
    bool OpenPage(UnitPage page);
    /// Ends the page: the range marks, the rubber band and the probe target go, the pick
    /// session ends. Called by Cancel, Esc, a tab change, hiding the window, a turn load.
    void CancelPage();
    /// The selection moved: a page opened for another unit is cancelled.
    void SelectionChanged();
    /// The unit the open page was opened for (0 when none).
    int32_t PageUnit() const { return pageUID_; }

    // ---- Move and Jump
    /// The Move page's slider: 1 to the unit's maximum speed (at least 1), at the maximum.
    SpeedRange Speed() const;
    /// The slider moved: the trip values and the Move page's labels follow. Clamped to Speed().
    void SetSpeed(int32_t position);
    static std::string SpeedText(int32_t position) { return "Speed " + std::to_string(position); }
    /// The Move or Jump page's labels while the pointer rests on an object of the map (1 system,
    /// 2 unit): what a pick there would show. Nothing is picked or changed. None on other
    /// pages and for an object that is not on the map.
    std::optional<TripPreview> Preview(int kind, int32_t id) const;
    /// What the Move, Jump, Load and Unload pages say about the picked destination ("" when it
    /// can be used, or nothing was picked).
    std::string DestinationStatus() const;
    /// What the Move and Jump pages say in red when the ship will not have the fuel for the leg
    /// to the picked destination after its queued orders ("Needs 7.87 fuel; the ship will have
    /// 0.00 then"); "" when it will, when nothing usable was picked, or when its fuel is not
    /// known then. OK stays as it is: the player has been told.
    std::string FuelHint() const;
    /// What the Load and Unload pages say in red when the cargo will not fit the free space the
    /// ship will have after its queued orders ("Needs 40 cargo spaces; the ship will have 30
    /// free then"), or an unload takes more than it will carry ("Unloads 25 Fuel; the ship will
    /// carry only 20 then"); "" when it fits, and for all (999), "all except" and amounts that
    /// are not known.
    std::string CargoHint(int32_t quantity, const std::string& commodity, bool allExcept) const;
    /// Whether OK can give the order: a usable destination picked during this page's session.
    bool MoveReady() const;
    bool JumpReady() const;
    /// The ready rules of the other pages for their inputs (Privateer: PrivateerPage::OkEnabled;
    /// Posture, Detailed Scan, Self Destruct and Wait are always ready).
    static bool NameReady(const std::string& typed) { return TypedTextReady(typed); }
    /// A module type chosen; a commodity chosen to load or unload.
    static bool BuildModuleReady(const std::string& type) { return ChoiceReady(type); }
    static bool LoadReady(const std::string& commodity) { return ChoiceReady(commodity); }
    static bool NoteReady(const std::string& note) { return TypedTextReady(note); }

    // ---- page contents
    /// Cost text of a module type.
    std::string ModuleCost(const std::string& type) const;
    PrivateerPage Privateer() const;
    /// The cargo spaces quantity of a commodity takes, and the unit's free space.
    CargoLabels Cargo(int32_t quantity, const std::string& commodity) const;
    static int32_t CargoSpacesPerItem(const std::string& commodity);
    static const std::array<const char*, 3>& Postures();
    /// What the posture box and the wait bar (0 to 100) start at: "Defensive" and hour 50.
    static constexpr int kPostureStart = 1;
    static constexpr int32_t kWaitStart = 50;
    /// The Load and Unload pages' place: the map's label of where the unit will be.
    std::string LoadLocationText() const;
    static std::string WaitText(int32_t hour) { return SystemWindowModel::WaitText(hour); }

    // ---- Detailed Scan
    bool ProbeAiming() const { return page_ == UnitPage::DetailedScan; }
    const ProbeAim& Probe() const { return probe_; }
    /// Sensor buoys from tech level 2, minefields from 3.
    bool ProbeChoiceEnabled(ProbeChoice c) const;
    /// Chooses what to deploy; false (nothing changed) when the choice is off.
    bool SetProbeChoice(ProbeChoice c);
    std::string ProbeHelp() const;
    /// An arrow button (tag 1 X-1, 2 Y-1, 3 X+1, 4 Z+1, 5 Y+1, 6 Z-1) moves the target by 1, by
    /// 10 with Ctrl.
    void StepProbe(int tag, bool ctrl);
    /// The target where the arrows would bring it, pressed as often as it takes (a script's aim).
    void AimProbeAt(const Place3& target) {
        if (page_ == UnitPage::DetailedScan) probe_.Target = target;
    }
    std::string ProbeLocationText() const;
    std::string ProbeDistanceText() const;

    // ---- OKs: each adds one order for the page's unit and, when it was added, ends the page
    PageResult NameOk(const std::string& typed);
    PageResult MoveOk();
    PageResult JumpOk();
    PageResult BuildModuleOk(const std::string& type);
    PageResult PrivateerOk();
    PageResult LoadOk(int32_t quantity, const std::string& commodity, bool allExcept);
    /// posture: 0 Offensive, 1 Defensive, 2 Evasive.
    PageResult PostureOk(int posture);
    PageResult ProbeOk();
    PageResult SelfDestructOk();
    /// note: as typed; only the characters from blank to "}" stay, "|" goes.
    PageResult NoteOk(const std::string& note);
    PageResult WaitOk(int32_t hour);

  private:
    PageResult Give(OrderRequest r);
    bool OwnSelected() const;
    bool CanOpen(UnitPage page) const;
    /// The order the Move or Jump page would give for the picked destination; Code empty and
    /// why in status when none.
    OrderRequest DestinationOrder(bool jump, std::string& status) const;
    void ApplyProbeChoice(ProbeChoice c);
    /// The fuel hint for a leg that burns need.
    std::string FuelHintFor(double need) const;
    /// Ends the page after its order was added.
    void Done();

    GameState& g_;
    UnitPage page_ = UnitPage::Default;
    int32_t pageUID_ = 0;
    ProbeAim probe_;
    /// The page ship's fuel after its orders, kept while the ship and the orders stay the same
    /// (the hints ask for it at every pointer move over the map).
    struct FuelAfterOrders {
        int32_t UID = 0;
        uint64_t OrdersRevision = 0;
        std::optional<double> Fuel;
    };
    mutable std::optional<FuelAfterOrders> fuel_;
};

/// The window number of the unit window in destination picking (PickOwner).
constexpr int kUnitWindowPick = 2;

}  // namespace ov
