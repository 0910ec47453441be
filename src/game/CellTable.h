#pragma once
// A flat hash table for the large tables of a turn (goods cells, objects by id).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov {

/// A hash table of values by 64-bit key with open addressing: one allocation for the whole
/// table, so that filling the tables of a large turn does not allocate once per entry, and a
/// lookup touches one place in memory. A key of all ones is not stored.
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
    /// Stores value under key unless the key is there already; true when it stored it.
    bool TryEmplace(uint64_t key, const V& value) {
        if (Find(key)) return false;
        (*this)[key] = value;
        return true;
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

}  // namespace ov
