/*
 * Drives the leader window: its texts, which command buttons work, and the pages that turn input
 * into leader orders. View describes the selected leader. OpenPage fixes which page is open and
 * for which leader, and the report-to and mission pages also begin a map pick that CancelPage
 * ends. While a page is open the OK methods check its input and send an order through Give, which
 * targets the leader the page was opened for; SelectionChanged closes the page once another leader
 * is selected.
 */
#include "models/LeaderWindowModel.h"

#include <algorithm>

#include "game/Fields.h"
#include "game/Vocabulary.h"
#include "orders/ObjectTexts.h"
#include "orders/OrderLine.h"
#include "orders/OrderModel.h"
#include "orders/Trips.h"
#include "session/SelectionTrips.h"

namespace ov {

namespace {

constexpr const char* kNoLeader = "No leader is selected.";
constexpr const char* kNotYours = "This leader is not yours: it takes no orders.";
constexpr const char* kPrisoner = "A prisoner of your empire: it can be released or moved, and take notes.";
constexpr const char* kNotHeld = "A prisoner of another empire: it takes no orders.";

bool Captured(const GameState& g, int32_t LID) {
    // The status field is compared as text, so only the exact string "2" counts as captured.
    return g.GetLeaderField(LID, lfLeaderStatus) == "2";
}

// Held by another empire than its owner: its report-to orders release or move it.
bool HeldByOther(const GameState& g, int32_t LID) {
    return ToInt(g.GetLeaderField(LID, lfOwner)) != ToInt(g.GetLeaderField(LID, lfReportTo));
}

std::string LocationText(const GameState& g, int32_t LID) {
    const int32_t uid = ToInt(g.GetLeaderField(LID, lfLocUID));
    // A unit id wins over a system id; with neither, the text is empty.
    if (uid <= 0) {
        const int32_t sid = ToInt(g.GetLeaderField(LID, lfLocSID));
        return sid <= 0 ? std::string() : "Assigned to System " + g.GetSystemField(sid, sfName);
    }
    const std::string name = g.GetUnitField(uid, ufName);
    // A unit whose type id is not positive is named without a type.
    if (ToInt(g.GetUnitField(uid, ufUnitTypeID)) <= 0) return "Assigned to " + name;
    return "Assigned to " + g.UnitTypeName(uid) + " \"" + name + "\"";
}

// Universities working at the system where the leader will be after its queued report-to
// orders (0 when no system is there): the ledger charges training by the same count.
int32_t UniversitiesAhead(const GameState& g, int32_t LID) {
    const Place3 at = ProjectedLeaderLoc(g, LID, -1);
    const int32_t sid = g.Map.FindSystemAtXYZ(at[0], at[1], at[2]);
    return sid > 0 ? g.FacilityCount(sid, g.Types.FTypeUniversity) : 0;
}

}  // namespace

LeaderCommands LeaderWindowModel::CommandsFor(int32_t LID) const {
    LeaderCommands c;
    // With no leader or no player number every command stays off.
    if (LID <= 0 || g_.PlayerNum <= 0) return c;
    if (Captured(g_, LID)) {
        // A prisoner takes only release or move and notes, from the empire that holds it.
        c.btnLeaderReportTo = c.btnLeaderNote = ToInt(g_.GetLeaderField(LID, lfReportTo)) == g_.PlayerNum;
        return c;
    }
    const bool own = ToInt(g_.GetLeaderField(LID, lfOwner)) == g_.PlayerNum;
    // The six commands of a free leader are all on or all off, by ownership.
    c.btnNameLeader = c.btnLeaderReportTo = c.btnTrainLeader = c.btnStartMission = c.btnLeaderNote =
        c.btnLeaderWait = own;
    return c;
}

LeaderWindowView LeaderWindowModel::View() {
    LeaderWindowView v;
    v.ReportToHint = "Report To";
    const int32_t LID = g_.SelLID;
    // A leader id not found in the list is treated like no selection.
    if (LID <= 0 || g_.LeaderList.Find(LID) < 0) {
        v.Status = kNoLeader;
        return v;
    }
    v.LID = LID;
    const int32_t owner = ToInt(g_.GetLeaderField(LID, lfOwner));
    const int32_t serves = ToInt(g_.GetLeaderField(LID, lfReportTo));
    v.Own = g_.PlayerNum > 0 && owner == g_.PlayerNum;
    v.Captured = Captured(g_, LID);
    v.HeldByPlayer = g_.PlayerNum > 0 && serves == g_.PlayerNum;

    v.Caption = g_.GetLeaderField(LID, lfName);
    const std::string ownerName = OwnerName(g_, owner);
    // The owner's name is added only for another empire's leader, and only when that name is
    // known.
    if (owner != g_.PlayerNum && !ownerName.empty()) v.Caption += "  (" + ownerName + ")";
    v.lblLeaderPlr = OwnerName(g_, serves);
    if (v.Captured) v.lblLeaderPlr += " ** CAPTURED **";
    v.lblLeaderHealth = LeaderHealthText(g_.GetLeaderField(LID, lfHealth));
    v.lblLeaderSkills = g_.GetLeaderField(LID, lfSkills);
    v.lblLeaderLoc = LocationText(g_, LID);
    CalcLeaderLoc(g_, LID, -1);
    v.NumUnivsHere = UniversitiesAhead(g_, LID);
    v.lblLeaderNotes = AllNotes(g_, 3, LID);
    // DeleteItem rebuilds this list with the same separator, so an item index taken from this list
    // names the same order there.
    v.lstLeaderOrders = LeaderOrderItems(g_, LID, "\r").Items();
    v.lstLeaderResults = ResultsText(g_, 0, 0, LID, "\r").Items();

    v.Commands = CommandsFor(LID);
    // An own, free leader leaves Status empty.
    if (v.Captured) {
        v.ReportToHint = "Release/Move Prisoner";
        v.Status = v.HeldByPlayer ? kPrisoner : kNotHeld;
    } else if (!v.Own) {
        v.Status = kNotYours;
    }
    return v;
}

OrderResult LeaderWindowModel::DeleteItem(int item) {
    if (item < 0 || g_.SelLID <= 0) return {};
    const std::vector<std::string> items = LeaderOrderItems(g_, g_.SelLID, "\r").Items();
    if (static_cast<size_t>(item) >= items.size()) return {};
    const OrderItem clicked = ParseOrderItem(items[static_cast<size_t>(item)]);
    // Only items that ParseOrderItem gives Kind 2 carry an order index to delete; others return an
    // empty result.
    if (clicked.Kind != 2) return {};
    return DeleteOrder(g_, clicked.Index);
}

// ------------------------------------------------------------------ pages

bool LeaderWindowModel::CanOpen(LeaderPage page) const {
    const LeaderCommands c = CommandsFor(g_.SelLID);
    switch (page) {
        case LeaderPage::NameLeader:
            return c.btnNameLeader;
        case LeaderPage::ReportTo:
            return c.btnLeaderReportTo;
        case LeaderPage::TrainLeader:
            return c.btnTrainLeader;
        case LeaderPage::Mission:
            return c.btnStartMission;
        case LeaderPage::LeaderNote:
            return c.btnLeaderNote;
        case LeaderPage::LeaderWait:
            return c.btnLeaderWait;
        // Default is not a page that opens.
        case LeaderPage::Default:
            break;
    }
    return false;
}

bool LeaderWindowModel::OpenPage(LeaderPage page) {
    // Any open page is closed first, ending its map pick, so a failed open leaves no page open.
    CancelPage();
    if (g_.LeaderList.Find(g_.SelLID) < 0 || !CanOpen(page)) return false;
    page_ = page;
    pageLID_ = g_.SelLID;
    // Only these two pages pick on the map; CancelPage ends the pick for exactly the same two.
    if (page == LeaderPage::ReportTo || page == LeaderPage::Mission) {
        // Distances count from where the new order starts: after the leader's queued orders.
        CalcLeaderLoc(g_, pageLID_, -1);
        g_.Pick.BeginPick(kLeaderWindowPick, 0);
        DestLabels& l = g_.Pick.Labels;
        l.lblLeaderReportToDest = "Destination: ";
        l.lblLeaderReportToDist = "Distance: ";
        l.lblLeaderReportToTime = "Time: ";
        l.lblMissionDest.clear();
    }
    return true;
}

void LeaderWindowModel::CancelPage() {
    if (page_ == LeaderPage::Default) return;
    if (page_ == LeaderPage::ReportTo || page_ == LeaderPage::Mission) g_.Pick.EndPick(kLeaderWindowPick);
    page_ = LeaderPage::Default;
    pageLID_ = 0;
}

void LeaderWindowModel::SelectionChanged() {
    // A page stays open only while the leader it was opened for is still selected.
    if (page_ != LeaderPage::Default && g_.SelLID != pageLID_) CancelPage();
}

// ------------------------------------------------------------------ page contents

std::string LeaderWindowModel::ReportToCaption() const {
    // With no page open, the selected leader is used.
    const int32_t LID = pageLID_ > 0 ? pageLID_ : g_.SelLID;
    return HeldByOther(g_, LID) ? "Release/Move Leader To" : "Leader Report To";
}

bool LeaderWindowModel::PickedTarget(OrderRequest& r) const {
    const PickState& p = g_.Pick;
    if (!p.PickedFor(kLeaderWindowPick)) return false;
    r.Param5 = p.DestID;
    // DestID is always copied; the picked object's coordinates go into Param1 to Param3 only when
    // DestKind is 1.
    if (p.DestKind == 1) {
        const TLoc3D& d = *p.DestObj;
        r.Param1 = d.X, r.Param2 = d.Y, r.Param3 = d.Z;
    }
    return true;
}

bool LeaderWindowModel::ReportToReady() const {
    OrderRequest r;
    return page_ == LeaderPage::ReportTo && PickedTarget(r);
}

std::string LeaderWindowModel::TrainPreselect() const {
    const int32_t LID = pageLID_ > 0 ? pageLID_ : g_.SelLID;
    const std::string skills = g_.GetLeaderField(LID, lfSkills);
    const size_t open = skills.find('(');
    // The first skill's name stands before " (": a "(" in the first two characters names none.
    if (open == std::string::npos || open < 2) return {};
    // Example: skills starting "Pilot (12)" give open 6 and the name "Pilot", returned only if
    // cbSkillTypes lists it.
    const std::string name(TrimView(std::string_view(skills).substr(0, open)));
    const auto& types = g_.Lists.cbSkillTypes;
    return std::find(types.begin(), types.end(), name) != types.end() ? name : std::string();
}

std::string LeaderWindowModel::TrainingCostText() const {
    const int32_t LID = pageLID_ > 0 ? pageLID_ : g_.SelLID;
    const int32_t ahead = UniversitiesAhead(g_, LID);
    // No cost text when no university counts at the leader's coming system.
    if (ahead <= 0) return {};
    const auto [credits, gain] = TrainingCost(ahead);
    return "Cost: " + std::to_string(credits) + " Credits (Result = +" + std::to_string(gain) + "% skill)";
}

MissionTypeTexts LeaderWindowModel::MissionType(const std::string& type) const {
    MissionTypeTexts t;
    if (type.empty()) return t;
    for (std::string_view row : g_.MissionTypeList) {
        // The first row whose name matches fills the texts; with no match they all stay empty.
        if (GetField(row, mnfName) != type) continue;
        t.lblMissionSkillCost = GetField(row, mnfSkillCost);
        t.lblMissionRisk = "Risk: " + GetField(row, mnfRisk);
        t.lblMissionDirections = GetField(row, mnfDirections);
        break;
    }
    return t;
}

bool LeaderWindowModel::MissionReady(const std::string& type) const {
    OrderRequest r;
    // A blank type or a missing pick keeps the mission's OK from being ready.
    return page_ == LeaderPage::Mission && !TrimView(type).empty() && PickedTarget(r);
}

// ------------------------------------------------------------------ OKs

PageResult LeaderWindowModel::Give(OrderRequest r) {
    // Needs an open page and the leader it was opened for.
    if (page_ == LeaderPage::Default || pageLID_ <= 0) return {};
    r.Kind = okLeader;
    // The order goes to the page's leader, not to the current selection.
    r.OwnerID = pageLID_;
    const OrderResult added = GiveOrder(g_, r);
    // Added, or refused on a past turn: the page closes either way.
    if (added.Done || added.Message == kNotCurrentTurnModify) CancelPage();
    // Any other refusal leaves the page open for another try.
    return PageOrderResult(added);
}

PageResult LeaderWindowModel::NameOk(const std::string& typed) {
    if (page_ != LeaderPage::NameLeader) return {};
    const std::string name = std::string(TrimView(CleanTypedText(typed, true).Text));
    // A blank name refuses with a prompt and leaves the page open.
    if (name.empty()) return {false, "Type the leader's new name.", true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Name);
    r.Text = name;
    return Give(r);
}

PageResult LeaderWindowModel::ReportToOk() {
    if (page_ != LeaderPage::ReportTo) return {};
    OrderRequest r;
    if (!PickedTarget(r)) return {false, "Pick the destination on the map.", true};
    r.Code = CodeText(OrderCode::Rptto);
    return Give(r);
}

PageResult LeaderWindowModel::TrainOk(const std::string& skill) {
    if (page_ != LeaderPage::TrainLeader) return {};
    if (TrimView(skill).empty()) {
        // A blank skill closes the page with no order and no message.
        CancelPage();
        return {};
    }
    OrderRequest r;
    r.Code = CodeText(OrderCode::Train);
    r.Text = skill;
    return Give(r);
}

PageResult LeaderWindowModel::MissionOk(const std::string& type) {
    if (page_ != LeaderPage::Mission) return {};
    if (TrimView(type).empty()) return {false, "Choose the mission.", true};
    OrderRequest r;
    if (!PickedTarget(r)) return {false, "Pick the mission's target on the map.", true};
    r.Code = CodeText(OrderCode::Missn);
    r.Text = type;
    return Give(r);
}

PageResult LeaderWindowModel::NoteOk(const std::string& note) {
    if (page_ != LeaderPage::LeaderNote) return {};
    const std::string text = std::string(TrimView(CleanTypedText(note, false).Text));
    if (text.empty()) return {false, "Type the note.", true};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Lnote);
    r.Text = text;
    return Give(r);
}

PageResult LeaderWindowModel::WaitOk(int32_t hour) {
    if (page_ != LeaderPage::LeaderWait) return {};
    OrderRequest r;
    r.Code = CodeText(OrderCode::Lwait);
    // Example: 150 becomes 100 and -3 becomes 0.
    r.Param4 = std::clamp(hour, 0, 100);
    return Give(r);
}

}  // namespace ov
