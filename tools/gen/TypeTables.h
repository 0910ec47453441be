#pragma once
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Rng.h"

// The game's type tables (unit, facility, module, commodity, skill and mission types), shared
// by the demo game and the large turn, and the makers of star, ship and leader names.

namespace ovgen {

namespace ct {  // commodity type ids
constexpr int Credits = 1, Colonists = 2, Soldiers = 3, Metals = 4, Fuel = 5, Food = 6, Probes = 7,
              Medicine = 8, Population = 9, Iron = 10, Tilium = 11, Agriculture = 12, AncientArtifact = 13,
              AlienCrystals = 14, PrecursorArtifact = 15, AlienSpores = 16;
}
namespace ft {  // facility type ids
constexpr int CommerceCenter = 1, ColonistSchool = 2, SoldierSchool = 3, Metalworks = 4, Refinery = 5,
              Farm = 6, Palace = 7, Scanner = 8, TransportHub = 9, Shipyard = 10, GroundBase = 11,
              University = 12, Count = 12;
}
namespace ut {  // unit type ids
constexpr int Scout = 1, Freighter = 2, Frigate = 3, Cruiser = 4, Runabout = 5, Probe = 6, Destroyer = 7,
              SpacePlague = 8, KillerRobot = 9, Starbase = 10, SensorBuoy = 11, Minefield = 12,
              PirateRaider = 13, AlienShip = 14;
}
namespace mt {  // module type ids
constexpr int Shields = 1, Missiles = 2, Repair = 3, Minesweeper = 4, Beams = 5, CloakingDevice = 6,
              CargoPod = 7, FuelTank = 8, ScannerArray = 9, ArmorPlating = 10, JumpDrive = 11, Count = 11;
}

struct UnitType {
    int id;
    const char* name;
    int maxHits;
    const char* cost;
    int speed;
    int moduleSpaces;
    int cargo;
    int scanRange;
};

/// Unit types in id order (ids 1..14).
const std::vector<UnitType>& UnitTypes();
const UnitType& UnitTypeById(int id);

const char* CommodityName(int id);
const char* FacilityName(int id);
const char* ModuleName(int id);
const char* SkillName(int id);  // 1..SkillCount()
int SkillCount();
const char* MissionName(int id);  // 1..MissionCount()
int MissionCount();

/// The lines of the type sections, as the report carries them.
std::vector<std::string> UnitTypeLines();
std::vector<std::string> SkillTypeLines();
std::vector<std::string> FacilityTypeLines();
std::vector<std::string> ModuleTypeLines();
std::vector<std::string> CommodityTypeLines();
std::vector<std::string> MissionTypeLines();

/// Makes names that are unique within one maker.
class NameMaker {
  public:
    explicit NameMaker(Rng& rng) : rng_(rng) {}
    std::string Star();
    /// A name for a system of kind 6..11 (nebula, black hole, ...).
    std::string Special(int kind);
    std::string Ship();
    std::string Leader();
    /// Marks a fixed name as taken.
    void Reserve(const std::string& name) { used_.insert(name); }

  private:
    std::string Unique(std::string candidate);
    Rng& rng_;
    std::set<std::string> used_;
    std::unordered_map<std::string, int> nextNumber_;  // where Unique looks first for a candidate
};

}  // namespace ovgen
