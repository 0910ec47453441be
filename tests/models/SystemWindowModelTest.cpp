// The system window's model over the small fixture turn: the worked examples of its pages, the
// Info tab, the tool bar, and the orders its OKs give.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "game/Colors.h"
#include "game/Fields.h"
#include "models/SystemWindowModel.h"
#include "orders/OrderLine.h"
#include "starmap/MapPicking.h"

using namespace ov;
using namespace ovtest;

namespace {

struct SystemModel : ::testing::Test {
    std::unique_ptr<GameState> g = LoadFixture();
    SystemWindowModel m{*g};

    // Working and total facilities of a type at a system, as a report line gives them.
    void Facilities(int32_t sid, const char* type, int working, int total) {
        g->FacilityList.Append("3|0|" + std::to_string(sid) + "|" + std::to_string(g->FacilityTypeID(type)) +
                               "|" + std::to_string(working) + "|" + std::to_string(total));
        g->BuildFacilityTable();
    }
    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (const auto& l : g->OrderList) out.push_back(GetField(l, ofDescription));
        return out;
    }
};

}  // namespace

// The worked examples of the pages' limits.
TEST_F(SystemModel, PageLimitsOfTheWorkedExamples) {
    Facilities(kCyrene, "Transport Hub", 2, 2);
    Facilities(kDunokan, "Commerce Center", 3, 3);
    Facilities(kDunokan, "Transport Hub", 1, 1);

    struct Case {
        int32_t sid;
        int32_t range, tradeMax, tradeStart;
    };
    for (const Case& c :
         {Case{kCyrene, 60, 100, 100}, Case{kDunokan, 40, 150, 100}, Case{kBelelia, 0, 50, 50}}) {
        SCOPED_TRACE(c.sid);
        ASSERT_TRUE(g->SelectSystem(c.sid));
        EXPECT_EQ(m.TransportRange(), c.range);
        EXPECT_EQ(m.TradeMaximum(), c.tradeMax);
        EXPECT_EQ(m.TradeStart(), c.tradeStart);
    }

    // 100 Metals at 2.00 for Food at 1.00: 190. No estimate, no label, without a quantity, with
    // one commodity twice or a commodity without a decimal price.
    EXPECT_EQ(m.TradeEstimate(100, "Metals", "Food"), 190);
    EXPECT_EQ(m.TradeEstimateText(100, "Metals", "Food"), "Estimated amount of Food received: 190");
    EXPECT_EQ(m.TradeEstimateText(0, "Metals", "Food"), "");
    EXPECT_EQ(m.TradeEstimateText(100, "Food", "Food"), "");
    EXPECT_EQ(m.TradeEstimateText(100, "Metals", "Probes"), "");
    EXPECT_EQ(m.TradeEstimate(2147483647, "Metals", "Food"), 2147483647);  // clamped, never wrapped

    // Three colonist schools: 1..7 at 6; 7 is the maximum (999).
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    const TrainingPage t = m.Training(false);
    EXPECT_TRUE(t.Enabled);
    EXPECT_EQ((std::array{t.Min, t.Max, t.Position}), (std::array{1, 7, 6}));
    EXPECT_EQ(m.TrainingDetails(false, 6, false), "Train 6 Colonists");
    EXPECT_EQ(m.TrainingDetails(false, 7, true), "Train Maximum Colonists Every Turn");
    EXPECT_EQ(m.TrainingCost(false, 7), "Cost: 60 Credits, 60 Food");
    EXPECT_EQ(m.TrainingCost(true, 1), "Cost: 10 Credits, 5 Metals, 10 Food");
    ASSERT_TRUE(m.OpenPage(SystemPage::TrainColonists));
    ASSERT_TRUE(m.TrainingOk(false, 7, false).Added);
    EXPECT_EQ(GetField(g->OrderList.back(), ofParam4), "999");
    EXPECT_EQ(Descriptions().back(), "Train Maximum Colonists");

    // No school: the bar is off and says why.
    ASSERT_TRUE(g->SelectSystem(kCyrene));
    const TrainingPage none = m.Training(false);
    EXPECT_FALSE(none.Enabled);
    EXPECT_EQ(none.Details.Text, "No Functioning Colonist School");
    EXPECT_EQ(none.Details.Color, clr::Red);

    // On the initial turn the bar runs 1 to 50 and its number is the number trained.
    g->InitialTurn = true;
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    EXPECT_EQ(m.Training(false).Max, 50);
    EXPECT_EQ(m.TrainingDetails(false, 50, false), "Train 50 Colonists");
    ASSERT_TRUE(m.OpenPage(SystemPage::TrainColonists));
    ASSERT_TRUE(m.TrainingOk(false, 50, false).Added);
    EXPECT_EQ(GetField(g->OrderList.back(), ofParam4), "50");
}

TEST_F(SystemModel, InfoTabCaptionAndToolBar) {
    Facilities(kBelelia, "Farm", 2, 3);
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    // A farm ordered now and one in progress: "(+2)".
    g->InProgressOrders.push_back("0|20|0|3|INPRG|0|0|0|0|0||0|0|Build Facility: Farm");
    ASSERT_TRUE(m.FacilityImageOrder(3).Added);
    EXPECT_EQ(Descriptions().back(), "Build Farm Facility");

    SystemWindowView v = m.View();
    EXPECT_EQ(v.Caption, "Belelia");
    EXPECT_TRUE(v.Own);
    EXPECT_EQ(v.Status, "");
    EXPECT_EQ(v.Commodities[0], "100");  // credits
    EXPECT_EQ(v.Commodities[2], "");     // no fuel shows empty
    const LabelView& farms = v.Facilities[3];
    EXPECT_EQ(farms.Text, "2(+2)");
    EXPECT_EQ(farms.Color, clr::Red);
    EXPECT_EQ(farms.Hint, "Farms\n3 Total\n1 Damaged");
    EXPECT_EQ(v.Facilities[4].Text, "3");  // colonist schools
    EXPECT_EQ(v.Facilities[4].Hint, "Colonist Schools");
    ASSERT_EQ(v.lstSystemOrders.size(), 2u);
    EXPECT_EQ(v.lstSystemOrders[1], "2|0|0|0|0|Build Farm Facility");
    ASSERT_EQ(v.lstSystemLeaders.size(), 1u);
    EXPECT_EQ(v.lstSystemLeaders[0].substr(0, 2), "5|");
    EXPECT_TRUE(v.Commands.btnTrade);
    EXPECT_TRUE(v.Commands.btnLinkSystems);
    EXPECT_FALSE(v.Commands.btnInvestInTech);

    ASSERT_TRUE(g->SelectSystem(kCapital));
    v = m.View(true);
    EXPECT_EQ(v.Caption, "Orvanta (10/0/0) (Capital)");

    // Another player's system: a note, nothing else; its farm image builds nothing.
    ASSERT_TRUE(g->SelectSystem(kVexhold));
    v = m.View();
    EXPECT_EQ(v.Caption, "Vexhold  (Kethari Dominion)");
    EXPECT_FALSE(v.Own);
    EXPECT_NE(v.Status, "");
    EXPECT_FALSE(v.Commands.btnBuildFacility);
    EXPECT_TRUE(v.Commands.btnSystemNote);
    const size_t orders = g->OrderList.size();
    EXPECT_FALSE(m.FacilityImageOrder(3).Added);
    EXPECT_FALSE(m.OpenPage(SystemPage::BuildFacility));
    EXPECT_EQ(g->OrderList.size(), orders);

    // Nothing selected: nothing on, and the window says so.
    g->SelectSystem(0);
    v = m.View();
    EXPECT_EQ(v.SID, 0);
    EXPECT_FALSE(v.Commands.btnSystemNote);
    EXPECT_EQ(v.Status, "No system is selected.");

    // Trade is off on the initial turn.
    g->InitialTurn = true;
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    EXPECT_FALSE(m.View().Commands.btnTrade);
}

// Transport: a destination counts only when picked during the page's own session, never the
// system itself or a ship; the line appears with the order and the marks go.
TEST_F(SystemModel, TransportPicksItsOwnDestination) {
    Facilities(kBelelia, "Transport Hub", 2, 2);
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    // A destination picked before the page opened does not count.
    g->Pick.BeginPick(3, 0);
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    ASSERT_TRUE(m.OpenPage(SystemPage::Transport));
    EXPECT_TRUE(g->Pick.PickingDest);
    EXPECT_FALSE(m.TransportReady("Food"));
    // Cyrene (10 away) and Dunokan (20) are marked near; the system itself is not.
    EXPECT_TRUE(g->Map.FindSystemObj(kCyrene)->DataBits & dbRangeNear);
    EXPECT_FALSE(g->Map.FindSystemObj(kBelelia)->DataBits & dbRangeNear);

    ASSERT_TRUE(DestPicked(*g, 1, kBelelia));
    EXPECT_FALSE(m.TransportReady("Food"));
    EXPECT_EQ(m.DestinationStatus(), "Pick another system: this is the system itself.");
    ASSERT_TRUE(DestPicked(*g, 2, kFreighter));
    EXPECT_EQ(m.DestinationStatus(), "Pick a system: a ship cannot be the destination.");
    EXPECT_FALSE(m.TransportOk(10, "Food", false, false).Added);

    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    EXPECT_EQ(g->Pick.Labels.lblTransportDist.Text, "Distance: 10.00");
    EXPECT_EQ(g->Pick.Labels.lblTransportDist.Color, clr::Green);
    EXPECT_FALSE(m.TransportReady(""));
    ASSERT_TRUE(m.TransportReady("Food"));
    const size_t lines = g->Map.FLines.size();
    ASSERT_TRUE(m.TransportOk(10, "Food", false, true).Added);
    EXPECT_EQ(Descriptions().back(), "Belelia Transfer 10 Food to Cyrene (Recurring)");
    EXPECT_EQ(g->Map.FLines.size(), lines + 1);
    EXPECT_EQ(g->Map.FLines.back()->LineType, TLineType::XFerLineRecur);
    EXPECT_FALSE(g->Pick.PickingDest);
    EXPECT_EQ(m.Page(), SystemPage::Default);
    EXPECT_FALSE(g->Map.FindSystemObj(kCyrene)->DataBits & dbRangeNear);

    // A new selection cancels a page opened for another system.
    ASSERT_TRUE(m.OpenPage(SystemPage::Transport));
    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    ASSERT_TRUE(g->SelectSystem(kCyrene));
    m.SelectionChanged();
    EXPECT_EQ(m.Page(), SystemPage::Default);
    EXPECT_FALSE(g->Pick.PickingDest);
    EXPECT_FALSE(m.TransportOk(10, "Food", false, false).Added);
}

// Each OK gives the order it shows, and the order reads back the same from the orders file.
TEST_F(SystemModel, EveryPageGivesAnOrderThatSurvivesAReload) {
    Facilities(kBelelia, "Transport Hub", 1, 1);
    Facilities(kCyrene, "Transport Hub", 1, 1);
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    auto open = [&](SystemPage p) { ASSERT_TRUE(m.OpenPage(p)); };
    open(SystemPage::BuildFacility);
    EXPECT_EQ(m.FacilityCost("Commerce Center"), "200 Credits, 100 Metals, 100 Hours");
    EXPECT_TRUE(m.FacilityOk("Farm").Added);
    open(SystemPage::SalvageFacility);
    EXPECT_EQ(m.FacilityCost("Commerce Center"), "200 Credits, 100 Metals");
    EXPECT_TRUE(m.FacilityOk("University").Added);
    open(SystemPage::BuildUnit);
    EXPECT_EQ(m.UnitCost("Freighter"), "150 Credits, 50 Metals");
    EXPECT_TRUE(m.UnitOk("Freighter").Added);
    open(SystemPage::TrainSoldiers);
    EXPECT_TRUE(m.TrainingOk(true, 1, true).Added);
    open(SystemPage::Trade);
    EXPECT_TRUE(m.TradeOk(40, "Metals", "Food").Added);
    open(SystemPage::SystemNote);
    EXPECT_TRUE(m.NoteOk("Guard the Transfer lanes", true).Added);
    open(SystemPage::SystemWait);
    EXPECT_TRUE(m.WaitOk(30).Added);
    open(SystemPage::LinkSystems);
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    EXPECT_TRUE(m.LinkOk().Added);
    open(SystemPage::Transport);
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    EXPECT_TRUE(m.TransportOk(999, "Metals", false, false).Added);
    open(SystemPage::NameSystem);
    EXPECT_EQ(m.NameOk("Cyrene").Message, "System Name Already Exists");
    EXPECT_EQ(m.Page(), SystemPage::NameSystem);
    EXPECT_TRUE(m.NameOk("New\nBelelia|").Added);

    const std::vector<std::string> made = Descriptions();
    EXPECT_EQ(made,
              (std::vector<std::string>{
                  "Build Farm Facility", "Salvage University Facility", "Build Freighter Unit",
                  "Train 1 Soldiers (Recurring)", "Trade 40 Metals for Food",
                  "Note: Guard the Transfer lanes", "Wait Until Hour: 30", "Belelia Link To Cyrene",
                  "Belelia Transfer All Metals to Cyrene", "Rename System \"Belelia\" to \"New Belelia\""}));
    EXPECT_EQ(g->Map.FindSystemObj(kBelelia)->Text, "New Belelia");

    // Written and read back into a fresh turn: the same descriptions, the marker and the lines.
    std::vector<std::string> skipped;
    const auto again = ReloadOrders(*g, skipped);
    EXPECT_TRUE(skipped.empty()) << skipped.front();
    EXPECT_EQ(OrderDescriptions(*again), made);
    auto count = [](const GameState& s, TLineType t) {
        return std::count_if(s.Map.FLines.begin(), s.Map.FLines.end(),
                             [t](const auto& l) { return l->LineType == t; });
    };
    for (TLineType t : {TLineType::XFerLine, TLineType::LinkLine}) EXPECT_EQ(count(*again, t), count(*g, t));
    EXPECT_EQ(again->Map.FMarkers.size(), g->Map.FMarkers.size());
}

// A past turn takes no order: nothing changes, no line stays, the page closes.
TEST_F(SystemModel, APastTurnTakesNothing) {
    Facilities(kBelelia, "Transport Hub", 1, 1);
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    g->IsCurrentTurn = false;
    ASSERT_TRUE(m.OpenPage(SystemPage::Transport));
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    const size_t lines = g->Map.FLines.size();
    const PageResult r = m.TransportOk(5, "Food", false, false);
    EXPECT_FALSE(r.Added);
    EXPECT_EQ(r.Message, "This isn't the current turn. You can't modify it.");
    EXPECT_EQ(g->Map.FLines.size(), lines);
    EXPECT_TRUE(g->OrderList.empty());
    EXPECT_EQ(m.Page(), SystemPage::Default);
    EXPECT_FALSE(g->Pick.PickingDest);
    ASSERT_TRUE(m.OpenPage(SystemPage::NameSystem));
    EXPECT_FALSE(m.NameOk("Elsewhere").Added);
    EXPECT_EQ(g->Map.FindSystemObj(kBelelia)->Text, "Belelia");
}

// Whether OK can be pressed, for each page's inputs.
TEST_F(SystemModel, ReadyRulesOfThePages) {
    struct Case {
        const char* what;
        bool ready;
        bool expected;
    };
    ASSERT_TRUE(g->SelectSystem(kCyrene));  // no colonist school
    const bool withoutSchool = m.TrainingReady(false, 3);
    ASSERT_TRUE(g->SelectSystem(kBelelia));  // three colonist schools
    const Case cases[] = {
        {"name typed", SystemWindowModel::NameReady("New Orvanta"), true},
        {"name blank", SystemWindowModel::NameReady(" \t "), false},
        {"name empty", SystemWindowModel::NameReady(""), false},
        {"facility chosen", SystemWindowModel::FacilityReady("Farm"), true},
        {"no facility", SystemWindowModel::FacilityReady(""), false},
        {"unit type chosen", SystemWindowModel::UnitReady("Freighter"), true},
        {"no unit type", SystemWindowModel::UnitReady(""), false},
        {"colonists to train", m.TrainingReady(false, 1), true},
        {"no colonists to train", m.TrainingReady(false, 0), false},
        {"no colonist school", withoutSchool, false},
        {"trade", SystemWindowModel::TradeReady(10, "Metals", "Food"), true},
        {"trade of nothing", SystemWindowModel::TradeReady(0, "Metals", "Food"), false},
        {"trade for the same", SystemWindowModel::TradeReady(10, "Food", "Food"), false},
        {"trade without offer", SystemWindowModel::TradeReady(10, "", "Food"), false},
        {"trade without wish", SystemWindowModel::TradeReady(10, "Metals", ""), false},
        {"note typed", SystemWindowModel::NoteReady(" watch the border "), true},
        {"note blank", SystemWindowModel::NoteReady("   "), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ready, c.expected) << c.what;
}
