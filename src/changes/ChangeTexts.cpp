/*
 * Turns numbers, distances, places and type ids into the short texts the change and forecast lists
 * show. Each name falls back to something readable when the turn lacks it: a system's name to its
 * coordinates, and a commodity or facility type to "Commodity N" or "Facility N".
 */
#include "changes/ChangeTexts.h"

#include <cmath>
#include <cstdio>

#include "changes/TurnChanges.h"
#include "game/Fields.h"
#include "orders/OrderBook.h"

namespace ov {

// A value within 1e-9 of a whole number prints with no decimals, so 12.0000000001 gives "12".
// Other values print with two decimals and lose their trailing zeros, so 3.5 gives "3.50" and then
// "3.5", while 2.25 stays as it is.
std::string NumberText(double v) {
    char buf[48];
    if (std::fabs(v - std::round(v)) < 1e-9) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        return s;
    }
    return buf;
}

std::string DistanceText(double d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", d);
    return buf;
}

std::string PlaceText(const Place3& p) {
    return CoordText(p[0], p[1], p[2]);
}

std::string PlaceName(const OrderBook& g, const Place3& p) {
    // FindSystemAtXYZ gives 0 when no system sits at exactly these coordinates. A system whose
    // name field is empty also falls back to "x/y/z".
    const int32_t sid = g.Map.FindSystemAtXYZ(p[0], p[1], p[2]);
    if (sid != 0) {
        std::string name = g.GetSystemField(sid, sfName);
        if (!name.empty()) return name;
    }
    return PlaceText(p);
}

std::string UpDown(const ChangeEntry& e) {
    // The direction comes from the sign of Delta and the number from its absolute value, so a
    // Delta of -5 gives " down 5 (BEFORE to AFTER)". A Delta of zero counts as " up ".
    return (e.Delta >= 0 ? " up " : " down ") + NumberText(std::fabs(e.Delta)) + " (" + e.Before + " to " +
           e.After + ")";
}

std::string CommodityText(const TurnData& g, int32_t CTypeID) {
    std::string n = g.CommodityName(CTypeID);
    return n.empty() ? "Commodity " + std::to_string(CTypeID) : n;
}

std::string FacilityText(const TurnData& g, int32_t FTypeID) {
    std::string n = GetField(g.FacilityTypeList.Find(FTypeID) >= 0
                                 ? g.FacilityTypeList[static_cast<size_t>(g.FacilityTypeList.Find(FTypeID))]
                                 : std::string(),
                             ftfName);
    return n.empty() ? "Facility " + std::to_string(FTypeID) : n;
}

}  // namespace ov
