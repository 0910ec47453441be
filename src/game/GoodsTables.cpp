#include "game/GoodsTables.h"

namespace ov {

const GoodsCell& GoodsTables::SystemGoods(int s, int32_t k) const {
    static const GoodsCell kZero{};
    const GoodsCell* cell = cells_.Find(Key(s, k));
    return cell ? *cell : kZero;
}

int32_t GoodsTables::UnitCargo(int u, int32_t k) const {
    const int32_t* v = cargo_.Find(Key(u, k));
    return v ? *v : 0;
}

namespace {
// How many writes ahead a cell's place is asked for: enough to keep several fetches from
// memory under way at once.
constexpr size_t kAhead = 16;

template <typename Table, typename Set>
void WriteAhead(Table& table, const std::vector<CellWrite>& writes, uint64_t (*key)(int, int32_t), Set set) {
    const size_t n = writes.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) table.Prefetch(key(writes[i + kAhead].Index, writes[i + kAhead].K));
        set(table[key(writes[i].Index, writes[i].K)], writes[i].Value);
    }
}
}  // namespace

void GoodsTables::WriteSystemCells(const std::vector<CellWrite>& writes, int32_t GoodsCell::*field) {
    WriteAhead(cells_, writes, &Key, [field](GoodsCell& cell, int32_t v) { cell.*field = v; });
}

void GoodsTables::WriteUnitCargo(const std::vector<CellWrite>& writes) {
    WriteAhead(cargo_, writes, &Key, [](int32_t& cell, int32_t v) { cell = v; });
}

void GoodsTables::ClearStockAndProd() {
    cells_.ChangeAndDrop([](GoodsCell& c) {
        c.Stock = c.Prod = 0;
        return c.Fac == 0;
    });
}

void GoodsTables::ClearFacilities() {
    cells_.ChangeAndDrop([](GoodsCell& c) {
        c.Fac = 0;
        return c.Stock == 0 && c.Prod == 0;
    });
}

}  // namespace ov
