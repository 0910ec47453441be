/*
 * Builds what the system window shows for the selected system and runs its order pages without any
 * widget code. View and Ledger read the game state, while the order pages keep their own state in
 * page_ and pageSID_. OpenPage ties a page to the selected system; pick pages also start a map
 * pick session. The page texts and ready checks give the limits the widgets need. Each OK fills an
 * OrderRequest and passes it through Give to GiveOrder, which ends the page once the order is
 * added. CancelPage undoes what OpenPage set up, and SelectionChanged calls it when the selection
 * moves to another system.
 */
#include "models/SystemWindowModel.h"

#include <algorithm>
#include <cmath>

#include "game/Colors.h"
#include "game/Fields.h"
#include "orders/ObjectTexts.h"
#include "orders/OrderCheck.h"
#include "orders/OrderCodes.h"
#include "orders/Trips.h"
#include "starmap/MapPicking.h"

namespace ov {

namespace {

// The price of a commodity for trade estimates: only a price written with a decimal point
// counts; 0 when there is none.
double TradePrice(const GameState& g, const std::string& name) {
    // With no name, no known type, or a price field without a decimal point, this returns 0, and
    // TradeEstimate then refuses the trade. A field of "12" counts as no price, while "12.5" gives
    // 12.5.
    if (name.empty()) return 0;
    const int i = g.CommodityTypeList.Find(g.CommodityTypeID(name));
    if (i < 0) return 0;
    const std::string price = GetField(g.CommodityTypeList[static_cast<size_t>(i)], ctfPrice);
    if (price.find('.') == std::string::npos) return 0;
    return ToFloat(price);
}

// The cost text of a type by its name in a type table (the first row of that name).
std::string CostOf(const RecordList& table, int nameField, int costField, const std::string& name) {
    // This is a linear scan, so a later row with the same name is never used. An unknown or empty
    // name gives an empty cost label.
    if (name.empty()) return {};
    for (std::string_view row : table)
        if (GetField(row, nameField) == name) return GetField(row, costField);
    return {};
}

constexpr const char* kNoSystem = "No system is selected.";
constexpr const char* kNotYours = "This system is not yours: it takes no orders but notes.";
// PageOrderResult puts this prefix in front of GiveOrder's own message and adds a final period.
constexpr const char* kNotAdded = "The order was not added: ";

}  // namespace

// The array is built once, on the first call. Its order is the index order of
// SystemWindowView::Facilities.
const std::array<FacilityRow, 11>& SystemFacilityRows() {
    static const std::array<FacilityRow, 11> rows = {{
        {"imgSysCommerceCenter", "lblSysFacCC", "Commerce Centers", "Commerce Center"},
        {"imgSysMetalworks", "lblSysFacMW", "Metalworks", "Metalworks"},
        {"imgSysTiliumRefinery", "lblSysFacTR", "Tilium Refineries", "Refinery"},
        {"imgSysFarm", "lblSysFacFM", "Farms", "Farm"},
        {"imgSysColonistSchools", "lblSysColonistSchool", "Colonist Schools", "Colonist School"},
        {"imgSysSoldierSchools", "lblSysSoldierSchool", "Soldier Schools", "Soldier School"},
        {"imgSysScanners", "lblSysScanner", "Scanners", "Scanner"},
        {"imgSysShipyards", "lblSysShipyard", "Shipyards", "Shipyard"},
        {"imgSysUniversities", "lblSysUniversity", "Universities", "University"},
        {"imgSysTransportHubs", "lblSysTransportHub", "Transport Hubs", "Transport Hub"},
        {"imgSysGroundBases", "lblSysGroundBase", "Ground Bases", "Ground Base"},
    }};
    return rows;
}

// The empty button text for Probes marks the only commodity with no ledger button.
const std::array<CommodityRow, 7>& SystemCommodityRows() {
    static const std::array<CommodityRow, 7> rows = {{
        {"imgSysCredits", "lblSysCredits", "btnCredits", "Credits"},
        {"imgSysMetals", "lblSysMetals", "btnMetals", "Metals"},
        {"imgSysFuel", "lblSysFuel", "btnFuel", "Fuel"},
        {"imgSysFood", "lblSysFood", "btnFood", "Food"},
        {"imgSysColonists", "lblSysColonists", "btnColonists", "Colonists"},
        {"imgSysSoldiers", "lblSysSoldiers", "btnSoldiers", "Soldiers"},
        {"imgSysProbes", "lblSysProbes", "", "Probes"},
    }};
    return rows;
}

bool SystemWindowModel::OwnSelected() const {
    // The PlayerNum > 0 test stops a player number of 0 from matching a system whose Player is
    // also 0.
    return g_.SelSID > 0 && g_.SelSysObj && g_.SelSysObj->Player == g_.PlayerNum && g_.PlayerNum > 0;
}

int32_t SystemWindowModel::Functioning(int32_t ftype) const {
    // An unknown facility type (ID 0) counts as none working, and the game state is not queried.
    return ftype > 0 ? g_.FacilityCount(g_.SelSID, ftype) : 0;
}

SystemWindowView SystemWindowModel::View(bool debugMode) const {
    SystemWindowView v;
    // With nothing selected, only Status is set. SID stays 0 and every command keeps its default
    // false.
    if (g_.SelSID <= 0 || !g_.SelSysObj) {
        v.Status = kNoSystem;
        return v;
    }
    const int32_t SID = g_.SelSID;
    const TLoc3D& sys = *g_.SelSysObj;
    v.SID = SID;
    v.Own = OwnSelected();

    // Caption.
    v.Caption = sys.Text;
    const std::string owner = OwnerName(g_, sys.Player);
    // The owner's name is added only to other players' systems, never to the player's own.
    if (!owner.empty() && sys.Player != g_.PlayerNum) v.Caption += "  (" + owner + ")";
    if (debugMode) v.Caption += " (" + CoordText(sys.X, sys.Y, sys.Z) + ")";
    if (g_.GetSystemField(SID, sfCapital) == "1") v.Caption += " (Capital)";

    // Resources, commodities, facilities.
    v.lblSysPop = g_.ProductionOf(SID, "Population");
    v.lblSysIronOre = g_.ProductionOf(SID, "Iron");
    v.lblSysTilium = g_.ProductionOf(SID, "Tilium");
    v.lblSysAgro = g_.ProductionOf(SID, "Agriculture");
    const auto& commodities = SystemCommodityRows();
    for (size_t i = 0; i < commodities.size(); ++i) {
        const int32_t k = g_.CommodityTypeID(commodities[i].Name);
        // Stock is looked up by SelSysIndex, not by SID. An unknown commodity or a zero stock
        // leaves the label empty.
        const int32_t stock = k > 0 ? g_.Goods.SystemGoods(g_.SelSysIndex, k).Stock : 0;
        v.Commodities[i] = stock == 0 ? std::string() : std::to_string(stock);
    }
    const auto& facilities = SystemFacilityRows();
    for (size_t i = 0; i < facilities.size(); ++i) {
        const FacilityRow& row = facilities[i];
        LabelView& l = v.Facilities[i];
        const int32_t ftype = g_.FacilityTypeID(row.TypeName);
        const int32_t working = Functioning(ftype);
        const int32_t damaged = ftype > 0 ? g_.FacilityDamaged(SID, ftype) : 0;
        if (working != 0) l.Text = std::to_string(working);
        if (damaged > 0) {
            // The sum is done in int64 so a large count cannot overflow. For example, 3 working
            // and 2 damaged Farms give a red label and the hint "Farms\n5 Total\n2 Damaged".
            const int64_t total = int64_t{working} + damaged;
            l.Color = clr::Red;
            l.Hint = std::string(row.Plural) + "\n" + std::to_string(total) + " Total\n" +
                     std::to_string(damaged) + " Damaged";
        } else {
            l.Hint = row.Plural;
        }
        // Pending builds are added after the count, as in "3(+1)". With none working the label
        // reads just "(+1)".
        if (const int pending = PendingFacilityBuilds(g_, SID, row.TypeName); pending > 0)
            l.Text += "(+" + std::to_string(pending) + ")";
    }
    v.lblSystemNotes = FirstNote(g_, 1, SID);
    v.lblSystemMisc = SystemMiscText(g_, SID);

    v.lstSystemOrders = SystemOrderItems(g_, SID, "\r").Items();
    v.lstSystemResults = ResultsText(g_, SID, 0, 0, "\r").Items();
    v.lstSystemLeaders = LeadersText(g_, SID, 0, false, true, "\r").Items();

    // The tool bar: orders for the player's own system only, a note for any.
    SystemCommands& c = v.Commands;
    const bool own = v.Own;
    // Ownership turns on the order commands. The note command is on for any system, and Invest in
    // Tech is never on. Trade is also off on the initial turn, which matches OpenPage's refusal.
    c.btnNameSystem = c.btnBuildFacility = c.btnSalvageFacility = c.btnBuildUnit = own;
    c.btnTrainColonists = c.btnTrainSoldiers = c.btnTransportViaHub = c.btnSystemWait = own;
    c.btnLinkSystems = own;
    c.btnTrade = own && !g_.InitialTurn;
    c.btnSystemNote = true;
    c.btnInvestInTech = false;
    if (!own) v.Status = kNotYours;
    return v;
}

LedgerListing SystemWindowModel::Ledger(const std::string& commodity) {
    // An empty name passes -1 to UpdateLedgerFor. A name that resolves to type 0 is unknown and
    // gives an empty listing.
    const int32_t k = commodity.empty() ? -1 : g_.CommodityTypeID(commodity);
    if (k == 0) return {};
    return UpdateLedgerFor(g_, g_.SelSID, 0, k);
}

// ------------------------------------------------------------------ pages

bool SystemWindowModel::OpenPage(SystemPage page) {
    // Cancelling first ends the previous page's pick session and map marks before a new one
    // starts, so even a refused open leaves no page open.
    CancelPage();
    if (g_.SelSID <= 0 || !g_.SelSysObj || page == SystemPage::Default) return false;
    // The note page opens for any selected system; every other page needs the player's own system.
    if (page != SystemPage::SystemNote && !OwnSelected()) return false;
    if (page == SystemPage::Trade && g_.InitialTurn) return false;
    page_ = page;
    pageSID_ = g_.SelSID;
    if (page == SystemPage::Transport || page == SystemPage::LinkSystems) {
        // A new pick session begins, and the old destination labels are cleared so the last pick's
        // text is not shown.
        g_.Pick.BeginPick(kSystemWindowPick, 0);
        g_.Pick.Labels.lblTransportDest.clear();
        g_.Pick.Labels.lblTransportDist = {};
        g_.Pick.Labels.lblLinkDest.clear();
        g_.Pick.Labels.lblLinkDist = {};
    }
    if (page == SystemPage::Transport) {
        // The systems the hubs reach are marked: far ones (beyond 50) apart from near ones.
        const TLoc3D& from = *g_.SelSysObj;
        const int32_t range = TransportRange();
        for (auto& s : g_.Map.FSystems) {
            s->ClearDataBit(dbRangeNear | dbRangeFar);
            const double d = Distance3D(from.X, from.Y, from.Z, s->X, s->Y, s->Z);
            // The d > 0 test leaves out the system itself. With a range of 80, a system 30 away is
            // marked near, one 60 away far, and one 90 away is not marked.
            if (d > 0 && d <= range) s->SetDataBit(d > 50 ? dbRangeFar : dbRangeNear);
        }
        g_.Map.Paint();
    }
    return true;
}

void SystemWindowModel::CancelPage() {
    // With no page open this is a no-op, so it is safe to call from every close path.
    if (page_ == SystemPage::Default) return;
    if (page_ == SystemPage::Transport || page_ == SystemPage::LinkSystems) {
        // Only the pick pages changed the map and started a session, so only they undo it.
        ClearSystemHighlights(g_.Map, false);
        g_.Map.DeleteLines(TLineType::NewLinkLine);
        g_.Pick.EndPick(kSystemWindowPick);
    }
    page_ = SystemPage::Default;
    pageSID_ = 0;
}

void SystemWindowModel::SelectionChanged() {
    // Selecting the same system again keeps the page open.
    if (page_ != SystemPage::Default && g_.SelSID != pageSID_) CancelPage();
}

void SystemWindowModel::Done() {
    // The page has to be read before CancelPage resets it to Default.
    const bool transport = page_ == SystemPage::Transport;
    CancelPage();
    if (transport && g_.SelSysObj) {
        const TLoc3D& s = *g_.SelSysObj;
        g_.Map.SetNeighborhoodFlags(s.X, s.Y, s.Z, 40);
    }
}

std::string SystemWindowModel::FacilityCost(const std::string& type) const {
    std::string cost = CostOf(g_.FacilityTypeList, ftfName, ftfCostText, type);
    // On the salvage page the ", 100 Hours" part is taken out of the build cost text.
    if (page_ == SystemPage::SalvageFacility) cost = ReplaceAll(cost, ", 100 Hours", "");
    return cost;
}

std::string SystemWindowModel::UnitCost(const std::string& type) const {
    return CostOf(g_.UnitTypeList, utfName, utfCostText, type);
}

TrainingPage SystemWindowModel::Training(bool soldiers) const {
    TrainingPage t;
    const int32_t schools =
        Functioning(soldiers ? g_.Types.FTypeSoldierSchool : g_.Types.FTypeColonistSchool);
    // With no working school the bar stays off, with Max at its default of 1, and only the red
    // details label is filled in.
    if (schools <= 0) {
        t.Details = {soldiers ? "No Functioning Soldier School" : "No Functioning Colonist School", clr::Red,
                     ""};
        return t;
    }
    t.Enabled = true;
    if (g_.InitialTurn) {
        // On the initial turn the bar is fixed at 1 to 50 and starts at 10, and every position is
        // a real count.
        t.Min = 1, t.Max = 50, t.Position = 10;
    } else {
        // Otherwise the top of the bar stands for "Maximum". With 3 schools s2 is 6, so Max is 7
        // and the bar starts at 6. The cap of 998 keeps Max at or below 999.
        const int64_t s2 = std::min<int64_t>(int64_t{2} * schools, 998);
        t.Min = 1, t.Max = static_cast<int32_t>(s2 + 1), t.Position = static_cast<int32_t>(s2);
    }
    return t;
}

std::string SystemWindowModel::TrainingDetails(bool soldiers, int32_t position, bool recurring) const {
    const TrainingPage t = Training(soldiers);
    if (!t.Enabled || position < 1) return {};
    // On the initial turn the number on the bar is the number trained.
    const bool maximum = !g_.InitialTurn && position >= t.Max;
    const std::string x = maximum ? "Maximum" : std::to_string(position);
    return "Train " + x + (soldiers ? " Soldiers" : " Colonists") + (recurring ? " Every Turn" : "");
}

std::string SystemWindowModel::TrainingCost(bool soldiers, int32_t position) const {
    const TrainingPage t = Training(soldiers);
    if (!t.Enabled || position < 1) return {};
    // The Maximum position is priced as Max - 1. With Max 7 at position 7, p is 6, and soldiers
    // cost "60 Credits, 30 Metals, 60 Food".
    const int64_t limit = g_.InitialTurn ? 50 : t.Max - 1;
    const int64_t p = std::min<int64_t>(position, limit);
    if (soldiers)
        return "Cost: " + std::to_string(10 * p) + " Credits, " + std::to_string(5 * p) + " Metals, " +
               std::to_string(10 * p) + " Food";
    return "Cost: " + std::to_string(10 * p) + " Credits, " + std::to_string(10 * p) + " Food";
}

int32_t SystemWindowModel::TransportRange() const {
    return GetTransportRange(g_, g_.SelSID);
}

int32_t SystemWindowModel::TradeMaximum() const {
    return ov::TradeMaximum(g_, g_.SelSID);
}

int32_t SystemWindowModel::TradeStart() const {
    // The trade bar starts at the maximum, or at 100 if the maximum is higher.
    return std::min(TradeMaximum(), 100);
}

int64_t SystemWindowModel::TradeEstimate(int32_t quantity, const std::string& offered,
                                         const std::string& desired) const {
    // A zero quantity, a missing commodity or the same commodity on both sides means there is no
    // trade, so the result is 0.
    if (quantity == 0 || offered.empty() || desired.empty() || offered == desired) return 0;
    const double po = TradePrice(g_, offered), pd = TradePrice(g_, desired);
    if (po == 0 || pd == 0) return 0;
    // The exchange loses 5%. For example, 100 Metals priced at 2.0 for Food priced at 4.0 gives
    // 100 × 2 / 4 × 0.95 = 47.5, which half-even rounding turns into 48.
    const double e = static_cast<double>(quantity) * po / pd * 0.95;
    if (!std::isfinite(e)) return 0;
    // Non-finite values give 0, and the result is clamped to the int32 range so TradeOk's cast to
    // int32 keeps the value. A negative quantity gives a negative estimate.
    const double clamped = std::clamp(e, -2147483647.0, 2147483647.0);
    return RoundHalfEven(clamped);
}

std::string SystemWindowModel::TradeEstimateText(int32_t quantity, const std::string& offered,
                                                 const std::string& desired) const {
    const int64_t e = TradeEstimate(quantity, offered, desired);
    // A zero estimate leaves the label empty instead of showing "received: 0".
    if (e == 0) return {};
    return "Estimated amount of " + desired + " received: " + std::to_string(e);
}

std::string SystemWindowModel::WaitText(int32_t hour) {
    return "Wait Until Hour: " + std::to_string(hour);
}

std::string SystemWindowModel::DestinationStatus() const {
    const PickState& p = g_.Pick;
    // The check speaks only for this window's pick, and only when a destination was picked in the
    // current session.
    if (p.PickOwner != kSystemWindowPick || !p.PickingDest || p.DestSession != p.Session || p.DestKind == 0)
        return {};
    if (p.DestKind == 2) return "Pick a system: a ship cannot be the destination.";
    // Only the Transport page refuses its own system here; the Link page does not check this.
    if (page_ == SystemPage::Transport && p.DestID == pageSID_)
        return "Pick another system: this is the system itself.";
    return {};
}

bool SystemWindowModel::TransportReady(const std::string& commodity) const {
    // The page must be Transport, a commodity must be chosen, this window must have a destination
    // picked, and that destination must not be the page's own system.
    return page_ == SystemPage::Transport && !commodity.empty() && g_.Pick.PickedFor(kSystemWindowPick, 1) &&
           g_.Pick.DestID != pageSID_;
}

bool TypedTextReady(const std::string& typed) {
    return !TrimView(typed).empty();
}

bool SystemWindowModel::TrainingReady(bool soldiers, int32_t position) const {
    return Training(soldiers).Enabled && position > 0;
}

bool SystemWindowModel::TradeReady(int32_t quantity, const std::string& offered, const std::string& desired) {
    // TradeReady needs a positive quantity, while TradeOk refuses only a zero quantity.
    return quantity > 0 && ChoiceReady(offered) && ChoiceReady(desired) && offered != desired;
}

bool SystemWindowModel::LinkReady() const {
    return page_ == SystemPage::LinkSystems && g_.Pick.PickedFor(kSystemWindowPick, 1);
}

// ------------------------------------------------------------------ OKs

PageResult SystemWindowModel::Give(OrderRequest r) {
    PageResult out;
    // An open page always has its system set, so this refusal only happens if that rule is broken.
    // With no page open (FacilityImageOrder), the request's own OwnerID is used.
    if (pageSID_ <= 0 && page_ != SystemPage::Default) return out;
    r.Kind = okSystem;
    // The page's system fills in the owner when the request names none.
    if (r.OwnerID == 0) r.OwnerID = pageSID_;
    const OrderResult added = GiveOrder(g_, r);
    out = PageOrderResult(added);
    if (!added.Done) {
        // A past turn takes nothing: the page closes as Cancel closes it.
        if (added.Message == kNotCurrentTurnModify) CancelPage();
        return out;
    }
    Done();
    return out;
}

PageResult PageOrderResult(const OrderResult& added) {
    PageResult out;
    out.Added = added.Done;
    if (!added.Done)
        out.Message =
            added.Message == kNotCurrentTurnModify ? added.Message : kNotAdded + added.Message + ".";
    return out;
}

PageResult SystemWindowModel::NameOk(const std::string& typed) {
    // The name is cleaned first and then trimmed, so a name made only of removable characters
    // counts as blank.
    const std::string name = std::string(TrimView(CleanTypedText(typed, true).Text));
    if (name.empty()) return {false, "Type the system's new name.", true};
    // Only the player's own systems, other than this one and not of point type ptNone, count as
    // duplicates. A duplicate raises an alert and keeps the page open.
    for (const auto& s : g_.Map.FSystems)
        if (s->ID != pageSID_ && s->Player == g_.PlayerNum && s->PointType != TPointType::ptNone &&
            s->Text == name)
            return {false, "System Name Already Exists", true, true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Name);
    r.Text = name;
    return Give(r);
}

PageResult SystemWindowModel::FacilityOk(const std::string& type) {
    OrderRequest r;
    // One OK serves both the build and the salvage page; page_ picks the order code.
    r.Code = CodeText(page_ == SystemPage::SalvageFacility ? OrderCode::Salfc : OrderCode::Bldfc);
    r.Text = type;
    return Give(r);
}

PageResult SystemWindowModel::UnitOk(const std::string& type) {
    OrderRequest r;
    r.Code = CodeText(OrderCode::Bldun);
    r.Text = type;
    return Give(r);
}

PageResult SystemWindowModel::TrainingOk(bool soldiers, int32_t position, bool recurring) {
    const TrainingPage t = Training(soldiers);
    if (!t.Enabled || position < 1) return {false, "", true};
    OrderRequest r;
    r.Code = CodeText(soldiers ? OrderCode::Trsol : OrderCode::Trcol);
    // On later turns the top position sends kAllAmount, and any other position is sent as it is,
    // capped at Max. With Max 7, position 7 sends kAllAmount and position 4 sends 4.
    r.Param4 = !g_.InitialTurn && position >= t.Max ? kAllAmount : std::min(position, t.Max);
    r.Param1 = recurring ? 1 : 0;
    return Give(r);
}

PageResult SystemWindowModel::TransportOk(int32_t quantity, const std::string& commodity, bool allExcept,
                                          bool recurring) {
    if (!TransportReady(commodity))
        return {false, "Choose a commodity and pick the destination system on the map.", true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Xfer);
    r.Text = commodity;
    // The picked system is the destination. The quantity is clamped to 1 through kAllAmount, and
    // Param2 marks all-except.
    r.Param5 = g_.Pick.DestID;
    r.Param4 = std::clamp(quantity, 1, kAllAmount);
    r.Param2 = allExcept ? 1 : 0;
    r.Param1 = recurring ? 1 : 0;
    return Give(r);
}

PageResult SystemWindowModel::TradeOk(int32_t quantity, const std::string& offered,
                                      const std::string& desired) {
    // The estimate is made from the quantity as given, before the clamp below, and is sent in
    // Param5.
    const int64_t estimate = TradeEstimate(quantity, offered, desired);
    if (quantity == 0 || offered.empty() || desired.empty() || offered == desired)
        return {false, "Choose a quantity and two different commodities.", true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Trade);
    // Both commodities travel in one text, offered first, joined by "+".
    r.Text = offered + "+" + desired;
    r.Param4 = std::clamp(quantity, 1, TradeMaximum());
    r.Param5 = static_cast<int32_t>(estimate);
    return Give(r);
}

PageResult SystemWindowModel::NoteOk(const std::string& note, bool asMarker) {
    const std::string text = std::string(TrimView(note));
    if (text.empty()) return {false, "Type the note.", true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Snote);
    r.Text = text;
    r.Param4 = asMarker ? 1 : 0;
    return Give(r);
}

PageResult SystemWindowModel::WaitOk(int32_t hour) {
    OrderRequest r;
    r.Code = CodeText(OrderCode::Swait);
    // The wait hour is clamped to 0 through 100.
    r.Param4 = std::clamp(hour, 0, 100);
    return Give(r);
}

PageResult SystemWindowModel::LinkOk() {
    if (!LinkReady()) return {false, "Pick the system to link to on the map.", true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Link);
    r.Param5 = g_.Pick.DestID;
    return Give(r);
}

PageResult SystemWindowModel::FacilityImageOrder(size_t row) {
    // A bad row or a system that is not the player's gives an empty result: nothing added and no
    // message.
    if (row >= SystemFacilityRows().size() || !OwnSelected()) return {};
    const char* type = SystemFacilityRows()[row].TypeName;
    // A type the current turn does not know gives no order.
    if (g_.FacilityTypeID(type) == 0) return {};
    // Any open page is cancelled first, so Give runs with no page and uses the OwnerID set below.
    CancelPage();
    OrderRequest r;
    r.OwnerID = g_.SelSID;
    r.Code = CodeText(OrderCode::Bldfc);
    r.Text = type;
    return Give(r);
}

}  // namespace ov
