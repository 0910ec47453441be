/*
 * Checks that undo and redo of orders restore the whole visible state, not only the order list.
 * Take gathers a Snapshot of the orders file text, the live ledger entries, the map's lines,
 * markers and points, and the names orders can change; Diff names the first part that differs. The
 * tests give every order code after a fixed set of first orders and walk it back and forth. They
 * also walk a mixed sequence of adds, deletes, moves and renames while counting observer notices,
 * and check that a new change drops the redo, a past turn blocks both and ResetTurnState empties
 * the history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "OrdersFixture.h"
#include "game/Fields.h"
#include "orders/OrderCodes.h"
#include "orders/OrderHistory.h"
#include "orders/OrderModel.h"
#include "orders/OrderObserver.h"
#include "orders/OrdersFile.h"

using namespace ov;
using namespace ovtest;

namespace {

// What undo must give back: the orders file byte for byte, the ledger's entries (wherever
// their slots are), the map's lines, markers and points, and the names the orders set.
struct Snapshot {
    // Take sorts Ledger, Lines, Markers and Points, so only their contents count; Names keep the
    // map's order.
    std::string File;
    std::vector<std::string> Ledger, Lines, Markers, Points, Names;
    bool operator==(const Snapshot&) const = default;
};

std::string Place(const TLoc3D& p) {
    return std::to_string(p.X) + "/" + std::to_string(p.Y) + "/" + std::to_string(p.Z);
}

// Sets OrdersModified before reading the file text, so every snapshot is taken with the flag in
// the same state and undo's effect on the flag is not compared.
Snapshot Take(GameState& g) {
    Snapshot s;
    g.OrdersModified = true;
    s.File = OrdersFileText(g);
    for (const TLedgerRec& e : g.TheLedger.Entries()) {
        // Freed slots stay in the ledger; only live entries belong to the state.
        if (e.Action == laFree) continue;
        s.Ledger.push_back(
            std::to_string(e.Action) + " " + std::to_string(e.OrderRec) + " " + std::to_string(e.StarDate) +
            " " + std::to_string(e.SrcSID) + ">" + std::to_string(e.DstSID) + " " + std::to_string(e.SrcUID) +
            ">" + std::to_string(e.DstUID) + " " + std::to_string(e.CTypeID) + " " +
            std::to_string(e.Amount) + " " + std::to_string(e.HrsDelayed) + " " + e.Text1 + "|" + e.Text2);
    }
    // Time and fuel sums go in with two decimals, so a line rebuilt after undo must match to that
    // precision.
    for (const auto& l : g.Map.FLines)
        s.Lines.push_back(std::to_string(static_cast<int>(l->LineType)) + " " + std::to_string(l->ID()) +
                          " " + Place(l->Loc3D1) + ">" + Place(l->Loc3D2) + " " + l->Loc3D1.Text + " " +
                          std::to_string(l->ObjType) + " " + std::to_string(l->Color) + " " +
                          Fixed2(l->Time) + " " + Fixed2(l->FuelSum));
    // Deleted markers and points stay in the map's lists with no kind; the stars are no order's.
    for (const auto& m : g.Map.FMarkers)
        if (m->PointType != TPointType::ptNone)
            s.Markers.push_back(Place(*m) + " " + m->Text + " " +
                                std::to_string(static_cast<int>(m->PointType)));
    for (const auto& p : g.Map.FPoints)
        if (p->PointType != TPointType::ptNone && p->PointType != TPointType::ptStarField)
            s.Points.push_back(Place(*p) + " " + std::to_string(static_cast<int>(p->PointType)));
    // Each system and unit pairs its map text with its name field, so a rename undone in one place
    // but not the other shows up.
    for (const auto& o : g.Map.FSystems) s.Names.push_back(o->Text + "=" + g.GetSystemField(o->ID, sfName));
    for (const auto& o : g.Map.FUnits) s.Names.push_back(o->Text + "=" + g.GetUnitField(o->ID, ufName));
    s.Names.push_back(g.GetLeaderField(kGovernor, lfName));
    s.Names.push_back(g.GetPlayerField(3, pfEmpireName) + "|" + g.GetPlayerField(3, pfManifesto));
    // Sorting hides where in the ledger or the map lists an entry sits, since undo may put it back
    // in a different slot.
    for (auto* v : {&s.Ledger, &s.Lines, &s.Markers, &s.Points}) std::sort(v->begin(), v->end());
    return s;
}

// The first part that differs, for the failure message; empty when the two are the same.
std::string Diff(const Snapshot& a, const Snapshot& b) {
    // A differing file returns both texts whole and skips the lists.
    if (a.File != b.File) return "orders file:\n" + a.File + "\n---\n" + b.File;
    const auto list = [](const char* what, const std::vector<std::string>& x,
                         const std::vector<std::string>& y) {
        // Items are matched by membership, so lists that differ only in how often an item repeats
        // show their heading with no lines under it.
        if (x == y) return std::string();
        std::string out = std::string(what) + ":\n";
        for (const auto& s : x)
            if (std::find(y.begin(), y.end(), s) == y.end()) out += " only now: " + s + "\n";
        for (const auto& s : y)
            if (std::find(x.begin(), x.end(), s) == x.end()) out += " only then: " + s + "\n";
        return out;
    };
    // The parts are joined, so the result is empty only when every part matches.
    return list("ledger", a.Ledger, b.Ledger) + list("lines", a.Lines, b.Lines) +
           list("markers", a.Markers, b.Markers) + list("points", a.Points, b.Points) +
           list("names", a.Names, b.Names);
}

void Give(GameState& g, const OrderRequest& r) {
    // Every order in these tests must be accepted; a refusal fails with its code.
    ASSERT_TRUE(GiveOrder(g, r).Done) << r.Code;
}

// A few orders already given, with lines, a marker and ledger entries.
void GiveFirstOrders(GameState& g) {
    // As in the check tests' Give, the values run kind, owner, code, Param1 to Param5, text.
    Give(g, {okUnit, kFreighter, "MOVE", 40, 0, 0, 4, 0, ""});
    Give(g, {okSystem, kCapital, "XFER", 0, 0, 0, 5, kDunokan, "Metals"});
    Give(g, {okSystem, kBelelia, "SNOTE", 0, 0, 0, 1, 0, "mark"});
    Give(g, {okSystem, kCyrene, "BLDFC", 0, 0, 0, 0, 0, "Farm"});
    Give(g, {okUnit, kFreighter, "JUMP", 30, 0, 0, 0, 0, ""});
}

}  // namespace

// Every order code: undo gives back the state before it, redo the state after it, and the Edit
// menu names the order.
TEST(OrderHistory, EveryOrderCodeIsUndoneAndRedone) {
    const OrderRequest orders[] = {
        {okSystem, kBelelia, "NAME", 0, 0, 0, 0, 0, "Bel"},
        {okSystem, kDunokan, "NAME", 0, 0, 0, 0, 0, "Dun"},  // renames the transfer aimed at it
        {okSystem, kBelelia, "BLDFC", 0, 0, 0, 0, 0, "University"},
        {okSystem, kBelelia, "SALFC", 0, 0, 0, 0, 0, "Farm"},
        {okSystem, kCapital, "BLDUN", 0, 0, 0, 0, 0, "Freighter"},
        {okSystem, kBelelia, "TRCOL", 0, 0, 0, 999, 0, ""},
        {okSystem, kCapital, "TRSOL", 0, 0, 0, 4, 0, ""},
        {okSystem, kCapital, "XFER", 1, 0, 0, 10, kCyrene, "Food"},
        {okSystem, kCapital, "LINK", 0, 0, 0, 0, kBelelia, ""},
        {okSystem, kCapital, "SNOTE", 0, 0, 0, 1, 0, "Hold the line"},
        {okSystem, kCapital, "TRADE", 0, 0, 0, 10, 20, "Metals+Food"},
        {okSystem, kCapital, "SWAIT", 0, 0, 0, 30, 0, ""},
        {okUnit, kFreighter, "NAME", 0, 0, 0, 0, 0, "Lode"},
        {okUnit, kFreighter, "BLDMD", 0, 0, 0, 0, 0, "Shields"},
        {okUnit, kFreighter, "PSTUR", 0, 0, 0, 0, 2, ""},
        {okUnit, kFreighter, "MOVE", 20, 0, 0, 3, 0, ""},
        {okUnit, kRunabout, "JUMP", 10, 12, 0, 0, 0, ""},
        {okUnit, kFreighter, "LOAD", 0, 0, 0, 10, 0, "Food"},
        {okUnit, kFreighter, "UNLD", 0, 1, 0, 10, 0, "Food"},
        {okUnit, kFreighter, "PROBE", 15, 5, 0, 0, 0, "Probe"},
        {okUnit, kFreighter, "PROBE", 25, 5, 0, 1, 0, "Sensor Buoy"},
        {okUnit, kFreighter, "UNOTE", 0, 0, 0, 0, 0, "a note"},
        {okUnit, kRunabout, "SDEST", 0, 0, 0, 0, 0, ""},
        {okUnit, kFreighter, "UWAIT", 0, 0, 0, 60, 0, ""},
        {okUnit, kFreighter, "PRVTR", 0, 0, 0, 1, 0, ""},
        {okLeader, kGovernor, "NAME", 0, 0, 0, 0, 0, "Ilsa"},
        {okLeader, kGovernor, "RPTTO", 10, 0, 0, 0, kCapital, ""},
        {okLeader, kGovernor, "TRAIN", 0, 0, 0, 0, 0, "Diplomacy"},
        {okLeader, kGovernor, "MISSN", 30, 0, 0, 0, kCyrene, "Survey"},
        {okLeader, kGovernor, "LNOTE", 0, 0, 0, 0, 0, "n"},
        {okLeader, kGovernor, "LWAIT", 0, 0, 0, 20, 0, ""},
        {okEmpire, 0, "NAME", 0, 0, 0, 0, 0, "Orvan Union"},
        {okEmpire, 0, "CHNG", 0, 0, 0, 0, kBelelia, ""},
        {okEmpire, 0, "DESCR", 0, 0, 0, 0, 0, "We build"},
        {okEmpire, 0, "MESAG", 0, 0, 0, 0, 5, "hello"},
        {okEmpire, 0, "PEACE", 0, 0, 0, 0, 5, ""},
        {okEmpire, 0, "REPLY", 0, 0, 0, 4, 5, ""},
        {okEmpire, 0, "BREAK", 0, 0, 0, 0, 5, ""},
        {okEmpire, 0, "GIFT", 0, 0, 0, 10, 5, "Credits"},
        {okEmpire, 0, "PNOTE", 0, 0, 0, 0, 0, "p"},
        {okEmpire, 0, "TECH", 0, 0, 0, 100, 0, ""},
    };
    // Each order runs on a fresh fixture after the same first orders, so it is undone against a
    // state with lines, a marker and ledger entries.
    for (const OrderRequest& r : orders) {
        auto g = LoadHubFixture();
        GiveFirstOrders(*g);
        const Snapshot before = Take(*g);
        Give(*g, r);
        const Snapshot after = Take(*g);
        // An order that changed nothing visible would make the undo check empty, so the snapshots
        // must differ.
        ASSERT_NE(before, after) << r.Code;
        // The undo name is the new order's description.
        EXPECT_EQ(UndoOrdersName(*g), GetField(g->OrderList.back(), ofDescription)) << r.Code;
        ASSERT_TRUE(UndoOrders(*g)) << r.Code;
        EXPECT_EQ(Diff(Take(*g), before), "") << r.Kind << " " << r.Code;
        EXPECT_FALSE(RedoOrdersName(*g).empty());
        ASSERT_TRUE(RedoOrders(*g)) << r.Code;
        EXPECT_EQ(Diff(Take(*g), after), "") << r.Kind << " " << r.Code;
        // Only one step was undone, so a second redo has nothing left.
        EXPECT_FALSE(RedoOrders(*g));
    }
}

// A sequence of adds, deletes, moves and renames taken back step by step gives back each state
// before it, and redone gives each state after it.
TEST(OrderHistory, UndoAndRedoWalkBackAndForthThroughASequence) {
    auto g = LoadHubFixture();
    // The windows hear of each undo and redo once, as of any other change.
    struct Replays : OrderObserver {
        // Counts OrdersReplayed, the notice sent for each undo and redo.
        int count = 0;
        void OrdersReplayed() override { ++count; }
    } replays;
    g->OrderEvents = &replays;
    std::vector<Snapshot> states{Take(*g)};
    std::vector<std::string> names;
    // After each change, names gets the undo name and states the snapshot, so names[i - 1] is the
    // step that led from states[i - 1] to states[i].
    const auto step = [&](const std::function<void()>& change) {
        change();
        names.push_back(UndoOrdersName(*g));
        states.push_back(Take(*g));
    };
    step([&] { GiveFirstOrders(*g); });  // five actions in one step: undone one by one below
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(UndoOrders(*g));
        ASSERT_TRUE(RedoOrders(*g));
    }
    // Four undos and four redos: eight notices.
    EXPECT_EQ(replays.count, 8);
    step([&] { Give(*g, {okSystem, kDunokan, "NAME", 0, 0, 0, 0, 0, "New Dunokan"}); });
    step([&] { ASSERT_TRUE(DeleteOrder(*g, 0).Done); });  // the first move: the jump starts elsewhere
    step([&] { ASSERT_TRUE(MoveOrder(*g, 3, 0)); });
    step([&] { Give(*g, {okUnit, kFreighter, "MOVE", 20, 0, 0, 2, 0, ""}); });
    step([&] { ASSERT_TRUE(DeleteOrder(*g, 1).Done); });  // the transfer, renamed by the rename
    step([&] { Give(*g, {okSystem, kCapital, "BLDFC", 0, 0, 0, 0, 0, "Shipyard"}); });
    step([&] { ASSERT_TRUE(MoveOrder(*g, 0, 3)); });
    // names[2] belongs to the third step, the delete at index 0.
    EXPECT_EQ(names[2], "Delete Order: Lodestar Moving speed 4 to Dunokan");
    // Only the prefix of the move's name is checked.
    EXPECT_EQ(names[3].rfind("Move Order: ", 0), 0u);

    // Undoes the later steps one by one down to states[1], leaving the five first orders for the
    // loop at the end; i stops at 2, so the unsigned counter never wraps.
    for (size_t i = states.size() - 1; i >= 2; --i) {
        ASSERT_EQ(UndoOrdersName(*g), names[i - 1]);
        ASSERT_TRUE(UndoOrders(*g));
        EXPECT_EQ(Diff(Take(*g), states[i - 1]), "") << "undo to state " << i - 1;
    }
    // Redo must walk the same names forward and reach each later state.
    for (size_t i = 2; i < states.size(); ++i) {
        ASSERT_EQ(RedoOrdersName(*g), names[i - 1]);
        ASSERT_TRUE(RedoOrders(*g));
        EXPECT_EQ(Diff(Take(*g), states[i]), "") << "redo to state " << i;
    }
    // All the way back to the opened turn.
    while (UndoOrders(*g)) {
    }
    EXPECT_EQ(Diff(Take(*g), states[0]), "");
    EXPECT_TRUE(g->OrderList.empty());
    // replays was declared after g, so it is destroyed first; the pointer is cleared before that
    // happens.
    g->OrderEvents = nullptr;
}

TEST(OrderHistory, ANewChangeDropsTheRedoAndAPastTurnOrALoadEndsTheHistory) {
    auto g = LoadHubFixture();
    GiveFirstOrders(*g);
    ASSERT_TRUE(UndoOrders(*g));
    // Only the jump, the last of the first orders, was undone, so it is what redo offers.
    EXPECT_EQ(RedoOrdersName(*g), "Lodestar Jumping to Cyrene");
    Give(*g, {okSystem, kBelelia, "SWAIT", 0, 0, 0, 5, 0, ""});
    // Any new order drops the redo.
    EXPECT_FALSE(CanRedoOrders(*g));
    EXPECT_EQ(UndoOrdersName(*g), "Wait Until Hour: 5");

    // A treaty answer is one action.
    Give(*g, {okEmpire, 0, "REPLY", 0, 0, 0, 4, 5, ""});
    const Snapshot asked = Take(*g);
    // Answer 2 to the proposal is one undo step, which brings back the REPLY as it was given.
    ASSERT_TRUE(ApplyTreatyReply(*g, g->OrderList.size() - 1, 2));
    EXPECT_EQ(UndoOrdersName(*g), "Reject Treaty with Kethari Dominion");
    ASSERT_TRUE(UndoOrders(*g));
    EXPECT_EQ(Diff(Take(*g), asked), "");

    // Nothing on a past turn.
    g->IsCurrentTurn = false;
    // On a past turn undo and redo refuse, the undo name is empty and the state is left alone.
    const Snapshot past = Take(*g);
    EXPECT_FALSE(CanUndoOrders(*g));
    EXPECT_FALSE(UndoOrders(*g));
    EXPECT_FALSE(RedoOrders(*g));
    EXPECT_EQ(UndoOrdersName(*g), "");
    EXPECT_EQ(Diff(Take(*g), past), "");

    // A load starts a new history.
    g->IsCurrentTurn = true;
    // ResetTurnState clears both directions of the history.
    g->ResetTurnState();
    EXPECT_FALSE(CanUndoOrders(*g));
    EXPECT_FALSE(CanRedoOrders(*g));
}
