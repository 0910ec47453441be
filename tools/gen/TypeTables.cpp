/*
 * Holds the fixed type tables that go into the report and the word lists from which NameMaker
 * draws names. The lookup functions index the tables by one-based id, and each *Lines function
 * turns one table into report lines with that id as the first field. NameMaker pairs its Rng with
 * the word lists and records every name it gives out in used_, so its names never repeat. Each
 * draw is its own statement, so a given seed yields the same names with any compiler.
 */
#include "TypeTables.h"

#include <iterator>

#include "TextUtil.h"

namespace ovgen {

namespace {

// Fields follow UnitTypeLines: id, name, max hits, cost text, speed, module spaces, cargo and scan
// range. Entries are found by id, not by position.
const std::vector<UnitType> kUnitTypes = {
    {ut::Scout, "Scout", 20, "50 Credits, 30 Metals, 10 Food, 50 Hours", 8, 2, 10, 30},
    {ut::Freighter, "Freighter", 40, "120 Credits, 80 Metals, 30 Food, 75 Hours", 4, 3, 200, 10},
    {ut::Frigate, "Frigate", 80, "200 Credits, 150 Metals, 60 Food, 100 Hours", 6, 5, 30, 20},
    {ut::Cruiser, "Cruiser", 160, "400 Credits, 300 Metals, 120 Food, 150 Hours", 5, 8, 50, 25},
    {ut::Runabout, "Runabout", 10, "30 Credits, 10 Metals, 10 Food, 25 Hours", 10, 1, 5, 15},
    {ut::Probe, "Probe", 5, "20 Credits, 10 Metals, 20 Hours", 12, 0, 0, 40},
    {ut::Destroyer, "Destroyer", 100, "250 Credits, 200 Metals, 80 Food, 120 Hours", 6, 6, 20, 20},
    {ut::SpacePlague, "Space Plague", 300, "Not buildable", 3, 0, 0, 10},
    {ut::KillerRobot, "Killer Robot", 250, "Not buildable", 4, 0, 0, 15},
    {ut::Starbase, "Starbase", 500, "950 Credits, 800 Metals, 300 Food, 200 Hours", 0, 12, 500, 50},
    {ut::SensorBuoy, "Sensor Buoy", 5, "Deployed by a ship", 0, 0, 0, 35},
    {ut::Minefield, "Minefield", 50, "Deployed by a ship", 0, 0, 0, 12},
    {ut::PirateRaider, "Pirate Raider", 70, "Not buildable", 7, 4, 40, 20},
    {ut::AlienShip, "Alien Ship", 200, "Not buildable", 9, 0, 0, 45},
};

struct Commodity {
    const char* name;
    const char* price;
    int spaces;
};
// An entry's position plus one is its commodity id: CommodityName(1) is "Credits". Prices are text
// and are written as they are.
const Commodity kCommodities[] = {
    {"Credits", "1.00", 0},
    {"Colonists", "5.00", 10},
    {"Soldiers", "8.00", 10},
    {"Metals", "2.00", 1},
    {"Fuel", "1.50", 1},
    {"Food", "1.00", 1},
    {"Probes", "12.00", 5},
    {"Medicine", "4.50", 1},
    {"Population", "0.00", 0},
    {"Iron", "0.00", 0},
    {"Tilium", "0.00", 0},
    {"Agriculture", "0.00", 0},
    {"Ancient Artifact", "250.00", 10},
    {"Alien Crystals", "40.00", 75},
    {"Precursor Artifact", "400.00", 10},
    {"Alien Spores", "25.00", 75},
};

// For modules the note holds a number written as text; for skills the cost is empty and is never
// written.
struct CostedType {
    const char* name;
    const char* cost;
    const char* note;
};
// An entry's position plus one is the facility id used by FacilityName and FacilityTypeLines.
const CostedType kFacilities[] = {
    {"Commerce Center", "200 Credits, 100 Metals, 100 Hours", "Turns population into credits"},
    {"Colonist School", "150 Credits, 50 Metals, 50 Food, 100 Hours", "Trains two colonists a turn"},
    {"Soldier School", "150 Credits, 100 Metals, 50 Food, 100 Hours", "Trains two soldiers a turn"},
    {"Metalworks", "180 Credits, 120 Metals, 100 Hours", "Smelts iron into metals"},
    {"Refinery", "180 Credits, 100 Metals, 100 Hours", "Refines tilium into fuel"},
    {"Farm", "100 Credits, 40 Metals, 100 Hours", "Grows food from agriculture"},
    {"Palace", "500 Credits, 300 Metals, 100 Food, 100 Hours", "Seat of the government"},
    {"Scanner", "120 Credits, 60 Metals, 100 Hours", "Widens the system's sensor range"},
    {"Transport Hub", "250 Credits, 150 Metals, 100 Hours", "Ships goods to systems within range"},
    {"Shipyard", "300 Credits, 200 Metals, 100 Hours", "Builds units and modules"},
    {"Ground Base", "220 Credits, 180 Metals, 40 Food, 100 Hours", "Defends the system"},
    {"University", "260 Credits, 80 Metals, 100 Hours", "Trains leaders"},
};
const CostedType kModules[] = {
    {"Shields", "60 Credits, 40 Metals, 50 Hours", "1"},
    {"Missiles", "80 Credits, 60 Metals, 50 Hours", "1"},
    {"Repair", "50 Credits, 30 Metals, 50 Hours", "1"},
    {"Minesweeper", "70 Credits, 50 Metals, 50 Hours", "1"},
    {"Beams", "120 Credits, 80 Metals, 50 Hours", "2"},
    {"Cloaking Device", "200 Credits, 100 Metals, 50 Hours", "2"},
    {"Cargo Pod", "30 Credits, 30 Metals, 25 Hours", "1"},
    {"Fuel Tank", "25 Credits, 20 Metals, 25 Hours", "1"},
    {"Scanner Array", "90 Credits, 40 Metals, 50 Hours", "1"},
    {"Armor Plating", "60 Credits, 90 Metals, 50 Hours", "1"},
    {"Jump Drive", "150 Credits, 120 Metals, 75 Hours", "2"},
};
// SkillTypeLines writes only the id, name and note of each skill.
const CostedType kSkills[] = {
    {"Navigation", "", "Shorter trips for the ship the leader commands"},
    {"Piloting", "", "Better evasion in combat"},
    {"Engineering", "", "Faster repairs and builds"},
    {"Medicine", "", "Heals leaders and crews"},
    {"Espionage", "", "Spying and sabotage missions"},
    {"Research", "", "Adds to technology research"},
    {"Trade", "", "Better trade rates"},
    {"Diplomacy", "", "Treaties and negotiation missions"},
    {"Tactics", "", "Better attacks in combat"},
    {"Agronomy", "", "More food from farms"},
    {"Archeology", "", "Finds and studies artifacts"},
    {"Leadership", "", "Crew morale"},
};

struct Mission {
    const char* name;
    const char* skillCost;
    const char* hours;
    const char* risk;
    const char* directions;
};
// MissionTypeLines writes the five texts in this order after the id.
const Mission kMissions[] = {
    {"Spy", "Espionage 20%, 50 Credits", "50", "Medium", "Pick a system or a ship to spy on."},
    {"Sabotage", "Espionage 40%, 120 Credits", "75", "High",
     "Pick a system whose facilities are to be damaged."},
    {"Negotiate", "Diplomacy 30%, 80 Credits", "100", "Low",
     "Pick a system of the empire to negotiate with."},
    {"Survey", "Navigation 10%, 20 Credits", "40", "Low", "Pick a system to survey for resources."},
    {"Excavate", "Archeology 25%, 60 Credits", "100", "Medium", "Pick a system with a known artifact site."},
    {"Rescue", "Tactics 35%, 100 Credits", "60", "High", "Pick a system or a ship where a leader is held."},
    {"Incite Rebellion", "Espionage 50%, 200 Credits", "100", "Critical", "Pick a system of another empire."},
    {"Heal", "Medicine 20%, 30 Credits", "30", "Low", "Pick a system or a ship with injured leaders."},
};

// A star name is start + middle + end; the empty middle joins start and end directly.
const std::vector<std::string> kStarStarts = {
    "Al",  "Bel",  "Cor", "Dra", "El",  "Fen", "Gal", "Hel", "Ir",  "Jor", "Kal", "Lyr", "Mir", "Nor", "Or",
    "Pel", "Quar", "Ris", "Sel", "Tor", "Ul",  "Vel", "Wyr", "Xan", "Yor", "Zel", "Ar",  "Bra", "Cy",  "Dun"};
const std::vector<std::string> kStarMiddles = {"a", "e", "i", "o", "u", "ae", "io", ""};
const std::vector<std::string> kStarEnds = {"nor", "this", "ran", "dus", "mar", "vex", "lia", "ton",
                                            "rax", "gos",  "phi", "ria", "kan", "lon", "sus", "tis"};
const std::vector<std::string> kStarTags = {"Prime", "Minor", "Major", "II",    "III", "IV",
                                            "Alpha", "Beta",  "Gamma", "Delta", "Tau", "Sigma"};
// Ship names are single words; a repeat gets a number from NameMaker::Unique.
const std::vector<std::string> kShipWords = {
    "Resolute",  "Vigilant", "Wanderer", "Lodestar", "Bulwark",  "Nightjar",  "Pathfinder",   "Meridian",
    "Harbinger", "Stalwart", "Kestrel",  "Osprey",   "Tenacity", "Arbiter",   "Sentinel",     "Drifter",
    "Cinder",    "Halcyon",  "Zephyr",   "Corsair",  "Valiant",  "Endeavour", "Perseverance", "Aurora",
    "Talon",     "Gauntlet", "Reverie",  "Solace",   "Tempest",  "Vanguard",  "Warden",       "Zenith"};
const std::vector<std::string> kFirstNames = {"Ilse", "Tomas", "Anja",  "Dax",   "Mira",   "Corvin",
                                              "Yuna", "Bram",  "Lena",  "Oren",  "Sefa",   "Rook",
                                              "Tavi", "Jarl",  "Nadia", "Quill", "Hesper", "Ivo",
                                              "Kira", "Lucan", "Maren", "Nils",  "Odile",  "Petra"};
const std::vector<std::string> kLastNames = {"Varro",   "Reyk",    "Solberg", "Morrow", "Tal",    "Hale",
                                             "Sato",    "Okafor",  "Quist",   "Vale",   "Kimura", "Delane",
                                             "Mensah",  "Eskel",   "Ferro",   "Aster",  "Lowe",   "Brandt",
                                             "Castell", "Dunmore", "Everly"};

}  // namespace

const std::vector<UnitType>& UnitTypes() {
    return kUnitTypes;
}

// Linear search by id. An unknown id gets the first entry, so the result is always a valid
// reference.
const UnitType& UnitTypeById(int id) {
    for (const auto& t : kUnitTypes)
        if (t.id == id) return t;
    return kUnitTypes.front();
}

const char* CommodityName(int id) {
    // id must lie from 1 to the table's length, because it is used directly as index id - 1.
    return kCommodities[id - 1].name;
}
const char* FacilityName(int id) {
    return kFacilities[id - 1].name;
}
const char* ModuleName(int id) {
    return kModules[id - 1].name;
}
const char* SkillName(int id) {
    return kSkills[id - 1].name;
}
int SkillCount() {
    // Counted from the array itself, so the loops in SkillTypeLines follow the table's length.
    return static_cast<int>(std::size(kSkills));
}
const char* MissionName(int id) {
    return kMissions[id - 1].name;
}
int MissionCount() {
    return static_cast<int>(std::size(kMissions));
}

std::vector<std::string> UnitTypeLines() {
    std::vector<std::string> lines;
    lines.reserve(std::size(kUnitTypes));
    for (const auto& t : kUnitTypes)
        lines.push_back(
            Fields(t.id, t.name, t.maxHits, t.cost, t.speed, t.moduleSpaces, t.cargo, t.scanRange));
    return lines;
}

std::vector<std::string> SkillTypeLines() {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(SkillCount()));
    // Ids run from 1 in table order, matching SkillName.
    for (int i = 0; i < SkillCount(); ++i) lines.push_back(Fields(i + 1, kSkills[i].name, kSkills[i].note));
    return lines;
}

std::vector<std::string> FacilityTypeLines() {
    std::vector<std::string> lines;
    lines.reserve(ft::Count);
    // Writes ft::Count rows, so ft::Count must not exceed the length of kFacilities; the same
    // holds for mt::Count and kModules below.
    for (int i = 0; i < ft::Count; ++i)
        lines.push_back(Fields(i + 1, kFacilities[i].name, kFacilities[i].cost, kFacilities[i].note));
    return lines;
}

std::vector<std::string> ModuleTypeLines() {
    std::vector<std::string> lines;
    lines.reserve(mt::Count);
    for (int i = 0; i < mt::Count; ++i)
        lines.push_back(Fields(i + 1, kModules[i].name, kModules[i].cost, kModules[i].note));
    return lines;
}

std::vector<std::string> CommodityTypeLines() {
    std::vector<std::string> lines;
    int id = 1;
    // Ids count up from 1 in table order.
    for (const auto& c : kCommodities) lines.push_back(Fields(id++, c.name, c.price, c.spaces));
    return lines;
}

std::vector<std::string> MissionTypeLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < MissionCount(); ++i) {
        const auto& m = kMissions[i];
        lines.push_back(Fields(i + 1, m.name, m.skillCost, m.hours, m.risk, m.directions));
    }
    return lines;
}

// Returns the candidate itself when it is new, otherwise the candidate plus " N" for the first
// free N counting up from 2.
std::string NameMaker::Unique(std::string candidate) {
    // insert both tests the name and reserves it, so a name is taken from the moment it is
    // returned.
    if (used_.insert(candidate).second) return candidate;
    // The numbers below the last one given for this candidate are all taken (names are never
    // given back), so the search goes on from there: the same first free number, found at once.
    int& n = nextNumber_.try_emplace(candidate, 2).first->second;
    // n keeps the number last returned. Asking for "Scout" three times gives "Scout", "Scout 2"
    // and "Scout 3": the third call retries 2, finds it taken and moves to 3.
    for (;; ++n) {
        std::string numbered = candidate + " " + std::to_string(n);
        if (used_.insert(numbered).second) return numbered;
    }
}

std::string NameMaker::Star() {
    // Up to 12 random three-part names are tried; each name already in use costs one attempt.
    for (int attempt = 0; attempt < 12; ++attempt) {
        // One draw per statement: the order of draws inside one expression is up to the compiler.
        const std::string& start = rng_.Pick(kStarStarts);
        const std::string& middle = rng_.Pick(kStarMiddles);
        std::string name = start + middle + rng_.Pick(kStarEnds);
        // Three chances in ten add a tag; the tag is drawn only then, so attempts use different
        // numbers of draws.
        if (rng_.Chance(30)) name += " " + rng_.Pick(kStarTags);
        // Inserted directly rather than through Unique, so a name from this loop never carries a
        // number.
        if (used_.insert(name).second) return name;
    }
    // Once 12 names are found taken, a two-part name is made unique with a number.
    const std::string& start = rng_.Pick(kStarStarts);
    return Unique(start + rng_.Pick(kStarEnds));
}

// Kinds 6 to 10 follow SystemRec.kind: 6 nebula, 7 black hole, 8 pulsar, 9 minefield, 10 nova. Any
// other value, such as 11, gets "Remnant".
std::string NameMaker::Special(int kind) {
    const std::string& start = rng_.Pick(kStarStarts);
    // Both draws happen before the switch, so every kind uses the same two draws.
    const std::string base = start + rng_.Pick(kStarEnds);
    switch (kind) {
        case 6:
            return Unique(base + " Nebula");
        case 7:
            return Unique(base + " Maw");
        case 8:
            return Unique("Pulsar " + base);
        case 9:
            return Unique(base + " Minefield");
        case 10:
            return Unique("Nova " + base);
        default:
            return Unique(base + " Remnant");
    }
}

std::string NameMaker::Ship() {
    return Unique(rng_.Pick(kShipWords));
}

std::string NameMaker::Leader() {
    // The first name is drawn before the last name, in separate statements, to keep the draw order
    // fixed.
    const std::string& first = rng_.Pick(kFirstNames);
    return Unique(first + " " + rng_.Pick(kLastNames));
}

}  // namespace ovgen
