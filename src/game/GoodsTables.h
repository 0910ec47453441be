#pragma once
// Goods and facility counts per system and cargo per unit, by map index and type id, so that
// the windows and the map read them without scanning the record lists. Any number of systems,
// units and type ids: cells are kept only where a record put something, so memory follows
// the size of the turn.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/CellTable.h"

namespace ov {

struct GoodsCell {
    int32_t Stock = 0;  ///< stock of the commodity, rounded
    int32_t Prod = 0;   ///< production per turn; negative when it goes to waste
    int32_t Fac = 0;    ///< facilities of the type; negative when they stand idle
};

/// A value for the cell of index Index (a system's or a unit's) and type id K.
struct CellWrite {
    int Index = 0;
    int32_t K = 0;
    int32_t Value = 0;
};

class GoodsTables {
  public:
    /// Cell of system index s and type id k; an all-zero cell when nothing is stored there.
    const GoodsCell& SystemGoods(int s, int32_t k) const;
    /// The cell to write, created when missing.
    GoodsCell& SystemGoodsAt(int s, int32_t k) { return cells_[Key(s, k)]; }
    /// Cargo of unit index u and commodity id k; 0 when nothing is stored there.
    int32_t UnitCargo(int u, int32_t k) const;
    int32_t& UnitCargoAt(int u, int32_t k) { return cargo_[Key(u, k)]; }

    /// Sets field of the system cell of each write to its value, in order (a later write to a
    /// cell wins). A large turn's table is far larger than the cache and its cells lie
    /// scattered: each cell's place is asked for a few writes ahead, so that the writes do not
    /// wait for memory one by one.
    void WriteSystemCells(const std::vector<CellWrite>& writes, int32_t GoodsCell::*field);
    /// The same for unit cargo.
    void WriteUnitCargo(const std::vector<CellWrite>& writes);

    /// Room for n system cells without growing.
    void ReserveCells(size_t n) { cells_.Reserve(n); }
    void ClearStockAndProd();
    void ClearFacilities();
    void ClearCargo() { cargo_.clear(); }
    void Clear() {
        cells_.clear();
        cargo_.clear();
    }

    /// Visits every stored system cell as (s, k, cell).
    template <typename Fn>
    void ForEachSystemCell(Fn fn) const {
        cells_.ForEach([&](uint64_t key, const GoodsCell& cell) {
            fn(static_cast<int>(key >> 32), static_cast<int32_t>(key), cell);
        });
    }
    template <typename Fn>
    void ForEachCargoCell(Fn fn) const {
        cargo_.ForEach(
            [&](uint64_t key, int32_t v) { fn(static_cast<int>(key >> 32), static_cast<int32_t>(key), v); });
    }

  private:
    static uint64_t Key(int index, int32_t k) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(index)) << 32) | static_cast<uint32_t>(k);
    }
    /// The writes in order, each cell's place asked for a few writes ahead; set(cell, value).
    template <typename V, typename Set>
    static void WriteAhead(CellTable<V>& table, const std::vector<CellWrite>& writes, Set set);

    CellTable<GoodsCell> cells_;
    CellTable<int32_t> cargo_;
};

}  // namespace ov
