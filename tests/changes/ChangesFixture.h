#pragma once
// A small turn of game 5, player 3 (StarDate 310400) for the comparison tests, and the same turn
// one turn later with edits: each test names what it changes as text replacements.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session/GameState.h"

namespace ovtest {

/// Ids of the turn's objects.
enum : int32_t {
    kSol = 10,      // own capital at 10/0/0: 1000 Credits, 300 Metals, 2 of 3 Shipyards working
    kVega = 20,     // own at 20/0/0: 100 Credits
    kVexhold = 50,  // Kethari Dominion's (player 5) at 10/12/0
    kNowhere = 60,  // unowned at 10/0/12
    kLancer = 100,  // own Frigate at Sol, 40 hits, crew "Veteran"
    kSwift = 101,   // own Runabout at Vega
    kRaider = 103,  // a pirate at Vexhold
    kIlse = 500,    // own leader at Sol, health 80
    kOren = 501,    // Kethari Dominion's leader held by the player at Sol
};

/// The turn report of StarDate 310400.
std::string ChangesBaseReport();

/// A text replacement: every occurrence of first becomes second.
using Edit = std::pair<std::string, std::string>;
/// The report with the edits made, in order; an edit whose text is missing fails the test.
std::string Edited(std::string report, const std::vector<Edit>& edits);
/// The next turn (StarDate 310500, the victory points of 3105 as those of 3104) with the edits.
std::string NextReport(const std::vector<Edit>& edits = {});

/// A report loaded as game 5, player 3, with orders file text when given.
std::unique_ptr<ov::GameState> LoadReport(const std::string& report, const std::string& orders = {});

/// An orders file of game 5, player 3, StarDate 310400 with the given lines (fields 1 to 13,
/// "|"-separated).
std::string ChangesOrders(const std::vector<std::string>& lines);

}  // namespace ovtest
