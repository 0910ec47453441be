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
