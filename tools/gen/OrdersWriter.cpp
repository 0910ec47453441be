/*
 * Builds the lines of an orders file from one turn's orders and its report. OrdersLines writes the
 * header block and one line per order. For unit orders it asks a single TripCalculator, shared
 * across the whole loop, for six trip values. The calculator keeps a running UnitTrip per unit id,
 * so each order's values depend on that unit's earlier orders in the file. It holds the report by
 * reference, so the report must outlive it, and it keeps all trip arithmetic in whole hundredths
 * until the text is made.
 */
#include "OrdersWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "TextUtil.h"
#include "TypeTables.h"

namespace ovgen {

namespace {

using Point = std::tuple<int, int, int>;

// Rounds to the nearest whole hundredth, so 0.8333 becomes 83; totals add these rounded legs, not
// the exact values.
long long Hundredths(double v) {
    return std::llround(v * 100.0);
}

// Straight-line distance between grid points: (0,0,0) to (3,4,0) gives 5.
double Distance(const Point& a, const Point& b) {
    const int dx = std::get<0>(a) - std::get<0>(b);
    const int dy = std::get<1>(a) - std::get<1>(b);
    const int dz = std::get<2>(a) - std::get<2>(b);
    return std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz));
}

// Later jumps of one unit take longer: 1, 2, 4, ... 32 times the three hours.
int JumpMultiplier(int k) {
    static const int table[] = {1, 2, 4, 8, 16};
    // k is the number of jumps the unit has already made in these orders; the sixth to the
    // thousandth jump all use 32.
    if (k < 5) return table[k];
    return k < 1000 ? 32 : 1;
}

// State carried from one order of a unit to the next: where the unit stands after its orders so
// far, its jump count and its running totals.
struct UnitTrip {
    Point at;
    int jumps = 0;
    long long hours = 0, fuel = 0, distance = 0;  // running totals in hundredths
};

// Works out the trip fields of every unit order, in order, as the viewer stores them.
class TripCalculator {
  public:
    // emplace keeps the first entry when a unit id or a system point repeats.
    TripCalculator(const TurnReport& report) : report_(report) {
        for (const auto& u : report.units) units_.emplace(u.id, &u);
        for (const auto& s : report.systems) systemsAt_.emplace(Point{s.x, s.y, s.z}, &s);
    }

    // Must be called once per unit order, in file order, because each call moves the unit and adds
    // to its totals.
    std::string TripFields(const Order& o) {
        auto unit = units_.find(o.uid);
        // An id missing from the report gets zeros and starts no trip, so its later orders get
        // zeros too.
        if (unit == units_.end()) return Fields("0.00", "0.00", "0.00", "0.00", "0.00", "0.00");
        auto [it, fresh] = trips_.try_emplace(o.uid);
        UnitTrip& trip = it->second;
        // A unit's first order starts from its reported position; later ones start where the
        // previous move or jump ended.
        if (fresh) trip.at = Point{unit->second->x, unit->second->y, unit->second->z};
        const std::string typeName = UnitTypeById(unit->second->type).name;

        long long legHours = 0, legFuel = 0, legDistance = 0;
        // Example: a Move from (0,0,0) to (3,4,0) with p4 2 by a type other than Runabout or Alien
        // Ship gives d 5, fuel 5/3/2 ≈ 0.83 and hours 20/2*5 = 50, so the fields begin
        // 50.00|0.83|5.00.
        if (o.code == ov::OrderCode::Move || o.code == ov::OrderCode::Jump) {
            const bool jump = o.code == ov::OrderCode::Jump;
            const Point to{o.p1, o.p2, o.p3};
            const double d = Distance(trip.at, to);
            double fuel = jump ? d : d / 3.0;
            if (typeName == "Runabout") fuel = fuel / 3.0;
            if (typeName == "Alien Ship") fuel = 0.0;
            // For moves, p4 2 halves the fuel, 1 quarters it, 0 zeroes it and any other value
            // leaves it as it is.
            if (!jump) {
                if (o.p4 == 2)
                    fuel = fuel / 2.0;
                else if (o.p4 == 1)
                    fuel = fuel / 4.0;
                else if (o.p4 == 0)
                    fuel = 0.0;
            }
            double hours = 0.0;
            if (jump)
                hours = 3.0 * JumpMultiplier(trip.jumps++);
            else if (o.p4 >= 1)
                hours = 20.0 / o.p4 * d;
            legDistance = Hundredths(d);
            legFuel = Hundredths(fuel);
            legHours = Hundredths(hours);
            trip.at = to;
        } else if (o.code == ov::OrderCode::Load || o.code == ov::OrderCode::Unld) {
            const SystemRec* here = SystemAt(trip.at);
            // 25 hours at a system owned by another player; 5 hours anywhere else, including a
            // point with no system.
            legHours = (here && here->owner != report_.player) ? 2500 : 500;
        } else if (o.code == ov::OrderCode::Uwait) {
            // Waits until p4 hours have passed on the trip: with p4 60 and 50.00 hours so far it
            // adds 10.00, and once that time has passed it adds nothing.
            legHours = std::max(0LL, o.p4 * 100LL - trip.hours);
        } else if (o.code == ov::OrderCode::Bldmd) {
            const SystemRec* here = SystemAt(trip.at);
            const int yards = here ? Shipyards(here->id) : 0;
            // Integer division: 3 working yards give 50/3 = 16, so 16.00 hours; no yards or no
            // system gives 0.
            legHours = yards >= 1 ? (50 / yards) * 100LL : 0;
        }
        // Totals grow only after the leg is worked out, so Uwait above compares against the hours
        // before this order.
        trip.hours += legHours;
        trip.fuel += legFuel;
        trip.distance += legDistance;
        return Fields(HundredthsText(legHours), HundredthsText(legFuel), HundredthsText(legDistance),
                      HundredthsText(trip.hours), HundredthsText(trip.fuel), HundredthsText(trip.distance));
    }

  private:
    const SystemRec* SystemAt(const Point& p) const {
        auto it = systemsAt_.find(p);
        return it == systemsAt_.end() ? nullptr : it->second;
    }

    int Shipyards(int sid) const {
        // Only the first shipyard record for the system counts.
        for (const auto& f : report_.facilities)
            if (f.sid == sid && f.type == ft::Shipyard) return f.working;
        return 0;
    }

    const TurnReport& report_;
    std::map<int, const UnitRec*> units_;
    std::map<Point, const SystemRec*> systemsAt_;  // first system at each point
    std::map<int, UnitTrip> trips_;
};

}  // namespace

std::vector<std::string> OrdersLines(const OrdersFile& f, const TurnReport& report,
                                     const std::string& viewerVersion) {
    std::vector<std::string> out = {
        "[GameStats]",
        "Game=" + std::to_string(f.game),
        "Player=" + std::to_string(f.player),
        "StarDate=" + std::to_string(f.stardate),
        "ViewerVersion=v" + viewerVersion,
        "[Orders]",
    };
    TripCalculator trips(report);
    for (const Order& o : f.orders) {
        // Thirteen fields: the order's three ids, the file's player, the code as text, p1 to p5,
        // the text and two zeros.
        std::string line = Fields(o.uid, o.sid, o.lid, f.player, std::string(ov::CodeText(o.code)), o.p1,
                                  o.p2, o.p3, o.p4, o.p5, o.text, 0, 0);
        // Only orders with no system and a unit id get trip fields, and only they advance the
        // calculator's state.
        const bool unitOrder = o.sid < 1 && o.uid >= 1;
        if (unitOrder) line += "|" + trips.TripFields(o);
        out.push_back(line);
    }
    out.emplace_back("[VwrEndBFile]");
    return out;
}

}  // namespace ovgen
