/*
 * Tests the order list model on the plain fixture. It covers how AddOrder lays out an order line,
 * and how past turns refuse changes unless the orders file is being read. It also covers how
 * ledger entries follow their order through deletes and moves, how window items are renumbered,
 * what the observer hears, how renames reach order descriptions, and how treaty replies and
 * pending builds are read from the list.
 */
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "game/Fields.h"
#include "orders/LedgerListing.h"
#include "orders/OrderModel.h"
#include "orders/OrderObserver.h"

using namespace ov;
using namespace ovtest;

namespace {

// Counts the live ledger entries of one order; OrderRec is the order's position plus one, so the
// first order's entries carry 1.
size_t EntriesOf(const GameState& g, int32_t ref) {
    size_t n = 0;
    for (const auto& e : g.TheLedger.Entries()) n += e.Action != laFree && e.OrderRec == ref;
    return n;
}

// Writes each notice with its indices, so the sequence of events can be compared as strings.
struct Recorder : OrderObserver {
    std::vector<std::string> events;
    void OrderAdded(size_t i) override { events.push_back("added " + std::to_string(i)); }
    void OrderDeleted(size_t i, const std::string&) override {
        events.push_back("deleted " + std::to_string(i));
    }
    void OrderMoved(size_t a, size_t b) override {
        events.push_back("moved " + std::to_string(a) + ">" + std::to_string(b));
    }
};

}  // namespace

TEST(OrderModel, AddOrderPutsTheOwnerInTheFieldOfItsKind) {
    auto g = LoadFixture();
    struct Case {
        OrderOwnerKind kind;
        int32_t owner;
        const char* code;
        const char* line;
    } cases[] = {
        {okSystem, kBelelia, "SWAIT", "0|20|0|3|SWAIT|1|2|3|4|5|t|0|0|Wait"},
        {okUnit, kFreighter, "UWAIT", "100|0|0|3|UWAIT|1|2|3|4|5|t|0|0|Wait"},
        {okLeader, kGovernor, "LWAIT", "0|0|500|3|LWAIT|1|2|3|4|5|t|0|0|Wait"},
        {okEmpire, 3, "PNOTE", "0|0|0|3|PNOTE|1|2|3|4|5|t|0|0|Wait"},
    };
    // Each kind puts its owner in its own field: units in the first, systems in the second,
    // leaders in the third; an empire order leaves all three 0. Only the start of each line is
    // compared.
    for (const Case& c : cases) {
        g->OrderList.clear();
        ASSERT_TRUE(AddOrder(*g, c.kind, c.code, c.owner, "Wait", "t", 1, 2, 3, 4, 5).Done);
        EXPECT_EQ(g->OrderList.back().substr(0, std::string(c.line).size()), c.line) << c.code;
    }
    // Texts can never shift a field or break a line of the orders file.
    g->OrderList.clear();
    // The bar and the CR LF are removed from both texts, so the text becomes abc and the
    // description Note: ab.
    AddOrder(*g, okEmpire, "PNOTE", 3, "Note: a|b", "a|b\r\nc");
    EXPECT_EQ(g->OrderList.back(), "0|0|0|3|PNOTE|0|0|0|0|0|abc|0|0|Note: ab");
    EXPECT_TRUE(g->OrdersModified);
}

TEST(OrderModel, PastTurnsRefuseChangesExceptWhileTheOrdersFileIsRead) {
    auto g = LoadFixture();
    AddOrder(*g, okSystem, "BLDFC", kBelelia, "Build Farm Facility", "Farm");
    g->IsCurrentTurn = false;
    g->OrdersModified = false;
    const size_t ledger = g->TheLedger.Count();
    // Add, delete and CanModifyOrders all refuse with the same message, and the list, the ledger
    // count and the modified flag stay as they were.
    for (const OrderResult& r : {AddOrder(*g, okSystem, "SWAIT", kBelelia, "Wait", "", 0, 0, 0, 5),
                                 DeleteOrder(*g, 0), CanModifyOrders(*g)}) {
        EXPECT_FALSE(r.Done);
        EXPECT_EQ(r.Message, "This isn't the current turn. You can't modify it.");
    }
    EXPECT_EQ(g->OrderList.size(), 1u);
    EXPECT_EQ(g->TheLedger.Count(), ledger);
    EXPECT_FALSE(g->OrdersModified);

    // Moving is not refused; the orders of a past turn are not written anyway.
    AddOrder(*g, okSystem, "SWAIT", kBelelia, "Wait", "", 0, 0, 0, 5);
    // The add is still refused, so the list keeps one order.
    EXPECT_EQ(g->OrderList.size(), 1u);
    // While the file is read, a past turn accepts new orders.
    g->LoadingOrders = true;
    EXPECT_TRUE(AddOrder(*g, okSystem, "SWAIT", kBelelia, "Wait", "", 0, 0, 0, 5).Done);
    EXPECT_TRUE(MoveOrder(*g, 1, 0));
}

// Ledger entries carry their order's position; they follow the order when the list changes, so
// deleting one order never takes another order's entries with it.
TEST(OrderModel, LedgerEntriesFollowTheirOrdersThroughDeletesAndMoves) {
    auto g = LoadFixture();
    AddOrder(*g, okSystem, "BLDFC", kDunokan, "Build Farm Facility", "Farm");         // 2 entries
    AddOrder(*g, okSystem, "SWAIT", kDunokan, "Wait Until Hour: 5", "", 0, 0, 0, 5);  // none
    AddOrder(*g, okSystem, "TRCOL", kBelelia, "Train 4 Colonists", "", 0, 0, 0, 4);   // 3 entries
    AddOrder(*g, okSystem, "BLDUN", kDunokan, "Build Runabout Unit", "Runabout");     // 1 entry
    ASSERT_EQ(EntriesOf(*g, 1), 2u);
    ASSERT_EQ(EntriesOf(*g, 3), 3u);
    ASSERT_EQ(EntriesOf(*g, 4), 1u);

    // Deleting the farm removes its 2 entries and shifts every later OrderRec down by one.
    ASSERT_TRUE(DeleteOrder(*g, 0).Done);
    EXPECT_EQ(EntriesOf(*g, 2), 3u);  // the training, now order 2
    EXPECT_EQ(EntriesOf(*g, 3), 1u);  // the unit purchase, now order 3
    EXPECT_EQ(EntriesOf(*g, 4), 0u);

    // The purchase moves from index 2 to 0 and its entry from 3 to 1; the training, pushed from
    // index 1 to 2, takes OrderRec 3.
    ASSERT_TRUE(MoveOrder(*g, 2, 0));  // unit purchase first
    EXPECT_EQ(FieldView(g->OrderList[0], 5), "BLDUN");
    EXPECT_EQ(EntriesOf(*g, 1), 1u);
    EXPECT_EQ(EntriesOf(*g, 3), 3u);
    ASSERT_TRUE(DeleteOrder(*g, 2).Done);  // the training
    EXPECT_EQ(EntriesOf(*g, 1), 1u);
    EXPECT_EQ(EntriesOf(*g, 3), 0u);

    // Outside the list: nothing happens, and it is no error.
    const OrderResult r = DeleteOrder(*g, 7);
    EXPECT_FALSE(r.Done);
    EXPECT_TRUE(r.Message.empty());
    EXPECT_FALSE(MoveOrder(*g, 0, 5));
    // A negative index is refused the same way.
    EXPECT_FALSE(MoveOrder(*g, -1, 0));
}

TEST(OrderModel, WindowItemsAreRenumberedLikeTheList) {
    // Items are bar-separated with the order index in the fifth field; the leading item, marked 1
    // instead of 2, stands for an order in progress and keeps index 0.
    auto items = [](std::initializer_list<int> indices) {
        std::vector<std::string> v{"1|0|0|0|0|In progress"};
        for (int i : indices) v.push_back("2|0|0|0|" + std::to_string(i) + "|Order " + std::to_string(i));
        return v;
    };
    auto indices = [](const std::vector<std::string>& v) {
        std::vector<int> out;
        for (const auto& s : v) out.push_back(ParseOrderItem(s).Index);
        return out;
    };
    // After deleting order 3 of 6 the items of 4 and 5 show 3 and 4, in every window.
    auto a = items({0, 1, 2, 4, 5});
    // Indices above 3 drop by one; lower ones stay.
    RenumberItemsAfterDelete(a, 3);
    EXPECT_EQ(indices(a), (std::vector<int>{0, 0, 1, 2, 3, 4}));
    // Dragging 5 onto 2: 2, 3 and 4 become 3, 4 and 5, the dragged item shows 2.
    auto b = items({0, 2, 3, 4, 5, 6});
    // Only the indices change, not the items' positions; 6 lies outside the moved range and stays.
    RenumberItemsAfterMove(b, 5, 2);
    EXPECT_EQ(indices(b), (std::vector<int>{0, 0, 3, 4, 5, 2, 6}));
    // And back down.
    RenumberItemsAfterMove(b, 2, 5);
    EXPECT_EQ(indices(b), (std::vector<int>{0, 0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ParseOrderItem(b[2]).Text, "Order 2");  // the text stays
}

TEST(OrderModel, ObserverHearsOfChangesButNotWhileTheFileIsRead) {
    auto g = LoadFixture();
    Recorder rec;
    g->OrderEvents = &rec;
    g->SelectSystem(kDunokan);
    AddOrder(*g, okSystem, "SWAIT", kDunokan, "Wait", "", 0, 0, 0, 5);
    AddOrder(*g, okSystem, "SWAIT", kDunokan, "Wait", "", 0, 0, 0, 6);
    MoveOrder(*g, 1, 0);
    DeleteOrder(*g, 0);
    g->LoadingOrders = true;
    // While LoadingOrders is set, the add is not announced, so the events end with the delete.
    AddOrder(*g, okSystem, "SWAIT", kDunokan, "Wait", "", 0, 0, 0, 7);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"added 0", "added 1", "moved 1>0", "deleted 0"}));
}

TEST(OrderModel, RenamingASystemChangesOnlyTheDescriptionsAimedAtIt) {
    auto g = LoadFixture();
    // A system named like a commodity: the transfer's commodity must stay what it is.
    g->SetSystemField(kBelelia, 6, "Food");
    AddOrder(*g, okSystem, "XFER", kDunokan, "Dunokan Transfer 5 Food to Food", "Food", 0, 0, 0, 5, kBelelia);
    AddOrder(*g, okSystem, "LINK", kCyrene, "Cyrene Link To Food", "", 0, 0, 0, 0, kBelelia);
    AddOrder(*g, okSystem, "XFER", kDunokan, "Dunokan Transfer 5 Food to Cyrene", "Food", 0, 0, 0, 5,
             kCyrene);
    AddOrder(*g, okSystem, "BLDFC", kBelelia, "Build Food Facility", "Farm", 0, 0, 0, 0, kBelelia);
    RenameOrderTargets(*g, kBelelia, "Food", "Bread");
    // Only the destination name changes; the commodity Food stays in both the text field and the
    // description.
    EXPECT_EQ(g->OrderList[0], "0|40|0|3|XFER|0|0|0|5|20|Food|0|0|Dunokan Transfer 5 Bread to Bread");
    EXPECT_EQ(GetField(g->OrderList[1], 14), "Cyrene Link To Bread");
    EXPECT_EQ(GetField(g->OrderList[2], 14), "Dunokan Transfer 5 Food to Cyrene");
    // A build order is left alone even with Belelia in Param5.
    EXPECT_EQ(GetField(g->OrderList[3], 14), "Build Food Facility");
}

TEST(OrderModel, TreatyRepliesAndPendingBuilds) {
    auto g = LoadFixture();
    // The proposals are added as if read from the file, and the modified flag is then cleared to
    // see whether ApplyTreatyReply sets it.
    g->LoadingOrders = true;
    AddOrder(*g, okEmpire, "REPLY", 3, "Peace Treaty Proposed By Kethari Dominion", "", 0, 0, 0, 4, 5);
    AddOrder(*g, okEmpire, "TECH", 3, "Invest 5 Credits in Technology Research", "", 0, 0, 0, 5);
    AddOrder(*g, okEmpire, "REPLY", 3, "Peace Treaty Proposed By Kethari Dominion", "", 0, 0, 0, 4, 5);
    g->LoadingOrders = false;
    g->OrdersModified = false;
    // The indices of the REPLY orders that have no answer yet.
    EXPECT_EQ(PendingTreatyProposals(*g), (std::vector<size_t>{0, 2}));
    EXPECT_FALSE(ApplyTreatyReply(*g, 1, 2));  // not a treaty order
    ASSERT_TRUE(ApplyTreatyReply(*g, 0, 2));
    // Answer 2 replaces Param4's 4, empties the text and rewrites the description as a rejection.
    EXPECT_EQ(g->OrderList[0], "0|0|0|3|REPLY|0|0|0|2|5||0|0|Reject Treaty with Kethari Dominion");
    EXPECT_TRUE(g->OrdersModified);
    EXPECT_EQ(PendingTreatyProposals(*g), (std::vector<size_t>{2}));

    // A farm ordered now and one in progress: two pending builds.
    AddOrder(*g, okSystem, "BLDFC", kBelelia, "Build Farm Facility", "Farm");
    AddOrder(*g, okSystem, "BLDFC", kCyrene, "Build Farm Facility", "Farm");
    g->InProgressOrders.push_back(
        "0|20|0|3|INPRG|0|0|0|0|0|x|0|0|Order In Progress: Build Facility Farm (5 Hrs Left)");
    // Belelia's new farm order and the in-progress line whose system field is 20, Belelia, both
    // count; Cyrene's farm order does not.
    EXPECT_EQ(PendingFacilityBuilds(*g, kBelelia, "Farm"), 2);
    EXPECT_EQ(PendingFacilityBuilds(*g, kBelelia, "University"), 0);
}
