// The leader window's model over the small fixture turn: the Info tab, the buttons of free and
// captured leaders, the report-to and mission picks with their distance and time, the training
// price, and the orders its OKs give as they read after a reload.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "game/Colors.h"
#include "game/Fields.h"
#include "models/LeaderWindowModel.h"
#include "orders/OrderLine.h"
#include "starmap/MapPicking.h"

using namespace ov;
using namespace ovtest;

namespace {

struct LeaderModel : ::testing::Test {
    std::unique_ptr<GameState> g = LoadFixture();
    LeaderWindowModel m{*g};

    void SetUp() override { ASSERT_TRUE(g->SelectLeader(kGovernor)); }

    void AddPlace(int32_t sid, const std::string& name, int32_t x, int32_t y, int32_t z) {
        g->SystemList.Append("0|" + std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z) +
                             "|1|" + name + "|9|||" + std::to_string(sid) + "|0");
        g->Map.AddSystem(x, y, z, name, clr::White, 1, sid, 0, TPointType::ptSystem);
    }
    std::string Last(int field) const { return GetField(g->OrderList.back(), field); }
    static std::vector<bool> Enabled(const LeaderCommands& c) {
        std::vector<bool> out;
        c.ForEach([&out](const char*, bool on) { out.push_back(on); });
        return out;
    }
};

}  // namespace

TEST_F(LeaderModel, InfoTabOfOwnLeaders) {
    LeaderWindowView v = m.View();
    EXPECT_EQ(v.LID, kGovernor);
    EXPECT_EQ(v.Caption, "Ilse");
    EXPECT_EQ(v.Status, "");
    EXPECT_EQ(v.lblLeaderLoc, "Assigned to System Belelia");
    EXPECT_EQ(v.lblLeaderPlr, "Orvan Republic");
    EXPECT_EQ(v.lblLeaderHealth, "Good");
    EXPECT_EQ(v.lblLeaderSkills, "Diplomacy (40)");
    EXPECT_EQ(v.NumUnivsHere, 2);
    EXPECT_EQ(v.ReportToHint, "Report To");
    EXPECT_EQ(Enabled(v.Commands), std::vector<bool>(6, true));

    // Aboard a ship: its type and quoted name; a ship without a type only by name.
    ASSERT_TRUE(g->SelectLeader(kPassenger));
    EXPECT_EQ(m.View().lblLeaderLoc, "Assigned to Freighter \"Lodestar\"");
    g->SetUnitField(kFreighter, ufUnitTypeID, "0");
    v = m.View();
    EXPECT_EQ(v.lblLeaderLoc, "Assigned to Lodestar");
    EXPECT_EQ(v.NumUnivsHere, 0);  // the capital has no university

    g->SelectLeader(0);
    v = m.View();
    EXPECT_EQ(v.LID, 0);
    EXPECT_EQ(v.Status, "No leader is selected.");
    EXPECT_EQ(Enabled(v.Commands), std::vector<bool>(6, false));
    EXPECT_FALSE(m.OpenPage(LeaderPage::LeaderNote));
}

TEST_F(LeaderModel, HealthWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Good"},
        {"100", "Good"},
        {"150", "Good"},
        {"-5", "Good"},
        {"0", "Dead"},
        {"15", "Critically Injured"},
        {"20", "Critically Injured"},
        {"21", "Seriously Injured"},
        {"50", "Seriously Injured"},
        {"51", "Injured"},
        {"99", "Injured"},
    };
    for (const auto& [health, word] : cases) {
        g->SetLeaderField(kGovernor, lfHealth, health);
        EXPECT_EQ(m.View().lblLeaderHealth, word) << "health \"" << health << "\"";
    }
}

// Whose leader, who holds it and whether it is a prisoner decide the buttons. A prisoner takes
// release or move and notes only from the empire that holds it.
TEST_F(LeaderModel, ButtonsOfFreeAndCapturedLeaders) {
    struct Case {
        const char *owner, *reportTo, *status;
        bool nameTrainMissionWait, reportToAndNote;
        const char* plr;
    };
    const Case cases[] = {
        {"3", "3", "1", true, true, "Orvan Republic"},                     // own, free
        {"3", "5", "1", true, true, "Kethari Dominion"},                   // own, serving another
        {"5", "5", "1", false, false, "Kethari Dominion"},                 // foreign, free
        {"3", "3", "2", false, true, "Orvan Republic ** CAPTURED **"},     // own, held at home
        {"5", "3", "2", false, true, "Orvan Republic ** CAPTURED **"},     // foreign, held by us
        {"3", "5", "2", false, false, "Kethari Dominion ** CAPTURED **"},  // own, held by them
        {"5", "7", "2", false, false, " ** CAPTURED **"},                  // a third empire's prisoner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + "/" + c.reportTo + "/" + c.status);
        g->SetLeaderField(kGovernor, lfOwner, c.owner);
        g->SetLeaderField(kGovernor, lfReportTo, c.reportTo);
        g->SetLeaderField(kGovernor, lfLeaderStatus, c.status);
        const LeaderWindowView v = m.View();
        const LeaderCommands& k = v.Commands;
        EXPECT_EQ(v.lblLeaderPlr, c.plr);
        EXPECT_EQ(v.Status.empty(), c.nameTrainMissionWait);
        EXPECT_EQ(v.ReportToHint, std::string(c.status) == "2" ? "Release/Move Prisoner" : "Report To");
        EXPECT_EQ(std::vector<bool>({k.btnNameLeader, k.btnTrainLeader, k.btnStartMission, k.btnLeaderWait}),
                  std::vector<bool>(4, c.nameTrainMissionWait));
        EXPECT_EQ(std::vector<bool>({k.btnLeaderReportTo, k.btnLeaderNote}),
                  std::vector<bool>(2, c.reportToAndNote));
        EXPECT_EQ(m.OpenPage(LeaderPage::TrainLeader), c.nameTrainMissionWait);
        EXPECT_EQ(m.OpenPage(LeaderPage::ReportTo), c.reportToAndNote);
        m.CancelPage();
    }
    // A foreign owner's name follows the leader's name after two blanks.
    g->SetLeaderField(kGovernor, lfOwner, "5");
    EXPECT_EQ(m.View().Caption, "Ilse  (Kethari Dominion)");
}

// The time to report: half the distance, at least 3 hours, halves to even.
TEST_F(LeaderModel, ReportToDistanceAndTime) {
    AddPlace(70, "Four", 24, 0, 0);
    AddPlace(71, "Nine", 29, 0, 0);
    struct Case {
        int32_t sid;
        const char *dist, *time;
    };
    for (const Case& c :
         {Case{70, "Distance: 4.00", "Time: 3 hours"}, Case{kCyrene, "Distance: 10.00", "Time: 5 hours"},
          Case{71, "Distance: 9.00", "Time: 4 hours"}}) {
        SCOPED_TRACE(c.sid);
        ASSERT_TRUE(m.OpenPage(LeaderPage::ReportTo));
        const DestLabels& l = g->Pick.Labels;
        EXPECT_EQ(l.lblLeaderReportToDest, "Destination: ");
        EXPECT_EQ(l.lblLeaderReportToDist, "Distance: ");
        EXPECT_EQ(l.lblLeaderReportToTime, "Time: ");
        EXPECT_FALSE(m.ReportToReady());
        ASSERT_TRUE(DestPicked(*g, 1, c.sid));
        EXPECT_EQ(l.lblLeaderReportToDist, c.dist);
        EXPECT_EQ(l.lblLeaderReportToTime, c.time);
        EXPECT_TRUE(m.ReportToReady());
        m.CancelPage();
    }

    // The order, and the next one measured from where the first one ends.
    ASSERT_TRUE(m.OpenPage(LeaderPage::ReportTo));
    EXPECT_EQ(m.ReportToCaption(), "Leader Report To");
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    EXPECT_EQ(g->Pick.Labels.lblLeaderReportToDest, "Destination: Cyrene");
    ASSERT_TRUE(m.ReportToOk().Added);
    EXPECT_FALSE(g->Pick.PickingDest);
    EXPECT_EQ(m.Page(), LeaderPage::Default);
    EXPECT_EQ(Last(ofCode), "RPTTO");
    EXPECT_EQ(Last(ofParam5), "30");
    EXPECT_EQ(Last(ofParam1) + "/" + Last(ofParam2) + "/" + Last(ofParam3), "30/0/0");
    EXPECT_EQ(Last(ofDescription), "Ilse Report To System Cyrene");
    EXPECT_EQ(m.View().lstLeaderOrders.back(), "2|30|0|0|0|Report To System Cyrene");
    ASSERT_TRUE(m.OpenPage(LeaderPage::ReportTo));
    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    EXPECT_EQ(g->Pick.Labels.lblLeaderReportToDist, "Distance: 10.00");  // from Cyrene, not Belelia
}

// Reporting to a ship gives no coordinates; a leader held by another empire is released.
TEST_F(LeaderModel, ReportToAShipAndRelease) {
    g->SetLeaderField(kGovernor, lfReportTo, "5");
    ASSERT_TRUE(m.OpenPage(LeaderPage::ReportTo));
    EXPECT_EQ(m.ReportToCaption(), "Release/Move Leader To");
    ASSERT_TRUE(DestPicked(*g, 2, kFreighter));
    EXPECT_EQ(g->Pick.Labels.lblLeaderReportToDest, "Destination: 10/0/0 (Lodestar)");
    ASSERT_TRUE(m.ReportToOk().Added);
    EXPECT_EQ(Last(ofParam5), "100");
    EXPECT_EQ(Last(ofParam1) + "/" + Last(ofParam2) + "/" + Last(ofParam3), "0/0/0");
    EXPECT_EQ(Last(ofDescription), "Ilse Release To Unit Lodestar");
}

// Only a destination picked while the page's own session runs counts.
TEST_F(LeaderModel, OnlyThePagesOwnPickCounts) {
    g->Pick.BeginPick(kSystemWindowPick, 0);
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));  // for the system window
    ASSERT_TRUE(m.OpenPage(LeaderPage::ReportTo));
    EXPECT_FALSE(m.ReportToReady());
    const PageResult r = m.ReportToOk();
    EXPECT_FALSE(r.Added);
    EXPECT_TRUE(r.StayOnPage);
    EXPECT_TRUE(g->OrderList.empty());

    // Another leader selected: the page and its session end.
    ASSERT_TRUE(g->SelectLeader(kPassenger));
    m.SelectionChanged();
    EXPECT_EQ(m.Page(), LeaderPage::Default);
    EXPECT_FALSE(g->Pick.PickingDest);
}

TEST_F(LeaderModel, TrainPreselectsTheFirstSkillByItsExactName) {
    g->Lists.cbSkillTypes = {"Diplomacy", "Pilot", "Trade"};
    const std::pair<const char*, const char*> cases[] = {
        {"Diplomacy (40)", "Diplomacy"},
        {"Trade (25%), Diplomacy (60%)", "Trade"},
        {"Pilot(3)", "Pilot"},
        {"Pilo (3)", ""},   // no skill of that name
        {"Diplomacy", ""},  // no "("
        {"D(3)", ""},       // "(" among the first two characters
        {"(40) Diplomacy", ""},
        {"", ""},
    };
    for (const auto& [skills, skill] : cases) {
        g->SetLeaderField(kGovernor, lfSkills, skills);
        ASSERT_TRUE(m.OpenPage(LeaderPage::TrainLeader));
        EXPECT_EQ(m.TrainPreselect(), skill) << skills;
    }
}

// The price by universities where the leader will be; training is given without one too.
TEST_F(LeaderModel, TrainingPriceByUniversities) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", ""},
        {"1", "Cost: 20 Credits (Result = +5% skill)"},
        {"2", "Cost: 25 Credits (Result = +7% skill)"},
        {"5", "Cost: 40 Credits (Result = +11% skill)"},
        {"9", "Cost: 45 Credits (Result = +12% skill)"},
    };
    ASSERT_TRUE(m.OpenPage(LeaderPage::TrainLeader));
    for (const auto& [working, cost] : cases) {
        g->FacilityList.SetLine(static_cast<size_t>(g->FacilityList.Find(kBelelia, 5)),
                                std::string("3|0|20|5|") + working + "|9");
        EXPECT_EQ(m.SkillCostText("Diplomacy"), cost) << working;
    }
    EXPECT_EQ(m.SkillCostText(""), "");

    // Two universities: the order and its 25 credits at Belelia.
    g->FacilityList.SetLine(static_cast<size_t>(g->FacilityList.Find(kBelelia, 5)), "3|0|20|5|2|2");
    ASSERT_TRUE(m.TrainOk("Diplomacy").Added);
    EXPECT_EQ(Last(ofText), "Diplomacy");
    EXPECT_EQ(Last(ofDescription), "Learn Diplomacy Skill for Ilse");
    const auto charged = [this](int32_t sid) {
        int32_t credits = 0;
        for (const TLedgerRec& e : g->TheLedger.Entries())
            if (e.Action == laSkillTraining && e.SrcSID == sid) credits += e.Amount;
        return credits;
    };
    EXPECT_EQ(charged(kBelelia), 25);

    // After a report to Cyrene the leader trains there: no university, no price, still an order.
    ASSERT_TRUE(m.OpenPage(LeaderPage::ReportTo));
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    ASSERT_TRUE(m.ReportToOk().Added);
    EXPECT_EQ(m.View().NumUnivsHere, 0);
    ASSERT_TRUE(m.OpenPage(LeaderPage::TrainLeader));
    EXPECT_EQ(m.SkillCostText("Diplomacy"), "");
    EXPECT_TRUE(m.TrainOk("Diplomacy").Added);
    EXPECT_EQ(g->OrderList.size(), 3u);

    // An empty box gives nothing and closes the page.
    ASSERT_TRUE(m.OpenPage(LeaderPage::TrainLeader));
    EXPECT_FALSE(m.TrainOk("").Added);
    EXPECT_EQ(m.Page(), LeaderPage::Default);
    EXPECT_EQ(g->OrderList.size(), 3u);
}

TEST_F(LeaderModel, MissionNeedsATypeAndATarget) {
    const MissionTypeTexts t = m.MissionType("Survey");
    EXPECT_EQ(t.lblMissionSkillCost, "x");
    EXPECT_EQ(t.lblMissionRisk, "Risk: Low");
    EXPECT_EQ(t.lblMissionDirections, "x");
    EXPECT_EQ(m.MissionType("Heist").lblMissionRisk, "");

    ASSERT_TRUE(m.OpenPage(LeaderPage::Mission));
    EXPECT_EQ(g->Pick.Labels.lblMissionDest, "");
    EXPECT_FALSE(m.MissionReady("Survey"));
    EXPECT_TRUE(m.MissionOk("Survey").StayOnPage);  // no target yet
    ASSERT_TRUE(DestPicked(*g, 1, kVexhold));
    EXPECT_EQ(g->Pick.Labels.lblMissionDest, "Destination: Vexhold");
    EXPECT_FALSE(m.MissionReady(""));
    EXPECT_TRUE(m.MissionOk("").StayOnPage);  // no type
    EXPECT_TRUE(g->OrderList.empty());
    ASSERT_TRUE(m.MissionReady("Survey"));
    ASSERT_TRUE(m.MissionOk("Survey").Added);
    EXPECT_EQ(Last(ofParam5), "50");
    EXPECT_EQ(Last(ofParam1) + "/" + Last(ofParam2) + "/" + Last(ofParam3), "10/12/0");
    EXPECT_EQ(Last(ofDescription), "Mission: Survey - Vexhold");

    ASSERT_TRUE(m.OpenPage(LeaderPage::Mission));
    ASSERT_TRUE(DestPicked(*g, 2, kRaider));
    ASSERT_TRUE(m.MissionOk("Survey").Added);
    EXPECT_EQ(Last(ofParam5), "103");
    EXPECT_EQ(Last(ofDescription), "Mission: Survey - Ship \"Raider\"");
}

// Every page's order, given through the model, reads back the same from the orders file.
TEST_F(LeaderModel, EveryPageGivesAnOrderThatSurvivesAReload) {
    auto open = [&](LeaderPage p) { ASSERT_TRUE(m.OpenPage(p)); };
    open(LeaderPage::ReportTo);
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    EXPECT_TRUE(m.ReportToOk().Added);
    open(LeaderPage::TrainLeader);
    EXPECT_TRUE(m.TrainOk("Diplomacy").Added);
    open(LeaderPage::Mission);
    ASSERT_TRUE(DestPicked(*g, 2, kRaider));
    EXPECT_TRUE(m.MissionOk("Survey").Added);
    open(LeaderPage::LeaderNote);
    EXPECT_EQ(m.NoteOk(" \n").Message, "Type the note.");
    EXPECT_TRUE(m.NoteOk("Keep\tan eye|on Vexhold\n").Added);
    open(LeaderPage::LeaderWait);
    EXPECT_TRUE(m.WaitOk(30).Added);
    open(LeaderPage::NameLeader);
    EXPECT_TRUE(m.NameOk("Ilse|Prime").Added);

    const std::vector<std::string> made = OrderDescriptions(*g);
    EXPECT_EQ(made,
              (std::vector<std::string>{"Ilse Report To System Cyrene", "Learn Diplomacy Skill for Ilse",
                                        "Mission: Survey - Ship \"Raider\"", "Note: Keepan eyeon Vexhold",
                                        "Wait Until Hour: 30", "Rename Leader Ilse to IlsePrime"}));
    const LeaderWindowView v = m.View();
    EXPECT_EQ(v.Caption, "IlsePrime");
    EXPECT_EQ(v.lblLeaderNotes, "Keepan eyeon Vexhold");
    // The leader's old name is gone from its list's descriptions, except in the rename.
    EXPECT_EQ(ParseOrderItem(v.lstLeaderOrders[0]).Text, "Ilse Report To System Cyrene");
    EXPECT_EQ(ParseOrderItem(v.lstLeaderOrders[5]).Text, "Rename Leader Ilse to IlsePrime");

    std::vector<std::string> skipped;
    const auto again = ReloadOrders(*g, skipped);
    EXPECT_TRUE(skipped.empty()) << skipped.front();
    EXPECT_EQ(OrderDescriptions(*again), made);
}

// Delete on the order list: own orders go, a past turn refuses and keeps everything.
TEST_F(LeaderModel, DeleteAndAPastTurn) {
    ASSERT_TRUE(m.OpenPage(LeaderPage::LeaderWait));
    ASSERT_TRUE(m.WaitOk(10).Added);
    g->InProgressOrders.push_back("0|0|500|3|INPRG|0|0|0|0|0||0|0|Ilse Order In Progress: Survey");
    LeaderWindowView v = m.View();
    ASSERT_EQ(v.lstLeaderOrders.size(), 2u);
    EXPECT_FALSE(m.DeleteItem(0).Done);  // the item in progress stays

    g->IsCurrentTurn = false;
    EXPECT_EQ(m.DeleteItem(1).Message, kNotCurrentTurnModify);
    ASSERT_TRUE(m.OpenPage(LeaderPage::LeaderWait));
    const PageResult refused = m.WaitOk(20);
    EXPECT_FALSE(refused.Added);
    EXPECT_EQ(refused.Message, kNotCurrentTurnModify);
    EXPECT_EQ(m.Page(), LeaderPage::Default);
    EXPECT_EQ(g->OrderList.size(), 1u);

    g->IsCurrentTurn = true;
    EXPECT_TRUE(m.DeleteItem(1).Done);
    EXPECT_TRUE(g->OrderList.empty());
}

// Whether OK can be pressed on the pages whose rule takes the page's inputs.
TEST(LeaderModelReady, RulesOfThePages) {
    struct Case {
        const char* what;
        bool ready;
        bool expected;
    };
    const Case cases[] = {
        {"name typed", LeaderWindowModel::NameReady("Ilse the Wise"), true},
        {"name blank", LeaderWindowModel::NameReady(" "), false},
        {"skill chosen", LeaderWindowModel::TrainReady("Diplomacy"), true},
        {"no skill", LeaderWindowModel::TrainReady(""), false},
        {"note typed", LeaderWindowModel::NoteReady("keep her safe"), true},
        {"note empty", LeaderWindowModel::NoteReady(""), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ready, c.expected) << c.what;
}
