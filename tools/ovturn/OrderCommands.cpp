#include "OrderCommands.h"

#include <filesystem>
#include <map>
#include <ostream>

#include "game/Fields.h"
#include "orders/LedgerListing.h"
#include "orders/OrderLine.h"
#include "orders/OrdersFile.h"
#include "orders/Trips.h"

namespace ov {

namespace {

// "--name value" pairs, and the switches that take no value (their value is empty); false when
// something else is there.
bool ParseOptions(const std::vector<std::string>& options, std::map<std::string, std::string>& out) {
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i].rfind("--", 0) != 0 || out.contains(options[i])) return false;
        if (options[i] == "--drop-unread") {
            out[options[i]];
            continue;
        }
        if (i + 1 == options.size()) return false;
        out[options[i]] = options[i + 1];
        ++i;
    }
    return true;
}

void PrintMessages(const LoadResult& r, std::ostream& err) {
    for (const auto& m : r.Messages) err << m << "\n";
    for (const auto& s : r.SkippedOrderLines) err << "skipped " << s << "\n";
}

int Orders(const GameState& g, const LoadResult& r, std::ostream& out, std::ostream& err) {
    PrintMessages(r, err);
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        out << i << "\t" << OrderFileLine(l) << "\t" << GetField(l, ofDescription) << "\n";
    }
    if (!g.InProgressOrders.empty()) out << "In progress:\n";
    for (size_t i = 0; i < g.InProgressOrders.size(); ++i)
        out << i << "\t" << GetField(g.InProgressOrders[i], ofDescription) << "\n";
    return r.Complete && r.Messages.empty() ? 0 : 1;
}

int LedgerCmd(GameState& g, const std::map<std::string, std::string>& opt, std::ostream& out,
              std::ostream& err) {
    const int32_t sid = ToInt(opt.at("--system"));
    int32_t commodity = -1;
    if (auto it = opt.find("--commodity"); it != opt.end()) {
        commodity = g.CommodityTypeID(it->second);
        if (commodity == 0) {
            err << "ovturn: no commodity named " << it->second << "\n";
            return 1;
        }
    }
    const LedgerListing listing = UpdateLedgerFor(g, sid, 0, commodity);
    for (const auto& line : listing.Lines) out << line << "\n";
    return listing.Lines.empty() ? 1 : 0;
}

int TripsCmd(GameState& g, const std::map<std::string, std::string>& opt, std::ostream& out,
             std::ostream& err) {
    const int32_t uid = ToInt(opt.at("--unit"));
    if (!g.SelectUnit(uid)) {
        err << "ovturn: unit " << opt.at("--unit") << " is not on the map\n";
        return 1;
    }
    RecalcUnitOrderTimes(g);
    out << "OrderIndex\tCode\tLegHours\tLegFuel\tLegDistance\tTotalHours\tTotalFuel\tTotalDistance\n";
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        if (IntField(l, ofUnitID) != uid) continue;
        out << i << "\t" << FieldView(l, ofCode);
        for (int f = ofLegHours; f <= ofTotalDistance; ++f) out << "\t" << FieldView(l, f);
        out << "\n";
    }
    const UnitTimelineData& t = g.UnitTimeline;
    out << "Timeline (" << t.Count << " orders):";
    for (int32_t i = 1; i <= std::min(t.Count, UnitTimelineData::kEntries); ++i)
        out << " " << t.Hours[static_cast<size_t>(i)];
    out << "\n";
    return 0;
}

int Rewrite(GameState& g, const LoadResult& r, bool dropUnread, std::ostream& out, std::ostream& err) {
    PrintMessages(r, err);
    std::error_code ec;
    if (!std::filesystem::exists(g.TurnFileB, ec)) {
        err << "ovturn: no orders file " << g.TurnFileB << "\n";
        return 1;
    }
    if (!r.OrdersComplete) {
        err << "ovturn: the orders were not read to the end; " << g.TurnFileB << " is left as it is\n";
        return 1;
    }
    if (!r.SkippedOrderLines.empty() && !dropUnread) {
        err << "ovturn: rewriting would drop the " << r.SkippedOrderLines.size()
            << " order lines that could not be read; " << g.TurnFileB
            << " is left as it is (--drop-unread rewrites it without them, keeping the original as "
            << OriginalOrdersFileName(g.TurnFileB) << ")\n";
        return 1;
    }
    // Written whatever turn it is: rewriting is asked for explicitly.
    g.OrdersModified = true;
    g.IsCurrentTurn = true;
    const OrdersWriteResult w = WriteOrdersFile(g, g.TurnFileB);
    if (!w.Written) {
        err << w.Message << "\n";
        return 1;
    }
    out << "Wrote " << g.TurnFileB << " (" << g.OrderList.size() << " orders)\n";
    return 0;
}

}  // namespace

bool IsOrderCommand(const std::string& cmd) {
    return cmd == "orders" || cmd == "ledger" || cmd == "trips" || cmd == "rewrite";
}

bool OrderCommandOptionsValid(const std::string& cmd, const std::vector<std::string>& options) {
    std::map<std::string, std::string> opt;
    if (!ParseOptions(options, opt)) return false;
    if (cmd == "orders") return opt.empty();
    if (cmd == "rewrite") return opt.empty() || (opt.size() == 1 && opt.contains("--drop-unread"));
    if (cmd == "ledger") {
        for (const auto& [k, v] : opt)
            if (k != "--system" && k != "--commodity") return false;
        return opt.contains("--system") && IsInt(opt.at("--system"));
    }
    return opt.size() == 1 && opt.contains("--unit") && IsInt(opt.at("--unit"));
}

int RunOrderCommand(const std::string& cmd, const std::vector<std::string>& options, GameState& g,
                    const LoadResult& r, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> opt;
    ParseOptions(options, opt);
    if (!r.Complete) {
        PrintMessages(r, err);
        return 1;
    }
    if (cmd == "orders") return Orders(g, r, out, err);
    if (cmd == "ledger") return LedgerCmd(g, opt, out, err);
    if (cmd == "trips") return TripsCmd(g, opt, out, err);
    return Rewrite(g, r, opt.contains("--drop-unread"), out, err);
}

}  // namespace ov
