#pragma once
#include <array>
#include <string>
#include <vector>

#include "orders/OrderCode.h"

// The records of one turn report, one struct per section, with the fields in file order.
// Fields the viewer does not read still get plausible values so the lines look like the
// server's.

namespace ovgen {

struct SystemRec {
    int owner = 0;
    int x = 0, y = 0, z = 0;
    int size = 2;
    std::string name;
    int kind = 1;          // 1..5 stars, 6 nebula, 7 black hole, 8 pulsar, 9 minefield, 10 nova, 11 supernova
    int planets = 0;       // field 8
    bool capital = false;  // field 9
    int id = 0;            // field 10
    int unused = 0;        // field 11
    int control = 0;       // field 12
    int defense = 0;       // field 13
    int rangeRadius = 0;   // field 14
    int linkSid = 0;       // field 15
};

struct UnitRec {
    int owner = 0;
    int x = 0, y = 0, z = 0;
    int type = 1;
    std::string name;
    int status = 0;
    int hits = 0;
    int maxSpeed = 0;
    int posture = 0;
    std::string crew;
    int id = 0;
    int scanRange = 0;
    int openSlots = 0;
    int freeCargo = 0;
    int capacity = 0;
    int jumpBonus = 0;
    bool privateer = false;
};

struct LeaderRec {
    int owner = 0;
    int id = 0;
    int sid = 0;  // system the leader is at
    int uid = 0;  // unit the leader is aboard when sid is 0
    std::string name;
    int health = 100;
    int status = 1;  // 2 = captured
    std::string skills;
    int cls = 1;
    int reportTo = 0;
};

struct FacilityRec {
    int owner = 0, id = 0, sid = 0, type = 0, working = 0, total = 0;
};

struct ModuleRec {
    int owner = 0, id = 0, uid = 0, type = 0, intact = 0, total = 0;
};

struct ProductionRec {
    int owner = 0, id = 0, sid = 0, capacity = 0, ctype = 0, amount = 0;
};

struct StockRec {
    int owner = 0, id = 0, sid = 0, uid = 0, ctype = 0;
    int tenths = 0;  // amount in tenths, written as a decimal
    bool artifact = false;
    bool frozen = false;  // generator only: the amount never changes between turns
};

struct SensorLogRec {
    int seen = 0;
    int x = 0, y = 0, z = 0;
    int px = 0, py = 0, pz = 0;
    int uid = 0;
    int owner = 0;
    int kind = 1;  // above 1: spotted without a track
    std::string what;
};

struct ResultRec {
    int stardate = 0, sid = 0, uid = 0, lid = 0;
    int x = 0, y = 0, z = 0;
    int ref = 0;
    std::string message;
    int category = 1, priority = 1, viewed = 0, locked = 0, inProgress = 0;
};

struct ReplayRec {
    int stardate = 0, x = 0, y = 0, z = 0, id = 0, attacker = 0, defender = 0, rounds = 0;
    std::string summary;
    int damage = 0;  // to the defender over all rounds; 0: not known, the rounds' hits are drawn freely
};

struct EmpireRec {
    int pid = 0;
    std::string name;
    int systems = 0;
    int color = 0;
    int labelSize = 0;  // -1: no label on the map
};

struct PlayerRec {
    int id = 0;
    std::string empire, manifesto, name, race;
    int joined = 0, systems = 0, units = 0;
    std::string status;
    int color = 0, score = 0;
    std::string email;
    int lastOrders = 0;
    std::string relation;
    int vp = 0;
    int tech = 1;
    std::array<int, 5> ratings{};  // Financial, Talent, Manpower, Materials, Time
};

/// One victory-points line: the label, then the points of players 1 to 11.
using VictoryRow = std::array<int, 12>;

struct TurnReport {
    int game = 0, player = 0, stardate = 0;
    std::string turnDue;
    bool initial = false;

    std::vector<SystemRec> systems;
    std::vector<UnitRec> units;
    std::vector<LeaderRec> leaders;
    std::vector<FacilityRec> facilities;
    std::vector<ModuleRec> modules;
    std::vector<ProductionRec> production;
    std::vector<StockRec> stockpile;
    std::vector<SensorLogRec> sensorLogs;
    std::vector<ResultRec> results;
    std::vector<ReplayRec> replays;
    std::vector<EmpireRec> empires;
    std::vector<PlayerRec> players;
    std::vector<VictoryRow> victoryPoints;
};

/// One order as it goes into the orders file: fields 1 to 11 of the order line.
struct Order {
    int uid = 0, sid = 0, lid = 0;
    ov::OrderCode code = ov::OrderCode::None;
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0;
    std::string text;
};

struct OrdersFile {
    int game = 0, player = 0, stardate = 0;
    std::vector<Order> orders;
};

struct GeneratedTurn {
    TurnReport report;
    OrdersFile orders;
};

}  // namespace ovgen
