#pragma once
// What the leader window shows and does, without Qt: the texts of its Info tab, its order and
// result lists, the six order buttons for the selected leader, the contents of each order page
// (report-to and mission destinations, the training price, the mission type's texts) and each
// page's OK. The window binds its widgets to this; `ovturn show leader` prints the same.

#include <cstdint>
#include <string>
#include <vector>

#include "models/SystemWindowModel.h"
#include "orders/OrderCodes.h"
#include "session/GameState.h"

namespace ov {

/// The pages of the Orders tab ("Default" is the empty one).
enum class LeaderPage {
    Default,
    NameLeader,
    ReportTo,
    TrainLeader,
    Mission,
    LeaderNote,
    LeaderWait,
};

/// The six order buttons and whether each is enabled.
struct LeaderCommands {
    bool btnNameLeader = false, btnLeaderReportTo = false, btnTrainLeader = false, btnStartMission = false,
         btnLeaderNote = false, btnLeaderWait = false;

    /// Calls fn(name, enabled) for every button, named as the button, in the row's order.
    template <typename Fn>
    void ForEach(Fn fn) const {
        fn("btnNameLeader", btnNameLeader), fn("btnLeaderReportTo", btnLeaderReportTo);
        fn("btnTrainLeader", btnTrainLeader), fn("btnStartMission", btnStartMission);
        fn("btnLeaderNote", btnLeaderNote), fn("btnLeaderWait", btnLeaderWait);
    }
};

/// Everything the window shows for the selected leader.
struct LeaderWindowView {
    /// The leader shown (0: none selected).
    int32_t LID = 0;
    /// The player owns the leader; the leader is a prisoner (status 2); the player holds it.
    bool Own = false, Captured = false, HeldByPlayer = false;
    std::string Caption;
    /// Why order buttons are off ("" when the player's own free leader takes every order).
    std::string Status;
    std::string lblLeaderLoc, lblLeaderPlr, lblLeaderHealth, lblLeaderSkills, lblLeaderNotes;
    /// The lists' item lines ("kind|x|y|z|index|text").
    std::vector<std::string> lstLeaderOrders, lstLeaderResults;
    LeaderCommands Commands;
    /// The Report To button's hint: "Report To", or "Release/Move Prisoner" for a prisoner.
    std::string ReportToHint;
    /// Universities at the system where the leader will be after its queued report-to orders.
    int32_t NumUnivsHere = 0;
};

/// The Mission page's texts for a mission type, as the turn gives them.
struct MissionTypeTexts {
    std::string lblMissionSkillCost, lblMissionRisk, lblMissionDirections;
};

/// The leader window's logic on one game state. The page that is open is bound to the leader it
/// was opened for; a selection of another leader cancels it.
class LeaderWindowModel {
  public:
    explicit LeaderWindowModel(GameState& g) : g_(g) {}

    /// The window's contents for the selected leader. Projects the leader's place after its
    /// queued report-to orders into LeaderLocX/Y/Z first, as every refresh of the window does.
    LeaderWindowView View();

    /// The Delete key on the order list's item (after "Delete Order. Are you sure?"): an order
    /// of the leader is deleted; in-progress items stay (Done false, no message); a past turn
    /// refuses.
    OrderResult DeleteItem(int item);

    // ---- pages
    LeaderPage Page() const { return page_; }
    /// Opens a page for the selected leader as its button allows; false when it cannot be
    /// opened. Report To and Mission start a pick session from where the leader will be after
    /// its queued orders, with their destination labels reset.
    bool OpenPage(LeaderPage page);
    /// Ends the page and its pick session. Called by Cancel, Esc, a tab change, hiding the
    /// window, a turn load.
    void CancelPage();
    /// The selection moved: a page opened for another leader is cancelled.
    void SelectionChanged();
    /// The leader the open page was opened for (0 when none).
    int32_t PageLeader() const { return pageLID_; }

    // ---- page contents
    /// The Report To page's group box: "Release/Move Leader To" for a leader held by another
    /// empire than its owner, else "Leader Report To".
    std::string ReportToCaption() const;
    /// Whether Report To's OK can give the order: a destination picked in this page's session.
    bool ReportToReady() const;
    /// The skill the Train page starts at: the first skill's name of the leader's skills text
    /// when a skill type has exactly that name; empty otherwise.
    std::string TrainPreselect() const;
    /// "Cost: 25 Credits (Result = +7% skill)" for the universities where the leader will be;
    /// empty without a university there.
    std::string TrainingCostText() const;
    /// The cost label for the skill chosen: TrainingCostText, empty while no skill is chosen.
    std::string SkillCostText(const std::string& skill) const {
        return skill.empty() ? std::string() : TrainingCostText();
    }
    /// The texts of a mission type (all empty for an unknown one).
    MissionTypeTexts MissionType(const std::string& type) const;
    /// Whether Mission's OK can give the order: a type chosen and a target picked in this
    /// page's session.
    bool MissionReady(const std::string& type) const;
    /// The ready rules of the other pages for their inputs (Wait is always ready).
    static bool NameReady(const std::string& typed) { return TypedTextReady(typed); }
    /// A skill chosen.
    static bool TrainReady(const std::string& skill) { return ChoiceReady(skill); }
    static bool NoteReady(const std::string& note) { return TypedTextReady(note); }
    static std::string WaitText(int32_t hour) { return SystemWindowModel::WaitText(hour); }
    /// Where the wait bar (0 to 100) starts.
    static constexpr int32_t kWaitStart = 50;

    // ---- OKs: each adds one order for the page's leader and, when it was added, ends the page
    PageResult NameOk(const std::string& typed);
    PageResult ReportToOk();
    PageResult TrainOk(const std::string& skill);
    PageResult MissionOk(const std::string& type);
    /// note: as typed; only the characters from blank to "}" stay, "|" goes.
    PageResult NoteOk(const std::string& note);
    PageResult WaitOk(int32_t hour);

  private:
    PageResult Give(OrderRequest r);
    LeaderCommands CommandsFor(int32_t LID) const;
    bool CanOpen(LeaderPage page) const;
    /// The picked destination as an order's target: Param5 the id, Param1..3 a system's place.
    bool PickedTarget(OrderRequest& r) const;
    GameState& g_;
    LeaderPage page_ = LeaderPage::Default;
    int32_t pageLID_ = 0;
};

/// The window number of the leader window in destination picking (PickOwner).
constexpr int kLeaderWindowPick = 3;

}  // namespace ov
