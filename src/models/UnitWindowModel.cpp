/*
 * Builds the unit window's texts, lists, button states and order pages from one GameState, and
 * turns each page's OK into an order. View reads the selected unit's fields and recomputes its
 * order times, which Spend and Timeline then read from the game state. Each page is bound to
 * pageUID_, the unit it was opened for. OpenPage starts a pick session or a probe aim, and the
 * Move and Jump hints read the pick state it began. Every OK builds an OrderRequest that Give
 * passes to GiveOrder, and the page ends through Done once the order is added.
 */
#include "models/UnitWindowModel.h"

#include <algorithm>
#include <cmath>

#include "game/Colors.h"
#include "game/Fields.h"
#include "game/Vocabulary.h"
#include "orders/ObjectTexts.h"
#include "orders/OrderCheck.h"
#include "orders/OrderLine.h"
#include "orders/OrderModel.h"
#include "orders/Trips.h"
#include "session/SelectionTrips.h"
#include "starmap/MapPicking.h"

namespace ov {

namespace {

// A joined text for a label and its hint: entries by ", " and by line breaks.
LabelView Joined(const std::string& comma, const std::string& lines) {
    // The middle field is the label colour, as in the crew label; the line-broken text becomes the
    // hint.
    return LabelView{comma, 0, lines};
}

// True for the point types a Move or Jump may target as a place; minefields are not here because
// only a Move may target one, which DestinationOrder decides.
bool PlaceKind(TPointType t) {
    switch (t) {
        case TPointType::ptSystem:
        case TPointType::ptNebula:
        case TPointType::ptBlackHole:
        case TPointType::ptPulsar:
        case TPointType::ptNova:
        case TPointType::ptSuperNova:
            return true;
        default:
            return false;
    }
}

// The conversion and de-conversion costs by unit type id.
struct PrivateerCost {
    const char* Convert;
    const char* Back;
};
// Indexed by unit type id minus 1, so type 1 is the first row. Privateer() reads a row only for
// ids 1 to 7; any other id gets the cannot-convert texts, and OK stays off.
constexpr std::array<PrivateerCost, 7> kPrivateerCosts = {{
    {"38 Credits, 25 Metals, 15 Food, 100 Hours", "19 Credits, 13 Metals, 8 Food, 100 Hours"},
    {"75 Credits, 50 Metals, 20 Food, 100 Hours", "38 Credits, 25 Metals, 10 Food, 100 Hours"},
    {"100 Credits, 75 Metals, 40 Food, 100 Hours", "50 Credits, 38 Metals, 20 Food, 100 Hours"},
    {"200 Credits, 150 Metals, 75 Food, 100 Hours", "100 Credits, 75 Metals, 38 Food, 100 Hours"},
    {"13 Credits, 5 Metals, 5 Food, 100 Hours", "6 Credits, 3 Metals, 3 Food, 100 Hours"},
    {"38 Credits, 38 Metals, 15 Food, 100 Hours", "19 Credits, 19 Metals, 8 Food, 100 Hours"},
    {"75 Credits, 75 Metals, 40 Food, 100 Hours", "38 Credits, 38 Metals, 20 Food, 100 Hours"},
}};
constexpr const char* kCannotConvert = "(This unit cannot be converted)";
constexpr const char* kCannotDeconvert = "(This unit cannot be de-converted)";

constexpr const char* kNoUnit = "No unit is selected.";
constexpr const char* kNotYours = "This unit is not yours: it takes no orders.";
constexpr const char* kItself = "Pick another unit: this is the unit itself.";

}  // namespace

// Needs a selected id, its map object, a known player number and a matching owner, so a PlayerNum
// of 0 makes every unit foreign.
bool UnitWindowModel::OwnSelected() const {
    return g_.SelUID > 0 && g_.SelUnitObj && g_.PlayerNum > 0 && g_.SelUnitObj->Player == g_.PlayerNum;
}

UnitWindowView UnitWindowModel::View() {
    UnitWindowView v;
    // With nothing selected, the view keeps its defaults: UID 0, every button off, and only Status
    // set.
    if (g_.SelUID <= 0 || !g_.SelUnitObj) {
        v.Status = kNoUnit;
        return v;
    }
    // Must run before the lists are built, because Spend and Timeline read the order times and
    // timeline this stores in the game state.
    RecalcSelectedUnitTimes(g_);
    const int32_t UID = g_.SelUID;
    const TLoc3D& unit = *g_.SelUnitObj;
    v.UID = UID;
    v.Own = OwnSelected();

    v.Caption = unit.Text;
    const std::string owner = OwnerName(g_, unit.Player);
    // The owner's name is added only for a foreign unit whose owner has a name.
    if (!owner.empty() && unit.Player != g_.PlayerNum) v.Caption += " (" + owner + ")";

    // Type, place, crew, posture.
    const std::string prefix = g_.GetUnitField(UID, ufPrivateer) == "1" ? "Privateer " : "";
    const int32_t hits = ToInt(g_.GetUnitField(UID, ufHits));
    if (ToInt(g_.GetUnitField(UID, ufUnitTypeID)) <= 0) {
        v.lblUnitType = "??? ???";
    } else if (hits <= 0) {
        v.lblUnitType = prefix + g_.UnitTypeName(UID) + " **DESTROYED**";
    } else {
        v.lblUnitType = prefix + g_.UnitTypeName(UID) + " (" + std::to_string(hits) + "/" +
                        g_.UnitTypeMaxHits(UID) + ")     " + g_.DamagedModulesText(UID);
    }
    // Only a positive system id is looked up. The location is "System (x,y,z)" at a system and the
    // bare coordinates elsewhere.
    const int32_t SID = g_.Map.FindSystemAtXYZ(unit.X, unit.Y, unit.Z);
    const std::string at = CoordText(unit.X, unit.Y, unit.Z);
    const TLoc3D* sys = SID > 0 ? g_.Map.FindSystemObj(SID) : nullptr;
    v.lblUnitLocation = sys ? sys->Text + " (" + at + ")" : at;
    // With this status set, the red warning replaces the crew count, which is then not shown.
    if (g_.HasUnitStatus(UID, 32)) {
        v.lblUnitCrew = {"Skeleton Crew!", clr::Red, ""};
    } else {
        v.lblUnitCrew = {g_.GetUnitField(UID, ufCrew), clr::Black, ""};
    }
    v.lblUnitPosture = PostureWord(ToInt(g_.GetUnitField(UID, ufPosture)));

    // Modules, spaces, cargo, leaders, notes.
    v.lblUnitModules = Joined(ModulesText(g_, UID, ", ").Text, ModulesText(g_, UID, "\n").Text);
    // Free module spaces and cargo space are filled only for the player's own units; for foreign
    // units they stay empty.
    if (v.Own) {
        const int32_t open = ToInt(g_.GetUnitField(UID, ufOpenModuleSpaces));
        v.lblUnitFreeSpaces =
            open > 0 ? std::to_string(open) + " Open Module Spaces" : "No Open Module Spaces";
        v.lblCargoSpace = g_.GetUnitField(UID, ufFreeCargo) + " free cargo space out of " +
                          g_.GetUnitField(UID, ufCargoCapacity);
    }
    v.lblUnitStockpile =
        Joined(StockText(g_, 0, UID, false, ", ").Text, StockText(g_, 0, UID, false, "\n").Text);
    v.lblUnitLeaders = LeadersText(g_, 0, UID, true, false, ", ").Text;
    v.lblUnitNotes = AllNotes(g_, 2, UID);
    // The system row appears only when the unit sits at a system found above.
    if (sys) {
        v.lblSystem = "System:";
        v.lblSystemStockpile = {"On " + sys->Text + ": " + StockText(g_, SID, 0, false, ", ").Text, 0,
                                "On " + sys->Text + ": \n" + StockText(g_, SID, 0, false, "\n").Text};
    }
    v.edtUnitName = g_.GetUnitField(UID, ufName);

    // Spend and DeleteItem rebuild these same item lines and index into them, so their order must
    // match what the list shows.
    v.lstUnitOrders = UnitOrderItems(g_, UID, "\r").Items();
    v.lstUnitResults = ResultsText(g_, 0, UID, 0, "\r").Items();
    v.lstUnitLeaders = LeadersText(g_, 0, UID, false, true, "\r").Items();

    // The order buttons: the player's own unit only; jumps from tech level 2.
    UnitCommands& c = v.Commands;
    const bool own = v.Own;
    // Every button follows ownership alone, except Jump, which also needs tech level 2 or more.
    c.btnNameUnit = c.btnMoveUnit = c.btnBuildModule = c.btnPrivateer = c.btnUnitLoad = c.btnUnitUnload = own;
    c.btnChangePosture = c.btnDetailedScan = c.btnSelfDestruct = c.btnUnitNote = c.btnUnitWait = own;
    c.btnJumpUnit = own && g_.TechLevel > 1;
    if (!own) v.Status = kNotYours;
    return v;
}

SpendLabels UnitWindowModel::Spend(int item) const {
    SpendLabels s;
    // The item list is rebuilt from the current orders rather than stored, so item must index the
    // list as it stands now.
    if (item < 0 || g_.SelUID <= 0) return s;
    const std::vector<std::string> items = UnitOrderItems(g_, g_.SelUID, "\r").Items();
    if (static_cast<size_t>(item) >= items.size()) return s;
    const OrderItem clicked = ParseOrderItem(items[static_cast<size_t>(item)]);
    const int32_t index = clicked.Index;
    // Only Kind 2 items point into OrderList and carry trip values. Any other kind, or an Index
    // outside OrderList, returns empty labels with Highlight 0.
    if (clicked.Kind != 2 || index < 0 || static_cast<size_t>(index) >= g_.OrderList.size()) return s;
    const std::string& line = g_.OrderList[static_cast<size_t>(index)];
    auto num = [&line](int field) { return LabelNumber(ToFloat(FieldView(line, field))); };
    // A leg shorter than 0.1 distance shows only its hours; distance and fuel are left out.
    if (ToFloat(FieldView(line, ofLegDistance)) < 0.1) {
        s.lblUnitSpendValues = "Hours: " + num(ofLegHours);
    } else {
        s.lblUnitSpendValues =
            "Hours: " + num(ofLegHours) + " - Distance: " + num(ofLegDistance) + " - Fuel: " + num(ofLegFuel);
    }
    s.lblUnitSpendValuesTot = "Total Hours: " + num(ofTotalHours) + " - Distance: " + num(ofTotalDistance) +
                              " - Fuel: " + num(ofTotalFuel);
    // The timeline has one entry per order of the unit, in list order.
    int before = 0;
    for (const std::string& i : items)
        if (ParseOrderItem(i).Kind == 1) ++before;
    s.Highlight = item - before + 1;
    return s;
}

// Each entry's Hours is taken as the hour the block ends at. For example, with width 200 and hours
// 30 then 55, block 1 spans pixels 1 to 61 and block 2 spans 61 to 111.
std::vector<TimelineBlock> UnitWindowModel::Timeline(int32_t width, int highlight) const {
    std::vector<TimelineBlock> out;
    const UnitTimelineData& t = g_.UnitTimeline;
    // Entries are 1-based: index 0 is never read, and at most kEntries are drawn even if Count is
    // larger.
    const int count = std::min(t.Count, UnitTimelineData::kEntries);
    int32_t end = 0;
    for (int i = 1; i <= count; ++i) {
        const int32_t h = t.Hours[static_cast<size_t>(i)];
        TimelineBlock b;
        b.Hours = h;
        b.Left = end + 1;
        // Rounds half to even: 25 hours on a 90-pixel strip gives 22.5, which becomes pixel 22.
        const int32_t x = RoundHalfEven(static_cast<double>(h) * width / 100.0);
        b.Right = x + 1;
        b.Highlighted = i == highlight;
        b.Over = h > 100;
        out.push_back(b);
        end = x;
        // Stops after the first block that reaches hour 100, but only a block past 100 is marked
        // Over.
        if (h >= 100) break;
    }
    return out;
}

// Uses the same item parsing as Spend. An item that is not an order returns an empty OrderResult,
// with Done false and no message.
OrderResult UnitWindowModel::DeleteItem(int item) {
    if (item < 0 || g_.SelUID <= 0) return {};
    const std::vector<std::string> items = UnitOrderItems(g_, g_.SelUID, "\r").Items();
    if (static_cast<size_t>(item) >= items.size()) return {};
    const OrderItem clicked = ParseOrderItem(items[static_cast<size_t>(item)]);
    if (clicked.Kind != 2) return {};
    return DeleteOrder(g_, clicked.Index);
}

// ------------------------------------------------------------------ pages

bool UnitWindowModel::CanOpen(UnitPage page) const {
    // Default is not an openable page, and no page opens for a foreign unit or with nothing
    // selected.
    if (page == UnitPage::Default || !OwnSelected()) return false;
    if (page == UnitPage::JumpUnit && g_.TechLevel <= 1) return false;
    return true;
}

bool UnitWindowModel::OpenPage(UnitPage page) {
    // Cancelling first clears the previous page's pick, lines and unit binding even when the new
    // page then fails to open, so a failed OpenPage leaves no page open.
    CancelPage();
    if (!CanOpen(page)) return false;
    page_ = page;
    // From here on, the page methods use pageUID_ rather than SelUID, so a later selection does
    // not redirect the page's orders.
    pageUID_ = g_.SelUID;
    PickState& p = g_.Pick;
    DestLabels& l = p.Labels;
    switch (page) {
        case UnitPage::MoveUnit:
            p.BeginPick(kUnitWindowPick, 1);
            // The Move trip starts at the slider's default, which is the maximum speed, with no
            // destination chosen yet.
            p.UnitTrip = TripInputs{false, Speed().Position, std::nullopt};
            l.lblUnitDest = "Destination: ", l.lblUnitMoveDist = "Distance: ",
            l.lblUnitMoveTotalDist = "Total Dist: ";
            break;
        case UnitPage::JumpUnit:
            p.BeginPick(kUnitWindowPick, 2);
            // A jump trip carries speed 0; SetSpeed ignores the Jump page.
            p.UnitTrip = TripInputs{true, 0, std::nullopt};
            l.lblJumpDest = "Destination: ", l.lblUnitJumpDist = "Distance: ",
            l.lblUnitJumpTotalDist = "Total Dist: ";
            // The map is repainted so the jump range marks show at once.
            MarkJumpRange(g_, pageUID_);
            g_.Map.Paint();
            break;
        case UnitPage::Load:
        case UnitPage::Unload:
            p.BeginPick(kUnitWindowPick, 0);
            p.UnitTrip = TripInputs{};
            l.lblUnitLoadFromDest.clear();
            l.lblUnitUnloadToDest.clear();
            // Fills CurrentLocX/Y/Z, which LoadLocationText reads for the Load and Unload pages.
            CalcCurrentLoc(g_, pageUID_, -1);
            break;
        case UnitPage::DetailedScan:
            CalcCurrentLoc(g_, pageUID_, -1);
            probe_ = ProbeAim{};
            // The target starts at the unit's place, so the distance text starts at 0.
            // ApplyProbeChoice then sets the probe size from the scan range.
            probe_.From = probe_.Target = Place3{g_.CurrentLocX, g_.CurrentLocY, g_.CurrentLocZ};
            ApplyProbeChoice(ProbeChoice::Probe);
            break;
        default:
            break;
    }
    return true;
}

void UnitWindowModel::CancelPage() {
    if (page_ == UnitPage::Default) return;
    // Only the pick pages own map highlights, the two rubber-band line kinds and a pick session.
    // Other pages just reset page_, which also turns ProbeAiming off.
    if (page_ == UnitPage::MoveUnit || page_ == UnitPage::JumpUnit || page_ == UnitPage::Load ||
        page_ == UnitPage::Unload) {
        ClearSystemHighlights(g_.Map, false);
        g_.Map.DeleteLines(TLineType::NewMoveLine);
        g_.Map.DeleteLines(TLineType::NewJumpLine);
        g_.Pick.EndPick(kUnitWindowPick);
        // JumpMode is reset so a later pick session does not start in jump mode.
        g_.Pick.UnitTrip.JumpMode = false;
    }
    page_ = UnitPage::Default;
    pageUID_ = 0;
}

void UnitWindowModel::SelectionChanged() {
    // Reselecting the same unit keeps the page open.
    if (page_ != UnitPage::Default && g_.SelUID != pageUID_) CancelPage();
}

void UnitWindowModel::Done() {
    // This must be read before CancelPage, which resets page_ to Default.
    const bool travel = page_ == UnitPage::MoveUnit || page_ == UnitPage::JumpUnit;
    CancelPage();
    if (travel && g_.SelUnitObj) {
        const TLoc3D& u = *g_.SelUnitObj;
        // After a move or jump order, the map's neighbourhood flags are set around the selected
        // unit's current place.
        g_.Map.SetNeighborhoodFlags(u.X, u.Y, u.Z, 40);
    }
}

// ------------------------------------------------------------------ Move and Jump

SpeedRange UnitWindowModel::Speed() const {
    // Falls back to the selection when no page is open. The top speed is at least 1, so a max
    // speed of 0 gives a slider from 1 to 1.
    const int32_t uid = pageUID_ > 0 ? pageUID_ : g_.SelUID;
    const int32_t top = std::max(1, ToInt(g_.GetUnitField(uid, ufMaxSpeed), 1));
    return SpeedRange{1, top, top};
}

void UnitWindowModel::SetSpeed(int32_t position) {
    if (page_ != UnitPage::MoveUnit) return;
    const SpeedRange r = Speed();
    // A position outside the range is clamped: with max speed 6, a position of 9 becomes 6.
    g_.Pick.UnitTrip.Speed = std::clamp(position, r.Min, r.Max);
    const TripLabels t = UnitMoveDistLabels(CalcTripValues(g_, g_.Pick.UnitTrip));
    g_.Pick.Labels.lblUnitMoveDist = t.Distance;
    g_.Pick.Labels.lblUnitMoveTotalDist = t.Total;
}

std::optional<TripPreview> UnitWindowModel::Preview(int kind, int32_t id) const {
    // Works on a copy of UnitTrip with the hovered destination, so the pick state is left
    // untouched.
    if (page_ != UnitPage::MoveUnit && page_ != UnitPage::JumpUnit) return std::nullopt;
    const TLoc3D* d = kind == 1 ? g_.Map.FindSystemObj(id) : kind == 2 ? g_.Map.FindUnitObj(id) : nullptr;
    if (!d) return std::nullopt;
    TripInputs in = g_.Pick.UnitTrip;
    in.Dest = Place3{d->X, d->Y, d->Z};
    const TripValues trip = TripOf(g_, pageUID_, in);
    const TripLabels t = UnitMoveDistLabels(trip);
    return TripPreview{DestinationText(g_, kind, *d), t.Distance, t.Total, FuelHintFor(trip.F)};
}

std::string UnitWindowModel::FuelHintFor(double need) const {
    // The cache is rebuilt only when the page unit or the orders revision changes. It is mutable
    // because the const hints fill it at every pointer move.
    if (!fuel_ || fuel_->UID != pageUID_ || fuel_->OrdersRevision != g_.OrdersRevision)
        fuel_ = FuelAfterOrders{pageUID_, g_.OrdersRevision, ShipHold::AfterOrders(g_, pageUID_).Fuel()};
    const std::optional<double> fuel = fuel_->Fuel;
    // Returns no hint when the fuel is unknown or covers the need within 0.005. For example, a
    // need of 7.87 against fuel of 7.866 passes.
    if (!fuel || need <= *fuel + 0.005) return {};
    // Negative fuel is shown as 0.
    return "Needs " + LabelNumber(need) + " fuel; the ship will have " + LabelNumber(std::max(0.0, *fuel)) +
           " then";
}

std::string UnitWindowModel::FuelHint() const {
    // The ready check runs first so DestObj is only read once a usable destination was picked.
    // Pages other than Move reach JumpReady, which is false unless the Jump page is open.
    if (!(page_ == UnitPage::MoveUnit ? MoveReady() : JumpReady())) return {};
    TripInputs in = g_.Pick.UnitTrip;
    in.Dest = Place3{g_.Pick.DestObj->X, g_.Pick.DestObj->Y, g_.Pick.DestObj->Z};
    return FuelHintFor(TripOf(g_, pageUID_, in).F);
}

std::string UnitWindowModel::CargoHint(int32_t quantity, const std::string& commodity, bool allExcept) const {
    const bool load = page_ == UnitPage::Load;
    // Hints only for a Load or Unload of a specific amount: not all (kAllAmount or above), not
    // "all except", not zero, and with a commodity.
    if ((!load && page_ != UnitPage::Unload) || commodity.empty() || allExcept || quantity <= 0 ||
        quantity >= kAllAmount)
        return {};
    const ShipHold hold = ShipHold::AfterOrders(g_, pageUID_);
    if (load) {
        // Computed in 64 bits so a large quantity times the spaces per item cannot overflow.
        const int64_t need = int64_t{quantity} * CargoSpacesPerItem(commodity);
        const std::optional<int64_t> free = hold.FreeSpace();
        // Unknown free space gives no hint. For example, 20 items of 2 spaces need 40 against 30
        // free, which produces the hint.
        if (!free || need <= *free) return {};
        return "Needs " + std::to_string(need) + " cargo spaces; the ship will have " +
               std::to_string(std::max<int64_t>(0, *free)) + " free then";
    }
    const std::optional<double> carried = hold.Carried(commodity);
    // An unload uses the same 0.005 tolerance as the fuel hint.
    if (!carried || quantity <= *carried + 0.005) return {};
    return "Unloads " + std::to_string(quantity) + " " + commodity + "; the ship will carry only " +
           AmountText(std::max(0.0, *carried)) + " then";
}

OrderRequest UnitWindowModel::DestinationOrder(bool jump, std::string& status) const {
    OrderRequest r;
    status.clear();
    const PickState& p = g_.Pick;
    if (!p.PickedFor(kUnitWindowPick)) return r;
    // DestObj is read only after PickedFor holds.
    const TLoc3D& d = *p.DestObj;
    const TPointType t = d.PointType;
    const bool unit = p.DestKind == 2;
    bool intercept = false;
    if (unit) {
        // A picked ship is always an intercept target, and a picked minefield unit is one for
        // moves only. Targeting the page's own unit is refused.
        intercept = t == TPointType::ptShip || (!jump && t == TPointType::ptMinefield);
        if (intercept && p.DestID == pageUID_) {
            status = kItself;
            return r;
        }
    }
    // A minefield among the systems is a place to move to; nothing jumps into one.
    const bool place = !unit && (PlaceKind(t) || (!jump && t == TPointType::ptMinefield));
    if (!intercept && !place) {
        status = jump ? "No jump to this destination: pick a ship or a system."
                      : "No move to this destination: pick a ship, a minefield or a system.";
        return r;
    }
    r.Code = CodeText(jump ? OrderCode::Jump : OrderCode::Move);
    // The destination's coordinates go in Param1 to Param3. Param4 holds the speed for moves only,
    // and Param5 the target id for intercepts only.
    r.Param1 = d.X, r.Param2 = d.Y, r.Param3 = d.Z;
    r.Param4 = jump ? 0 : p.UnitTrip.Speed;
    r.Param5 = intercept ? p.DestID : 0;
    return r;
}

std::string UnitWindowModel::DestinationStatus() const {
    const PickState& p = g_.Pick;
    if (!p.PickedFor(kUnitWindowPick)) return {};
    std::string status;
    if (page_ == UnitPage::MoveUnit || page_ == UnitPage::JumpUnit) {
        // Only the status is wanted here; the order it builds is discarded.
        DestinationOrder(page_ == UnitPage::JumpUnit, status);
    } else if ((page_ == UnitPage::Load || page_ == UnitPage::Unload) && p.DestKind == 2 &&
               p.DestID == pageUID_) {
        status = kItself;
    }
    return status;
}

bool UnitWindowModel::MoveReady() const {
    std::string status;
    // Ready exactly when DestinationOrder yields a code, so MoveOk cannot fail on the destination.
    return page_ == UnitPage::MoveUnit && !DestinationOrder(false, status).Code.empty();
}

bool UnitWindowModel::JumpReady() const {
    std::string status;
    return page_ == UnitPage::JumpUnit && !DestinationOrder(true, status).Code.empty();
}

// ------------------------------------------------------------------ page contents

std::string UnitWindowModel::ModuleCost(const std::string& type) const {
    if (type.empty()) return {};
    // Takes the first row whose name matches; an unknown type gives empty text.
    for (std::string_view row : g_.ModuleTypeList)
        if (GetField(row, mtfName) == type) return GetField(row, mtfCostText);
    return {};
}

PrivateerPage UnitWindowModel::Privateer() const {
    PrivateerPage p;
    const int32_t uid = pageUID_ > 0 ? pageUID_ : g_.SelUID;
    // Any value other than exactly "1" counts as not a privateer, so the page offers conversion.
    p.Convert = g_.GetUnitField(uid, ufPrivateer) != "1";
    const int32_t type = ToInt(g_.GetUnitField(uid, ufUnitTypeID));
    const bool known = type >= 1 && type <= static_cast<int32_t>(kPrivateerCosts.size());
    if (known) {
        const PrivateerCost& c = kPrivateerCosts[static_cast<size_t>(type - 1)];
        p.CostText = p.Convert ? c.Convert : c.Back;
    } else {
        p.CostText = p.Convert ? kCannotConvert : kCannotDeconvert;
    }
    p.Caption =
        p.Convert ? "Convert Ship to Privateer - Are You Sure?" : "De-Convert Privateer - Are You Sure?";
    // OK is enabled only for type ids that have a row in the cost table.
    p.OkEnabled = known;
    return p;
}

int32_t UnitWindowModel::CargoSpacesPerItem(const std::string& c) {
    // The static member forwards to the free function of the same name.
    return ov::CargoSpacesPerItem(c);
}

CargoLabels UnitWindowModel::Cargo(int32_t quantity, const std::string& commodity) const {
    const int32_t uid = pageUID_ > 0 ? pageUID_ : g_.SelUID;
    // For example, 25 items of a 2-space commodity show "50 Spaces". Unlike CargoHint, the free
    // space is the current field, not the space after queued orders, and a negative value shows as
    // 0.
    const int64_t need = int64_t{quantity} * CargoSpacesPerItem(commodity);
    const int32_t free = std::max(0, ToInt(g_.GetUnitField(uid, ufFreeCargo)));
    return {std::to_string(need) + " Spaces", std::to_string(free) + " Spaces"};
}

const std::array<const char*, 3>& UnitWindowModel::Postures() {
    // This order must match PostureOk's indices 0 to 2 and kPostureStart.
    static const std::array<const char*, 3> p = {"Offensive", "Defensive", "Evasive"};
    return p;
}

std::string UnitWindowModel::LoadLocationText() const {
    if (page_ != UnitPage::Load && page_ != UnitPage::Unload) return {};
    // Reads the place that OpenPage stored through CalcCurrentLoc.
    return g_.Map.LocLabel(g_.CurrentLocX, g_.CurrentLocY, g_.CurrentLocZ);
}

// ------------------------------------------------------------------ Detailed Scan

bool UnitWindowModel::ProbeChoiceEnabled(ProbeChoice c) const {
    switch (c) {
        case ProbeChoice::Probe:
            return true;
        case ProbeChoice::SensorBuoy:
            return g_.TechLevel > 1;
        case ProbeChoice::Minefield:
            return g_.TechLevel > 2;
    }
    // Reached only for a value outside the enum.
    return false;
}

void UnitWindowModel::ApplyProbeChoice(ProbeChoice c) {
    // Reads pageUID_, so it needs an open page; OpenPage sets pageUID_ before calling this.
    const int32_t scan = ToInt(g_.GetUnitField(pageUID_, ufScanRange));
    probe_.Choice = c;
    switch (c) {
        case ProbeChoice::Probe:
            probe_.Size = scan, probe_.Kind = TPointType::ptProbe;
            break;
        case ProbeChoice::SensorBuoy:
            probe_.Size = scan, probe_.Kind = TPointType::ptSensorBuoy;
            break;
        case ProbeChoice::Minefield:
            // Integer division halves the range: a scan range of 7 gives a minefield size of 3.
            probe_.Size = scan / 2, probe_.Kind = TPointType::ptMinefield;
            break;
    }
}

bool UnitWindowModel::SetProbeChoice(ProbeChoice c) {
    if (page_ != UnitPage::DetailedScan || !ProbeChoiceEnabled(c)) return false;
    ApplyProbeChoice(c);
    return true;
}

std::string UnitWindowModel::ProbeHelp() const {
    switch (probe_.Choice) {
        case ProbeChoice::Probe:
            return "Launches a probe to explore a specified region of space. Range equals 2x scanner range "
                   "and "
                   "scanning radius equals 1x scanner range.";
        case ProbeChoice::SensorBuoy:
            return "Works like a Probe but stays around and provides continuous sensor data back to its "
                   "owner. "
                   "Consumes 5 fuel from launching ship. Consumes 1 fuel per turn. Can be refuelled.";
        case ProbeChoice::Minefield:
            return "Deploys mines into a region of space. Deployment range limited to 1/2 of scanner range.";
    }
    return {};
}

void UnitWindowModel::StepProbe(int tag, bool ctrl) {
    if (page_ != UnitPage::DetailedScan) return;
    // Ctrl moves the target ten times as far per press.
    const int32_t step = ctrl ? 10 : 1;
    // Far from the edge of the 32-bit range in any turn; clamped all the same.
    auto move = [](int32_t& v, int64_t d) {
        // Adds in 64 bits, then clamps back into int32 range.
        v = static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
    };
    Place3& t = probe_.Target;
    // Tags follow the header's mapping; any other tag leaves the target unchanged.
    switch (tag) {
        case 1:
            move(t[0], -step);
            break;
        case 2:
            move(t[1], -step);
            break;
        case 3:
            move(t[0], step);
            break;
        case 4:
            move(t[2], step);
            break;
        case 5:
            move(t[1], step);
            break;
        case 6:
            move(t[2], -step);
            break;
        default:
            break;
    }
}

std::string UnitWindowModel::ProbeLocationText() const {
    const Place3& t = probe_.Target;
    return "Location: " + CoordText(t[0], t[1], t[2]);
}

std::string UnitWindowModel::ProbeDistanceText() const {
    const Place3 &t = probe_.Target, &f = probe_.From;
    // Measured from the unit's place after its queued moves, not from where it is now.
    return "Distance: " + LabelNumber(Distance3D(t[0], t[1], t[2], f[0], f[1], f[2]));
}

// ------------------------------------------------------------------ OKs

PageResult UnitWindowModel::Give(OrderRequest r) {
    PageResult out;
    // With no page open, or no unit bound to it, no order is given and an empty result is
    // returned.
    if (page_ == UnitPage::Default || pageUID_ <= 0) return out;
    // Kind and owner are fixed here, so each OK only fills in the code and parameters.
    r.Kind = okUnit;
    r.OwnerID = pageUID_;
    const OrderResult added = GiveOrder(g_, r);
    out = PageOrderResult(added);
    if (!added.Done) {
        // A refusal for a turn that is not current closes the page. Any other failure keeps it
        // open so the player can correct the input and retry.
        if (added.Message == kNotCurrentTurnModify) CancelPage();
        return out;
    }
    Done();
    return out;
}

PageResult UnitWindowModel::NameOk(const std::string& typed) {
    if (page_ != UnitPage::NameUnit) return {};
    // The typed text is cleaned and trimmed; if nothing is left, the page stays open with a
    // prompt.
    const std::string name = std::string(TrimView(CleanTypedText(typed, true).Text));
    if (name.empty()) return {false, "Type the unit's new name.", true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Name);
    r.Text = name;
    return Give(r);
}

PageResult UnitWindowModel::MoveOk() {
    if (page_ != UnitPage::MoveUnit) return {};
    std::string status;
    const OrderRequest r = DestinationOrder(false, status);
    // With no pick, the player is asked to pick a destination; with an unusable pick,
    // DestinationOrder's reason is shown instead.
    if (r.Code.empty()) return {false, status.empty() ? "Pick the destination on the map." : status, true};
    return Give(r);
}

PageResult UnitWindowModel::JumpOk() {
    if (page_ != UnitPage::JumpUnit) return {};
    std::string status;
    const OrderRequest r = DestinationOrder(true, status);
    if (r.Code.empty()) return {false, status.empty() ? "Pick the destination on the map." : status, true};
    return Give(r);
}

PageResult UnitWindowModel::BuildModuleOk(const std::string& type) {
    if (page_ != UnitPage::BuildModule) return {};
    // An empty module type cancels the page instead of reporting an error.
    if (type.empty()) {
        CancelPage();
        return {};
    }
    OrderRequest r;
    r.Code = CodeText(OrderCode::Bldmd);
    r.Text = type;
    return Give(r);
}

PageResult UnitWindowModel::PrivateerOk() {
    if (page_ != UnitPage::Privateer) return {};
    const PrivateerPage p = Privateer();
    // For an unknown type, the cannot-convert text comes back as the message and no order is
    // given.
    if (!p.OkEnabled) return {false, p.CostText, true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Prvtr);
    // Param4 is 1 to convert and 0 to convert back.
    r.Param4 = p.Convert ? 1 : 0;
    return Give(r);
}

PageResult UnitWindowModel::LoadOk(int32_t quantity, const std::string& commodity, bool allExcept) {
    if (page_ != UnitPage::Load && page_ != UnitPage::Unload) return {};
    if (commodity.empty()) {
        CancelPage();
        return {};
    }
    const PickState& p = g_.Pick;
    int32_t partner = 0;
    // Only a unit pick (kind 2, as in DestinationOrder) names a partner. A system pick, or no pick
    // at all, leaves partner 0.
    if (p.PickedFor(kUnitWindowPick, 2)) {
        if (p.DestID == pageUID_) return {false, kItself, true};
        partner = p.DestID;
    }
    OrderRequest r;
    r.Code = CodeText(page_ == UnitPage::Load ? OrderCode::Load : OrderCode::Unld);
    r.Text = commodity;
    // Zero or negative quantities become 1, and anything above kAllAmount becomes kAllAmount.
    r.Param4 = std::clamp(quantity, 1, kAllAmount);
    r.Param2 = allExcept ? 1 : 0;
    r.Param5 = partner;
    return Give(r);
}

PageResult UnitWindowModel::PostureOk(int posture) {
    if (page_ != UnitPage::ChangePosture) return {};
    // A posture outside 0 to 2 cancels the page instead of giving an order.
    if (posture < 0 || posture > 2) {
        CancelPage();
        return {};
    }
    OrderRequest r;
    r.Code = CodeText(OrderCode::Pstur);
    // The posture constants must follow the order of Postures(), starting at upOffensive.
    r.Param5 = upOffensive + posture;
    return Give(r);
}

PageResult UnitWindowModel::ProbeOk() {
    if (page_ != UnitPage::DetailedScan) return {};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Probe);
    // The target's coordinates go in Param1 to Param3. Only a sensor buoy sets Param4; the text
    // tells probe and minefield apart.
    r.Param1 = probe_.Target[0], r.Param2 = probe_.Target[1], r.Param3 = probe_.Target[2];
    switch (probe_.Choice) {
        case ProbeChoice::Probe:
            r.Text = "Probe";
            break;
        case ProbeChoice::SensorBuoy:
            r.Text = "Sensor Buoy";
            r.Param4 = kSensorBuoyParam;
            break;
        case ProbeChoice::Minefield:
            r.Text = "Minefield";
            break;
    }
    return Give(r);
}

PageResult UnitWindowModel::SelfDestructOk() {
    if (page_ != UnitPage::SelfDestruct) return {};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Sdest);
    return Give(r);
}

PageResult UnitWindowModel::NoteOk(const std::string& note) {
    if (page_ != UnitPage::UnitNote) return {};
    const std::string text = std::string(TrimView(CleanTypedText(note, false).Text));
    if (text.empty()) return {false, "Type the note.", true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Unote);
    r.Text = text;
    return Give(r);
}

PageResult UnitWindowModel::WaitOk(int32_t hour) {
    if (page_ != UnitPage::UnitWait) return {};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Uwait);
    // The hour is clamped to the 0 to 100 range of the wait bar.
    r.Param4 = std::clamp(hour, 0, 100);
    return Give(r);
}

}  // namespace ov
