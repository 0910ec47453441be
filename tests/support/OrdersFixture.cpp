/*
 * Builds game states for orders tests from one fixed turn report held as text. Each loader copies
 * that report, may splice in extra lines or whole sections, and loads it as game 5, player 3 with
 * the goods tables built. The other helpers build orders-file text and single pipe-separated order
 * lines, list the descriptions of a state's orders, and send a state's orders through file text
 * into a freshly loaded fixture.
 */
#include "OrdersFixture.h"

#include "game/Fields.h"
#include "orders/OrderLine.h"
#include "orders/OrdersFile.h"
#include "session/TurnLoader.h"

namespace ovtest {

// Built once and returned by reference, so the loaders that change it copy it first. Each section
// is a bracketed header followed by pipe-separated rows, and the text ends with the [SrvEndAFile]
// marker.
const std::string& FixtureReport() {
    static const std::string report =
        "[GameStats]\nGame=5\nPlayer=3\nStarDate=310500\n"
        "[Systems]\n"
        "3|10|0|0|1|Orvanta|1||1|10|0\n"
        "3|20|0|0|1|Belelia|1|||20|0\n"
        "3|30|0|0|1|Cyrene|1|||30|0\n"
        "3|40|0|0|1|Dunokan|1|||40|0\n"
        "5|10|12|0|1|Vexhold|1|||50|0\n"
        "0|10|0|12|1|Nowhere|1|||60|0\n"
        "[Units]\n"
        "3|10|0|0|1|Lodestar|0|10|4|2|20|100|10|2|30|50|0|0\n"
        "3|20|0|0|2|Swift|0|10|10|2|5|101|10|0|5|5|0|0\n"
        "3|5|5|5|3|Stranger|0|10|6|2|5|102|10|0|5|5|0|0\n"
        "999|10|12|0|4|Raider|0|10|6|1|5|103|10|0|5|5|0|0\n"
        "[Leaders]\n"
        "3|500|20|0|Ilse|100|1|Diplomacy (40)|8|3\n"
        "3|501|0|100|Oren|100|1|Agronomy (20)|10|3\n"
        "[Facilities]\n"
        "3|0|10|4|3|3\n"
        "3|0|20|5|2|2\n"
        "3|0|20|2|3|3\n"
        "3|0|20|3|1|1\n"
        "[Stockpile]\n"
        "3|0|10|0|1|1000\n"
        "3|0|20|0|1|100\n"
        "3|0|30|0|1|10\n"
        "3|0|40|0|1|500\n"
        "3|0|20|0|3|300\n"
        "[UnitTypes]\n"
        "1|Freighter|10|150 Credits, 50 Metals\n"
        "2|Runabout|10|90 Credits\n"
        "3|Alien Ship|10|x\n"
        "4|Pirate Raider|10|x\n"
        "[FacilityTypes]\n"
        "1|Commerce Center|200 Credits, 100 Metals, 100 Hours\n"
        "2|Colonist School|80 Credits, 20 Metals, 5 Food, 50 Hours\n"
        "3|Soldier School|80 Credits\n"
        "4|Shipyard|300 Credits, 1200 Metals\n"
        "5|University|250 Credits\n"
        "6|Transport Hub|50 Credits\n"
        "7|Farm|80 Credits, 50 Food\n"
        "[ModuleTypes]\n"
        "1|Shields|60 Credits, 30 Metals\n"
        "[SkillTypes]\n"
        "1|Diplomacy\n"
        "[CommodityTypes]\n"
        "1|Credits|1.00\n"
        "2|Metals|2.00\n"
        "3|Food|1.00\n"
        "4|Colonists|1.00\n"
        "5|Soldiers|1.00\n"
        "6|Fuel|1.00\n"
        "[MissionTypes]\n"
        "1|Survey|x|x|Low|x\n"
        "[Players]\n"
        "3|Orvan Republic|We trade|Alice||||||||a@x||||3|40|50|99|100|120\n"
        "5|Kethari Dominion|x|Bob||||||||b@x||||2|0|0|0|0|0\n"
        "[SrvEndAFile]\n";
    return report;
}

namespace {

// A report of game 5, player 3, loaded with its goods tables.
std::unique_ptr<ov::GameState> LoadReport(const std::string& report) {
    // These are the same game and player that the report's GameStats section names.
    auto g = std::make_unique<ov::GameState>();
    g->GameNum = 5;
    g->PlayerNum = 3;
    ov::LoadTurnFromBytes(*g, report);
    // Every loader goes through here, so each fixture has its goods tables built from the report
    // just loaded.
    g->BuildGoodsTables();
    return g;
}

}  // namespace

std::unique_ptr<ov::GameState> LoadFixture() {
    return LoadReport(FixtureReport());
}

std::unique_ptr<ov::GameState> LoadHubFixture() {
    std::string report = FixtureReport();
    // Inserts text just after the first occurrence of the header, so the new row becomes the first
    // row of that section.
    auto insertAfter = [&report](const std::string& at, const std::string& text) {
        report.insert(report.find(at) + at.size(), text);
    };
    // Adds one more system, facility and stockpile row to the stock report; the rows from the
    // unchanged fixture all stay in place.
    insertAfter("[Systems]\n", "3|90|0|0|1|Farpoint|1|||70|0\n");
    insertAfter("[Facilities]\n", "3|0|10|6|1|1\n");
    insertAfter("[Stockpile]\n", "3|0|0|100|6|20\n");
    return LoadReport(report);
}

// ownRatings replaces everything after the email field of the player's own row, so that row must
// appear in the report exactly as written here. Extra player rows go before the end marker;
// because Players is the last section they extend it, and the extra sections follow them.
std::unique_ptr<ov::GameState> LoadFixtureWith(const std::string& ownRatings, const std::string& players,
                                               const std::string& sections) {
    std::string report = FixtureReport();
    const std::string own = "3|Orvan Republic|We trade|Alice||||||||a@x||||3|40|50|99|100|120\n";
    report.replace(report.find(own), own.size(),
                   "3|Orvan Republic|We trade|Alice||||||||a@x||||" + ownRatings + "\n");
    // The players are the report's last section: more lines go before its end, then the sections.
    report.insert(report.find("[SrvEndAFile]"), players + sections);
    return LoadReport(report);
}

// Keeps the stock ratings and adds Results and Replays sections. Besides well-formed rows, these
// include rows with non-numeric or missing fields, so tests can check how the loader treats both.
std::unique_ptr<ov::GameState> LoadResultsFixture() {
    return LoadFixtureWith("3|40|50|99|100|120", "",
                           "[Results]\n"
                           "310412|20|0|0|20|0|0|1|Belelia built a Farm.|4|2|1|0|0\n"
                           "310455|0|101|0|12|-40|7|2|Combat at 12/-40/7: Swift engaged Raider.|8|4|0|1|0\n"
                           "310401|0|0|0|35|-12|4|3|Marker: Rally point|9|1|0|0|0\n"
                           "310499|0|0|0|0|0|0|4|Research went well|1|0|0|0|0\n"
                           "abc|x|||||||Broken line|12|5|z\n"
                           "310430|0|0|0|-5|60|2|5|Marker: Mines|9|3|0|0|0\n"
                           "[Replays]\n"
                           "310455|12|-40|7|9001|101|103|3|Swift against Raider|4:1|0:2|6:0\n"
                           "310470|12|-40|7|9002|103|0|2||bad|1:x\n"
                           "310460|10|0|0|9003|100|777|1|Elsewhere|1:1\n");
}

// Adds player rows with ids such as 0, 900, 999 and the non-numeric "abc", a few Results rows, and
// VictoryPoints rows of different lengths, one with a non-numeric first field.
std::unique_ptr<ov::GameState> LoadEmpiresFixture() {
    return LoadFixtureWith("3|40|50|99|100|120",
                           "1|First Light|x|P1\n"
                           "11|Eleventh Hour|x|P11\n"
                           "12|Twelfth Night|x|P12\n"
                           "900|Monsters|x|Mod\n"
                           "999|Pirates|x|Mod\n"
                           "0|Nobody|x|x\n"
                           "abc|Nameless|x|x\n",
                           "[Results]\n"
                           "310500|0|0|0|0|0|0|1|Research went well|1|1|0|0|0\n"
                           "310500|0|0|0|0|0|0|-1|Your relationship with Kethari Dominion is Peace (since "
                           "3101)|1|1|0|0|0\n"
                           "310500|0|0|0|0|0|0|1|Message From Kethari Dominion: greetings|1|1|0|0|0\n"
                           "[VictoryPoints]\n"
                           "3105|5|0|30|0|7|0|0|0|0|0|9|4\n"
                           "3103|2|0|10|0|0|0|0|0|0|0|3\n"
                           "x|1|0|20|0|6\n");
}

// Uses CRLF line ends. orderLines must bring its own line ends, and player lets a test build a
// file for another player.
std::string OrdersFile(const std::string& orderLines, int player) {
    return "[GameStats]\r\nGame=5\r\nPlayer=" + std::to_string(player) +
           "\r\nStarDate=310500\r\nViewerVersion=v3.7.5\r\n[Orders]\r\n" + orderLines + "[VwrEndBFile]\r\n";
}

// Fields are uid, sid, lid, player, code, p1..p5 and text, followed by two zeros. For example,
// (10,0,0,"X",1,2,3,4,5,"t",3) gives "10|0|0|3|X|1|2|3|4|5|t|0|0", with no line end.
std::string FileLine(int uid, int sid, int lid, const std::string& code, int p1, int p2, int p3, int p4,
                     int p5, const std::string& text, int player) {
    return std::to_string(uid) + "|" + std::to_string(sid) + "|" + std::to_string(lid) + "|" +
           std::to_string(player) + "|" + code + "|" + std::to_string(p1) + "|" + std::to_string(p2) + "|" +
           std::to_string(p3) + "|" + std::to_string(p4) + "|" + std::to_string(p5) + "|" + text + "|0|0";
}

// One entry per order, in the order of OrderList.
std::vector<std::string> OrderDescriptions(const ov::GameState& g) {
    std::vector<std::string> out;
    for (const auto& l : g.OrderList) out.push_back(ov::GetField(l, ov::ofDescription));
    return out;
}

// The orders of g are written as file text and then read into a new fixture, not back into g. The
// lines the reader skipped are returned through skipped, and the new state is the result. g is
// left with OrdersModified set.
std::unique_ptr<ov::GameState> ReloadOrders(ov::GameState& g, std::vector<std::string>& skipped) {
    g.OrdersModified = true;
    const std::string file = ov::OrdersFileText(g);
    auto again = LoadFixture();
    skipped = ov::ReadOrdersFromBytes(*again, file).Skipped;
    return again;
}

}  // namespace ovtest
