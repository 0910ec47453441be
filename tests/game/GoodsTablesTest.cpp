#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "game/CellTable.h"
#include "game/GoodsTables.h"

using namespace ov;

// The cell table against a std::map over random writes, reads of present and missing keys, and
// drops, through several growths of the table.
TEST(GoodsTables, TheCellTableAnswersAsAMapThroughGrowthAndDrops) {
    CellTable<int32_t> table;
    std::map<uint64_t, int32_t> expected;
    std::mt19937_64 rng(7);
    auto key = [&] { return (rng() % 5000) << 32 | (rng() % 40); };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 20000; ++i) {
            const uint64_t k = key();
            const auto v = static_cast<int32_t>(rng() % 100);
            table[k] += v;
            expected[k] += v;
        }
        for (int i = 0; i < 20000; ++i) {
            const uint64_t k = key();
            const int32_t* found = table.Find(k);
            const auto it = expected.find(k);
            ASSERT_EQ(found != nullptr, it != expected.end()) << k;
            if (found) {
                ASSERT_EQ(*found, it->second);
            }
        }
        // Halve every value and drop the odd ones.
        table.ChangeAndDrop([](int32_t& v) {
            const bool odd = v % 2 != 0;
            v /= 2;
            return odd;
        });
        std::erase_if(expected, [](const auto& e) { return e.second % 2 != 0; });
        for (auto& e : expected) e.second /= 2;
        ASSERT_EQ(table.size(), expected.size());
        std::map<uint64_t, int32_t> seen;
        table.ForEach([&](uint64_t k, int32_t v) { seen[k] = v; });
        ASSERT_EQ(seen, expected);
    }
    // A change that drops nothing changes every cell where it lies.
    table.ChangeAndDrop([](int32_t& v) {
        ++v;
        return false;
    });
    for (auto& e : expected) ++e.second;
    std::map<uint64_t, int32_t> seen;
    table.ForEach([&](uint64_t k, int32_t v) { seen[k] = v; });
    EXPECT_EQ(seen, expected);
    for (const auto& [k, v] : expected) ASSERT_EQ(*table.Find(k), v);
    EXPECT_EQ(table.Find(~uint64_t{0}), nullptr);
}

// The id table against a std::map for the orders ids come in: ascending with gaps (the
// usual report), descending, a first id far above the rest, scattered large ids, and ids
// that arrive in the hash first and move into the array as it grows.
TEST(GoodsTables, TheIdTableAnswersAsAMapWhateverOrderTheIdsComeIn) {
    std::mt19937_64 rng(11);
    const std::vector<std::pair<const char*, std::function<uint64_t(int)>>> orders = {
        {"ascending with gaps", [](int i) { return 10001 + uint64_t(i) * 3; }},
        {"descending", [](int i) { return 60000 - uint64_t(i) * 2; }},
        {"outlier first", [](int i) { return i == 0 ? uint64_t{4000000000} : uint64_t(i); }},
        {"scattered", [&](int) { return rng() % (uint64_t{1} << 40); }},
        {"far then filled in", [](int i) { return i % 2 ? uint64_t(5000 + i) : uint64_t(40000 - i); }},
        {"repeats", [&](int) { return 100 + rng() % 3000; }},
    };
    for (const auto& [name, idOf] : orders) {
        IdTable<int> table;
        std::map<uint64_t, int> expected;
        for (int i = 0; i < 20000; ++i) {
            const uint64_t id = idOf(i);
            ASSERT_EQ(table.TryEmplace(id, i), expected.emplace(id, i).second) << name << " " << id;
        }
        ASSERT_EQ(table.size(), expected.size()) << name;
        for (const auto& [id, value] : expected) {
            const int* found = table.Find(id);
            ASSERT_TRUE(found) << name << " " << id;
            ASSERT_EQ(*found, value) << name << " " << id;
        }
        for (const uint64_t missing : {uint64_t{0}, uint64_t{9999}, uint64_t{1} << 50, ~uint64_t{0} - 1})
            EXPECT_EQ(table.Find(missing) != nullptr, expected.contains(missing)) << name << " " << missing;
        table.clear();
        EXPECT_EQ(table.size(), 0u);
        EXPECT_EQ(table.Find(expected.begin()->first), nullptr) << name;
    }
    // The one value the array keeps for its empty places goes to the hash, also within the
    // array's range, and stays there as the array grows over it.
    IdTable<int> table;
    constexpr int kLeast = std::numeric_limits<int>::min();
    EXPECT_TRUE(table.TryEmplace(100, 1));
    EXPECT_TRUE(table.TryEmplace(101, kLeast));
    EXPECT_TRUE(table.TryEmplace(90000, kLeast));
    EXPECT_FALSE(table.TryEmplace(101, 5));
    for (uint64_t id = 102; id < 100000; ++id)
        if (id != 90000) {
            ASSERT_TRUE(table.TryEmplace(id, static_cast<int>(id)));
        }
    EXPECT_FALSE(table.TryEmplace(90000, 5));
    ASSERT_TRUE(table.Find(101) && table.Find(90000));
    EXPECT_EQ(*table.Find(101), kLeast);
    EXPECT_EQ(*table.Find(90000), kLeast);
    EXPECT_EQ(*table.Find(99999), 99999);
    EXPECT_EQ(table.Find(99), nullptr);
    EXPECT_EQ(table.Find(100000), nullptr);
    EXPECT_EQ(table.size(), 99900u);
}

TEST(GoodsTables, MissingCellsReadAsZeroAndClearingKeepsTheOtherColumns) {
    GoodsTables t;
    EXPECT_EQ(t.SystemGoods(3, 7).Stock, 0);
    t.SystemGoodsAt(3, 7).Stock = 5;
    t.SystemGoodsAt(3, 8).Fac = 2;
    t.SystemGoodsAt(4, 7).Prod = -15;
    t.UnitCargoAt(1, 7) = 9;
    t.ClearFacilities();
    EXPECT_EQ(t.SystemGoods(3, 7).Stock, 5);
    EXPECT_EQ(t.SystemGoods(3, 8).Fac, 0);
    EXPECT_EQ(t.SystemGoods(4, 7).Prod, -15);
    t.ClearStockAndProd();
    int cells = 0;
    t.ForEachSystemCell([&](int, int32_t, const GoodsCell&) { ++cells; });
    EXPECT_EQ(cells, 0);
    EXPECT_EQ(t.UnitCargo(1, 7), 9);
    EXPECT_EQ(t.UnitCargo(2, 7), 0);
}

// Bulk writes land as the same writes one by one would: the later write to a cell wins, the
// other fields stay, and the table may grow in the middle of the writes.
TEST(GoodsTables, BulkWritesMatchWritesOneByOne) {
    GoodsTables bulk, single;
    bulk.SystemGoodsAt(5, 2).Fac = 7;
    single.SystemGoodsAt(5, 2).Fac = 7;
    std::vector<CellWrite> writes, cargo;
    std::mt19937 rng(11);
    for (int i = 0; i < 5000; ++i) {
        const CellWrite w{static_cast<int>(rng() % 900), static_cast<int32_t>(rng() % 40 + 1),
                          static_cast<int32_t>(rng() % 1000) - 500};
        writes.push_back(w);
        single.SystemGoodsAt(w.Index, w.K).Stock = w.Value;
        if (i % 3 == 0) {
            cargo.push_back(w);
            single.UnitCargoAt(w.Index, w.K) = w.Value;
        }
    }
    bulk.WriteSystemCells(writes, &GoodsCell::Stock);
    bulk.WriteUnitCargo(cargo);
    std::map<std::pair<int, int32_t>, std::array<int32_t, 3>> a, b;
    bulk.ForEachSystemCell([&](int s, int32_t k, const GoodsCell& c) {
        a[{s, k}] = {c.Stock, c.Prod, c.Fac};
    });
    single.ForEachSystemCell([&](int s, int32_t k, const GoodsCell& c) {
        b[{s, k}] = {c.Stock, c.Prod, c.Fac};
    });
    EXPECT_EQ(a, b);
    EXPECT_EQ(bulk.SystemGoods(5, 2).Fac, 7);
    for (const CellWrite& w : cargo) EXPECT_EQ(bulk.UnitCargo(w.Index, w.K), single.UnitCargo(w.Index, w.K));
}
