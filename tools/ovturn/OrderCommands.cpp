/*
 * Runs the order commands on a loaded GameState. ParseOptions reads "--name value" pairs, and
 * ParseOrderRequest reads the order command's KIND ID CODE form. Handlers then list the orders,
 * print a system's ledger, print a unit's legs and timeline, rewrite the orders file, or give one
 * scripted order and save. RunOrderCommand dispatches only after OrderCommandOptionsValid has
 * accepted the same options, so the handlers use opt.at and dereference the parsed request without
 * checking again. Both writing paths call RefuseUnread first and then Save, which writes under the
 * caller's FileChangeLock.
 */
#include "OrderCommands.h"

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "game/Fields.h"
#include "models/ScriptedOrders.h"
#include "orders/LedgerListing.h"
#include "orders/OrderCodes.h"
#include "orders/OrderLine.h"
#include "orders/OrdersFile.h"
#include "orders/Trips.h"
#include "session/SelectionTrips.h"

namespace ov {

namespace {

// "--name value" pairs, and the switches that take no value (their value is empty); false when
// something else is there.
bool ParseOptions(const std::vector<std::string>& options, std::map<std::string, std::string>& out) {
    // Each name must start with "--" and appear only once. --drop-unread is the only switch; every
    // other name takes the next argument as its value, so {"--system","12","--commodity","Ore"}
    // gives two entries.
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i].rfind("--", 0) != 0 || out.contains(options[i])) return false;
        if (options[i] == "--drop-unread") {
            // operator[] inserts the key with an empty value.
            out[options[i]];
            continue;
        }
        // A valued option given as the last argument has no value, so the line is wrong.
        if (i + 1 == options.size()) return false;
        out[options[i]] = options[i + 1];
        ++i;
    }
    return true;
}

// The load's messages; the one about unread order lines lists them already.
void PrintMessages(const LoadResult& r, std::ostream& err) {
    for (const auto& m : r.Messages) err << m << "\n";
}

// Saving would drop what the reading could not take: refused unless dropUnread.
bool RefuseUnread(const GameState& g, const LoadResult& r, bool dropUnread, std::ostream& err) {
    // With dropUnread nothing is refused. Otherwise an orders file that was not read to its end is
    // refused first, and then any skipped lines; a false return lets the save go ahead.
    if (dropUnread) return false;
    if (!r.OrdersComplete) {
        err << "ovturn: the orders were not read to the end; " << g.TurnFileB
            << " is left as it is (--drop-unread saves over it, keeping it as it is first)\n";
        return true;
    }
    if (r.SkippedOrderLines.empty()) return false;
    err << "ovturn: saving would drop the " << r.SkippedOrderLines.size()
        << " order lines that could not be read; " << g.TurnFileB
        << " is left as it is (--drop-unread saves without them, keeping the file as it is first)\n";
    return true;
}

// Writes the orders file under the lock taken before it was read; says where a copy was kept.
bool Save(GameState& g, const FileChangeLock* lock, std::ostream& err) {
    // A non-empty KeptAs is reported even when the write fails, so the user learns where the
    // earlier file went.
    const OrdersWriteResult w = WriteOrdersFile(g, g.TurnFileB, lock);
    if (!w.KeptAs.empty()) err << "ovturn: the orders file as it was is kept as " << w.KeptAs << "\n";
    if (!w.Written) err << "ovturn: " << w.Message << "\n";
    return w.Written;
}

int Orders(const GameState& g, const LoadResult& r, std::ostream& out, std::ostream& err) {
    PrintMessages(r, err);
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        // Each order line prints its index in OrderList, the order's file form and its
        // description, separated by tabs.
        out << i << "\t" << OrderFileLine(l) << "\t" << GetField(l, ofDescription) << "\n";
    }
    if (!g.InProgressOrders.empty()) out << "In progress:\n";
    for (size_t i = 0; i < g.InProgressOrders.size(); ++i)
        out << i << "\t" << GetField(g.InProgressOrders[i], ofDescription) << "\n";
    // Exits 1 when the load left any message, even though the listing was printed.
    return r.Complete && r.Messages.empty() ? 0 : 1;
}

int LedgerCmd(GameState& g, const std::map<std::string, std::string>& opt, std::ostream& out,
              std::ostream& err) {
    // The validity check guarantees that --system is present and is an integer; ids below 1 are
    // rejected before the map lookup.
    const int32_t sid = ToInt(opt.at("--system"));
    if (sid < 1 || !g.Map.FindSystemObj(sid)) {
        err << "ovturn: system " << opt.at("--system") << " is not on the map\n";
        return 1;
    }
    // -1 means no commodity was named. A named commodity whose id comes back as 0 is unknown and
    // stops the command.
    int32_t commodity = -1;
    if (auto it = opt.find("--commodity"); it != opt.end()) {
        commodity = g.CommodityTypeID(it->second);
        if (commodity == 0) {
            err << "ovturn: no commodity named " << it->second << "\n";
            return 1;
        }
    }
    // Exits 1 when the listing comes back empty.
    const LedgerListing listing = UpdateLedgerFor(g, sid, 0, commodity);
    for (const auto& line : listing.Lines) out << line << "\n";
    return listing.Lines.empty() ? 1 : 0;
}

int TripsCmd(GameState& g, const std::map<std::string, std::string>& opt, std::ostream& out,
             std::ostream& err) {
    const int32_t uid = ToInt(opt.at("--unit"));
    // The unit is selected first, and its times are recalculated after that, before the order
    // lines' leg fields and UnitTimeline are read below.
    if (!g.SelectUnit(uid)) {
        err << "ovturn: unit " << opt.at("--unit") << " is not on the map\n";
        return 1;
    }
    RecalcSelectedUnitTimes(g);
    out << "OrderIndex\tCode\tLegHours\tLegFuel\tLegDistance\tTotalHours\tTotalFuel\tTotalDistance\n";
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        if (IntField(l, ofUnitID) != uid) continue;
        out << i << "\t" << FieldView(l, ofCode);
        // Loops over the field numbers from ofLegHours to ofTotalDistance, which must be
        // consecutive so that they line up with the six columns of the header after Code.
        for (int f = ofLegHours; f <= ofTotalDistance; ++f) out << "\t" << FieldView(l, f);
        out << "\n";
    }
    const UnitTimelineData& t = g.UnitTimeline;
    out << "Timeline (" << t.Count << " orders):";
    // Hours is printed from index 1 up to the smaller of Count and kEntries, so at most kEntries
    // values appear even when Count is larger.
    for (int32_t i = 1; i <= std::min(t.Count, UnitTimelineData::kEntries); ++i)
        out << " " << t.Hours[static_cast<size_t>(i)];
    out << "\n";
    return 0;
}

int Rewrite(GameState& g, const LoadResult& r, bool dropUnread, const FileChangeLock* lock, std::ostream& out,
            std::ostream& err) {
    PrintMessages(r, err);
    std::error_code ec;
    // Rewrite needs an existing orders file; a missing one is an error and does not create a new
    // file.
    if (!std::filesystem::exists(g.TurnFileB, ec)) {
        err << "ovturn: no orders file " << g.TurnFileB << "\n";
        return 1;
    }
    if (RefuseUnread(g, r, dropUnread, err)) return 1;
    // Written whatever turn it is: rewriting is asked for explicitly.
    g.OrdersModified = true;
    g.IsCurrentTurn = true;
    if (!Save(g, lock, err)) return 1;
    out << "Wrote " << g.TurnFileB << " (" << g.OrderList.size() << " orders)\n";
    return 0;
}

// The arguments of `order`: KIND ID CODE, then text=T and p1=N .. p5=N, each at most once.
std::optional<OrderRequest> ParseOrderRequest(const std::vector<std::string>& options,
                                              bool* dropUnread = nullptr) {
    // Needs at least KIND, an integer ID and a non-empty CODE. For example,
    // {"unit","7","C","p1=3"} gives an okUnit request for owner 7 with Param1 set to 3.
    if (options.size() < 3 || !IsInt(options[1]) || options[2].empty()) return std::nullopt;
    static const std::map<std::string, OrderOwnerKind> kKinds = {
        {"system", okSystem}, {"unit", okUnit}, {"leader", okLeader}, {"empire", okEmpire}};
    const auto kind = kKinds.find(options[0]);
    if (kind == kKinds.end()) return std::nullopt;
    OrderRequest r;
    r.Kind = kind->second;
    r.OwnerID = ToInt(options[1]);
    r.Code = options[2];
    // Pointers to the five parameters, so the key "p3" reaches params[2] through key[1] - '1'.
    int32_t* params[] = {&r.Param1, &r.Param2, &r.Param3, &r.Param4, &r.Param5};
    std::map<std::string, std::string> given;
    for (size_t i = 3; i < options.size(); ++i) {
        if (options[i] == "--drop-unread") {
            // given records each key once, so a repeated --drop-unread, text= or pN= fails the
            // parse. dropUnread is set only when a pointer is passed; the validity check passes
            // none.
            if (!given.emplace(options[i], "").second) return std::nullopt;
            if (dropUnread) *dropUnread = true;
            continue;
        }
        const size_t eq = options[i].find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string key = options[i].substr(0, eq), value = options[i].substr(eq + 1);
        if (!given.emplace(key, value).second) return std::nullopt;
        if (key == "text") {
            r.Text = value;
        } else if (key.size() == 2 && key[0] == 'p' && key[1] >= '1' && key[1] <= '5' && IsInt(value)) {
            *params[key[1] - '1'] = ToInt(value);
        } else {
            // Any other key, and a pN whose value is not an integer, fails the parse.
            return std::nullopt;
        }
    }
    return r;
}

// Gives the order through its window page and writes the orders file; prints its description.
int GiveCmd(GameState& g, const LoadResult& r, const OrderRequest& request, bool dropUnread,
            const FileChangeLock* lock, std::ostream& out, std::ostream& err) {
    PrintMessages(r, err);
    // The refusal comes before the order is given, so nothing is added when saving would lose
    // lines.
    if (RefuseUnread(g, r, dropUnread, err)) return 1;
    const PageResult added = GiveScriptedOrder(g, request);
    if (!added.Added) {
        err << "ovturn: " << added.Message << "\n";
        return 1;
    }
    // Taken from the last order in OrderList after the page added it, and before Save, so a failed
    // save prints nothing on out.
    const std::string description = GetField(g.OrderList.back(), ofDescription);
    if (!Save(g, lock, err)) return 1;
    out << description << "\n";
    return 0;
}

}  // namespace

bool ChangesOrdersFile(const std::string& cmd) {
    return cmd == "order" || cmd == "rewrite";
}

bool IsOrderCommand(const std::string& cmd) {
    return cmd == "orders" || cmd == "ledger" || cmd == "trips" || cmd == "rewrite" || cmd == "order";
}

bool OrderCommandOptionsValid(const std::string& cmd, const std::vector<std::string>& options) {
    // The order command is validated by a full parse, with no dropUnread pointer.
    if (cmd == "order") return ParseOrderRequest(options).has_value();
    std::map<std::string, std::string> opt;
    if (!ParseOptions(options, opt)) return false;
    if (cmd == "orders") return opt.empty();
    if (cmd == "rewrite") return opt.empty() || (opt.size() == 1 && opt.contains("--drop-unread"));
    if (cmd == "ledger") {
        for (const auto& [k, v] : opt)
            if (k != "--system" && k != "--commodity") return false;
        return opt.contains("--system") && IsInt(opt.at("--system"));
    }
    // The only command left is trips, which takes exactly --unit with an integer.
    return opt.size() == 1 && opt.contains("--unit") && IsInt(opt.at("--unit"));
}

int RunOrderCommand(const std::string& cmd, const std::vector<std::string>& options, GameState& g,
                    const LoadResult& r, const FileChangeLock* lock, std::ostream& out, std::ostream& err) {
    // An incomplete load stops every order command here, before any parsing or writing.
    if (!r.Complete) {
        PrintMessages(r, err);
        return 1;
    }
    if (cmd == "order") {
        bool dropUnread = false;
        // The same options already parsed in the validity check, so the optional holds a value.
        const OrderRequest request = *ParseOrderRequest(options, &dropUnread);
        return GiveCmd(g, r, request, dropUnread, lock, out, err);
    }
    std::map<std::string, std::string> opt;
    // The result is ignored for the same reason.
    ParseOptions(options, opt);
    if (cmd == "orders") return Orders(g, r, out, err);
    if (cmd == "ledger") return LedgerCmd(g, opt, out, err);
    if (cmd == "trips") return TripsCmd(g, opt, out, err);
    // The only command left is rewrite.
    return Rewrite(g, r, opt.contains("--drop-unread"), lock, out, err);
}

}  // namespace ov
