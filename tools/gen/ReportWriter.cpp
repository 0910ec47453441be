/*
 * Turns a TurnReport into the lines of a report file: the GameStats block, then each section
 * header followed by one "|"-separated line per record, and finally a closing marker. Record
 * sections go through a Section overload that maps each record to its line with a lambda. The type
 * tables come as ready lines and go through the overload that copies them. Sections appear in a
 * fixed order, and an empty vector still writes its header. The only random part is the replay
 * rounds, which are seeded per replay.
 */
#include "ReportWriter.h"

#include <algorithm>

#include "Rng.h"
#include "TextUtil.h"
#include "TypeTables.h"

namespace ovgen {

namespace {

// The header, then the prebuilt lines copied unchanged.
void Section(std::vector<std::string>& out, const char* header, const std::vector<std::string>& lines) {
    out.emplace_back(header);
    out.insert(out.end(), lines.begin(), lines.end());
}

template <class Rec, class Fn>
void Section(std::vector<std::string>& out, const char* header, const std::vector<Rec>& recs, Fn line) {
    out.emplace_back(header);
    for (const auto& r : recs) out.push_back(line(r));
}

// The rounds of a battle replay after its summary: one "A:D" field per round, the damage the
// attacker and the defender dealt in it. The attacker's hits add up to the battle's damage when
// it is known. Drawn from the replay number, so the report's other contents stay as they were.
std::string RoundFields(const ReplayRec& p) {
    // Seeded from the replay id alone, so a replay's rounds stay the same whatever other records
    // the report holds.
    Rng rng(static_cast<std::uint64_t>(p.id) * 7919u + 17u);
    std::vector<int> attacker(static_cast<std::size_t>(std::max(p.rounds, 0)), 0);
    // A round count of 0 or less appends no round fields.
    if (attacker.empty()) return {};
    if (p.damage > 0) {
        // Each point of damage goes to one randomly drawn round, so the attacker counts always add
        // up to the damage: 3 rounds and damage 5 could give 2, 0, 3.
        for (int k = 0; k < p.damage; ++k) ++attacker[static_cast<std::size_t>(rng.Range(0, p.rounds - 1))];
    } else {
        // With no known damage, each round's attacker hits are drawn freely from 0 to 8.
        for (int& a : attacker) a = rng.Range(0, 8);
    }
    std::string out;
    // The defender hits (0 to 6) are drawn here, after all attacker draws, one per round in order;
    // the leading "|" joins the result onto the summary fields.
    for (int a : attacker) out += "|" + std::to_string(a) + ":" + std::to_string(rng.Range(0, 6));
    return out;
}

}  // namespace

std::vector<std::string> ReportLines(const TurnReport& r) {
    std::vector<std::string> out;
    // Only a capacity hint: the record counts plus room for headers, type tables and the smaller
    // sections.
    out.reserve(r.systems.size() + r.units.size() + r.production.size() + r.facilities.size() + 1000);

    out.emplace_back("[GameStats]");
    out.push_back("Game=" + std::to_string(r.game));
    out.push_back("Player=" + std::to_string(r.player));
    out.push_back("StarDate=" + std::to_string(r.stardate));
    out.push_back("TurnDue=" + r.turnDue);
    out.push_back(std::string("InitialTurn=") + (r.initial ? "1" : "0"));

    Section(out, "[Systems]", r.systems, [](const SystemRec& s) {
        // Fifteen fields in SystemRec order, with capital written as 1 or 0.
        return Fields(s.owner, s.x, s.y, s.z, s.size, s.name, s.kind, s.planets, s.capital ? 1 : 0, s.id,
                      s.unused, s.control, s.defense, s.rangeRadius, s.linkSid);
    });
    Section(out, "[Units]", r.units, [](const UnitRec& u) {
        return Fields(u.owner, u.x, u.y, u.z, u.type, u.name, u.status, u.hits, u.maxSpeed, u.posture, u.crew,
                      u.id, u.scanRange, u.openSlots, u.freeCargo, u.capacity, u.jumpBonus,
                      u.privateer ? 1 : 0);
    });
    Section(out, "[Leaders]", r.leaders, [](const LeaderRec& l) {
        return Fields(l.owner, l.id, l.sid, l.uid, l.name, l.health, l.status, l.skills, l.cls, l.reportTo);
    });
    Section(out, "[Facilities]", r.facilities,
            [](const FacilityRec& f) { return Fields(f.owner, f.id, f.sid, f.type, f.working, f.total); });
    Section(out, "[Modules]", r.modules,
            [](const ModuleRec& m) { return Fields(m.owner, m.id, m.uid, m.type, m.intact, m.total); });
    Section(out, "[Production]", r.production, [](const ProductionRec& p) {
        return Fields(p.owner, p.id, p.sid, p.capacity, p.ctype, p.amount);
    });
    Section(out, "[Stockpile]", r.stockpile, [](const StockRec& s) {
        // The amount goes through TenthsText, so 125 becomes "12.5" and 120 becomes "12"; frozen
        // is not written.
        return Fields(s.owner, s.id, s.sid, s.uid, s.ctype, TenthsText(s.tenths), s.artifact ? 1 : 0);
    });
    Section(out, "[UnitTypes]", UnitTypeLines());
    Section(out, "[SkillTypes]", SkillTypeLines());
    Section(out, "[FacilityTypes]", FacilityTypeLines());
    Section(out, "[ModuleTypes]", ModuleTypeLines());
    Section(out, "[CommodityTypes]", CommodityTypeLines());
    Section(out, "[MissionTypes]", MissionTypeLines());
    Section(out, "[SensorLogs]", r.sensorLogs, [](const SensorLogRec& s) {
        return Fields(s.seen, s.x, s.y, s.z, s.px, s.py, s.pz, s.uid, s.owner, s.kind, s.what);
    });
    Section(out, "[Results]", r.results, [](const ResultRec& m) {
        return Fields(m.stardate, m.sid, m.uid, m.lid, m.x, m.y, m.z, m.ref, m.message, m.category,
                      m.priority, m.viewed, m.locked, m.inProgress);
    });
    Section(out, "[Replays]", r.replays, [](const ReplayRec& p) {
        // Nine summary fields, then the per-round "A:D" fields.
        return Fields(p.stardate, p.x, p.y, p.z, p.id, p.attacker, p.defender, p.rounds, p.summary) +
               RoundFields(p);
    });
    Section(out, "[Empires]", r.empires,
            [](const EmpireRec& e) { return Fields(e.pid, e.name, e.systems, e.color, e.labelSize); });
    Section(out, "[Players]", r.players, [](const PlayerRec& p) {
        return Fields(p.id, p.empire, p.manifesto, p.name, p.race, p.joined, p.systems, p.units, p.status,
                      p.color, p.score, p.email, p.lastOrders, p.relation, p.vp, p.tech, p.ratings[0],
                      p.ratings[1], p.ratings[2], p.ratings[3], p.ratings[4]);
    });
    Section(out, "[VictoryPoints]", r.victoryPoints, [](const VictoryRow& v) {
        // The label comes first, then the points of players 1 to 11, all written as plain numbers.
        std::string line = std::to_string(v[0]);
        for (std::size_t i = 1; i < v.size(); ++i) line += "|" + std::to_string(v[i]);
        return line;
    });
    out.emplace_back("[SrvEndAFile]");
    return out;
}

}  // namespace ovgen
