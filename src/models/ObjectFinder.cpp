/*
 * Builds a name index from the loaded turn and searches it by substring. Index collects systems
 * and units that have a point on the map plus every leader line, keeps a lower-cased copy of each
 * name, and sorts own objects first, then by folded name. Find ranks hits into four groups and
 * relies on that sort for the order inside each. Find only reads entries_, so Index must run again
 * whenever the turn's names change.
 */
#include "models/ObjectFinder.h"

#include <algorithm>
#include <array>

#include "game/Fields.h"
#include "orders/ObjectTexts.h"

namespace ov {

namespace {

std::string Folded(std::string_view s) {
    std::string out(s);
    // Only ASCII A to Z are folded; other bytes stay as they are, so non-ASCII letters match only
    // in the same case.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

// "System", " (Pirate)" added for another's object whose owner has a name.
std::string Detail(const GameState& g, std::string what, int32_t owner) {
    if (owner == g.PlayerNum) return what;
    const std::string name = OwnerName(g, owner);
    return name.empty() ? what : what + " (" + name + ")";
}

}  // namespace

void ObjectFinder::Index(const GameState& g) {
    entries_.clear();
    const auto add = [&](GridList kind, int32_t id, std::string_view name, std::string detail,
                         int32_t owner) {
        // Ids of 0 or below and blank names never enter the index, so they can never be found.
        if (id <= 0 || TrimView(name).empty()) return;
        entries_.push_back(
            {{kind, id, std::string(name), Detail(g, std::move(detail), owner), owner == g.PlayerNum},
             Folded(name)});
    };
    // The map's systems and SystemList are walked together by index, up to the shorter of the two;
    // a system whose map point is ptNone is left out.
    const size_t systems = std::min(g.Map.FSystems.size(), g.SystemList.size());
    for (size_t i = 0; i < systems; ++i) {
        if (g.Map.FSystems[i]->PointType == TPointType::ptNone) continue;
        const SplitLine l(g.SystemList[i]);
        add(GridList::Systems, l.Int(sfSystemID), l[sfName], "System", l.Int(sfOwner, -1));
    }
    const size_t units = std::min(g.Map.FUnits.size(), g.UnitList.size());
    for (size_t i = 0; i < units; ++i) {
        if (g.Map.FUnits[i]->PointType == TPointType::ptNone) continue;
        const SplitLine l(g.UnitList[i]);
        const int32_t uid = l.Int(ufUnitID);
        add(GridList::Units, uid, l[ufName], g.UnitTypeName(uid), l.Int(ufOwner, -1));
    }
    // Leaders are taken from the list alone, with no map check.
    for (std::string_view line : g.LeaderList) {
        const SplitLine l(line);
        add(GridList::Leaders, l.Int(lfLeaderID), l[lfName], "Leader", l.Int(lfOwner, -1));
    }
    // Own first, then by name: a search keeps this order within each group of hits.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // An own entry sorts before another's; between two of the same kind the folded names
        // decide.
        if (a.Hit.Own != b.Hit.Own) return a.Hit.Own;
        return a.Folded < b.Folded;
    });
}

std::vector<FindHit> ObjectFinder::Find(std::string_view typed, size_t limit) const {
    const std::string what = Folded(TrimView(typed));
    std::vector<FindHit> hits;
    if (what.empty() || limit == 0) return hits;
    // Groups in the order they are listed: own beginning with the text, own containing it,
    // others beginning with it, others containing it.
    std::array<std::vector<const Entry*>, 4> groups;
    for (const Entry& e : entries_) {
        const size_t at = e.Folded.find(what);
        if (at == std::string::npos) continue;
        // Own hits go to groups 0 or 1, others' to 2 or 3; a match at the start picks the lower
        // one. Typing "ve" puts own "Vex" in group 0 and another's "Cove" in group 3.
        auto& group = groups[(e.Hit.Own ? 0 : 2) + (at == 0 ? 0 : 1)];
        // No single group can give more than limit hits, so larger groups are cut here.
        if (group.size() < limit) group.push_back(&e);
    }
    for (const auto& group : groups)
        for (const Entry* e : group) {
            // The total across all four groups also stops at limit.
            if (hits.size() == limit) return hits;
            hits.push_back(e->Hit);
        }
    return hits;
}

}  // namespace ov
