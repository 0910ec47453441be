// The unit window's model over the small fixture turn: the Info tab and its buttons, the worked
// examples of the pages, destination picking for moves and jumps, probe aiming, and the orders
// its OKs give.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "game/Colors.h"
#include "game/Fields.h"
#include "models/UnitWindowModel.h"
#include "orders/OrderHistory.h"
#include "orders/OrderLine.h"
#include "orders/OrdersFile.h"
#include "starmap/MapPicking.h"

using namespace ov;
using namespace ovtest;

namespace {

struct UnitModel : ::testing::Test {
    std::unique_ptr<GameState> g = LoadFixture();
    UnitWindowModel m{*g};

    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (const auto& l : g->OrderList) out.push_back(GetField(l, ofDescription));
        return out;
    }
    // A place on the map that the report lists as a system of kind t.
    void AddPlace(int32_t sid, const std::string& name, int32_t x, int32_t y, int32_t z, TPointType t) {
        g->SystemList.Append("0|" + std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z) +
                             "|1|" + name + "|9|||" + std::to_string(sid) + "|0");
        g->Map.AddSystem(x, y, z, name, clr::White, 1, sid, 0, t);
    }
    size_t CountLines(TLineType t) const {
        return static_cast<size_t>(std::count_if(g->Map.FLines.begin(), g->Map.FLines.end(),
                                                 [t](const auto& l) { return l->LineType == t; }));
    }
    std::string Last(int field) const { return GetField(g->OrderList.back(), field); }
};

}  // namespace

TEST_F(UnitModel, InfoTabOfAnOwnUnit) {
    g->ModuleList.Append("3|0|100|1|1|2");
    g->StockpileList.Append("3|0|0|100|4|5");
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    UnitWindowView v = m.View();
    EXPECT_EQ(v.Caption, "Lodestar");
    EXPECT_TRUE(v.Own);
    EXPECT_EQ(v.Status, "");
    EXPECT_EQ(v.lblUnitType, "Freighter (10/10)     50% Damaged Modules");
    EXPECT_EQ(v.lblUnitLocation, "Orvanta (10/0/0)");
    EXPECT_EQ(v.lblUnitCrew.Text, "20");
    EXPECT_EQ(v.lblUnitPosture, "Defensive");
    EXPECT_EQ(v.lblUnitModules.Text, "Shields (1/2)");
    EXPECT_EQ(v.lblUnitFreeSpaces, "2 Open Module Spaces");
    EXPECT_EQ(v.lblCargoSpace, "30 free cargo space out of 50");
    EXPECT_EQ(v.lblUnitStockpile.Text, "5 Colonists");
    EXPECT_EQ(v.lblUnitLeaders, "Oren");
    EXPECT_EQ(v.lblSystem, "System:");
    EXPECT_EQ(v.lblSystemStockpile.Text, "On Orvanta: 1000 Credits");
    EXPECT_EQ(v.lblSystemStockpile.Hint, "On Orvanta: \n1000 Credits");
    ASSERT_EQ(v.lstUnitLeaders.size(), 1u);
    EXPECT_EQ(v.lstUnitLeaders[0].substr(0, 6), "5|10|0");

    // A privateer with a skeleton crew out in space, without open module spaces.
    ASSERT_TRUE(g->SelectUnit(kAlien));
    g->SetUnitField(kAlien, ufUnitStatus, "32");
    g->SetUnitField(kAlien, ufPrivateer, "1");
    g->SetUnitField(kAlien, ufOpenModuleSpaces, "0");
    v = m.View();
    EXPECT_EQ(v.lblUnitType, "Privateer Alien Ship (10/10)     ");
    EXPECT_EQ(v.lblUnitLocation, "5/5/5");
    EXPECT_EQ(v.lblUnitCrew.Text, "Skeleton Crew!");
    EXPECT_EQ(v.lblUnitCrew.Color, clr::Red);
    EXPECT_EQ(v.lblUnitFreeSpaces, "No Open Module Spaces");
    EXPECT_EQ(v.lblSystem, "");
    EXPECT_EQ(v.lblSystemStockpile.Text, "");
    g->SetUnitField(kAlien, ufHits, "0");
    EXPECT_EQ(m.View().lblUnitType, "Privateer Alien Ship **DESTROYED**");
}

// The buttons by tech level and owner; another player's unit takes nothing.
TEST_F(UnitModel, ButtonsByTechLevelAndOwner) {
    struct Case {
        int tech;
        bool jump, buoy, minefield;
    };
    for (const Case& c :
         {Case{1, false, false, false}, Case{2, true, true, false}, Case{3, true, true, true}}) {
        SCOPED_TRACE(c.tech);
        g->TechLevel = c.tech;
        ASSERT_TRUE(g->SelectUnit(kFreighter));
        const UnitWindowView v = m.View();
        EXPECT_TRUE(v.Commands.btnMoveUnit);
        EXPECT_TRUE(v.Commands.btnUnitWait);
        EXPECT_EQ(v.Commands.btnJumpUnit, c.jump);
        EXPECT_EQ(m.OpenPage(UnitPage::JumpUnit), c.jump);
        ASSERT_TRUE(m.OpenPage(UnitPage::DetailedScan));
        EXPECT_TRUE(m.ProbeChoiceEnabled(ProbeChoice::Probe));
        EXPECT_EQ(m.ProbeChoiceEnabled(ProbeChoice::SensorBuoy), c.buoy);
        EXPECT_EQ(m.ProbeChoiceEnabled(ProbeChoice::Minefield), c.minefield);
        EXPECT_EQ(m.SetProbeChoice(ProbeChoice::Minefield), c.minefield);
        m.CancelPage();
    }

    ASSERT_TRUE(g->SelectUnit(kRaider));
    const UnitWindowView v = m.View();
    EXPECT_EQ(v.Caption, "Raider (Pirate)");
    EXPECT_FALSE(v.Own);
    EXPECT_NE(v.Status, "");
    const UnitCommands& c = v.Commands;
    for (bool on : {c.btnNameUnit, c.btnMoveUnit, c.btnJumpUnit, c.btnBuildModule, c.btnPrivateer,
                    c.btnUnitLoad, c.btnUnitUnload, c.btnChangePosture, c.btnDetailedScan, c.btnSelfDestruct,
                    c.btnUnitNote, c.btnUnitWait})
        EXPECT_FALSE(on);
    EXPECT_EQ(v.lblUnitFreeSpaces, "");
    EXPECT_EQ(v.lblCargoSpace, "");
    EXPECT_FALSE(m.OpenPage(UnitPage::UnitNote));

    g->SelectUnit(0);
    EXPECT_EQ(m.View().Status, "No unit is selected.");
}

TEST_F(UnitModel, CargoSpacesAndPrivateerCosts) {
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    ASSERT_TRUE(m.OpenPage(UnitPage::Load));
    struct Case {
        int32_t qty;
        const char* commodity;
        const char* required;
    };
    for (const Case& c :
         {Case{3, "Probes", "15 Spaces"}, Case{2, "Alien Artifact", "20 Spaces"},
          Case{500, "Credits", "0 Spaces"}, Case{1, "Alien Spores", "75 Spaces"},
          Case{2, "Colonists", "20 Spaces"}, Case{7, "Metals", "7 Spaces"}, Case{4, "", "0 Spaces"}}) {
        SCOPED_TRACE(c.commodity);
        const CargoLabels l = m.Cargo(c.qty, c.commodity);
        EXPECT_EQ(l.lblCargoRequired, c.required);
        EXPECT_EQ(l.lblCargoSpaceAvailable, "30 Spaces");
    }
    g->SetUnitField(kFreighter, ufFreeCargo, "-4");
    EXPECT_EQ(m.Cargo(1, "Metals").lblCargoSpaceAvailable, "0 Spaces");
    m.CancelPage();

    struct Cost {
        const char* type;
        const char* privateer;
        const char* text;
        bool ok;
    };
    for (const Cost& c : {Cost{"1", "0", "38 Credits, 25 Metals, 15 Food, 100 Hours", true},
                          Cost{"7", "1", "38 Credits, 38 Metals, 20 Food, 100 Hours", true},
                          Cost{"9", "0", "(This unit cannot be converted)", false},
                          Cost{"9", "1", "(This unit cannot be de-converted)", false}}) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.privateer);
        g->SetUnitField(kFreighter, ufUnitTypeID, c.type);
        g->SetUnitField(kFreighter, ufPrivateer, c.privateer);
        ASSERT_TRUE(m.OpenPage(UnitPage::Privateer));
        const PrivateerPage p = m.Privateer();
        EXPECT_EQ(p.CostText, c.text);
        EXPECT_EQ(p.OkEnabled, c.ok);
        EXPECT_EQ(p.Caption, std::string(c.privateer) == "1" ? "De-Convert Privateer - Are You Sure?"
                                                             : "Convert Ship to Privateer - Are You Sure?");
        const size_t orders = g->OrderList.size();
        EXPECT_EQ(m.PrivateerOk().Added, c.ok);
        EXPECT_EQ(g->OrderList.size(), orders + (c.ok ? 1 : 0));
        if (c.ok) {
            EXPECT_EQ(Last(ofParam4), std::string(c.privateer) == "1" ? "0" : "1");
        }
        m.CancelPage();
    }
}

// Hours 30, 80 and 120: two blocks, then one past hour 100 that ends the strip; the spend labels
// follow the clicked order, and in-progress items show none.
TEST_F(UnitModel, TimelineAndSpendLabels) {
    g->InProgressOrders.push_back("100|0|0|3|INPRG|0|0|0|0|0||0|0|Repairing");
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    for (int hour : {30, 80, 120, 130}) {
        ASSERT_TRUE(GiveOrder(*g, OrderRequest{okUnit, kFreighter, "UWAIT", 0, 0, 0, hour, 0, ""}).Done);
    }
    const UnitWindowView v = m.View();
    ASSERT_EQ(v.lstUnitOrders.size(), 5u);

    const std::vector<TimelineBlock> t = m.Timeline(200, 3);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ((std::array{t[0].Left, t[0].Right, t[1].Left, t[1].Right, t[2].Left, t[2].Right}),
              (std::array{1, 61, 61, 161, 161, 241}));
    EXPECT_EQ((std::array{t[0].Over, t[1].Over, t[2].Over}), (std::array{false, false, true}));
    EXPECT_TRUE(t[2].Highlighted);
    EXPECT_FALSE(t[0].Highlighted);

    const SpendLabels none = m.Spend(0);
    EXPECT_EQ(none.lblUnitSpendValues, "");
    EXPECT_EQ(none.lblUnitSpendValuesTot, "");
    EXPECT_EQ(none.Highlight, 0);
    const SpendLabels second = m.Spend(2);
    EXPECT_EQ(second.lblUnitSpendValues, "Hours: 50.00");
    EXPECT_EQ(second.lblUnitSpendValuesTot, "Total Hours: 80.00 - Distance: 0.00 - Fuel: 0.00");
    EXPECT_EQ(second.Highlight, 2);
    EXPECT_EQ(m.Spend(-1).Highlight, 0);
    EXPECT_EQ(m.Spend(9).lblUnitSpendValues, "");
}

// A move takes the destination picked in its own page's session, at the slider's speed.
TEST_F(UnitModel, MovePicksItsOwnDestination) {
    g->SetUnitField(kRunabout, ufMaxSpeed, "1");
    ASSERT_TRUE(g->SelectUnit(kRunabout));
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    EXPECT_EQ((std::array{m.Speed().Min, m.Speed().Max}), (std::array{1, 1}));
    g->SetUnitField(kRunabout, ufMaxSpeed, "0");
    EXPECT_EQ((std::array{m.Speed().Min, m.Speed().Max}), (std::array{1, 1}));
    m.CancelPage();

    ASSERT_TRUE(g->SelectUnit(kFreighter));
    // Picked for another window, and in an earlier Move page: neither counts.
    g->Pick.BeginPick(kSystemWindowPick, 0);
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    EXPECT_FALSE(m.MoveReady());
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    m.CancelPage();
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    EXPECT_EQ((std::array{m.Speed().Min, m.Speed().Max, m.Speed().Position}), (std::array{1, 4, 4}));
    EXPECT_EQ(g->Pick.Labels.lblUnitDest, "Destination: ");
    EXPECT_FALSE(m.MoveReady());
    const PageResult early = m.MoveOk();
    EXPECT_FALSE(early.Added);
    EXPECT_TRUE(early.StayOnPage);
    EXPECT_TRUE(g->OrderList.empty());

    // The unit cannot intercept itself.
    ASSERT_TRUE(DestPicked(*g, 2, kFreighter));
    EXPECT_EQ(m.DestinationStatus(), "Pick another unit: this is the unit itself.");
    EXPECT_FALSE(m.MoveReady());
    EXPECT_FALSE(m.MoveOk().Added);

    // Cyrene is 20 away: at speed 2 a freighter burns a sixth of it and takes 200 hours.
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    m.SetSpeed(2);
    EXPECT_EQ(g->Pick.Labels.lblUnitMoveDist, "Distance: 20.00 (Fuel: 3.33, Hours: 200.00)");
    ASSERT_TRUE(m.MoveReady());
    ASSERT_TRUE(m.MoveOk().Added);
    EXPECT_EQ(Last(ofCode), "MOVE");
    EXPECT_EQ((std::array{Last(ofParam1), Last(ofParam4), Last(ofParam5)}),
              (std::array<std::string, 3>{"30", "2", "0"}));
    EXPECT_EQ(Last(ofLegHours), "200.00");
    EXPECT_EQ(Descriptions().back(), "Lodestar Moving speed 2 to Cyrene");
    ASSERT_EQ(CountLines(TLineType::MoveLine), 1u);
    EXPECT_EQ(g->Map.FLines.back()->ID(), kFreighter);
    EXPECT_EQ(m.Page(), UnitPage::Default);
    EXPECT_FALSE(g->Pick.PickingDest);

    // A minefield the report lists among the systems is a place; a ship is intercepted.
    AddPlace(71, "Mines", 15, 5, 0, TPointType::ptMinefield);
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    ASSERT_TRUE(DestPicked(*g, 1, 71));
    ASSERT_TRUE(m.MoveOk().Added);
    EXPECT_EQ((std::array{Last(ofParam1), Last(ofParam2), Last(ofParam5)}),
              (std::array<std::string, 3>{"15", "5", "0"}));
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    ASSERT_TRUE(DestPicked(*g, 2, kRaider));
    ASSERT_TRUE(m.MoveOk().Added);
    EXPECT_EQ(Last(ofParam5), std::to_string(kRaider));
    EXPECT_EQ(Descriptions().back(), "Lodestar Moving speed 4 to intercept Raider");

    // A pick the system window takes over while the Move page is open is not the move's.
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    ASSERT_TRUE(g->SelectSystem(kBelelia));
    SystemWindowModel system{*g};
    ASSERT_TRUE(system.OpenPage(SystemPage::LinkSystems));
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    EXPECT_FALSE(m.MoveReady());
    EXPECT_FALSE(m.MoveOk().Added);
    system.CancelPage();
    m.CancelPage();

    // A new selection cancels the page.
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    ASSERT_TRUE(g->SelectUnit(kRunabout));
    m.SelectionChanged();
    EXPECT_EQ(m.Page(), UnitPage::Default);
    EXPECT_FALSE(m.MoveOk().Added);
    EXPECT_EQ(g->OrderList.size(), 3u);
}

TEST_F(UnitModel, JumpMarksTheRangeAndRefusesMinefields) {
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    ASSERT_TRUE(m.OpenPage(UnitPage::JumpUnit));
    // Tech level 3: up to 20 safe, 21 to 30 risky.
    EXPECT_TRUE(g->Map.FindSystemObj(kCyrene)->DataBits & dbRangeNear);
    EXPECT_TRUE(g->Map.FindSystemObj(kDunokan)->DataBits & dbRangeFar);
    // Minefields, among the systems or the units (size 12), take no jump; a move intercepts the
    // latter.
    AddPlace(71, "Mines", 15, 5, 0, TPointType::ptMinefield);
    g->UnitList.Append("0|15|6|0|5|Mine Belt|0|10|0|0|0|104|0|0|0|0|0|0");
    g->Map.AddUnit(15, 6, 0, "Mine Belt", clr::White, 12, 104, 0);
    for (int kind : {1, 2}) {
        ASSERT_TRUE(DestPicked(*g, kind, kind == 1 ? 71 : 104));
        EXPECT_NE(m.DestinationStatus(), "");
        EXPECT_FALSE(m.JumpOk().Added);
    }
    EXPECT_TRUE(g->OrderList.empty());
    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    ASSERT_TRUE(m.JumpOk().Added);
    EXPECT_EQ(Descriptions().back(), "Lodestar Jumping to Dunokan");
    EXPECT_EQ((std::array{Last(ofParam1), Last(ofParam4), Last(ofParam5)}),
              (std::array<std::string, 3>{"40", "0", "0"}));
    EXPECT_EQ(CountLines(TLineType::JumpLine) + CountLines(TLineType::JumpLineRisky), 1u);
    EXPECT_FALSE(g->Map.FindSystemObj(kCyrene)->DataBits & dbRangeNear);

    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    ASSERT_TRUE(DestPicked(*g, 2, 104));
    ASSERT_TRUE(m.MoveOk().Added);
    EXPECT_EQ(Descriptions().back(), "Lodestar Moving speed 4 to intercept Mine Belt");
}

// The target starts where the unit will be, steps by 1 or 10 with Ctrl, and the order goes
// to the aimed point.
TEST_F(UnitModel, ProbeAiming) {
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    ASSERT_TRUE(GiveOrder(*g, OrderRequest{okUnit, kFreighter, "MOVE", 20, 0, 0, 4, 0, ""}).Done);
    ASSERT_TRUE(m.OpenPage(UnitPage::DetailedScan));
    EXPECT_TRUE(m.ProbeAiming());
    EXPECT_EQ(m.Probe().Target, (Place3{20, 0, 0}));
    EXPECT_EQ(m.Probe().Size, 10);
    for (auto [tag, ctrl] :
         {std::pair{3, false}, {5, true}, {4, true}, {1, false}, {6, false}, {2, true}, {5, true}})
        m.StepProbe(tag, ctrl);
    EXPECT_EQ(m.ProbeLocationText(), "Location: 20/10/9");
    EXPECT_EQ(m.ProbeDistanceText(), "Distance: 13.45");
    ASSERT_TRUE(m.SetProbeChoice(ProbeChoice::Minefield));
    EXPECT_EQ(m.Probe().Size, 5);
    EXPECT_EQ(m.Probe().Kind, TPointType::ptMinefield);
    EXPECT_EQ(m.ProbeHelp(),
              "Deploys mines into a region of space. Deployment range limited to 1/2 of scanner range.");
    ASSERT_TRUE(m.SetProbeChoice(ProbeChoice::SensorBuoy));
    const size_t points = g->Map.FPoints.size();
    ASSERT_TRUE(m.ProbeOk().Added);
    EXPECT_FALSE(m.ProbeAiming());
    EXPECT_EQ(Descriptions().back(), "Lodestar Deploying Sensor Buoy at 20/10/9");
    EXPECT_EQ((std::array{Last(ofText), Last(ofParam1), Last(ofParam2), Last(ofParam3), Last(ofParam4)}),
              (std::array<std::string, 5>{"Sensor Buoy", "20", "10", "9", "5"}));
    ASSERT_EQ(g->Map.FPoints.size(), points + 1);
    EXPECT_EQ(g->Map.FPoints.back()->PointType, TPointType::ptSensorBuoy);
    EXPECT_EQ(g->Map.FPoints.back()->X, 20);
}

// Each page's OK gives the order it shows, and the order reads back the same from the orders file.
TEST_F(UnitModel, EveryPageGivesAnOrderThatSurvivesAReload) {
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    auto open = [&](UnitPage p) { ASSERT_TRUE(m.OpenPage(p)); };
    open(UnitPage::MoveUnit);
    ASSERT_TRUE(DestPicked(*g, 1, kBelelia));
    m.SetSpeed(3);
    EXPECT_TRUE(m.MoveOk().Added);
    open(UnitPage::JumpUnit);
    ASSERT_TRUE(DestPicked(*g, 2, kRaider));
    EXPECT_TRUE(m.JumpOk().Added);
    open(UnitPage::BuildModule);
    EXPECT_EQ(m.ModuleCost("Shields"), "60 Credits, 30 Metals");
    EXPECT_TRUE(m.BuildModuleOk("Shields").Added);
    open(UnitPage::Privateer);
    EXPECT_TRUE(m.PrivateerOk().Added);
    open(UnitPage::Load);
    EXPECT_EQ(m.LoadLocationText(), "Vexhold");  // where the jump ends
    ASSERT_TRUE(DestPicked(*g, 2, kFreighter));
    EXPECT_EQ(m.LoadOk(5, "Food", false).Message, "Pick another unit: this is the unit itself.");
    ASSERT_TRUE(DestPicked(*g, 2, kRunabout));
    EXPECT_TRUE(m.LoadOk(5, "Food", false).Added);
    open(UnitPage::Unload);
    ASSERT_TRUE(DestPicked(*g, 1, kBelelia));  // a system is no partner
    EXPECT_TRUE(m.LoadOk(3, "Metals", true).Added);
    open(UnitPage::ChangePosture);
    EXPECT_TRUE(m.PostureOk(2).Added);
    open(UnitPage::DetailedScan);
    m.StepProbe(4, true);
    EXPECT_TRUE(m.ProbeOk().Added);
    open(UnitPage::UnitNote);
    EXPECT_TRUE(m.NoteOk("Meet the|convoy\n").Added);
    open(UnitPage::UnitWait);
    EXPECT_TRUE(m.WaitOk(60).Added);
    open(UnitPage::SelfDestruct);
    EXPECT_TRUE(m.SelfDestructOk().Added);
    open(UnitPage::NameUnit);
    EXPECT_TRUE(m.NameOk("Lode|star II").Added);

    const std::vector<std::string> made = Descriptions();
    EXPECT_EQ(made,
              (std::vector<std::string>{
                  "Lodestar Moving speed 3 to Belelia", "Lodestar Jumping to intercept Raider",
                  "Build Shields Module", "Convert Ship to Privateer", "Lodestar Loading 5 Food from Swift",
                  "Lodestar Unloading all except 3 Metals", "Posture changed to Evasive",
                  "Lodestar Firing Probe at 10/12/10", "Note: Meet theconvoy", "Wait Until Hour: 60",
                  "SELF DESTRUCT! Goodbye Cruel World...", "Rename Ship \"Lodestar\" to \"Lodestar II\""}));
    EXPECT_EQ(g->Map.FindUnitObj(kFreighter)->Text, "Lodestar II");

    g->OrdersModified = true;
    const std::string file = OrdersFileText(*g);
    auto again = LoadFixture();
    const OrdersReadResult r = ReadOrdersFromBytes(*again, file);
    EXPECT_TRUE(r.Skipped.empty()) << r.Skipped.front();
    std::vector<std::string> read;
    for (const auto& l : again->OrderList) read.push_back(GetField(l, ofDescription));
    EXPECT_EQ(read, made);
    auto lines = [](const GameState& s) {
        std::vector<TLineType> out;
        for (const auto& l : s.Map.FLines) out.push_back(l->LineType);
        return out;
    };
    EXPECT_EQ(lines(*again), lines(*g));
    EXPECT_EQ(again->Map.FPoints.size(), g->Map.FPoints.size());
}

// The pages say in red when the ship will lack the fuel for the leg or the space for the cargo,
// counted after its queued orders; OK stays as it is. The freighter carries 20 fuel and has 30
// cargo spaces free; a move at speed 3 or more burns a third of its distance, a jump all of it.
TEST(UnitModelHints, FuelAndCargoTheShipWillHaveThen) {
    auto g = LoadHubFixture();
    UnitWindowModel m{*g};
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    struct Case {
        UnitPage page;
        int32_t dest, speed;
        const char* hint;
    };
    const auto run = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.dest) + " at " + std::to_string(c.speed));
            ASSERT_TRUE(m.OpenPage(c.page));
            EXPECT_EQ(m.FuelHint(), "");  // nothing picked yet
            ASSERT_TRUE(DestPicked(*g, 1, c.dest));
            if (c.page == UnitPage::MoveUnit) m.SetSpeed(c.speed);
            EXPECT_EQ(m.FuelHint(), c.hint);
            EXPECT_TRUE(c.page == UnitPage::MoveUnit ? m.MoveReady() : m.JumpReady());
            m.CancelPage();
        }
    };
    run({
        {UnitPage::MoveUnit, kCyrene, 4, ""},
        {UnitPage::MoveUnit, kFarpoint, 4, "Needs 26.67 fuel; the ship will have 20.00 then"},
        {UnitPage::MoveUnit, kFarpoint, 2, ""},  // half the fuel at speed 2
        {UnitPage::JumpUnit, kCyrene, 0, ""},    // 20: all there is
        {UnitPage::JumpUnit, kDunokan, 0, "Needs 30.00 fuel; the ship will have 20.00 then"},
    });
    // The pointer over Farpoint says it before the pick.
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    EXPECT_EQ(m.Preview(1, kFarpoint)->FuelHint, "Needs 26.67 fuel; the ship will have 20.00 then");
    EXPECT_EQ(m.Preview(1, kCyrene)->FuelHint, "");
    // A queued move to Dunokan burns 10: the next legs start there with 10.
    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    ASSERT_TRUE(m.MoveOk().Added);
    run({
        {UnitPage::MoveUnit, kFarpoint, 4, "Needs 16.67 fuel; the ship will have 10.00 then"},
        {UnitPage::JumpUnit, kCyrene, 0, ""},
        {UnitPage::JumpUnit, kBelelia, 0, "Needs 20.00 fuel; the ship will have 10.00 then"},
    });
    // With the page open, the pointer's hint follows the orders as they are undone and redone.
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    EXPECT_EQ(m.Preview(1, kFarpoint)->FuelHint, "Needs 16.67 fuel; the ship will have 10.00 then");
    ASSERT_TRUE(UndoOrders(*g));
    EXPECT_EQ(m.Preview(1, kFarpoint)->FuelHint, "Needs 26.67 fuel; the ship will have 20.00 then");
    ASSERT_TRUE(RedoOrders(*g));
    EXPECT_EQ(m.Preview(1, kFarpoint)->FuelHint, "Needs 16.67 fuel; the ship will have 10.00 then");
    m.CancelPage();

    struct Cargo {
        UnitPage page;
        int32_t quantity;
        const char* commodity;
        bool allExcept;
        const char* hint;
    } cargo[] = {
        {UnitPage::Load, 3, "Colonists", false, ""},
        {UnitPage::Load, 4, "Colonists", false, "Needs 40 cargo spaces; the ship will have 30 free then"},
        {UnitPage::Load, 500, "Credits", false, ""},
        {UnitPage::Load, 999, "Colonists", false, ""},  // as many as fit
        {UnitPage::Load, 40, "Metals", true, ""},
        {UnitPage::Unload, 10, "Fuel", false, ""},
        {UnitPage::Unload, 11, "Fuel", false, "Unloads 11 Fuel; the ship will carry only 10 then"},
        {UnitPage::Unload, 1, "Food", false, "Unloads 1 Food; the ship will carry only 0 then"},
    };
    for (const Cargo& c : cargo) {
        SCOPED_TRACE(std::to_string(c.quantity) + " " + c.commodity);
        ASSERT_TRUE(m.OpenPage(c.page));
        EXPECT_EQ(m.CargoHint(c.quantity, c.commodity, c.allExcept), c.hint);
        m.CancelPage();
    }
    // Two colonists loaded first leave 10 spaces.
    ASSERT_TRUE(m.OpenPage(UnitPage::Load));
    ASSERT_TRUE(m.LoadOk(2, "Colonists", false).Added);
    ASSERT_TRUE(m.OpenPage(UnitPage::Load));
    EXPECT_EQ(m.CargoHint(2, "Colonists", false), "Needs 20 cargo spaces; the ship will have 10 free then");
}

// Delete on the order list: a move takes its line, a probe its point, a note nothing on the
// map; in-progress items and a past turn keep everything.
TEST_F(UnitModel, DeletingAnOrderTakesItsMapObjects) {
    g->InProgressOrders.push_back("100|0|0|3|INPRG|0|0|0|0|0||0|0|Repairing");
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    for (const OrderRequest& r : {OrderRequest{okUnit, kFreighter, "MOVE", 20, 0, 0, 4, 0, ""},
                                  OrderRequest{okUnit, kFreighter, "UNOTE", 0, 0, 0, 0, 0, "Hold"},
                                  OrderRequest{okUnit, kFreighter, "PROBE", 20, 5, 0, 0, 0, "Probe"}})
        ASSERT_TRUE(GiveOrder(*g, r).Done);
    const size_t points = g->Map.FPoints.size();
    ASSERT_EQ(CountLines(TLineType::MoveLine), 1u);

    EXPECT_FALSE(m.DeleteItem(0).Done);
    EXPECT_EQ(g->OrderList.size(), 3u);
    ASSERT_TRUE(m.DeleteItem(2).Done);  // the note
    EXPECT_EQ(CountLines(TLineType::MoveLine), 1u);
    EXPECT_EQ(g->Map.FPoints.size(), points);
    EXPECT_EQ(g->Map.FPoints.back()->PointType, TPointType::ptProbe);
    ASSERT_TRUE(m.DeleteItem(1).Done);  // the move
    EXPECT_EQ(CountLines(TLineType::MoveLine), 0u);
    g->IsCurrentTurn = false;
    EXPECT_EQ(m.DeleteItem(1).Message, "This isn't the current turn. You can't modify it.");
    g->IsCurrentTurn = true;
    ASSERT_TRUE(m.DeleteItem(1).Done);                                // the probe
    EXPECT_EQ(g->Map.FPoints.back()->PointType, TPointType::ptNone);  // a deleted point stays in its place
    EXPECT_TRUE(g->OrderList.empty());
}

// OK on a page without a choice adds nothing and goes back to the Info tab; a past turn takes
// nothing and leaves no line.
TEST_F(UnitModel, NoChoiceAndPastTurn) {
    ASSERT_TRUE(g->SelectUnit(kFreighter));
    for (UnitPage p : {UnitPage::BuildModule, UnitPage::ChangePosture, UnitPage::Load}) {
        ASSERT_TRUE(m.OpenPage(p));
        const PageResult r = p == UnitPage::BuildModule ? m.BuildModuleOk("")
                             : p == UnitPage::Load      ? m.LoadOk(5, "", false)
                                                        : m.PostureOk(-1);
        EXPECT_FALSE(r.Added);
        EXPECT_EQ(m.Page(), UnitPage::Default);
    }
    EXPECT_TRUE(g->OrderList.empty());

    g->IsCurrentTurn = false;
    ASSERT_TRUE(m.OpenPage(UnitPage::MoveUnit));
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    const PageResult r = m.MoveOk();
    EXPECT_EQ(r.Message, "This isn't the current turn. You can't modify it.");
    EXPECT_TRUE(g->OrderList.empty());
    EXPECT_EQ(CountLines(TLineType::MoveLine), 0u);
    EXPECT_EQ(m.Page(), UnitPage::Default);
    EXPECT_FALSE(g->Pick.PickingDest);
}

// Each move or jump line on the map carries its own leg's distance, hours and fuel and the totals
// up to it: the same when the order is given, when the unit's lines are rebuilt and when the
// orders file is read again.
TEST_F(UnitModel, OrderLinesCarryTheirLegsTripValues) {
    using Values = std::array<double, 6>;
    auto values = [this] {
        std::vector<Values> out;
        for (const auto& l : g->Map.FLines)
            if ((l->LineType == TLineType::MoveLine || l->LineType == TLineType::JumpLine) &&
                l->ID() == kFreighter)
                out.push_back({l->Length, l->LengthSum, l->Time, l->TimeSum, l->Fuel, l->FuelSum});
        return out;
    };
    ASSERT_TRUE(GiveOrder(*g, OrderRequest{okUnit, kFreighter, "MOVE", 10, 30, 0, 2, 0, ""}).Done);
    ASSERT_TRUE(GiveOrder(*g, OrderRequest{okUnit, kFreighter, "JUMP", 10, 30, 40, 0, 0, ""}).Done);
    const std::vector<Values> given = values();
    // 30 at speed 2: 300 hours and a sixth of the distance in fuel; the jump: 3 hours and its
    // distance in fuel.
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[0], (Values{30, 30, 300, 300, 5, 5}));
    EXPECT_EQ(given[1], (Values{40, 70, 3, 303, 40, 45}));

    RebuildUnitLines(*g, kFreighter);
    EXPECT_EQ(values(), given);

    const std::string text = OrdersFileText(*g);
    auto again = LoadFixture();
    g.swap(again);
    const OrdersReadResult read = ReadOrdersFromBytes(*g, text);
    ASSERT_TRUE(read.Complete && read.Skipped.empty());
    EXPECT_EQ(values(), given);
}

// Whether OK can be pressed on the pages whose rule takes the page's inputs.
TEST(UnitModelReady, RulesOfThePages) {
    struct Case {
        const char* what;
        bool ready;
        bool expected;
    };
    const Case cases[] = {
        {"name typed", UnitWindowModel::NameReady("Lodestar II"), true},
        {"name blank", UnitWindowModel::NameReady("  "), false},
        {"module chosen", UnitWindowModel::BuildModuleReady("Cargo Pod"), true},
        {"no module", UnitWindowModel::BuildModuleReady(""), false},
        {"commodity chosen", UnitWindowModel::LoadReady("Fuel"), true},
        {"no commodity", UnitWindowModel::LoadReady(""), false},
        {"note typed", UnitWindowModel::NoteReady("escort"), true},
        {"note blank", UnitWindowModel::NoteReady("\t"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ready, c.expected) << c.what;
}
