#include "OvTurn.h"

#include <filesystem>
#include <ostream>

#include "GridCommands.h"
#include "MessageCommands.h"
#include "OrderCommands.h"
#include "TurnDump.h"
#include "WindowCommands.h"
#include "game/Fields.h"
#include "game/TurnLoader.h"
#include "orders/OrderCheck.h"

namespace ov {

namespace {

const char* kUsage =
    "usage: ovturn summary FILE\n"
    "       ovturn check FILE\n"
    "       ovturn check-orders FILE [--json]\n"
    "       ovturn dump FILE --json\n"
    "       ovturn orders FILE\n"
    "       ovturn ledger FILE --system SID [--commodity NAME]\n"
    "       ovturn trips FILE --unit UID\n"
    "       ovturn rewrite FILE [--drop-unread]\n"
    "       ovturn show system FILE SID --json\n"
    "       ovturn show unit FILE UID --json\n"
    "       ovturn show leader FILE LID --json\n"
    "       ovturn show player FILE --json\n"
    "       ovturn order FILE system|unit|leader|empire ID CODE [text=T] [p1=N] .. [p5=N]\n"
    "       ovturn trade FILE SID OFFERED QTY DESIRED\n"
    "       ovturn grid FILE systems|units|leaders [--production] [--csv]\n"
    "       ovturn messages FILE [--markers] [--csv]\n";

// Loads a report the way the viewer opens it: its folder is the turns folder, game and player
// come from the file names.
LoadResult Open(GameState& g, const std::string& path) {
    const std::filesystem::path p = std::filesystem::absolute(path);
    std::string folder = p.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    g.Dirs.TurnsFolder = folder;
    g.Dirs.BaseFolder = p.parent_path().parent_path().string() + "/";
    g.Dirs.BackupFolder = folder + "TurnBackup/";
    return LoadTurnFile(g, p.string());
}

void PrintSummary(const GameState& g, const LoadResult& r, std::ostream& out) {
    out << g.Caption << "\n";
    out << "Game " << g.GameNum << ", player " << g.PlayerNum << ", StarDate " << StarDateText(g.StarDate);
    if (!g.TurnDue.empty()) out << ", due " << g.TurnDue;
    out << (g.IsCurrentTurn ? " (current turn)" : " (a later turn exists)") << "\n";
    out << "Empire: " << g.GetPlayerField(g.PlayerNum, pfEmpireName) << ", tech level " << g.TechLevel
        << ", capital system " << g.CapitalSID << "\n";
    out << g.SystemList.size() << " systems, " << g.UnitList.size() << " units, " << g.LeaderList.size()
        << " leaders, " << g.FacilityList.size() << " facility lines, " << g.StockpileList.size()
        << " stockpile lines\n";
    out << g.ResultList.size() << " results (" << g.InProgressOrders.size() << " in progress), "
        << g.SensorLogList.size() << " sensor logs, " << g.PlayerList.size() << " players\n";
    out << "Map: " << g.Map.FSystems.size() << " systems, " << g.Map.FUnits.size() << " units, "
        << g.Map.FMarkers.size() << " markers, " << g.Map.FPoints.size() << " points, " << g.Map.FLines.size()
        << " lines; ledger " << g.TheLedger.Count() << " entries\n";
    for (const auto& m : r.Messages) out << "Message: " << m << "\n";
}

}  // namespace

int RunOvTurn(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    // "show" names the window before FILE.
    const bool show = args[0] == "show";
    if (show && args.size() < 3) {
        err << kUsage;
        return 2;
    }
    const std::string cmd = show ? "show " + args[1] : args[0];
    const std::string& file = args[show ? 2 : 1];
    const std::vector<std::string> options(args.begin() + (show ? 3 : 2), args.end());
    const bool known = cmd == "summary" || cmd == "check" || cmd == "check-orders" || cmd == "dump" ||
                       IsOrderCommand(cmd) || IsWindowCommand(cmd) || IsGridCommand(cmd) || IsMessageCommand(cmd);
    if (!known || (cmd == "dump" && (options.size() != 1 || options[0] != "--json")) ||
        ((cmd == "summary" || cmd == "check") && !options.empty()) ||
        (cmd == "check-orders" && !(options.empty() || (options.size() == 1 && options[0] == "--json"))) ||
        (IsOrderCommand(cmd) && !OrderCommandOptionsValid(cmd, options)) ||
        (IsWindowCommand(cmd) && !WindowCommandOptionsValid(cmd, options)) ||
        (IsGridCommand(cmd) && !GridCommandOptionsValid(options)) ||
        (IsMessageCommand(cmd) && !MessageCommandOptionsValid(options))) {
        err << kUsage;
        return 2;
    }
    GameState g;
    const LoadResult r = Open(g, file);
    if (!r.Found) {
        err << "ovturn: no such file: " << file << "\n";
        return 1;
    }
    if (cmd == "summary") {
        PrintSummary(g, r, out);
        return r.Complete ? 0 : 1;
    }
    if (cmd == "check") {
        for (const auto& m : r.Messages) err << m << "\n";
        for (const auto& s : r.SkippedOrderLines) err << "skipped order " << s << "\n";
        if (r.Complete && r.Messages.empty() && r.SkippedOrderLines.empty()) {
            out << "OK\n";
            return 0;
        }
        return 1;
    }
    if (cmd == "check-orders") {
        // The order check as the viewer runs it before sending: exit 1 when it finds an error.
        for (const auto& m : r.Messages) err << m << "\n";
        const std::vector<OrderFinding> findings = CheckOrders(g);
        if (options.empty()) {
            out << (findings.empty() ? std::string("No problems found in ") + std::to_string(g.OrderList.size()) +
                                           " orders.\n"
                                     : FindingsText(findings));
        } else {
            out << FindingsJson(findings);
        }
        return r.Complete && !HasCheckErrors(findings) ? 0 : 1;
    }
    if (IsOrderCommand(cmd)) return RunOrderCommand(cmd, options, g, r, out, err);
    if (IsWindowCommand(cmd)) return RunWindowCommand(cmd, options, g, r, out, err);
    if (IsGridCommand(cmd)) return RunGridCommand(options, g, r, out, err);
    if (IsMessageCommand(cmd)) return RunMessageCommand(options, g, r, out, err);
    out << DumpState(g, r.Messages).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return r.Complete ? 0 : 1;
}

}  // namespace ov
