/*
 * Compares what the previous turn and its orders forecast with the turn that came.
 * EndOfTurnBalances sums the ledger entries of the turn window into end balances keyed by system
 * and commodity. Stocks adds the previous production to those balances and checks them against the
 * new stockpiles of each system owned in both turns, plus an empire-wide credits total. Units
 * checks where each live own unit was to end against where it now is. CheckForecast runs both
 * checks and sorts the differences by kind, with the largest first.
 */
#include "changes/ForecastCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "changes/ChangeTexts.h"
#include "game/Fields.h"
#include "orders/OrderBook.h"
#include "orders/OrderLine.h"
#include "orders/Trips.h"

namespace ov {

// The key is picked by the enum's numeric value, so the order of kKeys must follow the order of
// ForecastKind.
const char* ForecastKindKey(ForecastKind k) {
    static const char* const kKeys[] = {"credits", "stock", "unit"};
    return kKeys[static_cast<int>(k)];
}

std::unordered_map<int64_t, int64_t> EndOfTurnBalances(const OrderBook& g) {
    const Ledger& L = g.TheLedger;
    // Only entries whose dates fall from the turn's star date to 99 after it count, taken at the
    // source by StarDate and at the destination by EndStarDate.
    const int32_t now = g.StarDate, last = now + 99;
    // The balances at the start of the turn of the commodities that transfers move, asked once
    // per commodity.
    std::unordered_map<int32_t, std::unordered_map<int32_t, int64_t>> atStart;
    // Each commodity's start balances are fetched from the ledger once and then reused. A missing
    // or negative balance counts as 0.
    auto sourceBalance = [&](int32_t sid, int32_t c) {
        auto it = atStart.find(c);
        if (it == atStart.end()) it = atStart.emplace(c, L.SystemBalances(now, c)).first;
        const auto b = it->second.find(sid);
        return std::max<int64_t>(0, b == it->second.end() ? 0 : b->second);
    };
    std::unordered_map<int64_t, int64_t> end;
    for (const TLedgerRec& e : L.Entries()) {
        if (e.Action == laFree) continue;
        if (e.SrcSID > 0 && e.StarDate >= now && e.StarDate <= last) {
            // A transfer takes what its source held at the start, capped by MaxAmount; every other
            // entry takes its own Amount under the same cap. For example, a transfer with
            // MaxAmount 50 from a source holding 30 subtracts 30.
            const int64_t A = e.Action == laTransfer ? sourceBalance(e.SrcSID, e.CTypeID) : e.Amount;
            end[BalanceKey(e.SrcSID, e.CTypeID)] -= std::min<int64_t>(e.MaxAmount, A);
        }
        if (e.DstSID > 0 && e.EndStarDate >= now && e.EndStarDate <= last) {
            // Starting balances, training, bank draws and entries without a source add their own
            // Amount. Any other entry adds what its source held at the start, capped by MaxAmount.
            const bool ownAmount = e.Action == laStartingBalance || e.Action == laTraining ||
                                   e.Action == laBankDraw || e.SrcSID <= 0;
            const int64_t A = ownAmount ? e.Amount : sourceBalance(e.SrcSID, e.CTypeID);
            end[BalanceKey(e.DstSID, e.CTypeID)] += std::min<int64_t>(e.MaxAmount, A);
        }
    }
    return end;
}

namespace {

// A type id of 0 never matches, so a commodity type the turn lacks is not treated as raw. Raw
// resources are left out of the stock check.
bool RawResource(const TurnData& g, int32_t c) {
    const TypeIds& t = g.Types;
    return c != 0 &&
           (c == t.CTypePopulation || c == t.CTypeIron || c == t.CTypeTilium || c == t.CTypeAgriculture);
}

// "340 Metals were forecast, 290 came: 50 fewer".
std::string Amounts(double forecast, double actual, const std::string& commodity) {
    // For example, forecast 340 and actual 290 give d = -50, which reads as "50 fewer".
    const double d = actual - forecast;
    return NumberText(forecast) + " " + commodity + " were forecast, " + NumberText(actual) +
           " came: " + NumberText(std::fabs(d)) + (d < 0 ? " fewer" : " more");
}

void Stocks(const OrderBook& was, const TurnData& now, ForecastDifferences& out) {
    const int32_t me = was.PlayerNum;
    // Systems own in both turns, in the previous report's order.
    std::vector<int32_t> own;
    std::unordered_set<int32_t> ownSet;
    for (size_t i = 0; i < was.SystemList.size(); ++i) {
        const SplitLine f(was.SystemList[i]);
        const int32_t sid = f.Int(sfSystemID);
        // Skips systems owned by others, and any later line that repeats an id already seen,
        // because Find returns the first line with that id.
        if (f.Int(sfOwner) != me || was.SystemList.Find(sid) != static_cast<int>(i)) continue;
        const int j = now.SystemList.Find(sid);
        if (j < 0 || IntField(now.SystemList[static_cast<size_t>(j)], sfOwner) != me) continue;
        own.push_back(sid);
        ownSet.insert(sid);
    }
    if (own.empty()) return;

    // What was forecast and what came, per system and commodity, in the order first named.
    std::unordered_map<int64_t, double> forecast, came;
    std::unordered_map<int32_t, std::vector<int32_t>> commodities;
    // Registers a commodity for an own, non-raw system in first-seen order and reports whether it
    // counts. The registered list decides which pairs are checked.
    auto name = [&](int32_t sid, int32_t c) {
        if (!ownSet.count(sid) || RawResource(was, c)) return false;
        auto& v = commodities[sid];
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
        return true;
    };
    for (const auto& [key, balance] : EndOfTurnBalances(was)) {
        // A balance key holds the system id in its high 32 bits and the commodity id in its low 32
        // bits.
        const auto sid = static_cast<int32_t>(key >> 32);
        const auto c = static_cast<int32_t>(key & 0xffffffff);
        if (name(sid, c)) forecast[key] += static_cast<double>(balance);
    }
    for (std::string_view l : was.StockpileList) {
        const SplitLine f(l);
        // Last turn's stockpiles are only registered here. A commodity with no balance or
        // production entry is still checked, against a forecast of 0.
        name(f.Int(spfSystemID), f.Int(spfCTypeID));
    }
    for (std::string_view l : was.ProductionList) {
        const SplitLine f(l);
        const int32_t sid = f.Int(prfSystemID), c = f.Int(prfCTypeID), amount = f.Int(prfAmount);
        if (amount > 0 && name(sid, c)) forecast[BalanceKey(sid, c)] += amount;
    }
    for (std::string_view l : now.StockpileList) {
        const SplitLine f(l);
        const int32_t sid = f.Int(spfSystemID), c = f.Int(spfCTypeID);
        if (name(sid, c)) came[BalanceKey(sid, c)] += ToFloat(f[spfAmount]);
    }
    // The ledger's balances are keyed by id in an unordered map: the commodities of a system are
    // put in id order, so that the list reads the same every time.
    const int32_t credits = was.Types.CTypeCredits;
    double creditsForecast = 0, creditsCame = 0;
    for (const int32_t sid : own) {
        auto it = commodities.find(sid);
        if (it == commodities.end()) continue;
        std::sort(it->second.begin(), it->second.end());
        const std::string sysName = now.GetSystemField(sid, sfName);
        for (const int32_t c : it->second) {
            const int64_t key = BalanceKey(sid, c);
            const double f = forecast.count(key) ? forecast[key] : 0;
            // The actual amount is rounded half to even, so 12.5 becomes 12, and an exact
            // comparison with the whole-number forecast then makes sense.
            const double a = came.count(key) ? static_cast<double>(RoundHalfEven(came[key])) : 0;
            ++out.StocksChecked;
            // Credits are also summed over all own systems for the empire-wide row, whether or not
            // a single system's credits differ.
            if (c == credits && credits != 0) {
                creditsForecast += f;
                creditsCame += a;
            }
            if (f == a) continue;
            ForecastDifference& d = out.Items.emplace_back();
            d.Kind = ForecastKind::Stock;
            d.Object = ChangedObject::System;
            d.Id = sid;
            d.Name = sysName;
            d.CTypeID = c;
            d.Commodity = CommodityText(was, c);
            d.Forecast = f;
            d.Actual = a;
            d.Size = std::fabs(a - f);
            d.Text = sysName + ": " + Amounts(f, a, d.Commodity);
        }
    }
    if (credits != 0 && creditsForecast != creditsCame) {
        ForecastDifference& d = out.Items.emplace_back();
        d.Kind = ForecastKind::Credits;
        d.Object = ChangedObject::Empire;
        d.Id = me;
        d.Name = was.GetPlayerField(me, pfEmpireName);
        d.CTypeID = credits;
        d.Commodity = CommodityText(was, credits);
        d.Forecast = creditsForecast;
        d.Actual = creditsCame;
        d.Size = std::fabs(creditsCame - creditsForecast);
        d.Text = "All systems: " + Amounts(creditsForecast, creditsCame, d.Commodity);
    }
}

void Units(const OrderBook& was, const TurnData& now, ForecastDifferences& out) {
    const int32_t me = was.PlayerNum;
    std::unordered_set<int32_t> moving;
    for (const std::string& l : was.OrderList)
        if (IsMoveOrJump(CodeOfLine(l))) moving.insert(IntField(l, ofUnitID));
    for (size_t i = 0; i < was.UnitList.size(); ++i) {
        std::string_view l = was.UnitList[i];
        const SplitLine f(l);
        const int32_t uid = f.Int(ufUnitID);
        // Counts only own units that are alive (hits above 0), and only the first line of each
        // unit id.
        if (f.Int(ufOwner) != me || f.Int(ufHits) <= 0 || was.UnitList.Find(uid) != static_cast<int>(i))
            continue;
        ++out.UnitsChecked;
        const Place3 start{f.Int(ufXLoc), f.Int(ufYLoc), f.Int(ufZLoc)};
        const bool moves = moving.count(uid) > 0;
        // Only units that have a move or jump order get a projected place; every other unit is
        // expected to stay where it started.
        const Place3 to = moves ? ProjectedUnitLoc(was, uid, -1) : start;
        const int j = now.UnitList.Find(uid);
        const bool gone = j < 0 || IntField(now.UnitList[static_cast<size_t>(j)], ufHits) <= 0;
        Place3 at{};
        double dist = 0;
        if (!gone) {
            const SplitLine n(now.UnitList[static_cast<size_t>(j)]);
            at = {n.Int(ufXLoc), n.Int(ufYLoc), n.Int(ufZLoc)};
            dist = Distance3D(to[0], to[1], to[2], at[0], at[1], at[2]);
            // A unit found exactly where it was expected adds no item.
            if (dist == 0) continue;
        }
        ForecastDifference& d = out.Items.emplace_back();
        d.Kind = ForecastKind::UnitPlace;
        d.Object = ChangedObject::Unit;
        d.Id = uid;
        d.Name = std::string(f[ufName]);
        d.ForecastPlace = to;
        d.ForecastPlaceName = PlaceName(was, to);
        d.ActualPlace = at;
        d.Gone = gone;
        d.Actual = dist;
        // A unit that is gone gets an infinite size, so the descending sort puts it before every
        // unit that merely drifted.
        d.Size = gone ? std::numeric_limits<double>::infinity() : dist;
        d.Text = d.Name + (moves ? " was to be at " : " was to stay at ") + d.ForecastPlaceName +
                 (gone ? "; it is gone" : "; it is " + DistanceText(dist) + " away from it");
    }
}

}  // namespace

ForecastDifferences CheckForecast(const OrderBook& previousWithOrders, const TurnData& now) {
    ForecastDifferences out;
    Stocks(previousWithOrders, now, out);
    Units(previousWithOrders, now, out);
    // Within each kind the larger differences come first. Items of equal size keep the order in
    // which they were added, so the list reads the same every time.
    std::stable_sort(out.Items.begin(), out.Items.end(),
                     [](const ForecastDifference& a, const ForecastDifference& b) {
                         if (a.Kind != b.Kind) return a.Kind < b.Kind;
                         return a.Size > b.Size;
                     });
    return out;
}

}  // namespace ov
