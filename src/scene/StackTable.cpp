#include "scene/StackTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>

#include "scene/ThreeDScene.h"

namespace ov {

namespace {
int32_t RoundHalfEvenL(long double v) {
    // Depths of galaxy coordinates times 100 stay far inside 64 bits; lrint rounds in the
    // default mode (to nearest, ties to even) without switching the rounding mode.
    if (!(std::fabs(v) < 9.0e18L))
        return v > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    const long long r = std::llrint(v);
    return static_cast<int32_t>(
        std::clamp<long long>(r, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void StackTable::Clear() {
    Wait();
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
    const double rx =
        static_cast<double>(static_cast<long double>(p.dx) * c + static_cast<long double>(p.dz) * s);
    return RoundHalfEvenL(static_cast<long double>(rx) * 100);
}

// The same key computed in double precision, which only differs from the extended one by far
// less than the distance to the next rounding boundary; values close to a tie (or too large)
// take the extended computation, so the result is always DepthKeyOf's.
inline int32_t DepthKeyFast(const StackPos& p, double c, double s, long double cl, long double sl) {
    const double v = (static_cast<double>(p.dx) * c + static_cast<double>(p.dz) * s) * 100.0;
    if (!(v > -2.0e9 && v < 2.0e9)) return DepthKeyOf(p, cl, sl);
    const auto t = static_cast<int64_t>(v);
    const int64_t fl = v < static_cast<double>(t) ? t - 1 : t;
    const double frac = v - static_cast<double>(fl);
    const double tolerance = (v < 0 ? -v : v) * 1e-12 + 1e-9;
    if (frac > 0.5 - tolerance && frac < 0.5 + tolerance) return DepthKeyOf(p, cl, sl);
    return static_cast<int32_t>(frac < 0.5 ? fl : fl + 1);
}
}  // namespace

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
    nextPair_ = 1;
    if (objects_.size() < kBackgroundObjects) {
        ComputePairs();
        return;
    }
    // The tables are made here, on the calling thread: memory the worker took would come from
    // an arena of its own that stays with the process after the worker has ended.
    for (int rot = 1; rot <= kRotations; ++rot) {
        tables_[rot].order.reserve(objects_.size());
        tables_[rot].pct.reserve(objects_.size());
    }
    worker_ = std::thread([this] { ComputePairs(); });
}

void StackTable::ComputePairs() const {
    // Rotations a and a + 90 are computed together; whoever is free takes the next pair.
    std::vector<int32_t> keys, mirrored;
    for (int a = nextPair_++; a <= kRotations / 2; a = nextPair_++)
        ComputePair(a, keys, mirrored, tables_[a], tables_[a + kRotations / 2]);
}

void StackTable::Wait() const {
    if (!worker_.joinable()) return;
    ComputePairs();  // help with the pairs not taken yet
    worker_.join();
    for (int rot = 1; rot <= kRotations; ++rot) AppendLateEntries(tables_[rot]);
}

void StackTable::Keys(int rot, std::vector<int32_t>& keys) const {
    const size_t n = positions_.size();
    keys.resize(n);
    const auto [c, sn] = DepthAxis(rot);
    const auto cd = static_cast<double>(c), sd = static_cast<double>(sn);
    for (size_t i = 0; i < n; ++i) keys[i] = DepthKeyFast(positions_[i], cd, sd, c, sn);
}

// Half a turn later the depths are usually the same numbers negated; then the order is the
// reverse and each percentage is 100 minus the old one, exactly, and no second sort is needed.
// The stored matrices are rounded to single precision, so this is checked key by key.
void StackTable::ComputePair(int a, std::vector<int32_t>& keysA, std::vector<int32_t>& keysB, Table& ta,
                             Table& tb) const {
    Keys(a, keysA);
    SortKeys(keysA, ta);
    // Exactly negated matrix entries negate every key exactly; otherwise compare the keys.
    const auto [ca, sa] = DepthAxis(a);
    const auto [cb, sb] = DepthAxis(a + kRotations / 2);
    bool mirror = cb == -ca && sb == -sa;
    if (!mirror) {
        Keys(a + kRotations / 2, keysB);
        mirror = true;
        for (size_t i = 0; i < keysA.size() && mirror; ++i) mirror = int64_t{keysB[i]} == -int64_t{keysA[i]};
    }
    if (!mirror) {
        SortKeys(keysB, tb);
        return;
    }
    const size_t n = positions_.size();
    // The nearest-first entry is at 0 percent unless everything is at one depth (all 100).
    const bool flat = n > 0 && ta.pct[0] == 100;
    tb.order.resize(n);
    tb.pct.resize(n);
    for (size_t i = 0; i < n; ++i) {
        tb.order[i] = ta.order[n - 1 - i];
        tb.pct[i] = flat ? uint8_t{100} : static_cast<uint8_t>(100 - ta.pct[n - 1 - i]);
    }
}

void StackTable::Compute(int rot, Table& t) const {
    std::vector<int32_t> keysA, keysB;
    if (rot <= kRotations / 2) {
        Keys(rot, keysA);
        SortKeys(keysA, t);
    } else {
        Table first;
        ComputePair(rot - kRotations / 2, keysA, keysB, first, t);
    }
    AppendLateEntries(t);
}

void StackTable::AppendLateEntries(Table& t) const {
    // Exactly the room needed: growing by push_back alone would double each of the 180 tables.
    if (t.order.size() < objects_.size()) {
        t.order.reserve(t.order.size() + (objects_.size() - positions_.size()));
        t.pct.reserve(t.pct.size() + (objects_.size() - positions_.size()));
    }
    for (size_t id = positions_.size(); id < objects_.size(); ++id) {
        t.order.push_back(static_cast<uint32_t>(id));
        t.pct.push_back(0);
    }
}

const StackTable::Table& StackTable::TableFor(int rotation) const {
    Wait();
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
    if (worker_.joinable()) {
        // Still building: the entry joins every table when the worker is done.
    } else if (eager_) {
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

void StackTable::SortKeys(const std::vector<int32_t>& keys, Table& t) const {
    const size_t n = keys.size();
    t.order.resize(n);
    t.pct.resize(n);
    if (n > 0) {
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
        // DepthPct = (key - kmin) / span * 100 rounded half to even. Keys ascend along the order,
        // so the percentage only climbs: it passes p + 1 once 200 (key - kmin) exceeds
        // (2p + 1) span, or equals it with p odd (the tie goes to the even neighbour).
        const int64_t span = kmax - kmin;
        if (span <= 0) {
            std::fill(t.pct.begin(), t.pct.end(), uint8_t{100});
        } else {
            int p = 0;
            for (size_t i = 0; i < n; ++i) {
                const int64_t d200 = (keys[t.order[i]] - kmin) * 200;
                while (p < 100) {
                    const int64_t edge = (2 * p + 1) * span;
                    if (d200 > edge || (d200 == edge && (p & 1))) {
                        ++p;
                    } else {
                        break;
                    }
                }
                t.pct[i] = static_cast<uint8_t>(p);
            }
        }
    }
}

}  // namespace ov
