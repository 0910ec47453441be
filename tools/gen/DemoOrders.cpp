// The player's orders in each demo turn, and what they bring about in the next turn.

#include <algorithm>

#include "DemoGame.h"
#include "DemoWorld.h"
#include "TextUtil.h"

namespace ovgen {

namespace {

// Builds one order whose target is picked by which of uid, sid or lid is nonzero. ApplyOrder
// checks sid first, then uid, then lid, and treats an order with all three at zero as an empire
// order. Parameters default to zero, so callers pass only the fields that order code reads.
Order MakeOrder(int uid, int sid, int lid, ov::OrderCode code, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0,
                int p5 = 0, std::string text = "") {
    Order o;
    o.uid = uid;
    o.sid = sid;
    o.lid = lid;
    o.code = code;
    o.p1 = p1;
    o.p2 = p2;
    o.p3 = p3;
    o.p4 = p4;
    o.p5 = p5;
    o.text = std::move(text);
    return o;
}

}  // namespace

// Builds the order file for the current turn_, where 0 is the first demo turn. The buildSite,
// buildFacility and buildUnit tables hold five entries each, so t must be 0 to 4. In every switch,
// the default branch covers turn 4. The unit and leader helpers drop orders whose target no longer
// exists. System and empire orders are always emitted.
OrdersFile DemoWorld::Orders() {
    OrdersFile f;
    f.game = kDemoGame;
    f.player = kDemoPlayer;
    f.stardate = stardate_;
    auto& orders = f.orders;
    const int t = turn_;
    const SystemRec cap = Capital();
    // Entries near[0] to near[2] are indexed below, so this needs at least three colonies.
    const std::vector<int> near = NearColonies();
    // Returns a copy of the system record rather than a pointer, so the coordinates stay valid
    // while other lookups run. The sid must exist, because the result of FindSystem is
    // dereferenced directly.
    auto pos = [this](int sid) { return *FindSystem(sid); };

    auto sys = [&orders](int sid, ov::OrderCode code, int p1, int p2, int p3, int p4, int p5,
                         std::string text) {
        orders.push_back(MakeOrder(0, sid, 0, code, p1, p2, p3, p4, p5, std::move(text)));
    };
    // Skips units that FindUnit no longer finds, such as the wreck after its self-destruct in turn
    // 0. Orders for lost units therefore vanish instead of naming a missing uid.
    auto unit = [&orders, this](int uid, ov::OrderCode code, int p1, int p2, int p3, int p4, int p5,
                                std::string text) {
        if (FindUnit(uid)) orders.push_back(MakeOrder(uid, 0, 0, code, p1, p2, p3, p4, p5, std::move(text)));
    };
    // Passes the requested point through Near and uses the result as the destination in p1..p3.
    // The result may not match a system's coordinates exactly, in which case ApplyOrder reports
    // the arrival as coordinates.
    auto moveNear = [&unit, this](int uid, ov::OrderCode code, int x, int y, int z, int p4, int p5,
                                  std::string text) {
        const auto p = Near(x, y, z);
        unit(uid, code, p[0], p[1], p[2], p4, p5, std::move(text));
    };
    // Moves a unit to a system's exact coordinates at the given speed, which goes in p4.
    // ApplyOrder can then name the system in its arrival report.
    auto moveTo = [&unit, this](int uid, int sid, int speed) {
        const SystemRec* s = FindSystem(sid);
        unit(uid, ov::OrderCode::Move, s->x, s->y, s->z, speed, 0, "");
    };
    auto leader = [&orders, this](int lid, ov::OrderCode code, int p1, int p2, int p3, int p4, int p5,
                                  std::string text) {
        if (FindLeader(lid))
            orders.push_back(MakeOrder(0, 0, lid, code, p1, p2, p3, p4, p5, std::move(text)));
    };
    // Empire orders carry only p4, p5 and text; p1..p3 are always zero.
    auto empire = [&orders](ov::OrderCode code, int p4, int p5, std::string text) {
        orders.push_back(MakeOrder(0, 0, 0, code, 0, 0, 0, p4, p5, std::move(text)));
    };

    // System orders.
    static const int buildSite[] = {10, 0, 1, 11, -1};
    static const char* buildFacility[] = {"Scanner", "Transport Hub", "Commerce Center", "Ground Base",
                                          "University"};
    // A buildSite entry is an index into colonies_, and -1 means the capital. For example, turn 0
    // builds a Scanner at colonies_[10], and turn 4 builds a University at the capital. Case 1
    // below reads colonies_[12], so at least thirteen colonies are needed.
    sys(buildSite[t] < 0 ? cap.id : colonies_[static_cast<std::size_t>(buildSite[t])], ov::OrderCode::Bldfc,
        0, 0, 0, 0, 0, buildFacility[t]);
    static const char* buildUnit[] = {"Scout", "Freighter", "Frigate", "Destroyer", "Frigate"};
    // ApplyOrder looks up this name among UnitTypes and falls back to a Scout if no name matches.
    sys(cap.id, ov::OrderCode::Bldun, 0, 0, 0, 0, 0, buildUnit[t]);
    switch (t) {
        case 0:
            // An amount of 999 in p4 is reported by ApplyOrder as 4 trained.
            sys(cap.id, ov::OrderCode::Trcol, 1, 0, 0, 999, 0, "");
            // For Xfer, p4 is the amount, p5 is the destination system and text is the cargo.
            // ApplyOrder files the arrival report at the p5 system and shows 999 as "All".
            sys(cap.id, ov::OrderCode::Xfer, 0, 0, 0, 40, near[0], "Metals");
            sys(near[1], ov::OrderCode::Xfer, 1, 0, 0, 999, cap.id, "Food");
            sys(cap.id, ov::OrderCode::Snote, 0, 0, 0, 1, 0, "Defend the core worlds");
            break;
        case 1:
            sys(cap.id, ov::OrderCode::Trsol, 0, 0, 0, 6, 0, "");
            sys(cap.id, ov::OrderCode::Xfer, 0, 1, 0, 100, near[1], "Credits");
            // ApplyOrder stores p5 as the system's link. Case 3 links colonies_[2] to itself,
            // which ApplyOrder turns into linkSid 0.
            sys(colonies_[2], ov::OrderCode::Link, 0, 0, 0, 0, cap.id, "");
            // For Trade, p4 is the amount offered and p5 the amount wanted. The text is split at
            // '+', so this reports "Traded 100 Metals for 190 Food".
            sys(cap.id, ov::OrderCode::Trade, 0, 0, 0, 100, 190, "Metals+Food");
            sys(colonies_[4], ov::OrderCode::Swait, 0, 0, 0, 50, 0, "");
            sys(colonies_[12], ov::OrderCode::Name, 0, 0, 0, 0, 0, "New Meridian");
            break;
        case 2:
            // Salvages one Ground Base at colonies_[5]; ApplyOrder removes the first facility
            // there whose name matches.
            sys(colonies_[5], ov::OrderCode::Salfc, 0, 0, 0, 0, 0, "Ground Base");
            sys(colonies_[0], ov::OrderCode::Trcol, 0, 0, 0, 4, 0, "");
            sys(cap.id, ov::OrderCode::Xfer, 0, 0, 0, 25, near[0], "Fuel");
            sys(colonies_[3], ov::OrderCode::Snote, 0, 0, 0, 0, 0, "Survey shows rich iron deposits");
            break;
        case 3:
            sys(cap.id, ov::OrderCode::Trsol, 0, 0, 0, 999, 0, "");
            sys(cap.id, ov::OrderCode::Xfer, 0, 0, 0, 30, near[2], "Colonists");
            sys(colonies_[2], ov::OrderCode::Link, 0, 0, 0, 0, colonies_[2], "");
            sys(cap.id, ov::OrderCode::Trade, 0, 0, 0, 60, 19, "Fuel+Medicine");
            sys(cap.id, ov::OrderCode::Swait, 0, 0, 0, 30, 0, "");
            break;
        default:
            sys(near[0], ov::OrderCode::Xfer, 0, 0, 0, 999, cap.id, "Metals");
            sys(cap.id, ov::OrderCode::Xfer, 1, 0, 0, 50, near[1], "Medicine");
            sys(near[0], ov::OrderCode::Trade, 0, 0, 0, 50, 24, "Food+Metals");
            sys(colonies_[6], ov::OrderCode::Snote, 0, 0, 0, 1, 0, "Alien crystals found here");
            break;
    }

    // Unit orders. The explorer heads for the nearest unvisited charted star within a turn's reach.
    if (const UnitRec* s1 = FindUnit(cast_.scout1)) {
        // Starting bestDist at 41 limits the search to stars closer than 41. The d > 5 test skips
        // the star the scout is already at or next to.
        const SystemRec* best = nullptr;
        double bestDist = 41.0;
        for (int sid : unowned_) {
            const SystemRec* s = FindSystem(sid);
            // Only unowned stars that lie inside home_ count as candidates.
            if (!home_.Contains(s->x, s->y, s->z)) continue;
            const double d = Dist(s->x, s->y, s->z, s1->x, s1->y, s1->z);
            if (d > 5.0 && d < bestDist && !visited_.count(sid)) {
                best = s;
                bestDist = d;
            }
        }
        if (best) {
            // Marking the target as visited here, while the order is issued, stops the same star
            // being chosen again in a later turn.
            visited_.insert(best->id);
            unit(s1->id, ov::OrderCode::Move, best->x, best->y, best->z, 8, 0, "");
        } else {
            // With no candidate left, the scout heads for the point nearest to a fixed offset from
            // its own position.
            moveNear(s1->id, ov::OrderCode::Move, s1->x + 14, s1->y - 6, s1->z + 3, 8, 0, "");
        }
        if (t == 0) unit(s1->id, ov::OrderCode::Unote, 0, 0, 0, 0, 0, "Charting the rim");
        // ApplyOrder copies p5 straight into the unit's posture, so posture 3 is set here.
        if (t == 2) unit(s1->id, ov::OrderCode::Pstur, 0, 0, 0, 0, 3, "");
    }
    if (const UnitRec* s2 = FindUnit(cast_.scout2)) {
        // ApplyOrder treats the text "Probe" as a launch report only: no unit is created and the
        // scout does not move.
        moveNear(s2->id, ov::OrderCode::Probe, s2->x + 10, s2->y - 7, s2->z + 3, 0, 0, "Probe");
        if (t == 1) {
            // Jump carries the destination in p1..p3. ApplyOrder moves the unit there at once, the
            // same way it handles Move.
            const SystemRec c4 = pos(colonies_[4]);
            unit(s2->id, ov::OrderCode::Jump, c4.x, c4.y, c4.z, 0, 0, "");
        }
    }
    switch (t) {
        case 0:
            // Of these three freighter orders, ApplyOrder acts only on the Move. Load and Unld
            // leave the world unchanged, so freighter1 simply ends up at near[0].
            unit(cast_.freighter1, ov::OrderCode::Load, 0, 0, 0, 60, 0, "Metals");
            moveTo(cast_.freighter1, near[0], 4);
            unit(cast_.freighter1, ov::OrderCode::Unld, 0, 0, 0, 999, 0, "Metals");
            break;
        case 1:
            unit(cast_.freighter1, ov::OrderCode::Load, 0, 1, 0, 20, 0, "Food");
            moveTo(cast_.freighter1, cap.id, 4);
            unit(cast_.freighter2, ov::OrderCode::Load, 0, 0, 0, 20, cast_.freighter1, "Food");
            break;
        case 2:
            unit(cast_.freighter1, ov::OrderCode::Unld, 0, 0, 0, 30, cast_.starbase, "Food");
            unit(cast_.freighter1, ov::OrderCode::Uwait, 0, 0, 0, 40, 0, "");
            moveTo(cast_.freighter1, near[1], 3);
            moveTo(cast_.freighter2, cap.id, 4);
            break;
        case 3:
            unit(cast_.freighter1, ov::OrderCode::Unld, 0, 1, 0, 10, 0, "Food");
            moveTo(cast_.freighter1, cap.id, 4);
            unit(cast_.freighter2, ov::OrderCode::Unld, 0, 0, 0, 999, 0, "Food");
            unit(cast_.freighter2, ov::OrderCode::Load, 0, 0, 0, 40, 0, "Metals");
            break;
        default:
            unit(cast_.freighter1, ov::OrderCode::Load, 0, 0, 0, 10, 0, "Colonists");
            moveTo(cast_.freighter1, near[2], 4);
            moveTo(cast_.freighter2, near[0], 2);
            break;
    }
    // These pointers are read without checks in the branches for turns 0, 2 and 4 below.
    const UnitRec* pirate1 = FindUnit(cast_.pirate1);
    const UnitRec* pirate3 = FindUnit(cast_.pirate3);
    const SystemRec haven = pos(pirateHaven_);
    switch (t) {
        case 0:
            // Targets pirate1's position as it stands now. Only frigate1's order also carries the
            // pirate's id in p5.
            unit(cast_.frigate1, ov::OrderCode::Move, pirate1->x, pirate1->y, pirate1->z, 6, pirate1->id, "");
            unit(cast_.frigate2, ov::OrderCode::Move, pirate1->x, pirate1->y, pirate1->z, 6, 0, "");
            break;
        case 1:
            unit(cast_.frigate1, ov::OrderCode::Pstur, 0, 0, 0, 0, 1, "");
            moveTo(cast_.frigate1, cap.id, 5);
            moveTo(cast_.frigate2, cap.id, 5);
            break;
        case 2:
            unit(cast_.frigate1, ov::OrderCode::Bldmd, 0, 0, 0, 0, 0, "Shields");
            unit(cast_.frigate2, ov::OrderCode::Prvtr, 0, 0, 0, 1, 0, "");
            break;
        case 3:
            // Moves to the point nearest to a spot offset from the pirate haven.
            moveNear(cast_.frigate2, ov::OrderCode::Move, haven.x + 3, haven.y - 3, haven.z, 6, 0, "");
            unit(cast_.frigate1, ov::OrderCode::Uwait, 0, 0, 0, 20, 0, "");
            moveTo(cast_.frigate1, near[2], 6);
            break;
        default:
            unit(cast_.frigate1, ov::OrderCode::Unote, 0, 0, 0, 0, 0, "Escort duty for the colony convoys");
            unit(cast_.frigate2, ov::OrderCode::Move, pirate3->x, pirate3->y, pirate3->z, 6, pirate3->id, "");
            break;
    }
    // Frigate3 may be absent, in which case all of its orders are skipped.
    if (const UnitRec* f3 = FindUnit(cast_.frigate3)) {
        if (t == 1)
            moveNear(f3->id, ov::OrderCode::Probe, f3->x + 8, f3->y + 5, f3->z - 3, 5, 0, "Sensor Buoy");
        if (t == 3) unit(f3->id, ov::OrderCode::Pstur, 0, 0, 0, 0, 2, "");
        if (t == 4) moveTo(f3->id, cap.id, 6);
    }
    if (const UnitRec* cr = FindUnit(cast_.cruiser)) {
        const UnitRec* blade = FindUnit(cast_.ketharBlade);
        if (t == 0) {
            const SystemRec c4 = pos(colonies_[4]);
            unit(cr->id, ov::OrderCode::Jump, c4.x, c4.y, c4.z, 0, 0, "");
        }
        if (t == 1) unit(cr->id, ov::OrderCode::Bldmd, 0, 0, 0, 0, 0, "Repair");
        if (t == 2)
            moveNear(cr->id, ov::OrderCode::Probe, cr->x + 6, cr->y - 5, cr->z + 4, 0, 0, "Minefield");
        // The Kethar blade unit is looked up unchecked; this turn-3 jump needs it to exist.
        if (t == 3) unit(cr->id, ov::OrderCode::Jump, blade->x, blade->y, blade->z, 0, blade->id, "");
        if (t == 4) moveTo(cr->id, cap.id, 5);
    }
    switch (t) {
        case 0:
            moveTo(cast_.runabout, near[1], 10);
            break;
        case 1:
            moveTo(cast_.runabout, cap.id, 10);
            break;
        case 2:
            unit(cast_.runabout, ov::OrderCode::Name, 0, 0, 0, 0, 0, "Swift Kestrel");
            moveTo(cast_.runabout, near[2], 10);
            break;
        case 3:
            unit(cast_.runabout, ov::OrderCode::Uwait, 0, 0, 0, 50, 0, "");
            break;
        default:
            moveTo(cast_.runabout, cap.id, 10);
            break;
    }
    if (const UnitRec* pr = FindUnit(cast_.probe)) {
        // ProbeLeg gives the probe's next waypoint, which it takes at speed 12.
        const auto [x, y, z] = ProbeLeg(*pr);
        unit(pr->id, ov::OrderCode::Move, x, y, z, 12, 0, "");
    }
    switch (t) {
        case 0:
            moveNear(cast_.destroyer, ov::OrderCode::Move, haven.x - 6, haven.y + 2, haven.z, 6, 0, "");
            unit(cast_.starbase, ov::OrderCode::Bldmd, 0, 0, 0, 0, 0, "Shields");
            // Self-destruct removes the wreck with its modules and stock, and clears cast_.wreck.
            unit(cast_.wreck, ov::OrderCode::Sdest, 0, 0, 0, 0, 0, "");
            break;
        case 1:
            unit(cast_.destroyer, ov::OrderCode::Pstur, 0, 0, 0, 0, 1, "");
            unit(cast_.starbase, ov::OrderCode::Pstur, 0, 0, 0, 0, 2, "");
            break;
        case 2:
            unit(cast_.destroyer, ov::OrderCode::Move, pirate3->x, pirate3->y, pirate3->z, 6, pirate3->id,
                 "");
            unit(cast_.buoy1, ov::OrderCode::Unote, 0, 0, 0, 0, 0, "Watching the Vex border");
            break;
        case 3:
            unit(cast_.starbase, ov::OrderCode::Bldmd, 0, 0, 0, 0, 0, "Missiles");
            break;
        default:
            // A p4 of 0 sets privateer to false; the turn-2 order for frigate2 passed 1 to set it
            // to true.
            unit(cast_.destroyer, ov::OrderCode::Prvtr, 0, 0, 0, 0, 0, "");
            break;
    }

    // Leader orders.
    switch (t) {
        case 0:
            leader(cast_.governor, ov::OrderCode::Name, 0, 0, 0, 0, 0, "Ilse Varro-Orvan");
            leader(cast_.governor, ov::OrderCode::Train, 0, 0, 0, 0, 0, "Diplomacy");
            leader(cast_.scientist, ov::OrderCode::Lnote, 0, 0, 0, 0, 0,
                   "Candidate for the university chair");
            break;
        case 1: {
            const SystemRec c4 = pos(colonies_[4]);
            // Nonzero coordinates make ApplyOrder attach the admiral to the system in p5.
            leader(cast_.admiral, ov::OrderCode::Rptto, c4.x, c4.y, c4.z, 0, c4.id, "");
            leader(cast_.spy, ov::OrderCode::Missn, 0, 0, 0, 0, cast_.ketharBlade, "Spy");
            // All-zero coordinates make ApplyOrder attach the doctor to the unit in p5 instead,
            // here frigate1.
            leader(cast_.doctor, ov::OrderCode::Rptto, 0, 0, 0, 0, cast_.frigate1, "");
            break;
        }
        case 2: {
            // Needs at least four unowned systems; turn 4 also reads unowned_[0].
            const SystemRec target = pos(unowned_[3]);
            leader(cast_.navigator, ov::OrderCode::Missn, target.x, target.y, target.z, 0, target.id,
                   "Survey");
            leader(cast_.engineer, ov::OrderCode::Lwait, 0, 0, 0, 60, 0, "");
            leader(cast_.scientist, ov::OrderCode::Train, 0, 0, 0, 0, 0, "Research");
            break;
        }
        case 3: {
            const SystemRec ardent = pos(otherCapitals_[3]);
            // A leader whose owner differs from reportTo is removed by ApplyOrder with a release
            // report. For such a leader, the destination given here is never stored.
            leader(cast_.prisoner, ov::OrderCode::Rptto, ardent.x, ardent.y, ardent.z, 0, ardent.id, "");
            const SystemRec kethar = pos(otherCapitals_[0]);
            leader(cast_.spy, ov::OrderCode::Missn, kethar.x, kethar.y, kethar.z, 0, kethar.id, "Sabotage");
            leader(cast_.governor, ov::OrderCode::Lwait, 0, 0, 0, 20, 0, "");
            break;
        }
        default: {
            leader(cast_.farmer, ov::OrderCode::Train, 0, 0, 0, 0, 0, "Agronomy");
            const SystemRec site = pos(unowned_[0]);
            leader(cast_.archeologist, ov::OrderCode::Missn, site.x, site.y, site.z, 0, site.id, "Excavate");
            leader(cast_.general, ov::OrderCode::Lnote, 0, 0, 0, 0, 0, "Recovering from wounds");
            break;
        }
    }

    // Empire orders.
    switch (t) {
        case 0:
            // Of the empire orders, ApplyOrder applies only Name and Descr to player state. The
            // others, such as Peace, Tech and Mesag, leave the world unchanged.
            empire(ov::OrderCode::Descr, 0, 0,
                   "The Orvan Republic seeks peaceful trade and safe lanes for every freighter.");
            empire(ov::OrderCode::Mesag, 0, 0, "Greetings from the Orvan Republic. We come in peace.");
            empire(ov::OrderCode::Peace, 0, 2, "");
            empire(ov::OrderCode::Tech, 100, 0, "");
            break;
        case 1:
            empire(ov::OrderCode::Reply, 1, 4, "");
            empire(ov::OrderCode::Mesag, 0, 1,
                   "Your border fleet has been noticed at our frontier. We ask you to withdraw it before the "
                   "next "
                   "turn, or we will consider it a hostile act.");
            empire(ov::OrderCode::Tech, 150, 0, "");
            empire(ov::OrderCode::Pnote, 0, 0, "Watch the Kethari border fleet");
            break;
        case 2:
            empire(ov::OrderCode::Gift, 50, 2, "Food");
            empire(ov::OrderCode::Tech, 120, 0, "");
            empire(ov::OrderCode::Mesag, 0, 4, "Thank you for your friendship.");
            break;
        case 3:
            empire(ov::OrderCode::Break, 0, 6, "");
            empire(ov::OrderCode::Tech, 200, 0, "");
            empire(ov::OrderCode::Pnote, 0, 0, "Tarsis is arming; keep the frigates home");
            break;
        default:
            empire(ov::OrderCode::Reply, 4, 1, "");
            empire(ov::OrderCode::Reply, 4, 6, "");
            empire(ov::OrderCode::Name, 0, 0, "Orvan Star Republic");
            // Built directly rather than through empire() because Chng needs p5. All ids are zero,
            // so it still takes ApplyOrder's empire path.
            orders.push_back(MakeOrder(0, 0, 0, ov::OrderCode::Chng, 0, 0, 0, 0, near[0], ""));
            empire(ov::OrderCode::Tech, 100, 0, "");
            empire(ov::OrderCode::Mesag, 0, 5, "Welcome to the galaxy, neighbour.");
            break;
    }
    return f;
}

// Applies one order to the world. Dispatch goes by the first positive id, checked in the order
// sid, uid, lid, and anything left over goes to the empire. A missing target or an unhandled code
// returns with no change. Reports go to pending_ through later(), so they appear in the next
// turn's results.
void DemoWorld::ApplyOrder(const Order& o) {
    // Queues a result with a combat flag. Every call in this function uses the default, false.
    auto later = [this](ResultRec r, bool combat = false) { pending_.push_back({std::move(r), combat}); };
    // Returns the name of the first system at exactly these coordinates, or the coordinates as
    // text otherwise. A moveNear target that is not a star therefore reads as a position.
    auto placeText = [this](int x, int y, int z) {
        for (const auto& s : systems_)
            if (s.x == x && s.y == y && s.z == z) return s.name;
        return CoordText(x, y, z);
    };

    if (o.sid > 0) {
        SystemRec* s = FindSystem(o.sid);
        if (!s) return;
        if (o.code == ov::OrderCode::Name) {
            s->name = o.text;
        } else if (o.code == ov::OrderCode::Bldfc) {
            // The loop does not stop at a match, so the last matching name wins. Unknown text
            // leaves the type at 0.
            int type = 0;
            for (int k = 1; k <= ft::Count; ++k)
                if (o.text == FacilityName(k)) type = k;
            auto it = std::find_if(facilities_.begin(), facilities_.end(),
                                   [&](const FacilityRec& f) { return f.sid == s->id && f.type == type; });
            // A second facility of the same type at the same system raises both counts instead of
            // adding a new record.
            if (it != facilities_.end()) {
                ++it->working;
                ++it->total;
            } else {
                AddFacility(kDemoPlayer, s->id, type, 1, 1);
            }
            later(Result(s->id, 0, 0, s->x, s->y, s->z, o.text + " Facility completed at " + s->name + ".", 4,
                         2));
        } else if (o.code == ov::OrderCode::Salfc) {
            // Takes one off the first facility whose name matches, and caps working at the new
            // total. For example, 2/2 becomes 1/1, and 1/1 reaches 0 and is erased. The break
            // right after the erase keeps the loop from advancing an invalidated iterator.
            for (auto it = facilities_.begin(); it != facilities_.end(); ++it) {
                if (it->sid == s->id && o.text == FacilityName(it->type)) {
                    it->total -= 1;
                    it->working = std::min(it->working, it->total);
                    if (it->total <= 0) facilities_.erase(it);
                    break;
                }
            }
            later(Result(s->id, 0, 0, s->x, s->y, s->z, o.text + " salvaged at " + s->name + ".", 4, 1));
        } else if (o.code == ov::OrderCode::Bldun) {
            // Stays a Scout if no UnitTypes entry has this name; if several match, the last one
            // wins.
            int type = ut::Scout;
            for (const auto& ty : UnitTypes())
                if (o.text == ty.name) type = ty.id;
            // The new unit appears at the shipyard system's coordinates. Its id is used to fetch
            // the name for the report.
            const int uid = AddUnit(kDemoPlayer, type, names_.Ship(), s->x, s->y, s->z);
            const UnitRec* u = FindUnit(uid);
            later(Result(s->id, uid, 0, s->x, s->y, s->z,
                         "Shipyard at " + s->name + " completed " + o.text + " " + u->name + ".", 4, 2));
        } else if (o.code == ov::OrderCode::Trcol || o.code == ov::OrderCode::Trsol) {
            const std::string what = o.code == ov::OrderCode::Trcol ? "Colonists" : "Soldiers";
            // A count of 999 is reported as 4, so Trcol with 999 gives "Trained 4 Colonists".
            const int n = o.p4 == 999 ? 4 : o.p4;
            later(Result(s->id, 0, 0, s->x, s->y, s->z,
                         "Trained " + std::to_string(n) + " " + what + " at " + s->name + ".", 4, 1));
        } else if (o.code == ov::OrderCode::Xfer) {
            // The report belongs to the destination in p5, not to the sending system s.
            const SystemRec* d = FindSystem(o.p5);
            const std::string amount = o.p4 == 999 ? "All" : std::to_string(o.p4);
            later(Result(d->id, 0, 0, d->x, d->y, d->z,
                         amount + " " + o.text + " arrived at " + d->name + " by transport hub.", 6, 1));
        } else if (o.code == ov::OrderCode::Link) {
            // Linking a system to itself clears the link to 0, as happens to colonies_[2] in turn
            // 3.
            s->linkSid = o.p5 == s->id ? 0 : o.p5;
        } else if (o.code == ov::OrderCode::Trade) {
            // For example, "Fuel+Medicine" splits into "Fuel" and "Medicine". Without a '+', find
            // returns npos and npos + 1 wraps to 0, so both parts become the whole text.
            const std::string offered = o.text.substr(0, o.text.find('+'));
            const std::string wanted = o.text.substr(o.text.find('+') + 1);
            later(Result(s->id, 0, 0, s->x, s->y, s->z,
                         "Traded " + std::to_string(o.p4) + " " + offered + " for " + std::to_string(o.p5) +
                             " " + wanted + " at " + s->name + ".",
                         6, 1));
        }
        return;
    }

    if (o.uid > 0) {
        UnitRec* u = FindUnit(o.uid);
        if (!u) return;
        if (o.code == ov::OrderCode::Move || o.code == ov::OrderCode::Jump) {
            // Move and Jump both place the unit at p1..p3 at once; speed in p4 plays no part here.
            u->x = o.p1;
            u->y = o.p2;
            u->z = o.p3;
            later(Result(0, u->id, 0, u->x, u->y, u->z,
                         std::string(UnitTypeById(u->type).name) + " " + u->name + " arrived at " +
                             placeText(u->x, u->y, u->z) + ".",
                         3, 1));
        } else if (o.code == ov::OrderCode::Name) {
            u->name = o.text;
        } else if (o.code == ov::OrderCode::Sdest) {
            // The id is copied first, because erasing from units_ invalidates u. Modules and stock
            // keyed by that uid go with the unit.
            const int uid = u->id;
            units_.erase(
                std::remove_if(units_.begin(), units_.end(), [uid](const UnitRec& x) { return x.id == uid; }),
                units_.end());
            modules_.erase(std::remove_if(modules_.begin(), modules_.end(),
                                          [uid](const ModuleRec& m) { return m.uid == uid; }),
                           modules_.end());
            stock_.erase(std::remove_if(stock_.begin(), stock_.end(),
                                        [uid](const StockRec& s) { return s.uid == uid; }),
                         stock_.end());
            if (cast_.wreck == uid) cast_.wreck = 0;
        } else if (o.code == ov::OrderCode::Prvtr) {
            // Only a p4 of exactly 1 makes the unit a privateer; any other value clears it.
            u->privateer = o.p4 == 1;
        } else if (o.code == ov::OrderCode::Pstur) {
            u->posture = o.p5;
        } else if (o.code == ov::OrderCode::Bldmd) {
            int type = 0;
            // Module names are matched like facility names: the last match wins, and 0 is used
            // when none matches.
            for (int k = 1; k <= mt::Count; ++k)
                if (o.text == ModuleName(k)) type = k;
            auto it = std::find_if(modules_.begin(), modules_.end(),
                                   [&](const ModuleRec& m) { return m.uid == u->id && m.type == type; });
            if (it != modules_.end()) {
                ++it->intact;
                ++it->total;
            } else {
                modules_.push_back({kDemoPlayer, nextModuleId_++, u->id, type, 1, 1});
            }
            // Every installation uses up one open slot, even one that only raises an existing
            // module's count. The count never drops below 0.
            u->openSlots = std::max(0, u->openSlots - 1);
            later(Result(0, u->id, 0, u->x, u->y, u->z, o.text + " Module installed on " + u->name + ".", 4,
                         1));
        } else if (o.code == ov::OrderCode::Probe) {
            const int ux = u->id;
            if (o.text == "Probe") {
                later(Result(0, ux, 0, o.p1, o.p2, o.p3,
                             "PROBE LAUNCH Order Complete: " + CoordText(o.p1, o.p2, o.p3), 3, 2));
            } else {
                // Text "Sensor Buoy" creates a SensorBuoy; any other text reaching this branch
                // creates a Minefield. The launching unit stays where it is.
                const bool buoy = o.text == "Sensor Buoy";
                const int id = AddUnit(kDemoPlayer, buoy ? ut::SensorBuoy : ut::Minefield,
                                       buoy ? "Watchpoint Gamma" : "Orvan Mines 2", o.p1, o.p2, o.p3);
                later(Result(0, id, 0, o.p1, o.p2, o.p3,
                             o.text + " deployed at " + CoordText(o.p1, o.p2, o.p3) + ".", 3, 2));
            }
        }
        return;
    }

    if (o.lid > 0) {
        LeaderRec* l = FindLeader(o.lid);
        if (!l) return;
        if (o.code == ov::OrderCode::Name) {
            l->name = o.text;
        } else if (o.code == ov::OrderCode::Rptto) {
            // A leader reporting to someone other than its owner is removed outright. The name is
            // copied first, because erase invalidates l. The prisoner slot in cast_ is cleared so
            // that later orders skip this leader.
            if (l->owner != l->reportTo) {
                const int lid = l->id;
                const std::string name = l->name;
                leaders_.erase(std::remove_if(leaders_.begin(), leaders_.end(),
                                              [lid](const LeaderRec& x) { return x.id == lid; }),
                               leaders_.end());
                if (cast_.prisoner == lid) cast_.prisoner = 0;
                later(Result(0, 0, 0, 0, 0, 0, name + " was released and has returned home.", 1, 2));
                return;
            }
            // Any nonzero coordinate puts the leader at the system p5 and clears its unit.
            // All-zero coordinates put it aboard the unit p5 and clear its system.
            if (o.p1 != 0 || o.p2 != 0 || o.p3 != 0) {
                l->sid = o.p5;
                l->uid = 0;
            } else {
                l->sid = 0;
                l->uid = o.p5;
            }
        } else if (o.code == ov::OrderCode::Train) {
            // Training only files a report at the leader's current system; no leader field
            // changes.
            later(
                Result(l->sid, 0, l->id, 0, 0, 0, l->name + " completed training in " + o.text + ".", 1, 1));
        } else if (o.code == ov::OrderCode::Missn) {
            later(Result(0, 0, l->id, 0, 0, 0, "Mission " + o.text + " by " + l->name + ": report filed.", 1,
                         2));
        }
        return;
    }

    // Only the demo player's record is updated. Name renames the empire and Descr sets its
    // manifesto.
    for (auto& p : players_) {
        if (p.id != kDemoPlayer) continue;
        if (o.code == ov::OrderCode::Name) p.empire = o.text;
        if (o.code == ov::OrderCode::Descr) p.manifesto = o.text;
    }
}

}  // namespace ovgen
