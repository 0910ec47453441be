/*
 * Fills TMapFacts from GameState for one frame: the scalar fields and the cycle name on every
 * call, the empire names only while ShowEmpires is on, and the per-line capital, range and scan
 * values only when a list's version differs from the one last parsed.
 */
#include "starmap/MapFacts.h"

#include "config/MapOptions.h"
#include "game/Fields.h"
#include "scene/ThreeDScene.h"
#include "session/GameState.h"
#include "starmap/MapInputs.h"

namespace ov {

void TMapFacts::Refresh(const GameState& g, const TMapOptions& options, const TMapInputs& in) {
    PlayerNum = g.PlayerNum;
    SelSID = g.SelSID;
    SelUID = g.SelUID;
    OrdersModified = g.OrdersModified;
    TurnDue = g.TurnDue;
    Goods = &g.Goods;
    Types = &g.Types;

    // The names of the empires whose name points the scene has (a name can change by an order).
    empireNames_.clear();
    if (options.ShowEmpires)
        for (const auto& p : g.Map.FPoints)
            if (p->PointType == TPointType::ptEmpire) {
                // An empire point's Color holds the player id; the linear check keeps one name per
                // player, however many points that player has.
                const auto id = static_cast<int32_t>(p->Color);
                bool known = false;
                for (const auto& e : empireNames_) known |= e.first == id;
                if (!known) empireNames_.emplace_back(id, g.GetPlayerField(id, pfEmpireName));
            }

    // The cached vectors are resized to the list and indexed like its lines, which is what At
    // relies on.
    if (g.SystemList.Version() != systemsVersion_) {
        systemsVersion_ = g.SystemList.Version();
        const size_t n = g.SystemList.size();
        systemCapital_.resize(n);
        systemRange_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            std::string_view line = g.SystemList[i];
            systemCapital_[i] = Trim(FieldView(line, sfCapital)) == "1";
            systemRange_[i] = IntField(line, sfRangeRadius);
        }
    }
    if (g.UnitList.Version() != unitsVersion_) {
        unitsVersion_ = g.UnitList.Version();
        unitScan_.resize(g.UnitList.size());
        for (size_t i = 0; i < unitScan_.size(); ++i) unitScan_[i] = IntField(g.UnitList[i], ufScanRange);
    }

    CycleName.clear();
    // Category 3 names a facility type, 1 or 2 a commodity; an id not found in its list leaves
    // CycleName empty.
    if (in.CycleType > 0 && in.CycleCategory == 3) {
        const int i = g.FacilityTypeList.Find(in.CycleType);
        if (i >= 0) CycleName = GetField(g.FacilityTypeList[static_cast<size_t>(i)], ftfName);
    } else if (in.CycleType > 0 && (in.CycleCategory == 1 || in.CycleCategory == 2) &&
               g.CommodityTypeList.Find(in.CycleType) >= 0) {
        CycleName = g.CommodityName(in.CycleType);
    }
}

const std::string& TMapFacts::EmpireName(int32_t id) const {
    for (const auto& e : empireNames_)
        if (e.first == id) return e.second;
    // A static empty string keeps the returned reference valid for unknown ids.
    static const std::string kNone;
    return kNone;
}

}  // namespace ov
