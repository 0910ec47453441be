#pragma once
// Depth order of the scene's objects for each of the 180 rotations, so that painting a rotation
// walks its table from far to near without sorting.
//
// Compact layout: every entry ever added is one StackObject (list kind and index), shared by
// all 180 tables; a table is the order of those entries for its rotation plus each entry's
// depth in percent (0 farthest, 100 nearest). Removing an object blanks its shared entry, and
// so its place in every table at once. Scenes of ordinary size get all 180 tables when they
// are built; a scene too large for that keeps the depths and sorts a rotation when it is
// first asked for, holding a few recent tables, so memory stays bounded. A larger scene's
// tables are built by a worker thread while the caller goes on; anything that reads the
// tables waits for it, and objects added or removed meanwhile take their places as usual.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <thread>
#include <vector>

namespace ov {

/// Which scene list an entry points into.
enum StackObType : uint8_t {
    stRemoved = 0,
    stSystems = 1,
    stPoints = 2,
    stUnits = 3,
    stMarkers = 4,
    stLabels = 5,
};

struct StackObject {
    uint8_t ObType = stRemoved;
    int32_t Rec = 0;
};

/// One entry of one rotation's table, as the painter reads it.
struct TStackEntry {
    int32_t ObType = 0;
    int32_t Rec = 0;
    int32_t DepthPct = 0;
};

/// The position of an object relative to the rotational centre, in the ground plane.
struct StackPos {
    int64_t dx = 0, dz = 0;
};

class StackTable {
  public:
    static constexpr int kRotations = 180;
    /// Largest scene whose 180 tables are all built at once. A turn at the game's limits (about
    /// 45,000 objects) sorts a rotation when it is first shown instead: a step to another turn
    /// then sorts one rotation, not 180, and the tables take a megabyte, not twenty.
    static constexpr size_t kEagerObjects = 20000;
    /// Tables held at a time for a larger scene.
    static constexpr size_t kLazyTables = 4;

    struct Table {
        std::vector<uint32_t> order;  // object ids, far to near
        std::vector<uint8_t> pct;     // depth in percent, per place
    };

    /// eagerLimit: the largest scene whose tables are all built at once.
    explicit StackTable(size_t eagerLimit = kEagerObjects) : eagerLimit_(eagerLimit) {}
    ~StackTable() { Wait(); }
    StackTable(const StackTable&) = delete;
    StackTable& operator=(const StackTable&) = delete;

    void Clear();

    /// Sets the objects with their positions and builds the depth order of every rotation.
    void Build(std::vector<StackObject> objects, std::vector<StackPos> positions);

    /// Index of the last entry (the same for all tables); -1 when empty.
    int StackCount() const { return static_cast<int>(objects_.size()) - 1; }
    /// The table of rotation 1..180. Valid until the next call for another rotation.
    const Table& TableFor(int rotation) const;
    /// Entry i (0..StackCount) of the table of rotation 1..180.
    TStackEntry Entry(int rotation, int i) const {
        const Table& t = TableFor(rotation);
        const uint32_t id = t.order[static_cast<size_t>(i)];
        const StackObject& o = objects_[id];
        return {o.ObType, o.Rec, t.pct[static_cast<size_t>(i)]};
    }
    const StackObject& Object(uint32_t id) const { return objects_[id]; }

    /// Appends an entry at the end of every table (drawn over everything else), depth 0.
    void Add(uint8_t obType, int32_t rec);
    /// Blanks every entry of that object in every table.
    void Remove(uint8_t obType, int32_t rec);

    /// The depth key of a position at rotation 1..180: its depth times 100, rounded.
    static int32_t DepthKey(const StackPos& p, int rotation);

    /// Waits until the tables are built.
    void Wait() const;

  private:
    /// Objects from which the worker builds in the background (smaller scenes: at once).
    static constexpr size_t kBackgroundObjects = 2000;

    /// Computes the pairs of rotations not taken yet (the worker, and the caller of Wait).
    void ComputePairs() const;
    /// The table of one rotation (lazily built scenes).
    void Compute(int rotation, Table& t) const;
    /// The tables of rotations a and a + 90; the second mirrors the first when it can.
    void ComputePair(int a, std::vector<int32_t>& keysA, std::vector<int32_t>& keysB, Table& ta,
                     Table& tb) const;
    void Keys(int rotation, std::vector<int32_t>& keys) const;
    void SortKeys(const std::vector<int32_t>& keys, Table& t) const;
    /// Entries added after the build: at the end, on top of everything else.
    void AppendLateEntries(Table& t) const;

    std::vector<StackObject> objects_;
    std::vector<StackPos> positions_;  // of the objects present at Build
    size_t eagerLimit_;
    bool eager_ = true;
    mutable std::array<Table, kRotations + 1> tables_;  // eager: every rotation
    mutable std::list<std::pair<int, Table>> recent_;   // lazy: most recent first
    // Builds tables_ from positions_ only; nothing else is touched by it while it runs.
    mutable std::thread worker_;
    mutable std::atomic<int> nextPair_{1};
};

}  // namespace ov
