#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "OvTurn.h"
#include "TestSupport.h"
#include "TurnDump.h"
#include "game/TurnLoader.h"

using namespace ov;
using Json = nlohmann::ordered_json;

namespace {

// The demo game, made once for all tests of this program.
const ovtest::TempDir& Demo() {
    static const ovtest::TempDir dir;
    static const bool made = [] {
        const std::string cmd = std::string(OVGEN_PATH) + " demo " + dir.path().string() + " > /dev/null";
        return std::system(cmd.c_str()) == 0;
    }();
    EXPECT_TRUE(made);
    return dir;
}

std::vector<std::string> DemoReports() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(Demo() / "Turns")) {
        const std::string name = e.path().filename().string();
        if (name.size() > 5 && name.substr(name.size() - 5) == "A.OVT") files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

int RunTool(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int rc = RunOvTurn(args, o, e);
    out = o.str();
    err = e.str();
    return rc;
}

}  // namespace

TEST(OvTurn, EveryDemoTurnChecksCleanAndDumpsEverything) {
    const auto reports = DemoReports();
    ASSERT_EQ(reports.size(), 5u);
    for (const auto& file : reports) {
        std::string out, err;
        EXPECT_EQ(RunTool({"check", file}, out, err), 0) << file << ": " << err;
        ASSERT_EQ(RunTool({"dump", file, "--json"}, out, err), 0) << file;
        const Json j = Json::parse(out);
        EXPECT_TRUE(j["Messages"].empty());
        for (const char* list : {"SystemList", "UnitList", "LeaderList", "FacilityList", "ModuleList", "ProductionList",
                                 "StockpileList", "UnitTypeList", "SkillTypeList", "FacilityTypeList", "ModuleTypeList",
                                 "CommodityTypeList", "MissionTypeList", "SensorLogList", "ResultList", "ReplayList",
                                 "PlayerList", "InProgressOrders", "Ledger"})
            EXPECT_FALSE(j[list].empty()) << file << " " << list;
        for (const auto& [name, id] : j["TypeIds"].items()) EXPECT_NE(id, 0) << file << " " << name;
        for (const char* scene : {"FSystems", "FUnits", "FPoints", "FMarkers", "FLines"})
            EXPECT_FALSE(j["Scene"][scene].empty()) << file << " " << scene;
        EXPECT_EQ(j["Scene"]["StarFieldCount"], 3000);
        for (const auto& [name, list] : j["WindowLists"].items()) EXPECT_GT(list.size(), 1u) << file << " " << name;
        EXPECT_FALSE(j["Goods"]["SystemGoods"].empty());
        EXPECT_FALSE(j["Goods"]["UnitCargo"].empty());
    }
}

TEST(OvTurn, DemoCoversTheKindsTheMapDraws) {
    std::string out, err;
    ASSERT_EQ(RunTool({"dump", DemoReports().back(), "--json"}, out, err), 0);
    const Json j = Json::parse(out);
    std::set<std::string> systems, points, lines;
    for (const auto& s : j["Scene"]["FSystems"]) systems.insert(s["PointType"]);
    for (const auto& p : j["Scene"]["FPoints"]) points.insert(p["PointType"]);
    for (const auto& l : j["Scene"]["FLines"]) lines.insert(l["LineType"]);
    for (const char* k : {"ptSystem", "ptNebula", "ptBlackHole", "ptPulsar", "ptMinefield", "ptNova", "ptSuperNova"})
        EXPECT_TRUE(systems.count(k)) << k;
    for (const char* k : {"ptOldProbe", "ptEmpire", "ptEmpire2", "ptSpottedShip"}) EXPECT_TRUE(points.count(k)) << k;
    for (const char* k : {"BreadcrumbLine", "LinkLine", "SupplyLine"}) EXPECT_TRUE(lines.count(k)) << k;
    EXPECT_TRUE(j["HasNewMessages"]);
}

TEST(OvTurn, CheckReportsTheLoadersMessages) {
    ovtest::TempDir tmp;
    const auto file = tmp / "Turns/OV005D3105P03A.OVT";
    ovtest::WriteFile(file, "[GameStats]\nGame=6\nPlayer=3\n[Systems]\n");
    std::string out, err;
    EXPECT_EQ(RunTool({"check", file.string()}, out, err), 1);
    EXPECT_EQ(err, "Game Number Mismatch!\n\"A\" File Improperly Terminated\n");
    EXPECT_EQ(RunTool({"check", (tmp / "missing.OVT").string()}, out, err), 1);
    EXPECT_EQ(RunTool({"dump", file.string()}, out, err), 2);  // --json is required
    EXPECT_EQ(RunTool({"frobnicate", file.string()}, out, err), 2);
}
