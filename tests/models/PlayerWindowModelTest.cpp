// The player window's model over the small fixture turn with more empires, results and victory
// points: the rating rows, the player choices, the chart, every page's order, and the treaty
// questions with their answers.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "game/Colors.h"
#include "game/Fields.h"
#include "models/PlayerWindowModel.h"
#include "orders/OrderLine.h"
#include "orders/OrderModel.h"
#include "orders/OrdersFile.h"
#include "starmap/MapPicking.h"

using namespace ov;
using namespace ovtest;

namespace {

struct PlayerModel : ::testing::Test {
    std::unique_ptr<GameState> g = LoadEmpiresFixture();
    PlayerWindowModel m{*g};

    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (const auto& l : g->OrderList) out.push_back(GetField(l, ofDescription));
        return out;
    }
    // Fields 1 to 11 of the last order.
    std::string LastOrder() const {
        std::string s;
        for (int n = 1; n <= 11; ++n) s += (n > 1 ? "|" : "") + GetField(g->OrderList.back(), n);
        return s;
    }
    void ReadOrders(const std::string& lines) { ReadOrdersFromBytes(*g, OrdersFile(lines)); }
};

}  // namespace

// The worked examples of the rating rows: the text right-aligned in three characters with "%",
// the colour by the percentage, the bar's position clamped to its range.
TEST(PlayerRatings, TextColourAndBarPosition) {
    struct Case {
        int32_t percent;
        const char* text;
        TColor color;
        int32_t bar;
    };
    const Case cases[] = {
        {100, "100%", clr::Lime, 100}, {49, " 49%", clr::Red, 49}, {50, " 50%", clr::Yellow, 50},
        {99, " 99%", clr::Yellow, 99}, {0, "  0%", clr::Red, 0},   {250, "250%", clr::Lime, 100},
        {-5, " -5%", clr::Red, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        const std::string p = std::to_string(c.percent);
        auto g = LoadFixtureWith("7|" + p + "|" + p + "|" + p + "|" + p + "|" + p);
        const PlayerWindowView v = PlayerWindowModel(*g).View();
        EXPECT_EQ(v.lblPlayerTech, "7");
        for (const RatingRow& r : v.Ratings) {
            EXPECT_EQ(r.Text, c.text);
            EXPECT_EQ(r.Color, c.color);
            EXPECT_EQ(r.Position, c.bar);
        }
    }
}

TEST_F(PlayerModel, InfoAndLists) {
    const PlayerWindowView v = m.View();
    EXPECT_EQ(v.Caption, "Orvan Republic");
    EXPECT_EQ(v.mmoEmpireManifesto, "We trade");
    EXPECT_EQ(v.lblPlayerName, "Alice");
    EXPECT_EQ(v.lblPlayerEmail, "a@x");
    EXPECT_EQ(v.lblPlayerTech, "3");
    EXPECT_EQ(v.Ratings[4].Position, 100);  // 120 on a bar that ends at 100
    ASSERT_EQ(v.lstPlayerResults.size(), 1u);
    EXPECT_EQ(GetField(v.lstPlayerResults[0], 6), "Research went well");
    ASSERT_EQ(v.lstPlayerMessages.size(), 1u);
    EXPECT_EQ(GetField(v.lstPlayerMessages[0], 6), "Message From Kethari Dominion: greetings");
    ASSERT_EQ(v.lstPlayerRelations.size(), 1u);
    EXPECT_EQ(GetField(v.lstPlayerRelations[0], 5), "-1");  // drawn red
    v.Commands.ForEach([](const char* name, bool on) { EXPECT_TRUE(on) << name; });

    // Empire orders only, in list order, as kind 2 items with their positions.
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    OrderRequest note;
    note.OwnerID = kBelelia;
    note.Code = "SNOTE";
    note.Text = "x";
    ASSERT_TRUE(GiveOrder(*g, note).Done);
    m.OpenPage(PlayerPage::InvestInTech);
    ASSERT_TRUE(m.InvestOk(25).Added);
    EXPECT_EQ(m.View().lstPlayerOrders,
              (std::vector<std::string>{"2|0|0|0|1|Invest 25 Credits in Technology Research"}));
}

// Recipients and treaty partners are the empires 1 to 899 other than the own one; "<All Player
// Empires>" comes first in the recipient box only.
TEST_F(PlayerModel, PlayerChoices) {
    const std::vector<std::string> empires = {"5|Player #5 - Kethari Dominion", "1|Player #1 - First Light",
                                              "11|Player #11 - Eleventh Hour",
                                              "12|Player #12 - Twelfth Night"};
    EXPECT_EQ(g->Lists.cbProposeTreatyPlayers, empires);
    EXPECT_EQ(g->Lists.cbBreakTreatyPlayers, empires);
    EXPECT_EQ(g->Lists.cbPlayerNames.front(), "0|<All Player Empires>");
    EXPECT_EQ(std::vector<std::string>(g->Lists.cbPlayerNames.begin() + 1, g->Lists.cbPlayerNames.end()),
              empires);

    const std::vector<std::string> items = {"0|Nobody", "x|Nameless", "900|Monsters",
                                            "899|Last", "-3|Minus",   "5|Five"};
    EXPECT_EQ(PlayerWindowModel::PlayerChoices(items, false),
              (std::vector<std::string>{"899|Last", "5|Five"}));
    EXPECT_EQ(PlayerWindowModel::PlayerChoices(items, true),
              (std::vector<std::string>{"0|<All Player Empires>", "899|Last", "5|Five"}));
}

// Series for the empires 1 to 11 the turn lists, titled and coloured; the own line is wider;
// players above 11 have none; positive values only, placed by their label in numeric order.
TEST_F(PlayerModel, VictoryPointChart) {
    const PlayerChartView c = m.Chart();
    EXPECT_EQ(c.Labels, (std::vector<std::string>{"0", "3103", "3105"}));  // "x" reads as 0
    std::vector<int> numbers;
    for (const ChartSeries& s : c.Series) numbers.push_back(s.Number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 5, 11}));
    for (const ChartSeries& s : c.Series) {
        SCOPED_TRACE(s.Number);
        EXPECT_EQ(s.Color, DarkenColor(EmpireColors(s.Number), 25));
        EXPECT_EQ(s.PenWidth, s.Number == 3 ? 4 : 2);
    }
    EXPECT_EQ(c.Series[1].Title, "Orvan Republic");
    auto points = [](const ChartSeries& s) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const ChartPoint& p : s.Points) out.emplace_back(p.X, p.Value);
        return out;
    };
    using Points = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(points(c.Series[0]), (Points{{2, 5}, {1, 2}, {0, 1}}));
    EXPECT_EQ(points(c.Series[1]), (Points{{2, 30}, {1, 10}, {0, 20}}));
    EXPECT_EQ(points(c.Series[2]), (Points{{2, 7}, {0, 6}}));  // zeros are left out
    EXPECT_EQ(points(c.Series[3]), (Points{{2, 9}, {1, 3}}));
}

// Each page's OK gives its order with the empire as owner and returns to the Default page.
TEST_F(PlayerModel, PagesGiveTheirOrders) {
    m.OpenPage(PlayerPage::NameEmpire);
    ASSERT_TRUE(m.NameOk(" New Dawn ").Added);
    EXPECT_EQ(m.Page(), PlayerPage::Default);
    EXPECT_EQ(LastOrder(), "0|0|0|3|NAME|0|0|0|0|0|New Dawn");
    EXPECT_EQ(Descriptions().back(), "Rename Empire to New Dawn");
    EXPECT_EQ(m.View().Caption, "New Dawn");

    m.OpenPage(PlayerPage::EmpireManifesto);
    ASSERT_TRUE(m.ManifestoOk("We build.").Added);
    EXPECT_EQ(Descriptions().back(), "Update Empire Manifesto");
    EXPECT_EQ(m.View().mmoEmpireManifesto, "We build.");

    // Messages: to all players, to one empire; the description keeps 50 characters as the
    // orders file gives them back, the order the whole text.
    const std::string text61(61, 'a');
    struct Case {
        std::string recipient, text, order, description;
    };
    const Case messages[] = {
        {"0|<All Player Empires>", "Hello", "0|0|0|3|MESAG|0|0|0|0|0|Hello",
         "Message to All Players: \"Hello\""},
        {"5|Player #5 - Kethari Dominion", "Hi", "0|0|0|3|MESAG|0|0|0|0|5|Hi",
         "Message to Kethari Dominion: \"Hi\""},
        {"0|<All Player Empires>", text61, "0|0|0|3|MESAG|0|0|0|0|0|" + text61,
         "Message to All Players: \"" + std::string(50, 'a') + "...\""},
        {"0|<All Player Empires>", std::string(50, 'b'), "0|0|0|3|MESAG|0|0|0|0|0|" + std::string(50, 'b'),
         "Message to All Players: \"" + std::string(50, 'b') + "\""},
    };
    for (const Case& c : messages) {
        SCOPED_TRACE(c.description);
        m.OpenPage(PlayerPage::SendMessage);
        ASSERT_TRUE(m.MessageOk(c.text, c.recipient).Added);
        EXPECT_EQ(LastOrder(), c.order);
        EXPECT_EQ(Descriptions().back(), c.description);
    }
    // No recipient, or one that is no empire: nothing.
    const size_t before = g->OrderList.size();
    for (const char* who : {"", "900|Monsters", "x|Nameless"}) {
        m.OpenPage(PlayerPage::SendMessage);
        const PageResult r = m.MessageOk("Hello", who);
        EXPECT_FALSE(r.Added) << who;
        EXPECT_FALSE(r.Message.empty());
        EXPECT_EQ(m.Page(), PlayerPage::Default);
    }
    EXPECT_EQ(g->OrderList.size(), before);

    m.OpenPage(PlayerPage::ProposeTreaty);
    ASSERT_TRUE(m.TreatyOk("5|Player #5 - Kethari Dominion").Added);
    EXPECT_EQ(LastOrder(), "0|0|0|3|PEACE|0|0|0|0|5|");
    EXPECT_EQ(Descriptions().back(), "Propose Treaty with Kethari Dominion");
    m.OpenPage(PlayerPage::BreakTreaty);
    ASSERT_TRUE(m.TreatyOk("11|Player #11 - Eleventh Hour").Added);
    EXPECT_EQ(LastOrder(), "0|0|0|3|BREAK|0|0|0|0|11|");
    EXPECT_EQ(Descriptions().back(), "Break Treaty with Eleventh Hour");

    // Investments: nothing for 0 or less; the credits come from the capital's ledger.
    const size_t count = g->OrderList.size();
    m.OpenPage(PlayerPage::InvestInTech);
    EXPECT_FALSE(m.InvestOk(0).Added);
    EXPECT_EQ(g->OrderList.size(), count);
    const size_t entries = g->TheLedger.Count();
    m.OpenPage(PlayerPage::InvestInTech);
    ASSERT_TRUE(m.InvestOk(300).Added);
    EXPECT_EQ(LastOrder(), "0|0|0|3|TECH|0|0|0|300|0|");
    EXPECT_EQ(Descriptions().back(), "Invest 300 Credits in Technology Research");
    EXPECT_GT(g->TheLedger.Count(), entries);
}

// Move Capital takes an own system picked while its page is open; a foreign one, a ship, or a
// pick made for another window gives nothing. OK and Cancel end the pick.
TEST_F(PlayerModel, MoveCapital) {
    m.OpenPage(PlayerPage::MoveCapital);
    EXPECT_TRUE(g->Pick.PickingDest);
    EXPECT_EQ(g->Pick.PickOwner, kPlayerWindowPick);
    ASSERT_TRUE(DestPicked(*g, 1, kVexhold));
    EXPECT_EQ(g->Pick.Labels.lblNewCapital, "New Capital: Vexhold");
    EXPECT_FALSE(m.MoveCapitalReady());
    EXPECT_NE(m.MoveCapitalStatus(), "");
    const PageResult foreign = m.MoveCapitalOk();
    EXPECT_FALSE(foreign.Added);
    EXPECT_TRUE(foreign.Alert);
    EXPECT_TRUE(g->OrderList.empty());
    EXPECT_FALSE(g->Pick.PickingDest);

    m.OpenPage(PlayerPage::MoveCapital);
    EXPECT_EQ(g->Pick.Labels.lblNewCapital, "");
    ASSERT_TRUE(DestPicked(*g, 2, kFreighter));
    EXPECT_FALSE(m.MoveCapitalOk().Added);

    // A system picked before the page opened does not count.
    g->Pick.BeginPick(1, 0);
    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    m.OpenPage(PlayerPage::MoveCapital);
    EXPECT_FALSE(m.MoveCapitalReady());

    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    EXPECT_TRUE(m.MoveCapitalReady());
    ASSERT_TRUE(m.MoveCapitalOk().Added);
    EXPECT_EQ(LastOrder(), "0|0|0|3|CHNG|0|0|0|0|40|");
    EXPECT_EQ(Descriptions().back(), "Move Capital to Dunokan");
    EXPECT_FALSE(g->Pick.PickingDest);

    m.OpenPage(PlayerPage::MoveCapital);
    m.CancelPage();
    EXPECT_FALSE(g->Pick.PickingDest);
}

// On a past turn nothing is added and the empire keeps its name and manifesto.
TEST_F(PlayerModel, PastTurnChangesNothing) {
    g->IsCurrentTurn = false;
    m.OpenPage(PlayerPage::NameEmpire);
    const PageResult r = m.NameOk("Other");
    EXPECT_FALSE(r.Added);
    EXPECT_EQ(r.Message, kNotCurrentTurnModify);
    EXPECT_EQ(m.Page(), PlayerPage::Default);
    m.OpenPage(PlayerPage::EmpireManifesto);
    EXPECT_FALSE(m.ManifestoOk("Other").Added);
    EXPECT_TRUE(g->OrderList.empty());
    EXPECT_EQ(m.View().Caption, "Orvan Republic");
    EXPECT_EQ(m.View().mmoEmpireManifesto, "We trade");
}

// The treaty question names the empire and the treaty in force (the relationship's text before
// "("); an answer rewrites the line in place.
TEST_F(PlayerModel, TreatyQuestionAndAnswer) {
    ReadOrders(FileLine(0, 0, 0, "TECH", 0, 0, 0, 10, 0, "") + "\r\n" +
               FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 5, "") + "\r\n" +
               FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 77, "") + "\r\n" +
               FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 1, "") + "\r\n");
    ASSERT_EQ(g->OrderList.size(), 4u);
    const auto q = m.TreatyQuestionAt(1);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Player, 5);
    EXPECT_EQ(q->lblEmpire, "Kethari Dominion");
    EXPECT_EQ(q->lblCurrentTreaty, "Your relationship with Kethari Dominion is Peace ");
    const auto noRelation = m.TreatyQuestionAt(3);
    ASSERT_TRUE(noRelation);
    EXPECT_EQ(noRelation->lblCurrentTreaty, "");
    EXPECT_FALSE(m.TreatyQuestionAt(0));  // not a REPLY order
    EXPECT_FALSE(m.TreatyQuestionAt(2));  // player 77 is not in the list
    EXPECT_FALSE(m.TreatyQuestionAt(9));

    g->OrdersModified = false;
    ASSERT_TRUE(m.AnswerTreaty(1, taReject).Done);
    EXPECT_EQ(GetField(g->OrderList[1], ofParam4), "2");
    EXPECT_EQ(GetField(g->OrderList[1], ofDescription), "Reject Treaty with Kethari Dominion");
    EXPECT_EQ(GetField(g->OrderList[1], ofParam5), "5");
    EXPECT_EQ(g->OrderList.size(), 4u);
    EXPECT_TRUE(g->OrdersModified);
    ASSERT_TRUE(m.AnswerTreaty(1, taNoReply).Done);  // answered again from the order list
    EXPECT_EQ(GetField(g->OrderList[1], ofDescription), "Send No Treaty Reply to Kethari Dominion");

    g->IsCurrentTurn = false;
    const OrderResult refused = m.AnswerTreaty(1, taAccept);
    EXPECT_FALSE(refused.Done);
    EXPECT_EQ(refused.Message, kNotCurrentTurnModify);
    EXPECT_EQ(GetField(g->OrderList[1], ofParam4), "3");
}

// The round after a load asks each pending proposal in list order, looked up again each time;
// one left unanswered is not asked again; a past turn asks nothing.
TEST_F(PlayerModel, TreatyRound) {
    ReadOrders(FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 5, "") + "\r\n" +
               FileLine(0, 0, 0, "TECH", 0, 0, 0, 10, 0, "") + "\r\n" +
               FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 11, "") + "\r\n" +
               FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 1, "") + "\r\n");
    ASSERT_TRUE(g->PendingTreatyReplies);
    TreatyRound round;
    ASSERT_TRUE(round.Start(*g));
    EXPECT_EQ(round.Next(*g), 0u);
    round.Skipped();  // closed without OK: stays unanswered
    EXPECT_EQ(round.Next(*g), 2u);
    // The investment is deleted while the next question waits: the position follows.
    ASSERT_TRUE(DeleteOrder(*g, 1).Done);
    EXPECT_EQ(round.Next(*g), 1u);
    ASSERT_TRUE(m.AnswerTreaty(1, taAccept).Done);
    EXPECT_EQ(round.Next(*g), 2u);
    ASSERT_TRUE(m.AnswerTreaty(2, taReject).Done);
    EXPECT_FALSE(round.Next(*g));
    EXPECT_EQ(GetField(g->OrderList[0], ofParam4), "4");

    TreatyRound again;
    EXPECT_TRUE(again.Start(*g));  // the one left unanswered, on the next round
    g->IsCurrentTurn = false;
    TreatyRound past;
    EXPECT_FALSE(past.Start(*g));
    EXPECT_FALSE(again.Next(*g));
}

// Whether OK can be pressed on the pages whose rule takes the page's inputs.
TEST(PlayerModelReady, RulesOfThePages) {
    struct Case {
        const char* what;
        bool ready;
        bool expected;
    };
    const Case cases[] = {
        {"recipient chosen", PlayerWindowModel::MessageReady("5|Kelvar Union"), true},
        {"no recipient", PlayerWindowModel::MessageReady(""), false},
        {"empire chosen", PlayerWindowModel::TreatyReady("5|Kelvar Union"), true},
        {"no empire", PlayerWindowModel::TreatyReady(""), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ready, c.expected) << c.what;
}
