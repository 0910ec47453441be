/*
 * Reads and writes per-system goods cells and per-unit cargo in two tables keyed by Key(index,
 * type id), with the index in the high 32 bits and the type id in the low 32. Reads of a cell that
 * is not stored give zeros. Batched writes go through WriteAhead.
 */
#include "game/GoodsTables.h"

namespace ov {

const GoodsCell& GoodsTables::SystemGoods(int s, int32_t k) const {
    static const GoodsCell kZero{};
    const GoodsCell* cell = cells_.Find(Key(s, k));
    // kZero is a function-local static, so the reference returned for a missing cell stays valid
    // after the call.
    return cell ? *cell : kZero;
}

int32_t GoodsTables::UnitCargo(int u, int32_t k) const {
    const int32_t* v = cargo_.Find(Key(u, k));
    return v ? *v : 0;
}

template <typename V, typename Set>
void GoodsTables::WriteAhead(CellTable<V>& table, const std::vector<CellWrite>& writes, Set set) {
    // How many writes ahead a cell's place is asked for: enough to keep several fetches from
    // memory under way at once.
    constexpr size_t kAhead = 16;
    const size_t n = writes.size();
    for (size_t i = 0; i < n; ++i) {
        // Example: with 100 writes, write 0 asks for the place of write 16. The last 16 writes ask
        // for nothing, since i + 16 is no longer below n.
        if (i + kAhead < n) table.Prefetch(Key(writes[i + kAhead].Index, writes[i + kAhead].K));
        set(table[Key(writes[i].Index, writes[i].K)], writes[i].Value);
    }
}

void GoodsTables::WriteSystemCells(const std::vector<CellWrite>& writes, int32_t GoodsCell::*field) {
    WriteAhead(cells_, writes, [field](GoodsCell& cell, int32_t v) { cell.*field = v; });
}

void GoodsTables::WriteUnitCargo(const std::vector<CellWrite>& writes) {
    WriteAhead(cargo_, writes, [](int32_t& cell, int32_t v) { cell = v; });
}

void GoodsTables::ClearStockAndProd() {
    cells_.ChangeAndDrop([](GoodsCell& c) {
        c.Stock = c.Prod = 0;
        // True exactly when the cell is now all zero, since Stock and Prod were just cleared.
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
