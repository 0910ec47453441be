#pragma once
// Flat tables for the large tables of a turn: a hash table (goods cells) and a table of
// objects by id that keeps a compact run of ids in a plain array.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace ov {

/// A hash table of values by 64-bit key with open addressing: one allocation for the whole
/// table, so that filling the tables of a large turn does not allocate once per entry, and a
/// lookup touches one place in memory. A key of all ones is not stored.
template <typename V>
class CellTable {
  public:
    const V* Find(uint64_t key) const { return FindIn(*this, key); }
    V* Find(uint64_t key) { return FindIn(*this, key); }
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
    /// Asks for the memory where key's cell is looked for first, ahead of a lookup.
    void Prefetch(uint64_t key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Home(key)]);
    }
    /// Stores value under key unless the key is there already; true when it stored it.
    bool TryEmplace(uint64_t key, const V& value) {
        if (Find(key)) return false;
        (*this)[key] = value;
        return true;
    }
    /// Applies change to every cell, then drops the cells for which it returned true.
    template <typename Fn>
    void ChangeAndDrop(Fn change) {
        DropWhere([&](uint64_t, V& value) { return change(value); });
    }
    /// Drops the cells for which drop(key, value) returns true (it may change the value). The
    /// table is laid out anew only when a cell goes.
    template <typename Fn>
    void DropWhere(Fn drop) {
        std::vector<size_t> dropped;
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].Key != kEmpty && drop(slots_[i].Key, slots_[i].Value)) dropped.push_back(i);
        if (dropped.empty()) return;
        for (const size_t i : dropped) slots_[i].Key = kEmpty;
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.size(), Slot{});
        size_ = 0;
        for (const Slot& s : old)
            if (s.Key != kEmpty) Place(s.Key, s.Value);
    }
    template <typename Fn>
    void ForEach(Fn fn) const {
        for (const Slot& s : slots_)
            if (s.Key != kEmpty) fn(s.Key, s.Value);
    }
    size_t size() const { return size_; }
    /// Room for n cells without growing.
    void Reserve(size_t n) {
        size_t capacity = 1024;
        while (n * 4 > capacity * 3) capacity *= 2;
        if (capacity > slots_.size()) Resize(capacity);
    }
    void clear() {
        slots_.clear();
        size_ = 0;
        mask_ = 0;
        shift_ = 63;
    }

  private:
    template <typename Self>
    static auto FindIn(Self& self, uint64_t key) -> decltype(&self.slots_[0].Value) {
        if (self.slots_.empty() || key == kEmpty) return nullptr;
        for (size_t i = self.Home(key);; i = (i + 1) & self.mask_) {
            if (self.slots_[i].Key == key) return &self.slots_[i].Value;
            if (self.slots_[i].Key == kEmpty) return nullptr;
        }
    }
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
    void Grow() { Resize(slots_.empty() ? 1024 : slots_.size() * 2); }
    void Resize(size_t capacity) {
        std::vector<Slot> old;
        old.swap(slots_);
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

/// A place of IdTable's array: a value and whether it is set.
template <typename V>
struct IdSlot {
    V Value{};
    bool Set = false;
    bool Used() const { return Set; }
    static bool Holds(const V&) { return true; }
    void Put(const V& v) { Value = v, Set = true; }
};
/// An int, the tables' usual value (an index), keeps its smallest value for "not set", so that a
/// place takes four bytes: twice the ids stay in the cache. That one value goes to the hash.
template <>
struct IdSlot<int> {
    static constexpr int kNotSet = std::numeric_limits<int>::min();
    int Value = kNotSet;
    bool Used() const { return Value != kNotSet; }
    static bool Holds(int v) { return v != kNotSet; }
    void Put(int v) { Value = v; }
};

/// Values by id. A turn's ids are mostly ascending numbers with small gaps, read in order:
/// ids within a window proportional to the number of entries are kept in a plain array from
/// the first id stored, so that neighbouring ids sit next to each other in memory and filling
/// or walking the table in id order does not miss the cache once per id. Any other id (below
/// the first, or far beyond the entries) goes to a hash table, so that scattered or hostile
/// ids cost no more memory than entries, as does a value the array cannot hold (IdSlot).
template <typename V>
class IdTable {
  public:
    const V* Find(uint64_t key) const {
        const uint64_t d = key - base_;
        if (key >= base_ && d < dense_.size()) {
            if (dense_[d].Used()) return &dense_[d].Value;
            if (hash_.size() == 0) return nullptr;
        }
        return hash_.size() ? hash_.Find(key) : nullptr;
    }
    /// Stores value under key unless the key is there already; true when it stored it.
    bool TryEmplace(uint64_t key, const V& value) {
        if (dense_.empty() && hash_.size() == 0) base_ = key;
        if (key >= base_) {
            const uint64_t d = key - base_;
            if (d >= dense_.size() && d < DenseLimit()) GrowDense(d);
            if (d < dense_.size()) {
                Slot& slot = dense_[d];
                if (slot.Used()) return false;
                if (Slot::Holds(value)) {
                    if (hash_.size() && hash_.Find(key)) return false;
                    slot.Put(value);
                    ++size_;
                    return true;
                }
            }
        }
        if (hash_.Find(key)) return false;
        hash_[key] = value;
        ++size_;
        return true;
    }
    size_t size() const { return size_; }
    void clear() {
        dense_.clear();
        hash_.clear();
        base_ = 0;
        size_ = 0;
    }

  private:
    using Slot = IdSlot<V>;
    /// The array may reach this many places: a few times the entries, so that gaps of a few
    /// ids between neighbours still fit and memory follows the number of entries.
    uint64_t DenseLimit() const { return 4 * uint64_t{size_} + 4096; }
    void GrowDense(uint64_t d) {
        const uint64_t want = std::max<uint64_t>({d + 1, 2 * uint64_t{dense_.size()}, 1024});
        const uint64_t newSize = std::min(want, std::max(d + 1, DenseLimit()));
        dense_.resize(newSize);
        if (hash_.size() == 0) return;
        // Entries the hash held in the array's new range move into it.
        hash_.DropWhere([&](uint64_t key, const V& value) {
            if (key < base_ || key - base_ >= dense_.size() || !Slot::Holds(value)) return false;
            dense_[key - base_].Put(value);
            return true;
        });
    }

    std::vector<Slot> dense_;
    CellTable<V> hash_;
    uint64_t base_ = 0;
    size_t size_ = 0;
};

}  // namespace ov
