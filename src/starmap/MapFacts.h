#pragma once
// TMapFacts: what the map's layers show of the turn beyond the scene, read from the report's
// records before a frame is drawn, so that no layer reads a record line. The values of the
// system and unit lines are parsed again only when those lines changed (RecordList::Version);
// the rest is taken anew for every frame.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ov {

class GameState;
class GoodsTables;
class ThreeDScene;
struct TMapInputs;
struct TMapOptions;
struct TypeIds;

class TMapFacts {
  public:
    /// Takes the values of g for the next frame with these options and inputs.
    void Refresh(const GameState& g, const TMapOptions& options, const TMapInputs& inputs);

    int32_t PlayerNum = 0;
    /// The selected system and unit (0: none).
    int32_t SelSID = 0, SelUID = 0;
    bool OrdersModified = false;
    std::string TurnDue;
    /// The goods tables and special type ids of the turn (never null after Refresh).
    const GoodsTables* Goods = nullptr;
    const TypeIds* Types = nullptr;
    /// The name of the commodity or facility type the display cycle shows; empty: none.
    std::string CycleName;

    /// The empire name of player id, as the player lines give it; empty when there is none.
    const std::string& EmpireName(int32_t id) const;
    /// Of the system line at index rec (the scene's FSystems index): the owner's capital, and
    /// the radius of its range ring (0 when there is no such line).
    bool SystemIsCapital(int rec) const { return At(systemCapital_, rec) != 0; }
    int32_t SystemRangeRadius(int rec) const { return At(systemRange_, rec); }
    /// Of the unit line at index rec (the scene's FUnits index): its scan range (0: no line).
    int32_t UnitScanRange(int rec) const { return At(unitScan_, rec); }

  private:
    template <typename T>
    static T At(const std::vector<T>& v, int rec) {
        return rec >= 0 && static_cast<size_t>(rec) < v.size() ? v[static_cast<size_t>(rec)] : T{};
    }

    std::vector<std::pair<int32_t, std::string>> empireNames_;
    std::vector<uint8_t> systemCapital_;
    std::vector<int32_t> systemRange_;
    std::vector<int32_t> unitScan_;
    uint64_t systemsVersion_ = 0, unitsVersion_ = 0;
};

}  // namespace ov
