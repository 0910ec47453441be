#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "OvTurn.h"
#include "TestSupport.h"
#include "TurnDump.h"
#include "game/Fields.h"
#include "game/TurnFiles.h"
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

namespace {
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}
}  // namespace

// Every demo orders file reads without a message or a left-out line, every order with its
// description, the ledger and the trips; rewriting gives the file back byte for byte.
TEST(OvTurn, DemoOrdersReadWithDescriptionsLedgersAndTrips) {
    ovtest::TempDir copy;
    std::filesystem::copy(Demo().path(), copy.path(), std::filesystem::copy_options::recursive);
    for (const auto& demoReport : DemoReports()) {
        const std::string report = (copy / "Turns" / std::filesystem::path(demoReport).filename().string()).string();
        const std::string orders = OrdersFileFor(report);
        const std::string original = ovtest::ReadFile(orders);
        std::string out, err;
        ASSERT_EQ(RunTool({"orders", report}, out, err), 0) << report << ": " << err;
        EXPECT_EQ(err, "") << report;
        size_t listed = 0;
        for (const auto& line : SplitLines(out)) {
            if (line == "In progress:") break;
            ++listed;
            const size_t tab = line.rfind('\t');
            ASSERT_NE(tab, std::string::npos) << line;
            EXPECT_GT(line.size(), tab + 1) << "no description: " << line;
        }
        size_t inFile = 0;
        for (const auto& line : SplitLines(original)) inFile += line.find('|') != std::string::npos;
        EXPECT_EQ(listed, inFile) << report;

        ASSERT_EQ(RunTool({"dump", report, "--json"}, out, err), 0);
        const Json j = Json::parse(out);
        EXPECT_EQ(j["OrderList"].size(), inFile);
        EXPECT_FALSE(j["OrdersModified"]);
        size_t booked = 0;
        for (const auto& e : j["Ledger"]) booked += e["OrderRec"] >= 1;
        EXPECT_GT(booked, 0u) << report;

        const std::string capital = std::to_string(j["CapitalSID"].get<int>());
        ASSERT_EQ(RunTool({"ledger", report, "--system", capital}, out, err), 0) << err;
        auto listing = SplitLines(out);
        ASSERT_GE(listing.size(), 4u);
        EXPECT_EQ(listing.front(), "*** Credits ***");
        EXPECT_EQ(listing.back().substr(0, 23), "Ending Credits Balance:");
        for (const auto& l : listing) EXPECT_TRUE(l.size() == 62 || l == listing.front()) << l;
        ASSERT_EQ(RunTool({"ledger", report, "--system", capital, "--commodity", "Metals"}, out, err), 0);
        EXPECT_EQ(SplitLines(out).front(), "*** Metals ***");

        std::string unit;
        for (const auto& l : j["OrderList"])
            if (ov::IntField(l.get<std::string>(), 1) > 0) unit = std::to_string(ov::IntField(l.get<std::string>(), 1));
        ASSERT_FALSE(unit.empty());
        ASSERT_EQ(RunTool({"trips", report, "--unit", unit}, out, err), 0) << err;
        const auto trips = SplitLines(out);
        ASSERT_GE(trips.size(), 3u);
        EXPECT_EQ(trips.back().substr(0, 10), "Timeline (");

        ASSERT_EQ(RunTool({"rewrite", report}, out, err), 0) << err;
        const std::string once = ovtest::ReadFile(orders);
        ASSERT_EQ(RunTool({"rewrite", report}, out, err), 0) << err;
        EXPECT_EQ(ovtest::ReadFile(orders), once) << report;
        EXPECT_EQ(once, original) << report;  // the demo's files are written the viewer's way
    }
}

TEST(OvTurn, OrderCommandsCheckTheirArguments) {
    const std::string report = DemoReports().back();
    std::string out, err;
    EXPECT_EQ(RunTool({"ledger", report}, out, err), 2);
    EXPECT_EQ(RunTool({"ledger", report, "--system", "x"}, out, err), 2);
    EXPECT_EQ(RunTool({"trips", report, "--unit"}, out, err), 2);
    EXPECT_EQ(RunTool({"orders", report, "--json"}, out, err), 2);
    EXPECT_EQ(RunTool({"ledger", report, "--system", "1", "--commodity", "Nothing"}, out, err), 1);
    EXPECT_EQ(err, "ovturn: no commodity named Nothing\n");
    EXPECT_EQ(RunTool({"trips", report, "--unit", "999999"}, out, err), 1);
    ovtest::TempDir tmp;
    const auto lone = tmp / "Turns/OV001D3101P03A.OVT";
    std::filesystem::create_directories(lone.parent_path());
    std::filesystem::copy_file(DemoReports().front(), lone);
    EXPECT_EQ(RunTool({"rewrite", lone.string()}, out, err), 1);  // no orders file to rewrite
}

// A damaged orders file: check names every line it could not read and fails; rewrite keeps the
// file as it is unless told to drop them, and then keeps the original beside it.
TEST(OvTurn, UnreadOrderLinesFailCheckAndRewriteOnlyWhenToldTo) {
    ovtest::TempDir tmp;
    const std::string report = DemoReports().back();
    const auto copy = tmp / ("Turns/" + std::filesystem::path(report).filename().string());
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(report, copy);
    std::string orders = ovtest::ReadFile(OrdersFileFor(report));
    ASSERT_FALSE(orders.empty());
    const size_t end = orders.find("[VwrEndBFile]");
    ASSERT_NE(end, std::string::npos);
    orders.insert(end, "0|0|0|3|NOSUCH|0|0|0|0|0|x|0|0\r\n0|0|0|3|TECH|0|0|0|0|0||0|0\r\n");
    const std::string b = OrdersFileFor(copy.string());
    ovtest::WriteFile(b, orders);

    std::string out, err;
    EXPECT_EQ(RunTool({"check", copy.string()}, out, err), 1);
    EXPECT_NE(err.find("2 order lines of the orders file"), std::string::npos) << err;
    EXPECT_NE(err.find("skipped order line "), std::string::npos) << err;
    EXPECT_NE(err.find("|NOSUCH|"), std::string::npos) << err;
    EXPECT_NE(err.find("|TECH|"), std::string::npos) << err;

    EXPECT_EQ(RunTool({"rewrite", copy.string()}, out, err), 1);
    EXPECT_NE(err.find("rewriting would drop the 2 order lines that could not be read"), std::string::npos) << err;
    EXPECT_EQ(ovtest::ReadFile(b), orders);
    EXPECT_EQ(RunTool({"rewrite", copy.string(), "--drop-unread"}, out, err), 0) << err;
    EXPECT_EQ(ovtest::ReadFile(b).find("NOSUCH"), std::string::npos);
    EXPECT_EQ(ovtest::ReadFile(b + ".original"), orders);
    EXPECT_EQ(RunTool({"check", copy.string()}, out, err), 0) << err;
    EXPECT_EQ(RunTool({"rewrite", copy.string(), "--drop"}, out, err), 2);
}
