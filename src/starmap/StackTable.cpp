#include "starmap/StackTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>

#include "starmap/ThreeDScene.h"

namespace ov {

namespace {
int32_t RoundHalfEvenL(long double v) {
    // Depths of galaxy coordinates times 100 stay far inside 64 bits; lrint rounds in the
    // default mode (to nearest, ties to even) without switching the rounding mode.
    if (!(std::fabs(v) < 9.0e18L)) return v > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    const long long r = std::llrint(v);
    return static_cast<int32_t>(std::clamp<long long>(r, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}
}  // namespace

void StackTable::Clear() {
    objects_.clear();
    positions_.clear();
    for (auto& t : tables_) t = Table{};
    recent_.clear();
    eager_ = true;
}

namespace {
// The depth seen at rotation a is the rotated x a quarter turn ahead (a + 45): the cosine and
// sine of that rotation's matrix.
std::pair<long double, long double> DepthAxis(int rotation) {
    const int rot = rotation + 45 > 180 ? rotation + 45 - 180 : rotation + 45;
    const Matrix4& M = ThreeDScene::Model(rot);
    return {M[0], M[8]};
}

inline int32_t DepthKeyOf(const StackPos& p, long double c, long double s) {
    const double rx = static_cast<double>(static_cast<long double>(p.dx) * c + static_cast<long double>(p.dz) * s);
    return RoundHalfEvenL(static_cast<long double>(rx) * 100);
}
}  // namespace

// Half a turn later every depth is negated, so the order is the reverse and each percentage is
// 100 minus the old one, exactly, as long as the stored matrices of rotations a and a + 90 are
// exact negatives of each other (the rounding to single precision keeps that symmetry).
bool HalfTurnsMirror() {
    static const bool mirror = [] {
        for (int a = 1; a <= 90; ++a) {
            const auto [c1, s1] = DepthAxis(a);
            const auto [c2, s2] = DepthAxis(a + 90);
            if (c2 != -c1 || s2 != -s1) return false;
        }
        return true;
    }();
    return mirror;
}

int32_t StackTable::DepthKey(const StackPos& p, int rotation) {
    const auto [c, s] = DepthAxis(rotation);
    return DepthKeyOf(p, c, s);
}

void StackTable::Build(std::vector<StackObject> objects, std::vector<StackPos> positions) {
    Clear();
    objects_ = std::move(objects);
    positions_ = std::move(positions);
    eager_ = objects_.size() <= eagerLimit_;
    if (!eager_) return;
    // The first half turn is sorted (by two threads on larger scenes), the second mirrors it.
    auto computeRange = [this](int from, int to) {
        for (int rot = from; rot <= to; ++rot) Compute(rot, tables_[rot]);
    };
    constexpr int kHalf = kRotations / 2;
    if (objects_.size() < 2000) {
        computeRange(1, kHalf);
    } else {
        std::thread helper(computeRange, kHalf / 2 + 1, kHalf);
        computeRange(1, kHalf / 2);
        helper.join();
    }
    computeRange(kHalf + 1, kRotations);
}

void StackTable::Compute(int rot, Table& t) const {
    if (rot <= kRotations / 2 || !HalfTurnsMirror()) {
        Sort(rot, t);
        return;
    }
    Table half;
    const Table* src = eager_ ? &tables_[rot - kRotations / 2] : nullptr;
    if (!src) {
        Sort(rot - kRotations / 2, half);
        src = &half;
    }
    const size_t n = positions_.size();
    t.order.resize(n);
    t.pct.resize(n);
    for (size_t i = 0; i < n; ++i) {
        t.order[i] = src->order[n - 1 - i];
        t.pct[i] = static_cast<uint8_t>(100 - src->pct[n - 1 - i]);
    }
    for (size_t id = n; id < objects_.size(); ++id) {
        t.order.push_back(static_cast<uint32_t>(id));
        t.pct.push_back(0);
    }
}

const StackTable::Table& StackTable::TableFor(int rotation) const {
    rotation = std::clamp(rotation, 1, kRotations);
    if (eager_) return tables_[rotation];
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
        if (it->first == rotation) {
            recent_.splice(recent_.begin(), recent_, it);
            return recent_.front().second;
        }
    }
    if (recent_.size() >= kLazyTables) recent_.pop_back();
    recent_.emplace_front(rotation, Table{});
    Compute(rotation, recent_.front().second);
    return recent_.front().second;
}

void StackTable::Add(uint8_t obType, int32_t rec) {
    const auto id = static_cast<uint32_t>(objects_.size());
    objects_.push_back({obType, rec});
    auto append = [id](Table& t) {
        t.order.push_back(id);
        t.pct.push_back(0);
    };
    if (eager_) {
        for (int rot = 1; rot <= kRotations; ++rot) append(tables_[rot]);
    } else {
        for (auto& [rot, t] : recent_) append(t);
    }
}

void StackTable::Remove(uint8_t obType, int32_t rec) {
    for (auto& o : objects_) {
        if (o.ObType == obType && o.Rec == rec) o = StackObject{stRemoved, 0};
    }
}

void StackTable::Sort(int rot, Table& t) const {
    const size_t n = positions_.size();
    t.order.resize(n);
    t.pct.resize(n);
    if (n > 0) {
        std::vector<int32_t> keys(n);
        const auto [c, sn] = DepthAxis(rot);
        for (size_t i = 0; i < n; ++i) keys[i] = DepthKeyOf(positions_[i], c, sn);
        const auto [mnIt, mxIt] = std::minmax_element(keys.begin(), keys.end());
        const int64_t kmin = *mnIt, kmax = *mxIt;
        const uint64_t range = static_cast<uint64_t>(kmax - kmin);

        // Least-significant-digit radix sort of (key - kmin), 11 bits a pass: stable and linear.
        std::vector<uint32_t> a(n), b(n);
        for (size_t i = 0; i < n; ++i) a[i] = static_cast<uint32_t>(i);
        constexpr int kBits = 11;
        constexpr uint64_t kMask = (1u << kBits) - 1;
        for (int shift = 0; shift < 64 && (range >> shift) != 0; shift += kBits) {
            std::array<uint32_t, (1u << kBits) + 1> count{};
            for (uint32_t id : a) ++count[((static_cast<uint64_t>(keys[id] - kmin) >> shift) & kMask) + 1];
            for (size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
            for (uint32_t id : a) b[count[(static_cast<uint64_t>(keys[id] - kmin) >> shift) & kMask]++] = id;
            a.swap(b);
        }
        t.order.assign(a.begin(), a.end());
        // (key - kmin) / span * 100, rounded half to even, in exact integer arithmetic.
        const int64_t span = kmax - kmin;
        for (size_t i = 0; i < n; ++i) {
            if (span <= 0) {
                t.pct[i] = 100;
                continue;
            }
            const int64_t num = (keys[t.order[i]] - kmin) * 100;
            int64_t q = num / span;
            const int64_t twice = 2 * (num % span);
            if (twice > span || (twice == span && (q & 1))) ++q;
            t.pct[i] = static_cast<uint8_t>(q);
        }
    }
    // Entries added after the build follow at the end, on top of everything else.
    for (size_t id = n; id < objects_.size(); ++id) {
        t.order.push_back(static_cast<uint32_t>(id));
        t.pct.push_back(0);
    }
}

}  // namespace ov
