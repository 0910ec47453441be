// Any bytes as an orders file over a small turn: reading must finish without a crash, a hang
// or runaway memory, what it rebuilt must survive the order operations and the writer, and what
// is written reads back as the same orders.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/Encoding.h"
#include "orders/LedgerListing.h"
#include "orders/OrderModel.h"
#include "orders/OrdersFile.h"
#include "session/SelectionTrips.h"
#include "session/TurnLoader.h"

namespace {
const char* const kReport =
    "[GameStats]\nGame=5\nPlayer=3\nStarDate=310500\n"
    "[Systems]\n3|10|0|0|1|Home|1||1|1|0\n3|20|0|0|1|Far|1|||2|0\n4|0|9|0|1|Foe|1|||3|0\n"
    "[Units]\n3|10|0|0|1|Ship|0|10|4|2|9|10|10|2|30|50|0|0\n4|0|9|0|1|Other|0|10|4|2|9|11|10|2|30|50|0|0\n"
    "[Leaders]\n3|20|1|0|Lea|100|1|Diplomacy (40)|8|3\n3|21|0|10|Kay|100|1|?|8|4\n"
    "[Facilities]\n3|0|1|1|2|2\n3|0|2|2|1|1\n"
    "[Stockpile]\n3|0|1|0|1|100\n3|0|2|0|1|5\n"
    "[UnitTypes]\n1|Freighter|10|150 Credits, 50 Metals\n"
    "[FacilityTypes]\n1|Shipyard|300 Credits\n2|University|250 Credits\n3|Colonist School|80 Credits, 5 "
    "Food\n"
    "[ModuleTypes]\n1|Shields|60 Credits, 30 Metals\n"
    "[CommodityTypes]\n1|Credits|1.00\n2|Metals|2.00\n3|Food|1.00\n4|Colonists|1.00\n"
    "[Players]\n3|Us|x|A||||||||a||||3|0|0|0|0|0\n4|Them|x|B||||||||b||||3|0|0|0|0|0\n"
    "[SrvEndAFile]\n";

std::unique_ptr<ov::GameState> SmallTurn() {
    auto g = std::make_unique<ov::GameState>();
    g->GameNum = 5;
    g->PlayerNum = 3;
    ov::LoadTurnFromBytes(*g, kReport);
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto turn = SmallTurn();
    ov::GameState& g = *turn;
    ov::ReadOrdersFromBytes(g, std::string_view(reinterpret_cast<const char*>(data), size));
    // What is written reads back as the same orders, over the same turn.
    const std::string written = ov::Utf8ToCp1252(ov::OrdersFileText(g));
    auto again = SmallTurn();
    ov::ReadOrdersFromBytes(*again, written);
    if (again->OrderList != g.OrderList || ov::Utf8ToCp1252(ov::OrdersFileText(*again)) != written) {
        std::fprintf(stderr, "the orders written do not read back the same\n");
        std::abort();
    }
    (void)ov::UpdateLedgerFor(g, 1, 0, 1);
    if (g.SelectUnit(10)) ov::RecalcSelectedUnitTimes(g);
    (void)ov::CalcTripValues(g, ov::TripInputs{false, 3, ov::Place3{5, 5, 5}});
    if (g.OrderList.size() > 2) {
        ov::MoveOrder(g, 0, static_cast<int32_t>(g.OrderList.size()) - 1);
        ov::DeleteOrder(g, 1);
    }
    return 0;
}
