/*
 * Maps point and line type values to their enumerator spellings for text output.
 */
#include "game/Loc3D.h"

namespace ov {

const char* PointTypeName(TPointType t) {
    static const char* const kNames[] = {
        "ptNone",      "ptGeneric", "ptStarField",   "ptShip",   "ptProbe",  "ptSensorBuoy", "ptOldProbe",
        "ptEmpire",    "ptEmpire2", "ptSpottedShip", "ptSystem", "ptNebula", "ptBlackHole",  "ptPulsar",
        "ptMinefield", "ptNova",    "ptSuperNova",   "ptLeader", "ptMarker"};
    const auto i = static_cast<size_t>(t);
    // Indexes by the enum's underlying value, so the table must follow the enum's order. Any value
    // past the table, such as one cast from unknown data, gives "?".
    return i < std::size(kNames) ? kNames[i] : "?";
}

const char* LineTypeName(TLineType t) {
    static const char* const kNames[] = {
        "BoundaryLine",  "NewMoveLine",       "MoveLine",       "NewJumpLine", "JumpLine",
        "JumpLineRisky", "JumpLineDangerous", "BreadcrumbLine", "XFerLine",    "XFerLineRecur",
        "NewLinkLine",   "LinkLine",          "SupplyLine",     "RangeCircles"};
    const auto i = static_cast<size_t>(t);
    return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace ov
