#pragma once
// Depth order of the scene's objects for each of the 180 rotations, so that painting a rotation
// walks its table from far to near without sorting.
//
// Compact layout: every entry ever added is one StackObject (list kind and index), shared by
// all 180 tables; a table is the order of those entries for its rotation plus each entry's
// depth in percent (0 farthest, 100 nearest). Removing an object blanks its shared entry, and
// so its place in every table at once.

#include <array>
#include <cstddef>
#include <cstdint>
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

class StackTable {
public:
    static constexpr int kRotations = 180;

    void Clear();

    /// Sets the objects and, for each rotation 1..180, orders them ascending by the keys that
    /// keyOf(rotation, keys) writes (one per object, in object order). Equal keys keep object
    /// order. DepthPct is the key's place between the smallest and the largest, in percent.
    template <typename KeyFn>
    void Build(std::vector<StackObject> objects, KeyFn keyOf) {
        objects_ = std::move(objects);
        std::vector<int32_t> keys(objects_.size());
        for (int rot = 1; rot <= kRotations; ++rot) {
            keyOf(rot, keys);
            SortRotation(rot, keys);
        }
    }

    /// Index of the last entry (the same for all tables); -1 when empty.
    int StackCount() const { return static_cast<int>(objects_.size()) - 1; }
    /// Entry i (0..StackCount) of the table of rotation 1..180.
    TStackEntry Entry(int rotation, int i) const {
        const uint32_t id = order_[rotation][static_cast<size_t>(i)];
        const StackObject& o = objects_[id];
        return {o.ObType, o.Rec, pct_[rotation][static_cast<size_t>(i)]};
    }

    /// Appends an entry at the end of every table (drawn over everything else), depth 0.
    void Add(uint8_t obType, int32_t rec);
    /// Blanks every entry of that object in every table.
    void Remove(uint8_t obType, int32_t rec);

private:
    void SortRotation(int rot, const std::vector<int32_t>& keys);

    std::vector<StackObject> objects_;
    std::array<std::vector<uint32_t>, kRotations + 1> order_;
    std::array<std::vector<uint8_t>, kRotations + 1> pct_;
};

}  // namespace ov
