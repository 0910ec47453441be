#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "OrdersFixture.h"
#include "game/Fields.h"
#include "orders/BankDraws.h"
#include "orders/LedgerBookings.h"
#include "orders/LedgerListing.h"
#include "orders/OrderModel.h"

using namespace ov;
using namespace ovtest;

namespace {

std::vector<std::string> Listing(GameState& g, int32_t sid, const std::string& commodity) {
    return UpdateLedgerFor(g, sid, 0, g.CommodityTypeID(commodity)).Lines;
}

// A ledger row: time and text in 50 characters, the amount and the running balance in 6 each.
std::string Row(const std::string& timeAndText, const std::string& amount, int balance) {
    std::string s = timeAndText;
    s.resize(50, ' ');
    return s + std::string(6 - amount.size(), ' ') + amount + PadLeftInt(balance, 6);
}

void System(GameState& g, const char* code, int32_t sid, const std::string& text, int p1 = 0, int p2 = 0,
            int p4 = 0, int p5 = 0) {
    ASSERT_TRUE(AddOrder(g, okSystem, code, sid, code, text, p1, p2, 0, p4, p5).Done);
}

}  // namespace

TEST(Ledger, AListingIsFixedWidthWithARunningBalance) {
    auto g = LoadFixture();
    System(*g, "BLDFC", kDunokan, "Commerce Center");
    const std::vector<std::string> want = {
        "*** Credits ***",
        "3105.00  Starting Balance                                  500",
        "3105.00  Commerce Center Facility Purchase          -200   300",
        "--------------------------------------------------------------",
        "Ending Credits Balance:                                    300",
    };
    const LedgerListing l = UpdateLedgerFor(*g, kDunokan, 0, g->Types.CTypeCredits);
    EXPECT_EQ(l.Lines, want);
    EXPECT_EQ(l.Title, "Credits Ledger for System Dunokan");
    EXPECT_EQ(l.Selected, 4);
    EXPECT_EQ(g->LedgerCommodity, g->Types.CTypeCredits);
    // Metals: the purchase's 100 with nothing in stock.
    EXPECT_EQ(Listing(*g, kDunokan, "Metals")[1],
              Row("3105.00  Commerce Center Facility Purchase", "-100", -100));
    // -1 lists the commodity last listed; no system or no commodity lists nothing.
    EXPECT_EQ(UpdateLedgerFor(*g, kDunokan, 0, -1).Lines[0], "*** Metals ***");
    EXPECT_TRUE(UpdateLedgerFor(*g, 0, 0, -1).Lines.empty());
    EXPECT_TRUE(UpdateLedgerFor(*g, kDunokan, 0, 0).Lines.empty());
    // Texts longer than the column are cut; names count characters, not bytes.
    EXPECT_EQ(FitText("Caf\xC3\xA9", 5), "Caf\xC3\xA9 ");
    EXPECT_EQ(FitText("Caf\xC3\xA9 au lait", 4), "Caf\xC3\xA9");
}

// 100 credits and two facilities of 80 at the same hour: one draw of 60 from the capital.
TEST(Ledger, TheBankLendsWhatAPurchaseLacks) {
    auto g = LoadFixture();
    System(*g, "BLDFC", kBelelia, "Farm");
    System(*g, "BLDFC", kBelelia, "Farm");
    EXPECT_EQ(Listing(*g, kBelelia, "Credits"),
              (std::vector<std::string>{"*** Credits ***", Row("3105.00  Starting Balance", "", 100),
                                        Row("3105.00  Farm Facility Purchase", "-80", 20),
                                        Row("3105.00  Farm Facility Purchase", "-80", -60),
                                        Row("3105.00  Credits from Orvanta", "60", 0), std::string(62, '-'),
                                        "Ending Credits Balance:                                      0"}));
    EXPECT_EQ(Listing(*g, kCapital, "Credits")[2], Row("3105.00  Credits to Belelia", "-60", 940));

    // Deleting the order that made the draw takes the draw away at once.
    ASSERT_TRUE(DeleteOrder(*g, 1).Done);
    EXPECT_EQ(Listing(*g, kCapital, "Credits")[2], std::string(62, '-'));
    EXPECT_EQ(Listing(*g, kBelelia, "Credits").back(),
              "Ending Credits Balance:                                     20");
}

TEST(Ledger, TransfersMoveAtMostWhatTheSourceHasAtTheStart) {
    struct Case {
        int amount;
        const char* debit;
    } cases[] = {{999, "Transfer All to Dunokan"}, {30, "Transfer to Dunokan"}};
    for (const Case& c : cases) {
        auto g = LoadFixture();
        System(*g, "XFER", kCyrene, "Credits", 0, 0, c.amount, kDunokan);  // Cyrene has 10
        EXPECT_EQ(Listing(*g, kCyrene, "Credits")[2], Row(std::string("3105.00  ") + c.debit, "-10", 0))
            << c.amount;
        // Ten apart: the credits arrive after 20 hours.
        EXPECT_EQ(Listing(*g, kDunokan, "Credits")[2], Row("3105.20  Transfer from Cyrene", "10", 510))
            << c.amount;
    }
    // A commodity that is not in the table books nothing.
    auto g = LoadFixture();
    const size_t before = g->TheLedger.Count();
    System(*g, "XFER", kCyrene, "Spice", 0, 0, 5, kDunokan);
    EXPECT_EQ(g->TheLedger.Count(), before);
}

// The listing sums the sources' balances in one pass over the ledger; it once asked
// LedgerBalance again for every transfer, and an orders file of 100,000 transfers took minutes.
TEST(Ledger, OnePassBalancesAreTheLedgerBalances) {
    auto g = LoadFixture();
    System(*g, "XFER", kCyrene, "Credits", 0, 0, 999, kDunokan);
    System(*g, "XFER", kCyrene, "Credits", 1, 0, 999, kDunokan);
    System(*g, "XFER", kBelelia, "Metals", 0, 0, 50, kCapital);
    System(*g, "BLDFC", kBelelia, "Farm");
    System(*g, "BLDFC", kBelelia, "Farm");
    System(*g, "TRCOL", kBelelia, "", 0, 0, 4);
    const Ledger& L = g->TheLedger;
    for (const char* commodity : {"Credits", "Metals", "Food", "Colonists"}) {
        const int32_t C = g->CommodityTypeID(commodity);
        for (int32_t hour : {g->StarDate - 1, g->StarDate, g->StarDate + 20, g->StarDate + 99}) {
            const auto sums = L.SystemBalances(hour, C);
            std::unordered_map<int32_t, int64_t> some{{kBelelia, 7}, {kDunokan, 0}, {99, 3}};
            L.SystemBalancesOf(hour, C, some);  // only these, each summed afresh
            EXPECT_EQ(some.size(), 3u);
            for (int32_t sid :
                 {int32_t{kCapital}, int32_t{kBelelia}, int32_t{kCyrene}, int32_t{kDunokan}, int32_t{99}}) {
                const auto it = sums.find(sid);
                EXPECT_EQ(it == sums.end() ? 0 : it->second, L.LedgerBalance(hour, sid, 0, C))
                    << commodity << " at " << hour << " in " << sid;
                if (some.contains(sid)) {
                    EXPECT_EQ(some[sid], L.LedgerBalance(hour, sid, 0, C)) << sid;
                }
            }
        }
    }
    // Each transfer is still held to what the source has at the start, not to what the
    // transfers before it left.
    const std::vector<std::string> dunokan = Listing(*g, kDunokan, "Credits");
    EXPECT_EQ(dunokan[2], Row("3105.20  Transfer from Cyrene", "10", 510));
    EXPECT_EQ(dunokan[3], Row("3105.20  Transfer from Cyrene", "10", 520));
}

TEST(Ledger, TrainingPaysAtOnceAndTheRecruitsComeLater) {
    auto g = LoadFixture();
    System(*g, "TRCOL", kBelelia, "", 0, 0, 4);
    EXPECT_EQ(Listing(*g, kBelelia, "Credits")[2], Row("3105.00  Train 4 Colonists", "-40", 60));
    EXPECT_EQ(Listing(*g, kBelelia, "Food")[2], Row("3105.00  Train 4 Colonists", "-40", 260));
    EXPECT_EQ(Listing(*g, kBelelia, "Colonists")[1], Row("3105.25  Train 4 Colonists", "4", 4));
    // Maximum: two per colonist school (3 at Belelia); none at a system without one.
    System(*g, "TRCOL", kBelelia, "", 0, 0, 999);
    EXPECT_EQ(Listing(*g, kBelelia, "Colonists")[2], Row("3105.25  Train 6 Colonists", "6", 10));
    System(*g, "TRSOL", kCyrene, "", 0, 0, 999);
    EXPECT_EQ(Listing(*g, kCyrene, "Soldiers")[1], Row("3105.25  Train 0 Soldiers", "0", 0));
    // Soldiers also cost metals.
    System(*g, "TRSOL", kBelelia, "", 0, 0, 2);
    EXPECT_EQ(Listing(*g, kBelelia, "Metals")[1], Row("3105.00  Train 2 Soldiers", "-10", -10));
}

TEST(Ledger, ModulesTrainingTradeAndResearchBookWhereTheyHappen) {
    auto g = LoadFixture();
    // The freighter buys shields where it will be after its move: Belelia.
    g->SelectUnit(kFreighter);
    AddOrder(*g, okUnit, "MOVE", kFreighter, "Move", "", 20, 0, 0, 5);
    AddOrder(*g, okUnit, "BLDMD", kFreighter, "Build Shields Module", "Shields");
    // The passenger aboard it reports to the runabout at Belelia: 2 universities train for 25.
    AddOrder(*g, okLeader, "RPTTO", kPassenger, "Report", "", 0, 0, 0, 0, kRunabout);
    AddOrder(*g, okLeader, "TRAIN", kPassenger, "Learn Diplomacy Skill for Oren", "Diplomacy");
    System(*g, "TRADE", kBelelia, "Metals+Food", 0, 0, 10, 19);
    AddOrder(*g, okEmpire, "TECH", 3, "Invest 70 Credits in Technology Research", "", 0, 0, 0, 70);
    const auto credits = Listing(*g, kBelelia, "Credits");
    EXPECT_EQ(credits[2], Row("3105.00  Shields Module Purchase", "-60", 40));
    EXPECT_EQ(credits[3], Row("3105.00  Diplomacy Skill Training", "-25", 15));
    EXPECT_EQ(Listing(*g, kBelelia, "Food")[2], Row("3105.25  Trade 10 Metals for 19 Food", "19", 319));
    EXPECT_EQ(Listing(*g, kCapital, "Credits")[2], Row("3105.00  Technology Research", "-70", 930));
    // A leader with no place at a system, or none with universities, pays nothing.
    AddOrder(*g, okLeader, "TRAIN", kGovernor, "x", "Diplomacy");  // Belelia: 25 more
    AddOrder(*g, okLeader, "RPTTO", kGovernor, "x", "", 40, 0, 0, 0, kDunokan);
    AddOrder(*g, okLeader, "TRAIN", kGovernor, "x", "Diplomacy");
    EXPECT_EQ(Listing(*g, kBelelia, "Credits")[4], Row("3105.00  Diplomacy Skill Training", "-25", -10));
    EXPECT_EQ(Listing(*g, kDunokan, "Credits").size(), 4u);  // no charge there
}

TEST(Ledger, CostAmounts) {
    struct Case {
        const char* text;
        const char* word;
        int32_t amount;
    } cases[] = {
        {"200 Credits, 100 Metals, 50 Hours", "Credits", 200},
        {"200 Credits, 100 Metals, 50 Hours", "Metals", 100},
        {"300 Credits, 1200 Metals", "Metals", 1200},
        {"80 Credits, 5 Food", "Food", 5},
        {"80 Credits", "Food", 0},
        {"Credits", "Credits", 0},
        {"", "Credits", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CostAmount(c.text, c.word), c.amount) << c.text << " / " << c.word;
}

TEST(Ledger, FreedSlotsAreReusedLowestFirst) {
    auto Post = [](int32_t amount) {
        LedgerPost p;
        p.Amount = amount;
        p.Action = laTrade;
        return p;
    };
    Ledger l;
    for (int i = 0; i < 4; ++i) l.PostLedgerEntry(Post(i), {});
    l.Free(2);
    l.Free(1);
    EXPECT_EQ(l.PostLedgerEntry(Post(7), {}), 1u);
    EXPECT_EQ(l.PostLedgerEntry(Post(8), {}), 2u);
    EXPECT_EQ(l.PostLedgerEntry(Post(9), {}), 4u);
}

namespace {

// The bank draws walked as the rule reads: every own system but the bank, every hour, every
// slot, the balance summed over the whole ledger each time.
void NaiveBankDraws(GameState& g, Ledger& L) {
    const int32_t bank = g.CapitalSID, credits = g.Types.CTypeCredits;
    L.FreeWhere([](const TLedgerRec& e) { return e.Action == laBankDraw; });
    for (const auto& s : g.Map.FSystems) {
        if (s->PointType == TPointType::ptNone || s->Player != g.PlayerNum || s->ID == bank) continue;
        for (int32_t H = g.StarDate; H <= g.StarDate + 99; ++H) {
            for (size_t i = 0; i < L.Count(); ++i) {
                const TLedgerRec& e = L[i];
                if (e.SrcSID != s->ID || e.StarDate != H || e.CTypeID != credits || e.Action < 2 ||
                    e.Action > 6)
                    continue;
                const int64_t B = L.LedgerBalance(H, s->ID, 0, credits);
                if (B >= 0) continue;
                LedgerPost p;
                p.StarDate = H, p.SrcSID = bank, p.DstSID = s->ID, p.OrderRec = -1;
                p.Amount = static_cast<int32_t>(-B), p.Action = laBankDraw, p.CTypeID = credits;
                L.PostLedgerEntry(p, [&](int32_t sid) { return g.GetSystemField(sid, 6); });
            }
        }
    }
}

}  // namespace

// The draws are computed per system from sorted movements; they must equal the plain walk.
TEST(Ledger, IndexedBankDrawsEqualThePlainWalk) {
    size_t draws = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        auto g = LoadFixture();
        std::mt19937 rnd(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
        const int32_t systems[] = {0, kCapital, kBelelia, kCyrene, kDunokan, kVexhold};
        for (int i = 0; i < 150; ++i) {
            LedgerPost p;
            p.StarDate = g->StarDate + pick(-5, 110);
            p.Action = pick(1, 11);
            p.CTypeID = pick(1, 3) == 1 ? 2 : 1;
            p.Amount = pick(0, 120);
            p.SrcSID = systems[pick(0, 5)];
            p.DstSID = systems[pick(0, 5)];
            p.Delay = pick(0, 30);
            g->PostLedgerEntry(p);
            if (pick(1, 10) == 1)
                g->TheLedger.Free(static_cast<size_t>(pick(0, static_cast<int>(g->TheLedger.Count()) - 1)));
        }
        Ledger plain = g->TheLedger;
        NaiveBankDraws(*g, plain);
        RefreshCreditDrawsFromGlobalBank(*g);
        ASSERT_EQ(g->TheLedger.Count(), plain.Count()) << seed;
        for (size_t i = 0; i < plain.Count(); ++i) {
            const TLedgerRec &a = g->TheLedger[i], &b = plain[i];
            draws += a.Action == laBankDraw;
            EXPECT_TRUE(a.Action == b.Action && a.Amount == b.Amount && a.StarDate == b.StarDate &&
                        a.SrcSID == b.SrcSID && a.DstSID == b.DstSID && a.Text1 == b.Text1 &&
                        a.Text2 == b.Text2)
                << "seed " << seed << " slot " << i;
        }
    }
    EXPECT_GT(draws, 20u);  // the cases do lend
}
