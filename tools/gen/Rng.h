#pragma once
#include <cstdint>
#include <vector>

namespace ovgen {

/// Seeded random numbers that are the same on every machine and compiler: a SplitMix64
/// stream, reduced to ranges by plain modulo (the tiny bias does not matter for test data).
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /// A whole number from lo to hi, both included (lo <= hi).
    int Range(int lo, int hi) {
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
        return static_cast<int>(lo + static_cast<std::int64_t>(Next() % span));
    }

    /// True with the given chance in percent.
    bool Chance(int percent) { return Range(0, 99) < percent; }

    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Range(0, static_cast<int>(items.size()) - 1))];
    }

    /// Fisher-Yates shuffle driven by this stream.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
            const int j = Range(0, i);
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        }
    }

  private:
    std::uint64_t state_;
};

}  // namespace ovgen
