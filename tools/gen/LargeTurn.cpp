// A single turn at the viewer's limits, made in plain loops: every reference (leader
// locations, facilities, cargo, results, orders) points at a record of the same turn.

#include "LargeTurn.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "Rng.h"
#include "TextUtil.h"
#include "TypeTables.h"

namespace ovgen {

namespace {

// Owners 1 to 16 are empires. Pirates are owner 999, and owner 0 means unowned.
constexpr int kEmpireCount = 16;

// The capital of empire e sits at homes_[e - 1].
struct Home {
    int x, y, z;
};

double Dist(int x1, int y1, int z1, int x2, int y2, int z2) {
    const double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Packs a point into one key, 12 bits per axis after shifting each coordinate by 2048. Keys are
// distinct for coordinates from -2048 to 2047; the origin gives 2048 in each field.
long long PointKey(int x, int y, int z) {
    return (static_cast<long long>(x + 2048) << 24) | (static_cast<long long>(y + 2048) << 12) | (z + 2048);
}

/// The cube root of scale in thousandths, rounded up (1000 at scale 1): whole numbers only, so
/// the galaxy is the same on every machine.
int SpreadThousandths(int scale) {
    // Counts m up from 1000 until m cubed reaches scale times 10^9. Scale 1 stops at 1000, scale 2
    // at 1260 and scale 8 at 2000. A scale of 0 or less returns 1000.
    const std::int64_t target = std::int64_t{scale} * 1000000000;
    std::int64_t m = 1000;
    while (m * m * m < target) ++m;
    return static_cast<int>(m);
}

class LargeBuilder {
  public:
    // names_ is built from rng_, and it is the order of the member declarations (rng_ first) that
    // makes rng_ seeded by then. All of the turn's randomness comes from this one engine.
    LargeBuilder(std::uint64_t seed, int scale)
        : rng_(seed * 0x9E3779B97F4A7C15ull + 0x5EEDull),
          names_(rng_),
          scale_(scale),
          spread_(SpreadThousandths(scale)) {}

    // The steps must run in this order. Each uses indices filled by earlier ones (owners' systems,
    // units, leaders, capitals, empire colours), and all draw from rng_, so moving one step
    // changes every record after it. r_ is moved into the result, so a builder makes one turn.
    GeneratedTurn Build() {
        GeneratedTurn g;
        r_.game = kLargeGame;
        r_.player = kLargePlayer;
        r_.stardate = kLargeStarDate;
        r_.turnDue = "Fri 2025-06-13 20:00 UTC";
        Systems();
        Units();
        Leaders();
        Facilities();
        Modules();
        Production();
        Stockpile();
        SensorLogs();
        Results();
        Empires();
        Players();
        VictoryPoints();
        g.orders = Orders();
        g.report = std::move(r_);
        return g;
    }

  private:
    void Systems();
    void Units();
    void Leaders();
    void Facilities();
    void Modules();
    void Production();
    void Stockpile();
    void SensorLogs();
    void Results();
    void Empires();
    void Players();
    void VictoryPoints();
    OrdersFile Orders();

    // Sys and Unit look up records by their index in the report, not by id.
    const SystemRec& Sys(int index) const { return r_.systems[static_cast<std::size_t>(index)]; }
    const UnitRec& Unit(int index) const { return r_.units[static_cast<std::size_t>(index)]; }
    int NearestOwn(int index, int exclude) const;
    /// A count of records of the large turn at this scale.
    int N(int count) const { return count * scale_; }
    /// A galaxy distance of the large turn at this scale (truncated toward zero).
    int Far(int distance) const { return static_cast<int>(std::int64_t{distance} * spread_ / 1000); }
    // Distances are scaled by the cube root of the scale, so the volume grows in step with the
    // record counts. At scale 8, Far(650) is 1300.
    double Far(double distance) const { return distance * spread_ / 1000.0; }
    /// The first id of a kind of record whose ids run on from base at scale 1: at larger scales
    /// the kinds keep their ranges apart.
    int IdBase(int base) const { return (base - 1) * scale_ + 1; }

    Rng rng_;
    NameMaker names_;
    int scale_;
    int spread_;  // the cube root of the scale, in thousandths
    TurnReport r_;
    std::vector<Home> homes_;
    // Index 0 is unused in both lists, and pirate and unowned records appear in neither.
    std::vector<std::vector<int>> ownedBy_;  // system indices per owner 1..kEmpireCount
    std::vector<std::vector<int>> unitsOf_;  // unit indices per owner 1..kEmpireCount
    std::vector<int> stars_;                 // indices of systems of kind 1..5
    // -1 for an empire without a capital.
    std::vector<int> capitals_;              // system index of each empire's capital
    std::vector<int> ownUnits_;              // indices of the player's units that can move
    std::vector<int> ownLeaders_;            // indices of the player's leaders
    // Holds the id after the last unit's, as Units leaves it.
    int nextUnitId_ = 0;                     // above every unit's id
};

void LargeBuilder::Systems() {
    // Empire homes far enough apart that each empire holds its own region.
    while (static_cast<int>(homes_.size()) < kEmpireCount) {
        // Draws homes until 16 lie more than Far(250) from every earlier one. A rejected draw is
        // discarded and redrawn, so the number of draws depends on the seed.
        Home h{rng_.Range(-Far(650), Far(650)), rng_.Range(-Far(650), Far(650)),
               rng_.Range(-Far(300), Far(300))};
        bool apart = true;
        for (const auto& o : homes_) apart = apart && Dist(h.x, h.y, h.z, o.x, o.y, o.z) > Far(250.0);
        if (apart) homes_.push_back(h);
    }
    std::unordered_set<long long> taken;
    // Home points are marked taken so that no scattered system lands on a capital.
    for (const auto& h : homes_) taken.insert(PointKey(h.x, h.y, h.z));
    ownedBy_.assign(kEmpireCount + 1, {});
    r_.systems.reserve(static_cast<std::size_t>(N(large::Systems)));
    // Each empire's capital sits at its home; the rest are scattered through the galaxy.
    std::vector<SystemRec> made;
    // Capitals come first in made, each at its empire's home, with full control and size 1.
    for (int e = 1; e <= kEmpireCount; ++e) {
        SystemRec s;
        s.owner = e;
        s.x = homes_[static_cast<std::size_t>(e - 1)].x;
        s.y = homes_[static_cast<std::size_t>(e - 1)].y;
        s.z = homes_[static_cast<std::size_t>(e - 1)].z;
        s.size = 1;
        s.name = names_.Star();
        s.kind = rng_.Range(1, 5);
        s.planets = rng_.Range(5, 9);
        s.capital = true;
        s.unused = rng_.Range(5, 30);
        s.control = 100;
        s.defense = rng_.Range(40, 80);
        s.rangeRadius = rng_.Range(15, 30);
        made.push_back(s);
    }
    while (static_cast<int>(made.size()) < N(large::Systems)) {
        SystemRec s;
        s.x = rng_.Range(-Far(850), Far(850));
        s.y = rng_.Range(-Far(850), Far(850));
        s.z = rng_.Range(-Far(400), Far(400));
        // A point already in use adds no system, and the loop simply draws again until the count
        // is reached.
        if (!taken.insert(PointKey(s.x, s.y, s.z)).second) continue;
        int nearest = 0;
        double best = 1e9;
        for (int e = 0; e < kEmpireCount; ++e) {
            const double d =
                Dist(s.x, s.y, s.z, homes_[static_cast<std::size_t>(e)].x,
                     homes_[static_cast<std::size_t>(e)].y, homes_[static_cast<std::size_t>(e)].z);
            if (d < best) {
                best = d;
                nearest = e + 1;
            }
        }
        // A system within Far(260) of its nearest home joins that empire 85 percent of the time.
        // Otherwise one in a hundred goes to owner 999, and the rest stay unowned.
        if (best < Far(260.0) && rng_.Chance(85))
            s.owner = nearest;
        else if (rng_.Chance(1))
            s.owner = 999;
        // Owned systems are always kinds 1 to 5. The 90 percent draw is made only for unowned
        // systems; the other tenth of those become special kinds 6 to 11 with no planets.
        s.kind = (s.owner != 0 || rng_.Chance(90)) ? rng_.Range(1, 5) : rng_.Range(6, 11);
        s.name = s.kind <= 5 ? names_.Star() : names_.Special(s.kind);
        s.size = rng_.Range(1, 3);
        s.planets = s.kind <= 5 ? rng_.Range(0, 9) : 0;
        // Unused, control and range are set only for empire systems; pirate and unowned systems
        // keep the defaults.
        if (s.owner >= 1 && s.owner <= kEmpireCount) {
            s.unused = rng_.Chance(55) ? rng_.Range(1, 30) : 0;
            s.control = rng_.Range(10, 99);
            s.rangeRadius = rng_.Chance(30) ? rng_.Range(6, 20) : rng_.Range(0, 5);
        }
        s.defense = rng_.Range(0, 40);
        made.push_back(s);
    }
    // File order is shuffled; the player's capital comes after the other capitals (the viewer
    // takes the last capital it reads as the player's treasury).
    rng_.Shuffle(made);
    // After the shuffle, the player's capital is swapped with the last other capital if it lies
    // before it. Capitals at 5 (the player's), 12 and 40 end with the player's at 40.
    std::size_t ownCap = 0, lastOther = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (!made[i].capital) continue;
        if (made[i].owner == kLargePlayer)
            ownCap = i;
        else
            lastOther = std::max(lastOther, i);
    }
    if (ownCap < lastOther) std::swap(made[ownCap], made[lastOther]);

    capitals_.assign(kEmpireCount + 1, -1);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SystemRec& s = made[i];
        // Each index i owns the id range 10000 + 3i to 10000 + 3i + 2, so ids rise with file order
        // and never repeat. Index 4 gets 10012 to 10014.
        s.id = 10000 + static_cast<int>(i) * 3 + rng_.Range(0, 2);
        const int index = static_cast<int>(i);
        // stars_ holds unowned and pirate stars as well as empire ones.
        if (s.kind <= 5) stars_.push_back(index);
        if (s.owner >= 1 && s.owner <= kEmpireCount) {
            ownedBy_[static_cast<std::size_t>(s.owner)].push_back(index);
            if (s.capital) capitals_[static_cast<std::size_t>(s.owner)] = index;
        }
    }
    r_.systems = std::move(made);
    // Some systems are linked to their empire's capital.
    for (int e = 1; e <= kEmpireCount; ++e) {
        const auto& owned = ownedBy_[static_cast<std::size_t>(e)];
        const int capId = Sys(capitals_[static_cast<std::size_t>(e)]).id;
        // Up to the first 20 systems of each empire in file order are linked to its capital; the
        // capital itself is skipped.
        for (int k = 0; k < 20 && k < static_cast<int>(owned.size()); ++k) {
            SystemRec& s = r_.systems[static_cast<std::size_t>(owned[static_cast<std::size_t>(k)])];
            if (!s.capital) s.linkSid = capId;
        }
    }
}

// Scans the player's systems, skipping index and exclude (pass -1 to exclude nothing), and returns
// the index of the nearest; a tie keeps the first found. Returns -1 when no other player system
// exists.
int LargeBuilder::NearestOwn(int index, int exclude) const {
    const SystemRec& from = Sys(index);
    int best = -1;
    double bestDist = 1e9;
    for (int i : ownedBy_[kLargePlayer]) {
        if (i == index || i == exclude) continue;
        const SystemRec& s = Sys(i);
        const double d = Dist(from.x, from.y, from.z, s.x, s.y, s.z);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

void LargeBuilder::Units() {
    unitsOf_.assign(kEmpireCount + 1, {});
    const int empireTypes[] = {ut::Scout,     ut::Freighter,  ut::Frigate,   ut::Frigate,
                               ut::Cruiser,   ut::Runabout,   ut::Probe,     ut::Destroyer,
                               ut::Freighter, ut::SensorBuoy, ut::Minefield, ut::Starbase};
    static const char* crews[] = {"Green", "Regular", "Veteran", "Elite", "Skeleton"};
    int nextId = 50001;
    r_.units.reserve(static_cast<std::size_t>(N(large::Units)));
    for (int i = 0; i < N(large::Units); ++i) {
        UnitRec u;
        // The roll is drawn for every unit, the player's included, so each unit takes the same
        // number of owner draws.
        const int roll = rng_.Range(0, 99);
        // The first N(700) units are the player's. Of the rest, rolls 0 to 3 give pirates, 4 gives
        // an unowned monster, and 5 to 99 give an empire numbered 2 or above.
        if (i < N(700))
            u.owner = kLargePlayer;
        else if (roll < 4)
            u.owner = 999;
        else if (roll < 5)
            u.owner = 0;
        else
            u.owner = rng_.Range(2, kEmpireCount);

        if (u.owner == 999)
            u.type = ut::PirateRaider;
        else if (u.owner == 0)
            u.type = rng_.Pick(std::vector<int>{ut::SpacePlague, ut::KillerRobot, ut::AlienShip});
        else
            u.type = empireTypes[rng_.Range(0, 11)];

        const SystemRec* base;
        // Empire units start at one of their empire's systems, so every empire that owns units
        // must hold a system. Pirates and monsters start at any star.
        if (u.owner >= 1 && u.owner <= kEmpireCount) {
            const auto& owned = ownedBy_[static_cast<std::size_t>(u.owner)];
            base = &Sys(owned[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(owned.size()) - 1))]);
        } else {
            base = &Sys(stars_[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(stars_.size()) - 1))]);
        }
        u.x = base->x;
        u.y = base->y;
        u.z = base->z;
        // Starbases stay on their base point. 40 percent of the other units are scattered up to 15
        // away, or 10 on z.
        if (rng_.Chance(40) && u.type != ut::Starbase) {
            u.x += rng_.Range(-15, 15);
            u.y += rng_.Range(-15, 15);
            u.z += rng_.Range(-10, 10);
        }
        const UnitType& t = UnitTypeById(u.type);
        u.name = names_.Ship();
        u.status = rng_.Chance(10) ? 32 : (rng_.Chance(5) ? 128 : 0);
        // 2 percent of units are destroyed (0 hits), 30 percent of the rest are damaged, and the
        // others are at full strength.
        u.hits = rng_.Chance(2) ? 0 : (rng_.Chance(30) ? rng_.Range(1, t.maxHits) : t.maxHits);
        u.maxSpeed = t.speed;
        u.posture = rng_.Range(0, 3);
        u.crew = (u.type == ut::SensorBuoy || u.type == ut::Minefield || u.type == ut::Probe) ? "Automated"
                 : u.owner == 0                                                               ? "None"
                                : crews[rng_.Range(0, 4)];
        // Ids start at 50001 and step by 1 to 3, so they rise and never repeat.
        u.id = nextId;
        nextId += rng_.Range(1, 3);
        u.scanRange = t.scanRange;
        u.openSlots = t.moduleSpaces > 0 ? rng_.Range(0, t.moduleSpaces) : 0;
        u.capacity = t.cargo;
        u.freeCargo = t.cargo > 0 ? rng_.Range(0, t.cargo) : 0;
        u.jumpBonus = rng_.Chance(10) ? rng_.Range(5, 30) : 0;
        // Only owned units of a type numbered up to ut::Destroyer can be privateers, 3 percent of
        // them; pirates count as owned here.
        u.privateer = u.owner >= 1 && u.type <= ut::Destroyer && rng_.Chance(3);
        r_.units.push_back(u);
        if (u.owner >= 1 && u.owner <= kEmpireCount) unitsOf_[static_cast<std::size_t>(u.owner)].push_back(i);
        // Only the player's living units that can move and are not sensor buoys are given orders
        // or picked for results.
        if (u.owner == kLargePlayer && u.hits > 0 && t.speed > 0 && u.type != ut::SensorBuoy)
            ownUnits_.push_back(i);
    }
    // One past the last id issued, so new ids placed above it cannot clash with a unit.
    nextUnitId_ = nextId;
}

void LargeBuilder::Leaders() {
    r_.leaders.reserve(static_cast<std::size_t>(N(large::Leaders)));
    for (int i = 0; i < N(large::Leaders); ++i) {
        LeaderRec l;
        // The first N(300) leaders are the player's, and the rest belong to empires numbered 2 and
        // up. Ids run on from 70001 without gaps.
        l.owner = i < N(300) ? kLargePlayer : rng_.Range(2, kEmpireCount);
        l.id = 70001 + i;
        const auto& owned = ownedBy_[static_cast<std::size_t>(l.owner)];
        const auto& units = unitsOf_[static_cast<std::size_t>(l.owner)];
        // Half the leaders sit at a system of their empire and the rest aboard one of its units.
        // An empire with no units always puts them at a system.
        if (rng_.Chance(50) || units.empty())
            l.sid =
                Sys(owned[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(owned.size()) - 1))]).id;
        else
            l.uid =
                Unit(units[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(units.size()) - 1))]).id;
        l.name = names_.Leader();
        l.health = rng_.Chance(60) ? 100 : rng_.Range(0, 99);
        l.cls = rng_.Range(1, 11);
        if (l.owner == kLargePlayer) {
            // The player's leaders list one skill and, 40 percent of the time, a second, which may
            // repeat the first.
            const int skill = rng_.Range(1, SkillCount());
            l.skills = std::string(SkillName(skill)) + " (" + std::to_string(rng_.Range(5, 90)) + "%)";
            if (rng_.Chance(40)) {
                const int second = rng_.Range(1, SkillCount());
                l.skills +=
                    std::string(", ") + SkillName(second) + " (" + std::to_string(rng_.Range(5, 60)) + "%)";
            }
        } else {
            l.skills = "?";
        }
        l.reportTo = l.owner;
        if (rng_.Chance(1)) l.status = 2;
        // In 1 percent of cases a player's leader reports to another empire, or another empire's
        // leader reports to the player.
        if (rng_.Chance(1)) l.reportTo = l.owner == kLargePlayer ? rng_.Range(2, kEmpireCount) : kLargePlayer;
        r_.leaders.push_back(l);
        if (l.owner == kLargePlayer) ownLeaders_.push_back(i);
    }
}

void LargeBuilder::Facilities() {
    // Round robin over the empires' systems, one new facility type per system and pass.
    std::vector<int> owned;
    for (int e = 1; e <= kEmpireCount; ++e)
        owned.insert(owned.end(), ownedBy_[static_cast<std::size_t>(e)].begin(),
                     ownedBy_[static_cast<std::size_t>(e)].end());
    // Sorted so that each pass visits the systems in file order rather than empire by empire.
    std::sort(owned.begin(), owned.end());
    // One bit per facility type for each system. Once every bit is set, the system is skipped on
    // later passes.
    std::vector<unsigned> has(owned.size(), 0);
    r_.facilities.reserve(static_cast<std::size_t>(N(large::Facilities)));
    int id = IdBase(300001);
    while (static_cast<int>(r_.facilities.size()) < N(large::Facilities)) {
        for (std::size_t k = 0;
             k < owned.size() && static_cast<int>(r_.facilities.size()) < N(large::Facilities); ++k) {
            if (has[k] == (1u << ft::Count) - 1) continue;
            int type = rng_.Range(1, ft::Count);
            while (has[k] & (1u << (type - 1))) type = type % ft::Count + 1;
            has[k] |= 1u << (type - 1);
            const SystemRec& s = Sys(owned[k]);
            const int total = rng_.Range(1, 4);
            // One facility in five has fewer working than its total.
            const int working = rng_.Chance(20) ? rng_.Range(0, total - 1) : total;
            r_.facilities.push_back({s.owner, id++, s.id, type, working, total});
        }
    }
}

// Uses the same round robin as Facilities, over units with any module space. Each unit gets a
// different module type on each pass, whatever the number of its spaces.
void LargeBuilder::Modules() {
    std::vector<int> fitted;
    for (int i = 0; i < static_cast<int>(r_.units.size()); ++i)
        if (UnitTypeById(Unit(i).type).moduleSpaces > 0) fitted.push_back(i);
    std::vector<unsigned> has(fitted.size(), 0);
    int id = IdBase(400001);
    r_.modules.reserve(static_cast<std::size_t>(N(large::Modules)));
    while (static_cast<int>(r_.modules.size()) < N(large::Modules)) {
        for (std::size_t k = 0; k < fitted.size() && static_cast<int>(r_.modules.size()) < N(large::Modules);
             ++k) {
            if (has[k] == (1u << mt::Count) - 1) continue;
            int type = rng_.Range(1, mt::Count);
            while (has[k] & (1u << (type - 1))) type = type % mt::Count + 1;
            has[k] |= 1u << (type - 1);
            const UnitRec& u = Unit(fitted[k]);
            const int total = rng_.Range(1, 4);
            // In 15 percent of modules the value before the total is drawn below it.
            r_.modules.push_back(
                {u.owner, id++, u.id, type, rng_.Chance(15) ? rng_.Range(0, total - 1) : total, total});
        }
    }
}

void LargeBuilder::Production() {
    const int kinds[] = {ct::Population, ct::Iron,   ct::Tilium, ct::Agriculture,
                         ct::Credits,    ct::Metals, ct::Fuel,   ct::Food};
    // Production is spread over every star, unowned ones included. Eight bits per star stand for
    // the eight commodities, and 0xFF means the star has all of them.
    std::vector<unsigned> has(stars_.size(), 0);
    int id = IdBase(200001);
    r_.production.reserve(static_cast<std::size_t>(N(large::Production)));
    while (static_cast<int>(r_.production.size()) < N(large::Production)) {
        for (std::size_t k = 0;
             k < stars_.size() && static_cast<int>(r_.production.size()) < N(large::Production); ++k) {
            if (has[k] == 0xFFu) continue;
            int slot = rng_.Range(0, 7);
            while (has[k] & (1u << slot)) slot = (slot + 1) % 8;
            has[k] |= 1u << slot;
            const SystemRec& s = Sys(stars_[k]);
            const int amount = rng_.Range(1, 40);
            // The value before the commodity is the drawn amount plus 0 to 20, so it is never
            // below the amount after it.
            r_.production.push_back({s.owner, id++, s.id, amount + rng_.Range(0, 20), kinds[slot], amount});
        }
    }
}

void LargeBuilder::Stockpile() {
    const int goods[] = {ct::Credits,   ct::Metals,   ct::Fuel,   ct::Food,
                         ct::Colonists, ct::Soldiers, ct::Probes, ct::Medicine};
    int id = IdBase(600001);
    r_.stockpile.reserve(static_cast<std::size_t>(N(large::Stockpile)));
    // Returns tenths from 10 to 20000. 30 percent end in 5, so a draw of 1234 gives 12340 or
    // 12345.
    auto amount = [this]() {
        const int whole = rng_.Range(1, 2000);
        return whole * 10 + (rng_.Chance(30) ? 5 : 0);
    };
    // Artifacts lying at free systems, and alien goods.
    for (int i = 0; i < 20; ++i) {
        // Every 37th star holds one artifact: even i gets a precursor artifact, odd i an ancient
        // one. These 20 lines count toward N(6000) below.
        const SystemRec& s = Sys(stars_[static_cast<std::size_t>(i) * 37]);
        r_.stockpile.push_back({0, id++, s.id, 0, i % 2 ? ct::AncientArtifact : ct::PrecursorArtifact,
                                rng_.Range(1, 3) * 10, true, false});  // braced: evaluated in order
    }
    // Goods at the empires' systems: the player's own first, one commodity per line.
    std::vector<int> owned;
    for (int e = 1; e <= kEmpireCount; ++e)
        owned.insert(owned.end(), ownedBy_[static_cast<std::size_t>(e)].begin(),
                     ownedBy_[static_cast<std::size_t>(e)].end());
    const int atSystems = N(6000);
    // Goes round the empires' systems until the stockpile, artifacts included, reaches N(6000)
    // lines.
    for (std::size_t k = 0; static_cast<int>(r_.stockpile.size()) < atSystems; k = (k + 1) % owned.size()) {
        const SystemRec& s = Sys(owned[k]);
        // The commodity changes after each full round of owned.size() lines. Because the 20
        // artifacts count in the total, the first change comes 20 lines early.
        const int pass = static_cast<int>(r_.stockpile.size()) / static_cast<int>(owned.size());
        int ctype = goods[pass % 8];
        // 2 percent of lines hold alien crystals or spores instead.
        if (rng_.Chance(2)) ctype = rng_.Chance(50) ? ct::AlienCrystals : ct::AlienSpores;
        r_.stockpile.push_back({s.owner, id++, s.id, 0, ctype, amount(), false, false});
    }
    // Cargo aboard ships.
    std::vector<int> holds;
    for (int i = 0; i < static_cast<int>(r_.units.size()); ++i)
        if (Unit(i).capacity > 0 && Unit(i).owner >= 1 && Unit(i).owner <= kEmpireCount) holds.push_back(i);
    for (std::size_t k = 0; static_cast<int>(r_.stockpile.size()) < N(large::Stockpile);
         k = (k + 1) % holds.size()) {
        const UnitRec& u = Unit(holds[k]);
        // pass counts full rounds over the holds, and adding k gives neighbouring holds different
        // goods in the same round.
        const int pass = (static_cast<int>(r_.stockpile.size()) - atSystems) / static_cast<int>(holds.size());
        // Cargo amounts are amount() / 10, which drops the last digit: 12345 becomes 1234.
        r_.stockpile.push_back(
            {u.owner, id++, 0, u.id, goods[(pass + static_cast<int>(k)) % 8], amount() / 10, false, false});
    }
}

void LargeBuilder::SensorLogs() {
    r_.sensorLogs.reserve(static_cast<std::size_t>(N(large::SensorLogs)));
    // Contacts nobody knows get ids above every unit's.
    const int unknownBase = std::max(90001, (nextUnitId_ / 10000 + 1) * 10000 + 1);
    // Sightings right at the edges of the age classes first, then any age up to five turns.
    const int edges[] = {0, 100, 101, 200, 201, 300, 301, 500};
    for (int i = 0; i < N(large::SensorLogs); ++i) {
        // The first eight logs sit exactly on the age edges; the rest draw any age from 0 to 500.
        const int age = i < 8 ? edges[i] : rng_.Range(0, 500);
        SensorLogRec s;
        s.seen = kLargeStarDate - age;
        if (rng_.Chance(85)) {
            // Tracked units are drawn only from index N(700) on, past the block that is always the
            // player's. Their logged position is blurred by up to 20.
            const UnitRec& u = Unit(rng_.Range(N(700), N(large::Units) - 1));
            s.x = u.x + rng_.Range(-20, 20);
            s.y = u.y + rng_.Range(-20, 20);
            s.z = u.z + rng_.Range(-10, 10);
            s.uid = u.id;
            s.owner = u.owner;
            s.what = UnitTypeById(u.type).name;
        } else {
            s.x = rng_.Range(-Far(850), Far(850));
            s.y = rng_.Range(-Far(850), Far(850));
            s.z = rng_.Range(-Far(400), Far(400));
            s.uid = unknownBase + i;
            s.what = "Unknown Contact";
        }
        s.px = s.x + rng_.Range(-8, 8);
        s.py = s.y + rng_.Range(-8, 8);
        s.pz = s.z + rng_.Range(-5, 5);
        // One log in ten is of kind 2 or 3; the rest are kind 1.
        s.kind = rng_.Chance(10) ? rng_.Range(2, 3) : 1;
        r_.sensorLogs.push_back(s);
    }
}

void LargeBuilder::Results() {
    const auto& own = ownedBy_[kLargePlayer];
    r_.results.reserve(static_cast<std::size_t>(N(large::Results)));
    int ref = 1;
    auto add = [&](int sid, int uid, int lid, int x, int y, int z, std::string msg, int cat, int prio,
                   int inProgress) {
        ResultRec m;
        // Orders in progress carry the report's stardate; other entries fall within the last 100.
        m.stardate = inProgress ? kLargeStarDate : kLargeStarDate - 100 + rng_.Range(0, 99);
        m.sid = sid;
        m.uid = uid;
        m.lid = lid;
        m.x = x;
        m.y = y;
        m.z = z;
        // Refs count up from 1 in the order entries are made, and 1 percent are made negative.
        m.ref = rng_.Chance(1) ? -ref : ref;
        ++ref;
        m.message = std::move(msg);
        m.category = cat;
        m.priority = prio;
        m.viewed = rng_.Chance(30) ? 1 : 0;
        m.inProgress = inProgress;
        r_.results.push_back(std::move(m));
    };
    // ownSystem and ownUnit need the player to hold at least one system and one unit that can
    // move.
    auto ownSystem = [&]() -> const SystemRec& {
        return Sys(own[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(own.size()) - 1))]);
    };
    auto ownUnit = [&]() -> const UnitRec& {
        return Unit(
            ownUnits_[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(ownUnits_.size()) - 1))]);
    };

    // Shipments and other orders under way (these feed the ledger, so there are few). One draw
    // per statement: the order of draws inside one expression is up to the compiler.
    for (int i = 0; i < 40; ++i) {
        const SystemRec& d = ownSystem();
        const int amount = rng_.Range(5, 200);
        const char* goods =
            CommodityName(rng_.Pick(std::vector<int>{ct::Metals, ct::Food, ct::Fuel, ct::Credits}));
        // The source is drawn after the destination and may be the same system.
        const std::string source = ownSystem().name;
        const int hours = rng_.Range(1, 99);
        add(d.id, 0, 0, d.x, d.y, d.z,
            "Order In Progress: shipment of " + std::to_string(amount) + " " + goods + " from " + source +
                " (" + std::to_string(hours) + " Hrs Left)",
            6, 2, 1);
    }
    for (int i = 0; i < 10; ++i) {
        const SystemRec& d = ownSystem();
        const int amount = rng_.Range(5, 90);
        const int hours = rng_.Range(1, 99);
        add(d.id, 0, 0, d.x, d.y, d.z,
            "Order In Progress: shipment of " + std::to_string(amount) + " Food (" + std::to_string(hours) +
                " Hrs Left) from an earlier turn",
            6, 1, 1);
    }
    for (int i = 0; i < 50; ++i) {
        const SystemRec& s = ownSystem();
        const char* facility = FacilityName(rng_.Range(1, ft::Count));
        const int hours = rng_.Range(5, 95);
        add(s.id, 0, 0, s.x, s.y, s.z,
            std::string("Order In Progress: Build Facility ") + facility + " (" + std::to_string(hours) +
                " Hrs Left)",
            4, 2, 1);
    }
    for (int i = 0; i < 20; ++i) {
        const UnitRec& u = ownUnit();
        add(0, u.id, 0, u.x, u.y, u.z,
            "PROBE LAUNCH Order Complete: " + CoordText(u.x + 20, u.y - 15, u.z + 5), 3, 2, 0);
    }
    // Every other empire gets a neutral relationship line. Those divisible by 3 (3, 6, 9, 12, 15)
    // also send a greeting.
    for (int i = 1; i <= kEmpireCount; ++i) {
        if (i == kLargePlayer) continue;
        add(0, 0, 0, 0, 0, 0,
            "Your relationship with Empire #" + std::to_string(i) + " is Neutral (no treaty)", 2, 2, 0);
        if (i % 3 == 0)
            add(0, 0, 0, 0, 0, 0, "Message From Empire #" + std::to_string(i) + ": Greetings.", 2, 3, 0);
    }

    // The rest is filled by cycling category and priority through the running count. For n = 25
    // the category is 8 and the priority 3.
    while (static_cast<int>(r_.results.size()) < N(large::Results)) {
        const int n = static_cast<int>(r_.results.size());
        const int cat = n % 9 + 1;
        const int prio = (n / 9) % 4 + 1;
        switch (cat) {
            case 3:
            case 7:
            case 8: {
                const UnitRec& u = ownUnit();
                // Indexed by category, so only slots 3, 7 and 8 hold text.
                static const char* verbs[] = {
                    "", "", "", "arrived at", "", "", "", "repaired 5 hits at", "fought at"};
                add(0, u.id, 0, u.x, u.y, u.z,
                    u.name + " " + verbs[cat] + " " + CoordText(u.x, u.y, u.z) + ".", cat, prio, 0);
                // Only category-8 entries get a replay, until N(large::Replays) exist. Replay ids
                // count up from 900001.
                if (cat == 8 && static_cast<int>(r_.replays.size()) < N(large::Replays))
                    r_.replays.push_back({kLargeStarDate - rng_.Range(1, 99), u.x, u.y, u.z,
                                          900001 + static_cast<int>(r_.replays.size()), u.id, 0,
                                          rng_.Range(2, 9), u.name + " in battle"});
                break;
            }
            case 9: {
                const int x = rng_.Range(-Far(800), Far(800)), y = rng_.Range(-Far(800), Far(800)),
                          z = rng_.Range(-Far(300), Far(300));
                add(0, 0, 0, x, y, z, "MARKER - Anomaly " + std::to_string(n), 9, prio, 0);
                break;
            }
            case 1: {
                const LeaderRec& l = r_.leaders[static_cast<std::size_t>(ownLeaders_[static_cast<std::size_t>(
                    rng_.Range(0, static_cast<int>(ownLeaders_.size()) - 1))])];
                add(0, 0, l.id, 0, 0, 0, l.name + " reports for duty.", 1, prio, 0);
                break;
            }
            case 2:
                add(0, 0, 0, 0, 0, 0, "Galactic news bulletin " + std::to_string(n) + ".", 2, prio, 0);
                break;
            // Categories 4, 5 and 6 land here as system entries, each with its own verb.
            default: {
                const SystemRec& s = ownSystem();
                static const char* what[] = {
                    "", "", "", "", "completed a build", "produced its quota", "received a transfer"};
                add(s.id, 0, 0, s.x, s.y, s.z, s.name + " " + what[cat] + ".", cat, prio, 0);
                break;
            }
        }
    }
}

void LargeBuilder::Empires() {
    for (int e = 1; e <= kEmpireCount; ++e) {
        EmpireRec m;
        m.pid = e;
        // Names and colours are set here, and Players copies the colours by pid order.
        m.name = e == kLargePlayer ? "Aurelian Compact" : "Empire #" + std::to_string(e);
        m.systems = static_cast<int>(ownedBy_[static_cast<std::size_t>(e)].size());
        m.color = rng_.Range(0, 0xFFFFFF);
        // The last empire's label is hidden with -1. The others grow by one per hundred systems:
        // 350 systems give 23.
        m.labelSize = e == kEmpireCount ? -1 : 20 + m.systems / 100;
        r_.empires.push_back(m);
    }
}

void LargeBuilder::Players() {
    for (int e = 1; e <= kEmpireCount; ++e) {
        PlayerRec p;
        p.id = e;
        p.empire = e == kLargePlayer ? "Aurelian Compact" : "Empire #" + std::to_string(e);
        p.manifesto = e == kLargePlayer ? "Order, prosperity and a fair share of the stars." : "";
        p.name = "Player " + std::to_string(e);
        p.race = "Human";
        p.joined = 410100;
        p.systems = static_cast<int>(ownedBy_[static_cast<std::size_t>(e)].size());
        p.units = static_cast<int>(unitsOf_[static_cast<std::size_t>(e)].size());
        p.status = "Active";
        // Relies on Empires having pushed empire e at index e - 1.
        p.color = r_.empires[static_cast<std::size_t>(e - 1)].color;
        p.score = p.systems * 10;
        p.email = "player" + std::to_string(e) + "@example.org";
        p.lastOrders = kLargeStarDate - 5;
        p.relation = e == kLargePlayer ? "Self" : "Neutral";
        // Victory points are fixed at 100 plus 7 per empire id, so empire 3 has 121.
        p.vp = 100 + e * 7;
        p.tech = e == kLargePlayer ? 4 : rng_.Range(1, 5);
        p.ratings = {rng_.Range(20, 100), rng_.Range(20, 100), rng_.Range(20, 100), rng_.Range(20, 100),
                     rng_.Range(20, 100)};
        r_.players.push_back(p);
    }
    // The moderator is added after the empires and counts no systems or units.
    PlayerRec gm;
    gm.id = 900;
    gm.empire = "Galactic Council";
    gm.name = "Game Moderator";
    gm.race = "None";
    gm.status = "Moderator";
    gm.email = "moderator@example.org";
    gm.tech = 5;
    r_.players.push_back(gm);
}

void LargeBuilder::VictoryPoints() {
    std::array<int, 12> points{};
    for (int i = 0; i < large::VictoryPoints; ++i) {
        VictoryRow row{};
        // Column 0 counts down to the report's own hundreds: the last row holds kLargeStarDate /
        // 100.
        row[0] = kLargeStarDate / 100 - large::VictoryPoints + 1 + i;
        for (std::size_t p = 1; p < row.size(); ++p) {
            // Each column keeps a running total, so values never fall from one row to the next.
            points[p] += rng_.Range(0, 9);
            row[p] = points[p];
        }
        r_.victoryPoints.push_back(row);
    }
}

OrdersFile LargeBuilder::Orders() {
    OrdersFile f;
    f.game = kLargeGame;
    f.player = kLargePlayer;
    f.stardate = kLargeStarDate;
    // Orders are built as braced lists, whose fields are evaluated in order (the random draws
    // must not depend on the compiler's choice of argument order).
    auto push = [&f](Order o) { f.orders.push_back(std::move(o)); };
    const auto& own = ownedBy_[kLargePlayer];
    const SystemRec& cap = Sys(capitals_[kLargePlayer]);
    static const char* movable[] = {"Credits",   "Metals",   "Fuel",   "Food",
                                    "Colonists", "Soldiers", "Probes", "Medicine"};

    // The first 60 player systems each get one order, chosen by k modulo 10.
    for (int k = 0; k < 60 && k < static_cast<int>(own.size()); ++k) {
        const SystemRec& s = Sys(own[static_cast<std::size_t>(k)]);
        switch (k % 10) {
            case 0:
                push({0, s.id, 0, ov::OrderCode::Bldfc, 0, 0, 0, 0, 0,
                      FacilityName(rng_.Range(1, ft::Count))});
                break;
            case 1:
                push({0, s.id, 0, ov::OrderCode::Bldun, 0, 0, 0, 0, 0,
                      rng_.Pick(std::vector<std::string>{"Scout", "Freighter", "Frigate"})});
                break;
            case 2: {
                // The transfer goes to the nearest other player system.
                const SystemRec& d = Sys(NearestOwn(own[static_cast<std::size_t>(k)], -1));
                push({0, s.id, 0, ov::OrderCode::Xfer, rng_.Range(0, 1), rng_.Chance(20) ? 1 : 0, 0,
                      rng_.Chance(20) ? 999 : rng_.Range(5, 100), d.id, movable[rng_.Range(0, 7)]});
                break;
            }
            case 3:
                push({0, s.id, 0, ov::OrderCode::Trcol, rng_.Range(0, 1), 0, 0,
                      rng_.Chance(50) ? 999 : rng_.Range(1, 8), 0, ""});
                break;
            case 4:
                push({0, s.id, 0, ov::OrderCode::Trsol, 0, 0, 0, rng_.Range(1, 8), 0, ""});
                break;
            case 5:
                push({0, s.id, 0, ov::OrderCode::Trade, 0, 0, 0, 100, 190, "Metals+Food"});
                break;
            case 6:
                push({0, s.id, 0, ov::OrderCode::Snote, 0, 0, 0, rng_.Range(0, 1), 0, "Note for " + s.name});
                break;
            case 7:
                push({0, s.id, 0, ov::OrderCode::Swait, 0, 0, 0, rng_.Range(10, 90), 0, ""});
                break;
            case 8:
                push({0, s.id, 0, ov::OrderCode::Link, 0, 0, 0, 0, cap.id, ""});
                break;
            default:
                push({0, s.id, 0, ov::OrderCode::Salfc, 0, 0, 0, 0, 0,
                      FacilityName(rng_.Range(1, ft::Count))});
                break;
        }
    }
    // Renames the player's second system, so the player needs at least two systems.
    push({0, Sys(own[1]).id, 0, ov::OrderCode::Name, 0, 0, 0, 0, 0, "Compact Outpost"});

    // The first 120 movable player units each get one order, chosen by k modulo 12.
    for (int k = 0; k < 120 && k < static_cast<int>(ownUnits_.size()); ++k) {
        const UnitRec& u = Unit(ownUnits_[static_cast<std::size_t>(k)]);
        switch (k % 12) {
            case 0:
            case 1:
            case 2:
                push({u.id, 0, 0, ov::OrderCode::Move, u.x + rng_.Range(-25, 25), u.y + rng_.Range(-25, 25),
                      u.z + rng_.Range(-10, 10), std::max(1, u.maxSpeed), 0, ""});
                break;
            case 3:
                push({u.id, 0, 0, ov::OrderCode::Jump, u.x + rng_.Range(-20, 20), u.y + rng_.Range(-20, 20),
                      u.z, 0, 0, ""});
                break;
            case 4:
                push({u.id, 0, 0, ov::OrderCode::Load, 0, rng_.Chance(30) ? 1 : 0, 0, rng_.Range(5, 50), 0,
                      movable[rng_.Range(0, 7)]});
                break;
            case 5:
                push({u.id, 0, 0, ov::OrderCode::Unld, 0, 0, 0, 999, 0, movable[rng_.Range(0, 7)]});
                break;
            case 6:
                push({u.id, 0, 0, ov::OrderCode::Bldmd, 0, 0, 0, 0, 0, ModuleName(rng_.Range(1, mt::Count))});
                break;
            case 7:
                push({u.id, 0, 0, ov::OrderCode::Pstur, 0, 0, 0, 0, rng_.Range(1, 3), ""});
                break;
            case 8:
                push({u.id, 0, 0, ov::OrderCode::Probe, u.x + 20, u.y + 10, u.z, 0, 0, "Probe"});
                break;
            case 9:
                push({u.id, 0, 0, ov::OrderCode::Unote, 0, 0, 0, 0, 0, "Note for " + u.name});
                break;
            case 10:
                push({u.id, 0, 0, ov::OrderCode::Uwait, 0, 0, 0, rng_.Range(10, 90), 0, ""});
                break;
            default:
                push({u.id, 0, 0, ov::OrderCode::Name, 0, 0, 0, 0, 0, u.name + " II"});
                break;
        }
    }

    // The first 40 player leaders each get one order, chosen by k modulo 5.
    for (int k = 0; k < 40 && k < static_cast<int>(ownLeaders_.size()); ++k) {
        const LeaderRec& l = r_.leaders[static_cast<std::size_t>(ownLeaders_[static_cast<std::size_t>(k)])];
        switch (k % 5) {
            case 0:
                push({0, 0, l.id, ov::OrderCode::Train, 0, 0, 0, 0, 0,
                      SkillName(rng_.Range(1, SkillCount()))});
                break;
            case 1:
                push({0, 0, l.id, ov::OrderCode::Rptto, cap.x, cap.y, cap.z, 0, cap.id, ""});
                break;
            case 2: {
                const SystemRec& t =
                    Sys(stars_[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(stars_.size()) - 1))]);
                push({0, 0, l.id, ov::OrderCode::Missn, t.x, t.y, t.z, 0, t.id,
                      MissionName(rng_.Range(1, MissionCount()))});
                break;
            }
            case 3:
                push({0, 0, l.id, ov::OrderCode::Lnote, 0, 0, 0, 0, 0, "Note for " + l.name});
                break;
            default:
                push({0, 0, l.id, ov::OrderCode::Lwait, 0, 0, 0, rng_.Range(10, 90), 0, ""});
                break;
        }
    }

    // Empire-wide orders follow, with no unit, system or leader.
    push({0, 0, 0, ov::OrderCode::Tech, 0, 0, 0, 500, 0, ""});
    push({0, 0, 0, ov::OrderCode::Mesag, 0, 0, 0, 0, 0, "The Aurelian Compact greets every empire."});
    push({0, 0, 0, ov::OrderCode::Peace, 0, 0, 0, 0, 2, ""});
    push({0, 0, 0, ov::OrderCode::Break, 0, 0, 0, 0, 3, ""});
    push({0, 0, 0, ov::OrderCode::Reply, 0, 0, 0, 4, 4, ""});
    push({0, 0, 0, ov::OrderCode::Gift, 0, 0, 0, 100, 5, "Metals"});
    push({0, 0, 0, ov::OrderCode::Pnote, 0, 0, 0, 0, 0, "Keep the border fleets moving"});
    push({0, 0, 0, ov::OrderCode::Descr, 0, 0, 0, 0, 0, "Order, prosperity and a fair share of the stars."});
    return f;
}

}  // namespace

// Each call uses a fresh builder, so the same seed and scale always give the same turn.
GeneratedTurn BuildLargeTurn(std::uint64_t seed, int scale) {
    return LargeBuilder(seed, scale).Build();
}

}  // namespace ovgen
