/*
 * Implements the ovturn command line. RunOvTurn answers --help and --version, hands diff to
 * RunDiffCommand, and splits every other line into a command, FILE and options; for show, the
 * window's name comes before FILE. A wrong line gets the usage and exit 2 before any file is
 * touched. After that, FILE is made absolute, the orders file's lock is taken for the commands
 * that change it, the turn is loaded the way the viewer loads it, and the GameState with its
 * LoadResult goes to the command. Summary, check, check-orders and dump run here; the other
 * commands go to their own runners.
 */
#include "OvTurn.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "DiffCommands.h"
#include "GridCommands.h"
#include "MessageCommands.h"
#include "OrderCommands.h"
#include "TurnDump.h"
#include "WindowCommands.h"
#include "game/Fields.h"
#include "game/SafeFile.h"
#include "game/TurnFiles.h"
#include "game/Vocabulary.h"
#include "orders/OrderCheck.h"
#include "session/TurnLoader.h"

namespace ov {

namespace {

// Written to err with exit 2 on a wrong command line, and also after diff returns 2.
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
    "       ovturn order FILE system|unit|leader|empire ID CODE [text=T] [p1=N] .. [p5=N] [--drop-unread]\n"
    "       ovturn trade FILE SID OFFERED QTY DESIRED\n"
    "       ovturn grid FILE systems|units|leaders [--production] [--csv]\n"
    "       ovturn messages FILE [--markers] [--csv]\n"
    "       ovturn diff [PREVIOUS_REPORT] REPORT [--json|--csv]\n"
    "       ovturn --help | -h | --version\n";

// --help: every command with what it does.
const char* kHelp =
    "Usage: ovturn COMMAND FILE [ARGUMENTS]\n"
    "Reads an Orvanta turn report (the \"A\" file) with its orders file (the \"B\" file beside it) the way\n"
    "the viewer opens it, and prints what the viewer would show or do, without windows.\n"
    "\n"
    "Commands:\n"
    "  summary FILE                 the turn's caption, game, player, star date, empire and counts\n"
    "  check FILE                   \"OK\" when the report and its orders load cleanly, else the\n"
    "                               loader's messages and the order lines it skipped (exit 1)\n"
    "  dump FILE --json             the whole loaded state as JSON\n"
    "  orders FILE                  the orders as the viewer lists them\n"
    "  ledger FILE --system SID [--commodity NAME]\n"
    "                               the system's ledger through the turn (credits by default)\n"
    "  trips FILE --unit UID        the ship's legs with hours, distance and fuel\n"
    "  rewrite FILE [--drop-unread] writes the orders file again; refuses while lines could not be\n"
    "                               read unless --drop-unread is given\n"
    "  show system FILE SID --json  what the system window shows, keyed by its controls' names\n"
    "  show unit FILE UID --json    the same for the unit window (spend labels, timeline, Privateer)\n"
    "  show leader FILE LID --json  the same for the leader window\n"
    "  show player FILE --json      the same for the player window (ratings, choices, chart series)\n"
    "  order FILE system|unit|leader|empire ID CODE [text=T] [p1=N .. p5=N] [--drop-unread]\n"
    "                               gives one order through its window page and writes the orders\n"
    "                               file; prints its description, or the refusal (exit 1); refuses\n"
    "                               while lines could not be read unless --drop-unread is given\n"
    "  trade FILE SID OFFERED QTY DESIRED\n"
    "                               the trade page's estimate and its label\n"
    "  grid FILE systems|units|leaders [--production] [--csv]\n"
    "                               the data grid's table (stock, or production with --production)\n"
    "  messages FILE [--markers] [--csv]\n"
    "                               the message center's rows with their places (only the map\n"
    "                               markers with --markers)\n"
    "  check-orders FILE [--json]   the order check's findings (exit 1 when there is an error)\n"
    "  diff [PREVIOUS_REPORT] REPORT [--json|--csv]\n"
    "                               what changed since the previous turn (the newest earlier report\n"
    "                               of the game and player when not given) and where that turn's\n"
    "                               forecast went otherwise; exit 1 with nothing to compare\n"
    "\n"
    "Options:\n"
    "  -h, --help                   show this help and exit\n"
    "  -v, --version                show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 the file did not load or the command was refused, 2 a wrong command line.\n";

// Loads a report the way the viewer opens it: its folder is the turns folder, game and player
// come from the file names.
LoadResult Open(GameState& g, const std::filesystem::path& p) {
    // The folder keeps a trailing '/' because the other folders are built by appending to it. For
    // example, /games/t/r gives TurnsFolder /games/t/, BaseFolder /games/ and BackupFolder
    // /games/t/TurnBackup/.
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
    // When IsCurrentTurn is false, the summary says that a later turn exists.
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
    // Here the loader's messages go to out, after the summary, not to err.
    for (const auto& m : r.Messages) out << "Message: " << m << "\n";
}

}  // namespace

int RunOvTurn(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Only the first argument is checked for help or version.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kHelp;
        return 0;
    }
    if (!args.empty() && (args[0] == "--version" || args[0] == "-v")) {
        out << "ovturn " << VersionText() << "\n";
        return 0;
    }
    // Every command needs its name and at least one more argument: FILE, or diff's report.
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    // "diff" takes one or two reports.
    if (args[0] == "diff") {
        // diff gets everything after its name. Only its exit 2 adds the usage, because
        // RunDiffCommand leaves printing the usage to the caller.
        const int rc = RunDiffCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
        if (rc == 2) err << kUsage;
        return rc;
    }
    // "show" names the window before FILE.
    const bool show = args[0] == "show";
    if (show && args.size() < 3) {
        err << kUsage;
        return 2;
    }
    // For example, "show unit F 9 --json" gives the command "show unit", the file F and the
    // options {"9","--json"}.
    const std::string cmd = show ? "show " + args[1] : args[0];
    const std::string& file = args[show ? 2 : 1];
    const std::vector<std::string> options(args.begin() + (show ? 3 : 2), args.end());
    const bool known = cmd == "summary" || cmd == "check" || cmd == "check-orders" || cmd == "dump" ||
                       IsOrderCommand(cmd) || IsWindowCommand(cmd) || IsGridCommand(cmd) ||
                       IsMessageCommand(cmd);
    // Each command's options are checked here, so a wrong line never locks or loads a file.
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
    // An empty name (or one the system cannot make absolute) names no file.
    std::error_code absoluteFailed;
    // The error_code overload of absolute reports failure through absoluteFailed instead of
    // throwing.
    const std::filesystem::path path =
        file.empty() ? std::filesystem::path() : std::filesystem::absolute(file, absoluteFailed);
    if (path.empty() || absoluteFailed) {
        err << "ovturn: no such file: " << file << "\n";
        return 1;
    }
    GameState g;
    // A command that changes the orders file holds its lock from before the reading to after
    // the writing, so that another program's orders in between are never written over.
    std::optional<FileChangeLock> lock;
    if (ChangesOrdersFile(cmd)) {
        lock.emplace(OrdersFileFor(path.string()));
        // A lock that is not held stops the command with exit 1 before anything is read.
        if (!lock->Held()) {
            err << "ovturn: cannot lock the orders file " << lock->Path() << ": " << lock->Error() << "\n";
            return 1;
        }
    }
    const LoadResult r = Open(g, path);
    // Found false means the report was not there. Other failures still reach the command, which
    // decides from r.Complete.
    if (!r.Found) {
        err << "ovturn: no such file: " << file << "\n";
        return 1;
    }
    if (cmd == "summary") {
        // A report that did not load has no summary, only the reason.
        if (!r.Complete) {
            for (const auto& m : r.Messages) err << "ovturn: " << m << "\n";
            return 1;
        }
        PrintSummary(g, r, out);
        return 0;
    }
    if (cmd == "check") {
        // Prints every message and skipped line, and says OK only when there are none and the load
        // completed.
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
        // The check runs even after an incomplete load, but the exit code is then 1 whatever the
        // findings are.
        const std::vector<OrderFinding> findings = CheckOrders(g);
        if (options.empty()) {
            // Without --json, a clean check prints the order count, for example "No problems found
            // in 12 orders.".
            out << (findings.empty() ? std::string("No problems found in ") +
                                           std::to_string(g.OrderList.size()) + " orders.\n"
                                     : FindingsText(findings));
        } else {
            out << FindingsJson(findings);
        }
        return r.Complete && !HasCheckErrors(findings) ? 0 : 1;
    }
    // Only the commands that change the orders file hold a lock; the other commands get nullptr.
    if (IsOrderCommand(cmd)) return RunOrderCommand(cmd, options, g, r, lock ? &*lock : nullptr, out, err);
    if (IsWindowCommand(cmd)) return RunWindowCommand(cmd, options, g, r, out, err);
    if (IsGridCommand(cmd)) return RunGridCommand(options, g, r, out, err);
    if (IsMessageCommand(cmd)) return RunMessageCommand(options, g, r, out, err);
    // Only dump reaches this line. The JSON is indented by one space, and invalid UTF-8 in its
    // strings is replaced instead of throwing.
    out << DumpState(g, r.Messages).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << "\n";
    // The dump is printed even for an incomplete load, but the exit code is then 1.
    return r.Complete ? 0 : 1;
}

}  // namespace ov
