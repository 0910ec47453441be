#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Rng.h"
#include "TurnData.h"
#include "TypeTables.h"

// The state of the demo galaxy between turns. DemoSetup.cpp creates the galaxy of the first
// turn; DemoTurn.cpp writes each turn's report and orders and carries the galaxy to the next
// turn.

namespace ovgen {

inline double Dist(int x1, int y1, int z1, int x2, int y2, int z2) {
    const double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// A box of the galaxy, its faces included.
struct Region {
    int x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;

    bool Contains(int x, int y, int z) const {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= z0 && z <= z1;
    }
    /// The point of the box nearest to (x, y, z).
    std::array<int, 3> Clamp(int x, int y, int z) const {
        return {std::clamp(x, x0, x1), std::clamp(y, y0, y1), std::clamp(z, z0, z1)};
    }
};

/// The player's own units and leaders the scripted orders use (0 once gone).
struct DemoCast {
    int scout1 = 0, scout2 = 0, freighter1 = 0, freighter2 = 0, frigate1 = 0, frigate2 = 0, frigate3 = 0;
    int cruiser = 0, runabout = 0, probe = 0, destroyer = 0, starbase = 0, buoy1 = 0, buoy2 = 0, mines = 0;
    int wreck = 0;
    int pirate1 = 0, pirate2 = 0, pirate3 = 0, ketharBlade = 0, alienShip = 0, vexLance = 0, ardentSpear = 0;
    int governor = 0, admiral = 0, navigator = 0, engineer = 0, doctor = 0, spy = 0, scientist = 0;
    int merchant = 0, general = 0, farmer = 0, archeologist = 0, heldLeader = 0, prisoner = 0;
};

/// Something the server reports in the next turn as a result of this turn's orders.
struct PendingResult {
    ResultRec result;
    bool combat = false;  // also gets a battle replay line
};

class DemoWorld {
  public:
    explicit DemoWorld(std::uint64_t seed);

    /// The report and orders of the current turn.
    GeneratedTurn MakeTurn();
    /// Carries out the orders and the other empires' moves; the galaxy is then at the next turn.
    void Advance(const OrdersFile& orders);

  private:
    // DemoSetup.cpp
    void MakeSystems();
    void ShapeHomeRegion();
    void MakeUnits();
    void MakeLeaders();
    void MakeFacilities();
    void MakeModules();
    void MakeProduction();
    void MakeStockpile();
    void MakePlayers();
    void MakeVictoryTable();

    // DemoTurn.cpp
    std::vector<ResultRec> Results(std::vector<ReplayRec>& replays);
    OrdersFile Orders();
    void ApplyOrder(const Order& o);
    void MoveOthers();
    void RecordSightings(int fromDate, int toDate);
    void UpdateEconomy();

    // helpers
    SystemRec* FindSystem(int sid);
    UnitRec* FindUnit(int uid);
    LeaderRec* FindLeader(int lid);
    SystemRec& Capital() { return *FindSystem(capital_); }
    /// The player's colonies, nearest to the capital first.
    std::vector<int> NearColonies();
    int AddUnit(int owner, int type, const std::string& name, int x, int y, int z);
    int AddLeader(int owner, int sid, int uid, const std::string& name, int health, int cls,
                  const std::string& skills);
    void AddFacility(int owner, int sid, int type, int working, int total);
    void AddStock(int owner, int sid, int uid, int ctype, int tenths, bool artifact = false,
                  bool frozen = false);
    /// The point of the home region nearest to (x, y, z): where the player's ships go.
    std::array<int, 3> Near(int x, int y, int z) const { return home_.Clamp(x, y, z); }
    /// Where the probe's leg of this turn ends: it crosses the region corner to corner.
    std::array<int, 3> ProbeLeg(const UnitRec& probe) const {
        return Near(probe.x + 9, probe.y + 6, probe.z + 2);
    }
    int StarDateInTurn(int hour) const { return stardate_ + hour; }
    int PlayerTech(int pid) const;
    std::string EmpireName(int pid) const;
    ResultRec Result(int sid, int uid, int lid, int x, int y, int z, std::string message, int category,
                     int priority, int inProgress = 0);

    Rng rng_;
    Rng layout_;  // places the home region, so that it draws nothing from rng_
    NameMaker names_;
    int turn_ = 0;
    int stardate_ = 0;
    int nextUnitId_ = 0, nextLeaderId_ = 0, nextFacilityId_ = 0, nextModuleId_ = 0, nextProductionId_ = 0;
    int nextStockId_ = 0, nextRef_ = 0, nextReplayId_ = 0;

    std::vector<SystemRec> systems_;
    std::vector<UnitRec> units_;
    std::vector<LeaderRec> leaders_;
    std::vector<FacilityRec> facilities_;
    std::vector<ModuleRec> modules_;
    std::vector<ProductionRec> production_;
    std::vector<StockRec> stock_;
    std::vector<SensorLogRec> sightings_;
    std::vector<PlayerRec> players_;
    std::vector<VictoryRow> victoryTable_;
    std::vector<PendingResult> pending_;

    int capital_ = 0;                 // the player's capital
    std::vector<int> colonies_;       // the player's other systems, in the order of the colony plans
    std::vector<int> otherCapitals_;  // capitals of empires 1, 2, 4, 5, 6
    int pirateHaven_ = 0;
    // The stretch of the galaxy around the capital that the player's sensors cover: the home
    // empire, the stars charted around it, and every ship the player sees.
    Region home_;
    std::vector<int> unowned_;  // unowned star systems
    std::set<int> visited_;     // systems the explorer has been sent to
    DemoCast cast_;
};

}  // namespace ovgen
