/*
 * Runs the ovturn tool in-process through RunOvTurn against a demo game, then checks each
 * command's exit code, stdout and stderr. The generator program builds the demo game once per test
 * program. Throughout, exit code 0 means success, 1 a refusal or failure with a stated reason, and
 * 2 a command line that does not parse. Tests that write work on a DemoCopy in their own TempDir,
 * so the shared demo folder stays as the generator left it. Some tests also load the report with
 * LoadTurnFile, so they can compute expected counts without going through the tool.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "OvTurn.h"
#include "TestSupport.h"
#include "TurnDump.h"
#include "game/CsvText.h"
#include "game/Fields.h"
#include "game/TurnFiles.h"
#include "game/Vocabulary.h"
#include "models/MessageCenterModel.h"
#include "orders/OrderCheck.h"
#include "orders/OrderModel.h"
#include "orders/Trips.h"
#include "session/TurnLoader.h"

using namespace ov;
using Json = nlohmann::ordered_json;

namespace {

// The demo game, made once for all tests of this program.
const ovtest::TempDir& Demo() {
    // These function-local statics make the folder and the generator run happen once, on the first
    // call. The folder lives until program exit, when TempDir's destructor removes it. dir is
    // declared first, so the folder exists before the generator writes into it.
    static const ovtest::TempDir dir;
    static const bool made = [] {
        // The generator runs through the shell with its stdout discarded. made is false for any
        // non-zero exit, and every later call reports that again through EXPECT_TRUE.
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
        // Only names ending in A.OVT are kept as turn reports.
        if (name.size() > 5 && name.substr(name.size() - 5) == "A.OVT") files.push_back(e.path().string());
    }
    // With names like OV001D3101P03A.OVT, sorting puts the turns in order. Tests rely on this:
    // front() is the earliest turn, back() the current one and reports[size-2] the turn before it.
    std::sort(files.begin(), files.end());
    return files;
}

int RunTool(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    // String streams stand in for stdout and stderr, so no process is spawned. out and err are
    // overwritten on every call, which lets one pair be reused across calls.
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
        // Each of the five demo turns must pass check, and the JSON dump must report no loader
        // messages.
        EXPECT_EQ(RunTool({"check", file}, out, err), 0) << file << ": " << err;
        ASSERT_EQ(RunTool({"dump", file, "--json"}, out, err), 0) << file;
        const Json j = Json::parse(out);
        EXPECT_TRUE(j["Messages"].empty());
        for (const char* list :
             {"SystemList", "UnitList", "LeaderList", "FacilityList", "ModuleList", "ProductionList",
              "StockpileList", "UnitTypeList", "SkillTypeList", "FacilityTypeList", "ModuleTypeList",
              "CommodityTypeList", "MissionTypeList", "SensorLogList", "ResultList", "ReplayList",
              "PlayerList", "InProgressOrders", "Ledger"})
            EXPECT_FALSE(j[list].empty()) << file << " " << list;
        // Each name in TypeIds must map to a non-zero id.
        for (const auto& [name, id] : j["TypeIds"].items()) EXPECT_NE(id, 0) << file << " " << name;
        for (const char* scene : {"FSystems", "FUnits", "FPoints", "FMarkers", "FLines"})
            EXPECT_FALSE(j["Scene"][scene].empty()) << file << " " << scene;
        EXPECT_EQ(j["Scene"]["StarFieldCount"], 3000);
        // Each window list must hold more than one entry, not just be present.
        for (const auto& [name, list] : j["WindowLists"].items())
            EXPECT_GT(list.size(), 1u) << file << " " << name;
        // The goods view must hold both system stocks and unit cargo.
        EXPECT_FALSE(j["Goods"]["SystemGoods"].empty());
        EXPECT_FALSE(j["Goods"]["UnitCargo"].empty());
    }
}

TEST(OvTurn, DemoCoversTheKindsTheMapDraws) {
    std::string out, err;
    // Uses the current demo turn and gathers the distinct system, point and line kinds from the
    // scene. The demo therefore has to contain at least one of every kind listed below.
    ASSERT_EQ(RunTool({"dump", DemoReports().back(), "--json"}, out, err), 0);
    const Json j = Json::parse(out);
    std::set<std::string> systems, points, lines;
    for (const auto& s : j["Scene"]["FSystems"]) systems.insert(s["PointType"]);
    for (const auto& p : j["Scene"]["FPoints"]) points.insert(p["PointType"]);
    for (const auto& l : j["Scene"]["FLines"]) lines.insert(l["LineType"]);
    for (const char* k :
         {"ptSystem", "ptNebula", "ptBlackHole", "ptPulsar", "ptMinefield", "ptNova", "ptSuperNova"})
        EXPECT_TRUE(systems.count(k)) << k;
    for (const char* k : {"ptOldProbe", "ptEmpire", "ptEmpire2", "ptSpottedShip"})
        EXPECT_TRUE(points.count(k)) << k;
    for (const char* k : {"BreadcrumbLine", "LinkLine", "SupplyLine"}) EXPECT_TRUE(lines.count(k)) << k;
    EXPECT_TRUE(j["HasNewMessages"]);
}

TEST(OvTurn, CheckReportsTheLoadersMessages) {
    ovtest::TempDir tmp;
    const auto file = tmp / "Turns/OV005D3105P03A.OVT";
    // The file name says game 5 while [GameStats] says 6, and no end marker follows [Systems].
    // check must exit 1 and print exactly these two loader messages, in this order.
    ovtest::WriteFile(file, "[GameStats]\nGame=6\nPlayer=3\n[Systems]\n");
    std::string out, err;
    EXPECT_EQ(RunTool({"check", file.string()}, out, err), 1);
    EXPECT_EQ(err, "Game Number Mismatch!\n\"A\" File Improperly Terminated\n");
    // A missing file fails with 1. A dump without --json and an unknown command are usage errors,
    // exit 2.
    EXPECT_EQ(RunTool({"check", (tmp / "missing.OVT").string()}, out, err), 1);
    EXPECT_EQ(RunTool({"dump", file.string()}, out, err), 2);  // --json is required
    EXPECT_EQ(RunTool({"frobnicate", file.string()}, out, err), 2);
}

namespace {
// Splits on '\n' only: a CR before it stays on the line, and a last line without a newline is
// still kept.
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
    // Working on a copy keeps rewrite from touching the shared demo folder that later tests read.
    std::filesystem::copy(Demo().path(), copy.path(), std::filesystem::copy_options::recursive);
    for (const auto& demoReport : DemoReports()) {
        const std::string report =
            (copy / "Turns" / std::filesystem::path(demoReport).filename().string()).string();
        // original is the orders file as it is before any command runs, for the byte-for-byte
        // comparison at the end.
        const std::string orders = OrdersFileFor(report);
        const std::string original = ovtest::ReadFile(orders);
        std::string out, err;
        ASSERT_EQ(RunTool({"orders", report}, out, err), 0) << report << ": " << err;
        EXPECT_EQ(err, "") << report;
        size_t listed = 0;
        // Lines before "In progress:" are the listed orders. Each ends in a tab and its
        // description, so a line with nothing after its last tab is an order without a
        // description.
        for (const auto& line : SplitLines(out)) {
            if (line == "In progress:") break;
            ++listed;
            const size_t tab = line.rfind('\t');
            ASSERT_NE(tab, std::string::npos) << line;
            EXPECT_GT(line.size(), tab + 1) << "no description: " << line;
        }
        size_t inFile = 0;
        // Any line containing '|' counts as an order line of the file. That count must equal both
        // the listed orders and the dump's OrderList.
        for (const auto& line : SplitLines(original)) inFile += line.find('|') != std::string::npos;
        EXPECT_EQ(listed, inFile) << report;

        ASSERT_EQ(RunTool({"dump", report, "--json"}, out, err), 0);
        const Json j = Json::parse(out);
        EXPECT_EQ(j["OrderList"].size(), inFile);
        // Reading the orders file during the load must not mark the orders as modified.
        EXPECT_FALSE(j["OrdersModified"]);
        size_t booked = 0;
        // An OrderRec of 1 or more ties a ledger entry to an order. At least one entry per turn
        // must be tied this way.
        for (const auto& e : j["Ledger"]) booked += e["OrderRec"] >= 1;
        EXPECT_GT(booked, 0u) << report;

        // The capital's id comes from the dump, so the ledger is asked for a system known to
        // exist.
        const std::string capital = std::to_string(j["CapitalSID"].get<int>());
        ASSERT_EQ(RunTool({"ledger", report, "--system", capital}, out, err), 0) << err;
        auto listing = SplitLines(out);
        ASSERT_GE(listing.size(), 4u);
        EXPECT_EQ(listing.front(), "*** Credits ***");
        EXPECT_EQ(listing.back().substr(0, 23), "Ending Credits Balance:");
        // Every ledger line after the "*** Credits ***" heading must be exactly 62 characters
        // wide.
        for (const auto& l : listing) EXPECT_TRUE(l.size() == 62 || l == listing.front()) << l;
        // Naming a commodity switches the ledger's heading to that commodity.
        ASSERT_EQ(RunTool({"ledger", report, "--system", capital, "--commodity", "Metals"}, out, err), 0);
        EXPECT_EQ(SplitLines(out).front(), "*** Metals ***");

        std::string unit;
        // Field 1 of an order line is read as the unit id. The last order with a positive value
        // picks the unit whose trips are listed.
        for (const auto& l : j["OrderList"])
            if (ov::IntField(l.get<std::string>(), 1) > 0)
                unit = std::to_string(ov::IntField(l.get<std::string>(), 1));
        ASSERT_FALSE(unit.empty());
        ASSERT_EQ(RunTool({"trips", report, "--unit", unit}, out, err), 0) << err;
        const auto trips = SplitLines(out);
        ASSERT_GE(trips.size(), 3u);
        EXPECT_EQ(trips.back().substr(0, 10), "Timeline (");

        // Rewriting must be stable: a second rewrite gives the same bytes as the first, and the
        // first gives back the demo's own file.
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
    // Usage errors, exit 2: ledger without --system, --system with a non-number, trips with --unit
    // but no value, and orders with --json.
    EXPECT_EQ(RunTool({"ledger", report}, out, err), 2);
    EXPECT_EQ(RunTool({"ledger", report, "--system", "x"}, out, err), 2);
    EXPECT_EQ(RunTool({"trips", report, "--unit"}, out, err), 2);
    EXPECT_EQ(RunTool({"orders", report, "--json"}, out, err), 2);
    // A well-formed request naming an unknown commodity, system or unit exits 1 with the reason on
    // stderr.
    EXPECT_EQ(RunTool({"ledger", report, "--system", "459", "--commodity", "Nothing"}, out, err), 1);
    EXPECT_EQ(err, "ovturn: no commodity named Nothing\n");
    EXPECT_EQ(RunTool({"ledger", report, "--system", "99999"}, out, err), 1);
    EXPECT_EQ(err, "ovturn: system 99999 is not on the map\n");
    EXPECT_EQ(RunTool({"trips", report, "--unit", "999999"}, out, err), 1);
    // An empty file name once ended ovturn with an uncaught exception (found by fuzzing).
    for (const char* cmd : {"summary", "messages", "order"}) {
        // An empty file name is a failure (1) for summary and messages. For order it is a usage
        // error (2), because the order's kind, id and code are also missing.
        EXPECT_EQ(RunTool({cmd, ""}, out, err), std::string(cmd) == "order" ? 2 : 1) << cmd;
    }
    EXPECT_EQ(RunTool({"summary", ""}, out, err), 1);
    EXPECT_EQ(err, "ovturn: no such file: \n");
    ovtest::TempDir tmp;
    // A lone copy of the first report in a fresh folder has no orders file beside it, so rewrite
    // exits 1.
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
    // The bad lines go before the [VwrEndBFile] marker, in the same 13-field, CR LF form as the
    // file's own lines. One has an unknown code; the other is a TECH line with an empty text
    // field.
    const size_t end = orders.find("[VwrEndBFile]");
    ASSERT_NE(end, std::string::npos);
    orders.insert(end, "0|0|0|3|NOSUCH|0|0|0|0|0|x|0|0\r\n0|0|0|3|TECH|0|0|0|0|0||0|0\r\n");
    // The damaged orders file is written beside the copied report, so the demo's own orders file
    // stays untouched.
    const std::string b = OrdersFileFor(copy.string());
    ovtest::WriteFile(b, orders);

    std::string out, err;
    // check names the count and each skipped line, and fails with 1.
    EXPECT_EQ(RunTool({"check", copy.string()}, out, err), 1);
    EXPECT_NE(err.find("2 order lines of the orders file"), std::string::npos) << err;
    EXPECT_NE(err.find("skipped order line "), std::string::npos) << err;
    EXPECT_NE(err.find("|NOSUCH|"), std::string::npos) << err;
    EXPECT_NE(err.find("|TECH|"), std::string::npos) << err;

    // Refused, the unread lines said once; the same for an order.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"rewrite", copy.string()},
          std::vector<std::string>{"order", copy.string(), "system", "459", "SWAIT", "p4=30"}}) {
        EXPECT_EQ(RunTool(args, out, err), 1);
        EXPECT_NE(err.find("saving would drop the 2 order lines that could not be read"), std::string::npos)
            << err;
        // find and rfind agreeing means "|NOSUCH|" appears at most once, so the unread lines are
        // reported only once per run.
        EXPECT_EQ(err.find("|NOSUCH|"), err.rfind("|NOSUCH|")) << err;
        // A refusal leaves the orders file byte for byte and writes no .original.
        EXPECT_EQ(ovtest::ReadFile(b), orders);
        EXPECT_FALSE(std::filesystem::exists(b + ".original"));
    }
    // With --drop-unread the file is rewritten without the bad lines, the old bytes are kept as
    // .original, and check then passes. The abbreviation --drop is not accepted and gives 2.
    EXPECT_EQ(RunTool({"rewrite", copy.string(), "--drop-unread"}, out, err), 0) << err;
    EXPECT_NE(err.find("the orders file as it was is kept as " + b + ".original"), std::string::npos) << err;
    EXPECT_EQ(ovtest::ReadFile(b).find("NOSUCH"), std::string::npos);
    EXPECT_EQ(ovtest::ReadFile(b + ".original"), orders);
    EXPECT_EQ(RunTool({"check", copy.string()}, out, err), 0) << err;
    EXPECT_EQ(RunTool({"rewrite", copy.string(), "--drop"}, out, err), 2);
}

namespace {
// A copy of the demo game that a test may change; Report() is the copy of a demo report.
struct DemoCopy {
    ovtest::TempDir dir;
    // Each DemoCopy copies the whole demo folder into its own TempDir. Order commands in one test
    // therefore never reach the shared Demo() folder or another test's copy.
    DemoCopy() { std::filesystem::copy(Demo().path(), dir.path(), std::filesystem::copy_options::recursive); }
    std::string Report(const std::string& demoReport) const {
        // Maps a report path of the shared demo to the same file name under this copy's Turns
        // folder.
        return (dir / "Turns" / std::filesystem::path(demoReport).filename().string()).string();
    }
};

Json ShowSystem(const std::string& report, const std::string& sid) {
    std::string out, err;
    // If the command fails, out may not be JSON. Json::parse then throws and the test fails on the
    // exception as well as on the exit code.
    EXPECT_EQ(RunTool({"show", "system", report, sid, "--json"}, out, err), 0) << err;
    return Json::parse(out);
}
}  // namespace

// The capital and a system of another empire as the system window shows them; a build given
// with `order` shows as pending after the orders file is read again.
TEST(OvTurn, ShowSystemPrintsTheSystemWindow) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    // 459 is the demo's capital Orvanta; the values below are the demo's as the system window
    // shows them.
    const Json own = ShowSystem(report, "459");
    EXPECT_TRUE(own["Own"]);
    EXPECT_EQ(own["Status"], "");
    EXPECT_EQ(own["Caption"], "Orvanta (Capital)");
    EXPECT_EQ(own["lblSysCredits"], "1927");
    // The metalworks label is red, and its hint counts three facilities with one damaged.
    EXPECT_EQ(own["lblSysFacMW"]["color"], "#FF0000");
    EXPECT_EQ(own["lblSysFacMW"]["hint"], "Metalworks\n3 Total\n1 Damaged");
    EXPECT_EQ(own["lblSysFacCC"]["color"], "#000000");
    // The pending orders list uses the same '|'-separated form as the window's list, with the
    // description last.
    EXPECT_EQ(own["lstSystemOrders"][1], "2|0|0|0|0|Build University Facility");
    EXPECT_TRUE(own["Commands"]["btnTrade"]);
    EXPECT_FALSE(own["Commands"]["btnInvestInTech"]);
    EXPECT_EQ(own["TransportRange"], 60);  // two hubs
    const Json& colonists = own["sbTrainColonistsQty"];
    EXPECT_EQ(colonists, (Json{{"enabled", true}, {"min", 1}, {"max", 5}, {"position", 4}, {"details", ""}}));

    // System 103 belongs to another empire. It carries a status text, its owner after two spaces
    // in the caption, and only the note button is enabled.
    const Json foreign = ShowSystem(report, "103");
    EXPECT_FALSE(foreign["Own"]);
    EXPECT_NE(foreign["Status"], "");
    EXPECT_NE(foreign["Caption"].get<std::string>().find("  ("), std::string::npos) << foreign["Caption"];
    for (const auto& [button, enabled] : foreign["Commands"].items())
        EXPECT_EQ(enabled, button == "btnSystemNote") << button;

    std::string out, err;
    // The order is saved to the orders file, and the next show reads that file again. The pending
    // farm build therefore shows as "(+1)" after the farm count.
    ASSERT_EQ(RunTool({"order", report, "system", "459", "BLDFC", "text=Farm"}, out, err), 0) << err;
    EXPECT_EQ(ShowSystem(report, "459")["lblSysFacFM"]["text"],
              own["lblSysFacFM"]["text"].get<std::string>() + "(+1)");

    EXPECT_EQ(RunTool({"show", "system", report, "99999", "--json"}, out, err), 1);
    EXPECT_EQ(err, "ovturn: system 99999 is not on the map\n");
    EXPECT_EQ(RunTool({"show", "system", report, "459"}, out, err), 2);  // --json is required
    // Only the kinds the tool knows can be shown; "planet" is a usage error, as is show system
    // without a report and id.
    EXPECT_EQ(RunTool({"show", "planet", report, "459", "--json"}, out, err), 2);
    EXPECT_EQ(RunTool({"show", "system"}, out, err), 2);
}

namespace {
Json ShowUnit(const std::string& report, const std::string& uid) {
    std::string out, err;
    EXPECT_EQ(RunTool({"show", "unit", report, uid, "--json"}, out, err), 0) << err;
    return Json::parse(out);
}
}  // namespace

namespace {
Json ShowPlayer(const std::string& report) {
    std::string out, err;
    EXPECT_EQ(RunTool({"show", "player", report, "--json"}, out, err), 0) << err;
    return Json::parse(out);
}
}  // namespace

// The own empire as the player window shows it: rating rows, lists, choices and the chart; an
// empire order given with `order` is listed after the orders file is read again.
TEST(OvTurn, ShowPlayerPrintsThePlayerWindow) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    const Json j = ShowPlayer(report);
    // The caption is the empire's name; the ratings follow as the player window shows them.
    EXPECT_EQ(j["Caption"], "Orvan Star Republic");
    EXPECT_EQ(j["lblPlayerTech"], "3");
    // Ratings are formatted to four characters, so 49 becomes " 49%". The colour differs with the
    // level: green for 100, red for 49.
    EXPECT_EQ(j["lblFinancial"], (Json{{"text", "100%"}, {"color", "#00FF00"}}));
    EXPECT_EQ(j["lblMaterials"], (Json{{"text", " 49%"}, {"color", "#FF0000"}}));
    EXPECT_EQ(j["pbMaterials"], 49);
    EXPECT_EQ(j["lstPlayerOrders"][0], "2|0|0|0|21|Peace Treaty Proposed By Kethari Dominion");
    EXPECT_EQ(j["lstPlayerMessages"].size(), 2u);
    EXPECT_EQ(j["lstPlayerRelations"].size(), 5u);
    // Every command of the player window is enabled for the own empire.
    for (const auto& [button, enabled] : j["Commands"].items()) EXPECT_TRUE(enabled) << button;
    EXPECT_EQ(j["cbPlayerNames"][0], "0|<All Player Empires>");
    // The player names list has one entry more than the treaty list: "<All Player Empires>" with
    // id 0 at the top.
    EXPECT_EQ(j["cbPlayerNames"].size(), j["cbProposeTreatyPlayers"].size() + 1);
    const Json& chart = j["VPChart"];
    EXPECT_EQ(chart["labels"].front(), "3101");
    const Json& series = chart["series"];
    ASSERT_FALSE(series.empty());
    for (const Json& s : series) {
        SCOPED_TRACE(s["name"].get<std::string>());
        // Series3 is drawn at pen width 4 and every other series at 2. Each series has a title and
        // only positive values.
        EXPECT_EQ(s["penWidth"], s["name"] == "Series3" ? 4 : 2);
        EXPECT_FALSE(s["title"].get<std::string>().empty());
        for (const Json& p : s["points"]) EXPECT_GT(p["value"].get<int>(), 0);
    }

    std::string out, err;
    // The TECH order is saved and, once the file is read again, ends the player's order list.
    ASSERT_EQ(RunTool({"order", report, "empire", "0", "TECH", "p4=40"}, out, err), 0) << err;
    EXPECT_EQ(ShowPlayer(report)["lstPlayerOrders"].back(),
              "2|0|0|0|27|Invest 40 Credits in Technology Research");
    EXPECT_EQ(RunTool({"show", "player", report}, out, err), 2);  // --json is required
    // show player takes no id, so giving one is a usage error.
    EXPECT_EQ(RunTool({"show", "player", report, "3", "--json"}, out, err), 2);
}

// Own units and one of another empire as the unit window shows them; a move given with
// `order` is listed with its spend labels and extends the timeline.
TEST(OvTurn, ShowUnitPrintsTheUnitWindow) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    // 5003 is the freighter Lodestar at the capital, with all twelve commands open.
    const Json own = ShowUnit(report, "5003");
    EXPECT_TRUE(own["Own"]);
    EXPECT_EQ(own["Status"], "");
    EXPECT_EQ(own["Caption"], "Lodestar");
    EXPECT_EQ(own["lblUnitLocation"], "Orvanta (20/-30/15)");
    EXPECT_EQ(own["lblCargoSpace"], "116 free cargo space out of 200");
    // The stockpile hint lists each carried commodity with its amount on its own line.
    EXPECT_EQ(own["lblUnitStockpile"]["hint"], "106.5 Metals\n79 Food\n113 Fuel\n50.5 Colonists");
    EXPECT_EQ(own["lblSystem"], "System:");
    for (const auto& [button, enabled] : own["Commands"].items()) EXPECT_TRUE(enabled) << button;
    EXPECT_EQ(own["Commands"].size(), 12u);
    EXPECT_EQ(own["sbSpeed"], (Json{{"min", 1}, {"max", 4}, {"position", 4}}));
    EXPECT_EQ(own["Privateer"], (Json{{"convert", true},
                                      {"caption", "Convert Ship to Privateer - Are You Sure?"},
                                      {"cost", "75 Credits, 50 Metals, 20 Food, 100 Hours"},
                                      {"ok", true}}));
    // Before the new order the timeline holds 5 and 62.
    EXPECT_EQ(own["imgTimeline"], (Json{5, 62}));

    std::string out, err;
    // The move to Orvanta at speed 2 becomes the third listed order, while the second stays as it
    // was. This leg is 11.40 distance in 114.02 hours. The totals add the earlier legs: 176.03 -
    // 114.02 = 62.01 hours, matching the 62 already on the timeline. The new timeline entry is
    // 176.
    ASSERT_EQ(
        RunTool({"order", report, "unit", "5003", "MOVE", "p1=20", "p2=-30", "p3=15", "p4=2"}, out, err), 0)
        << err;
    const Json moved = ShowUnit(report, "5003");
    ASSERT_EQ(moved["lstUnitOrders"].size(), 3u);
    EXPECT_EQ(moved["lstUnitOrders"][1], own["lstUnitOrders"][1]);
    EXPECT_EQ(moved["lstUnitOrders"][2],
              (Json{{"item", "2|20|-30|15|27|Moving speed 2 to Orvanta"},
                    {"lblUnitSpendValues", "Hours: 114.02 - Distance: 11.40 - Fuel: 1.90"},
                    {"lblUnitSpendValuesTot", "Total Hours: 176.03 - Distance: 22.80 - Fuel: 5.70"}}));
    EXPECT_EQ(moved["imgTimeline"], (Json{5, 62, 176}));

    // An order in progress carries no spend labels and no timeline entry.
    const Json station = ShowUnit(report, "5001");
    EXPECT_EQ(
        station["lstUnitOrders"],
        (Json::array({Json{{"item", "1|20|-30|15|1|Order In Progress: Build Shields (20 Hrs Left)"}}})));
    EXPECT_EQ(station["imgTimeline"], Json::array());
    // 5014 flies with a skeleton crew, which the crew label shows in red.
    const Json skeleton = ShowUnit(report, "5014");
    EXPECT_EQ(skeleton["lblUnitCrew"],
              (Json{{"text", "Skeleton Crew!"}, {"color", "#FF0000"}, {"hint", ""}}));
    // 5022 is already a privateer, so no conversion is offered; the cost shown differs from
    // Lodestar's.
    const Json privateer = ShowUnit(report, "5022");
    EXPECT_FALSE(privateer["Privateer"]["convert"]);
    EXPECT_EQ(privateer["Privateer"]["cost"], "38 Credits, 38 Metals, 20 Food, 100 Hours");

    // 5030 is another empire's ship. The status says why it takes no orders, the owner is in the
    // caption, the cargo label is empty and every command is disabled.
    const Json foreign = ShowUnit(report, "5030");
    EXPECT_FALSE(foreign["Own"]);
    EXPECT_EQ(foreign["Status"], "This unit is not yours: it takes no orders.");
    EXPECT_EQ(foreign["Caption"], "Kethari Blade (Kethari Dominion)");
    EXPECT_EQ(foreign["lblCargoSpace"], "");
    for (const auto& [button, enabled] : foreign["Commands"].items()) EXPECT_FALSE(enabled) << button;

    EXPECT_EQ(RunTool({"show", "unit", report, "459", "--json"}, out, err), 1);  // a system's id
    EXPECT_EQ(err, "ovturn: unit 459 is not on the map\n");
    EXPECT_EQ(RunTool({"show", "unit", report, "5003"}, out, err), 2);  // --json is required
    // A unit name instead of a numeric id is a usage error.
    EXPECT_EQ(RunTool({"show", "unit", report, "Lodestar", "--json"}, out, err), 2);
}

namespace {
Json ShowLeader(const std::string& report, const std::string& lid) {
    std::string out, err;
    EXPECT_EQ(RunTool({"show", "leader", report, lid, "--json"}, out, err), 0) << err;
    return Json::parse(out);
}
}  // namespace

// An own leader at a system with two universities, one aboard a ship and a foreign one as the
// leader window shows them; a report-to order given with `order` is listed and moves the
// training price to where the leader goes.
TEST(OvTurn, ShowLeaderPrintsTheLeaderWindow) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    // Leader 701 sits at the capital with two universities, so it can train Diplomacy; all six
    // commands are enabled.
    const Json own = ShowLeader(report, "701");
    EXPECT_EQ(own["Caption"], "Ilse Varro-Orvan");
    EXPECT_EQ(own["Status"], "");
    EXPECT_EQ(own["lblLeaderLoc"], "Assigned to System Orvanta");
    EXPECT_EQ(own["lblLeaderHealth"], "Good");
    EXPECT_EQ(own["NumUnivsHere"], 2);
    EXPECT_EQ(own["cbSkillTypes"], "Diplomacy");
    EXPECT_EQ(own["lblSkillCost"], "Cost: 25 Credits (Result = +7% skill)");
    EXPECT_EQ(own["btnLeaderReportToHint"], "Report To");
    for (const auto& [button, enabled] : own["Commands"].items()) EXPECT_TRUE(enabled) << button;
    EXPECT_EQ(own["Commands"].size(), 6u);

    // Leader 703 is aboard the scout Wanderer, injured, and already has an order in progress.
    const Json aboard = ShowLeader(report, "703");
    EXPECT_EQ(aboard["lblLeaderLoc"], "Assigned to Scout \"Wanderer\"");
    EXPECT_EQ(aboard["lblLeaderHealth"], "Injured");
    EXPECT_EQ(aboard["lstLeaderOrders"][0].get<std::string>().substr(0, 2), "1|");  // in progress

    // Leader 715 belongs to another empire: owner in the caption, every command disabled.
    const Json foreign = ShowLeader(report, "715");
    EXPECT_EQ(foreign["Caption"], "Jarl Eskel  (Kethari Dominion)");
    EXPECT_FALSE(foreign["Own"]);
    for (const auto& [button, enabled] : foreign["Commands"].items()) EXPECT_FALSE(enabled) << button;

    std::string out, err;
    // Reports the leader to Vexis (308) at 210/-150/-40. Once reread, the window counts the
    // universities there, which is zero, so no training cost is shown.
    ASSERT_EQ(RunTool({"order", report, "leader", "701", "RPTTO", "p1=210", "p2=-150", "p3=-40", "p5=308"},
                      out, err),
              0)
        << err;
    const Json moved = ShowLeader(report, "701");
    EXPECT_EQ(moved["lstLeaderOrders"], (Json{"2|210|-150|-40|27|Report To System Vexis"}));
    EXPECT_EQ(moved["NumUnivsHere"], 0);
    EXPECT_EQ(moved["lblSkillCost"], "");

    EXPECT_EQ(RunTool({"show", "leader", report, "459", "--json"}, out, err), 1);  // a system's id
    EXPECT_EQ(err, "ovturn: leader 459 is not in the turn\n");
    // show leader without --json is a usage error, like the other show kinds.
    EXPECT_EQ(RunTool({"show", "leader", report, "701"}, out, err), 2);  // --json is required
}

// Every order code given one after another: each prints its description, and the orders file
// read again lists them in that order with the same descriptions.
TEST(OvTurn, OrderIsListedAsGivenAfterAReload) {
    struct Case {
        // args follow "order REPORT". description is both what the tool prints and what orders
        // lists after the tab.
        std::vector<std::string> args;  // KIND ID CODE [key=value...]
        std::string description;
    };
    // The cases run in order and build on each other. Once NAME renames Lodestar to Lodestone, the
    // later unit orders describe the ship by its new name; the empire and system renames come
    // last. "Mind | the gap" loses its '|', because '|' separates the fields of an order line,
    // which leaves two spaces. Every code the order command accepts appears at least once.
    const std::vector<Case> cases = {
        {{"system", "459", "BLDFC", "text=Farm"}, "Build Farm Facility"},
        {{"system", "459", "SALFC", "text=Farm"}, "Salvage Farm Facility"},
        {{"system", "459", "BLDUN", "text=Frigate"}, "Build Frigate Unit"},
        {{"system", "459", "TRCOL", "p1=1", "p4=999"}, "Train Maximum Colonists (Recurring)"},
        {{"system", "459", "TRSOL", "p4=2"}, "Train 2 Soldiers"},
        {{"system", "459", "XFER", "text=Food", "p1=1", "p4=999", "p5=313"},
         "Orvanta Transfer All Food to Dunokan (Recurring)"},
        {{"system", "459", "LINK", "p5=313"}, "Orvanta Link To Dunokan"},
        {{"system", "313", "TRADE", "text=Metals+Food", "p4=50"}, "Trade 50 Metals for Food"},
        {{"system", "262", "SNOTE", "text=Mind | the gap", "p4=1"}, "Note: Mind  the gap"},
        {{"system", "262", "SWAIT", "p4=12"}, "Wait Until Hour: 12"},
        {{"unit", "5003", "MOVE", "p1=7", "p2=-21", "p3=14", "p4=4"}, "Lodestar Moving speed 4 to Belelia"},
        {{"unit", "5003", "NAME", "text=Lodestone"}, "Rename Ship \"Lodestar\" to \"Lodestone\""},
        {{"unit", "5003", "JUMP", "p5=5065"}, "Lodestone Jumping to intercept Gallows Kiss"},
        {{"unit", "5003", "LOAD", "text=Food", "p2=1", "p4=20"}, "Lodestone Loading all except 20 Food"},
        {{"unit", "5003", "UNLD", "text=Food", "p4=20", "p5=5012"},
         "Lodestone Unloading 20 Food to Far Horizon"},
        {{"unit", "5003", "BLDMD", "text=Missiles"}, "Build Missiles Module"},
        {{"unit", "5003", "PSTUR", "p5=3"}, "Posture changed to Evasive"},
        {{"unit", "5012", "PROBE", "text=Sensor Buoy", "p1=1", "p2=2", "p3=3", "p4=5"},
         "Far Horizon Deploying Sensor Buoy at 1/2/3"},
        {{"unit", "5012", "UNOTE", "text=Escort"}, "Note: Escort"},
        {{"unit", "5012", "UWAIT", "p4=7"}, "Wait Until Hour: 7"},
        {{"unit", "5022", "PRVTR", "p4=0"}, "Convert Privateer to Normal Ship"},
        {{"unit", "5022", "SDEST"}, "SELF DESTRUCT! Goodbye Cruel World..."},
        {{"leader", "710", "TRAIN", "text=Agronomy"}, "Learn Agronomy Skill for Oren Vale"},
        {{"leader", "710", "RPTTO", "p1=20", "p2=-30", "p3=15", "p5=459"},
         "Oren Vale Report To System Orvanta"},
        {{"leader", "711", "MISSN", "text=Excavate", "p1=13", "p2=-36", "p3=12", "p5=271"},
         "Mission: Excavate - Orphi"},
        {{"leader", "711", "LNOTE", "text=Resting"}, "Note: Resting"},
        {{"leader", "711", "LWAIT", "p4=40"}, "Wait Until Hour: 40"},
        {{"leader", "710", "NAME", "text=Oren"}, "Rename Leader Oren Vale to Oren"},
        {{"empire", "0", "TECH", "p4=50"}, "Invest 50 Credits in Technology Research"},
        {{"empire", "0", "REPLY", "p4=1", "p5=1"}, "Accept Treaty with Kethari Dominion"},
        {{"empire", "0", "PEACE", "p5=2"}, "Propose Treaty with Solar Concord"},
        {{"empire", "0", "BREAK", "p5=2"}, "Break Treaty with Solar Concord"},
        {{"empire", "0", "GIFT", "text=Food", "p4=10", "p5=2"}, "Send Gift of 10 Food to Solar Concord"},
        {{"empire", "0", "MESAG", "text=Hello", "p5=0"}, "Message to All Players: \"Hello\""},
        {{"empire", "0", "PNOTE", "text=Plans"}, "Note: Plans"},
        {{"empire", "0", "CHNG", "p5=459"}, "Move Capital to Orvanta"},
        {{"empire", "0", "DESCR", "text=We trade."}, "Update Empire Manifesto"},
        {{"empire", "0", "NAME", "text=Orvan Union"}, "Rename Empire to Orvan Union"},
        {{"system", "459", "NAME", "text=New Orvanta"}, "Rename System \"Orvanta\" to \"New Orvanta\""},
    };
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    std::string out, err;
    ASSERT_EQ(RunTool({"orders", report}, out, err), 0);
    // before counts the orders already listed, so the new ones are expected right after them, in
    // the order given.
    const size_t before = SplitLines(out.substr(0, out.find("In progress:"))).size();
    for (const Case& c : cases) {
        std::vector<std::string> args = {"order", report};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Each order must succeed, print exactly its description and write nothing to stderr.
        EXPECT_EQ(RunTool(args, out, err), 0) << c.description << ": " << err;
        EXPECT_EQ(out, c.description + "\n");
        EXPECT_EQ(err, "");
    }
    ASSERT_EQ(RunTool({"orders", report}, out, err), 0) << err;
    const auto listed = SplitLines(out.substr(0, out.find("In progress:")));
    ASSERT_EQ(listed.size(), before + cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string& line = listed[before + i];
        // Each new line must end in the expected description and carry its order code as a
        // '|'-delimited field.
        EXPECT_EQ(line.substr(line.rfind('\t') + 1), cases[i].description) << line;
        EXPECT_NE(line.find("|" + cases[i].args[2] + "|"), std::string::npos) << line;
    }
}

// A refused order changes nothing on disk: the reason is said and the exit code tells a refusal
// (1) from arguments that do not make an order (2).
TEST(OvTurn, OrderRefusalsLeaveTheOrdersFile) {
    DemoCopy demo;
    const auto reports = DemoReports();
    // past is the turn before the current one. Its orders are refused, because only the current
    // turn can change.
    const std::string current = demo.Report(reports.back()), past = demo.Report(reports[reports.size() - 2]);
    struct Case {
        std::string report;
        std::vector<std::string> args;
        int rc;
        std::string err;  // part of what stderr says
    };
    // rc 1 is a refusal: an empty or unknown choice, an unknown code for the kind, an id not on
    // the map, or a past turn. rc 2 is a command line that makes no order: an unknown kind, a
    // non-number id, a missing code, a non-number value, an unknown key, a key without '=', or a
    // repeated key.
    const std::vector<Case> cases = {
        {current, {"system", "459", "BLDFC"}, 1, "\"\" is not among the facility types the window offers."},
        {current, {"system", "459", "SNOTE", "text= | "}, 1, "Type the note."},
        {current, {"system", "459", "FROB", "text=x"}, 1, "\"FROB\" is not a system order"},
        {current, {"unit", "5003", "TECH", "p4=5"}, 1, "\"TECH\" is not a unit order"},
        {current, {"system", "99999", "SWAIT", "p4=5"}, 1, "not added: system 99999 is not on the map"},
        {current, {"system", "459", "XFER", "text=Food", "p5=99999"}, 1, "destination system 99999"},
        {past, {"system", "459", "SWAIT", "p4=5"}, 1, "This isn't the current turn. You can't modify it."},
        {current, {"planet", "459", "SWAIT"}, 2, "usage:"},
        {current, {"system", "x", "SWAIT"}, 2, "usage:"},
        {current, {"system", "459"}, 2, "usage:"},
        {current, {"system", "459", "SWAIT", "p4=x"}, 2, "usage:"},
        {current, {"system", "459", "SWAIT", "p6=1"}, 2, "usage:"},
        {current, {"system", "459", "SWAIT", "p4"}, 2, "usage:"},
        {current, {"system", "459", "SNOTE", "text=a", "text=b"}, 2, "usage:"},
    };
    for (const Case& c : cases) {
        // The orders file is read before each case and compared after it. Any changed byte, or
        // anything on stdout, fails the case.
        const std::string orders = ovtest::ReadFile(OrdersFileFor(c.report));
        std::vector<std::string> args = {"order", c.report};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out, err;
        EXPECT_EQ(RunTool(args, out, err), c.rc) << c.err;
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        EXPECT_EQ(out, "");
        EXPECT_EQ(ovtest::ReadFile(OrdersFileFor(c.report)), orders) << c.err;
    }
}

// An orders file with lines that could not be read: told to drop them, the order is given, and
// the file as it was is kept beside the one written without them.
TEST(OvTurn, OrderKeepsADamagedOrdersFileFirst) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    const std::string b = OrdersFileFor(report);
    std::string orders = ovtest::ReadFile(b);
    // One unreadable line goes before the end marker of the demo copy's own orders file.
    orders.insert(orders.find("[VwrEndBFile]"), "0|0|0|3|NOSUCH|0|0|0|0|0|x|0|0\r\n");
    ovtest::WriteFile(b, orders);
    std::string out, err;
    // --drop-unread lets the order through. The damaged file is kept as .original, and the new
    // file loses the bad line and gains the SWAIT line with 30 in p4.
    ASSERT_EQ(RunTool({"order", report, "system", "459", "SWAIT", "p4=30", "--drop-unread"}, out, err), 0)
        << err;
    EXPECT_EQ(out, "Wait Until Hour: 30\n");
    EXPECT_NE(err.find("1 order line of the orders file"), std::string::npos) << err;
    EXPECT_EQ(ovtest::ReadFile(b + ".original"), orders);
    EXPECT_EQ(ovtest::ReadFile(b).find("NOSUCH"), std::string::npos);
    EXPECT_NE(ovtest::ReadFile(b).find("|SWAIT|0|0|0|30|"), std::string::npos);
}

// Scripted orders go through the window's pages: what no window can give is refused with the
// page's message and a failure, and the orders file stays as it was.
TEST(OvTurn, OrderRunsTheWindowsRules) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    struct Case {
        std::vector<std::string> args;  // KIND ID CODE [key=value...]
        std::string err;                // what stderr says
    };
    // Each case gets past the tool's own argument checks but breaks a rule of the window's page.
    // Examples are a name already taken, a speed, quantity, hour or posture outside its range
    // (including the lowest int), a point with no system, or a choice the page does not list. At
    // system 313 the trade limit is 75 in this turn.
    const std::vector<Case> cases = {
        {{"system", "459", "NAME", "text=Belelia"}, "System Name Already Exists"},
        {{"unit", "5003", "MOVE", "p1=7", "p2=-21", "p3=14", "p4=-5"}, "The speed must be from 1 to "},
        {{"unit", "5003", "MOVE", "p1=7", "p2=-21", "p3=14", "p4=99999"}, "The speed must be from 1 to "},
        {{"unit", "5003", "MOVE", "p1=1", "p2=1", "p3=1", "p4=1"}, "No system is at 1/1/1."},
        {{"unit", "5003", "LOAD", "text=Food", "p4=-2147483648"}, "The quantity must be from 1 to 999."},
        {{"unit", "5003", "LOAD", "text=Unobtainium", "p4=5"},
         "\"Unobtainium\" is not among the commodities"},
        {{"system", "313", "TRADE", "text=Metals+Food", "p4=-10"}, "The quantity must be from 1 to 75."},
        {{"system", "313", "TRADE", "text=Metals+Food", "p4=100"}, "The quantity must be from 1 to 75."},
        {{"system", "313", "TRADE", "text=Metals+Gold", "p4=10"},
         "\"Gold\" is not among the commodities to receive"},
        {{"system", "459", "BLDFC", "text=Death Star"}, "\"Death Star\" is not among the facility types"},
        {{"system", "459", "XFER", "text=Food", "p4=0", "p5=313"}, "The quantity must be from 1 to 999."},
        {{"system", "459", "SWAIT", "p4=101"}, "The hour must be from 0 to 100."},
        {{"unit", "5003", "BLDMD", "text=Shields"}, "\"Shields\" is not among the module types"},
        {{"unit", "5003", "PSTUR", "p5=4"}, "The posture must be from 1 to 3."},
        {{"leader", "710", "TRAIN", "text=Telepathy"}, "\"Telepathy\" is not among the skills"},
        {{"leader", "711", "MISSN", "text=Conquer", "p5=271"}, "\"Conquer\" is not among the missions"},
        {{"empire", "0", "MESAG", "text=Hi", "p5=77"}, "Choose who the message is for."},
        {{"empire", "0", "PEACE", "p5=-1"}, "Choose an empire."},
    };
    const std::string b = OrdersFileFor(report);
    const std::string orders = ovtest::ReadFile(b);
    for (const Case& c : cases) {
        std::vector<std::string> args = {"order", report};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out, err;
        // Every case must fail with 1 and the page's message, print nothing and leave the orders
        // file as it was.
        EXPECT_EQ(RunTool(args, out, err), 1) << c.err;
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        EXPECT_EQ(out, "");
        EXPECT_EQ(ovtest::ReadFile(b), orders) << c.err;
    }
}

// Commands that only read create no file and change none, even over a damaged orders file;
// a report that is a folder, a FIFO or a device is refused with the reason, without waiting.
TEST(OvTurn, ReadingCommandsLeaveTheFolderAsItWas) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    const std::string b = OrdersFileFor(report);
    // An unreadable line is appended to the orders file, so the reading commands meet a damaged
    // file and still must not rewrite it.
    ovtest::WriteFile(b, ovtest::ReadFile(b) + "0|0|0|3|NOSUCH|0|0|0|0|0|x|0|0\r\n");
    // A snapshot of the Turns folder with each file's name, size and modification time. Any file
    // created, removed, resized or touched shows as a difference.
    auto listing = [&] {
        std::set<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(demo.dir / "Turns"))
            files.insert(e.path().filename().string() + " " + std::to_string(e.file_size()) + " " +
                         std::to_string(e.last_write_time().time_since_epoch().count()));
        return files;
    };
    const auto before = listing();
    const std::vector<std::vector<std::string>> commands = {
        {"summary", report},
        {"check", report},
        {"orders", report},
        {"check-orders", report},
        {"dump", report, "--json"},
        {"ledger", report, "--system", "459"},
        {"trips", report, "--unit", "5003"},
        {"show", "system", report, "459", "--json"},
        {"show", "player", report, "--json"},
        {"grid", report, "systems"},
        {"messages", report},
        {"trade", report, "459", "Metals", "10", "Food"},
    };
    for (const auto& args : commands) {
        std::string out, err;
        // The exit codes are not checked here; only the folder matters.
        RunTool(args, out, err);
        EXPECT_EQ(listing(), before) << args[0];
    }

    // A folder and a FIFO named like reports, plus /dev/zero. Opening a FIFO for reading blocks
    // until a writer appears, so summary must refuse it before it waits.
    const auto folder = demo.dir / "Turns/OV001D3106P03A.OVT";
    std::filesystem::create_directory(folder);
    const auto fifo = demo.dir / "Turns/OV001D3107P03A.OVT";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Bad {
        std::string path, reason;
    };
    for (const Bad& bad : {Bad{folder.string(), "Is a directory"}, Bad{fifo.string(), "not a regular file"},
                           Bad{"/dev/zero", "not a regular file"}}) {
        std::string out, err;
        // Each must fail with 1, nothing on stdout and the exact reason on stderr.
        EXPECT_EQ(RunTool({"summary", bad.path}, out, err), 1) << bad.path;
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "ovturn: Cannot read the turn report " + bad.path + ": " + bad.reason + "\n");
    }
}

// Two programs giving orders to one orders file at once: every order reported as given is in
// the file, and every other one was refused with a message.
TEST(OvTurn, TwoWritersAtOnceLoseNoOrder) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    // 60 orders per writer, 120 in all.
    constexpr int kEach = 60;
    const auto dir = demo.dir.path();
    // Two shell loops, each running ovturn as a separate process per order.
    std::string script;
    for (const char* who : {"A", "B"}) {
        // Each process writes its stderr to its own file and appends "i exitcode" to the writer's
        // .rc file. The note texts A1..A60 and B1..B60 make every order findable in the listing.
        script += "(for i in $(seq 1 " + std::to_string(kEach) + "); do '" + std::string(OVTURN_PATH) +
                  "' order '" + report + "' system 459 SNOTE text=" + who + "$i >/dev/null 2>'" +
                  (dir / who).string() + ".err.'$i; echo \"$i $?\" >> '" + (dir / who).string() +
                  ".rc'; done) & ";
    }
    script += "wait\n";
    ovtest::WriteFile(dir / "race.sh", script);
    // bash starts both loops in the background, and wait holds the script until both are done.
    ASSERT_EQ(std::system(("bash '" + (dir / "race.sh").string() + "'").c_str()), 0);

    std::string out, err;
    ASSERT_EQ(RunTool({"orders", report}, out, err), 0) << err;
    size_t given = 0;
    for (const char* who : {"A", "B"}) {
        const auto rcs = SplitLines(ovtest::ReadFile(dir / (std::string(who) + ".rc")));
        ASSERT_EQ(rcs.size(), static_cast<size_t>(kEach));
        // An order exited 0 exactly when its note is in the final listing, and a refused one must
        // have left a message. Refusals are allowed here; lost or unreported orders are not.
        for (const std::string& line : rcs) {
            const std::string i = line.substr(0, line.find(' '));
            const bool ok = line.substr(line.find(' ') + 1) == "0";
            const bool listed =
                out.find("|SNOTE|0|0|0|0|0|" + std::string(who) + i + "|") != std::string::npos;
            EXPECT_EQ(listed, ok) << who << i;
            if (!ok) {
                EXPECT_NE(ovtest::ReadFile(dir / (std::string(who) + ".err." + i)), "") << who << i;
            }
            given += ok;
        }
    }
    // At least one order must get through, so a tool that refused every order still fails.
    EXPECT_GT(given, 0u);
}

TEST(OvTurn, TradePrintsTheEstimateAndItsLabel) {
    const std::string report = DemoReports().back();
    std::string out, err;
    EXPECT_EQ(RunTool({"trade", report, "459", "Metals", "100", "Food"}, out, err), 0) << err;
    EXPECT_EQ(out, "190\nEstimated amount of Food received: 190\n");  // 100 x 2.00 / 1.00 x 0.95
    // Trading a commodity for itself estimates 0, with an empty label line.
    EXPECT_EQ(RunTool({"trade", report, "459", "Food", "100", "Food"}, out, err), 0);
    EXPECT_EQ(out, "0\n\n");
    EXPECT_EQ(RunTool({"trade", report, "459", "Metals", "100", "Nothing"}, out, err), 1);
    EXPECT_EQ(err, "ovturn: \"Nothing\" is not a commodity the trade page offers\n");
    EXPECT_EQ(RunTool({"trade", report, "459", "Metals", "-10", "Food"}, out, err), 1);
    // rfind(..., 0) == 0 checks only that err starts with the text; the upper bound is left open.
    EXPECT_EQ(err.rfind("ovturn: the quantity must be from 1 to ", 0), 0u) << err;
    EXPECT_EQ(RunTool({"trade", report, "99999", "Metals", "100", "Food"}, out, err), 1);
    EXPECT_EQ(err, "ovturn: system 99999 is not on the map\n");
    // A non-number quantity and a missing receive commodity are usage errors.
    EXPECT_EQ(RunTool({"trade", report, "459", "Metals", "many", "Food"}, out, err), 2);
    EXPECT_EQ(RunTool({"trade", report, "459", "Metals", "100"}, out, err), 2);
}

// The data grid's tables: the own systems with stock or production, as a table and as CSV that
// reads back; units of type 11 and 12 are never listed; wrong arguments give the usage.
TEST(OvTurn, GridPrintsTheTablesTheWindowShows) {
    const std::string report = DemoReports().back();
    // The report is also loaded here, so own systems and listable units are counted without going
    // through the tool.
    GameState g;
    g.PlayerNum = 3;
    ASSERT_TRUE(LoadTurnFile(g, report).Complete);
    std::string out, err;
    ASSERT_EQ(RunTool({"grid", report, "systems", "--csv"}, out, err), 0) << err;
    const auto rows = ParseCsv(out);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"System", "Credits", "Metals", "Fuel", "Food", "Colonists",
                                                 "Soldiers", "Unused", "Control", "Notes"}));
    size_t own = 0;
    // The default of -1 keeps a line without an owner field from counting as player 3.
    for (const auto& line : g.SystemList) own += IntField(line, sfOwner, -1) == 3;
    // One header row plus one row per own system; the production table has the same number of
    // rows.
    EXPECT_EQ(rows.size(), own + 1);
    ASSERT_EQ(RunTool({"grid", report, "systems", "--production", "--csv"}, out, err), 0);
    EXPECT_EQ(ParseCsv(out).size(), own + 1);
    ASSERT_EQ(RunTool({"grid", report, "units"}, out, err), 0) << err;
    // The plain units table starts with the "Ship" column heading.
    EXPECT_EQ(out.rfind("Ship  ", 0), 0u) << out;
    size_t listed = 0;
    for (const auto& line : g.UnitList) {
        const int32_t type = IntField(line, ufUnitTypeID);
        // Own units except types 11 and 12 are counted. The table has one line each plus the
        // header line.
        listed += IntField(line, ufOwner, -1) == 3 && type != 11 && type != 12;
    }
    EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), '\n')), listed + 1);
    ASSERT_EQ(RunTool({"grid", report, "leaders", "--csv"}, out, err), 0);
    EXPECT_EQ(ParseCsv(out)[0][0], "Leader");
    // Usage errors: a missing table, an unknown table, --production on units, and a repeated
    // --csv.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"grid", report},
                                                {"grid", report, "planets"},
                                                {"grid", report, "units", "--production"},
                                                {"grid", report, "systems", "--csv", "--csv"}})
        EXPECT_EQ(RunTool(bad, out, err), 2);
}

// `ovturn messages`: the message center's rows as a table or CSV, all of them or the markers.
TEST(OvTurn, MessagesListTheResultsAsTheMessageCenterDoes) {
    const std::string file = DemoReports().back();
    GameState g;
    ASSERT_TRUE(LoadTurnFile(g, file).Complete);
    size_t markers = 0;
    // A result line whose field 10 equals 9 counts as a marker. The demo must have at least one.
    for (const auto& l : g.ResultList) markers += IntField(l, 10) == 9;
    ASSERT_GT(markers, 0u);

    std::string out, err;
    ASSERT_EQ(RunTool({"messages", file, "--csv"}, out, err), 0) << err;
    auto rows = ParseCsv(out);
    // One header row plus one row per result line, in the same order.
    ASSERT_EQ(rows.size(), g.ResultList.size() + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"StarDate", "SystemID", "UnitID", "LeaderID", "Place",
                                                 "Message", "Category", "Priority", "Locked"}));
    // The place of each row as the window names it; the player's own plainly, others' with
    // their owner.
    std::set<std::string> places;
    for (size_t i = 1; i < rows.size(); ++i) {
        // Row i describes result line i-1. Place must match ResultPlace, and Message must match
        // field 9 of that line.
        EXPECT_EQ(rows[i][4], ResultPlace(g, g.ResultList[i - 1]));
        EXPECT_EQ(rows[i][5], GetField(g.ResultList[i - 1], 9));
        places.insert(rows[i][4]);
    }
    EXPECT_TRUE(places.count("Orvanta"));
    EXPECT_TRUE(places.count("Vex Lance (Vex Collective)"));

    ASSERT_EQ(RunTool({"messages", file, "--csv", "--markers"}, out, err), 0);
    rows = ParseCsv(out);
    ASSERT_EQ(rows.size(), markers + 1);
    // With --markers only marker rows are left, each in the Marker category.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i][6], "Marker");

    // The table: one line per row, the columns aligned under the header.
    ASSERT_EQ(RunTool({"messages", file, "--markers"}, out, err), 0);
    std::istringstream lines(out);
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(header.rfind("StarDate  SystemID  UnitID  LeaderID  Place", 0), 0u) << header;
    // The first marker's text, which starts with MARKER, must begin in the same column as the
    // Message heading.
    EXPECT_EQ(first.find("MARKER"), header.find("Message"));
    EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), '\n')), markers + 1);

    // Usage errors: --json is no format of messages, and a repeated --csv.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"messages", file, "--json"},
                                                std::vector<std::string>{"messages", file, "--csv", "--csv"}})
        EXPECT_EQ(RunTool(bad, out, err), 2);
}

// The demo's current turn passes the order check: only its two proposals wait for an answer,
// and answered (as the viewer asks them after the load) nothing is left. A transfer out of
// range given with `order` is an error: the exit code says so, the JSON names it.
TEST(OvTurn, CheckOrdersPassesTheDemoTurnAndFailsOnAnError) {
    DemoCopy demo;
    const std::string report = demo.Report(DemoReports().back());
    std::string out, err;
    // Unanswered proposals are only warnings, so check-orders still exits 0, with exactly two such
    // findings.
    ASSERT_EQ(RunTool({"check-orders", report, "--json"}, out, err), 0) << out << err;
    const Json found = Json::parse(out);
    ASSERT_EQ(found.size(), 2u) << out;
    for (const auto& f : found) {
        EXPECT_EQ(f["severity"], "Warning");
        EXPECT_EQ(f["check"], "Unanswered");
    }
    GameState g;
    LoadTurnFile(g, report);
    // Replying 1 to each pending proposal, as the viewer does after loading, leaves no finding at
    // all. FindingsText prints any that remain.
    for (size_t i : PendingTreatyProposals(g)) ApplyTreatyReply(g, i, 1);
    const auto answered = CheckOrders(g);
    EXPECT_TRUE(answered.empty()) << FindingsText(answered);

    // A transfer from the capital to the farthest system.
    const TLoc3D* capital = g.Map.FindSystemObj(g.CapitalSID);
    ASSERT_NE(capital, nullptr);
    int32_t far = 0;
    double farthest = 0;
    // Picks the system farthest from the capital in straight-line distance. It must lie beyond the
    // capital's transport range, so a transfer there cannot be carried out.
    for (const auto& s : g.Map.FSystems) {
        const double d = Distance3D(capital->X, capital->Y, capital->Z, s->X, s->Y, s->Z);
        if (d > farthest) farthest = d, far = s->ID;
    }
    ASSERT_GT(farthest, GetTransportRange(g, g.CapitalSID));
    // The order command accepts the transfer with exit 0. check-orders then exits 1, with an Error
    // line for it that names the range.
    ASSERT_EQ(RunTool({"order", report, "system", std::to_string(g.CapitalSID), "XFER", "text=Metals",
                       "p4=10", "p5=" + std::to_string(far)},
                      out, err),
              0)
        << err;
    EXPECT_EQ(RunTool({"check-orders", report}, out, err), 1);
    EXPECT_NE(out.find("Error\tTransfer\tSystem "), std::string::npos) << out;
    EXPECT_NE(out.find("beyond the transport range of " + std::to_string(GetTransportRange(g, g.CapitalSID))),
              std::string::npos)
        << out;
    // --xml is no output format of check-orders.
    EXPECT_EQ(RunTool({"check-orders", report, "--xml"}, out, err), 2);
}

TEST(OvTurn, HelpAndVersionPrintAndSucceedAWrongLineSaysHow) {
    for (const std::string flag : {"--help", "-h"}) {
        std::string out, err;
        // --help and -h print the usage on stdout, nothing on stderr, and exit 0.
        EXPECT_EQ(RunTool({flag}, out, err), 0) << flag;
        EXPECT_TRUE(err.empty());
        // Every command is explained.
        for (const char* cmd : {"summary", "check", "dump", "orders", "ledger", "trips", "rewrite",
                                "show system", "show unit", "show leader", "show player", "order FILE",
                                "trade", "grid", "messages", "check-orders", "--version"})
            EXPECT_NE(out.find(cmd), std::string::npos) << flag << " lacks " << cmd;
    }
    std::string out, err;
    EXPECT_EQ(RunTool({"--version"}, out, err), 0);
    // The version line is the tool's name and VersionText().
    EXPECT_EQ(out, "ovturn " + VersionText() + "\n");
    // An unknown command exits 2 and points to --help.
    EXPECT_EQ(RunTool({"frobnicate"}, out, err), 2);
    EXPECT_NE(err.find("ovturn --help"), std::string::npos);
}

TEST(OvTurnDiff, ComparesEachDemoTurnWithTheOneBefore) {
    const auto reports = DemoReports();
    ASSERT_EQ(reports.size(), 5u);
    std::string out, err;
    // The first turn has nothing before it.
    EXPECT_EQ(RunTool({"diff", reports[0]}, out, err), 1);
    EXPECT_EQ(err, "Nothing to compare: no earlier turn of game 1, player 3 in the turns folder.\n");
    for (size_t i = 1; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i]);
        // Every comparison must hold each category as an array, and at least one changed unit.
        ASSERT_EQ(RunTool({"diff", reports[i], "--json"}, out, err), 0) << err;
        const Json j = Json::parse(out);
        for (const char* key : {"systems", "units", "leaders", "empires", "messages", "forecast"}) {
            ASSERT_TRUE(j.contains(key)) << key;
            EXPECT_TRUE(j[key].is_array()) << key;
        }
        // Report i holds turn 3101+i, so the turn it is compared with is 3100+i.
        EXPECT_EQ(j["previous"]["turn"], 3100 + static_cast<int>(i));
        EXPECT_EQ(j["current"]["turn"], 3101 + static_cast<int>(i));
        EXPECT_FALSE(j["units"].empty());
        for (const auto& e : j["units"]) {
            // Each unit entry carries its id, name and before and after values.
            EXPECT_TRUE(e.contains("id") && e.contains("name") && e.contains("before") &&
                        e.contains("after"));
        }
        // Naming the previous turn gives the same comparison.
        std::string named;
        // Naming both files gives the same bytes as letting diff find the earlier turn itself.
        ASSERT_EQ(RunTool({"diff", reports[i - 1], reports[i], "--json"}, named, err), 0) << err;
        EXPECT_EQ(named, out);
    }
    // The text form starts with the comparison line and holds the section on where the plan went
    // otherwise.
    ASSERT_EQ(RunTool({"diff", reports[4]}, out, err), 0);
    EXPECT_EQ(out.rfind("Turn 3105 compared with turn 3104.\n", 0), 0u) << out;
    EXPECT_NE(out.find("\nWhere the plan went otherwise ("), std::string::npos);
    ASSERT_EQ(RunTool({"diff", reports[4], "--csv"}, out, err), 0);
    // The CSV form has one header row with the nine columns below, then at least one row of
    // changes.
    const auto rows = ParseCsv(out);
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"category", "kind", "object", "id", "name", "what", "before",
                                                 "after", "text"}));
}

TEST(OvTurnDiff, RefusesOtherGamesAndWrongCommandLines) {
    const auto reports = DemoReports();
    ovtest::TempDir other;
    // A copy of turn 3104 named as game 2, in a separate folder; diff refuses to compare it with
    // the game-1 report.
    const auto copy = other / "OV002D3104P03A.OVT";
    std::filesystem::copy_file(reports[3], copy);
    std::string out, err;
    EXPECT_EQ(RunTool({"diff", copy.string(), reports[4]}, out, err), 1);
    EXPECT_NE(err.find("are turns of different games: they cannot be compared."), std::string::npos) << err;
    // A missing file is 1. The usage errors follow: two formats, three reports, a flag diff does
    // not take, and no report at all. Each exits 2 with the usage text first.
    EXPECT_EQ(RunTool({"diff", other.path().string() + "/missing.OVT"}, out, err), 1);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"diff", reports[4], "--json", "--csv"},
          {"diff", reports[2], reports[3], reports[4]},
          {"diff", reports[4], "--markers"},
          {"diff", "--json"}}) {
        EXPECT_EQ(RunTool(args, out, err), 2) << args.back();
        EXPECT_EQ(err.rfind("usage: ovturn", 0), 0u);
    }
}
