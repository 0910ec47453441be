#pragma once
// What the player window shows and does, without Qt: the own empire's Info tab (names, tech
// level, the five investment ratings with their bars), the order, result, message and relation
// lists, the victory point chart, the empire order pages with their OKs, and the treaty
// question with its answer. The window binds its widgets to this; `ovturn show player` prints
// the same.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/SystemWindowModel.h"
#include "session/GameState.h"

namespace ov {

/// The pages of the Orders tab's notebook ("Default" holds the order list).
enum class PlayerPage {
    Default,
    NameEmpire,
    EmpireManifesto,
    SendMessage,
    ProposeTreaty,
    BreakTreaty,
    InvestInTech,
    MoveCapital,
};

/// One rating row of the Info tab: its caption, label and progress bar.
struct RatingRowSpec {
    const char* Caption;  ///< "Financial:"
    const char* Label;    ///< lblFinancial
    const char* Bar;      ///< pbFinancial
};
/// Financial, Talent, Manpower, Materials, Time, in the order of PlayerWindowData::Ratings.
const std::array<RatingRowSpec, 5>& PlayerRatingRows();

/// The range of the rating bars; a position outside it is clamped.
constexpr int32_t kRatingBarMin = 0, kRatingBarMax = 100;

/// The tool bar's commands (always enabled).
struct PlayerCommands {
    bool btnNameEmpire = true, btnEmpireManifesto = true, btnSendMessage = true, btnProposeTreaty = true,
         btnBreakTreaty = true, btnInvestInTech = true, btnMoveCapital = true;

    /// Calls fn(name, enabled) for every command, named as its button.
    template <typename Fn>
    void ForEach(Fn fn) const {
        fn("btnNameEmpire", btnNameEmpire), fn("btnEmpireManifesto", btnEmpireManifesto);
        fn("btnSendMessage", btnSendMessage), fn("btnProposeTreaty", btnProposeTreaty);
        fn("btnBreakTreaty", btnBreakTreaty), fn("btnInvestInTech", btnInvestInTech);
        fn("btnMoveCapital", btnMoveCapital);
    }
};

/// One point of a chart series: its place on the bottom axis (index into the chart's labels)
/// and its value.
struct ChartPoint {
    int32_t X = 0;
    int32_t Value = 0;
};

/// One line of the victory point chart (an empire numbered 1 to 11 that the turn lists).
struct ChartSeries {
    int Number = 0;  ///< 1..11: Series1 .. Series11
    std::string Title;
    TColor Color = 0;
    int32_t PenWidth = 2;
    std::vector<ChartPoint> Points;
};

/// The chart: the labels of the bottom axis (the victory point lines' labels in numeric order,
/// each once) and the active series in number order.
struct PlayerChartView {
    std::vector<std::string> Labels;
    std::vector<ChartSeries> Series;
};

/// Everything the window shows.
struct PlayerWindowView {
    std::string Caption;  ///< the own empire's name
    std::string mmoEmpireManifesto, lblPlayerName, lblPlayerEmail, lblPlayerTech;
    /// In the order of PlayerRatingRows; Position is clamped to the bar's range.
    std::array<RatingRow, 5> Ratings;
    /// Item lines ("kind|x|y|z|index|text").
    std::vector<std::string> lstPlayerOrders, lstPlayerResults, lstPlayerMessages, lstPlayerRelations;
    PlayerCommands Commands;
};

/// What the treaty dialog asks about one proposal.
struct TreatyQuestion {
    size_t Position = 0;  ///< the REPLY order's index in OrderList
    int32_t Player = 0;   ///< the proposing player
    std::string lblEmpire, lblCurrentTreaty;
};

/// The answers of the treaty dialog (rgResponse), as REPLY's Param4 takes them.
enum TreatyAnswer : int32_t { taAccept = 1, taReject = 2, taNoReply = 3 };

/// The player window's logic on one game state.
class PlayerWindowModel {
  public:
    explicit PlayerWindowModel(GameState& g) : g_(g) {}

    /// The window's contents for the own empire.
    PlayerWindowView View() const;
    /// The victory point chart as the last load filled it.
    PlayerChartView Chart() const;

    /// The players a choice box offers ("number|shown text"): for the recipient box
    /// (withAll) "<All Player Empires>" first, then the empires numbered 1 to 899 of the list.
    static std::vector<std::string> PlayerChoices(const std::vector<std::string>& items, bool withAll);

    // ---- pages
    PlayerPage Page() const { return page_; }
    /// Opens a page. Move Capital starts this window's pick session (the label is emptied);
    /// every other page ends it.
    void OpenPage(PlayerPage page);
    /// Back to the Default page; the pick session ends. Cancel, Esc, a tab change, hiding, a
    /// turn load.
    void CancelPage();

    /// Whether Move Capital's OK can move the capital: an own system picked in this page's
    /// session.
    bool MoveCapitalReady() const;
    /// A recipient chosen (its item line); an empire chosen to propose to or break with. The
    /// other pages are always ready.
    static bool MessageReady(const std::string& recipient) { return ChoiceReady(recipient); }
    static bool TreatyReady(const std::string& player) { return ChoiceReady(player); }
    /// What the Move Capital page says about the picked destination ("" when it can be used).
    std::string MoveCapitalStatus() const;

    // ---- OKs: each gives at most one empire order and returns to the Default page.
    /// typed: the cleaned text (CleanTypedText) the player agreed to.
    PageResult NameOk(const std::string& typed);
    PageResult ManifestoOk(const std::string& typed);
    /// recipient: the chosen item of cbPlayerNames ("" when none).
    PageResult MessageOk(const std::string& typed, const std::string& recipient);
    /// player: the chosen item of the Propose or Break page's box.
    PageResult TreatyOk(const std::string& player);
    PageResult InvestOk(int32_t credits);
    PageResult MoveCapitalOk();

    /// Deletes an own order of the list (the window has asked "Delete Order. Are you sure?").
    OrderResult DeleteItem(int32_t orderIndex);

    // ---- treaties
    /// The question for the REPLY order at position, none when it is no REPLY order, its
    /// player is 0 or not in the players list.
    std::optional<TreatyQuestion> TreatyQuestionAt(size_t position) const;
    /// Answers the proposal at position: the line keeps its place with the answer and its
    /// description. Refused on a turn that is not current.
    OrderResult AnswerTreaty(size_t position, TreatyAnswer answer);

  private:
    PageResult Give(OrderRequest r);

    GameState& g_;
    PlayerPage page_ = PlayerPage::Default;
};

/// The questions after a load: every pending proposal ("REPLY" with Param4 4), in list order,
/// one after the other. Positions are looked up again before each question, so orders moved
/// or deleted in between do no harm; a proposal left unanswered is not asked again this round.
class TreatyRound {
  public:
    /// Starts a round: only on the current turn after the orders file brought proposals.
    /// False when there is nothing to ask.
    bool Start(const GameState& g);
    /// The next proposal to ask about (its position now), none when the round is over.
    std::optional<size_t> Next(const GameState& g) const;
    /// The player closed the question for Next without answering.
    void Skipped() { ++skipped_; }
    bool Running() const { return running_; }
    void Stop() { running_ = false; }

  private:
    bool running_ = false;
    size_t skipped_ = 0;
};

/// The window number of the player window in destination picking (PickOwner).
constexpr int kPlayerWindowPick = 4;

}  // namespace ov
