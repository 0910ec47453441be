// The object windows' models on the large turn: refreshing the system window (View) for the
// busiest own system after 200 more orders, and its ledger listing for a system with 5,000
// ledger entries; refreshing the unit window (View) for an own ship with 200 more orders, and
// the Move page's trip labels for one destination under the pointer (DestPicked); refreshing the leader
// window (View) for an own leader with 200 more orders. The turn report is named by OV_LARGE_TURN
// (bench/run.sh sets it); it is opened as the viewer opens it, with its orders file, and the orders are given
// the way the window gives them (GiveOrder). The player window's refresh (View and its chart) runs with 11
// victory point series of 100 turns each. The data grid's system table is filled and sorted, and the find box
// searches every name of the turn.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "BenchMain.h"
#include "LargeTurn.h"
#include "game/Fields.h"
#include "models/DataGridModel.h"
#include "models/LeaderWindowModel.h"
#include "models/ObjectFinder.h"
#include "models/PlayerWindowModel.h"
#include "models/SystemWindowModel.h"
#include "models/UnitWindowModel.h"
#include "orders/OrderCodes.h"
#include "session/TurnLoader.h"
#include "starmap/MapPicking.h"

namespace {

constexpr size_t kLedgerEntries = 5000;

using ovbench::OpenLargeTurn;

std::vector<int32_t> OwnSystems(const ov::GameState& g) {
    std::vector<int32_t> own;
    for (const auto& s : g.Map.FSystems)
        if (s->Player == g.PlayerNum && s->PointType == ov::TPointType::ptSystem) own.push_back(s->ID);
    return own;
}

// The own system whose window lists the most orders, results and leaders.
int32_t BusiestOwnSystem(ov::GameState& g) {
    ov::SystemWindowModel model(g);
    int32_t busiest = 0;
    size_t most = 0;
    for (const int32_t sid : OwnSystems(g)) {
        g.SelectSystem(sid);
        const ov::SystemWindowView v = model.View();
        const size_t items = v.lstSystemOrders.size() + v.lstSystemResults.size() + v.lstSystemLeaders.size();
        if (items > most) busiest = sid, most = items;
    }
    return busiest;
}

// Another own system than sid, for transfers.
int32_t Neighbour(const ov::GameState& g, int32_t sid) {
    for (const int32_t other : OwnSystems(g))
        if (other != sid) return other;
    return 0;
}

// An order of the system window's kinds, the i-th of a mix that books ledger entries.
ov::OrderRequest SystemOrder(int32_t sid, int32_t to, int i) {
    ov::OrderRequest r;
    r.Kind = ov::okSystem;
    r.OwnerID = sid;
    switch (i % 5) {
        case 0:
            r.Code = "BLDFC", r.Text = "Farm";
            break;
        case 1:
            r.Code = "XFER", r.Text = "Credits", r.Param4 = 10 + i % 50, r.Param5 = to;
            break;
        case 2:
            r.Code = "TRCOL", r.Param4 = 2;
            break;
        case 3:
            r.Code = "SNOTE", r.Text = "Survey " + std::to_string(i);
            break;
        default:
            r.Code = "SWAIT", r.Param4 = i % 100;
            break;
    }
    return r;
}

size_t LedgerEntriesOf(const ov::GameState& g, int32_t sid) {
    size_t n = 0;
    for (const ov::TLedgerRec& e : g.TheLedger.Entries())
        n += e.Action != ov::laFree && (e.SrcSID == sid || e.DstSID == sid);
    return n;
}

// The turns the benchmarks work on are made once and kept for all their runs: giving the
// orders takes far longer than what is measured.
struct Prepared {
    std::unique_ptr<ov::GameState> g;
    int32_t sid = 0;
};

// The large turn with orders given to its busiest own system (the i-th while more(g, sid, i)),
// that system selected; sid 0 when an order was refused.
template <class More>
Prepared GiveOrdersToBusiest(More more) {
    Prepared p{OpenLargeTurn()};
    p.sid = BusiestOwnSystem(*p.g);
    const int32_t to = Neighbour(*p.g, p.sid);
    for (int i = 0; p.sid != 0 && more(*p.g, p.sid, i); ++i)
        if (!ov::GiveOrder(*p.g, SystemOrder(p.sid, to, i)).Done) p.sid = 0;
    p.g->SelectSystem(p.sid);
    return p;
}

// 200 more orders for the busiest own system.
const Prepared& BusyTurn() {
    static const Prepared p =
        GiveOrdersToBusiest([](const ov::GameState&, int32_t, int i) { return i < 200; });
    return p;
}

// Orders for the busiest own system until it has kLedgerEntries ledger entries.
const Prepared& LedgerTurn() {
    static const Prepared p = GiveOrdersToBusiest(
        [](const ov::GameState& g, int32_t sid, int) { return LedgerEntriesOf(g, sid) < kLedgerEntries; });
    return p;
}

void BM_SystemWindowView(benchmark::State& state) {
    const Prepared& p = BusyTurn();
    if (p.sid == 0) {
        state.SkipWithError("an order was refused");
        return;
    }
    const ov::SystemWindowModel model(*p.g);
    ov::SystemWindowView v;
    for (auto _ : state) {
        v = model.View();
        benchmark::DoNotOptimize(v.lstSystemOrders.data());
    }
    state.counters["orders"] = static_cast<double>(v.lstSystemOrders.size());
    state.counters["results"] = static_cast<double>(v.lstSystemResults.size());
    state.counters["leaders"] = static_cast<double>(v.lstSystemLeaders.size());
}
BENCHMARK(BM_SystemWindowView)->Unit(benchmark::kMillisecond);

void BM_SystemWindowLedger(benchmark::State& state) {
    const Prepared& p = LedgerTurn();
    if (p.sid == 0) {
        state.SkipWithError("an order was refused");
        return;
    }
    ov::SystemWindowModel model(*p.g);
    ov::LedgerListing listing;
    for (auto _ : state) {
        listing = model.Ledger("Credits");
        benchmark::DoNotOptimize(listing.Lines.data());
    }
    state.counters["entries"] = static_cast<double>(LedgerEntriesOf(*p.g, p.sid));
    state.counters["lines"] = static_cast<double>(listing.Lines.size());
}
BENCHMARK(BM_SystemWindowLedger)->Unit(benchmark::kMillisecond);

// ---- the unit window

int32_t MaxSpeed(const ov::GameState& g, int32_t uid) {
    return ov::ToInt(g.GetUnitField(uid, ov::ufMaxSpeed));
}

// The own ship (a unit that moves) whose window lists the most orders, results and leaders.
int32_t BusiestOwnShip(ov::GameState& g) {
    ov::UnitWindowModel model(g);
    int32_t busiest = 0;
    size_t most = 0;
    for (const auto& u : g.Map.FUnits) {
        if (u->Player != g.PlayerNum || MaxSpeed(g, u->ID) < 1) continue;
        g.SelectUnit(u->ID);
        const ov::UnitWindowView v = model.View();
        const size_t items = v.lstUnitOrders.size() + v.lstUnitResults.size() + v.lstUnitLeaders.size();
        if (busiest == 0 || items > most) busiest = u->ID, most = items;
    }
    return busiest;
}

// The two systems nearest to the unit, other than one it is at (the legs of its moves go back
// and forth between them).
std::array<const ov::TLoc3D*, 2> NearestSystems(const ov::GameState& g, int32_t uid) {
    const ov::TLoc3D& unit = *g.Map.FindUnitObj(uid);
    std::array<const ov::TLoc3D*, 2> near{nullptr, nullptr};
    std::array<double, 2> dist{0, 0};
    for (const auto& s : g.Map.FSystems) {
        if (s->PointType != ov::TPointType::ptSystem) continue;
        const double dx = s->X - unit.X, dy = s->Y - unit.Y, dz = s->Z - unit.Z;
        const double d = dx * dx + dy * dy + dz * dz;
        if (d == 0) continue;
        if (!near[0] || d < dist[0]) {
            near[1] = near[0], dist[1] = dist[0];
            near[0] = s.get(), dist[0] = d;
        } else if (!near[1] || d < dist[1]) {
            near[1] = s.get(), dist[1] = d;
        }
    }
    return near;
}

struct PreparedUnit {
    std::unique_ptr<ov::GameState> g;
    int32_t uid = 0;
    std::array<const ov::TLoc3D*, 2> systems{nullptr, nullptr};
};

// The large turn with 200 more orders for its busiest own ship, given as the unit window gives
// them: moves at full speed between its two nearest systems and waits, in turn; the ship
// selected; uid 0 when an order was refused.
PreparedUnit& BusyUnitTurn() {
    static PreparedUnit p = [] {
        PreparedUnit u{OpenLargeTurn()};
        ov::GameState& g = *u.g;
        u.uid = BusiestOwnShip(g);
        if (u.uid == 0) return u;
        u.systems = NearestSystems(g, u.uid);
        g.SelectUnit(u.uid);
        for (int i = 0; i < 200 && u.uid != 0; ++i) {
            ov::OrderRequest r;
            r.Kind = ov::okUnit;
            r.OwnerID = u.uid;
            if (i % 2 == 0) {
                const ov::TLoc3D& to = *u.systems[static_cast<size_t>(i / 2 % 2)];
                r.Code = "MOVE", r.Param1 = to.X, r.Param2 = to.Y, r.Param3 = to.Z,
                r.Param4 = MaxSpeed(g, u.uid);
            } else {
                r.Code = "UWAIT", r.Param4 = i % 100;
            }
            if (!ov::GiveOrder(g, r).Done) u.uid = 0;
        }
        return u;
    }();
    return p;
}

void BM_UnitWindowView(benchmark::State& state) {
    PreparedUnit& p = BusyUnitTurn();
    if (p.uid == 0) {
        state.SkipWithError("no own ship, or an order was refused");
        return;
    }
    p.g->SelectUnit(p.uid);
    ov::UnitWindowModel model(*p.g);
    ov::UnitWindowView v;
    for (auto _ : state) {
        v = model.View();
        benchmark::DoNotOptimize(v.lstUnitOrders.data());
    }
    state.counters["orders"] = static_cast<double>(v.lstUnitOrders.size());
    state.counters["results"] = static_cast<double>(v.lstUnitResults.size());
    state.counters["timeline"] = static_cast<double>(p.g->UnitTimeline.Count);
}
BENCHMARK(BM_UnitWindowView)->Unit(benchmark::kMillisecond);

// The busy ship selected with its window's Move page open; nullptr (the benchmark skipped) when
// that cannot be.
std::unique_ptr<ov::UnitWindowModel> OpenMovePage(benchmark::State& state, PreparedUnit& p) {
    if (p.uid == 0) {
        state.SkipWithError("no own ship, or an order was refused");
        return nullptr;
    }
    p.g->SelectUnit(p.uid);
    auto model = std::make_unique<ov::UnitWindowModel>(*p.g);
    model->View();
    if (!model->OpenPage(ov::UnitPage::MoveUnit)) {
        state.SkipWithError("the Move page did not open");
        return nullptr;
    }
    return model;
}

// The Move page open for the busy ship; each iteration is one pointer move onto a system: the
// pick, the trip from where the queued orders leave the ship and the page's labels. The
// pointer alternates between two systems, as it does crossing the map.
void BM_UnitMoveDestPicked(benchmark::State& state) {
    PreparedUnit& p = BusyUnitTurn();
    const std::unique_ptr<ov::UnitWindowModel> page = OpenMovePage(state, p);
    if (!page) return;
    ov::GameState& g = *p.g;
    ov::UnitWindowModel& model = *page;
    const std::array<int32_t, 2> sids{p.systems[0]->ID, p.systems[1]->ID};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ov::DestPicked(g, 1, sids[i++ % 2]));
        benchmark::DoNotOptimize(g.Pick.Labels.lblUnitMoveTotalDist.data());
    }
    if (!model.MoveReady()) state.SkipWithError("the picked system is not a usable destination");
    if (g.Pick.Labels.lblUnitMoveTotalDist.find("Hours: ") == std::string::npos)
        state.SkipWithError("the pick left the trip labels empty");
    model.CancelPage();
}
BENCHMARK(BM_UnitMoveDestPicked)->Unit(benchmark::kMicrosecond);

// The Move page open for the busy ship; each iteration is one pointer move over the map before
// a pick: what lies under the pointer (units, then systems) and the trip labels to it.
void BM_UnitMovePreview(benchmark::State& state) {
    PreparedUnit& p = BusyUnitTurn();
    const std::unique_ptr<ov::UnitWindowModel> page = OpenMovePage(state, p);
    if (!page) return;
    ov::GameState& g = *p.g;
    ov::UnitWindowModel& model = *page;
    size_t i = 0;
    std::optional<ov::TripPreview> t;
    for (auto _ : state) {
        const ov::TLoc3D& s = *p.systems[i++ % 2];
        const int32_t uid = ov::UnitAt(g.Map, s.SX, s.SY);
        const int32_t id = uid != 0 ? uid : ov::SystemAt(g.Map, s.SX, s.SY);
        t = model.Preview(uid != 0 ? 2 : 1, uid != 0 ? uid : s.ID);
        benchmark::DoNotOptimize(id);
        benchmark::DoNotOptimize(t);
    }
    if (!t || t->Total.find("Hours: ") == std::string::npos) state.SkipWithError("no trip labels");
    state.counters["units"] = static_cast<double>(g.Map.FUnits.size());
    model.CancelPage();
}
BENCHMARK(BM_UnitMovePreview)->Unit(benchmark::kMicrosecond);

// ---- the leader window

struct PreparedLeader {
    std::unique_ptr<ov::GameState> g;
    int32_t lid = 0;
};

// The large turn with 200 more orders for an own leader at a system, given as the leader window
// gives them: reports to two own systems in turn, training, notes and waits; the leader
// selected; lid 0 when there is none or an order was refused.
PreparedLeader& BusyLeaderTurn() {
    static PreparedLeader p = [] {
        PreparedLeader l{OpenLargeTurn()};
        ov::GameState& g = *l.g;
        for (std::string_view line : g.LeaderList)
            if (ov::IntField(line, ov::lfOwner) == g.PlayerNum && ov::IntField(line, ov::lfLocSID) > 0) {
                l.lid = ov::IntField(line, ov::lfLeaderID);
                break;
            }
        const std::vector<int32_t> own = OwnSystems(g);
        if (l.lid == 0 || own.size() < 2) return PreparedLeader{std::move(l.g), 0};
        const std::string skill = g.Lists.cbSkillTypes.empty() ? "Diplomacy" : g.Lists.cbSkillTypes.front();
        for (int i = 0; i < 200 && l.lid != 0; ++i) {
            ov::OrderRequest r;
            r.Kind = ov::okLeader;
            r.OwnerID = l.lid;
            switch (i % 4) {
                case 0: {
                    const ov::TLoc3D& to = *g.Map.FindSystemObj(own[static_cast<size_t>(i / 4 % 2)]);
                    r.Code = "RPTTO", r.Param1 = to.X, r.Param2 = to.Y, r.Param3 = to.Z, r.Param5 = to.ID;
                    break;
                }
                case 1:
                    r.Code = "TRAIN", r.Text = skill;
                    break;
                case 2:
                    r.Code = "LNOTE", r.Text = "Report " + std::to_string(i);
                    break;
                default:
                    r.Code = "LWAIT", r.Param4 = i % 100;
                    break;
            }
            if (!ov::GiveOrder(g, r).Done) l.lid = 0;
        }
        return l;
    }();
    return p;
}

void BM_LeaderWindowView(benchmark::State& state) {
    PreparedLeader& p = BusyLeaderTurn();
    if (p.lid == 0) {
        state.SkipWithError("no own leader at a system, or an order was refused");
        return;
    }
    p.g->SelectLeader(p.lid);
    ov::LeaderWindowModel model(*p.g);
    ov::LeaderWindowView v;
    for (auto _ : state) {
        v = model.View();
        benchmark::DoNotOptimize(v.lstLeaderOrders.data());
    }
    state.counters["orders"] = static_cast<double>(v.lstLeaderOrders.size());
    state.counters["results"] = static_cast<double>(v.lstLeaderResults.size());
    state.counters["order lines"] = static_cast<double>(p.g->OrderList.size());
}
BENCHMARK(BM_LeaderWindowView)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- the player window

void BM_PlayerWindowRefresh(benchmark::State& state) {
    static const std::unique_ptr<ov::GameState> g = [] {
        auto turn = OpenLargeTurn();
        // Every series 1..11 active with a point for each of 100 turns, as 100 victory point
        // lines leave them.
        for (size_t i = 0; i < turn->PlayerWindow.Series.size(); ++i) {
            ov::VPSeries& s = turn->PlayerWindow.Series[i];
            s.Active = true;
            s.Title = "Empire " + std::to_string(i + 1);
            s.Points.clear();
            for (int t = 0; t < 100; ++t)
                s.Points.emplace_back(std::to_string(3001 + t), static_cast<int32_t>(10 + t + i));
        }
        return turn;
    }();
    const ov::PlayerWindowModel model(*g);
    size_t items = 0, points = 0;
    for (auto _ : state) {
        const ov::PlayerWindowView v = model.View();
        const ov::PlayerChartView c = model.Chart();
        benchmark::DoNotOptimize(v.lstPlayerResults.data());
        benchmark::DoNotOptimize(c.Series.data());
        items = v.lstPlayerOrders.size() + v.lstPlayerResults.size() + v.lstPlayerMessages.size() +
                v.lstPlayerRelations.size();
        points = 0;
        for (const auto& s : c.Series) points += s.Points.size();
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PlayerWindowRefresh)->Unit(benchmark::kMillisecond);

// The data grid's system table: filled from the large turn as it is (its own systems), and from
// the large turn with every one of its 20,000 systems made the player's own; sorted by credits
// (a number column, largest first) at 20,000 rows.
std::unique_ptr<ov::GameState> AllSystemsOwn() {
    auto g = OpenLargeTurn();
    for (size_t i = 0; i < g->SystemList.size(); ++i)
        g->SystemList.SetLine(i, ov::SetField(g->SystemList[i], ov::sfOwner, std::to_string(g->PlayerNum)));
    return g;
}

// Arg 0: the large turn as it is; 1: with all of its systems made own.
void BM_GridFillSystems(benchmark::State& state) {
    static const std::unique_ptr<ov::GameState> asIs = OpenLargeTurn(), allOwn = AllSystemsOwn();
    ov::DataGridModel m(state.range(0) == 0 ? *asIs : *allOwn);
    for (auto _ : state) {
        m.FillSystemList();
        benchmark::DoNotOptimize(m.Systems.Rows.data());
    }
    state.counters["rows"] = static_cast<double>(m.Systems.Rows.size());
}
BENCHMARK(BM_GridFillSystems)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GridSortSystems20kByCredits(benchmark::State& state) {
    static const std::unique_ptr<ov::GameState> g = AllSystemsOwn();
    ov::DataGridModel m(*g);
    m.FillSystemList();
    for (auto _ : state) benchmark::DoNotOptimize(m.Systems.SortedRows(1, false).data());
    state.counters["rows"] = static_cast<double>(m.Systems.Rows.size());
}
BENCHMARK(BM_GridSortSystems20kByCredits)->Unit(benchmark::kMillisecond);

// One keystroke in the find box on the large turn (every system, unit and leader by name): the
// search for a one-letter text that nearly every name contains, and for three letters.
void BM_FindKeystroke(benchmark::State& state) {
    static const std::unique_ptr<ov::GameState> g = OpenLargeTurn();
    static const ov::ObjectFinder finder = [] {
        ov::ObjectFinder f;
        f.Index(*g);
        return f;
    }();
    const std::string typed = state.range(0) == 1 ? "a" : "ion";
    size_t hits = 0;
    for (auto _ : state) hits = finder.Find(typed, 100).size();
    state.counters["names"] = static_cast<double>(finder.size());
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FindKeystroke)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return BenchMain(argc, argv);
}
