#pragma once
// Goods and facility counts per system and cargo per unit, by map index and type id, so that
// the windows and the map read them without scanning the record lists. Any number of systems,
// units and type ids: cells are kept only where a record put something, so memory follows
// the size of the turn.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov {

struct GoodsCell {
    int32_t Stock = 0;  ///< stock of the commodity, rounded
    int32_t Prod = 0;   ///< production per turn; negative when it goes to waste
    int32_t Fac = 0;    ///< facilities of the type; negative when they stand idle
};

/// A hash table of cells by 64-bit key with open addressing: one allocation for the whole
/// table, so that filling the tables of a large turn does not allocate once per cell.
template <typename V>
class CellTable {
  public:
    const V* Find(uint64_t key) const {
        if (slots_.empty() || key == kEmpty) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (slots_[i].Key == key) return &slots_[i].Value;
            if (slots_[i].Key == kEmpty) return nullptr;
        }
    }
    /// The cell of key, created (zero) when missing.
    V& operator[](uint64_t key) {
        if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (slots_[i].Key == key) return slots_[i].Value;
            if (slots_[i].Key == kEmpty) {
                slots_[i].Key = key;
                slots_[i].Value = V{};
                ++size_;
                return slots_[i].Value;
            }
        }
    }
    /// Applies change to every cell, then drops the cells for which it returned true.
    template <typename Fn>
    void ChangeAndDrop(Fn change) {
        std::vector<Slot> old;
        old.swap(slots_);
        const size_t capacity = old.size();
        slots_.assign(capacity, Slot{});
        size_ = 0;
        for (Slot& s : old)
            if (s.Key != kEmpty && !change(s.Value)) Place(s.Key, s.Value);
    }
    template <typename Fn>
    void ForEach(Fn fn) const {
        for (const Slot& s : slots_)
            if (s.Key != kEmpty) fn(s.Key, s.Value);
    }
    size_t size() const { return size_; }
    void clear() {
        slots_.clear();
        size_ = 0;
        mask_ = 0;
        shift_ = 63;
    }

  private:
    /// Marks a free slot; it is no key of a cell (no system or unit index reaches it).
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    struct Slot {
        uint64_t Key = kEmpty;
        V Value{};
    };
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_); }
    void Place(uint64_t key, const V& value) {
        size_t i = Home(key);
        while (slots_[i].Key != kEmpty) i = (i + 1) & mask_;
        slots_[i] = Slot{key, value};
        ++size_;
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        const size_t capacity = old.empty() ? 1024 : old.size() * 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        size_ = 0;
        for (const Slot& s : old)
            if (s.Key != kEmpty) Place(s.Key, s.Value);
    }

    std::vector<Slot> slots_;
    size_t size_ = 0;
    size_t mask_ = 0;
    int shift_ = 63;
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

    CellTable<GoodsCell> cells_;
    CellTable<int32_t> cargo_;
};

}  // namespace ov
