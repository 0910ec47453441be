#include "game/GoodsTables.h"

namespace ov {

const GoodsCell& GoodsTables::SystemGoods(int s, int32_t k) const {
    static const GoodsCell kZero{};
    auto it = cells_.find(Key(s, k));
    return it == cells_.end() ? kZero : it->second;
}

int32_t GoodsTables::UnitCargo(int u, int32_t k) const {
    auto it = cargo_.find(Key(u, k));
    return it == cargo_.end() ? 0 : it->second;
}

void GoodsTables::ClearStockAndProd() {
    for (auto it = cells_.begin(); it != cells_.end();) {
        it->second.Stock = it->second.Prod = 0;
        it = it->second.Fac == 0 ? cells_.erase(it) : std::next(it);
    }
}

void GoodsTables::ClearFacilities() {
    for (auto it = cells_.begin(); it != cells_.end();) {
        it->second.Fac = 0;
        it = (it->second.Stock == 0 && it->second.Prod == 0) ? cells_.erase(it) : std::next(it);
    }
}

}  // namespace ov
