/*
 * Backs the player window. View and Chart read the player's record and the loader's PlayerWindow
 * data; the page methods keep one open page at a time, with a map pick session for Move Capital.
 * Each OK builds an OrderRequest that Give files as an empire order through GiveOrder. Give ends
 * the page whether the order was added or refused. TreatyQuestionAt and AnswerTreaty work on Reply
 * orders in the order list, and TreatyRound says whether a round of pending treaty proposals runs
 * and which proposal comes next.
 */
#include "models/PlayerWindowModel.h"

#include <algorithm>
#include <set>

#include "game/Fields.h"
#include "orders/ObjectTexts.h"
#include "orders/OrderCodes.h"
#include "orders/OrderModel.h"

namespace ov {

namespace {

constexpr const char* kNotAdded = "The order was not added: ";

// The player number of a choice item ("number|shown text"); -1 when it is not a number.
int32_t ItemPlayer(const std::string& item) {
    const std::string_view n = FieldView(item, 1);
    // -1 lies outside both 0 and 1 to 899, so every caller rejects an item that has no number.
    return IsInt(n) ? ToInt(n) : -1;
}

bool IsEmpireNumber(int32_t p) {
    return p >= 1 && p <= 899;
}

}  // namespace

const std::array<RatingRowSpec, 5>& PlayerRatingRows() {
    // Five rows in the order shown: caption, label widget name, bar widget name.
    static const std::array<RatingRowSpec, 5> rows = {{
        {"Financial:", "lblFinancial", "pbFinancial"},
        {"Talent:", "lblTalent", "pbTalent"},
        {"Manpower:", "lblManpower", "pbManpower"},
        {"Materials:", "lblMaterials", "pbMaterials"},
        {"Time:", "lblTime", "pbTime"},
    }};
    return rows;
}

PlayerWindowView PlayerWindowModel::View() const {
    PlayerWindowView v;
    const int32_t me = g_.PlayerNum;
    v.Caption = g_.GetPlayerField(me, pfEmpireName);
    v.mmoEmpireManifesto = g_.GetPlayerField(me, pfManifesto);
    v.lblPlayerName = g_.GetPlayerField(me, pfPlayerName);
    v.lblPlayerEmail = g_.GetPlayerField(me, pfEmail);
    v.lblPlayerTech = g_.PlayerWindow.lblPlayerTech;
    v.Ratings = g_.PlayerWindow.Ratings;
    // A rating outside kRatingBarMin..kRatingBarMax is pinned to the nearer end before the bar
    // gets it.
    for (RatingRow& r : v.Ratings) r.Position = std::clamp(r.Position, kRatingBarMin, kRatingBarMax);
    v.lstPlayerOrders = EmpireOrderItems(g_, "\r").Items();
    v.lstPlayerResults = EmpireResultsText(g_, 1, "\r").Items();
    v.lstPlayerMessages = EmpireResultsText(g_, 2, "\r").Items();
    v.lstPlayerRelations = EmpireResultsText(g_, 3, "\r").Items();
    return v;
}

PlayerChartView PlayerWindowModel::Chart() const {
    PlayerChartView c;
    // The loader writes every label back as a whole number: the axis takes them in numeric order.
    std::set<int32_t> labels;
    for (const VPSeries& s : g_.PlayerWindow.Series)
        if (s.Active)
            for (const auto& p : s.Points) labels.insert(ToInt(p.first));
    std::vector<int32_t> order(labels.begin(), labels.end());
    for (int32_t l : order) c.Labels.push_back(std::to_string(l));
    for (size_t i = 0; i < g_.PlayerWindow.Series.size(); ++i) {
        const VPSeries& s = g_.PlayerWindow.Series[i];
        if (!s.Active) continue;
        ChartSeries out;
        // Numbered by place in the whole series list, inactive ones included, so numbers can skip:
        // with series 2 inactive the output holds 1 and 3.
        out.Number = static_cast<int>(i) + 1;
        out.Title = s.Title;
        out.Color = s.Color;
        out.PenWidth = s.PenWidth;
        for (const auto& [label, value] : s.Points) {
            // A point's x is its label's index on the shared axis, found by binary search in the
            // sorted labels. On axis 2, 10 the label "10" gives x 1.
            const auto at = std::lower_bound(order.begin(), order.end(), ToInt(label));
            out.Points.push_back({static_cast<int32_t>(at - order.begin()), value});
        }
        c.Series.push_back(std::move(out));
    }
    return c;
}

std::vector<std::string> PlayerWindowModel::PlayerChoices(const std::vector<std::string>& items,
                                                          bool withAll) {
    std::vector<std::string> out;
    // The "All" item comes first when asked for; items whose number is not an empire are dropped,
    // and the rest keep their order.
    if (withAll) out.emplace_back("0|<All Player Empires>");
    for (const std::string& item : items)
        if (IsEmpireNumber(ItemPlayer(item))) out.push_back(item);
    return out;
}

// ------------------------------------------------------------------ pages

void PlayerWindowModel::OpenPage(PlayerPage page) {
    // Cancelling first ends any earlier page and its pick session, so only one page is ever open.
    CancelPage();
    page_ = page;
    if (page == PlayerPage::MoveCapital) {
        g_.Pick.BeginPick(kPlayerWindowPick, 0);
        g_.Pick.Labels.lblNewCapital.clear();
    }
}

void PlayerWindowModel::CancelPage() {
    g_.Pick.EndPick(kPlayerWindowPick);
    page_ = PlayerPage::Default;
}

bool PlayerWindowModel::MoveCapitalReady() const {
    // Needs the Move Capital page open, a pick made in this window's session, a picked object of
    // the player's own, and a player number above 0.
    return page_ == PlayerPage::MoveCapital && g_.Pick.PickedFor(kPlayerWindowPick, 1) &&
           g_.Pick.DestObj->Player == g_.PlayerNum && g_.PlayerNum > 0;
}

std::string PlayerWindowModel::MoveCapitalStatus() const {
    const PickState& p = g_.Pick;
    // Gives "" until something is picked; MoveCapitalOk then shows its general "Pick the new
    // capital on the map."
    if (page_ != PlayerPage::MoveCapital || !p.PickedFor(kPlayerWindowPick)) return {};
    if (p.DestKind != 1) return "Pick a system: a ship cannot be the capital.";
    if (p.DestObj->Player != g_.PlayerNum) return "Pick one of your own systems: this one is not yours.";
    return {};
}

// ------------------------------------------------------------------ OKs

PageResult PlayerWindowModel::Give(OrderRequest r) {
    PageResult out;
    r.Kind = okEmpire;
    // Every order from this window is an empire order with owner 0.
    r.OwnerID = 0;
    const OrderResult added = GiveOrder(g_, r);
    // The page ends before the outcome is read, so a refused order closes the page too.
    CancelPage();
    out.Added = added.Done;
    if (!added.Done)
        out.Message =
            added.Message == kNotCurrentTurnModify ? added.Message : kNotAdded + added.Message + ".";
    out.Alert = !out.Message.empty();
    return out;
}

PageResult PlayerWindowModel::NameOk(const std::string& typed) {
    OrderRequest r;
    r.Code = CodeText(OrderCode::Name);
    r.Text = std::string(TrimView(typed));
    return Give(r);
}

PageResult PlayerWindowModel::ManifestoOk(const std::string& typed) {
    OrderRequest r;
    r.Code = CodeText(OrderCode::Descr);
    r.Text = std::string(TrimView(typed));
    return Give(r);
}

PageResult PlayerWindowModel::MessageOk(const std::string& typed, const std::string& recipient) {
    const int32_t to = ItemPlayer(recipient);
    // 0, from the "<All Player Empires>" item, passes as the recipient; any other number outside 1
    // to 899 ends the page with an alert.
    if (to != 0 && !IsEmpireNumber(to)) {
        CancelPage();
        return {false, "Choose who the message is for.", false, true};
    }
    OrderRequest r;
    r.Code = CodeText(OrderCode::Mesag);
    r.Text = std::string(TrimView(typed));
    r.Param5 = to;
    return Give(r);
}

PageResult PlayerWindowModel::TreatyOk(const std::string& player) {
    const bool propose = page_ == PlayerPage::ProposeTreaty;
    // With neither treaty page open, the result is empty and the page stays as it is.
    if (!propose && page_ != PlayerPage::BreakTreaty) return {};
    const int32_t p = ItemPlayer(player);
    if (!IsEmpireNumber(p)) {
        CancelPage();
        return {false, "Choose an empire.", false, true};
    }
    OrderRequest r;
    r.Code = CodeText(propose ? OrderCode::Peace : OrderCode::Break);
    r.Param5 = p;
    return Give(r);
}

PageResult PlayerWindowModel::InvestOk(int32_t credits) {
    // Zero or a negative amount ends the page with no order and no message.
    if (credits <= 0) {
        CancelPage();
        return {};
    }
    OrderRequest r;
    r.Code = CodeText(OrderCode::Tech);
    r.Param4 = credits;
    return Give(r);
}

PageResult PlayerWindowModel::MoveCapitalOk() {
    // When not ready, the message is MoveCapitalStatus's reason or the general one; the page ends
    // either way.
    if (!MoveCapitalReady()) {
        const std::string why = MoveCapitalStatus();
        CancelPage();
        return {false, why.empty() ? "Pick the new capital on the map." : why, false, true};
    }
    OrderRequest r;
    r.Code = CodeText(OrderCode::Chng);
    r.Param5 = g_.Pick.DestID;
    return Give(r);
}

OrderResult PlayerWindowModel::DeleteItem(int32_t orderIndex) {
    return DeleteOrder(g_, orderIndex);
}

// ------------------------------------------------------------------ treaties

std::optional<TreatyQuestion> PlayerWindowModel::TreatyQuestionAt(size_t position) const {
    if (position >= g_.OrderList.size()) return std::nullopt;
    const std::string& line = g_.OrderList[position];
    // A question comes only from a Reply order whose Param5 is nonzero and names a player in
    // PlayerList.
    if (FieldView(line, ofCode) != CodeText(OrderCode::Reply)) return std::nullopt;
    const int32_t P = IntField(line, ofParam5);
    if (P == 0) return std::nullopt;
    const int at = g_.PlayerList.Find(P);
    if (at < 0) return std::nullopt;
    TreatyQuestion q;
    q.Position = position;
    q.Player = P;
    q.lblEmpire = GetField(g_.PlayerList[static_cast<size_t>(at)], pfEmpireName);
    const std::string wanted = "Your relationship with " + q.lblEmpire;
    // The first relations item whose field 6 contains "Your relationship with <empire>" gives the
    // current treaty: the text before its first "(". Without a "(", lblCurrentTreaty stays empty.
    for (const std::string& item : EmpireResultsText(g_, 3, "\r").Items()) {
        const std::string text = GetField(item, 6);
        if (text.find(wanted) == std::string::npos) continue;
        const size_t paren = text.find('(');
        if (paren != std::string::npos) q.lblCurrentTreaty = text.substr(0, paren);
        break;
    }
    return q;
}

OrderResult PlayerWindowModel::AnswerTreaty(size_t position, TreatyAnswer answer) {
    OrderResult r = CanModifyOrders(g_);
    // A refusal from CanModifyOrders is returned as it is, and the reply is not applied.
    if (!r.Message.empty()) return r;
    r.Done = ApplyTreatyReply(g_, position, answer);
    return r;
}

bool TreatyRound::Start(const GameState& g) {
    skipped_ = 0;
    // A round runs only on the current turn with replies pending, and only while Next finds a
    // proposal.
    running_ = g.IsCurrentTurn && g.PendingTreatyReplies;
    if (running_ && !Next(g)) running_ = false;
    return running_;
}

std::optional<size_t> TreatyRound::Next(const GameState& g) const {
    if (!running_ || !g.IsCurrentTurn) return std::nullopt;
    const std::vector<size_t> pending = PendingTreatyProposals(g);
    // Once skipped_ reaches the number of pending proposals, there is no next one.
    if (skipped_ >= pending.size()) return std::nullopt;
    return pending[skipped_];
}

}  // namespace ov
