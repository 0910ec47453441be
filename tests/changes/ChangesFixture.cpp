/*
 * Builds the turn texts the comparison tests load: the base report, copies of it changed by plain
 * text replacements, the following turn, and orders files. A test usually takes ChangesBaseReport
 * or NextReport with its edits and turns the text into game state with LoadReport. It then
 * compares two such states. LoadReport checks that the report loads completely and that no orders
 * line is skipped, so a malformed edit fails the test that makes it.
 */
#include "ChangesFixture.h"

#include <gtest/gtest.h>

#include "orders/OrdersFile.h"
#include "session/TurnLoader.h"

namespace ovtest {

// The report ends with the [SrvEndAFile] marker, and the comparison tests remove that marker to
// get a report that does not load. Because each section follows the one before, inserting a line
// before a section heading appends it to the section above.
std::string ChangesBaseReport() {
    return "[GameStats]\nGame=5\nPlayer=3\nStarDate=310400\n"
           "[Systems]\n"
           "3|10|0|0|1|Sol|1||1|10|0\n"
           "3|20|0|0|1|Vega|1|||20|0\n"
           "5|10|12|0|1|Vexhold|1|||50|0\n"
           "0|10|0|12|1|Nowhere|1|||60|0\n"
           "[Units]\n"
           "3|10|0|0|1|Lancer|0|40|4|2|Veteran|100|10|2|30|50|0|0\n"
           "3|20|0|0|2|Swift|0|10|10|2|Green|101|10|0|5|5|0|0\n"
           "999|10|12|0|4|Raider|0|10|6|1|5|103|10|0|5|5|0|0\n"
           "[Leaders]\n"
           "3|500|10|0|Ilse|80|1|Diplomacy (40)|8|3\n"
           "5|501|10|0|Oren|100|2|Spying (20)|5|3\n"
           "[Facilities]\n"
           "3|0|10|4|2|3\n"
           "[Production]\n"
           "3|0|10|0|7|60\n"
           "[Stockpile]\n"
           "3|0|10|0|1|1000\n"
           "3|0|10|0|2|300\n"
           "3|0|20|0|1|100\n"
           "[UnitTypes]\n"
           "1|Frigate|40|100 Credits\n"
           "2|Runabout|10|90 Credits\n"
           "4|Pirate Raider|10|x\n"
           "[FacilityTypes]\n"
           "4|Shipyard|300 Credits\n"
           "[CommodityTypes]\n"
           "1|Credits|1.00\n"
           "2|Metals|2.00\n"
           "7|Population|1.00\n"
           "[Results]\n"
           "310400|0|0|0|0|0|0|1|Your relationship with Kethari Dominion is Neutral (no treaty)|2|2|0|0|0\n"
           "310350|10|0|0|10|0|0|2|Sol produced 120 Credits.|5|1|0|0|0\n"
           "[Players]\n"
           "3|Orvan Republic|x|Alice||||||||a@x||||2|40|50|60|70|80\n"
           "5|Kethari Dominion|x|Bob||||||||b@x||||2|0|0|0|0|0\n"
           "[VictoryPoints]\n"
           "3104|0|0|20|0|7\n"
           "[SrvEndAFile]\n";
}

// Edits are applied in order to the text the earlier ones left, so a later edit can match what an
// earlier edit wrote. A missing text records a test failure, but the remaining edits are still
// made.
std::string Edited(std::string report, const std::vector<Edit>& edits) {
    for (const auto& [from, to] : edits) {
        const size_t at = report.find(from);
        EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" to replace";
        if (at == std::string::npos) continue;
        // The search resumes after the inserted text, so a replacement that contains its own
        // pattern is not replaced again. For example, "[Stockpile]" becomes
        // "3|0|10|0|2|25\n[Stockpile]", and the next search starts past the end of that new text.
        for (size_t p = at; p != std::string::npos; p = report.find(from, p + to.size()))
            report.replace(p, from.size(), to);
    }
    return report;
}

std::string NextReport(const std::vector<Edit>& edits) {
    // The next-turn changes are made before the test's edits, so a test can edit the added 3105
    // line. That line copies the points of 3104, so an unedited next turn shows no change there.
    return Edited(Edited(ChangesBaseReport(), {{"StarDate=310400", "StarDate=310500"},
                                               {"3104|0|0|20|0|7\n", "3104|0|0|20|0|7\n3105|0|0|20|0|7\n"}}),
                  edits);
}

std::unique_ptr<ov::GameState> LoadReport(const std::string& report, const std::string& orders) {
    auto g = std::make_unique<ov::GameState>();
    // Game and player are set before loading to the numbers in the report's header.
    g->GameNum = 5;
    g->PlayerNum = 3;
    const ov::LoadResult r = ov::LoadTurnFromBytes(*g, report);
    EXPECT_TRUE(r.Complete);
    // Orders are read into the state the report already filled, and an empty text reads none. A
    // failure prints the first skipped line.
    if (!orders.empty()) {
        const ov::OrdersReadResult o = ov::ReadOrdersFromBytes(*g, orders);
        EXPECT_TRUE(o.Skipped.empty()) << (o.Skipped.empty() ? "" : o.Skipped.front());
    }
    // This is built last, once the report and any orders are in.
    g->BuildGoodsTables();
    return g;
}

std::string ChangesOrders(const std::vector<std::string>& lines) {
    // The orders file uses CR LF line ends, unlike the report, and the game, player and StarDate
    // of the base turn. The given lines go between the [Orders] heading and the end marker.
    std::string s =
        "[GameStats]\r\nGame=5\r\nPlayer=3\r\nStarDate=310400\r\nViewerVersion=v3.7.5\r\n[Orders]\r\n";
    for (const std::string& l : lines) s += l + "\r\n";
    return s + "[VwrEndBFile]\r\n";
}

}  // namespace ovtest
