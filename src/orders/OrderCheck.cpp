/*
 * Checks a loaded turn's orders before they are sent and reports each problem as an OrderFinding.
 * CheckOrders builds a Checker, whose Run makes nine passes over the OrderBook: closed turn,
 * missing owners or targets, ledger balances, transfers, trades, ship trips, leader times, name
 * conflicts and open items. Each pass appends findings through Add, and Run then sorts them.
 * ShipHold replays one ship's orders against its cargo and fuel, with amounts that cannot be known
 * kept as empty optionals. FindingsText and FindingsJson turn the findings into tab-separated text
 * or JSON.
 */
#include "orders/OrderCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <unordered_map>

#include "game/Fields.h"
#include "game/RecordFields.h"
#include "orders/Ledger.h"
#include "orders/OrderCodes.h"
#include "orders/OrderModel.h"
#include "orders/Trips.h"

namespace ov {

namespace {

// The hours of a turn: orders that end later run into the next one.
constexpr int32_t kTurnHours = 100;

std::string Num(double v) {
    return Fixed2(v);
}

// Load and Unld are the codes that the checker and ShipHold both treat as cargo moves.
bool IsCargoOrder(OrderCode c) {
    return c == OrderCode::Load || c == OrderCode::Unld;
}

// Holds references to the book and the options, so both must outlive the Checker; CheckOrders only
// uses it as a temporary.
class Checker {
  public:
    Checker(const OrderBook& g, const OrderCheckOptions& o) : g_(g), o_(o) {}

    // The passes run in a fixed order, and the sort is stable, so findings with the same severity
    // and order index keep this pass order.
    std::vector<OrderFinding> Run() {
        Closed();
        Gone();
        Balances();
        Transfers();
        Trades();
        UnitTrips();
        LeaderTimes();
        Conflicts();
        Unanswered();
        // Errors come before warnings, then findings go by ascending OrderIndex. Empire-wide
        // findings with index -1 therefore lead their severity group.
        std::stable_sort(out_.begin(), out_.end(), [](const OrderFinding& a, const OrderFinding& b) {
            if (a.Severity != b.Severity) return a.Severity == CheckSeverity::Error;
            return a.OrderIndex < b.OrderIndex;
        });
        // Moves the findings out, so Run is meant to be called once per Checker.
        return std::move(out_);
    }

  private:
    const OrderBook& g_;
    const OrderCheckOptions& o_;
    std::vector<OrderFinding> out_;

    // An id below 1 counts as absent without a lookup; a negative Find result counts as not in the
    // report.
    bool HasSystem(int32_t sid) const { return sid >= 1 && g_.SystemList.Find(sid) >= 0; }
    bool HasUnit(int32_t uid) const { return uid >= 1 && g_.UnitList.Find(uid) >= 0; }
    bool HasLeader(int32_t lid) const { return lid >= 1 && g_.LeaderList.Find(lid) >= 0; }
    bool OwnSystem(int32_t sid) const {
        return HasSystem(sid) && ToInt(g_.GetSystemField(sid, sfOwner)) == g_.PlayerNum;
    }

    // Falls back to "#<id>" so an unnamed object still gets a label, e.g. "#12" for system 12.
    std::string SystemName(int32_t sid) const {
        const std::string n = g_.GetSystemField(sid, sfName);
        return n.empty() ? "#" + std::to_string(sid) : n;
    }
    std::string UnitName(int32_t uid) const {
        const std::string n = g_.GetUnitField(uid, ufName);
        return n.empty() ? "#" + std::to_string(uid) : n;
    }
    std::string LeaderName(int32_t lid) const {
        const std::string n = g_.GetLeaderField(lid, lfName);
        return n.empty() ? "#" + std::to_string(lid) : n;
    }

    // Adds a label to the finding by owner kind, and copies the order's description only when
    // index falls inside OrderList. The returned reference stays valid only until the next
    // push_back.
    OrderFinding& Add(CheckSeverity s, CheckKind k, OrderOwnerKind kind, int32_t id, int32_t index,
                      std::string text) {
        OrderFinding f;
        f.Severity = s;
        f.Kind = k;
        f.ObjectKind = kind;
        f.ObjectID = id;
        switch (kind) {
            case okSystem:
                f.Object = "System " + SystemName(id);
                break;
            case okUnit:
                f.Object = "Ship " + UnitName(id);
                break;
            case okLeader:
                f.Object = "Leader " + LeaderName(id);
                break;
            case okEmpire:
                f.Object = "Empire";
                break;
        }
        f.OrderIndex = index;
        if (index >= 0 && static_cast<size_t>(index) < g_.OrderList.size())
            f.Order = GetField(g_.OrderList[static_cast<size_t>(index)], ofDescription);
        f.Text = std::move(text);
        out_.push_back(std::move(f));
        return out_.back();
    }

    // Who gives order line i.
    static std::pair<OrderOwnerKind, int32_t> OwnerOf(std::string_view l) {
        // The unit id wins over the system id, which wins over the leader id. A line with none of
        // them belongs to the empire, with id 0.
        if (const int32_t u = IntField(l, ofUnitID); u >= 1) return {okUnit, u};
        if (const int32_t s = IntField(l, ofSystemID); s >= 1) return {okSystem, s};
        if (const int32_t d = IntField(l, ofLeaderID); d >= 1) return {okLeader, d};
        return {okEmpire, 0};
    }

    // Each condition gives its own empire-wide error, not tied to any order (index -1).
    void Closed() {
        if (!g_.IsCurrentTurn && g_.OrdersModified)
            Add(CheckSeverity::Error, CheckKind::Closed, okEmpire, 0, -1,
                "The orders were changed on a past turn: they are not saved and cannot be sent.");
        if (o_.MailboxClosed)
            Add(CheckSeverity::Error, CheckKind::Closed, okEmpire, 0, -1,
                "The turn mailbox has closed the orders for this turn: they can no longer be sent.");
    }

    // First checks that the giver of each order is in the report, then checks that the order's
    // Param5 target exists, the way the code table's Target says to read it.
    void Gone() {
        for (size_t i = 0; i < g_.OrderList.size(); ++i) {
            const std::string& l = g_.OrderList[i];
            const auto [kind, id] = OwnerOf(l);
            const auto at = static_cast<int32_t>(i);
            const bool ownerThere = kind == okUnit     ? HasUnit(id)
                                    : kind == okSystem ? HasSystem(id)
                                    : kind == okLeader ? HasLeader(id)
                                                       : true;
            if (!ownerThere) {
                // Indexed by the OrderOwnerKind value, so the entries must follow that enum's
                // numbering; empire orders never reach here because ownerThere is true for them.
                static const char* const kWords[] = {"", "", "system", "ship", "leader"};
                Add(CheckSeverity::Error, CheckKind::Gone, kind, id, at,
                    std::string("This turn's report has no ") + kWords[kind] + " " + std::to_string(id) +
                        ": the orders file may be from another turn.");
                // A missing owner gives one finding, and its target is not checked.
                continue;
            }
            const OrderCodeRow* row = FindOrderCode(kind, CodeOfLine(l));
            // Codes that have no row in the table get no target check.
            if (!row) continue;
            const int32_t p5 = IntField(l, ofParam5);
            std::string missing;
            switch (row->Target) {
                case OrderTarget::None:
                    break;
                case OrderTarget::System:
                    if (!HasSystem(p5)) missing = "system " + std::to_string(p5);
                    break;
                // A Param5 below 1 means no ship was chosen, so only a set but unknown ship is
                // reported.
                case OrderTarget::UnitWhenSet:
                    if (p5 >= 1 && !HasUnit(p5)) missing = "ship " + std::to_string(p5);
                    break;
                case OrderTarget::SystemOrUnitByPlace: {
                    // A nonzero Param1, Param2 or Param3 marks the target as a system. If all
                    // three are 0 and Param5 is 7, the check looks for ship 7.
                    const bool system = IntField(l, ofParam1) != 0 || IntField(l, ofParam2) != 0 ||
                                        IntField(l, ofParam3) != 0;
                    if (system ? !HasSystem(p5) : !HasUnit(p5))
                        missing = (system ? "system " : "ship ") + std::to_string(p5);
                    break;
                }
                case OrderTarget::PlayerWhenSet:
                    if (p5 >= 1 && g_.PlayerList.Find(p5) < 0) missing = "player " + std::to_string(p5);
                    break;
            }
            if (!missing.empty())
                Add(CheckSeverity::Error, CheckKind::Gone, kind, id, at,
                    "The order is aimed at " + missing + ", which this turn's report does not have.");
        }
    }

    // Credits and goods of every own system, hour by hour, as the ledger forecasts them after
    // the bank draws (transfers aside, as the ledger's balances count them).
    void Balances() {
        // One signed change to a system's commodity at hour At; Ref is the ledger's order record,
        // 1-based, and 0 or less when no order caused it.
        struct Step {
            int32_t At;
            int64_t Delta;
            int32_t Ref;
        };
        // The turn covers hours StarDate to StarDate+99; entries after that belong to the next
        // turn.
        const int32_t first = g_.StarDate, last = g_.StarDate + kTurnHours - 1;
        // Caches OwnSystem per system id, since ledger entries repeat the same systems.
        std::unordered_map<int32_t, bool> own;
        auto isOwn = [&](int32_t sid) {
            auto it = own.find(sid);
            if (it == own.end()) it = own.emplace(sid, OwnSystem(sid)).first;
            return it->second;
        };
        std::map<std::pair<int32_t, int32_t>, std::vector<Step>> steps;
        for (const TLedgerRec& e : g_.TheLedger.Entries()) {
            // Free entries and transfers are left out, and so are entries past the turn's end.
            if (e.Action == laFree || e.Action == laTransfer || e.StarDate > last) continue;
            // A move within one system changes no balance.
            if (e.SrcSID == e.DstSID) continue;
            // The source of an entry is debited and the destination credited, each only if it is
            // an own system; the series are keyed by system and commodity type.
            if (e.SrcSID > 0 && isOwn(e.SrcSID))
                steps[{e.SrcSID, e.CTypeID}].push_back({e.StarDate, -int64_t{e.Amount}, e.OrderRec});
            if (e.DstSID > 0 && isOwn(e.DstSID))
                steps[{e.DstSID, e.CTypeID}].push_back({e.StarDate, e.Amount, e.OrderRec});
        }
        for (auto& [key, list] : steps) {
            // Entries of one hour are summed before the balance is checked, so a credit in the
            // same hour covers a debit. For example, -50 and +80 at hour 5 from 0 leave 30 and no
            // finding.
            std::stable_sort(list.begin(), list.end(),
                             [](const Step& a, const Step& b) { return a.At < b.At; });
            // The balance starts at 0, so everything the system holds has to come in through
            // ledger entries.
            int64_t balance = 0, lowest = 0;
            int32_t below = -1, lowestAt = 0, ref = -1;
            for (size_t i = 0; i < list.size();) {
                const int32_t hour = list[i].At;
                for (; i < list.size() && list[i].At == hour; ++i) {
                    balance += list[i].Delta;
                    // Until the balance first drops below zero, keeps the highest order record
                    // among the debits, including those of that hour. That order is the one the
                    // finding points at.
                    if (below < 0 && list[i].Delta < 0 && list[i].Ref > 0) ref = std::max(ref, list[i].Ref);
                }
                if (balance < 0 && below < 0) below = hour;
                // lowest starts at 0, so only negative balances are recorded. A low of -40 at turn
                // hour 12 reads "40 short at the lowest (-40 at hour 12)".
                if (balance < lowest) lowest = balance, lowestAt = hour;
            }
            if (below < 0) continue;
            // Turns absolute dates into hours of the turn, clamped to 0 for entries dated before
            // StarDate.
            const auto hourOf = [first](int32_t at) { return std::to_string(std::max(0, at - first)); };
            const std::string what = g_.CommodityName(key.second).empty()
                                         ? "Commodity " + std::to_string(key.second)
                                         : g_.CommodityName(key.second);
            std::string text = what + " goes below zero from hour " + hourOf(below) +
                               " of the turn: " + std::to_string(-lowest) + " short at the lowest (" +
                               std::to_string(lowest) + " at hour " + hourOf(lowestAt) + ")";
            // When no debit of the system's own carries an order record, the shortfall comes only
            // from bank draws, and the finding has order index -1.
            if (ref < 1) text += ", after the bank's draws for other systems";
            // The 1-based order record becomes a 0-based OrderList index.
            Add(CheckSeverity::Error, CheckKind::Balance, okSystem, key.first, ref >= 1 ? ref - 1 : -1,
                text + ".");
        }
    }

    void Transfers() {
        for (size_t i = 0; i < g_.OrderList.size(); ++i) {
            const std::string& l = g_.OrderList[i];
            // Only transfer lines are looked at, matched on their code text.
            if (FieldView(l, ofCode) != CodeText(OrderCode::Xfer)) continue;
            const int32_t sid = IntField(l, ofSystemID), dest = IntField(l, ofParam5);
            const TLoc3D* from = g_.Map.FindSystemObj(sid);
            const TLoc3D* to = g_.Map.FindSystemObj(dest);
            // A transfer whose end has no map position is skipped without a finding.
            if (!from || !to) continue;
            const auto at = static_cast<int32_t>(i);
            const int32_t range = GetTransportRange(g_, sid);
            // A range of 0 or less is reported as having no working hub, and no distance check
            // follows.
            if (range <= 0) {
                Add(CheckSeverity::Error, CheckKind::Transfer, okSystem, sid, at,
                    SystemName(sid) + " has no working transport hub to send this transfer.");
                continue;
            }
            const double d = Distance3D(from->X, from->Y, from->Z, to->X, to->Y, to->Z);
            if (d > range)
                Add(CheckSeverity::Error, CheckKind::Transfer, okSystem, sid, at,
                    SystemName(dest) + " is " + Num(d) + " away, beyond the transport range of " +
                        std::to_string(range) + " from " + SystemName(sid) + ".");
        }
    }

    // Along each ship's orders: its fuel and cargo space, what it unloads, its speed, and
    // whether its orders end within the turn.
    void UnitTrips() {
        // Starts each ship at its report state. Each check below sees the ship as it is before the
        // current order, and Take then applies that order.
        std::unordered_map<int32_t, ShipHold> holds = ShipHold::AllAtStart(g_);
        // Each map limits its kind of finding to one per ship; speed has no such map, so every
        // move that is too fast is reported.
        std::unordered_map<int32_t, bool> fuelDone, cargoDone, timeDone;
        for (size_t i = 0; i < g_.OrderList.size(); ++i) {
            const std::string& l = g_.OrderList[i];
            const int32_t uid = IntField(l, ofUnitID);
            const auto hold = holds.find(uid);
            // Lines without a ship, or with a ship the report lacks, are skipped.
            if (uid < 1 || !HasUnit(uid) || hold == holds.end()) continue;
            ShipHold& ship = hold->second;
            const auto at = static_cast<int32_t>(i);
            const OrderCode c = CodeOfLine(l);
            if (IsCargoOrder(c) && !cargoDone[uid]) {
                if (std::string text = CargoProblem(ship, l, c); !text.empty()) {
                    cargoDone[uid] = true;
                    Add(CheckSeverity::Error, CheckKind::Cargo, okUnit, uid, at, std::move(text));
                }
            }
            if (IsMoveOrJump(c) && !fuelDone[uid]) {
                const double need = ToFloat(FieldView(l, ofLegFuel));
                const std::optional<double> carried = ship.Fuel();
                // The 0.005 margin absorbs two-decimal rounding: a need of 3.004 against 3.0
                // carried passes, 3.01 fails. Unknown fuel and alien ship types are never
                // reported.
                if (carried && need > *carried + 0.005 &&
                    !FuelRules::ForType(g_.UnitTypeName(uid)).AlienShip) {
                    fuelDone[uid] = true;
                    Add(CheckSeverity::Error, CheckKind::Fuel, okUnit, uid, at,
                        std::string(c == OrderCode::Jump ? "The jump" : "The move") + " needs " + Num(need) +
                            " fuel, but the ship will carry only " + Num(std::max(0.0, *carried)) + " then.");
                }
            }
            if (c == OrderCode::Move) {
                const int32_t speed = IntField(l, ofParam4);
                // The maximum speed is floored at 1, so a ship whose maximum reads 0 still allows
                // speed 1.
                const int32_t most = std::max(1, ToInt(g_.GetUnitField(uid, ufMaxSpeed), 1));
                if (speed > most)
                    Add(CheckSeverity::Error, CheckKind::Speed, okUnit, uid, at,
                        "Speed " + std::to_string(speed) + " is above the ship's maximum speed of " +
                            std::to_string(most) + ".");
            }
            // Applied after the checks so the next order of this ship sees its effects.
            ship.Take(l);
            // A leg may run on into the next turn; an order that starts after the turn's end
            // is queued past it.
            const double start = ToFloat(FieldView(l, ofTotalHours)) - ToFloat(FieldView(l, ofLegHours));
            if (start >= kTurnHours - 0.005 && !timeDone[uid]) {
                timeDone[uid] = true;
                Add(CheckSeverity::Warning, CheckKind::Time, okUnit, uid, at,
                    "The order starts at hour " + Num(start) + ", after the end of the turn (hour " +
                        std::to_string(kTurnHours) + "): it waits for the next turn.");
            }
        }
    }

    // A load beyond the ship's free space, or an unload of more than it carries, with the
    // numbers; "" when the order fits (or its amounts are not known).
    static std::string CargoProblem(const ShipHold& ship, std::string_view l, OrderCode c) {
        const int32_t amount = IntField(l, ofParam4);
        // Amounts of 0 or less, 999 (all) and "all except" orders have no fixed amount, so they
        // are not checked.
        if (amount <= 0 || amount == kAllAmount || IntField(l, ofParam2) == kAllExcept) return {};
        const std::string commodity = GetField(l, ofText);
        if (c == OrderCode::Load) {
            // Computed in 64 bits so large amounts cannot overflow; 20 Colonists need 200 spaces.
            const int64_t need = int64_t{amount} * CargoSpacesPerItem(commodity);
            const std::optional<int64_t> free = ship.FreeSpace();
            // Unknown free space never gives a finding.
            if (!free || need <= *free) return {};
            return "The load needs " + std::to_string(need) + " cargo spaces for " + std::to_string(amount) +
                   " " + commodity + ", but the ship will have only " +
                   std::to_string(std::max<int64_t>(0, *free)) + " free then.";
        }
        // The unload branch uses Carried, which is 0 for goods the ship does not list and empty
        // when the amount is unknown.
        const std::optional<double> carried = ship.Carried(commodity);
        if (!carried || amount <= *carried + 0.005) return {};
        return "The unload takes " + std::to_string(amount) + " " + commodity +
               ", but the ship will carry only " + AmountText(std::max(0.0, *carried)) + " then.";
    }

    // The trades of each system within its trade limit.
    void Trades() {
        // Running total of offers per system; done stops a system after its first excess, so later
        // trades of that system are not checked.
        std::unordered_map<int32_t, int64_t> offered;
        std::unordered_map<int32_t, bool> done;
        for (size_t i = 0; i < g_.OrderList.size(); ++i) {
            const std::string& l = g_.OrderList[i];
            if (CodeOfLine(l) != OrderCode::Trade) continue;
            const int32_t sid = IntField(l, ofSystemID), amount = IntField(l, ofParam4);
            if (!HasSystem(sid) || amount <= 0 || done[sid]) continue;
            const int32_t most = TradeMaximum(g_, sid);
            // 999 offers the most the system may.
            const int64_t offer = amount == kAllAmount ? most : amount;
            int64_t& total = offered[sid];
            total += offer;
            // Trades stay silent while the running total is within the limit.
            if (total <= most) continue;
            done[sid] = true;
            const std::string_view commodities = FieldView(l, ofText);
            // Only the first commodity, before any '+', is named in the text.
            const std::string what(commodities.substr(0, commodities.find('+')));
            std::string text = "Trades " + std::to_string(offer) + " " + what;
            // When the total equals this offer, this trade alone is over the limit. With a limit
            // of 75, trades of 50 and then 40 report the second one, "which brings ... to 90".
            if (total == offer) {
                text += ", beyond " + SystemName(sid) + "'s ";
            } else {
                text += ", which brings " + SystemName(sid) + "'s trades to " + std::to_string(total);
                text += ", beyond its ";
            }
            text += "trade limit of " + std::to_string(most);
            // The wording repeats the formula used in TradeMaximum, so the two must change
            // together.
            text += " a turn (25 for each working commerce center and transport hub, and 50).";
            Add(CheckSeverity::Error, CheckKind::Trade, okSystem, sid, static_cast<int32_t>(i),
                std::move(text));
        }
    }

    // Adds up the hours of each leader's own orders. An order is flagged when the leader's earlier
    // orders already reach hour 100.
    void LeaderTimes() {
        std::unordered_map<int32_t, std::pair<double, bool>> hours;
        for (size_t i = 0; i < g_.OrderList.size(); ++i) {
            const std::string& l = g_.OrderList[i];
            const int32_t lid = IntField(l, ofLeaderID);
            // Only lines that name a leader and no ship or system count as the leader's own
            // orders.
            if (lid < 1 || IntField(l, ofUnitID) >= 1 || IntField(l, ofSystemID) >= 1 || !HasLeader(lid))
                continue;
            const OrderCode c = CodeOfLine(l);
            auto& [total, done] = hours[lid];
            const auto at = static_cast<int32_t>(i);
            // The total is checked before this order adds its hours, so the flag marks the first
            // order that starts at or after hour 100.
            if (total >= kTurnHours && !done) {
                done = true;
                Add(CheckSeverity::Warning, CheckKind::Time, okLeader, lid, at,
                    "The order starts at hour " + Num(total) + ", after the end of the turn (hour " +
                        std::to_string(kTurnHours) + "): it waits for the next turn.");
            }
            if (c == OrderCode::Rptto) {
                // Travel is taken from the projected place before this order to the place after
                // it.
                const Place3 from = ProjectedLeaderLoc(g_, lid, at - 1);
                const Place3 to = ProjectedLeaderLoc(g_, lid, at);
                total += ReportToHours(Distance3D(from[0], from[1], from[2], to[0], to[1], to[2]));
            } else if (c == OrderCode::Lwait) {
                // A wait raises the total to Param4 and never lowers it: at 40 hours, waiting
                // until 60 gives 60; at 70 hours, the total stays 70.
                total = std::max<double>(total, IntField(l, ofParam4));
            }
        }
    }

    void Conflicts() {
        // The latest name given to each object, keyed by owner kind and id.
        std::map<std::pair<int, int32_t>, std::string> renamed;
        // Names of own objects as they are now (with the renames given).
        std::map<std::pair<int, std::string>, int> names;
        for (const auto& l : g_.SystemList)
            if (IntField(l, sfOwner) == g_.PlayerNum) ++names[{okSystem, GetField(l, sfName)}];
        for (const auto& l : g_.UnitList)
            if (IntField(l, ufOwner) == g_.PlayerNum) ++names[{okUnit, GetField(l, ufName)}];
        for (const auto& l : g_.LeaderList)
            if (IntField(l, lfOwner) == g_.PlayerNum) ++names[{okLeader, GetField(l, lfName)}];
        for (size_t i = 0; i < g_.OrderList.size(); ++i) {
            const std::string& l = g_.OrderList[i];
            const OrderCode c = CodeOfLine(l);
            const auto [kind, id] = OwnerOf(l);
            const auto at = static_cast<int32_t>(i);
            // A capital change aimed at an existing system of another player is an error; a system
            // the report lacks is left to Gone.
            if (c == OrderCode::Chng) {
                const int32_t sid = IntField(l, ofParam5);
                if (HasSystem(sid) && !OwnSystem(sid))
                    Add(CheckSeverity::Error, CheckKind::Conflict, okEmpire, 0, at,
                        "The capital cannot move to " + SystemName(sid) + ": it is not your system.");
                continue;
            }
            if (c != OrderCode::Name) continue;
            const std::string name = GetField(l, ofText);
            // emplace fails when the object was already renamed; the warning then shows the old
            // and the new name, and the map keeps the newer one.
            auto [it, first] = renamed.emplace(std::make_pair(int{kind}, id), name);
            if (!first) {
                Add(CheckSeverity::Warning, CheckKind::Conflict, kind, id, at,
                    "Renamed twice: first to \"" + it->second + "\", then to \"" + name +
                        "\"; the last one counts.");
                it->second = name;
            }
            // Empire renames are not compared; for other kinds, the count comes from the names map
            // built from the report.
            if (kind != okEmpire && names[{int{kind}, name}] > 1)
                Add(CheckSeverity::Warning, CheckKind::Conflict, kind, id, at,
                    "Another of your " +
                        std::string(kind == okSystem ? "systems"
                                    : kind == okUnit ? "ships"
                                                     : "leaders") +
                        " is named \"" + name + "\" too.");
        }
    }

    void Unanswered() {
        // Each pending treaty proposal gives a warning pointing at its order line.
        for (size_t i : PendingTreatyProposals(g_))
            Add(CheckSeverity::Warning, CheckKind::Unanswered, okEmpire, 0, static_cast<int32_t>(i),
                "The treaty proposal has no answer yet: accept or reject it in the player window.");
        if (g_.UnreadOrderLines > 0) {
            // Chooses singular or plural: "1 line", "3 lines".
            std::string text = std::to_string(g_.UnreadOrderLines) +
                               (g_.UnreadOrderLines == 1 ? " line" : " lines") +
                               " of the orders file could not be read";
            if (!g_.UnreadOrdersKeptAs.empty())
                text += " (the original is kept as " + g_.UnreadOrdersKeptAs + ")";
            Add(CheckSeverity::Warning, CheckKind::Unanswered, okEmpire, 0, -1,
                text + "; those orders are not part of the turn.");
        }
    }
};

std::string JsonText(const std::string& s) {
    std::string out = "\"";
    // Reading bytes as unsigned keeps high bytes from testing as negative, and so below 0x20.
    for (unsigned char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    return out + "\"";
}

}  // namespace

// A value within 0.005 of a whole number prints as an integer: 3.002 gives "3", while 3.25 keeps
// two decimals.
std::string AmountText(double v) {
    const double whole = std::round(v);
    return std::fabs(v - whole) < 0.005 ? std::to_string(static_cast<int64_t>(whole)) : Fixed2(v);
}

int32_t CargoSpacesPerItem(std::string_view c) {
    // Later rules win: an "Alien Artifact" takes an artifact's 10.
    int32_t spaces = 1;
    if (c.empty() || c == "Credits") spaces = 0;
    if (c == "Probes") spaces = 5;
    if (c == "Colonists" || c == "Soldiers") spaces = 10;
    // The substring tests are case-sensitive; the other names must match exactly.
    if (c.find("Alien") != std::string_view::npos) spaces = 75;
    if (c.find("Artifact") != std::string_view::npos) spaces = 10;
    return spaces;
}

int32_t TradeMaximum(const OrderBook& g, int32_t SID) {
    // A type id of 0 or less counts as no facilities, and a negative count is treated as 0.
    const auto working = [&](int32_t ftype) -> int64_t {
        return ftype > 0 ? std::max<int64_t>(0, g.FacilityCount(SID, ftype)) : 0;
    };
    // Two commerce centers and one transport hub give 25 * 3 + 50 = 125.
    const int64_t most =
        25 * (working(g.Types.FTypeCommerceCenter) + working(g.Types.FTypeTransportHub)) + 50;
    // Clamped so a very large facility count still fits the int32 result.
    return static_cast<int32_t>(std::min<int64_t>(most, std::numeric_limits<int32_t>::max()));
}

// Runs three passes in this order: fuel name and free space from the unit fields, then the
// starting balances from the ledger, then the goods other ships' orders make unknown. The ledger
// pass can write through the optionals because no entry is unknown yet.
void ShipHold::FillStart(const OrderBook& g, std::unordered_map<int32_t, ShipHold>& holds) {
    // Without a fuel type, fuelName_ stays empty, so Fuel() is unknown and Take ignores moves.
    const std::string fuel = g.Types.CTypeFuel > 0 ? g.CommodityName(g.Types.CTypeFuel) : std::string();
    for (auto& [uid, h] : holds) {
        h.fuelName_ = fuel;
        h.free_ = std::max(0, ToInt(g.GetUnitField(uid, ufFreeCargo)));
    }
    for (const TLedgerRec& e : g.TheLedger.Entries()) {
        // Several starting entries for one commodity are summed.
        if (e.Action != laStartingBalance || e.DstUID <= 0) continue;
        const auto it = holds.find(e.DstUID);
        if (it == holds.end()) continue;
        std::optional<double>& amount =
            it->second.goods_.try_emplace(g.CommodityName(e.CTypeID), 0.0).first->second;
        *amount += e.Amount;
    }
    // What another ship's order hands over or takes depends on when the two ships meet.
    for (const std::string& l : g.OrderList) {
        const OrderCode c = CodeOfLine(l);
        if (!IsCargoOrder(c) || IntField(l, ofUnitID) < 1) continue;
        const auto it = holds.find(IntField(l, ofParam5));
        if (it == holds.end()) continue;
        const std::string commodity = GetField(l, ofText);
        // A cargo order of any ship that names this ship in Param5 makes that commodity unknown.
        // It also makes the free space unknown, unless the goods take no space.
        it->second.goods_[commodity].reset();
        if (CargoSpacesPerItem(commodity) > 0) it->second.free_.reset();
    }
}

// Builds a one-entry map so FillStart can be reused, and returns that single entry.
ShipHold ShipHold::AtStart(const OrderBook& g, int32_t UID) {
    std::unordered_map<int32_t, ShipHold> holds;
    holds.emplace(UID, ShipHold());
    FillStart(g, holds);
    return std::move(holds.begin()->second);
}

// Replays every line of UID in list order, giving the state a new order would start from.
ShipHold ShipHold::AfterOrders(const OrderBook& g, int32_t UID) {
    ShipHold h = AtStart(g, UID);
    for (const std::string& l : g.OrderList)
        if (IntField(l, ofUnitID) == UID) h.Take(l);
    return h;
}

// Makes one hold per distinct unit id found in the orders, then fills all of them in one call.
std::unordered_map<int32_t, ShipHold> ShipHold::AllAtStart(const OrderBook& g) {
    std::unordered_map<int32_t, ShipHold> holds;
    for (const std::string& l : g.OrderList)
        if (const int32_t uid = IntField(l, ofUnitID); uid >= 1) holds.try_emplace(uid, ShipHold());
    FillStart(g, holds);
    return holds;
}

std::optional<double> ShipHold::Carried(const std::string& commodity) const {
    // A blank commodity is unknown; an unlisted one is 0; a listed one returns its stored value,
    // which may be unknown.
    if (commodity.empty()) return std::nullopt;
    const auto it = goods_.find(commodity);
    return it == goods_.end() ? std::optional<double>(0.0) : it->second;
}

void ShipHold::Take(std::string_view l) {
    const OrderCode c = CodeOfLine(l);
    if (IsMoveOrJump(c)) {
        // Fuel is burned only when the fuel amount is known, and it may go below zero; the fuel
        // check shows such a value as 0.
        if (fuelName_.empty()) return;
        std::optional<double>& fuel = goods_.try_emplace(fuelName_, 0.0).first->second;
        if (fuel) *fuel -= ToFloat(FieldView(l, ofLegFuel));
        return;
    }
    if (!IsCargoOrder(c)) return;
    const std::string commodity = GetField(l, ofText);
    const int32_t amount = IntField(l, ofParam4);
    // "All except" wins over 999, so a line with both is treated as all except.
    const bool allExcept = IntField(l, ofParam2) == kAllExcept, all = !allExcept && amount == kAllAmount;
    const int64_t spaces = CargoSpacesPerItem(commodity);
    std::optional<double>& have = goods_.try_emplace(commodity, 0.0).first->second;
    // The goods that go aboard (a load) or ashore (an unload), when known.
    std::optional<double> moved;
    if (c == OrderCode::Load) {
        // Only a stated amount is known. A load of 20 Colonists into 300 free spaces leaves 100
        // free.
        if (!all && !allExcept) moved = amount;
        if (moved && have) {
            *have += *moved;
        } else {
            have.reset();
        }
        if (moved && free_) {
            *free_ -= static_cast<int64_t>(*moved) * spaces;
        } else if (spaces > 0) {
            free_.reset();
        }
        return;
    }
    if (have) {
        // Holding 30, an unload of 50 moves 30, an "all except 10" moves 20, and "all" moves 30.
        moved = all ? *have : allExcept ? std::max(0.0, *have - amount) : std::min<double>(amount, *have);
        *have -= *moved;
    } else if (all) {
        // An "all" unload leaves 0 aboard even when the amount before was unknown.
        have = 0.0;
    }
    if (moved && free_) {
        *free_ += std::llround(*moved * static_cast<double>(spaces));
    } else if (spaces > 0) {
        free_.reset();
    }
}

std::vector<OrderFinding> CheckOrders(const OrderBook& g, const OrderCheckOptions& options) {
    return Checker(g, options).Run();
}

bool HasCheckErrors(const std::vector<OrderFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const OrderFinding& f) { return f.Severity == CheckSeverity::Error; });
}

const char* SeverityName(CheckSeverity s) {
    return s == CheckSeverity::Error ? "Error" : "Warning";
}

const char* CheckKindName(CheckKind k) {
    switch (k) {
        case CheckKind::Balance:
            return "Balance";
        case CheckKind::Transfer:
            return "Transfer";
        case CheckKind::Fuel:
            return "Fuel";
        case CheckKind::Cargo:
            return "Cargo";
        case CheckKind::Speed:
            return "Speed";
        case CheckKind::Trade:
            return "Trade";
        case CheckKind::Time:
            return "Time";
        case CheckKind::Gone:
            return "Gone";
        case CheckKind::Conflict:
            return "Conflict";
        case CheckKind::Unanswered:
            return "Unanswered";
        case CheckKind::Closed:
            return "Closed";
    }
    // Reached only for a value outside the listed kinds.
    return "";
}

std::string FindingsText(const std::vector<OrderFinding>& findings) {
    std::string out;
    for (const OrderFinding& f : findings) {
        out += std::string(SeverityName(f.Severity)) + "\t" + CheckKindName(f.Kind) + "\t" + f.Object + "\t";
        // Shows the order 1-based: OrderIndex 4 prints as "#5" before its description, and "-"
        // means no order.
        out += f.OrderIndex >= 0 ? "#" + std::to_string(f.OrderIndex + 1) + " " + f.Order : std::string("-");
        out += "\t" + f.Text + "\n";
    }
    return out;
}

std::string FindingsJson(const std::vector<OrderFinding>& findings) {
    std::string out = "[";
    for (size_t i = 0; i < findings.size(); ++i) {
        const OrderFinding& f = findings[i];
        // Puts each object on its own line, indented one space; an empty list gives "[]" and a
        // newline.
        out += i ? ",\n " : "\n ";
        out += "{\"severity\": " + JsonText(SeverityName(f.Severity)) +
               ", \"check\": " + JsonText(CheckKindName(f.Kind)) + ", \"object\": " + JsonText(f.Object) +
               ", \"objectKind\": " + JsonText(OwnerKindWord(f.ObjectKind)) +
               ", \"objectId\": " + std::to_string(f.ObjectID) + ", \"order\": " + JsonText(f.Order) +
               ", \"orderIndex\": " + std::to_string(f.OrderIndex) + ", \"text\": " + JsonText(f.Text) + "}";
    }
    return out + (findings.empty() ? "]\n" : "\n]\n");
}

}  // namespace ov
