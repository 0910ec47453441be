#include "starmap/StackTable.h"

#include <algorithm>
#include <cmath>

#include "game/Fields.h"

namespace ov {

void StackTable::Clear() {
    objects_.clear();
    for (auto& t : order_) t.clear();
    for (auto& t : pct_) t.clear();
}

void StackTable::Add(uint8_t obType, int32_t rec) {
    const auto id = static_cast<uint32_t>(objects_.size());
    objects_.push_back({obType, rec});
    for (int rot = 1; rot <= kRotations; ++rot) {
        order_[rot].push_back(id);
        pct_[rot].push_back(0);
    }
}

void StackTable::Remove(uint8_t obType, int32_t rec) {
    for (auto& o : objects_) {
        if (o.ObType == obType && o.Rec == rec) o = StackObject{stRemoved, 0};
    }
}

void StackTable::SortRotation(int rot, const std::vector<int32_t>& keys) {
    const size_t n = keys.size();
    auto& order = order_[rot];
    auto& pct = pct_[rot];
    order.resize(n);
    pct.resize(n);
    if (n == 0) return;

    const auto [mnIt, mxIt] = std::minmax_element(keys.begin(), keys.end());
    const int64_t kmin = *mnIt, kmax = *mxIt;
    const uint64_t range = static_cast<uint64_t>(kmax - kmin);

    // Least-significant-digit radix sort of (key - kmin), 11 bits a pass: stable and linear.
    std::vector<uint32_t> a(n), b(n);
    for (size_t i = 0; i < n; ++i) a[i] = static_cast<uint32_t>(i);
    constexpr int kBits = 11;
    constexpr uint32_t kMask = (1u << kBits) - 1;
    for (int shift = 0; shift < 64 && (range >> shift) != 0; shift += kBits) {
        std::array<uint32_t, (1u << kBits) + 1> count{};
        for (uint32_t id : a) ++count[((static_cast<uint64_t>(keys[id] - kmin) >> shift) & kMask) + 1];
        for (size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
        for (uint32_t id : a) b[count[(static_cast<uint64_t>(keys[id] - kmin) >> shift) & kMask]++] = id;
        a.swap(b);
    }
    order.assign(a.begin(), a.end());

    const int64_t span = kmax - kmin;
    for (size_t i = 0; i < n; ++i) {
        if (span <= 0) {
            pct[i] = 100;
        } else {
            const long double ratio = static_cast<long double>(keys[order[i]] - kmin) / span * 100;
            pct[i] = static_cast<uint8_t>(std::clamp(RoundHalfEven(static_cast<double>(ratio)), 0, 100));
        }
    }
}

}  // namespace ov
