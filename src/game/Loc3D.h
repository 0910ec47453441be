#pragma once
// The objects of the star map's scene: points (TLoc3D) and lines (TLine3D), in galaxy
// coordinates (signed 32-bit integers). Screen positions are written by the projection.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ov {

/// An exact galaxy position, as a hash key.
using Place3 = std::array<int32_t, 3>;
struct Place3Hash {
    size_t operator()(const Place3& p) const {
        uint64_t h = static_cast<uint32_t>(p[0]) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint32_t>(p[1]) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint32_t>(p[2]) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

/// Places with a value each, in an open-addressing table kept at most half full.
template <typename V>
class PlaceTable {
  public:
    struct Slot {
        Place3 place{};
        bool used = false;
        V value{};
    };
    /// Empties the table, with room for count places.
    void Reset(size_t count) {
        size_t size = 16;
        while (size < 2 * count + 2) size *= 2;
        if (slots_.size() != size) {
            slots_.assign(size, Slot{});
            used_.clear();
        } else {
            Clear();
        }
    }
    /// Empties the table, keeping its room.
    void Clear() {
        for (const uint32_t i : used_) slots_[i] = Slot{};
        used_.clear();
    }
    /// The value at a place, added (value-initialized) when the place is new; beyond the room
    /// Reset made, the table grows.
    V& Add(const Place3& at) {
        if (2 * (used_.size() + 1) > slots_.size()) Grow();
        Slot& s = Probe(at);
        if (!s.used) {
            s.used = true;
            s.place = at;
            used_.push_back(static_cast<uint32_t>(&s - slots_.data()));
        }
        return s.value;
    }
    /// The value at a place; null when the place was not added.
    V* Find(const Place3& at) {
        if (slots_.empty()) return nullptr;
        Slot& s = Probe(at);
        return s.used ? &s.value : nullptr;
    }

  private:
    void Grow() {
        std::vector<Slot> old(std::max<size_t>(16, 2 * slots_.size()));
        old.swap(slots_);
        used_.clear();
        for (Slot& o : old)
            if (o.used) {
                Slot& s = Probe(o.place);
                s = std::move(o);
                used_.push_back(static_cast<uint32_t>(&s - slots_.data()));
            }
    }
    Slot& Probe(const Place3& at) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = Place3Hash{}(at)&mask;; i = (i + 1) & mask)
            if (!slots_[i].used || slots_[i].place == at) return slots_[i];
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> used_;  // the slots in use, emptied by the next Reset
};

/// Colours are 0x00BBGGRR integers: blue in the high byte, red in the low byte.
using TColor = uint32_t;

enum class TPointType : uint8_t {
    ptNone = 0,
    ptGeneric = 1,
    ptStarField = 2,
    ptShip = 3,
    ptProbe = 4,
    ptSensorBuoy = 5,
    ptOldProbe = 6,
    ptEmpire = 7,
    ptEmpire2 = 8,
    ptSpottedShip = 9,
    ptSystem = 10,
    ptNebula = 11,
    ptBlackHole = 12,
    ptPulsar = 13,
    ptMinefield = 14,
    ptNova = 15,
    ptSuperNova = 16,
    ptLeader = 17,
    ptMarker = 18,
};
const char* PointTypeName(TPointType t);

enum class TLineType : uint8_t {
    BoundaryLine = 0,
    NewMoveLine = 1,
    MoveLine = 2,
    NewJumpLine = 3,
    JumpLine = 4,
    JumpLineRisky = 5,
    JumpLineDangerous = 6,
    BreadcrumbLine = 7,
    XFerLine = 8,
    XFerLineRecur = 9,
    NewLinkLine = 10,
    LinkLine = 11,
    SupplyLine = 12,
    RangeCircles = 13,
};
const char* LineTypeName(TLineType t);

/// Flag bits of TLoc3D::DataBits.
enum : uint32_t {
    dbDestroyed = 1,
    dbSelected = 8,
    dbNeighborhood = 64,
    dbRangeNear = 128,
    dbRangeFar = 256,
};

/// Screen X of a point behind the observer.
constexpr int32_t kBehindEye = -9999;
/// Screen X and Y after a projection that could not be computed.
constexpr int32_t kProjectionFailed = -99;

class TLoc3D {
  public:
    TLoc3D() = default;
    TLoc3D(int32_t XX, int32_t YY, int32_t ZZ, std::string Txt, TColor Clr, int32_t Sz, int32_t Ident,
           int32_t Plr, TPointType Typ)
        : X(XX),
          Y(YY),
          Z(ZZ),
          Color(Clr),
          Text(std::move(Txt)),
          Size(Sz),
          ID(Ident),
          Player(Plr),
          PointType(Typ) {}

    int32_t X = 0, Y = 0, Z = 0;
    int32_t SX = 0, SY = 0;
    TColor Color = 0;
    std::string Text;
    int32_t Size = 0;
    int32_t ID = 0;
    int32_t Player = 0;
    TPointType PointType = TPointType::ptNone;
    uint32_t DataBits = 0;
    int32_t SystemHere = -1;

    void SetDataBit(uint32_t a) { DataBits |= a; }
    void ClearDataBit(uint32_t a) { DataBits &= ~a; }
    bool IsDataBitSet(uint32_t a) const { return (DataBits & a) == a; }
    bool SamePlace(int32_t x, int32_t y, int32_t z) const { return X == x && Y == y && Z == z; }
};

/// Distance, fuel and hours of the pending leg of a unit (D, F, T) and of its whole queue with
/// that leg (DTot, FTot, TTot). Move and jump lines take them as their trip fields.
struct TripValues {
    double D = 0, F = 0, T = 0;
    double DTot = 0, FTot = 0, TTot = 0;
};

class TLine3D {
  public:
    TColor Color = 0;
    int32_t Size = 1;
    TLineType LineType = TLineType::BoundaryLine;
    TLoc3D Loc3D1, Loc3D2;
    int32_t ScreenLen = 0;
    int32_t LenCounter = -1;
    int32_t ObjType = 0;
    double Length = 0, LengthSum = 0, Time = 0, TimeSum = 0, Fuel = 0, FuelSum = 0;

    /// The id of the object that owns the line.
    int32_t ID() const { return Loc3D1.ID; }
};

}  // namespace ov
