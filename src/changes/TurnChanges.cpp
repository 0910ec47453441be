/*
 * Compares two game states, an earlier one and a later one, and fills a list of change entries in
 * five passes: systems, units, leaders, empires and messages. Comparer holds references to both
 * states, to the output vector and to the player number of the later state, which decides what
 * counts as gained, lost, built or own. Each pass walks the keyed records of the later state,
 * finds the same id in the earlier one and adds one entry per field that differs, then walks the
 * earlier state for ids that vanished. Systems the player owns in both states also get stock,
 * production and facility comparisons, read only for those systems.
 */
#include "changes/TurnChanges.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "changes/ChangeTexts.h"
#include "game/Fields.h"
#include "game/Vocabulary.h"
#include "orders/ObjectTexts.h"
#include "session/GameState.h"

namespace ov {

// The array follows the order of ChangeCategory's values and has no bounds check, so c must be one
// of the five categories.
const char* CategoryKey(ChangeCategory c) {
    static const char* const kKeys[] = {"systems", "units", "leaders", "empires", "messages"};
    return kKeys[static_cast<int>(c)];
}

const char* CategoryName(ChangeCategory c) {
    static const char* const kNames[] = {"Systems", "Units", "Leaders", "Empires", "Messages"};
    return kNames[static_cast<int>(c)];
}

// Several keys repeat, such as "seen", "lost", "built", "owner", "renamed", "moved" and "new",
// because one word serves kinds of different categories; a key is read together with its category.
const char* ChangeKindKey(ChangeKind k) {
    static const char* const kKeys[] = {
        "seen",   "no-longer-seen", "gained",  "lost",         "owner",    "renamed",        "population",
        "stock",  "production",     "built",   "finished",     "damaged",  "lost",           "built",
        "seen",   "destroyed",      "lost",    "out-of-sight", "moved",    "owner",          "hits",
        "crew",   "renamed",        "new",     "gone",         "captured", "released",       "skills",
        "health", "moved",          "renamed", "met",          "relation", "victory-points", "tech-level",
        "new",
    };
    // Compilation fails when the table and the enum differ in length, counting NewMessages as the
    // last kind, so a new kind needs its key here in the same position.
    static_assert(std::size(kKeys) == static_cast<size_t>(ChangeKind::NewMessages) + 1);
    return kKeys[static_cast<int>(k)];
}

// Index 0, ChangedObject::None, maps to the empty key.
const char* ChangedObjectKey(ChangedObject o) {
    static const char* const kKeys[] = {"", "system", "unit", "leader", "empire"};
    return kKeys[static_cast<int>(o)];
}

// Linear count over all entries; 0 when none has that category.
size_t TurnChanges::Count(ChangeCategory c) const {
    return static_cast<size_t>(
        std::count_if(Entries.begin(), Entries.end(), [c](const ChangeEntry& e) { return e.Category == c; }));
}

namespace {

// Reads the sfXLoc, sfYLoc and sfZLoc integer fields; the same field numbers are used for both
// system and unit lines.
Place3 RecordPlace(std::string_view line) {
    return {IntField(line, sfXLoc), IntField(line, sfYLoc), IntField(line, sfZLoc)};
}

// The lines of a keyed list that its lookups answer with (the first of each id), with their ids.
template <typename Fn>
void ForEachKeyed(const RecordList& list, int keyField, Fn fn) {
    // Find answers with one line per id, so fn runs only when that line is the current one. With
    // ids 5, 7, 5 in that order and Find giving the first, the third line is skipped and each id
    // is reported once.
    for (size_t i = 0; i < list.size(); ++i) {
        const int32_t id = IntField(list[i], keyField);
        if (list.Find(id) == static_cast<int>(i)) fn(id, list[i]);
    }
}

// Per system, the (type, amounts) of a detail list in file order.
template <typename V>
using PerSystem = std::unordered_map<int32_t, std::vector<std::pair<int32_t, V>>>;

// Only the systems of wanted are read: the lists of a large turn hold tens of thousands of lines.
PerSystem<double> StockBySystem(const TurnData& g, const std::unordered_set<int32_t>& wanted) {
    PerSystem<double> m;
    for (std::string_view l : g.StockpileList) {
        const int32_t sid = IntField(l, spfSystemID);
        // The cheap single-field read comes before the full split, so lines of unwanted systems
        // are never split.
        if (sid <= 0 || !wanted.count(sid)) continue;
        const SplitLine f(l);
        auto& v = m[sid];
        const int32_t c = f.Int(spfCTypeID);
        const double a = ToFloat(f[spfAmount]);
        auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.first == c; });
        if (it == v.end())
            v.emplace_back(c, a);
        else
            it->second += a;
    }
    return m;
}

// Unlike the stock, only the first line of each system and commodity counts; later lines for the
// same pair are ignored. The integer amount is stored as a double so Merge and SetNumbers treat
// both lists alike.
PerSystem<double> ProductionBySystem(const TurnData& g, const std::unordered_set<int32_t>& wanted) {
    PerSystem<double> m;
    for (std::string_view l : g.ProductionList) {
        const int32_t sid = IntField(l, prfSystemID);
        if (!wanted.count(sid)) continue;
        const SplitLine f(l);
        auto& v = m[sid];
        const int32_t c = f.Int(prfCTypeID);
        auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.first == c; });
        if (it == v.end()) v.emplace_back(c, f.Int(prfAmount));
    }
    return m;
}

// Working and Total are the facility counts of one type at one system; a missing side reads as
// zero facilities.
struct FacilityCounts {
    int32_t Working = 0, Total = 0;
};

// As with production, only the first line of each system and facility type is kept.
PerSystem<FacilityCounts> FacilitiesBySystem(const TurnData& g, const std::unordered_set<int32_t>& wanted) {
    PerSystem<FacilityCounts> m;
    for (std::string_view l : g.FacilityList) {
        const int32_t sid = IntField(l, ffSystemID);
        if (!wanted.count(sid)) continue;
        const SplitLine f(l);
        auto& v = m[sid];
        const int32_t t = f.Int(ffFTypeID);
        auto it = std::find_if(v.begin(), v.end(), [t](const auto& p) { return p.first == t; });
        if (it == v.end()) v.emplace_back(t, FacilityCounts{f.Int(ffWorking), f.Int(ffTotal)});
    }
    return m;
}

// The types of both lists, those of after first, each once.
template <typename V>
std::vector<std::pair<int32_t, std::pair<const V*, const V*>>> Merge(const PerSystem<V>& before,
                                                                     const PerSystem<V>& after, int32_t sid) {
    // Each type of after comes first, in after's order, paired with its before value or null; then
    // come types only before has, paired with a null after. Before {Metals, Food} and after {Food,
    // Ore} give Food (both), Ore (null, after) and Metals (before, null). Callers read a null side
    // as zero.
    std::vector<std::pair<int32_t, std::pair<const V*, const V*>>> out;
    const auto a = after.find(sid);
    const auto b = before.find(sid);
    auto find = [](const std::vector<std::pair<int32_t, V>>& v, int32_t t) -> const V* {
        for (const auto& p : v)
            if (p.first == t) return &p.second;
        return nullptr;
    };
    // When after has no list for the system, this loop adds nothing and every type comes from the
    // second loop.
    if (a != after.end())
        for (const auto& [t, v] : a->second)
            out.push_back({t, {b == before.end() ? nullptr : find(b->second, t), &v}});
    // The check skips types already added from after, so a type in both lists appears once.
    if (b != before.end())
        for (const auto& [t, v] : b->second)
            if (a == after.end() || !find(a->second, t)) out.push_back({t, {&v, nullptr}});
    return out;
}

// The leader's place: its system, or the unit it is aboard.
struct LeaderWhere {
    // True only when the system or unit is found in its list, so At holds a real place; Text is
    // filled either way.
    bool Known = false;
    Place3 At{};
    // When SID is positive the leader is placed by system and UID stays 0; otherwise SID is 0 and
    // UID comes from the unit field.
    int32_t SID = 0, UID = 0;
    std::string Text;  // "at Sol", "aboard Lancer"
};

// A positive location system id wins over the unit id. Names missing from the lists fall back to
// "system N" or "unit N", so Text never reads just "at " or "aboard ".
LeaderWhere WhereIs(const GameState& g, std::string_view line) {
    LeaderWhere w;
    const int32_t sid = IntField(line, lfLocSID);
    if (sid > 0) {
        w.SID = sid;
        const int i = g.SystemList.Find(sid);
        if (i >= 0) {
            w.Known = true;
            w.At = RecordPlace(g.SystemList[static_cast<size_t>(i)]);
        }
        const std::string name = g.GetSystemField(sid, sfName);
        w.Text = "at " + (name.empty() ? "system " + std::to_string(sid) : name);
        return w;
    }
    w.UID = IntField(line, lfLocUID);
    const int i = g.UnitList.Find(w.UID);
    if (i >= 0) {
        w.Known = true;
        w.At = RecordPlace(g.UnitList[static_cast<size_t>(i)]);
    }
    const std::string name = g.GetUnitField(w.UID, ufName);
    w.Text = "aboard " + (name.empty() ? "unit " + std::to_string(w.UID) : name);
    return w;
}

// A leader counts as held when its status field is 2, or when it reports to a positive player
// other than its owner.
bool Held(std::string_view line) {
    const int32_t owner = IntField(line, lfOwner), reportTo = IntField(line, lfReportTo);
    return IntField(line, lfLeaderStatus) == 2 || (reportTo > 0 && reportTo != owner);
}

// "Your relationship with NAME is TEXT" results: name -> text, in result order.
std::vector<std::pair<std::string, std::string>> Relations(const TurnData& g) {
    // The lead phrase may stand anywhere in the message; the name runs to the first " is " after
    // it and the trimmed rest is the text, so "...with Kor is hostile" gives ("Kor", "hostile").
    // Only the first result per name is kept.
    static constexpr std::string_view kLead = "Your relationship with ";
    std::vector<std::pair<std::string, std::string>> out;
    for (std::string_view l : g.ResultList) {
        const std::string_view m = FieldView(l, rfMessage);
        const size_t at = m.find(kLead);
        if (at == std::string_view::npos) continue;
        const std::string_view rest = m.substr(at + kLead.size());
        const size_t is = rest.find(" is ");
        if (is == std::string_view::npos) continue;
        std::string name(rest.substr(0, is));
        if (std::none_of(out.begin(), out.end(), [&name](const auto& p) { return p.first == name; }))
            out.emplace_back(std::move(name), std::string(TrimView(rest.substr(is + 4))));
    }
    return out;
}

// The newest point (largest numeric label) of a victory point series; nullopt-like -1 when none.
int64_t NewestPoints(const VPSeries& s) {
    // Labels are parsed as integers and the largest wins; with >= a tie takes the later point.
    // Labels that do not parse become INT_MIN, still above the start value, so a series with no
    // numeric labels yields its last point. An empty series yields -1.
    int64_t label = INT64_MIN, value = -1;
    for (const auto& [l, v] : s.Points) {
        const int64_t n = ToInt(l, INT_MIN);
        if (n >= label) {
            label = n;
            value = v;
        }
    }
    return value;
}

// Categories 1 to 9 have names; any other value, including the 0 that Messages folds out-of-range
// categories into, is "Other".
const char* MessageCategoryName(int32_t c) {
    static const char* const kNames[] = {"Info",      "News",    "Moves",  "Builds", "Production",
                                         "Transfers", "Repairs", "Combat", "Marker"};
    return c >= 1 && c <= 9 ? kNames[c - 1] : "Other";
}

// Walks both states once per category and appends entries to the caller's vector; all comparisons
// treat a_ as before, b_ as after and me_ as the player of the later state.
class Comparer {
  public:
    Comparer(const GameState& before, const GameState& after, std::vector<ChangeEntry>& out)
        : a_(before), b_(after), me_(after.PlayerNum), out_(out) {}

    // The call order fixes the order of entries in the output: all systems, then units, leaders,
    // empires and messages.
    void Run() {
        Systems();
        Units();
        Leaders();
        Empires();
        Messages();
    }

  private:
    // The returned reference points into out_, which may reallocate on the next emplace_back, so
    // each caller fills its entry before the next Add.
    ChangeEntry& Add(ChangeCategory c, ChangeKind k, ChangedObject o, int32_t id, std::string name) {
        ChangeEntry& e = out_.emplace_back();
        e.Category = c;
        e.Kind = k;
        e.Object = o;
        e.Id = id;
        e.Name = std::move(name);
        return e;
    }

    // Before and After hold display text while Delta holds the numeric difference after minus
    // before, so 340 to 290 gives -50.
    static void SetNumbers(ChangeEntry& e, double before, double after) {
        e.Numeric = true;
        e.Before = NumberText(before);
        e.After = NumberText(after);
        e.Delta = after - before;
    }

    // Falls back to "Empire #p" when the state has no name for the owner number.
    std::string Owner(const GameState& g, int32_t p) const {
        std::string n = OwnerName(g, p);
        if (n.empty()) n = "Empire #" + std::to_string(p);
        return n;
    }

    // Systems new to the later state become SystemSeen with their owner as After; existing ones
    // are checked for owner and name, and those owned by me_ in both are gathered for OwnSystems;
    // systems the later state lacks become SystemNoLongerSeen.
    void Systems() {
        const auto cat = ChangeCategory::Systems;
        const auto obj = ChangedObject::System;
        std::vector<int32_t> ownInBoth;
        ForEachKeyed(b_.SystemList, sfSystemID, [&](int32_t sid, std::string_view l) {
            const SplitLine now(l);
            const std::string name(now[sfName]);
            const int i = a_.SystemList.Find(sid);
            const int32_t owner = now.Int(sfOwner);
            if (i < 0) {
                ChangeEntry& e = Add(cat, ChangeKind::SystemSeen, obj, sid, name);
                e.HasPlaceAfter = true;
                e.PlaceAfter = RecordPlace(l);
                e.After = Owner(b_, owner);
                e.Text = name + " newly seen at " + PlaceText(e.PlaceAfter) + " (" + e.After + ")";
                return;
            }
            std::string_view old = a_.SystemList[static_cast<size_t>(i)];
            const SplitLine was(old);
            const int32_t oldOwner = was.Int(sfOwner);
            auto placed = [&](ChangeEntry& e) {
                e.HasPlaceBefore = e.HasPlaceAfter = true;
                e.PlaceBefore = RecordPlace(old);
                e.PlaceAfter = RecordPlace(l);
            };
            // Ownership is judged from me_'s side: with me_ = 3, 5 to 3 is SystemGained, 3 to 5 is
            // SystemLost, and 5 to 7 is SystemOwnerChanged between two others.
            if (oldOwner != owner) {
                const ChangeKind k = owner == me_      ? ChangeKind::SystemGained
                                     : oldOwner == me_ ? ChangeKind::SystemLost
                                                       : ChangeKind::SystemOwnerChanged;
                ChangeEntry& e = Add(cat, k, obj, sid, name);
                placed(e);
                e.Before = Owner(a_, oldOwner);
                e.After = Owner(b_, owner);
                e.Text = k == ChangeKind::SystemGained ? name + " gained (was " + e.Before + ")"
                         : k == ChangeKind::SystemLost ? name + " lost to " + e.After
                                                       : name + " went from " + e.Before + " to " + e.After;
            }
            if (was[sfName] != now[sfName]) {
                ChangeEntry& e = Add(cat, ChangeKind::SystemRenamed, obj, sid, name);
                placed(e);
                e.Before = std::string(was[sfName]);
                e.After = name;
                e.Text = e.Before + " renamed " + name;
            }
            // Only systems owned in both turns get detail entries; a system just gained or lost
            // gets only its ownership entry.
            if (owner == me_ && oldOwner == me_) ownInBoth.push_back(sid);
        });
        ForEachKeyed(a_.SystemList, sfSystemID, [&](int32_t sid, std::string_view l) {
            if (b_.SystemList.Find(sid) >= 0) return;
            ChangeEntry& e = Add(cat, ChangeKind::SystemNoLongerSeen, obj, sid, GetField(l, sfName));
            e.HasPlaceBefore = true;
            e.PlaceBefore = RecordPlace(l);
            e.Text = e.Name + " no longer seen";
        });
        OwnSystems(ownInBoth);
    }

    // All six detail maps are built once for the whole set of systems, so each list of each state
    // is scanned once however many systems there are.
    void OwnSystems(const std::vector<int32_t>& sids) {
        if (sids.empty()) return;
        const auto cat = ChangeCategory::Systems;
        const auto obj = ChangedObject::System;
        const std::unordered_set<int32_t> wanted(sids.begin(), sids.end());
        const auto stockA = StockBySystem(a_, wanted), stockB = StockBySystem(b_, wanted);
        const auto prodA = ProductionBySystem(a_, wanted), prodB = ProductionBySystem(b_, wanted);
        const auto facA = FacilitiesBySystem(a_, wanted), facB = FacilitiesBySystem(b_, wanted);
        for (const int32_t sid : sids) {
            const std::string name = b_.GetSystemField(sid, sfName);
            // Find cannot miss here, because every sid came from b_'s SystemList through
            // ForEachKeyed.
            const Place3 at = RecordPlace(b_.SystemList[static_cast<size_t>(b_.SystemList.Find(sid))]);
            auto entry = [&](ChangeKind k) -> ChangeEntry& {
                ChangeEntry& e = Add(cat, k, obj, sid, name);
                e.HasPlaceBefore = e.HasPlaceAfter = true;
                e.PlaceBefore = e.PlaceAfter = at;
                return e;
            };
            for (const auto& [c, v] : Merge(stockA, stockB, sid)) {
                const double was = v.first ? *v.first : 0, now = v.second ? *v.second : 0;
                // Stock amounts are fractional, and differences under 0.05 either way are not
                // reported, so 100.02 against 100.0 adds nothing.
                if (std::fabs(now - was) < 0.05) continue;
                ChangeEntry& e = entry(ChangeKind::StockChanged);
                e.What = CommodityText(b_, c);
                SetNumbers(e, was, now);
                e.Text = name + ": " + e.What + UpDown(e);
            }
            for (const auto& [c, v] : Merge(prodA, prodB, sid)) {
                const double was = v.first ? *v.first : 0, now = v.second ? *v.second : 0;
                // Production amounts are whole numbers and are compared exactly.
                if (was == now) continue;
                // The c != 0 test keeps commodity 0 from counting as population when the type
                // table has no population id set.
                const bool population = c == b_.Types.CTypePopulation && c != 0;
                ChangeEntry& e =
                    entry(population ? ChangeKind::PopulationChanged : ChangeKind::ProductionChanged);
                e.What = CommodityText(b_, c);
                SetNumbers(e, was, now);
                e.Text = name + (population ? ": population" : ": production of " + e.What) + UpDown(e);
            }
            for (const auto& [t, v] : Merge(facA, facB, sid)) {
                const FacilityCounts was = v.first ? *v.first : FacilityCounts{};
                const FacilityCounts now = v.second ? *v.second : FacilityCounts{};
                const std::string type = FacilityText(b_, t);
                // Built and lost entries carry the total counts as numbers, finished and damaged
                // entries the working counts.
                auto facility = [&](ChangeKind k, int32_t n, const std::string& how,
                                    const std::string& tail) {
                    ChangeEntry& e = entry(k);
                    e.What = type;
                    SetNumbers(e,
                               k == ChangeKind::FacilityBuilt || k == ChangeKind::FacilityLost ? was.Total
                                                                                               : was.Working,
                               k == ChangeKind::FacilityBuilt || k == ChangeKind::FacilityLost ? now.Total
                                                                                               : now.Working);
                    e.Text = name + ": ";
                    e.Text += std::to_string(n) + " " + type;
                    e.Text += " " + how;
                    e.Text += " (" + tail + ")";
                };
                // When the total grows only FacilityBuilt is added for the count, when it shrinks
                // only FacilityLost; a lower total never adds a damaged entry.
                if (now.Total > was.Total)
                    facility(ChangeKind::FacilityBuilt, now.Total - was.Total, "built",
                             std::to_string(now.Total) + " now");
                else if (now.Total < was.Total)
                    facility(ChangeKind::FacilityLost, was.Total - now.Total, "lost",
                             std::to_string(now.Total) + " left");
                // New facilities are taken off the rise in working ones, so they are not also
                // reported as finished. Was 2 working of 3 and now 4 of 4: 1 built, and (4 - 2) -
                // 1 = 1 finished, "4 of 4 working".
                const int32_t working = (now.Working - was.Working) - std::max(0, now.Total - was.Total);
                if (now.Total >= was.Total && working > 0)
                    facility(ChangeKind::FacilityFinished, working, "finished",
                             std::to_string(now.Working) + " of " + std::to_string(now.Total) + " working");
                else if (now.Total == was.Total && now.Working < was.Working)
                    facility(ChangeKind::FacilityDamaged, was.Working - now.Working, "out of order",
                             std::to_string(now.Working) + " of " + std::to_string(now.Total) + " working");
            }
        }
    }

    // Gives "Name (Type)", or "Name (Type, Owner)" when withOwner is set; the type is looked up by
    // unit id in g.
    std::string UnitLabel(const GameState& g, int32_t uid, std::string_view line, bool withOwner) const {
        std::string s = GetField(line, ufName) + " (" + g.UnitTypeName(uid);
        if (withOwner) s += ", " + Owner(g, IntField(line, ufOwner));
        return s + ")";
    }

    // Units of the later state are checked for hits, place, owner, crew and name, and units that
    // vanished are classed as destroyed, lost or out of sight.
    void Units() {
        const auto cat = ChangeCategory::Units;
        const auto obj = ChangedObject::Unit;
        std::unordered_set<int32_t> destroyed;
        // A later result naming a positive unit id whose message contains "destroyed", in any
        // case, marks that unit; the set is read only for units the later state no longer lists.
        for (std::string_view l : b_.ResultList) {
            const int32_t uid = IntField(l, rfUnitID);
            if (uid > 0 && ContainsNoCase(FieldView(l, rfMessage), "destroyed")) destroyed.insert(uid);
        }
        ForEachKeyed(b_.UnitList, ufUnitID, [&](int32_t uid, std::string_view l) {
            const SplitLine now(l);
            const std::string name(now[ufName]);
            const int32_t owner = now.Int(ufOwner);
            const int i = a_.UnitList.Find(uid);
            // A unit the earlier state lacked is UnitBuilt when it is me_'s and UnitSeen
            // otherwise; only the latter label names the owner.
            if (i < 0) {
                const bool own = owner == me_;
                ChangeEntry& e = Add(cat, own ? ChangeKind::UnitBuilt : ChangeKind::UnitSeen, obj, uid, name);
                e.HasPlaceAfter = true;
                e.PlaceAfter = RecordPlace(l);
                e.Text = (own ? "New: " : "First seen: ") + UnitLabel(b_, uid, l, !own) + " at " +
                         PlaceName(b_, e.PlaceAfter);
                return;
            }
            std::string_view old = a_.UnitList[static_cast<size_t>(i)];
            const SplitLine was(old);
            const Place3 from = RecordPlace(old), to = RecordPlace(l);
            auto entry = [&](ChangeKind k) -> ChangeEntry& {
                ChangeEntry& e = Add(cat, k, obj, uid, name);
                e.HasPlaceBefore = e.HasPlaceAfter = true;
                e.PlaceBefore = from;
                e.PlaceAfter = to;
                return e;
            };
            const int32_t hitsWas = was.Int(ufHits), hitsNow = now.Int(ufHits);
            // Hits falling from positive to zero or below is a destruction; any other change of
            // hits is reported as a hits change. A unit at 0 in both states gets neither.
            if (hitsWas > 0 && hitsNow <= 0) {
                ChangeEntry& e = entry(ChangeKind::UnitDestroyed);
                SetNumbers(e, hitsWas, hitsNow);
                e.Text = UnitLabel(b_, uid, l, owner != me_) + " destroyed at " + PlaceName(b_, to);
            } else if (hitsWas != hitsNow) {
                ChangeEntry& e = entry(ChangeKind::UnitHitsChanged);
                SetNumbers(e, hitsWas, hitsNow);
                e.Text = name + ": hits" + UpDown(e);
            }
            // Delta holds the straight-line distance between the two places rather than a
            // difference, and What its text.
            if (from != to) {
                ChangeEntry& e = entry(ChangeKind::UnitMoved);
                e.Before = PlaceName(a_, from);
                e.After = PlaceName(b_, to);
                e.Delta = Distance3D(from[0], from[1], from[2], to[0], to[1], to[2]);
                e.What = DistanceText(e.Delta);
                e.Text = name + " moved from " + e.Before + " to " + e.After + " (" + e.What + ")";
            }
            const int32_t ownerWas = was.Int(ufOwner);
            if (ownerWas != owner) {
                ChangeEntry& e = entry(ChangeKind::UnitOwnerChanged);
                e.Before = Owner(a_, ownerWas);
                e.After = Owner(b_, owner);
                e.Text = name + " changed hands: " + e.Before + " to " + e.After;
            }
            if (was[ufCrew] != now[ufCrew]) {
                ChangeEntry& e = entry(ChangeKind::UnitCrewChanged);
                e.Before = std::string(was[ufCrew]);
                e.After = std::string(now[ufCrew]);
                e.Text = name + ": crew " + (e.Before.empty() ? "none" : e.Before) + " to " +
                         (e.After.empty() ? "none" : e.After);
            }
            if (was[ufName] != now[ufName]) {
                ChangeEntry& e = entry(ChangeKind::UnitRenamed);
                e.Before = std::string(was[ufName]);
                e.After = name;
                e.Text = e.Before + " renamed " + name;
            }
        });
        ForEachKeyed(a_.UnitList, ufUnitID, [&](int32_t uid, std::string_view l) {
            if (b_.UnitList.Find(uid) >= 0) return;
            // A wreck the old report listed already is not news when it goes.
            if (IntField(l, ufHits) <= 0) return;
            // A vanished unit named in a "destroyed" result is UnitDestroyed; otherwise an own
            // unit is UnitLost and any other UnitOutOfSight.
            const bool own = IntField(l, ufOwner) == me_;
            const ChangeKind k = destroyed.count(uid) ? ChangeKind::UnitDestroyed
                                 : own                ? ChangeKind::UnitLost
                                                      : ChangeKind::UnitOutOfSight;
            ChangeEntry& e = Add(cat, k, obj, uid, GetField(l, ufName));
            e.HasPlaceBefore = true;
            e.PlaceBefore = RecordPlace(l);
            const std::string where = PlaceName(a_, e.PlaceBefore);
            const std::string label = UnitLabel(a_, uid, l, !own);
            e.Text = k == ChangeKind::UnitDestroyed ? label + " destroyed, last at " + where
                     : k == ChangeKind::UnitLost    ? label + " is gone, last at " + where
                                                    : label + " out of sight, last at " + where;
        });
    }

    // Leaders of the later state are checked for capture or release, skills, health, location and
    // name; vanished leaders are released prisoners or gone.
    void Leaders() {
        const auto cat = ChangeCategory::Leaders;
        const auto obj = ChangedObject::Leader;
        auto label = [](std::string_view l) {
            return GetField(l, lfName) + LeaderClassSuffix(IntField(l, lfLeaderClass));
        };
        ForEachKeyed(b_.LeaderList, lfLeaderID, [&](int32_t lid, std::string_view l) {
            const SplitLine now(l);
            const std::string name(now[lfName]);
            // The later place is read against the later state and the earlier place against the
            // earlier one, so a name is looked up where it was valid.
            const LeaderWhere to = WhereIs(b_, l);
            const int i = a_.LeaderList.Find(lid);
            if (i < 0) {
                ChangeEntry& e = Add(cat, ChangeKind::LeaderNew, obj, lid, name);
                e.HasPlaceAfter = to.Known;
                e.PlaceAfter = to.At;
                e.After = to.Text;
                e.Text = "New: " + label(l) + " " + to.Text;
                return;
            }
            std::string_view old = a_.LeaderList[static_cast<size_t>(i)];
            const SplitLine was(old);
            const LeaderWhere from = WhereIs(a_, old);
            auto entry = [&](ChangeKind k) -> ChangeEntry& {
                ChangeEntry& e = Add(cat, k, obj, lid, name);
                e.HasPlaceBefore = from.Known;
                e.PlaceBefore = from.At;
                e.HasPlaceAfter = to.Known;
                e.PlaceAfter = to.At;
                return e;
            };
            const bool heldWas = Held(old), heldNow = Held(l);
            if (heldWas != heldNow) {
                ChangeEntry& e = entry(heldNow ? ChangeKind::LeaderCaptured : ChangeKind::LeaderReleased);
                // The holder is the player the leader now reports to.
                const int32_t holder = now.Int(lfReportTo);
                e.After = heldNow ? Owner(b_, holder) : "";
                e.Text = heldNow ? name + " captured, held by " + e.After : name + " released";
            }
            if (was[lfSkills] != now[lfSkills]) {
                ChangeEntry& e = entry(ChangeKind::LeaderSkillsChanged);
                e.Before = std::string(was[lfSkills]);
                e.After = std::string(now[lfSkills]);
                e.Text = name + ": skills " + e.Before + " to " + e.After;
            }
            if (was.Int(lfHealth) != now.Int(lfHealth)) {
                ChangeEntry& e = entry(ChangeKind::LeaderHealthChanged);
                SetNumbers(e, was.Int(lfHealth), now.Int(lfHealth));
                e.Text = name + ": health" + UpDown(e) + ", " + HealthWord(now.Int(lfHealth));
            }
            // Location is compared by system and unit id, not by coordinates, so a leader aboard a
            // unit that moves is not reported as moved.
            if (from.SID != to.SID || from.UID != to.UID) {
                ChangeEntry& e = entry(ChangeKind::LeaderMoved);
                e.Before = from.Text;
                e.After = to.Text;
                e.Text = name + " moved: was " + from.Text + ", now " + to.Text;
            }
            if (was[lfName] != now[lfName]) {
                ChangeEntry& e = entry(ChangeKind::LeaderRenamed);
                e.Before = std::string(was[lfName]);
                e.After = name;
                e.Text = e.Before + " renamed " + name;
            }
        });
        ForEachKeyed(a_.LeaderList, lfLeaderID, [&](int32_t lid, std::string_view l) {
            if (b_.LeaderList.Find(lid) >= 0) return;
            const LeaderWhere from = WhereIs(a_, l);
            // A vanished leader that was held and reported to me_ was my prisoner, so it counts as
            // released; any other vanished leader is gone.
            const bool prisoner = Held(l) && IntField(l, lfReportTo) == me_;
            ChangeEntry& e = Add(cat, prisoner ? ChangeKind::LeaderReleased : ChangeKind::LeaderGone, obj,
                                 lid, GetField(l, lfName));
            e.HasPlaceBefore = from.Known;
            e.PlaceBefore = from.At;
            e.Before = from.Text;
            e.Text =
                prisoner ? label(l) + " no longer held (released)" : label(l) + " is gone, last " + from.Text;
        });
    }

    void Empires() {
        const auto cat = ChangeCategory::Empires;
        const auto obj = ChangedObject::Empire;
        ForEachKeyed(b_.PlayerList, pfPlayerID, [&](int32_t pid, std::string_view l) {
            // Only player ids 1 to 899 are compared; others are skipped.
            if (pid < 1 || pid > 899) return;
            const std::string name = GetField(l, pfEmpireName);
            const int i = a_.PlayerList.Find(pid);
            if (i < 0) {
                // The player's own empire appearing for the first time is not a meeting.
                if (pid == me_) return;
                ChangeEntry& e = Add(cat, ChangeKind::EmpireMet, obj, pid, name);
                e.Text = "Met " + name + " (Player #" + std::to_string(pid) + ")";
                return;
            }
            const int32_t techWas = IntField(a_.PlayerList[static_cast<size_t>(i)], pfTechLevel);
            const int32_t techNow = IntField(l, pfTechLevel);
            if (techWas != techNow) {
                ChangeEntry& e = Add(cat, ChangeKind::TechLevelChanged, obj, pid, name);
                SetNumbers(e, techWas, techNow);
                e.Text = name + ": tech level " + e.Before + " to " + e.After;
            }
        });
        // An entry is added when a name is new or its text differs; a relationship present only in
        // the earlier results adds nothing.
        const auto relWas = Relations(a_);
        for (const auto& [name, text] : Relations(b_)) {
            const std::string& empire = name;
            auto it =
                std::find_if(relWas.begin(), relWas.end(), [&](const auto& p) { return p.first == empire; });
            if (it != relWas.end() && it->second == text) continue;
            // Id is the player whose empire name matches exactly, or 0 when none does.
            ChangeEntry& e = Add(cat, ChangeKind::RelationChanged, obj, PlayerByName(name), name);
            if (it != relWas.end()) e.Before = it->second;
            e.After = text;
            e.Text = "Relationship with " + name;
            if (!e.Before.empty()) e.Text += ": was " + e.Before + ",";
            e.Text += " now " + text;
        }
        // A series is compared only when it is active in both states and both have a newest value
        // that differs; negative values count as no value. Id is the series index plus 1.
        for (int s = 0; s < PlayerWindowData::kSeriesCount; ++s) {
            const VPSeries& was = a_.PlayerWindow.Series[static_cast<size_t>(s)];
            const VPSeries& now = b_.PlayerWindow.Series[static_cast<size_t>(s)];
            if (!was.Active || !now.Active) continue;
            const int64_t v0 = NewestPoints(was), v1 = NewestPoints(now);
            if (v0 < 0 || v1 < 0 || v0 == v1) continue;
            ChangeEntry& e = Add(cat, ChangeKind::VictoryPointsChanged, obj, s + 1, now.Title);
            SetNumbers(e, static_cast<double>(v0), static_cast<double>(v1));
            e.Text = now.Title + ": victory points" + UpDown(e);
        }
    }

    // Returns the id of the first later-state player with that empire name, or 0.
    int32_t PlayerByName(const std::string& name) const {
        for (std::string_view l : b_.PlayerList)
            if (FieldView(l, pfEmpireName) == name) return IntField(l, pfPlayerID);
        return 0;
    }

    // Each earlier message text cancels one identical later message: old "Fleet arrived" twice and
    // new three times leaves one new. What remains is counted per category, and the string_view
    // keys point into a_'s lines, which outlive this call.
    void Messages() {
        std::unordered_map<std::string_view, int> old;
        for (std::string_view l : a_.ResultList) ++old[FieldView(l, rfMessage)];
        std::vector<std::pair<int32_t, int>> counts;  // category, count, in category order
        for (std::string_view l : b_.ResultList) {
            const std::string_view m = FieldView(l, rfMessage);
            auto it = old.find(m);
            if (it != old.end() && it->second > 0) {
                --it->second;
                continue;
            }
            int32_t c = IntField(l, rfCategory);
            // Categories outside 1 to 9 fold into 0, named "Other".
            if (c < 1 || c > 9) c = 0;
            auto at = std::find_if(counts.begin(), counts.end(), [c](const auto& p) { return p.first == c; });
            if (at == counts.end())
                counts.emplace_back(c, 1);
            else
                ++at->second;
        }
        // Category 0 sorts as 99, so "Other" comes last; each category appears once in counts, so
        // no two keys tie.
        std::sort(counts.begin(), counts.end(), [](const auto& x, const auto& y) {
            return (x.first == 0 ? 99 : x.first) < (y.first == 0 ? 99 : y.first);
        });
        for (const auto& [c, n] : counts) {
            ChangeEntry& e = Add(ChangeCategory::Messages, ChangeKind::NewMessages, ChangedObject::None, 0,
                                 MessageCategoryName(c));
            e.What = e.Name;
            SetNumbers(e, 0, n);
            // Before is cleared so the entry shows only the count, while Delta keeps it as n.
            e.Before.clear();
            e.Text = e.Name + ": " + std::to_string(n) + (n == 1 ? " new message" : " new messages");
        }
    }

    // The states and output are held by reference, so a Comparer must not outlive them;
    // CompareTurns uses one only for a single Run.
    const GameState& a_;
    const GameState& b_;
    int32_t me_;
    std::vector<ChangeEntry>& out_;
};

}  // namespace

// The star dates of both states are copied before the passes; the entries are written straight
// into the result's list.
TurnChanges CompareTurns(const GameState& before, const GameState& after) {
    TurnChanges c;
    c.StarDateBefore = before.StarDate;
    c.StarDateAfter = after.StarDate;
    Comparer(before, after, c.Entries).Run();
    return c;
}

}  // namespace ov
