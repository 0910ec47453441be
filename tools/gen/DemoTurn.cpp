// The demo game turn by turn: each turn's report, and the step to the next turn.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DemoGame.h"
#include "DemoWorld.h"
#include "TextUtil.h"

namespace ovgen {

namespace {

// The player's standing with each other empire, turn by turn, as the relations results say it.
std::string Relationship(int pid, int turn) {
    // Any id other than 1, 2, 4 and 5 falls to the default branch, which the callers reach with 6.
    // Each text starts with a one-word standing (Neutral, Peace, Hostile or War). MakeTurn keeps
    // only the text before the first space, and Results checks for a leading War, so a new case
    // must keep that word first.
    switch (pid) {
        case 1:
            return turn < 4 ? "Neutral (no treaty)" : "Neutral (peace proposed by them at 3104.60)";
        case 2:
            return turn < 2 ? "Neutral (no treaty)" : "Peace (treaty signed 3102.40)";
        case 4:
            return turn < 2 ? "Neutral (peace proposed by them at 3101.80)" : "Peace (treaty signed 3102.10)";
        case 5:
            return "Hostile (border incidents)";
        default:
            return turn < 4 ? "Peace (treaty signed 3099.50)" : "War (treaty broken 3104.20)";
    }
}

}  // namespace

// Copies colonies_ and orders the copy by straight-line distance from the capital; colonies_
// itself is left untouched. The stable sort keeps colony-plan order among colonies at equal
// distance, so the order is the same on every run. The comparator dereferences FindSystem without
// a check, so every id in colonies_ must be found.
std::vector<int> DemoWorld::NearColonies() {
    const SystemRec cap = Capital();
    std::vector<int> sorted = colonies_;
    std::stable_sort(sorted.begin(), sorted.end(), [this, &cap](int a, int b) {
        const SystemRec* sa = FindSystem(a);
        const SystemRec* sb = FindSystem(b);
        return Dist(sa->x, sa->y, sa->z, cap.x, cap.y, cap.z) <
               Dist(sb->x, sb->y, sb->z, cap.x, cap.y, cap.z);
    });
    return sorted;
}

// Builds one report entry and gives it the next reference number, so refs rise across all turns
// and no two entries made here share one. Entries without a system, unit or leader pass 0 for
// those ids and for the coordinates.
ResultRec DemoWorld::Result(int sid, int uid, int lid, int x, int y, int z, std::string message, int category,
                            int priority, int inProgress) {
    ResultRec r;
    // Orders in progress, and every entry of the first report, carry the current stardate. Any
    // other entry is dated within the turn just played: with stardate_ at 500 and a draw of 37, it
    // gets 437. Only that branch draws from rng_, so adding an in-progress entry does not shift
    // later draws.
    r.stardate = inProgress || turn_ == 0 ? stardate_ : stardate_ - 100 + rng_.Range(1, 99);
    r.sid = sid;
    r.uid = uid;
    r.lid = lid;
    r.x = x;
    r.y = y;
    r.z = z;
    r.ref = nextRef_++;
    r.message = std::move(message);
    r.category = category;
    r.priority = priority;
    r.inProgress = inProgress;
    return r;
}

GeneratedTurn DemoWorld::MakeTurn() {
    GeneratedTurn g;
    TurnReport& r = g.report;
    r.game = kDemoGame;
    r.player = kDemoPlayer;
    r.stardate = stardate_;
    char due[64];
    std::snprintf(due, sizeof due, "Mon 2025-03-%02d 18:00 UTC", 3 + 7 * turn_);
    r.turnDue = due;
    r.initial = turn_ == 0;
    // The report holds what the player knows: the empires' systems, the charted stars of the home
    // region, the player's own ships and the others' ships in sensor range.
    for (const auto& s : systems_)
        if (s.owner != 0 || home_.Contains(s.x, s.y, s.z)) r.systems.push_back(s);
    for (const auto& u : units_)
        if (u.owner == kDemoPlayer || home_.Contains(u.x, u.y, u.z)) r.units.push_back(u);
    r.leaders = leaders_;
    r.facilities = facilities_;
    r.modules = modules_;
    r.production = production_;
    r.stockpile = stock_;
    for (const auto& s : sightings_)
        if (s.seen <= stardate_) r.sensorLogs.push_back(s);
    // Results runs after the records above are copied and fills r.replays as a side effect. It
    // also empties pending_ and draws from rng_, so moving this call changes every random value
    // that follows.
    r.results = Results(r.replays);

    // Six empires are listed whatever players_ holds. An empire keeps the default colour unless a
    // player record has the same id. The label grows by one for every two systems: 10 systems give
    // 8 + 5 = 13.
    for (int pid = 1; pid <= 6; ++pid) {
        EmpireRec e;
        e.pid = pid;
        e.name = EmpireName(pid);
        for (const auto& s : systems_) e.systems += s.owner == pid ? 1 : 0;
        for (const auto& p : players_)
            if (p.id == pid) e.color = p.color;
        e.labelSize = pid == 6 ? -1 : 8 + e.systems / 2;  // the Tarsis label is hidden
        r.empires.push_back(e);
    }

    // Records with an id above 899 pass through as stored. Every other record is refreshed in
    // place, so the counts and ratings written here stay in players_ for later turns.
    for (auto& p : players_) {
        if (p.id > 899) {
            r.players.push_back(p);
            continue;
        }
        p.systems = 0;
        p.units = 0;
        for (const auto& s : systems_) p.systems += s.owner == p.id ? 1 : 0;
        for (const auto& u : units_) p.units += u.owner == p.id ? 1 : 0;
        p.tech = PlayerTech(p.id);
        // Needs a victory-table row for the current turn, with a column for each id refreshed
        // here.
        p.vp = victoryTable_[static_cast<std::size_t>(turn_)][static_cast<std::size_t>(p.id)];
        // Ten per victory point plus one per system: 12 points and 7 systems give 127.
        p.score = p.vp * 10 + p.systems;
        // Orders are dated five below the current stardate, that is one turn back plus 95. The
        // first report has none.
        p.lastOrders = turn_ == 0 ? 0 : stardate_ - 100 + 95;
        // Only the first word of the relationship text is kept, so Neutral (no treaty) becomes
        // Neutral.
        p.relation = p.id == kDemoPlayer
                         ? "Self"
                         : Relationship(p.id, turn_).substr(0, Relationship(p.id, turn_).find(' '));
        // The player's ratings are rewritten every turn from the turn number. By turn 4 they are
        // 100, 100, 80, 49, 90.
        if (p.id == kDemoPlayer) {
            // Financial climbs to 100 in the last turn, talent is full, materials stay just short of half.
            p.ratings = {std::min(100, 52 + 12 * turn_), 100, 60 + 5 * turn_, 49, 30 + 15 * turn_};
        }
        r.players.push_back(p);
    }

    // Copies the victory rows for turns 0 through turn_, so turn 2 gets three rows. The table must
    // hold at least turn_ + 1 rows.
    r.victoryPoints.assign(victoryTable_.begin(), victoryTable_.begin() + turn_ + 1);
    // The orders are built last, after Results has emptied pending_.
    g.orders = Orders();
    return g;
}

// Builds the turn's entries in a fixed order and appends one replay per fight to replays. Each
// call empties pending_ and draws from rng_, so it runs once per turn. The news, message and
// building arrays are indexed by the turn number and hold five rows.
std::vector<ResultRec> DemoWorld::Results(std::vector<ReplayRec>& replays) {
    std::vector<ResultRec> out;
    const SystemRec cap = Capital();
    const int t = turn_;

    // Empire-wide news, messages and relations (no system, unit or leader).
    if (t == 0) {
        ResultRec welcome = Result(
            0, 0, 0, 0, 0, 0, "Welcome to the Orvanta galaxy. Your empire begins at " + cap.name + ".", 1, 3);
        // The welcome entry is the only one made here that is locked.
        welcome.locked = 1;
        out.push_back(welcome);
    } else {
        // Names the processed turn by the first four characters of the stardate text one turn
        // back.
        out.push_back(Result(0, 0, 0, 0, 0, 0,
                             "Turn " + StarDateText(stardate_ - 100).substr(0, 4) +
                                 " processed; orders were received from 6 empires.",
                             1, 1));
    }
    if (t == 2)
        out.push_back(Result(0, 0, 0, 0, 0, 0,
                             "Technology research complete: your empire has reached tech level 3.", 1, 3));
    static const char* news[] = {
        "The Galactic Council opens the Orvanta galaxy to settlement. Six empires have been founded.",
        "The Vex Collective and the Solar Concord have signed a trade agreement.",
        "Pirate activity near Blackreef Haven has doubled, traders report.",
        "The Kethari Dominion has launched its first cruiser squadron.",
        "Rumours of an alien vessel near the galactic core spread among freighter crews.",
    };
    out.push_back(Result(0, 0, 0, 0, 0, 0, news[t], 2, 2));
    static const char* messages[][2] = {
        {"Message From Kethari Dominion: Greetings, neighbour. Our fleets mean you no harm - for now.",
         nullptr},
        {"Message From Solar Concord: We welcome your proposal and look forward to open trade lanes.",
         "Message From Vex Collective: The Collective proposes a treaty of peace with the Republic."},
        {"Message From Vex Collective: The Collective thanks the Republic for its wisdom.", nullptr},
        {"Message From Tarsis Hegemony: Your ships stray too close to Tarsis. Consider this a warning.",
         nullptr},
        {"Message From Kethari Dominion: We propose a formal peace between our peoples. Reply before the "
         "next turn.",
         "Message From Tarsis Hegemony: Perhaps we were hasty. The Hegemony offers peace."},
    };
    // A turn with a single message leaves the second slot null, and the null is skipped.
    for (const char* m : messages[t])
        if (m) {
            ResultRec msg = Result(0, 0, 0, 0, 0, 0, m, 2, 3);
            out.push_back(msg);
        }
    for (int pid : {1, 2, 4, 5, 6}) {
        const std::string rel = Relationship(pid, t);
        // A relationship of War is reported at priority 4 and any other at 2: from turn 4, empire
        // 6 is at war, so its line rises to 4. rfind at position 0 matches only at the start of
        // the text.
        out.push_back(Result(0, 0, 0, 0, 0, 0, "Your relationship with " + EmpireName(pid) + " is " + rel, 2,
                             rel.rfind("War", 0) == 0 ? 4 : 2));
    }

    // What last turn's orders brought about.
    for (auto& p : pending_) {
        // Each queued entry keeps its text and ids but is redated into the turn just played and
        // renumbered. Its ref therefore follows the entries made above.
        ResultRec r = p.result;
        r.stardate = stardate_ - 100 + rng_.Range(1, 99);
        r.ref = nextRef_++;
        out.push_back(r);
        // A combat entry also gets a replay at the entry's place, with the entry's unit as
        // attacker and 0 as the other side.
        if (p.combat) {
            replays.push_back({r.stardate, r.x, r.y, r.z, nextReplayId_++, r.uid, 0, rng_.Range(2, 9),
                               "Battle at " + CoordText(r.x, r.y, r.z)});
        }
    }
    // Cleared so that each queued entry is reported in exactly one turn.
    pending_.clear();

    // Moves in progress do not become in-progress orders; the probe is always under way.
    if (const UnitRec* probe = FindUnit(cast_.probe)) {
        // The probe is shown heading for the end of its leg, the point ProbeLeg clamps into the
        // home region. The hours left grow by one a turn.
        const auto [x, y, z] = ProbeLeg(*probe);
        out.push_back(Result(0, probe->id, 0, probe->x, probe->y, probe->z,
                             "Order In Progress: Move Unit " + probe->name + " to " + CoordText(x, y, z) +
                                 " (" + std::to_string(20 + t) + " Hrs Left)",
                             3, 1, 1));
    }

    // Builds in progress.
    static const char* building[] = {"Farm", "Scanner", "Shipyard", "University", "Ground Base"};
    // The build site steps through the colonies with the turn. With 10 colonies, turn 0 uses the
    // third and turn 4 the seventh. The hours left fall by five a turn, from 45 to 25.
    const SystemRec& site = *FindSystem(colonies_[static_cast<std::size_t>(t + 2) % colonies_.size()]);
    out.push_back(Result(site.id, 0, 0, site.x, site.y, site.z,
                         std::string("Order In Progress: Build Facility ") + building[t] + " (" +
                             std::to_string(45 - 5 * t) + " Hrs Left)",
                         4, 2, 1));
    if (const UnitRec* sb = FindUnit(cast_.starbase))
        out.push_back(Result(0, sb->id, 0, sb->x, sb->y, sb->z,
                             "Order In Progress: Build Shields Module (20 Hrs Left)", 4, 1, 1));
    const SystemRec& school = *FindSystem(colonies_[0]);
    out.push_back(Result(school.id, 0, 0, school.x, school.y, school.z,
                         "Order In Progress: Train 4 Colonists (25 Hrs Left)", 4, 1, 1));

    // Production and waste.
    out.push_back(Result(cap.id, 0, 0, cap.x, cap.y, cap.z,
                         cap.name + " produced " + std::to_string(120 + 5 * t) + " Credits, " +
                             std::to_string(70 + 5 * t) + " Metals, 20 Fuel and " +
                             std::to_string(80 + 5 * t) + " Food.",
                         5, 1));
    // Always uses the ninth colony, so colonies_ must hold at least nine entries.
    const SystemRec& waste = *FindSystem(colonies_[8]);
    out.push_back(Result(waste.id, 0, 0, waste.x, waste.y, waste.z,
                         "Population of " + waste.name + " is wasted: its Commerce Center is damaged.", 5,
                         2));

    // Shipments under way: one that names its source, one whose "from" comes after the hours,
    // and in odd turns one with no source at all.
    const std::vector<int> near = NearColonies();
    // The first shipment goes to the colony nearest the capital. The next line's shipment puts its
    // source after the hours.
    const SystemRec& dest = *FindSystem(near[0]);
    out.push_back(Result(dest.id, 0, 0, dest.x, dest.y, dest.z,
                         "Order In Progress: shipment of " + std::to_string(25 + 5 * t) + " Metals from " +
                             cap.name + " (" + std::to_string(12 + t) + " Hrs Left)",
                         6, 2, 1));
    out.push_back(Result(cap.id, 0, 0, cap.x, cap.y, cap.z,
                         "Order In Progress: shipment of " + std::to_string(40 + t) + " Food (" +
                             std::to_string(8 + 2 * t) + " Hrs Left) from an earlier turn",
                         6, 1, 1));
    // Only odd turns add this shipment. Its text names no source, and it goes to the
    // second-nearest colony.
    if (t % 2 == 1) {
        const SystemRec& d2 = *FindSystem(near[1]);
        out.push_back(Result(d2.id, 0, 0, d2.x, d2.y, d2.z,
                             "Order In Progress: shipment of 15 Fuel (30 Hrs Left)", 6, 1, 1));
    }

    // Repairs.
    if (const UnitRec* f1 = FindUnit(cast_.frigate1))
        out.push_back(Result(0, f1->id, 0, f1->x, f1->y, f1->z,
                             "Frigate " + f1->name + " repaired " + std::to_string(4 + t) + " hits.", 7, 1));

    // Combat, with its replay.
    auto battle = [&](int attacker, int defender, int damage) {
        const UnitRec* a = FindUnit(attacker);
        const UnitRec* d = FindUnit(defender);
        // If either side is gone, or its id was never set and is 0, the fight drops out entirely:
        // no entry and no replay.
        if (!a || !d) return;
        const std::string aType = UnitTypeById(a->type).name;
        const std::string dType = UnitTypeById(d->type).name;
        ResultRec r = Result(0, a->id, 0, a->x, a->y, a->z,
                             "Combat at " + CoordText(a->x, a->y, a->z) + ": " + aType + " " + a->name +
                                 " engaged " + dType + " " + d->name + ". " + d->name + " took " +
                                 std::to_string(damage) + " damage.",
                             8, 4);
        out.push_back(r);
        replays.push_back({r.stardate, r.x, r.y, r.z, nextReplayId_++, a->id, d->id, rng_.Range(2, 9),
                           a->name + " against " + d->name});
        // The damage is set after the replay is built because the braced initializer above does
        // not include it.
        replays.back().damage = damage;
    };
    if (t == 0) {
        if (const UnitRec* w = FindUnit(cast_.wreck)) {
            ResultRec r =
                Result(0, w->id, 0, w->x, w->y, w->z,
                       "Frigate " + w->name + " was destroyed in combat with Pirate Raider Red Maw at " +
                           CoordText(w->x, w->y, w->z) + ".",
                       8, 4);
            out.push_back(r);
            // The wreck's replay has pirate2 as attacker and the wreck as defender. It has a fixed
            // 6 where the other replays draw 2 to 9.
            replays.push_back({r.stardate, r.x, r.y, r.z, nextReplayId_++, cast_.pirate2, w->id, 6,
                               "Red Maw against " + w->name});
        }
        battle(cast_.frigate1, cast_.pirate1, 24);
    } else if (t == 1) {
        battle(cast_.frigate1, cast_.pirate2, 30);
    } else if (t == 2) {
        battle(cast_.destroyer, cast_.pirate3, 18);
    } else if (t == 3) {
        battle(cast_.frigate2, cast_.pirate3, 22);
    } else {
        battle(cast_.cruiser, cast_.ketharBlade, 15);
    }
    // A fight between two other empires that the player's sensors saw.
    battle(cast_.vexLance, cast_.ardentSpear, 10 + 3 * t);

    // Map markers: one at a derelict, one without a place (no marker is drawn for it).
    out.push_back(Result(0, 0, 0, cap.x - 12 - 2 * t, cap.y + 15, cap.z - 3,
                         "MARKER - Derelict station drifting " + std::to_string(3 + t) + " units a turn", 9,
                         2));
    // With all-zero coordinates the entry has no place, so the marker has no position.
    out.push_back(Result(0, 0, 0, 0, 0, 0, "MARKER - Galactic core survey", 9, 1));

    // Leaders.
    if (t == 0) {
        if (const LeaderRec* p = FindLeader(cast_.prisoner))
            out.push_back(
                Result(cap.id, 0, p->id, cap.x, cap.y, cap.z,
                       p->name + " of " + EmpireName(p->owner) + " was captured at " + cap.name + ".", 8, 3));
        if (const LeaderRec* g = FindLeader(cast_.general))
            out.push_back(
                Result(0, 0, g->id, 0, 0, 0, g->name + " was critically injured in the last battle.", 8, 3));
    }
    if (const LeaderRec* nav = FindLeader(cast_.navigator)) {
        // The survey target steps through the unowned systems by turn, starting from the second,
        // so turn 4 uses the sixth. unowned_ needs at least turn_ + 2 entries.
        const SystemRec& target = *FindSystem(unowned_[static_cast<std::size_t>(t) + 1]);
        out.push_back(Result(0, 0, nav->id, target.x, target.y, target.z,
                             "Order In Progress: Mission Survey - " + target.name + " (30 Hrs Left)", 1, 1,
                             1));
    }

    // An entry the object windows do not list.
    ResultRec hidden = Result(0, 0, 0, 0, 0, 0, "Sector index rebuilt after the galactic survey.", 1, 1);
    // Negating the ref is what hides the entry. The magnitude still comes from nextRef_, so no
    // other entry shares it.
    hidden.ref = -hidden.ref;
    out.push_back(hidden);

    // Results of earlier turns the player has read.
    for (auto& r : out)
        if (r.inProgress == 0 && r.stardate < stardate_ - 50) r.viewed = 1;
    // Entries dated more than 50 below the current stardate are now marked viewed. A past-turn
    // offset of 1 to 49 counts as read, and 50 to 99 stays unread. In-progress entries and all
    // entries of the first report stay unread.
    return out;
}

void DemoWorld::MoveOthers() {
    // Ships in the home region keep to it, so that the player's sensors follow them.
    auto keepHome = [this](UnitRec& u, bool home) {
        // Only ships that began the move inside the home region are pulled back to its nearest
        // point. Ships outside it move without any bound.
        if (!home) return;
        const auto p = Near(u.x, u.y, u.z);
        u.x = p[0];
        u.y = p[1];
        u.z = p[2];
    };
    // One offset is drawn per call and shared by both raiders, so they move together. It is drawn
    // even when neither raider exists, which keeps the later draws in the same sequence.
    int pdx = rng_.Range(-8, 8), pdy = rng_.Range(-8, 8), pdz = rng_.Range(-5, 5);
    for (auto& u : units_) {
        // The player's ships, destroyed ships and ships with no speed never move here.
        if (u.owner == kDemoPlayer || u.hits <= 0 || u.maxSpeed == 0) continue;
        const bool home = home_.Contains(u.x, u.y, u.z);
        if (u.id == cast_.pirate1 || u.id == cast_.pirate2) {  // the raiders keep together
            u.x += pdx;
            u.y += pdy;
            u.z += pdz;
            keepHome(u, home);
            continue;
        }
        // ketharBlade drifts at most 3 on each axis; every other ship drifts up to 8.
        const int reach = u.id == cast_.ketharBlade ? 3 : 8;
        u.x += rng_.Range(-reach, reach);
        u.y += rng_.Range(-reach, reach);
        u.z += rng_.Range(-reach, reach);
        keepHome(u, home);
    }
}

void DemoWorld::RecordSightings(int fromDate, int toDate) {
    // Equal dates mean a single instant: every log is stamped with it, and only one unidentified
    // contact is made.
    const bool start = fromDate == toDate;
    for (const auto& u : units_) {
        if (u.owner == kDemoPlayer || u.hits <= 0 || u.type == ut::Minefield) continue;
        // Each eligible unit has a 60 percent chance of a log. The chance is drawn before the
        // place is checked, so units outside the home region still use up draws.
        if (!rng_.Chance(60)) continue;
        SensorLogRec s;
        // Within a turn a log falls 1 to 98 hours after fromDate, which leaves hour 99 and the end
        // for the unidentified contacts.
        s.seen = start ? fromDate : fromDate + rng_.Range(1, 98);
        s.x = u.x;
        s.y = u.y;
        s.z = u.z;
        // The p coordinates are the earlier position, up to 6 away from the current one on x and y
        // and up to 4 on z.
        s.px = u.x - rng_.Range(-6, 6);
        s.py = u.y - rng_.Range(-6, 6);
        s.pz = u.z - rng_.Range(-4, 4);
        s.uid = u.id;
        s.owner = u.owner;
        s.kind = u.type == ut::AlienShip ? 2 : 1;
        s.what = UnitTypeById(u.type).name;
        if (home_.Contains(u.x, u.y, u.z)) sightings_.push_back(s);  // within the player's sensor range
    }
    // Unidentified contacts at the very start and end of the turn, so that the report of the
    // last turn has sightings of every age around the 100, 200 and 300 hour marks.
    const int contacts[] = {start ? fromDate : fromDate + 99, toDate};
    for (int i = 0; i < (start ? 1 : 2); ++i) {
        SensorLogRec s;
        s.seen = contacts[i];
        s.x = home_.x0 + rng_.Range(0, home_.x1 - home_.x0);
        s.y = home_.y0 + rng_.Range(0, home_.y1 - home_.y0);
        s.z = home_.z0 + rng_.Range(0, home_.z1 - home_.z0);
        s.px = s.x + rng_.Range(-6, 6);
        s.py = s.y + rng_.Range(-6, 6);
        s.pz = s.z + rng_.Range(-3, 3);
        // The id grows with the log count from 9900, so each contact gets an id no earlier contact
        // used.
        s.uid = 9900 + static_cast<int>(sightings_.size());
        s.owner = 0;
        // The end-of-turn contact gets kind 3; a contact at the start gets kind 1.
        s.kind = i == 1 ? 3 : 1;
        s.what = "Unknown Contact";
        sightings_.push_back(s);
    }
}

void DemoWorld::UpdateEconomy() {
    for (auto& s : stock_) {
        if (s.frozen || s.owner != kDemoPlayer) continue;
        // Stock is held in tenths. Capital credits grow by 100.0 to 104.5 a turn (1000 plus 0 to
        // 45 tenths). Every other stock of the player moves by -15.0 to +30.0 and never drops
        // below 1.0.
        if (s.sid == capital_ && s.ctype == ct::Credits)
            s.tenths += 1000 + rng_.Range(0, 9) * 5;
        else
            s.tenths = std::max(10, s.tenths + rng_.Range(-30, 60) * 5);
    }
    // At the capital, production of every commodity type up to Food rises by 5 a turn.
    for (auto& p : production_)
        if (p.sid == capital_ && p.ctype <= ct::Food) p.amount += 5;
    for (auto& p : players_) {
        if (p.id == kDemoPlayer || p.id > 899) continue;
        // Other players' ratings drift by -3 to +5 a turn and stay within 0 to 100. The player's
        // own are set in MakeTurn.
        for (auto& r : p.ratings) r = std::clamp(r + rng_.Range(-3, 5), 0, 100);
    }
    if (LeaderRec* g = FindLeader(cast_.general)) g->health = std::min(100, g->health + 10);
    if (LeaderRec* s = FindLeader(cast_.spy)) s->health = std::min(100, s->health + 5);
    if (UnitRec* f1 = FindUnit(cast_.frigate1))
        f1->hits = std::min(80, f1->hits + 6 - (turn_ % 2 == 0 ? 10 : 0));
    // pirate2 wears down by 6 a turn but never goes below 5.
    if (UnitRec* p2 = FindUnit(cast_.pirate2)) p2->hits = std::max(5, p2->hits - 6);
}

void DemoWorld::Advance(const OrdersFile& orders) {
    // Orders run first, then the other empires move, so sightings are logged at the positions
    // after all movement. The stardate and turn advance last, which dates the next report's past
    // results into the turn just played.
    for (const Order& o : orders.orders) ApplyOrder(o);
    MoveOthers();
    UpdateEconomy();
    RecordSightings(stardate_, stardate_ + 100);
    stardate_ += 100;
    ++turn_;
}

std::vector<GeneratedTurn> BuildDemoGame(std::uint64_t seed) {
    DemoWorld world(seed);
    std::vector<GeneratedTurn> turns;
    // Each report is made before its orders are applied, and the last turn is not advanced, so
    // kDemoTurns reports take kDemoTurns - 1 steps.
    for (int t = 0; t < kDemoTurns; ++t) {
        turns.push_back(world.MakeTurn());
        if (t + 1 < kDemoTurns) world.Advance(turns.back().orders);
    }
    return turns;
}

}  // namespace ovgen
