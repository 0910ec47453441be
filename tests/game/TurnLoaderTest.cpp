#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "game/Colors.h"
#include "game/Fields.h"
#include "session/TurnLoader.h"

using namespace ov;

namespace {

struct Loaded {
    GameState g;
    LoadResult r;
};

// Loads a report made of the given sections between a matching [GameStats] and the end mark.
std::unique_ptr<Loaded> LoadBody(const std::string& body, int game = 5, int player = 3) {
    auto l = std::make_unique<Loaded>();
    l->g.GameNum = game;
    l->g.PlayerNum = player;
    l->r = LoadTurnFromBytes(
        l->g, "[GameStats]\r\nGame=5\r\nPlayer=3\r\nStarDate=310512\r\n" + body + "\r\n[SrvEndAFile]\r\n");
    return l;
}

const TLoc3D* FirstPoint(const GameState& g, TPointType t) {
    for (const auto& p : g.Map.FPoints)
        if (p->PointType == t) return p.get();
    return nullptr;
}

}  // namespace

TEST(TurnLoader, IncompleteAndMismatchedFiles) {
    GameState g;
    g.GameNum = 5;
    g.PlayerNum = 3;
    LoadResult r = LoadTurnFromBytes(g, "");
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(r.Messages, std::vector<std::string>{"\"A\" File Improperly Terminated"});

    r = LoadTurnFromBytes(g, "[GameStats]\nGame=6\nPlayer=4\n[Systems]\n3|0|0|0|1|S|1|||7\n");
    EXPECT_EQ(r.Messages, (std::vector<std::string>{"Game Number Mismatch!", "Player Number Mismatch!",
                                                    "\"A\" File Improperly Terminated"}));
    // Said once however often the report repeats it.
    r = LoadTurnFromBytes(g, "[GameStats]\nGame=6\nPlayer=4\nGame=7\nPlayer=3\nPlayer=2\n[SrvEndAFile]\n");
    EXPECT_EQ(r.Messages, (std::vector<std::string>{"Game Number Mismatch!", "Player Number Mismatch!"}));
    EXPECT_TRUE(g.SystemList.empty());
    EXPECT_TRUE(g.Map.FSystems.empty());

    r = LoadTurn(g, "/nonexistent/OV005D3105P03A.OVT");
    EXPECT_FALSE(r.Found);

    // A report that is there but out of reach says why, not "no such file".
    ovtest::TempDir tmp;
    const auto loop = tmp / "OV005D3105P03A.OVT";
    std::filesystem::create_symlink(loop.filename(), loop);
    r = LoadTurn(g, loop.string());
    EXPECT_TRUE(r.Found);
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(r.Messages, std::vector<std::string>{"Cannot read the turn report " + loop.string() +
                                                   ": Too many levels of symbolic links"});
}

// The state keeps the last report's bytes for the next read: a shorter report read after a
// longer one is read to its own end and no further, and the longer one again reads whole.
TEST(TurnLoader, ReportsReadOneAfterAnotherAreEachReadWhole) {
    ovtest::TempDir tmp;
    const auto report = [](int systems) {
        std::string s = "[GameStats]\nGame=5\nPlayer=3\nStarDate=310512\n[Systems]\n";
        for (int i = 1; i <= systems; ++i)
            s += "3|" + std::to_string(i) + "|0|0|1|System " + std::to_string(i) + "|1|||" +
                 std::to_string(i) + "\n";
        return s + "[SrvEndAFile]\n";
    };
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(tmp / name, std::ios::binary) << text;
        return (tmp / name).string();
    };
    const std::string longer = write("OV005D3105P03A.OVT", report(3000)),
                      shorter = write("OV005D3106P03A.OVT", report(2));
    GameState g;
    g.GameNum = 5;
    g.PlayerNum = 3;
    for (const auto& [path, systems] : {std::pair{longer, 3000}, {shorter, 2}, {longer, 3000}}) {
        const LoadResult r = LoadTurn(g, path);
        EXPECT_TRUE(r.Complete) << path;
        EXPECT_TRUE(r.Messages.empty()) << path;
        EXPECT_EQ(g.SystemList.size(), static_cast<size_t>(systems)) << path;
    }
}

// Every list, map object and window entry that records of any section leave behind.
size_t RecordsLeft(const GameState& g) {
    size_t n = g.Map.FSystems.size() + g.Map.FUnits.size() + g.Map.FMarkers.size() + g.Map.FLines.size() +
               g.Map.FPoints.size() + g.InProgressOrders.size() + g.TheLedger.Count();
    for (const RecordList* list :
         {&g.SystemList, &g.UnitList, &g.LeaderList, &g.FacilityList, &g.ModuleList, &g.ProductionList,
          &g.StockpileList, &g.UnitTypeList, &g.SkillTypeList, &g.FacilityTypeList, &g.ModuleTypeList,
          &g.CommodityTypeList, &g.MissionTypeList, &g.SensorLogList, &g.ResultList, &g.ReplayList,
          &g.PlayerList})
        n += list->size();
    for (const VPSeries& s : g.PlayerWindow.Series) n += s.Points.size();
    return n;
}

TEST(TurnLoader, BlankLinesAreNoRecords) {
    // The blank lines come after one system owned by 3 and one owned by nobody, so that a blank
    // empire line would find systems to label.
    for (const char* header :
         {"[Systems]", "[Units]", "[Leaders]", "[Facilities]", "[Modules]", "[Production]", "[Stockpile]",
          "[UnitTypes]", "[SkillTypes]", "[FacilityTypes]", "[ModuleTypes]", "[CommodityTypes]",
          "[MissionTypes]", "[SensorLogs]", "[Results]", "[Replays]", "[Empires]", "[Players]",
          "[VictoryPoints]"}) {
        SCOPED_TRACE(header);
        const std::string before = "[Systems]\n3|1|1|1|1|A|1|||7\n0|5|5|5|1|B|1|||8\n";
        auto plain = LoadBody(before);
        auto l = LoadBody(before + header + "\n\n \t\r\n\r\r\n" + std::string(3, '\x01') + "\n\n");
        ASSERT_TRUE(l->r.Complete);
        EXPECT_TRUE(l->r.Messages.empty());
        const bool systems = std::string_view(header) == "[Systems]";
        EXPECT_EQ(RecordsLeft(l->g), RecordsLeft(plain->g) - (systems ? 4 : 0));  // 2 map systems, 2 records
        EXPECT_EQ(l->g.Lists.cmbGotoSystem.size(), 3u);  // a repeated [Systems] leaves the go-to entries
        EXPECT_EQ(l->g.Lists.cbPlayerNames.size(), 1u);
    }
    // A report of blank lines alone.
    auto l = LoadBody("[Systems]\n" + std::string(300000, '\n'));
    EXPECT_EQ(l->g.SystemList.size(), 0u);
    EXPECT_EQ(l->g.Map.FSystems.size(), 0u);
    EXPECT_EQ(l->g.Lists.cmbGotoSystem.size(), 1u);
}

std::string Repeat(std::string_view line, size_t n) {
    std::string s;
    s.reserve(line.size() * n);
    for (size_t i = 0; i < n; ++i) s += line;
    return s;
}

std::string TooMany(const std::string& what, size_t max) {
    return "This turn holds more " + what + " than the viewer can show; only the first " +
           std::to_string(max) + " were read.";
}

TEST(TurnLoader, RecordsPastALimitAreLeftOutWithOneMessage) {
    struct Case {
        std::string body;
        size_t (*kept)(const GameState&);
        size_t expected;
        std::string what;
        size_t max;
    };
    const Case cases[] = {
        {"[Units]\n" + Repeat("3|1|1|1|1|U|0|5|1|1|c|9\n", kMaxUnitRecords + 2),
         [](const GameState& g) {
             return g.Map.FUnits.size() + g.UnitList.size() + g.Lists.cmbGotoUnit.size();
         },
         2 * kMaxUnitRecords + kMaxUnitRecords + 1, "units", kMaxUnitRecords},
        // A repeated header starts the list afresh, but the count of units read goes on.
        {"[Units]\n" + Repeat("x\n", 30000) + "[Units]\n" + Repeat("x\n", 30000),
         [](const GameState& g) { return g.UnitList.size(); }, kMaxUnitRecords - 30000, "units",
         kMaxUnitRecords},
        {"[SkillTypes]\n" + Repeat("1|Pilot\n", kMaxTableRecords + 1),
         [](const GameState& g) { return g.SkillTypeList.size() + g.Lists.cbSkillTypes.size(); },
         2 * kMaxTableRecords, "skill types", kMaxTableRecords},
        {"[VictoryPoints]\n" + Repeat("3105|7\n", kMaxTableRecords + 1),
         [](const GameState& g) { return g.PlayerWindow.Series[0].Points.size(); }, kMaxTableRecords,
         "victory point lines", kMaxTableRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = LoadBody(c.body);
        ASSERT_TRUE(l->r.Complete);
        EXPECT_EQ(c.kept(l->g), c.expected);
        EXPECT_EQ(l->r.Messages, std::vector<std::string>{TooMany(c.what, c.max)});
    }

    // One kind past its limit, then the turn past the limit of all records.
    auto l = LoadBody("[Facilities]\n" + Repeat("x\n", kMaxDetailRecords + 1) + "[Modules]\n" +
                      Repeat("x\n", kMaxDetailRecords) + "[Production]\n" + Repeat("x\n", kMaxDetailRecords) +
                      "[Replays]\n" + Repeat("x\n", kMaxDetailRecords));
    ASSERT_TRUE(l->r.Complete);
    const GameState& g = l->g;
    EXPECT_EQ(g.FacilityList.size() + g.ModuleList.size() + g.ProductionList.size() + g.ReplayList.size(),
              kMaxTurnRecords);
    EXPECT_EQ(l->r.Messages, (std::vector<std::string>{TooMany("facilities", kMaxDetailRecords),
                                                       TooMany("records", kMaxTurnRecords)}));
}

// A header counts only on a line of its own (blanks and a byte-order mark around it aside):
// another empire's message naming a section is a result like any other, and the systems stay.
TEST(TurnLoader, AHeaderCountsOnlyOnItsOwnLineAndTheEndMarkKeepsReading) {
    auto l = LoadBody(
        "\xEF\xBB\xBF[Systems]\n3|10|0|0|2|Own|3|||7|0\n"
        "[Results]\n0|0|0|0|0|0|0|1|see [Systems] below|1|1\n0|0|0|0|0|0|0|1|[Units]|1|1\n"
        "  [Units]\t\n3|1|2|3|2|Ship|0|5|10|1|c|100\n"
        "[SrvEndAFile]\n3|1|2|3|2|Late|0|5|10|1|c|101");
    ASSERT_TRUE(l->r.Complete);
    ASSERT_EQ(l->g.SystemList.size(), 1u);
    EXPECT_EQ(l->g.GetSystemField(7, 6), "Own");
    ASSERT_EQ(l->g.ResultList.size(), 2u);
    EXPECT_EQ(GetField(l->g.ResultList[0], 9), "see [Systems] below");
    ASSERT_EQ(l->g.UnitList.size(), 2u);
    EXPECT_EQ(l->g.GetUnitField(101, 6), "Late");
    EXPECT_EQ(l->g.Map.FUnits.size(), 2u);
}

TEST(TurnLoader, SystemsOnTheMap) {
    auto l = LoadBody(
        "[Systems]\n3|10|0|0|2|Own|3|||7|0\n5|20|0|0|2|Foe|3|||8|0\n0|30|0|0|2|Free|3|||9|0\n"
        "0|40|0|0|2|Cloud|6|||10|0\n3|50|0|0|2|Odd|12|||11|0\n3|60|0|0|2|Cap|1||1|12|0");
    const GameState& g = l->g;
    ASSERT_EQ(g.Map.FSystems.size(), 6u);  // index i pairs with line i
    struct Want {
        TPointType type;
        TColor color;
        int player;
    } want[] = {{TPointType::ptSystem, clr::Yellow, 3}, {TPointType::ptSystem, clr::Red, 5},
                {TPointType::ptSystem, clr::White, 0},  {TPointType::ptNebula, clr::White, 0},
                {TPointType::ptNone, clr::White, 3},    {TPointType::ptSystem, clr::Yellow, 3}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(g.Map.FSystems[i]->PointType, want[i].type) << i;
        EXPECT_EQ(g.Map.FSystems[i]->Color, want[i].color) << i;
        EXPECT_EQ(g.Map.FSystems[i]->Player, want[i].player) << i;
    }
    EXPECT_EQ(g.Map.FindSystemRecByID(11), -1);  // stored and listed, never drawn or found
    EXPECT_EQ(g.GetSystemField(11, 6), "Odd");
    EXPECT_EQ(g.Lists.cmbGotoSystem.size(), 7u);
    EXPECT_EQ(g.CapitalSID, 12);
    // Bounds come from own and unowned systems only: 10..60 without the foe at 20 changing them.
    EXPECT_EQ(g.Map.FMin.X, 10);
    EXPECT_EQ(g.Map.FMax.X, 60);
}

// A 60 MB line of "|" once took 1.2 GB while loading: every one of its empty fields was split
// off, though no record is read past its 17th field. Fields after those change nothing.
TEST(TurnLoader, FieldsPastTheLastOneReadChangeNothing) {
    const std::string many(100000, '|');
    auto l =
        LoadBody("[Systems]\n3|10|0|0|2|Own|3||1|7|0" + many + "\n[Units]\n3|10|0|0|2|Ship|0|5|10|1|c|100" +
                 many + "\n[VictoryPoints]\n3105|1|2|3|4|5|6|7|8|9|10|11" + many + "7");
    ASSERT_TRUE(l->r.Complete);
    const GameState& g = l->g;
    ASSERT_EQ(g.Map.FSystems.size(), 1u);
    EXPECT_EQ(g.Map.FSystems[0]->Text, "Own");
    EXPECT_EQ(g.CapitalSID, 7);
    ASSERT_EQ(g.Map.FUnits.size(), 1u);
    EXPECT_EQ(g.Map.FUnits[0]->SystemHere, 0);
    EXPECT_EQ(g.GetUnitField(100, 6), "Ship");
    // All eleven series get their point; the field far out is no twelfth player.
    for (const VPSeries& s : g.PlayerWindow.Series) EXPECT_EQ(s.Points.size(), 1u);
    EXPECT_EQ(g.PlayerWindow.Series[10].Points[0].second, 11);
}

TEST(TurnLoader, UnitsLeadersAndSystemHere) {
    auto l = LoadBody(
        "[Systems]\n3|5|5|5|1|First|1|||7\n3|5|5|5|1|Second|1|||8\n"
        "[Units]\n3|5|5|5|2|Ship|0|5|10|1|c|100\n3|6|6|6|11|Buoy|0|0|10|1|c|101\n3|6|6|6|12|Mines|0|1|10|1|c|"
        "102\n"
        "[Leaders]\n3|500|7|0|Kirk|90|1|Command|1|3\n3|501|0|101|Spock|100|2|?|6|5\n3|502|0|999|Lost|100|1|?|"
        "0|3");
    const GameState& g = l->g;
    EXPECT_EQ(g.Map.FUnits[0]->SystemHere, 1);  // the later of two systems at the place
    EXPECT_EQ(g.Map.FUnits[1]->SystemHere, -1);
    EXPECT_EQ(g.Map.FUnits[2]->PointType, TPointType::ptMinefield);
    EXPECT_TRUE(g.Map.FUnits[1]->IsDataBitSet(dbDestroyed));  // no hits left
    EXPECT_FALSE(g.Map.FUnits[0]->IsDataBitSet(dbDestroyed));
    EXPECT_EQ(g.Lists.cmbGotoUnit.Strings(), (std::vector<std::string>{"", "Ship|5|5|5"}));
    ASSERT_EQ(g.Map.FMarkers.size(), 3u);
    EXPECT_EQ(g.Map.FMarkers[0]->Text, "Kirk (Captain)");
    EXPECT_EQ(g.Map.FMarkers[1]->Text, "Spock (Scientist)");
    EXPECT_EQ(g.Map.FMarkers[1]->X, 6);  // aboard unit 101
    EXPECT_EQ(g.Map.FMarkers[2]->X, 0);  // unknown unit: the origin
    EXPECT_EQ(g.Map.FMarkers[0]->Player, 3);
}

TEST(TurnLoader, StockpilesPostOpeningBalances) {
    auto l = LoadBody(
        "[Systems]\n3|5|5|5|1|Home|1|||7\n[Stockpile]\n3|0|7|0|1|10.5\n3|0|7|0|1|11.5|1\n3|0|0|100|2|abc\n"
        "3|0|7|100|1|1");
    const GameState& g = l->g;
    ASSERT_EQ(g.TheLedger.Count(), 5u);
    EXPECT_EQ(g.TheLedger[0].Amount, 10);
    EXPECT_EQ(g.TheLedger[1].Amount, 12);
    EXPECT_EQ(g.TheLedger[2].DstUID, 100);
    EXPECT_EQ(g.TheLedger[2].Amount, 0);
    EXPECT_EQ(g.TheLedger[3].DstSID, 7);  // both a system and a unit: two entries
    EXPECT_EQ(g.TheLedger[4].DstUID, 100);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g.TheLedger[i].Action, laStartingBalance);
        EXPECT_EQ(g.TheLedger[i].Text2, "Starting Balance");
        EXPECT_EQ(g.TheLedger[i].OrderRec, -1);
    }
    ASSERT_EQ(g.Map.FMarkers.size(), 1u);
    EXPECT_EQ(g.Map.FMarkers[0]->Text, "Artifact");
}

TEST(TurnLoader, ResultsMarkersProbesAndOrdersInProgress) {
    auto l = LoadBody(
        "[Systems]\n3|5|5|5|1|Home|1|||7\n[CommodityTypes]\n2|Metals\n[Results]\n"
        "310512|7|0|0|1|2|3|1|Order In Progress: shipment of 25 Metals from Sol (12 Hrs Left)|6|2|0|0|1\n"
        "310512|7|0|0|0|0|0|1|Order In Progress: shipment of 5 Metals (3 Hrs Left) from far|6|2|0|0|0\n"
        "310512|0|9|0|0|0|0|1|Order In Progress: Move Unit to Sol|3|2|0|0|1\n"
        "310512|0|0|0|1|2|3|1|Marker - look here|9|1\n"
        "310512|0|0|0|0|0|0|1|Marker - nowhere|9|1\n"
        "310512|0|0|0|0|0|0|1|PROBE LAUNCH Order Complete: 12/-40/7|3|1\n"
        "310512|0|0|0|0|0|0|1|Message From Vega|1|1");
    const GameState& g = l->g;
    EXPECT_EQ(g.ResultList.size(), 7u);
    EXPECT_TRUE(g.HasNewMessages);
    ASSERT_EQ(g.InProgressOrders.size(), 2u);
    EXPECT_EQ(g.InProgressOrders[0],
              "0|7|0|3|INPRG|1|2|3|0|0|Order In Progress: shipment of 25 Metals from Sol (12 Hrs Left)|0|0|"
              "Order In Progress: shipment of 25 Metals from Sol (12 Hrs Left)");
    ASSERT_EQ(g.TheLedger.Count(), 2u);
    const TLedgerRec& a = g.TheLedger[0];
    EXPECT_EQ(a.Action, laTransfer);
    EXPECT_EQ(a.Amount, 25);
    EXPECT_EQ(a.CTypeID, 2);
    EXPECT_EQ(a.DstSID, 7);
    EXPECT_EQ(a.StarDate, 310512 + 12);
    EXPECT_EQ(a.Text2, "Transfer from Sol");
    EXPECT_EQ(a.Text1, "Transfer to Home");
    EXPECT_EQ(g.TheLedger[1].Text2, "Transfer from prior turn");
    EXPECT_EQ(g.TheLedger[1].StarDate, 310512 + 3);
    ASSERT_EQ(g.Map.FMarkers.size(), 1u);
    EXPECT_EQ(g.Map.FMarkers[0]->Text, "look here");
    const TLoc3D* probe = FirstPoint(g, TPointType::ptOldProbe);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ((Place3{probe->X, probe->Y, probe->Z}), (Place3{12, -40, 7}));
}

TEST(TurnLoader, SensorLogsByAge) {
    auto l = LoadBody(
        "[SensorLogs]\n310412|1|1|1|0|0|0|100|0|1\n310362|1|1|1|0|0|0|100|0|1\n"
        "310212|1|1|1|0|0|0|100|0|1\n310211|1|1|1|0|0|0|100|0|1\n310500|2|2|2|0|0|0|101|0|2");
    const GameState& g = l->g;
    std::vector<TColor> colors;
    for (const auto& line : g.Map.FLines)
        if (line->LineType == TLineType::BreadcrumbLine) colors.push_back(line->Color);
    EXPECT_EQ(colors, (std::vector<TColor>{0x808080, 0x606060, 0x404040, 0x303030}));
    EXPECT_NE(FirstPoint(g, TPointType::ptSpottedShip), nullptr);
}

TEST(TurnLoader, TypeListsPlayersEmpiresAndVictoryPoints) {
    auto l = LoadBody(
        "[Systems]\n3|10|0|0|1|A|1|||7\n3|21|3|0|1|B|1|||8\n"
        "[UnitTypes]\n1|Scout\n2|Pirate Raider\n3|Space Plague X\n4|Sensor Buoy Mk2\n5|Alien Ship\n6|Alien "
        "Ships\n"
        "7|Minefield\n8|Cruiser\n9|Frigate\n"
        "[ModuleTypes]\n1|Shields\n2|Cargo\n3|Beams\n"
        "[CommodityTypes]\n1|Credits\n2|Population\n3|Colonists\n4|Ancient Artifact\n5|Alien Spores\n6|Iron\n"
        "[Empires]\n3|x|x|x|5\n4|x|x|x|4\n3|x|x|x|-1\n"
        "[Players]\n3|Terrans|m|Alice||||||||a@x||||3|40|50|99|100|abc\n5|Vegans\n900|Monsters\n"
        "[VictoryPoints]\n3105|1|2|30|0|x\n3106|1|2|35");
    const GameState& g = l->g;
    EXPECT_EQ(g.Lists.cbUnitTypes, (std::vector<std::string>{"Scout", "Alien Ships", "Frigate"}));
    EXPECT_EQ(g.Lists.cbModuleTypes, (std::vector<std::string>{"Cargo"}));  // tech level 3
    EXPECT_EQ(g.Lists.cbLoadCommodity,
              (std::vector<std::string>{"Credits", "Colonists", "Ancient Artifact", "Alien Spores"}));
    EXPECT_EQ(g.Lists.cbTransportCommodityType, (std::vector<std::string>{"Credits", "Colonists"}));
    EXPECT_EQ(g.Lists.cbTradeCommodityTypeIn, (std::vector<std::string>{"Credits"}));
    EXPECT_EQ(g.Lists.cbPlayerNames,
              (std::vector<std::string>{"0|<All Player Empires>", "5|Player #5 - Vegans"}));
    EXPECT_EQ(g.Lists.cbProposeTreatyPlayers, (std::vector<std::string>{"5|Player #5 - Vegans"}));
    EXPECT_EQ(g.TechLevel, 3);
    EXPECT_EQ(g.PlayerWindow.Ratings[0].Text, " 40%");
    EXPECT_EQ(g.PlayerWindow.Ratings[0].Color, clr::Red);
    EXPECT_EQ(g.PlayerWindow.Ratings[2].Color, clr::Yellow);
    EXPECT_EQ(g.PlayerWindow.Ratings[3].Color, clr::Lime);
    EXPECT_EQ(g.PlayerWindow.Ratings[4].Text, "  0%");
    const VPSeries& mine = g.PlayerWindow.Series[2];
    EXPECT_TRUE(mine.Active);
    EXPECT_EQ(mine.Title, "Terrans");
    EXPECT_EQ(mine.PenWidth, 4);
    EXPECT_EQ(mine.Points.size(), 2u);
    EXPECT_EQ(g.PlayerWindow.Series[3].Points.size(), 0u);
    EXPECT_FALSE(g.PlayerWindow.Series[3].Active);
    // One label pair for empire 3 (the -1 line and the empire without systems add none).
    std::vector<const TLoc3D*> labels;
    for (const auto& p : g.Map.FPoints)
        if (p->PointType == TPointType::ptEmpire || p->PointType == TPointType::ptEmpire2)
            labels.push_back(p.get());
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ((Place3{labels[0]->X, labels[0]->Y, labels[0]->Z}), (Place3{15, 1, 0}));  // truncated averages
    EXPECT_EQ(labels[1]->Y, 6);
    EXPECT_EQ(labels[0]->Color, 3u);
}

TEST(TurnLoader, ViewFitsTheBoundsOrTheStoredView) {
    auto l = LoadBody("[Systems]\n3|-100|-100|-100|1|A|1|||7\n3|100|100|100|1|B|1|||8");
    EXPECT_EQ(l->g.Map.FObs.Z, 2000);
    EXPECT_FLOAT_EQ(l->g.Map.FScale, 1.0f);
    EXPECT_EQ(l->g.Map.FCen.X, 0);

    GameState g;
    g.GameNum = 5, g.PlayerNum = 3;
    g.View = StoredView{4, 5, 6, 33, 2.5f};
    LoadTurnFromBytes(g, "[GameStats]\nStarDate=1\n[Systems]\n3|-100|0|0|1|A|1|||7\n[SrvEndAFile]\n");
    EXPECT_EQ((Place3{g.Map.FCen.X, g.Map.FCen.Y, g.Map.FCen.Z}), (Place3{4, 5, 6}));
    EXPECT_EQ(g.Map.XRot, 33);
    EXPECT_FLOAT_EQ(g.Map.FScale, 2.5f);
}

TEST(TurnLoader, LinksSupplyLinesAndMapSizes) {
    auto l = LoadBody(
        "[Systems]\n3|0|0|0|1|A|1|||7|1|0|x|0|8\n3|30|0|0|1|B|1|||8|1|0|x|0|0\n3|100|0|0|1|C|1|||9|1\n"
        "3|0|0|40|1|D|1|||10|0\n3|5|5|5|1|A again|1|||7|0\n"
        "[Production]\n3|0|7|0|1|20\n3|0|7|0|2|15\n3|0|8|0|1|20\n3|0|99|0|1|40\n");
    const GameState& g = l->g;
    int links = 0, supply = 0;
    for (const auto& line : g.Map.FLines) {
        links += line->LineType == TLineType::LinkLine;
        supply += line->LineType == TLineType::SupplyLine;
    }
    EXPECT_EQ(links, 1);
    EXPECT_EQ(supply, 1);  // A-B at 30; C too far; D does not take part
    EXPECT_EQ(g.Map.FSystems[0]->Size, 1);
    EXPECT_EQ(g.Map.FSystems[1]->Size, 2);
    EXPECT_EQ(g.Map.FSystems[2]->Size, 3);
    EXPECT_EQ(g.Map.FSystems[4]->Size, 1);  // the second system of id 7 reads the id's production
}

// 6,000 own systems within a cube of 20 are 18 million pairs within 40, which once took
// gigabytes; the map keeps a bounded number of them and says so once.
TEST(TurnLoader, PackedSystemsGetABoundedNumberOfSupplyLines) {
    std::string body = "[Systems]\n";
    for (int i = 0; i < 6000; ++i)
        body += "3|" + std::to_string(i % 21) + "|" + std::to_string(i / 21 % 21) + "|" +
                std::to_string(i % 17) + "|1|S|1|||" + std::to_string(i + 1) + "|1\n";
    auto l = LoadBody(body);
    ASSERT_TRUE(l->r.Complete);
    const std::string note = "This turn has more supply lines than the map can draw; only " +
                             std::to_string(ThreeDScene::kMaxSupplyLines) + " of them are shown.";
    EXPECT_EQ(l->r.Messages, std::vector<std::string>{note});
    size_t supply = 0;
    for (const auto& line : l->g.Map.FLines) {
        if (line->LineType != TLineType::SupplyLine) continue;
        ++supply;
        ASSERT_LE(line->Length, 40.0);
    }
    EXPECT_EQ(supply, ThreeDScene::kMaxSupplyLines);
}

TEST(TurnLoader, CurrentTurnDependsOnTheNextReport) {
    ovtest::TempDir tmp;
    GameState g;
    g.Dirs.TurnsFolder = tmp.path().string() + "/";
    const std::string a = g.Dirs.TurnsFolder + "OV005D3105P03A.OVT";
    ovtest::WriteFile(a, ovtest::ReadFile(ovtest::DataPath("turns/Turns/OV005D3105P03A.OVT")));
    LoadResult r = LoadTurnFile(g, a);
    ASSERT_TRUE(r.Complete);
    EXPECT_TRUE(g.IsCurrentTurn);
    EXPECT_EQ(g.TurnFileB, g.Dirs.TurnsFolder + "OV005D3105P03B.OVT");
    ovtest::WriteFile(g.Dirs.TurnsFolder + "OV005D3106P03A.OVT", "");
    r = LoadTurnFile(g, a);
    EXPECT_FALSE(g.IsCurrentTurn);
    EXPECT_TRUE(g.KeepView);  // same player as the turn before
}

// A save stopped half way leaves its temporary file beside the orders; opening a turn of the
// folder clears away those of the viewer's own naming once no write can still be using them.
TEST(TurnLoader, OpeningATurnRemovesStaleTemporaryFiles) {
    ovtest::TempDir tmp;
    GameState g;
    g.Dirs.TurnsFolder = tmp.path().string() + "/";
    const std::string a = g.Dirs.TurnsFolder + "OV005D3105P03A.OVT";
    ovtest::WriteFile(a, ovtest::ReadFile(ovtest::DataPath("turns/Turns/OV005D3105P03A.OVT")));
    namespace fs = std::filesystem;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        std::string name;
        bool stale;    // written an hour ago
        bool removed;  // expected
    };
    const std::vector<Case> cases = {
        {".OV005D3105P03B.OVT.ovtmp-4242-Ab12xZ", true, true},    // an orders save cut short
        {".OV005D3104P03A.OVT.ovtmp-17-q9W3e1", true, true},      // a download cut short
        {".OV005D3105P03B.OVT.ovtmp-4242-k2L4m6", false, false},  // may be a write in progress
        // Names only a player or another program makes, however old: never this program's.
        {".OV005D3105P03B.OVT.backup", true, false},
        {".OV005D3105P03B.OVT.Ab12xZ", true, false},
        {".OV005D3105P03B.OVT.ovtmp-x-Ab12xZ", true, false},
        {".OV005D3105P03B.OVT.ovtmp-42-Ab12x", true, false},
        {".OV005D3105P03B.OVT.original.ovtmp-1-Zz0Zz0", true, false},
        {".OVT.ovtmp-1-abcdef", true, false},
        {".notes.txt.ovtmp-1-abcdef", true, false},
        {"OV005D3105P03B.OVT.ovtmp-1-Ab12xZ", true, false},
    };
    for (const Case& c : cases) {
        ovtest::WriteFile(g.Dirs.TurnsFolder + c.name, "x");
        if (c.stale) fs::last_write_time(g.Dirs.TurnsFolder + c.name, old);
    }
    const LoadResult r = LoadTurnFile(g, a);
    ASSERT_TRUE(r.Complete) << (r.Messages.empty() ? "" : r.Messages[0]);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(g.Dirs.TurnsFolder + c.name), !c.removed) << c.name;
}

TEST(TurnLoader, FixtureLoadsWithoutMessagesAndEncodingsMatch) {
    const std::string bytes = ovtest::ReadFile(ovtest::DataPath("turns/Turns/OV005D3105P03A.OVT"));
    ASSERT_FALSE(bytes.empty());
    GameState g;
    g.GameNum = 5, g.PlayerNum = 3;
    const LoadResult r = LoadTurnFromBytes(g, bytes);
    EXPECT_TRUE(r.Complete);
    EXPECT_TRUE(r.Messages.empty());
    EXPECT_EQ(g.TurnDue, "Fri 12");

    // A report in Windows-1252 with an accented name reads as UTF-8, also where the encoding is
    // found out only after a first reading, and in place of a loaded turn.
    for (const LoadThreads threads : {LoadThreads::One, LoadThreads::Two}) {
        GameState h;
        h.GameNum = 5, h.PlayerNum = 3;
        ASSERT_TRUE(LoadTurnFromBytes(h, bytes, threads).Complete);
        const LoadResult again = LoadTurnFromBytes(
            h, "[GameStats]\nGame=5\nPlayer=3\n[Systems]\n3|0|0|0|1|Caf\xe9|1|||7\n[SrvEndAFile]\n", threads);
        EXPECT_TRUE(again.Complete);
        EXPECT_TRUE(again.Messages.empty());
        EXPECT_EQ(h.GetSystemField(7, 6), "Caf\xc3\xa9");
        EXPECT_EQ(h.SystemList.size(), 1u);
        EXPECT_EQ(h.Map.FSystems.size(), 1u);
        EXPECT_EQ(h.Lists.cmbGotoSystem.Strings(), (std::vector<std::string>{"", "Caf\xc3\xa9|0|0|0"}));
    }
}

namespace {

// Everything a load leaves behind, as text: records, scene objects and lines, the depth order
// of a few rotations, go-to lists, goods cells, ledger entries and messages.
std::vector<std::string> LoadedState(const GameState& g, const LoadResult& r) {
    std::vector<std::string> out = r.Messages;
    for (const RecordList* l :
         {&g.SystemList, &g.UnitList, &g.LeaderList, &g.FacilityList, &g.ModuleList, &g.ProductionList,
          &g.StockpileList, &g.SensorLogList, &g.ResultList, &g.ReplayList, &g.PlayerList})
        for (std::string_view line : *l) out.emplace_back(line);
    const auto point = [](const TLoc3D& p) {
        return std::to_string(p.X) + "," + std::to_string(p.Y) + "," + std::to_string(p.Z) + " " + p.Text +
               " c" + std::to_string(p.Color) + " s" + std::to_string(p.Size) + " id" + std::to_string(p.ID) +
               " p" + std::to_string(p.Player) + " k" + std::to_string(static_cast<int>(p.PointType)) + " b" +
               std::to_string(p.DataBits) + " h" + std::to_string(p.SystemHere);
    };
    for (const auto* list : {&g.Map.FPoints, &g.Map.FLabels, &g.Map.FSystems, &g.Map.FUnits, &g.Map.FMarkers})
        for (const auto& p : *list) out.push_back(point(*p));
    for (const auto& l : g.Map.FLines)
        out.push_back(point(l->Loc3D1) + " - " + point(l->Loc3D2) + " t" +
                      std::to_string(static_cast<int>(l->LineType)) + " c" + std::to_string(l->Color));
    for (const int rotation : {1, 45, 90, 180}) {
        const auto& t = g.Map.Stack.TableFor(rotation);
        std::string order;
        for (size_t i = 0; i < t.order.size(); ++i)
            order += std::to_string(t.order[i]) + ":" + std::to_string(t.pct[i]) + " ";
        out.push_back(order);
    }
    for (const auto* list : {&g.Lists.cmbGotoSystem, &g.Lists.cmbGotoUnit}) {
        const std::vector<std::string> entries = list->Strings();
        out.insert(out.end(), entries.begin(), entries.end());
    }
    std::vector<std::string> cells;
    g.Goods.ForEachSystemCell([&](int s, int32_t k, const GoodsCell& c) {
        cells.push_back(std::to_string(s) + "/" + std::to_string(k) + " " + std::to_string(c.Stock) + " " +
                        std::to_string(c.Prod) + " " + std::to_string(c.Fac));
    });
    g.Goods.ForEachCargoCell([&](int u, int32_t k, int32_t v) {
        cells.push_back("u" + std::to_string(u) + "/" + std::to_string(k) + " " + std::to_string(v));
    });
    std::sort(cells.begin(), cells.end());  // a hash table's order is no part of the result
    out.insert(out.end(), cells.begin(), cells.end());
    for (const TLedgerRec& e : g.TheLedger.Entries())
        out.push_back(std::to_string(e.Action) + " " + std::to_string(e.DstSID) + " " +
                      std::to_string(e.DstUID) + " " + std::to_string(e.CTypeID) + " " +
                      std::to_string(e.Amount) + " " + e.Text1);
    return out;
}

}  // namespace

// The last part of a load runs on two threads where there are two cores; the generated large
// turn must come out exactly as the load on one thread leaves it, also when it replaces a turn.
TEST(TurnLoader, TwoThreadsLoadALargeTurnExactlyAsOneDoes) {
    ovtest::TempDir dir;
    const std::string command = std::string(OVGEN_PATH) + " large " + dir.path().string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string bytes;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "Turns"))
        if (e.path().filename().string().ends_with("A.OVT")) {
            std::ifstream in(e.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
    ASSERT_GT(bytes.size(), 1000000u);

    const auto load = [&](GameState& g, LoadThreads threads, std::string_view text = {}) {
        const LoadResult r = LoadTurnFromBytes(g, text.empty() ? bytes : text, threads);
        EXPECT_TRUE(r.Complete);
        g.BuildGoodsTables();
        return LoadedState(g, r);
    };
    GameState one, two;
    one.GameNum = two.GameNum = 9;
    one.PlayerNum = two.PlayerNum = 1;
    const std::vector<std::string> serial = load(one, LoadThreads::One);
    ASSERT_GT(serial.size(), 100000u);
    EXPECT_EQ(load(two, LoadThreads::Two), serial);
    EXPECT_EQ(load(two, LoadThreads::Two), serial);  // replacing the same turn
    EXPECT_EQ(load(one, LoadThreads::One), serial);
    // The same lines ended by "\r\n", with blank lines among them.
    std::string crlf;
    for (const char c : bytes) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const size_t units = crlf.find("[Units]");
    ASSERT_NE(units, std::string::npos);
    crlf.insert(units, "   \r\n\r\n");
    EXPECT_EQ(load(two, LoadThreads::Two, crlf), serial);
    // Without the last line's end.
    ASSERT_EQ(bytes.back(), '\n');
    EXPECT_EQ(load(two, LoadThreads::Two, std::string_view(bytes).substr(0, bytes.size() - 1)), serial);

    // One byte of another encoding in a system's name: two threads find that out only after a
    // first reading, and read the turn again as one thread does from the start.
    const size_t name = bytes.find(
        '|',
        bytes.find(
            '|',
            bytes.find('|',
                       bytes.find('|', bytes.find('|', bytes.find('\n', bytes.find("[Systems]"))) + 1) + 1) +
                1) +
            1);
    ASSERT_NE(name, std::string::npos);
    // Also in the last batch (the last player's line, near the end), as the first byte of a
    // two-byte character whose second byte would be the line's end.
    const size_t last = bytes.find("[VictoryPoints]") - 2;
    ASSERT_EQ(bytes[last + 1], '\n');
    for (const size_t at : {name + 1, last}) {
        std::string changed = bytes;
        changed[at] = at == name + 1 ? '\xe9' : '\xc3';
        GameState other;
        other.GameNum = 9;
        other.PlayerNum = 1;
        const std::vector<std::string> converted = load(other, LoadThreads::One, changed);
        EXPECT_NE(converted, serial);
        EXPECT_EQ(load(two, LoadThreads::Two, changed), converted) << at;
    }
}
