#include <gtest/gtest.h>

#include <filesystem>

#include "OrdersFixture.h"
#include "TestSupport.h"
#include "game/Fields.h"
#include "orders/ObjectTexts.h"
#include "orders/OrderCodes.h"
#include "orders/OrderModel.h"
#include "orders/OrdersFile.h"
#include "session/TurnLoader.h"

using namespace ov;
using namespace ovtest;

namespace {

struct Line {
    std::string file;   // as the orders file carries it
    std::string shown;  // the description it is rebuilt with; empty when the line is left out
};

std::string Lines(const std::vector<Line>& lines) {
    std::string s;
    for (const Line& l : lines) s += l.file + "\r\n";
    return s;
}

std::vector<std::string> Descriptions(const GameState& g) {
    std::vector<std::string> out;
    for (const auto& l : g.OrderList) out.push_back(GetField(l, 14));
    return out;
}

size_t CountLines(const GameState& g, TLineType t) {
    size_t n = 0;
    for (const auto& l : g.Map.FLines) n += l->LineType == t;
    return n;
}

const std::string k50 = "Fifty characters exactly, no more and no less: ok.";
const std::string k51 = k50 + "!";

}  // namespace

// Every code of every owner with each of its description patterns, and the checks that leave a
// line out. Renames come last, as they change the names the other lines show.
TEST(OrdersFile, EveryOrderIsRebuiltWithItsDescription) {
    ASSERT_EQ(k50.size(), 50u);
    const std::vector<Line> lines = {
        // Systems.
        {FileLine(0, kCyrene, 0, "BLDFC", 0, 0, 0, 0, 0, "Farm"), "Build Farm Facility"},
        {FileLine(0, kCyrene, 0, "SALFC", 0, 0, 0, 0, 0, "Farm"), "Salvage Farm Facility"},
        {FileLine(0, kCyrene, 0, "BLDUN", 0, 0, 0, 0, 0, "Freighter"), "Build Freighter Unit"},
        {FileLine(0, kCyrene, 0, "TRCOL", 1, 0, 0, 999, 0, ""), "Train Maximum Colonists (Recurring)"},
        {FileLine(0, kCyrene, 0, "TRCOL", 0, 0, 0, 4, 0, ""), "Train 4 Colonists"},
        {FileLine(0, kCyrene, 0, "TRSOL", 0, 0, 0, 999, 0, ""), "Train Maximum Soldiers"},
        {FileLine(0, kCyrene, 0, "TRSOL", 1, 0, 0, 2, 0, ""), "Train 2 Soldiers (Recurring)"},
        {FileLine(0, kCyrene, 0, "XFER", 0, 1, 0, 10, kDunokan, "Metals"),
         "Cyrene Transfer All Except 10 Metals to Dunokan"},
        {FileLine(0, kCyrene, 0, "XFER", 1, 0, 0, 999, kDunokan, "Food"),
         "Cyrene Transfer All Food to Dunokan (Recurring)"},
        {FileLine(0, kCyrene, 0, "XFER", 0, 0, 0, 40, kDunokan, "Metals"),
         "Cyrene Transfer 40 Metals to Dunokan"},
        {FileLine(0, kCyrene, 0, "XFER", 0, 0, 0, 40, 99, "Metals"), ""},
        {FileLine(0, kCyrene, 0, "XFER", 0, 0, 0, 40, kDunokan, ""), ""},
        {FileLine(0, kCyrene, 0, "LINK", 0, 0, 0, 0, kDunokan, ""), "Cyrene Link To Dunokan"},
        {FileLine(0, kCyrene, 0, "LINK", 0, 0, 0, 0, kCyrene, ""), "Cyrene Cancel Link"},
        {FileLine(0, kCyrene, 0, "SNOTE", 0, 0, 0, 1, 0, "Watch"), "Note: Watch"},
        {FileLine(0, kCyrene, 0, "SNOTE", 0, 0, 0, 1, 0, " "), ""},
        {FileLine(0, kCyrene, 0, "TRADE", 0, 0, 0, 10, 19, "Metals+Food"), "Trade 10 Metals for Food"},
        {FileLine(0, kCyrene, 0, "TRADE", 0, 0, 0, 0, 19, "Metals+Food"), ""},
        {FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 50, 0, ""), "Wait Until Hour: 50"},
        {FileLine(0, kCyrene, 0, "TECH", 0, 0, 0, 50, 0, ""), ""},
        {FileLine(0, 99, 0, "SWAIT", 0, 0, 0, 50, 0, ""), ""},
        // Units.
        {FileLine(kFreighter, 0, 0, "BLDMD", 0, 0, 0, 0, 0, "Shields"), "Build Shields Module"},
        {FileLine(kFreighter, 0, 0, "PSTUR", 0, 0, 0, 0, 3, ""), "Posture changed to Evasive"},
        {FileLine(kFreighter, 0, 0, "PSTUR", 0, 0, 0, 0, 4, ""), ""},
        {FileLine(kFreighter, 0, 0, "MOVE", 20, 0, 0, 5, 0, ""), "Lodestar Moving speed 5 to Belelia"},
        {FileLine(kFreighter, 0, 0, "MOVE", 10, 12, 0, 5, kRaider, ""),
         "Lodestar Moving speed 5 to intercept Raider"},
        {FileLine(kFreighter, 0, 0, "JUMP", 30, 0, 0, 0, 0, ""), "Lodestar Jumping to Cyrene"},
        {FileLine(kFreighter, 0, 0, "JUMP", 5, 5, 5, 0, kAlien, ""),
         "Lodestar Jumping to intercept Stranger"},
        {FileLine(kFreighter, 0, 0, "MOVE", 1, 1, 1, 2, 0, ""), "Lodestar Moving speed 2 to ???"},
        {FileLine(kFreighter, 0, 0, "LOAD", 0, 0, 0, 20, 0, "Food"), "Lodestar Loading 20 Food"},
        {FileLine(kFreighter, 0, 0, "LOAD", 0, 1, 0, 5, kRunabout, "Food"),
         "Lodestar Loading all except 5 Food from Swift"},
        {FileLine(kFreighter, 0, 0, "UNLD", 0, 0, 0, 7, kRunabout, "Metals"),
         "Lodestar Unloading 7 Metals to Swift"},
        {FileLine(kFreighter, 0, 0, "UNLD", 0, 1, 0, 3, 0, "Metals"),
         "Lodestar Unloading all except 3 Metals"},
        {FileLine(kFreighter, 0, 0, "PROBE", 1, 2, 3, 5, 0, "Sensor Buoy"),
         "Lodestar Deploying Sensor Buoy at 1/2/3"},
        {FileLine(kFreighter, 0, 0, "PROBE", 4, 5, 6, 0, 0, "Minefield"),
         "Lodestar Deploying Minefield at 4/5/6"},
        {FileLine(kFreighter, 0, 0, "PROBE", 7, 8, -9, 0, 0, "Sensor Buoy"),
         "Lodestar Firing Probe at 7/8/-9"},
        {FileLine(kFreighter, 0, 0, "UNOTE", 0, 0, 0, 0, 0, "Fragile cargo"), "Note: Fragile cargo"},
        {FileLine(kFreighter, 0, 0, "SDEST", 0, 0, 0, 0, 0, ""), "SELF DESTRUCT! Goodbye Cruel World..."},
        {FileLine(kFreighter, 0, 0, "UWAIT", 0, 0, 0, 60, 0, ""), "Wait Until Hour: 60"},
        {FileLine(kFreighter, 0, 0, "PRVTR", 0, 0, 0, 1, 0, ""), "Convert Ship to Privateer"},
        {FileLine(kFreighter, 0, 0, "PRVTR", 0, 0, 0, 0, 0, ""), "Convert Privateer to Normal Ship"},
        {FileLine(kFreighter, 0, 0, "TRAIN", 0, 0, 0, 0, 0, "Diplomacy"), ""},
        {FileLine(999, 0, 0, "UWAIT", 0, 0, 0, 60, 0, ""), ""},
        // Leaders (Oren is held by another empire).
        {FileLine(0, 0, kGovernor, "RPTTO", 20, 0, 0, 0, kBelelia, ""), "Ilse Report To System Belelia"},
        {FileLine(0, 0, kGovernor, "RPTTO", 0, 0, 0, 0, kRunabout, ""), "Ilse Report To Unit Swift"},
        {FileLine(0, 0, kPassenger, "RPTTO", 20, 0, 0, 0, kBelelia, ""), "Oren Release To System Belelia"},
        {FileLine(0, 0, kGovernor, "TRAIN", 0, 0, 0, 0, 0, "Diplomacy"), "Learn Diplomacy Skill for Ilse"},
        {FileLine(0, 0, kGovernor, "MISSN", 40, 0, 0, 0, kDunokan, "Survey"), "Mission: Survey - Dunokan"},
        {FileLine(0, 0, kGovernor, "MISSN", 0, 0, 0, 0, kRaider, "Survey"),
         "Mission: Survey - Ship \"Raider\""},
        {FileLine(0, 0, kGovernor, "MISSN", 0, 0, 0, 0, 999, "Survey"), ""},
        {FileLine(0, 0, kGovernor, "LNOTE", 0, 0, 0, 0, 0, "Brave"), "Note: Brave"},
        {FileLine(0, 0, kGovernor, "LWAIT", 0, 0, 0, 20, 0, ""), "Wait Until Hour: 20"},
        // The empire.
        {FileLine(0, 0, 0, "CHNG", 0, 0, 0, 0, kDunokan, ""), "Move Capital to Dunokan"},
        {FileLine(0, 0, 0, "CHNG", 0, 0, 0, 0, 99, ""), ""},
        {FileLine(0, 0, 0, "DESCR", 0, 0, 0, 0, 0, "We trade more"), "Update Empire Manifesto"},
        {FileLine(0, 0, 0, "MESAG", 0, 0, 0, 0, 0, "Hello"), "Message to All Players: \"Hello\""},
        {FileLine(0, 0, 0, "MESAG", 0, 0, 0, 0, 5, k50), "Message to Kethari Dominion: \"" + k50 + "\""},
        {FileLine(0, 0, 0, "MESAG", 0, 0, 0, 0, 5, k51), "Message to Kethari Dominion: \"" + k50 + "...\""},
        {FileLine(0, 0, 0, "MESAG", 0, 0, 0, 0, 7, "Hi"), "Message to Player #7: \"Hi\""},
        {FileLine(0, 0, 0, "PEACE", 0, 0, 0, 0, 5, ""), "Propose Treaty with Kethari Dominion"},
        {FileLine(0, 0, 0, "REPLY", 0, 0, 0, 1, 5, ""), "Accept Treaty with Kethari Dominion"},
        {FileLine(0, 0, 0, "REPLY", 0, 0, 0, 2, 5, ""), "Reject Treaty with Kethari Dominion"},
        {FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 5, ""), "Peace Treaty Proposed By Kethari Dominion"},
        {FileLine(0, 0, 0, "REPLY", 0, 0, 0, 7, 5, ""), "Send No Treaty Reply to Kethari Dominion"},
        {FileLine(0, 0, 0, "BREAK", 0, 0, 0, 0, 5, ""), "Break Treaty with Kethari Dominion"},
        {FileLine(0, 0, 0, "GIFT", 0, 0, 0, 50, 5, "Food"), "Send Gift of 50 Food to Kethari Dominion"},
        {FileLine(0, 0, 0, "PNOTE", 0, 0, 0, 0, 0, "Remember"), "Note: Remember"},
        {FileLine(0, 0, 0, "TECH", 0, 0, 0, 100, 0, ""), "Invest 100 Credits in Technology Research"},
        {FileLine(0, 0, 0, "TECH", 0, 0, 0, 0, 0, ""), ""},
        {FileLine(0, 0, 0, "SWAIT", 0, 0, 0, 5, 0, ""), ""},
        {FileLine(0, 0, 0, "NAME", 0, 0, 0, 0, 0, "Orvan Star Republic"),
         "Rename Empire to Orvan Star Republic"},
        {FileLine(0, 0, 0, "NAME", 0, 0, 0, 0, 0, "Ignored", 0), ""},  // nobody gives it
        // Renames.
        {FileLine(0, kBelelia, 0, "NAME", 0, 0, 0, 0, 0, "New Belelia"),
         "Rename System \"Belelia\" to \"New Belelia\""},
        {FileLine(kRunabout, 0, 0, "NAME", 0, 0, 0, 0, 0, "Kestrel"), "Rename Ship \"Swift\" to \"Kestrel\""},
        {FileLine(0, 0, kGovernor, "NAME", 0, 0, 0, 0, 0, "Ilse Varro"), "Rename Leader Ilse to Ilse Varro"},
        {FileLine(0, kBelelia, 0, "XFER", 0, 0, 0, 1, kCyrene, "Food"),
         "New Belelia Transfer 1 Food to Cyrene"},
    };
    auto g = LoadFixture();
    g->SetLeaderField(kPassenger, 10, "5");
    const size_t linesBefore = g->Map.FLines.size();
    const OrdersReadResult r = ReadOrdersFromBytes(*g, OrdersFile(Lines(lines)));
    EXPECT_TRUE(r.Complete);
    EXPECT_TRUE(r.Messages.empty());

    std::vector<std::string> want;
    size_t skipped = 0;
    for (const Line& l : lines) {
        if (l.shown.empty()) {
            ++skipped;
        } else {
            want.push_back(l.shown);
        }
    }
    const std::vector<std::string> got = Descriptions(*g);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << i;
    EXPECT_EQ(r.Skipped.size(), skipped);

    // What the rebuilt orders carry beyond their descriptions.
    auto orderOf = [&](const std::string& desc) {
        std::string fields;
        for (const auto& l : g->OrderList) {
            if (GetField(l, 14) != desc) continue;
            for (int n = 1; n <= 11; ++n) fields += (n > 1 ? "|" : "") + GetField(l, n);
        }
        return fields;
    };
    EXPECT_EQ(orderOf("Lodestar Firing Probe at 7/8/-9"), "100|0|0|3|PROBE|7|8|-9|0|0|Probe");
    EXPECT_EQ(orderOf("Send No Treaty Reply to Kethari Dominion"), "0|0|0|3|REPLY|0|0|0|3|5|");
    EXPECT_EQ(orderOf("Lodestar Loading all except 5 Food from Swift"), "100|0|0|3|LOAD|0|1|0|5|101|Food");
    EXPECT_TRUE(g->PendingTreatyReplies);
    EXPECT_FALSE(g->OrdersModified);
    EXPECT_FALSE(g->LoadingOrders);

    // The names, labels and texts the renames change.
    EXPECT_EQ(g->GetSystemField(kBelelia, 6), "New Belelia");
    EXPECT_EQ(g->Map.FindSystemObj(kBelelia)->Text, "New Belelia");
    EXPECT_EQ(g->GetUnitField(kRunabout, 6), "Kestrel");
    EXPECT_EQ(g->Map.FindUnitObj(kRunabout)->Text, "Kestrel");
    EXPECT_EQ(g->GetLeaderField(kGovernor, 5), "Ilse Varro");
    EXPECT_EQ(g->GetPlayerField(3, 2), "Orvan Star Republic");
    EXPECT_EQ(g->GetPlayerField(3, 3), "We trade more");

    // Map objects: transfer lines (one recurring), one link line, moves and jumps from where the
    // unit is at each order, the note marker and the three probe points.
    EXPECT_EQ(CountLines(*g, TLineType::XFerLine), 3u);
    EXPECT_EQ(CountLines(*g, TLineType::XFerLineRecur), 1u);
    EXPECT_EQ(CountLines(*g, TLineType::LinkLine), 1u);
    ASSERT_EQ(CountLines(*g, TLineType::MoveLine), 3u);
    ASSERT_EQ(CountLines(*g, TLineType::JumpLine), 2u);
    std::vector<std::array<int32_t, 6>> moves;
    for (const auto& l : g->Map.FLines)
        if (l->LineType == TLineType::MoveLine || l->LineType == TLineType::JumpLine)
            moves.push_back({l->Loc3D1.X, l->Loc3D1.Y, l->Loc3D1.Z, l->Loc3D2.X, l->Loc3D2.Y, l->Loc3D2.Z});
    EXPECT_EQ(moves, (std::vector<std::array<int32_t, 6>>{{10, 0, 0, 20, 0, 0},
                                                          {20, 0, 0, 10, 12, 0},
                                                          {10, 12, 0, 30, 0, 0},
                                                          {30, 0, 0, 5, 5, 5},
                                                          {5, 5, 5, 1, 1, 1}}));
    EXPECT_EQ(g->Map.FLines.size() - linesBefore, 10u);
    EXPECT_EQ(g->Map.FMarkers.back()->Text, "Watch");
    std::vector<TPointType> points;
    for (const auto& p : g->Map.FPoints)
        if (p->PointType != TPointType::ptStarField) points.push_back(p->PointType);
    EXPECT_EQ(points, (std::vector<TPointType>{TPointType::ptSensorBuoy, TPointType::ptMinefield,
                                               TPointType::ptProbe}));

    // The unit's trip fields are there for every one of its orders, recomputed.
    size_t withTrips = 0;
    for (const auto& l : g->OrderList) withTrips += IntField(l, 1) == kFreighter && !GetField(l, 20).empty();
    EXPECT_EQ(withTrips, 19u);
}

// Player 3's recurring transfer of 40 Metals from system 20 to 30 is written as below.
TEST(OrdersFile, WritingTakesTheDescriptionOutAndKeepsTheTripValues) {
    auto g = LoadFixture();
    AddOrder(*g, okSystem, "XFER", kBelelia, "X Transfer 40 Metals to Y (Recurring)", "Metals", 1, 0, 0, 40,
             kCyrene);
    g->SelectUnit(kFreighter);
    AddOrder(*g, okUnit, "MOVE", kFreighter, "Lodestar Moving speed 2 to Vexhold", "", 10, 12, 0, 2);
    // A description that also occurs as the text does not take the text with it.
    AddOrder(*g, okEmpire, "PNOTE", 3, "Remember", "Remember");
    EXPECT_EQ(OrdersFileText(*g),
              "[GameStats]\r\nGame=5\r\nPlayer=3\r\nStarDate=310500\r\nViewerVersion=v3.7.5\r\n[Orders]\r\n"
              "0|20|0|3|XFER|1|0|0|40|30|Metals|0|0\r\n"
              "100|0|0|3|MOVE|10|12|0|2|0||0|0|120.00|2.00|12.00|120.00|2.00|12.00\r\n"
              "0|0|0|3|PNOTE|0|0|0|0|0|Remember|0|0\r\n"
              "[VwrEndBFile]\r\n");
}

TEST(OrdersFile, TripValuesInTheFileAreRecomputed) {
    auto g = LoadFixture();
    ReadOrdersFromBytes(*g, OrdersFile(FileLine(kFreighter, 0, 0, "MOVE", 10, 12, 0, 2, 0, "") +
                                       "|99.00|99.00|99.00|99.00|99.00|99.00|Old description\r\n"));
    ASSERT_EQ(g->OrderList.size(), 1u);
    EXPECT_EQ(OrderFileLine(g->OrderList[0]),
              "100|0|0|3|MOVE|10|12|0|2|0||0|0|120.00|2.00|12.00|120.00|2.00|12.00");
    EXPECT_EQ(GetField(g->OrderList[0], 14), "Lodestar Moving speed 2 to Vexhold");
}

TEST(OrdersFile, AnotherPlayersFileEndsTheReading) {
    auto g = LoadFixture();
    const OrdersReadResult r =
        ReadOrdersFromBytes(*g, OrdersFile(FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 5, 0, "") + "\r\n", 4));
    EXPECT_EQ(r.Messages, std::vector<std::string>{"B Turn File has Mis-Matched Player Number!"});
    EXPECT_FALSE(r.Complete);
    EXPECT_TRUE(g->OrderList.empty());
    EXPECT_FALSE(g->LoadingOrders);
    EXPECT_FALSE(g->OrdersModified);  // the file is not overwritten unless the player changes something
}

// A negative player on an empire order is no order anyone could give: it is left out, and the
// orders after it still count.
TEST(OrdersFile, ANegativeTargetPlayerLosesOnlyItsOwnLine) {
    auto g = LoadFixture();
    const std::string peace = FileLine(0, 0, 0, "PEACE", 0, 0, 0, 0, -5, "");
    const OrdersReadResult r = ReadOrdersFromBytes(
        *g, OrdersFile(peace + "\r\n" + FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 5, 0, "") + "\r\n"));
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Skipped, std::vector<std::string>{"line 7 (\"PEACE\" names player -5): " + peace});
    EXPECT_EQ(g->UnreadOrderLines, 1);
    EXPECT_EQ(Descriptions(*g), std::vector<std::string>{"Wait Until Hour: 5"});
}

TEST(OrdersFile, HeaderValuesSectionsAndLineEnds) {
    auto g = LoadFixture();
    // Game and StarDate are taken over; LF, CR and CR LF all end lines.
    ReadOrdersFromBytes(*g, "[GameStats]\nGame=6\rPlayer=3\r\nStarDate=310612\n[Orders]\r" +
                                FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 5, 0, "") + "\n");
    EXPECT_EQ(g->GameNum, 6);
    EXPECT_EQ(g->StarDate, 310612);
    EXPECT_EQ(g->OrderList.size(), 1u);
    // The next read goes on in the section the last one ended in.
    ReadOrdersFromBytes(*g, FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 6, 0, "") + "\r\n");
    EXPECT_EQ(Descriptions(*g), std::vector<std::string>{"Wait Until Hour: 6"});
    ReadOrdersFromBytes(*g, "[GameStats]\r\n" + FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 6, 0, "") + "\r\n");
    EXPECT_TRUE(g->OrderList.empty());
}

TEST(OrdersFile, ReadingTwiceDoesNotBookTwice) {
    auto g = LoadFixture();
    const std::string file = OrdersFile(FileLine(0, kBelelia, 0, "BLDFC", 0, 0, 0, 0, 0, "Farm") + "\r\n");
    ReadOrdersFromBytes(*g, file);
    const std::vector<TLedgerRec> first = g->TheLedger.Entries();
    ReadOrdersFromBytes(*g, file);
    size_t used = 0;
    for (const auto& e : g->TheLedger.Entries()) used += e.Action != laFree;
    size_t usedFirst = 0;
    for (const auto& e : first) usedFirst += e.Action != laFree;
    EXPECT_EQ(used, usedFirst);
}

TEST(OrdersFile, WritesOnlyChangedOrdersOfTheCurrentTurnAndNeverHalfAFile) {
    TempDir dir;
    const std::string path = (dir / "OV005D3105P03B.OVT").string();
    auto g = LoadFixture();
    AddOrder(*g, okSystem, "SWAIT", kCyrene, "Wait Until Hour: 5", "", 0, 0, 0, 5);
    OrdersWriteResult w = WriteOrdersFile(*g, path);
    ASSERT_TRUE(w.Written) << w.Message;
    EXPECT_FALSE(g->OrdersModified);
    const std::string written = ReadFile(path);

    // Read back unchanged: nothing to write.
    ReadOrdersFile(*g, path);
    WriteFile(path, "changed on disk");
    EXPECT_FALSE(WriteOrdersFile(*g, path).Written);
    EXPECT_EQ(ReadFile(path), "changed on disk");

    // A past turn is refused and the file left alone.
    g->OrdersModified = true;
    g->IsCurrentTurn = false;
    w = WriteOrdersFile(*g, path);
    EXPECT_FALSE(w.Written);
    EXPECT_EQ(w.Message, "This isn't the current turn. You can't submit it.");
    EXPECT_EQ(ReadFile(path), "changed on disk");

    // A write that fails says so, keeps what was there and the changes to write later, and
    // leaves no temporary file behind.
    g->IsCurrentTurn = true;
    const std::string inTheWay = (dir / "OV005D3106P03B.OVT").string();
    std::filesystem::create_directories(inTheWay + "/kept");
    for (const std::string& bad : {inTheWay, path + "/OV005D3105P03B.OVT", (dir / "none/x.OVT").string()}) {
        w = WriteOrdersFile(*g, bad);
        EXPECT_FALSE(w.Written) << bad;
        EXPECT_EQ(w.Message.rfind("Cannot write the orders file " + bad + ": ", 0), 0u) << w.Message;
        EXPECT_TRUE(g->OrdersModified);
    }
    EXPECT_TRUE(std::filesystem::is_directory(inTheWay + "/kept"));

    // The file changed on disk since it was read: not written over until it is read again.
    w = WriteOrdersFile(*g, path);
    EXPECT_FALSE(w.Written);
    EXPECT_TRUE(w.ChangedOnDisk);
    EXPECT_EQ(ReadFile(path), "changed on disk");
    std::filesystem::remove(path);
    ReadOrdersFile(*g, path);  // no file: the orders stay as they are
    g->OrdersModified = true;

    // Written again: the same bytes, and no temporary file left beside it (the lock file
    // stays).
    ASSERT_TRUE(WriteOrdersFile(*g, path).Written);
    EXPECT_EQ(ReadFile(path), written);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file() && !e.path().string().ends_with(".ovlock");
    EXPECT_EQ(files, 1u);
}

// The file is Windows-1252: what it cannot hold becomes "?"; reading turns it back into text.
TEST(OrdersFile, WindowsCodePageBothWays) {
    TempDir dir;
    const std::string path = (dir / "OV005D3105P03B.OVT").string();
    auto g = LoadFixture();
    AddOrder(*g, okEmpire, "PNOTE", 3, "Note",
             "Caf\xC3\xA9 \xE2\x82\xAC"
             "5 \xE2\x9C\x93");
    ASSERT_TRUE(WriteOrdersFile(*g, path).Written);
    EXPECT_NE(ReadFile(path).find("|Caf\xE9 \x80"
                                  "5 ?|"),
              std::string::npos);
    ReadOrdersFile(*g, path);
    EXPECT_EQ(GetField(g->OrderList.at(0), 11),
              "Caf\xC3\xA9 \xE2\x82\xAC"
              "5 ?");
}

// What the viewer wrote reads back into the same file, byte for byte.
TEST(OrdersFile, RewritingAFileTheViewerWroteGivesTheSameBytes) {
    TempDir dir;
    const std::string path = (dir / "OV005D3105P03B.OVT").string();
    auto g = LoadFixture();
    g->SelectUnit(kFreighter);
    AddOrder(*g, okUnit, "MOVE", kFreighter, "m", "", 20, 0, 0, 3);
    AddOrder(*g, okUnit, "JUMP", kFreighter, "j", "", 5, 5, 5, 0, kAlien);
    AddOrder(*g, okUnit, "LOAD", kFreighter, "l", "Food", 0, 1, 0, 5, kRunabout);
    AddOrder(*g, okUnit, "BLDMD", kFreighter, "b", "Shields");
    AddOrder(*g, okSystem, "XFER", kCyrene, "x", "Metals", 1, 1, 0, 7, kDunokan);
    AddOrder(*g, okSystem, "LINK", kCyrene, "x", "", 0, 0, 0, 0, kDunokan);
    AddOrder(*g, okLeader, "RPTTO", kGovernor, "r", "", 0, 0, 0, 0, kRunabout);
    AddOrder(*g, okEmpire, "MESAG", 3, "m", k51, 0, 0, 0, 0, 5);
    ASSERT_TRUE(WriteOrdersFile(*g, path).Written);
    const std::string first = ReadFile(path);

    auto again = LoadFixture();
    const OrdersReadResult r = ReadOrdersFile(*again, path);
    EXPECT_TRUE(r.Skipped.empty());
    again->OrdersModified = true;
    ASSERT_TRUE(WriteOrdersFile(*again, path).Written);
    EXPECT_EQ(ReadFile(path), first);
}

TEST(OrdersFile, TheTurnLoaderReadsTheOrdersBesideTheReport) {
    TempDir dir;
    const auto report = dir / "Turns/OV005D3105P03A.OVT";
    WriteFile(report, FixtureReport());
    WriteFile(dir / "Turns/OV005D3105P03B.OVT",
              OrdersFile(FileLine(0, kBelelia, 0, "BLDFC", 0, 0, 0, 0, 0, "Farm") + "\r\n" +
                         FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 5, "") + "\r\n" +
                         FileLine(0, 0, 0, "BREAK", 0, 0, 0, 0, -1, "") + "\r\n"));
    GameState g;
    g.Dirs.TurnsFolder = (dir / "Turns/").string();
    const LoadResult r = LoadTurnFile(g, report.string());
    ASSERT_TRUE(r.Complete);
    EXPECT_EQ(r.Messages,
              std::vector<std::string>{
                  "1 order line of the orders file OV005D3105P03B.OVT could not be read and was left out:\n\n"
                  "line 9 (\"BREAK\" names player -1): 0|0|0|3|BREAK|0|0|0|0|-1||0|0\n\n"
                  "Before your orders are saved over it, the file as it is will be kept as "
                  "OV005D3105P03B.OVT.original."});
    EXPECT_EQ(Descriptions(g),
              (std::vector<std::string>{"Build Farm Facility", "Peace Treaty Proposed By Kethari Dominion"}));
    EXPECT_TRUE(g.PendingTreatyReplies);
    EXPECT_EQ(g.TheLedger.LedgerBalance(g.StarDate, kBelelia, 0, g.Types.CTypeCredits), 100 - 80);
}

// What the object windows list for orders read from the file.
TEST(OrdersFile, RebuiltOrdersAsTheWindowsListThem) {
    auto g = LoadFixture();
    g->InProgressOrders.push_back(
        "100|0|0|3|INPRG|0|0|0|0|0|x|0|0|Order In Progress: Lodestar Build Shields Module");
    ReadOrdersFromBytes(*g,
                        OrdersFile(FileLine(kFreighter, 0, 0, "BLDMD", 0, 0, 0, 0, 0, "Shields") + "\r\n" +
                                   FileLine(kFreighter, 0, 0, "MOVE", 20, 0, 0, 5, 0, "") + "\r\n" +
                                   FileLine(0, kCyrene, 0, "XFER", 0, 0, 0, 4, kDunokan, "Food") + "\r\n" +
                                   FileLine(0, 0, kGovernor, "LWAIT", 0, 0, 0, 9, 0, "") + "\r\n" +
                                   FileLine(0, 0, 0, "TECH", 0, 0, 0, 9, 0, "") + "\r\n"));
    EXPECT_EQ(UnitOrderItems(*g, kFreighter, "\r").Text,
              "1|0|0|0|0|Order In Progress: Lodestar Build Shields\r"
              "2|0|0|0|0|Build Shields\r"
              "2|20|0|0|1|Moving speed 5 to Belelia\r");
    EXPECT_EQ(SystemOrderItems(*g, kCyrene, "\r").Text, "2|40|0|0|2|Transfer 4 Food to Dunokan\r");
    EXPECT_EQ(LeaderOrderItems(*g, kGovernor, "\r").Text, "2|0|0|0|3|Wait Until Hour: 9\r");
    EXPECT_EQ(EmpireOrderItems(*g, "\r").Text, "2|0|0|0|4|Invest 9 Credits in Technology Research\r");
}

// A file far larger than any orders file is not read; the orders stay as they were.
TEST(OrdersFile, AnOversizedFileIsRefused) {
    TempDir dir;
    const std::string path = (dir / "OV005D3105P03B.OVT").string();
    std::string big = OrdersFile("");
    while (big.size() <= kMaxOrdersFileBytes)
        big += FileLine(0, kCyrene, 0, "SNOTE", 0, 0, 0, 1, 0, "x") + "\r\n";
    WriteFile(path, big);
    auto g = LoadFixture();
    AddOrder(*g, okSystem, "SWAIT", kCyrene, "Wait Until Hour: 5", "", 0, 0, 0, 5);
    const OrdersReadResult r = ReadOrdersFile(*g, path);
    EXPECT_EQ(r.Messages, std::vector<std::string>{"The orders file " + path +
                                                   " is too large to be an orders file; it was not read."});
    EXPECT_EQ(g->OrderList.size(), 1u);
    EXPECT_TRUE(g->OrdersModified);
    // Saving over it keeps it whole first.
    ASSERT_TRUE(WriteOrdersFile(*g, path).Written);
    EXPECT_EQ(ReadFile(path + ".original"), big);
}

// Order lines the reader cannot take are never lost without a word: the player is told how many
// (the first few shown), and the file is kept as it was, once, before a save drops them.
TEST(OrdersFile, UnreadLinesAreReportedAndTheOriginalIsKeptBeforeASave) {
    TempDir dir;
    const auto report = dir / "Turns/OV005D3105P03A.OVT";
    const std::string orders = (dir / "Turns/OV005D3105P03B.OVT").string();
    WriteFile(report, FixtureReport());
    const std::vector<std::string> bad = {
        FileLine(0, kCyrene, 0, "BL#FC", 0, 0, 0, 0, 0, "Farm"),      // damaged code
        FileLine(kRunabout, 0, 0, "PSTUR", 0, 0, 0, 0, 7, ""),        // posture out of range
        FileLine(0, kCyrene, 0, "XFER", 0, 0, 0, 4, 987654, "Food"),  // transfer to no system
        FileLine(0, 0, 0, "TECH", 0, 0, 0, 0, 0, ""),                 // nothing to invest
        FileLine(0, 0, kGovernor, "TRAIN", 0, 0, 0, 0, 0, ""),        // no skill
        FileLine(0, 424242, 0, "BLDFC", 0, 0, 0, 0, 0, "Farm"),       // no such system
    };
    std::string body = FileLine(0, kBelelia, 0, "BLDFC", 0, 0, 0, 0, 0, "Farm") + "\r\n";
    for (const auto& l : bad) body += l + "\r\n";
    const std::string original = OrdersFile(body);
    WriteFile(orders, original);

    GameState g;
    g.Dirs.TurnsFolder = (dir / "Turns/").string();
    LoadResult r = LoadTurnFile(g, report.string());
    ASSERT_TRUE(r.Complete);
    EXPECT_EQ(r.SkippedOrderLines.size(), bad.size());
    ASSERT_EQ(r.Messages.size(), 1u);
    const std::string& m = r.Messages[0];
    EXPECT_EQ(m.rfind("6 order lines of the orders file OV005D3105P03B.OVT could not be read and were left "
                      "out:\n\nline 8 (",
                      0),
              0u)
        << m;
    EXPECT_NE(m.find(bad[4]), std::string::npos) << m;  // the first five are shown
    EXPECT_EQ(m.find(bad[5]), std::string::npos) << m;
    EXPECT_NE(
        m.find("\n(and 1 more)\n\nBefore your orders are saved over it, the file as it is will be kept as "
               "OV005D3105P03B.OVT.original."),
        std::string::npos)
        << m;
    // Reading makes no copy: only a save does, and says so.
    EXPECT_FALSE(std::filesystem::exists(orders + ".original"));

    // The save keeps the file, then drops the lines.
    ASSERT_TRUE(AddOrder(g, okSystem, "SWAIT", kCyrene, "Wait Until Hour: 5", "", 0, 0, 0, 5).Done);
    OrdersWriteResult w = WriteOrdersFile(g, orders);
    ASSERT_TRUE(w.Written) << w.Message;
    EXPECT_EQ(w.KeptAs, orders + ".original");
    EXPECT_EQ(ReadFile(orders + ".original"), original);
    EXPECT_EQ(ReadFile(orders).find("BL#FC"), std::string::npos);

    // The same unread lines again: the copy that holds them is named, no new one is made. New
    // unread lines get the next numbered copy; no copy is ever replaced.
    struct Later {
        std::string body;
        std::string keptAs;  // suffix of the copy the save names
        bool made;           // a new copy
    };
    const std::string new1 = FileLine(0, kCyrene, 0, "NEW1", 0, 0, 0, 0, 0, "");
    const std::string new2 = FileLine(0, kCyrene, 0, "NEW2", 0, 0, 0, 0, 0, "");
    const std::vector<Later> later = {
        {bad[0] + "\r\n" + bad[1] + "\r\n", ".original", false},
        {new1 + "\r\n", ".original.2", true},
        {new2 + "\r\n" + bad[0] + "\r\n", ".original.3", true},
        {new1 + "\r\n", ".original.2", false},
    };
    for (const Later& l : later) {
        SCOPED_TRACE(l.keptAs);
        const std::string file = OrdersFile(l.body);
        WriteFile(orders, file);
        r = LoadTurnFile(g, report.string());
        ASSERT_FALSE(r.SkippedOrderLines.empty());
        const std::string name = "OV005D3105P03B.OVT" + l.keptAs;
        EXPECT_NE(
            r.Messages.back().find(l.made ? "will be kept as " + name : "These lines are kept in " + name),
            std::string::npos)
            << r.Messages.back();
        g.OrdersModified = true;
        w = WriteOrdersFile(g, orders);
        ASSERT_TRUE(w.Written) << w.Message;
        EXPECT_EQ(w.KeptAs, orders + l.keptAs);
        if (l.made) {
            EXPECT_EQ(ReadFile(orders + l.keptAs), file);
        }
    }
    EXPECT_EQ(ReadFile(orders + ".original"), original);
    EXPECT_FALSE(std::filesystem::exists(orders + ".original.4"));

    // A clean file makes no copy and no message.
    TempDir clean;
    WriteFile(clean / "Turns/OV005D3105P03A.OVT", FixtureReport());
    WriteFile(clean / "Turns/OV005D3105P03B.OVT", OrdersFile(body.substr(0, body.find("\r\n") + 2)));
    GameState c;
    c.Dirs.TurnsFolder = (clean / "Turns/").string();
    EXPECT_TRUE(LoadTurnFile(c, (clean / "Turns/OV005D3105P03A.OVT").string()).Messages.empty());
    c.OrdersModified = true;
    ASSERT_TRUE(WriteOrdersFile(c, (clean / "Turns/OV005D3105P03B.OVT").string()).Written);
    EXPECT_FALSE(std::filesystem::exists(clean / "Turns/OV005D3105P03B.OVT.original"));
}

// Another player's file ends the reading: the order lines after that point count as unread too,
// so the file is kept before the player's own orders replace it.
TEST(OrdersFile, LinesAfterTheReadingEndedCountAsUnread) {
    TempDir dir;
    const std::string path = (dir / "OV005D3105P03B.OVT").string();
    const std::string other = "[GameStats]\r\nGame=5\r\nPlayer=4\r\nStarDate=310500\r\n[Orders]\r\n" +
                              FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 5, 0, "") + "\r\n[VwrEndBFile]\r\n";
    WriteFile(path, other);
    auto g = LoadFixture();
    const OrdersReadResult r = ReadOrdersFile(*g, path);
    EXPECT_FALSE(r.Complete);
    ASSERT_EQ(r.Skipped.size(), 1u);
    EXPECT_EQ(r.Skipped[0].rfind("line 6 (not read: the reading ended at line 3): ", 0), 0u) << r.Skipped[0];
    EXPECT_EQ(r.Messages.front(), kPlayerMismatch);
    g->OrdersModified = true;
    ASSERT_TRUE(WriteOrdersFile(*g, path).Written);
    EXPECT_EQ(ReadFile(path + ".original"), other);
}

// An orders file that is there but cannot be reached is not "no orders": the player is told
// why, and a save never replaces it unkept.
TEST(OrdersFile, AFileOutOfReachIsReportedAndNotWrittenOver) {
    TempDir dir;
    const auto path = dir / "OV005D3105P03B.OVT";
    std::filesystem::create_symlink("OV005D3105P03B.OVT", path);  // a link to itself
    auto g = LoadFixture();
    const OrdersReadResult r = ReadOrdersFile(*g, path.string());
    EXPECT_TRUE(r.Found);
    EXPECT_FALSE(r.Complete);
    ASSERT_EQ(r.Messages.size(), 1u);
    EXPECT_EQ(r.Messages[0],
              "Cannot read the orders file " + path.string() + ": Too many levels of symbolic links");
    ASSERT_TRUE(AddOrder(*g, okSystem, "SWAIT", kCyrene, "Wait Until Hour: 5", "", 0, 0, 0, 5).Done);
    const OrdersWriteResult w = WriteOrdersFile(*g, path.string());
    EXPECT_FALSE(w.Written);
    EXPECT_NE(w.Message.find("could not be kept as it was (Too many levels of symbolic links)"),
              std::string::npos)
        << w.Message;
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(g->OrdersModified);
}

// Every text that goes into an order line reads back from the file as it was given: a section
// header inside it is text, and what the file's code page cannot carry is made what the file
// gives back before the order is added, so that the order shown is the order sent.
TEST(OrdersFile, TypedTextReadsBackAsTheOrderWasGiven) {
    struct Case {
        std::string typed;
        std::string kept;  // the order's text
    };
    const std::vector<Case> cases = {
        {"see [GameStats] below", "see [GameStats] below"},
        {"[GameStats]", "[GameStats]"},
        {" [Orders] ", "[Orders]"},
        {"[VwrEndBFile]", "[VwrEndBFile]"},
        {"\xEF\xBB\xBF[Orders]", "?[Orders]"},
        {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"tick \xE2\x9C\x93", "tick ?"},
        // Its Windows-1252 bytes would read as UTF-8 "é": it becomes that at once.
        {"\xC3\x83\xC2\xA9", "\xC3\xA9"},
        {"two\r\nlines", "two  lines"},
    };
    TempDir dir;
    const std::string path = (dir / "OV005D3105P03B.OVT").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto g = LoadFixture();
        for (const char* code : {"PNOTE", "MESAG", "DESCR"}) {
            OrderRequest r;
            r.Kind = okEmpire;
            r.Code = code;
            r.Text = c.typed;
            ASSERT_TRUE(GiveOrder(*g, r).Done);
            EXPECT_EQ(GetField(g->OrderList.back(), ofText), c.kept);
        }
        ASSERT_TRUE(AddOrder(*g, okSystem, "SWAIT", kCyrene, "Wait Until Hour: 5", "", 0, 0, 0, 5).Done);
        ASSERT_TRUE(WriteOrdersFile(*g, path).Written);
        auto again = LoadFixture();
        const OrdersReadResult read = ReadOrdersFile(*again, path);
        EXPECT_TRUE(read.Skipped.empty());
        EXPECT_EQ(again->OrderList, g->OrderList);
        std::filesystem::remove(path);
    }
}

// A section header counts only on a line of its own, blanks and a byte-order mark around it
// aside; inside an order's text it is text, and the orders after it are read.
TEST(OrdersFile, AHeaderCountsOnlyOnItsOwnLine) {
    auto g = LoadFixture();
    const std::string file =
        "\xEF\xBB\xBF[GameStats]\r\nGame=5\r\nPlayer=3\r\nStarDate=310500\r\n  [Orders]\t\r\n" +
        FileLine(0, 0, 0, "MESAG", 0, 0, 0, 0, 0, "see [GameStats] below") + "\r\n" +
        FileLine(0, kCyrene, 0, "SNOTE", 0, 0, 0, 0, 0, "[Orders] [VwrEndBFile]") + "\r\n" +
        FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 5, 0, "") + "\r\n[VwrEndBFile]\r\n";
    const OrdersReadResult r = ReadOrdersFromBytes(*g, file);
    EXPECT_TRUE(r.Complete);
    EXPECT_TRUE(r.Skipped.empty());
    EXPECT_EQ(Descriptions(*g),
              (std::vector<std::string>{"Message to All Players: \"see [GameStats] below\"",
                                        "Note: [Orders] [VwrEndBFile]", "Wait Until Hour: 5"}));
}

// A save never overwrites orders it has not read: when another program changed the file since
// it was read, the save is refused naming the file, the orders in memory stay, and once the
// file is read again the next save goes through.
TEST(OrdersFile, ASaveAfterAnOutsideChangeIsRefusedAndTheOrdersStay) {
    TempDir dir;
    const std::string path = (dir / "OV005D3105P03B.OVT").string();
    WriteFile(path, OrdersFile(FileLine(0, kCyrene, 0, "SWAIT", 0, 0, 0, 5, 0, "") + "\r\n"));
    auto mine = LoadFixture();
    auto theirs = LoadFixture();
    ReadOrdersFile(*mine, path);
    ReadOrdersFile(*theirs, path);
    ASSERT_TRUE(AddOrder(*theirs, okSystem, "SWAIT", kBelelia, "Wait Until Hour: 7", "", 0, 0, 0, 7).Done);
    ASSERT_TRUE(WriteOrdersFile(*theirs, path).Written);
    const std::string outside = ReadFile(path);

    ASSERT_TRUE(AddOrder(*mine, okSystem, "SWAIT", kDunokan, "Wait Until Hour: 9", "", 0, 0, 0, 9).Done);
    const std::vector<std::string> orders = mine->OrderList;
    const OrdersWriteResult w = WriteOrdersFile(*mine, path);
    EXPECT_FALSE(w.Written);
    EXPECT_TRUE(w.ChangedOnDisk);
    EXPECT_NE(w.Message.find("The orders file " + path + " was changed by another program"),
              std::string::npos)
        << w.Message;
    EXPECT_EQ(ReadFile(path), outside);
    EXPECT_EQ(mine->OrderList, orders);
    EXPECT_TRUE(mine->OrdersModified);

    // A file that appeared after the read (none was there) counts as a change too.
    TempDir other;
    const std::string fresh = (other / "OV005D3105P03B.OVT").string();
    auto first = LoadFixture();
    ReadOrdersFile(*first, fresh);
    WriteFile(fresh, OrdersFile(""));
    ASSERT_TRUE(AddOrder(*first, okSystem, "SWAIT", kDunokan, "Wait Until Hour: 9", "", 0, 0, 0, 9).Done);
    EXPECT_TRUE(WriteOrdersFile(*first, fresh).ChangedOnDisk);

    // Read again, the other program's order is there and the next save keeps it.
    ReadOrdersFile(*mine, path);
    ASSERT_TRUE(AddOrder(*mine, okSystem, "SWAIT", kDunokan, "Wait Until Hour: 9", "", 0, 0, 0, 9).Done);
    ASSERT_TRUE(WriteOrdersFile(*mine, path).Written);
    EXPECT_NE(ReadFile(path).find("|SWAIT|0|0|0|7|"), std::string::npos);
    EXPECT_NE(ReadFile(path).find("|SWAIT|0|0|0|9|"), std::string::npos);
}
