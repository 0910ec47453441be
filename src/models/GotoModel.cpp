/*
 * Checks go-to coordinates, typed as three texts or taken from a "name|x|y|z" list entry, before
 * the map is centred. ParsePlace turns three texts into a place for both paths; CheckGoto then
 * bounds it by the map's extents and by every known system and unit.
 */
#include "models/GotoModel.h"

#include <algorithm>

#include "game/Fields.h"

namespace ov {

namespace {

std::optional<Place3> ParsePlace(std::string_view x, std::string_view y, std::string_view z) {
    // A text that does not parse comes back as kNoCoord, so a typed -9999 is dropped the same way.
    const Place3 p{ToInt(x, kNoCoord), ToInt(y, kNoCoord), ToInt(z, kNoCoord)};
    if (p[0] == kNoCoord || p[1] == kNoCoord || p[2] == kNoCoord) return std::nullopt;
    return p;
}

}  // namespace

std::optional<Place3> GotoEntryPlace(std::string_view entry) {
    if (TrimView(entry).empty()) return std::nullopt;
    // The name is field 1, so the coordinates are fields 2 to 4.
    return ParsePlace(FieldView(entry, 2), FieldView(entry, 3), FieldView(entry, 4));
}

std::string GotoEntryName(std::string_view entry) {
    return std::string(FieldView(entry, 1));
}

GotoRequest CheckGoto(const GameState& g, std::string_view x, std::string_view y, std::string_view z) {
    GotoRequest r;
    const std::optional<Place3> p = ParsePlace(x, y, z);
    if (!p) return r;
    const ThreeDScene& m = g.Map;
    int64_t lo[3] = {m.FMin.X, m.FMin.Y, m.FMin.Z}, hi[3] = {m.FMax.X, m.FMax.Y, m.FMax.Z};
    for (const ThreeDScene::PointList* list : {&m.FSystems, &m.FUnits})
        for (const auto& pt : *list) {
            const int64_t c[3] = {pt->X, pt->Y, pt->Z};
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
        }
    for (int i = 0; i < 3; ++i)
        if (lo[i] > hi[i]) lo[i] = hi[i] = 0;  // nothing known on this axis
    // Example: x spanning 0 to 500, y 0 to 300 and z 0 to 40 gives a margin of 500, so x is
    // accepted from -500 to 1000 and z from -500 to 540.
    int64_t margin = 100;
    for (int i = 0; i < 3; ++i) margin = std::max(margin, hi[i] - lo[i]);
    for (int i = 0; i < 3; ++i) {
        if ((*p)[static_cast<size_t>(i)] < lo[i] - margin || (*p)[static_cast<size_t>(i)] > hi[i] + margin) {
            r.Status = CoordText((*p)[0], (*p)[1], (*p)[2]) + " is outside the galaxy.";
            return r;
        }
    }
    r.Place = p;
    return r;
}

}  // namespace ov
