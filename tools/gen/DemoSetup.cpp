// The galaxy of the demo game's first turn.

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "DemoGame.h"
#include "DemoWorld.h"

namespace ovgen {

namespace {

// Describes one empire: its player id, the empire and capital names, the capital's position, and
// how many systems it owns. The capital counts toward that total, so an entry of 13 gives the
// capital plus 12 further systems.
struct EmpireSeed {
    int pid;
    const char* empire;
    const char* capital;
    int x, y, z;
    int systems;
};

// MakeSystems walks these rows in order and fills otherCapitals_ in the same order, leaving out
// the player's own row. Later code picks other capitals by their position in that list, so
// reordering the rows changes which empire each index names.
const EmpireSeed kEmpires[] = {
    {1, "Kethari Dominion", "Kethar Prime", -200, 120, -60, 13},
    {2, "Solar Concord", "Sol", 180, 160, 40, 13},
    {3, "Orvan Republic", "Orvanta", 20, -30, 15, 14},
    {4, "Vex Collective", "Vexis", 210, -150, -40, 13},
    {5, "Empire #5", "Ardent", -190, -170, 70, 12},
    {6, "Tarsis Hegemony", "Tarsis", -30, 220, -120, 12},
};

// What each of the player's colonies produces of one resource, and the matching facility.
// Resources of 15 or more without a working facility go to waste, so the plans cover both.
struct ColonyPlan {
    // A resource type in ct, produced at the colony at the same position in colonies_.
    int resource;
    // The base production amount for the resource. MakeProduction also multiplies it by working to
    // get the facility's output.
    int amount;
    int facility;  // 0: none
    // How many of the total facilities are working. Only a plan with a facility and at least one
    // working yields output.
    int working;
    int total;
};

// Entry i belongs to colonies_[i]: MakeFacilities and MakeProduction both index this table by
// colony position, so there must be at least as many entries as colonies. For example, entry 6
// gives its colony 30 Agriculture and 2 of 3 farms working, so the colony also produces Food 30 *
// 2 = 60.
const ColonyPlan kColonyPlans[] = {
    {ct::Population, 22, ft::CommerceCenter, 1, 1},
    {ct::Population, 18, 0, 0, 0},
    {ct::Iron, 20, ft::Metalworks, 2, 2},
    {ct::Iron, 15, 0, 0, 0},
    {ct::Tilium, 17, ft::Refinery, 1, 2},
    {ct::Tilium, 25, 0, 0, 0},
    {ct::Agriculture, 30, ft::Farm, 2, 3},
    {ct::Agriculture, 16, 0, 0, 0},
    {ct::Population, 19, ft::CommerceCenter, 0, 1},
    {ct::Population, 14, 0, 0, 0},
    {ct::Iron, 9, ft::Metalworks, 1, 1},
    {ct::Agriculture, 12, ft::Farm, 1, 1},
    {ct::Tilium, 8, 0, 0, 0},
};

// The commodity a working resource facility turns its resource into.
int OutputOf(int resource) {
    // Population, Iron and Tilium each map to their own commodity. Agriculture and any other value
    // fall through to Food.
    switch (resource) {
        case ct::Population:
            return ct::Credits;
        case ct::Iron:
            return ct::Metals;
        case ct::Tilium:
            return ct::Fuel;
        default:
            return ct::Food;
    }
}

using Point = std::tuple<int, int, int>;

}  // namespace

// Both generators are seeded from the one seed through different multiply-and-add steps, so their
// streams differ. Because layout_ is used only for placing systems in ShapeHomeRegion, the retries
// there never move the rng_ stream that every other random value comes from.
DemoWorld::DemoWorld(std::uint64_t seed)
    : rng_(seed * 0x2545F4914F6CDD1Dull + 0x0DDB1A5E5BAD5EEDull),
      layout_(seed * 0x9E3779B97F4A7C15ull + 0x5DEECE66Dull),
      names_(rng_),
      stardate_(kDemoFirstStarDate) {
    // Starting values for the id counters. AddUnit, AddLeader, AddFacility, AddStock and the other
    // adders advance them as records are created.
    nextUnitId_ = 5001;
    nextLeaderId_ = 701;
    nextFacilityId_ = 3001;
    nextModuleId_ = 4001;
    nextProductionId_ = 2001;
    nextStockId_ = 6001;
    nextRef_ = 101;
    nextReplayId_ = 9001;
    // The order of these calls matters in two ways. Later steps read what earlier ones built:
    // units need the capital and colonies, leaders and modules need the units in cast_, and stock
    // needs both. Each step also draws from rng_, so reordering the calls changes every value that
    // comes after for the same seed.
    MakeSystems();
    MakeUnits();
    MakeLeaders();
    MakeFacilities();
    MakeModules();
    MakeProduction();
    MakeStockpile();
    MakePlayers();
    MakeVictoryTable();
    RecordSightings(stardate_, stardate_);
}

void DemoWorld::MakeSystems() {
    // The capitals' names and the haven's name are handed to names_ before any star name is drawn
    // through Star().
    for (const auto& e : kEmpires) names_.Reserve(e.capital);
    names_.Reserve("Blackreef Haven");

    // Built in creation order with the creation index as a temporary id; shuffled into file
    // order and given their real ids at the end.
    std::vector<SystemRec> made;
    std::vector<Point> taken;
    // Rejects any point whose squared distance to an earlier system is under 36, that is, closer
    // than 6 units. For example, (3,4,4) against (0,0,0) gives 9 + 16 + 16 = 41, so it counts as
    // free.
    auto isFree = [&taken](int x, int y, int z) {
        for (const auto& [tx, ty, tz] : taken) {
            const int dx = tx - x, dy = ty - y, dz = tz - z;
            if (dx * dx + dy * dy + dz * dz < 36) return false;
        }
        return true;
    };
    // The temporary id is the record's index in made. The lambda also records the position so that
    // isFree checks later systems against it.
    auto add = [&](SystemRec s) {
        s.id = static_cast<int>(made.size());
        taken.emplace_back(s.x, s.y, s.z);
        made.push_back(std::move(s));
        return made.back().id;
    };

    int ownCapitalTmp = -1;
    std::vector<int> coloniesTmp, otherCapitalsTmp, unownedTmp;
    for (const auto& e : kEmpires) {
        SystemRec cap;
        cap.owner = e.pid;
        cap.x = e.x;
        cap.y = e.y;
        cap.z = e.z;
        cap.size = 1;
        cap.name = e.capital;
        cap.kind = rng_.Range(1, 5);
        cap.planets = rng_.Range(6, 9);
        cap.capital = true;
        cap.unused = rng_.Range(10, 25);
        cap.control = 100;
        cap.defense = rng_.Range(40, 60);
        // The player's capital gets a fixed radius of 25. Every other capital draws a radius
        // between 10 and 20.
        cap.rangeRadius = e.pid == kDemoPlayer ? 25 : rng_.Range(10, 20);
        const int capTmp = add(cap);
        if (e.pid == kDemoPlayer)
            ownCapitalTmp = capTmp;
        else
            otherCapitalsTmp.push_back(capTmp);

        // The loop starts at 1 because the capital has already been added as one of the empire's
        // systems.
        for (int i = 1; i < e.systems; ++i) {
            SystemRec s;
            s.owner = e.pid;
            // Colonies are drawn in a box of plus or minus 28 around the capital in x and y, and
            // plus or minus 20 in z. The draw repeats until the point is at least 6 units from
            // every system made so far.
            do {
                s.x = e.x + rng_.Range(-28, 28);
                s.y = e.y + rng_.Range(-28, 28);
                s.z = e.z + rng_.Range(-20, 20);
            } while (!isFree(s.x, s.y, s.z));
            s.size = rng_.Range(2, 3);
            s.name = names_.Star();
            s.kind = rng_.Range(1, 5);
            s.planets = rng_.Range(1, 8);
            // 60% of colonies get an unused value from 1 to 30; the rest get 0.
            s.unused = rng_.Chance(60) ? rng_.Range(1, 30) : 0;
            s.control = rng_.Range(20, 95);
            s.defense = rng_.Range(0, 30);
            // 35% of colonies get a wide range of 8 to 18; the rest get 0 to 5.
            s.rangeRadius = rng_.Chance(35) ? rng_.Range(8, 18) : rng_.Range(0, 5);
            const int tmp = add(s);
            // Only the player's colonies are listed. Other empires' non-capital systems can be
            // found later only through their owner field.
            if (e.pid == kDemoPlayer) coloniesTmp.push_back(tmp);
        }
    }

    // 54 free stars are placed anywhere in the galaxy box, which is plus or minus 300 in x and y
    // and plus or minus 150 in z. None of them is given an owner here.
    for (int i = 0; i < 54; ++i) {
        SystemRec s;
        do {
            s.x = rng_.Range(-300, 300);
            s.y = rng_.Range(-300, 300);
            s.z = rng_.Range(-150, 150);
        } while (!isFree(s.x, s.y, s.z));
        s.size = rng_.Range(1, 3);
        s.name = names_.Star();
        s.kind = rng_.Range(1, 5);
        s.planets = rng_.Range(0, 7);
        s.defense = rng_.Range(0, 5);
        unownedTmp.push_back(add(s));
    }

    // specialCounts[kind - 6] is the number of systems of each special kind, 18 in all. Each one
    // is size 3 and takes its name from names_.Special.
    const int specialCounts[] = {4, 3, 3, 3, 3, 2};  // kinds 6..11
    for (int kind = 6; kind <= 11; ++kind) {
        for (int i = 0; i < specialCounts[kind - 6]; ++i) {
            SystemRec s;
            do {
                s.x = rng_.Range(-300, 300);
                s.y = rng_.Range(-300, 300);
                s.z = rng_.Range(-150, 150);
            } while (!isFree(s.x, s.y, s.z));
            s.size = 3;
            s.name = names_.Special(kind);
            s.kind = kind;
            add(s);
        }
    }

    // The haven's owner, 999, is the same owner that MakeUnits gives the pirate raiders.
    // ShapeHomeRegion later replaces the position set here.
    SystemRec haven;
    haven.owner = 999;
    haven.x = 115;
    haven.y = 55;
    haven.z = -85;
    haven.size = 2;
    haven.name = "Blackreef Haven";
    haven.kind = 4;
    haven.planets = 2;
    haven.defense = 35;
    const int havenTmp = add(haven);

    // File order: shuffled, but the player's capital comes after every other capital, since
    // the viewer takes the last system marked as capital for the player's treasury.
    rng_.Shuffle(made);
    // Returns made.size() when no record has that temporary id.
    auto indexOfTmp = [&made](int tmp) {
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i].id == tmp) return i;
        return made.size();
    };
    // This finds the latest file position of any other capital. If the player's capital comes
    // earlier, the two records swap places. For example, with the player's capital at 3 and the
    // last other capital at 40, the player's capital moves to 40 and that other capital moves to
    // 3.
    std::size_t lastOther = 0;
    for (int tmp : otherCapitalsTmp) lastOther = std::max(lastOther, indexOfTmp(tmp));
    const std::size_t own = indexOfTmp(ownCapitalTmp);
    if (own < lastOther) std::swap(made[own], made[lastOther]);

    // Real ids start at 100 and rise by 1 to 4 per system in file order, so they are unique and
    // increasing, and the first one lies between 101 and 104. finalId translates each temporary id
    // so the saved lists can be rewritten.
    std::map<int, int> finalId;
    int id = 100;
    for (auto& s : made) {
        id += rng_.Range(1, 4);
        finalId[s.id] = id;
        s.id = id;
    }
    systems_ = std::move(made);
    capital_ = finalId[ownCapitalTmp];
    for (int tmp : coloniesTmp) colonies_.push_back(finalId[tmp]);
    for (int tmp : otherCapitalsTmp) otherCapitals_.push_back(finalId[tmp]);
    for (int tmp : unownedTmp) unowned_.push_back(finalId[tmp]);
    pirateHaven_ = finalId[havenTmp];
    // This runs only after the real ids are set, because ShapeHomeRegion finds systems through
    // FindSystem.
    ShapeHomeRegion();

    // Links: two colonies hang on the capital, one Concord colony on Sol.
    FindSystem(colonies_[1])->linkSid = capital_;
    FindSystem(colonies_[6])->linkSid = capital_;
    // Only the first non-capital system of owner 2 in file order gets the link. The break stops
    // after it.
    for (auto& s : systems_) {
        if (s.owner == 2 && !s.capital) {
            s.linkSid = otherCapitals_[1];
            break;
        }
    }
    // Scanners widen the sensor range of the systems that have them (set in MakeFacilities).
    Capital().unused = 12;
}

// The player knows the stretch of space around the capital: the home empire, fifteen free stars
// (the first ones made, which the production, survey and excavation plans use), one system of
// each special kind and the pirates' haven lie in it. The rest of the free stars are out in
// the galaxy, uncharted, and not in the player's report; the other empires stay where they are.
// The region is 54 x 36 x 8 wide, so that the view fitted to the report's bounds opens at a
// scale at which the names of the player's systems are drawn, and flat, so that it spreads
// over the map the way the player first looks at it (along Z).
void DemoWorld::ShapeHomeRegion() {
    // A copy of the capital is taken, so the centre stays fixed while other records are moved
    // below.
    const SystemRec cap = Capital();
    home_ = {cap.x - 27, cap.y - 18, cap.z - 4, cap.x + 27, cap.y + 18, cap.z + 4};

    // The map writes a system's name right of it and a little above, and the empire's name
    // above the middle of the empire's systems. Named systems (own, special, the haven) keep out
    // of each other's name and out of a band above the capital, and the colonies are placed until
    // their middle puts the empire's name into that band; so no name covers another there.
    const int bandTop = cap.y - 9, bandBottom = cap.y - 2;
    // Both lists start with the capital. taken checks spacing for every placed system; named holds
    // only the systems whose labels must not collide.
    std::vector<Point> taken{{cap.x, cap.y, cap.z}}, named{{cap.x, cap.y, cap.z}};
    auto place = [&](int sid, int rx, int lowY, int highY) {
        SystemRec& s = *FindSystem(sid);
        // Owned systems and special kinds 6 to 11 carry a label on the map. Free stars without a
        // special kind do not.
        const bool hasName = s.owner != 0 || s.kind >= 6;
        for (int attempt = 0;; ++attempt) {
            // The first 2000 tries require a spacing of 6 and follow the label rules. After that,
            // the spacing drops to 4 and the label rules are dropped. The loop ends only when a
            // point is accepted.
            const bool strict = attempt < 2000;
            // Candidates are drawn from layout_: within rx in x, lowY to highY in y, and 4 in z
            // around the capital. Near is applied to each draw.
            const auto near = Near(cap.x + layout_.Range(-rx, rx), cap.y + layout_.Range(lowY, highY),
                                   cap.z + layout_.Range(-4, 4));
            const int x = std::get<0>(near), y = std::get<1>(near), z = std::get<2>(near);
            auto tooClose = [&](const Point& p) {
                const int dx = std::get<0>(p) - x, dy = std::get<1>(p) - y, dz = std::get<2>(p) - z;
                return dx * dx + dy * dy + dz * dz < (strict ? 36 : 16);
            };
            auto coversName = [&](const Point& p) {
                // A named point blocks the candidate when it lies within 3 in y and 11 in x, the
                // room a label needs to its right. For example, a named point 10 to the left and 2
                // above still blocks it; one 11 to the left does not.
                return std::abs(std::get<1>(p) - y) < 3 && std::abs(std::get<0>(p) - x) < 11;
            };
            if (std::any_of(taken.begin(), taken.end(), tooClose)) continue;
            if (hasName && strict &&
                ((y >= bandTop && y <= bandBottom) || std::any_of(named.begin(), named.end(), coversName)))
                continue;
            s.x = x;
            s.y = y;
            s.z = z;
            taken.emplace_back(x, y, z);
            if (hasName) named.emplace_back(x, y, z);
            return;
        }
    };

    // The haven hides at the far edge, the colonies lie around the capital, the charted free
    // stars and the special systems all over the region.
    SystemRec& haven = *FindSystem(pirateHaven_);
    // The haven sits at a fixed offset from the capital, inside the home box.
    haven.x = cap.x + 20;
    haven.y = cap.y + 14;
    haven.z = cap.z - 3;
    taken.emplace_back(haven.x, haven.y, haven.z);
    named.emplace_back(haven.x, haven.y, haven.z);
    // fixed is 2, the capital and the haven. Each retry cuts both lists back to these two, so a
    // failed round of colonies leaves nothing behind.
    const std::size_t fixed = taken.size();
    // own counts the capital along with the colonies. offsetY adds up the colonies' y offsets, and
    // the capital adds 0. With 13 colonies, own is 14 and the sum must fall between -70 and -42,
    // which keeps the average of the player's systems 3 to 5 units above the capital.
    const int own = static_cast<int>(colonies_.size()) + 1;
    int offsetY = 0;
    do {
        taken.resize(fixed);
        named.resize(fixed);
        offsetY = 0;
        for (int sid : colonies_) {
            place(sid, 22, -18, 12);
            offsetY += FindSystem(sid)->y - cap.y;
        }
    } while (offsetY > -3 * own || offsetY < -5 * own);  // the middle 3 to 5 above the capital
    std::set<int> kinds;
    // The charted free stars are the first 15 in unowned_. That needs at least 15 free stars; 54
    // are made. They are the same 15 that MakeProduction gives production to.
    std::set<int> charted(unowned_.begin(), unowned_.begin() + 15);
    // insert reports success only the first time a kind is seen, so the first system of each
    // special kind in file order is charted.
    for (const auto& s : systems_)
        if (s.kind >= 6 && kinds.insert(s.kind).second) charted.insert(s.id);
    for (const auto& s : systems_)
        if (charted.count(s.id)) place(s.id, 27, -18, 18);

    // Nothing uncharted lies inside the region.
    for (auto& s : systems_) {
        // Other empires, the player, the haven, and any charted system stay where they are. Only
        // the uncharted systems inside the box are moved.
        if (s.owner != 0 || charted.count(s.id) || !home_.Contains(s.x, s.y, s.z)) continue;
        // Only x changes: the system goes 10 units past the edge of the box on the side nearer to
        // where it already is. The spacing is not checked again after the move.
        s.x = s.x < cap.x ? home_.x0 - 10 : home_.x1 + 10;
    }
}

void DemoWorld::MakeUnits() {
    const SystemRec& cap = Capital();
    // Returns a copy of the record. The caller gets nullptr-free access only for ids that exist in
    // systems_.
    auto at = [this](int sid) { return *FindSystem(sid); };

    cast_.starbase = AddUnit(kDemoPlayer, ut::Starbase, "Orvanta Station", cap.x, cap.y, cap.z);
    cast_.freighter1 = AddUnit(kDemoPlayer, ut::Freighter, "Lodestar", cap.x, cap.y, cap.z);
    cast_.runabout = AddUnit(kDemoPlayer, ut::Runabout, "Kestrel", cap.x, cap.y, cap.z);
    cast_.scout1 = AddUnit(kDemoPlayer, ut::Scout, "Wanderer", cap.x, cap.y, cap.z);
    // Whatever NearColonies returns first becomes the home of the second freighter.
    const SystemRec c0 = at(NearColonies()[0]);
    cast_.freighter2 = AddUnit(kDemoPlayer, ut::Freighter, "Bountiful", c0.x, c0.y, c0.z);
    const SystemRec c3 = at(colonies_[3]);
    cast_.scout2 = AddUnit(kDemoPlayer, ut::Scout, "Far Horizon", c3.x, c3.y, c3.z);
    // Two frigates on patrol share one point in space.
    const int px = cap.x + 8, py = cap.y + 6, pz = cap.z - 2;
    cast_.frigate1 = AddUnit(kDemoPlayer, ut::Frigate, "Resolute", px, py, pz);
    cast_.frigate2 = AddUnit(kDemoPlayer, ut::Frigate, "Vigilant", px, py, pz);
    const SystemRec c5 = at(colonies_[5]);
    cast_.frigate3 = AddUnit(kDemoPlayer, ut::Frigate, "Stalwart", c5.x, c5.y, c5.z);
    const SystemRec c2 = at(colonies_[2]);
    cast_.cruiser = AddUnit(kDemoPlayer, ut::Cruiser, "Arbiter", c2.x, c2.y, c2.z);
    // The remaining player units sit at fixed offsets from the capital. All of them lie within the
    // home region's plus or minus 27, 18 and 4.
    cast_.probe = AddUnit(kDemoPlayer, ut::Probe, "Seeker-1", cap.x - 22, cap.y - 15, cap.z - 4);
    cast_.destroyer = AddUnit(kDemoPlayer, ut::Destroyer, "Nightjar", cap.x + 6, cap.y + 15, cap.z - 2);
    cast_.buoy1 = AddUnit(kDemoPlayer, ut::SensorBuoy, "Watchpoint Alpha", cap.x + 24, cap.y - 17, cap.z - 4);
    cast_.buoy2 = AddUnit(kDemoPlayer, ut::SensorBuoy, "Watchpoint Beta", cap.x - 24, cap.y - 16, cap.z + 3);
    cast_.mines = AddUnit(kDemoPlayer, ut::Minefield, "Orvan Mines 1", cap.x + 16, cap.y - 9, cap.z - 4);
    cast_.wreck = AddUnit(kDemoPlayer, ut::Frigate, "Tenacity", cap.x + 17, cap.y + 11, cap.z - 4);

    FindUnit(cast_.destroyer)->privateer = true;
    // A unit with 0 hits is used as a wreck. The other hit values below mark damage below the
    // type's maxHits, which AddUnit sets first.
    FindUnit(cast_.wreck)->hits = 0;
    FindUnit(cast_.frigate1)->hits = 62;
    FindUnit(cast_.cruiser)->hits = 148;
    FindUnit(cast_.starbase)->posture = 2;
    FindUnit(cast_.frigate2)->status = 32;  // skeleton crew
    FindUnit(cast_.frigate2)->crew = "Skeleton";
    FindUnit(cast_.scout2)->jumpBonus = 30;
    FindUnit(cast_.cruiser)->status = 128;  // jump drive tuned for long jumps
    FindUnit(cast_.cruiser)->jumpBonus = 10;

    // Other empires' ships near their own systems and along the borders.
    auto near = [this](int pid, int spread) {
        std::vector<const SystemRec*> own;
        for (const auto& s : systems_)
            if (s.owner == pid) own.push_back(&s);
        const SystemRec* s = own[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(own.size()) - 1))];
        return Point{s->x + rng_.Range(-spread, spread), s->y + rng_.Range(-spread, spread),
                     s->z + rng_.Range(-spread, spread)};
    };
    struct Foreign {
        int owner, type;
        const char* name;
    };
    const Foreign foreign[] = {
        {1, ut::Frigate, "Kethari Blade"},    {1, ut::Scout, "Kethari Eye"},
        {1, ut::Cruiser, "Dominion Wrath"},   {1, ut::Freighter, "Kethari Hauler"},
        {2, ut::Freighter, "Concord Trader"}, {2, ut::SensorBuoy, "Concord Buoy"},
        {2, ut::Frigate, "Concord Aegis"},    {4, ut::Frigate, "Vex Lance"},
        {4, ut::Minefield, "Vex Mines"},      {4, ut::Scout, "Vex Seeker"},
        {5, ut::Frigate, "Ardent Spear"},     {5, ut::Runabout, "Ardent Skiff"},
        {5, ut::Scout, "Ardent Scout"},       {6, ut::Cruiser, "Tarsis Hammer"},
        {6, ut::Destroyer, "Tarsis Fang"},    {6, ut::SensorBuoy, "Tarsis Watch"},
    };
    // These names are reserved in names_ without making any units for them here.
    names_.Reserve("Watchpoint Gamma");
    names_.Reserve("Orvan Mines 2");
    for (const auto& f : foreign) {
        // near runs for every entry, including those that are moved afterwards, so each entry
        // draws the same number of values from rng_.
        auto [x, y, z] = near(f.owner, 20);
        const int uid = AddUnit(f.owner, f.type, f.name, x, y, z);
        // Units are matched by their name strings, so renaming an entry in foreign also drops its
        // cast_ slot and its placement.
        if (std::string(f.name) == "Kethari Blade") {
            // Close to the border with the player.
            UnitRec* u = FindUnit(uid);
            u->x = cap.x - 21;
            u->y = cap.y + 13;
            u->z = cap.z - 3;
            cast_.ketharBlade = uid;
        }
        if (std::string(f.name) == "Vex Seeker") {  // a wreck since an earlier fight at the Vex border
            UnitRec* wreck = FindUnit(uid);
            wreck->hits = 0;
            wreck->x = cap.x + 21;
            wreck->y = cap.y - 17;
            wreck->z = cap.z + 2;
        }
        if (std::string(f.name) == "Vex Lance") {  // in from the Vex border, past the player's buoy
            cast_.vexLance = uid;
            UnitRec* lance = FindUnit(uid);
            lance->x = cap.x + 17;
            lance->y = cap.y - 14;
            lance->z = cap.z - 1;
        }
        // The spear is placed relative to the lance. This depends on the Vex Lance entry coming
        // earlier in foreign, which is what sets cast_.vexLance.
        if (std::string(f.name) == "Ardent Spear") {  // hunting the Vex Lance
            cast_.ardentSpear = uid;
            UnitRec* spear = FindUnit(uid);
            const UnitRec* lance = FindUnit(cast_.vexLance);
            spear->x = lance->x + 6;
            spear->y = lance->y + 4;
            spear->z = lance->z - 3;
        }
    }

    const SystemRec haven = *FindSystem(pirateHaven_);
    // Owner 999 is the pirates, the same owner as the haven. Two raiders share one point, and the
    // third waits at the haven.
    cast_.pirate1 = AddUnit(999, ut::PirateRaider, "Blackfin", cap.x + 15, cap.y + 9, cap.z - 4);
    cast_.pirate2 = AddUnit(999, ut::PirateRaider, "Red Maw", cap.x + 15, cap.y + 9, cap.z - 4);
    cast_.pirate3 = AddUnit(999, ut::PirateRaider, "Gallows Kiss", haven.x, haven.y, haven.z);
    FindUnit(cast_.pirate2)->hits = 41;
    // Owner-0 units get the crew "None" from AddUnit. Being ship types, they also draw a posture
    // from 1 to 3.
    AddUnit(0, ut::SpacePlague, "The Creeping Blight", cap.x - 24, cap.y + 3, cap.z + 4);
    AddUnit(0, ut::KillerRobot, "Unit 7-Omega", cap.x + 24, cap.y - 3, cap.z + 4);
    cast_.alienShip = AddUnit(0, ut::AlienShip, "Silent Watcher", cap.x - 19, cap.y - 16, cap.z + 4);
}

// Each leader is either stationed at a system or aboard a unit; the other argument is 0. The
// arguments after the name are health, class and a skills text. Owner 3 is written out rather than
// taken from kDemoPlayer.
void DemoWorld::MakeLeaders() {
    const int cap = capital_;
    // The player's governor is at the capital with full health.
    cast_.governor = AddLeader(3, cap, 0, "Ilse Varro", 100, 8, "Diplomacy (60%), Trade (25%)");
    cast_.admiral = AddLeader(3, 0, cast_.cruiser, "Tomas Reyk", 85, 1, "Tactics (55%), Leadership (40%)");
    cast_.navigator =
        AddLeader(3, 0, cast_.scout1, "Anja Solberg", 51, 2, "Navigation (70%), Piloting (30%)");
    cast_.engineer = AddLeader(3, colonies_[0], 0, "Dax Morrow", 50, 3, "Engineering (45%)");
    cast_.doctor = AddLeader(3, 0, cast_.freighter1, "Mira Tal", 100, 4, "Medicine (40%), Research (10%)");
    // A leader is placed on colonies_[4], so this method needs at least five colonies, and
    // colonies_[6] below needs seven.
    cast_.spy = AddLeader(3, colonies_[4], 0, "Corvin Hale", 21, 5, "Espionage (65%), Piloting (15%)");
    cast_.scientist = AddLeader(3, cap, 0, "Yuna Sato", 100, 6, "Research (75%)");
    cast_.merchant = AddLeader(3, 0, cast_.freighter2, "Bram Okafor", 90, 7, "Trade (50%), Diplomacy (20%)");
    cast_.general = AddLeader(3, 0, cast_.frigate1, "Lena Quist", 20, 9, "Tactics (35%), Leadership (30%)");
    cast_.farmer = AddLeader(3, colonies_[6], 0, "Oren Vale", 100, 10, "Agronomy (55%)");
    cast_.archeologist =
        AddLeader(3, 0, cast_.scout2, "Sefa Kimura", 70, 11, "Archeology (60%), Navigation (15%)");
    AddLeader(3, colonies_[2], 0, "Quill Aster", 0, 6, "Research (30%)");  // died in the last turn
    // The player's spy, turned and now serving the Vex Collective at their capital.
    cast_.heldLeader = AddLeader(3, otherCapitals_[2], 0, "Rook Delane", 35, 5, "Espionage (50%)");
    FindLeader(cast_.heldLeader)->reportTo = 4;
    // A general of Empire #5, captured and held at the player's capital.
    cast_.prisoner = AddLeader(5, cap, 0, "Tavi Mensah", 10, 9, "Tactics (45%)");
    FindLeader(cast_.prisoner)->status = 2;
    FindLeader(cast_.prisoner)->reportTo = 3;
    // Leaders of other empires the player's sensors know about.
    AddLeader(1, otherCapitals_[0], 0, "Jarl Eskel", 100, 1, "?");
    AddLeader(1, 0, cast_.ketharBlade, "Nadia Ferro", 100, 8, "?");
    AddLeader(2, otherCapitals_[1], 0, "Hesper Lowe", 60, 7, "?");
}

void DemoWorld::MakeFacilities() {
    const int cap = capital_;
    // Each row is a type, then the working count, then the total.
    const int capital[][3] = {
        {ft::CommerceCenter, 3, 3}, {ft::ColonistSchool, 2, 2}, {ft::SoldierSchool, 1, 1},
        {ft::Metalworks, 2, 3},     {ft::Refinery, 1, 1},       {ft::Farm, 2, 2},
        {ft::Palace, 1, 1},         {ft::Scanner, 3, 3},        {ft::TransportHub, 2, 2},
        {ft::Shipyard, 3, 3},       {ft::GroundBase, 1, 2},     {ft::University, 2, 2},
    };
    for (const auto& f : capital) AddFacility(kDemoPlayer, cap, f[0], f[1], f[2]);

    // The random extras are drawn from these seven types by index, using Range(0, 6).
    const int extras[] = {ft::Scanner,  ft::TransportHub, ft::ColonistSchool, ft::SoldierSchool,
                          ft::Shipyard, ft::GroundBase,   ft::University};
    for (std::size_t i = 0; i < colonies_.size(); ++i) {
        const ColonyPlan& plan = kColonyPlans[i];
        const int sid = colonies_[i];
        std::set<int> has;
        if (plan.facility != 0) {
            AddFacility(kDemoPlayer, sid, plan.facility, plan.working, plan.total);
            has.insert(plan.facility);
        }
        // The first colony gets fixed facilities. continue skips the random extras, so no rng_
        // values are drawn for it.
        if (i == 0) {  // the first colony trains colonists and leaders
            AddFacility(kDemoPlayer, sid, ft::ColonistSchool, 1, 1);
            AddFacility(kDemoPlayer, sid, ft::University, 1, 1);
            AddFacility(kDemoPlayer, sid, ft::TransportHub, 1, 1);
            continue;
        }
        // Up to two extra draws are made. A type already present is skipped, so a colony can end
        // up with fewer extras than it drew.
        const int n = rng_.Range(0, 2);
        for (int k = 0; k < n; ++k) {
            const int type = extras[rng_.Range(0, 6)];
            if (!has.insert(type).second) continue;
            const int total = rng_.Range(1, 2);
            // 25% of extras have one fewer working. With a total of 1, that leaves 0 working.
            const int working = rng_.Chance(25) ? total - 1 : total;
            AddFacility(kDemoPlayer, sid, type, working, total);
        }
    }
    // The two colonies nearest the capital send their goods home by hub.
    for (int i = 0; i < 2; ++i) {
        // A hub is added only if the colony has none yet, whether from its plan, its extras or its
        // fixed set.
        const int sid = NearColonies()[static_cast<std::size_t>(i)];
        const bool hub = std::any_of(facilities_.begin(), facilities_.end(), [sid](const FacilityRec& f) {
            return f.sid == sid && f.type == ft::TransportHub;
        });
        if (!hub) AddFacility(kDemoPlayer, sid, ft::TransportHub, 1, 1);
    }
    // The ground base of colony 5 is half wrecked; the player salvages it in the third turn.
    AddFacility(kDemoPlayer, colonies_[5], ft::GroundBase, 1, 2);

    // Every other capital gets the same three facilities under its own owner.
    for (std::size_t i = 0; i < otherCapitals_.size(); ++i) {
        const int owner = FindSystem(otherCapitals_[i])->owner;
        AddFacility(owner, otherCapitals_[i], ft::Palace, 1, 1);
        AddFacility(owner, otherCapitals_[i], ft::Shipyard, 2, 2);
        AddFacility(owner, otherCapitals_[i], ft::GroundBase, 2, 3);
    }

    // Systems with scanners see further.
    for (auto& s : systems_) {
        // The capital is skipped, so it keeps its radius of 25. For a colony with a scanner, 2
        // working gives 10 + 5 * 2 = 20. If a colony had several scanner records, the last one
        // would decide.
        if (s.owner != kDemoPlayer || s.capital) continue;
        for (const auto& f : facilities_)
            if (f.sid == s.id && f.type == ft::Scanner) s.rangeRadius = 10 + 5 * f.working;
    }
}

void DemoWorld::MakeModules() {
    // A module fitted to a unit: the unit id, the module type, how many are intact, and how many
    // are fitted in all.
    struct Fit {
        int uid, type, intact, total;
    };
    const Fit fits[] = {
        {cast_.frigate1, mt::Shields, 2, 2},       {cast_.frigate1, mt::Missiles, 3, 4},
        {cast_.frigate2, mt::Shields, 2, 2},       {cast_.frigate2, mt::ArmorPlating, 1, 1},
        {cast_.frigate3, mt::Missiles, 2, 2},      {cast_.cruiser, mt::Beams, 2, 2},
        {cast_.cruiser, mt::CloakingDevice, 1, 1}, {cast_.cruiser, mt::Repair, 1, 1},
        {cast_.cruiser, mt::JumpDrive, 1, 1},      {cast_.freighter1, mt::CargoPod, 4, 4},
        {cast_.freighter2, mt::CargoPod, 2, 3},    {cast_.freighter2, mt::FuelTank, 1, 1},
        {cast_.scout1, mt::ScannerArray, 1, 1},    {cast_.scout2, mt::FuelTank, 1, 1},
        {cast_.starbase, mt::Shields, 6, 8},       {cast_.starbase, mt::Missiles, 8, 8},
        {cast_.starbase, mt::Minesweeper, 2, 2},   {cast_.destroyer, mt::Missiles, 4, 4},
        {cast_.destroyer, mt::ArmorPlating, 2, 3}, {cast_.wreck, mt::Shields, 0, 2},
    };
    // Modules take consecutive ids from nextModuleId_. All of them belong to the player.
    for (const auto& f : fits)
        modules_.push_back({kDemoPlayer, nextModuleId_++, f.uid, f.type, f.intact, f.total});
}

void DemoWorld::MakeProduction() {
    // Each record stores the amount and, before the type, a second value between amount and amount
    // + 20 drawn from rng_. Ids are consecutive.
    auto add = [this](int owner, int sid, int ctype, int amount) {
        production_.push_back({owner, nextProductionId_++, sid, amount + rng_.Range(0, 20), ctype, amount});
    };
    const int cap = capital_;
    add(kDemoPlayer, cap, ct::Population, 60);
    add(kDemoPlayer, cap, ct::Iron, 35);
    add(kDemoPlayer, cap, ct::Tilium, 20);
    add(kDemoPlayer, cap, ct::Agriculture, 40);
    add(kDemoPlayer, cap, ct::Credits, 120);
    add(kDemoPlayer, cap, ct::Metals, 70);
    add(kDemoPlayer, cap, ct::Fuel, 20);
    add(kDemoPlayer, cap, ct::Food, 80);
    add(kDemoPlayer, cap, ct::Medicine, 5);

    const int resources[] = {ct::Population, ct::Iron, ct::Tilium, ct::Agriculture};
    for (std::size_t i = 0; i < colonies_.size(); ++i) {
        const ColonyPlan& plan = kColonyPlans[i];
        const int sid = colonies_[i];
        add(kDemoPlayer, sid, plan.resource, plan.amount);
        // The plan's resource minus Population is used as a position in resources, and adding 1 to
        // 3 modulo 4 picks one of the other three. For example, position 3 plus 2 gives 5 % 4 = 1.
        // The second resource therefore never repeats the plan's own resource.
        const int second = resources[(plan.resource - ct::Population + rng_.Range(1, 3)) % 4];
        add(kDemoPlayer, sid, second, rng_.Range(3, 12));
        // For example, Iron 20 with 2 working metalworks gives Metals 20 * 2 = 40. A plan with no
        // facility, or with 0 working, gives no output.
        if (plan.facility != 0 && plan.working > 0)
            add(kDemoPlayer, sid, OutputOf(plan.resource), plan.amount * plan.working);
        if (rng_.Chance(50)) add(kDemoPlayer, sid, ct::Food, rng_.Range(4, 20));
    }
    // Other capitals get only Population and Credits, both random.
    for (int sid : otherCapitals_) {
        const int owner = FindSystem(sid)->owner;
        add(owner, sid, ct::Population, rng_.Range(40, 60));
        add(owner, sid, ct::Credits, rng_.Range(80, 130));
    }
    // Only the first 15 free stars produce, which are the charted ones. Their owner is 0.
    for (std::size_t i = 0; i < 15 && i < unowned_.size(); ++i) {
        const int resource = resources[rng_.Range(0, 3)];
        add(0, unowned_[i], resource, rng_.Range(5, 25));
    }
}

void DemoWorld::MakeStockpile() {
    const int cap = capital_;
    // Amounts are in tenths, as the comment below shows with 125 for 12.5. So 15205 is 1520.5
    // credits.
    AddStock(kDemoPlayer, cap, 0, ct::Credits, 15205);
    AddStock(kDemoPlayer, cap, 0, ct::Metals, 6400);
    AddStock(kDemoPlayer, cap, 0, ct::Fuel, 3100);
    AddStock(kDemoPlayer, cap, 0, ct::Food, 8200);
    AddStock(kDemoPlayer, cap, 0, ct::Colonists, 450);
    AddStock(kDemoPlayer, cap, 0, ct::Soldiers, 300);
    AddStock(kDemoPlayer, cap, 0, ct::Probes, 120);
    AddStock(kDemoPlayer, cap, 0, ct::Medicine, 180);
    AddStock(kDemoPlayer, cap, 0, ct::AlienSpores, 20);

    // Small treasuries with halves (12.5 and 13.5 round to 12 and 14; 10.5 and 11.5 to 10 and 12),
    // kept from turn to turn so every turn shows them.
    const int fixedCredits[] = {125, 135, 105, 115, 25};
    // The first five colonies take the fixed treasuries and pass true as the last flag. Any later
    // colony draws a whole amount, half the time plus a half. For example, 237 gives 2370 or 2375.
    for (std::size_t i = 0; i < colonies_.size(); ++i) {
        const int sid = colonies_[i];
        if (i < std::size(fixedCredits))
            AddStock(kDemoPlayer, sid, 0, ct::Credits, fixedCredits[i], false, true);
        else {
            const int whole = rng_.Range(50, 400);
            AddStock(kDemoPlayer, sid, 0, ct::Credits, whole * 10 + (rng_.Chance(50) ? 5 : 0));
        }
        AddStock(kDemoPlayer, sid, 0, ct::Food, rng_.Range(20, 300) * 10);
        // Metal stock always ends in a half: for example, 42 gives 425.
        if (rng_.Chance(60)) AddStock(kDemoPlayer, sid, 0, ct::Metals, rng_.Range(10, 200) * 10 + 5);
        if (rng_.Chance(40)) AddStock(kDemoPlayer, sid, 0, ct::Fuel, rng_.Range(5, 90) * 10);
    }
    AddStock(kDemoPlayer, colonies_[0], 0, ct::Colonists, 120);
    AddStock(kDemoPlayer, colonies_[1], 0, ct::Medicine, 25, false, true);
    AddStock(kDemoPlayer, colonies_[2], 0, ct::Medicine, 35, false, true);
    // Only this stock and the one on unowned_[0] pass true as the artifact flag.
    AddStock(kDemoPlayer, colonies_[5], 0, ct::AncientArtifact, 10, true, true);
    AddStock(kDemoPlayer, colonies_[6], 0, ct::AlienCrystals, 45, false, true);
    // This stock sits on a free star with owner 0, not on a player's system.
    AddStock(0, unowned_[0], 0, ct::PrecursorArtifact, 30, true, true);

    // Cargo on ships passes 0 as the system and the unit id instead.
    AddStock(kDemoPlayer, 0, cast_.freighter1, ct::Metals, 800);
    AddStock(kDemoPlayer, 0, cast_.freighter1, ct::Food, 405);
    // Every ship that moves carries the fuel for its legs.
    AddStock(kDemoPlayer, 0, cast_.freighter1, ct::Fuel, 600);
    AddStock(kDemoPlayer, 0, cast_.runabout, ct::Fuel, 150);
    AddStock(kDemoPlayer, 0, cast_.frigate2, ct::Fuel, 700);
    AddStock(kDemoPlayer, 0, cast_.frigate3, ct::Fuel, 300);
    AddStock(kDemoPlayer, 0, cast_.probe, ct::Fuel, 400);
    AddStock(kDemoPlayer, 0, cast_.freighter1, ct::Colonists, 200);
    AddStock(kDemoPlayer, 0, cast_.freighter2, ct::Food, 1200);
    AddStock(kDemoPlayer, 0, cast_.freighter2, ct::Fuel, 355);
    AddStock(kDemoPlayer, 0, cast_.freighter2, ct::AlienSpores, 30);
    AddStock(kDemoPlayer, 0, cast_.scout1, ct::Fuel, 125);
    AddStock(kDemoPlayer, 0, cast_.frigate1, ct::Soldiers, 100);
    AddStock(kDemoPlayer, 0, cast_.frigate1, ct::Fuel, 300);
    AddStock(kDemoPlayer, 0, cast_.cruiser, ct::Fuel, 800);
    AddStock(kDemoPlayer, 0, cast_.destroyer, ct::AncientArtifact, 10);
    AddStock(kDemoPlayer, 0, cast_.destroyer, ct::Fuel, 135);
}

void DemoWorld::MakePlayers() {
    struct Seat {
        const char* name;
        const char* race;
        const char* email;
        const char* manifesto;
        int color;
    };
    // Seats are indexed by pid - 1, so every pid in kEmpires must lie between 1 and 6.
    const Seat seats[] = {
        {"Harald Venn", "Kethari", "harald.venn@example.org",
         "The Dominion endures. Those who trade with us prosper; those who do not, learn.", 0x0000FF},
        {"Amara Quinn", "Human", "amara.quinn@example.org",
         "Free trade, open lanes and a seat for every world.", 0x00FF00},
        {"Sam Ortega", "Orvan", "sam.ortega@example.org",
         "A young republic looking for friends among the stars.", 0x00FFFF},
        {"Ludo Marsh", "Vex", "ludo.marsh@example.net", "We are many. We are patient.", 0xFF00FF},
        {"Pia Lind", "Ardentine", "pia.lind@example.net", "", 0xFF8000},
        {"Koji Arai", "Tarsian", "koji.arai@example.com", "Strength through order.", 0x8080FF},
    };
    for (const auto& e : kEmpires) {
        const Seat& seat = seats[e.pid - 1];
        PlayerRec p;
        p.id = e.pid;
        p.empire = e.empire;
        p.manifesto = seat.manifesto;
        p.name = seat.name;
        p.race = seat.race;
        p.joined = kDemoFirstStarDate;
        p.status = "Active";
        p.color = seat.color;
        p.email = seat.email;
        // PlayerTech reads turn_, so the player's tech depends on the turn current when this runs.
        p.tech = PlayerTech(e.pid);
        // Five ratings, each drawn from 30 to 90.
        p.ratings = {rng_.Range(30, 90), rng_.Range(30, 90), rng_.Range(30, 90), rng_.Range(30, 90),
                     rng_.Range(30, 90)};
        players_.push_back(p);
    }
    // The moderator has id 900, a fixed tech of 5, and no color or ratings set here. It comes last
    // in players_.
    PlayerRec gm;
    gm.id = 900;
    gm.empire = "Galactic Council";
    gm.manifesto = "Keepers of the rules of the Orvanta galaxy.";
    gm.name = "Game Moderator";
    gm.race = "None";
    gm.joined = kDemoFirstStarDate;
    gm.status = "Moderator";
    gm.email = "moderator@example.org";
    gm.tech = 5;
    players_.push_back(gm);
}

void DemoWorld::MakeVictoryTable() {
    // base, growth and each row's columns 1 to 6 follow pids 1 to 6 in order.
    const int base[] = {40, 55, 48, 62, 20, 35};
    const int growth[] = {6, 8, 9, 5, 3, 7};
    int points[6];
    for (int p = 0; p < 6; ++p) points[p] = base[p];
    for (int t = 0; t < kDemoTurns; ++t) {
        VictoryRow row{};
        // Column 0 holds the stardate divided by 100, plus the turn index.
        row[0] = kDemoFirstStarDate / 100 + t;
        for (int p = 0; p < 6; ++p) {
            // Turn 0 shows the base values. Each later turn adds the growth plus 0 to 4; for
            // example, the first column goes from 40 to somewhere between 46 and 50 in turn 1.
            if (t > 0) points[p] += growth[p] + rng_.Range(0, 4);
            row[static_cast<std::size_t>(p) + 1] = points[p];
        }
        victoryTable_.push_back(row);
    }
}

// ---- helpers ------------------------------------------------------------------------------

SystemRec* DemoWorld::FindSystem(int sid) {
    // A linear search that returns nullptr for an unknown id. Most callers in this file
    // dereference the result directly, so they rely on the id existing.
    for (auto& s : systems_)
        if (s.id == sid) return &s;
    return nullptr;
}

UnitRec* DemoWorld::FindUnit(int uid) {
    // Ids of 0 or less mean no unit, as with a leader stationed at a system. They return nullptr
    // without searching.
    if (uid <= 0) return nullptr;
    for (auto& u : units_)
        if (u.id == uid) return &u;
    return nullptr;
}

LeaderRec* DemoWorld::FindLeader(int lid) {
    // As with units, 0 stands for no leader, and such ids return nullptr at once.
    if (lid <= 0) return nullptr;
    for (auto& l : leaders_)
        if (l.id == lid) return &l;
    return nullptr;
}

int DemoWorld::AddUnit(int owner, int type, const std::string& name, int x, int y, int z) {
    static const char* crews[] = {"Green", "Regular", "Regular", "Veteran", "Elite"};
    const UnitType& t = UnitTypeById(type);
    UnitRec u;
    u.owner = owner;
    u.x = x;
    u.y = y;
    u.z = z;
    u.type = type;
    u.name = name;
    u.hits = t.maxHits;
    u.maxSpeed = t.speed;
    // Buoys, minefields and probes get posture 0 and an automated crew. Every other type draws a
    // posture from 1 to 3.
    u.posture = (type == ut::SensorBuoy || type == ut::Minefield || type == ut::Probe) ? 0 : rng_.Range(1, 3);
    if (type == ut::SensorBuoy || type == ut::Minefield || type == ut::Probe)
        u.crew = "Automated";
    else if (owner == 0)
        u.crew = "None";
    else
        u.crew = crews[rng_.Range(0, 4)];
    u.id = nextUnitId_;
    // Unit ids advance by 1 to 3, so they are increasing but have gaps.
    nextUnitId_ += rng_.Range(1, 3);
    u.scanRange = t.scanRange;
    // Open slots, free cargo, posture and crew all draw from rng_, so each added unit shifts every
    // random value that follows.
    u.openSlots = t.moduleSpaces > 0 ? rng_.Range(0, t.moduleSpaces) : 0;
    u.capacity = t.cargo;
    u.freeCargo = t.cargo > 0 ? rng_.Range(0, t.cargo) : 0;
    units_.push_back(u);
    return u.id;
}

int DemoWorld::AddLeader(int owner, int sid, int uid, const std::string& name, int health, int cls,
                         const std::string& skills) {
    LeaderRec l;
    l.owner = owner;
    // Leader ids are consecutive from nextLeaderId_.
    l.id = nextLeaderId_++;
    l.sid = sid;
    l.uid = uid;
    l.name = name;
    l.health = health;
    // Status starts at 1, and reportTo starts as the owner. Callers change both afterwards when
    // needed.
    l.status = 1;
    l.skills = skills;
    l.cls = cls;
    l.reportTo = owner;
    leaders_.push_back(l);
    return l.id;
}

void DemoWorld::AddFacility(int owner, int sid, int type, int working, int total) {
    // Facility ids are consecutive. No check is made for an existing facility of the same type at
    // the system.
    facilities_.push_back({owner, nextFacilityId_++, sid, type, working, total});
}

void DemoWorld::AddStock(int owner, int sid, int uid, int ctype, int tenths, bool artifact, bool frozen) {
    StockRec s;
    s.owner = owner;
    // Stock ids are consecutive. The stock sits either at a system or on a unit, with the other
    // argument 0.
    s.id = nextStockId_++;
    s.sid = sid;
    s.uid = uid;
    s.ctype = ctype;
    s.tenths = tenths;
    s.artifact = artifact;
    s.frozen = frozen;
    stock_.push_back(s);
}

int DemoWorld::PlayerTech(int pid) const {
    switch (pid) {
        case 1:
            return 4;
        case 2:
            return 3;
        case kDemoPlayer:
            // The player's tech is 2 before turn 2 and 3 from then on. Every other pid is fixed,
            // and any pid not listed falls to 2.
            return turn_ < 2 ? 2 : 3;
        case 4:
            return 3;
        case 5:
            return 1;
        default:
            return 2;
    }
}

std::string DemoWorld::EmpireName(int pid) const {
    // A linear search of players_ that returns an empty string when the pid is not found,
    // including any call made before MakePlayers.
    for (const auto& p : players_)
        if (p.id == pid) return p.empire;
    return "";
}

}  // namespace ovgen
