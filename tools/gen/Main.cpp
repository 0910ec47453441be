// ovgen: writes the demo game and the large turn that the viewer, its tests and its
// benchmarks use. The output depends only on the seed.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "DemoGame.h"
#include "LargeTurn.h"
#include "OrdersWriter.h"
#include "ReportWriter.h"
#include "TurnFiles.h"

namespace fs = std::filesystem;
using namespace ovgen;

namespace {

#ifndef OVGEN_VIEWER_VERSION
// Used only when the build does not define it; the string is handed to OrdersLines with each
// orders file.
#define OVGEN_VIEWER_VERSION "3.7.5"
#endif

int Usage() {
    std::cerr << "usage: ovgen demo BASE_FOLDER [--seed N]\n"
                 "       ovgen large OUT_FILE_OR_BASE [--seed N] [--scale N]\n"
                 "  demo    five turns of game 1, player 3, with orders, into BASE_FOLDER/Turns/\n"
                 "  large   one turn of game 9, player 1 (20,000 systems, 5,000 units) with orders;\n"
                 "          a folder gets BASE/Turns/OV009D4200P01A.OVT, otherwise the report goes to\n"
                 "          the file named and the orders beside it\n"
                 "  --seed  the random seed (default 1); the same seed gives the same files\n"
                 "  --scale 1 to 10: that many times the records of the large turn, in a galaxy\n"
                 "          wider by the cube root (default 1; 10 gives 200,000 systems and\n"
                 "          50,000 units)\n";
    // Exit status 2 marks a usage error, kept apart from 1 for a failure while building or
    // writing.
    return 2;
}

// Accepts only plain decimal digits: empty text, signs, spaces or more than 19 digits return false
// and leave the output untouched. Nineteen digits always fit in 64 bits, so the sum cannot
// overflow; "007" gives 7.
bool ParseNumber(const std::string& text, std::uint64_t& seed) {
    if (text.empty() || text.size() > 19) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    seed = v;
    return true;
}

void WriteTurn(const fs::path& reportPath, const fs::path& ordersPath, const GeneratedTurn& turn) {
    // The orders are built from both the orders and the report of the turn, and are written after
    // the report.
    WriteLines(reportPath, ReportLines(turn.report));
    WriteLines(ordersPath, OrdersLines(turn.orders, turn.report, OVGEN_VIEWER_VERSION));
    std::cout << reportPath.string() << "\n" << ordersPath.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Valid calls have an odd count: program, mode, target, then option and value pairs, as in
    // "ovgen large out --seed 3" with five. An even count means an option without its value.
    if (argc < 3 || argc % 2 == 0) return Usage();
    const std::string mode = argv[1];
    const std::string target = argv[2];
    std::uint64_t seed = 1, scale = 1;
    bool seedGiven = false, scaleGiven = false;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        // The given flags make a repeated option a usage error rather than letting the last one
        // win; --scale is accepted only in large mode.
        if (option == "--seed" && !seedGiven) {
            seedGiven = true;
            if (!ParseNumber(argv[i + 1], seed)) return Usage();
        } else if (option == "--scale" && !scaleGiven && mode == "large") {
            scaleGiven = true;
            if (!ParseNumber(argv[i + 1], scale) || scale < 1 || scale > kMaxLargeScale) return Usage();
        } else {
            return Usage();
        }
    }
    // The mode is checked after the options, so an unknown mode still fails even when its options
    // parsed.
    if ((mode != "demo" && mode != "large") || target.empty()) return Usage();

    try {
        if (mode == "demo") {
            const fs::path turns = fs::path(target) / "Turns";
            for (const GeneratedTurn& turn : BuildDemoGame(seed)) {
                // Each demo turn's own stardate names its pair of files, so the five turns do not
                // overwrite one another.
                const int sd = turn.report.stardate;
                WriteTurn(turns / TurnFileName(kDemoGame, sd, kDemoPlayer, 'A'),
                          turns / TurnFileName(kDemoGame, sd, kDemoPlayer, 'B'), turn);
            }
        } else {
            const GeneratedTurn turn = BuildLargeTurn(seed, static_cast<int>(scale));
            const std::string nameA = TurnFileName(kLargeGame, kLargeStarDate, kLargePlayer, 'A');
            const std::string nameB = TurnFileName(kLargeGame, kLargeStarDate, kLargePlayer, 'B');
            // An existing directory or a trailing slash counts as a folder; anything else names
            // the report file itself.
            const bool folder = fs::is_directory(target) || target.back() == '/';
            if (folder) {
                const fs::path turns = fs::path(target) / "Turns";
                WriteTurn(turns / nameA, turns / nameB, turn);
            } else {
                const fs::path report(target);
                std::string name = report.filename().string();
                const std::size_t at = name.rfind("A.OVT");
                fs::path orders = report.parent_path() / nameB;
                // The match must end the name: "run/XA.OVT" puts the orders at "run/XB.OVT", while
                // "run/out.txt" gets the standard B name beside it.
                if (at != std::string::npos && at + 5 == name.size())
                    orders = report.parent_path() / name.replace(at, 5, "B.OVT");
                WriteTurn(report, orders, turn);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "ovgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
