#pragma once
// A small turn of player 3 for the order tests: own systems on the x axis ten apart, a
// foreign and a neutral system, a few units and leaders, type tables with cost texts, and the
// opening credit balances. Tests add what they need with the order operations.

#include <memory>
#include <string>
#include <vector>

#include "session/GameState.h"

namespace ovtest {

/// Ids of the fixture's objects.
enum : int32_t {
    kCapital = 10,     // "Orvanta" at 10/0/0, the bank, 1000 credits, 3 shipyards
    kBelelia = 20,     // at 20/0/0, 100 credits, 2 universities, 3 colonist schools
    kCyrene = 30,      // at 30/0/0, 10 credits
    kDunokan = 40,     // at 40/0/0, 500 credits
    kVexhold = 50,     // foreign (player 5) at 10/12/0, 12 from the capital
    kNowhere = 60,     // neutral at 10/0/12
    kFreighter = 100,  // "Lodestar" at the capital
    kRunabout = 101,   // "Swift" at Belelia
    kAlien = 102,      // "Stranger" (an Alien Ship) at 5/5/5
    kRaider = 103,     // a pirate at Vexhold
    kGovernor = 500,   // "Ilse" at Belelia
    kPassenger = 501,  // "Oren" aboard the freighter
};

/// An own system of LoadHubFixture at 90/0/0, 80 from the capital.
inline constexpr int32_t kFarpoint = 70;

/// The fixture's turn report (game 5, player 3).
const std::string& FixtureReport();

/// The fixture turn, loaded (StarDate 310500); TechLevel 3.
std::unique_ptr<ov::GameState> LoadFixture();

/// The fixture turn with a transport hub at the capital (range 40), Farpoint, and 20 fuel
/// aboard the freighter.
std::unique_ptr<ov::GameState> LoadHubFixture();

/// The fixture turn with the own player's tech level and ratings (its fields 16 to 21,
/// "|"-separated) replaced, more player lines after the fixture's and more sections at the end.
std::unique_ptr<ov::GameState> LoadFixtureWith(const std::string& ownRatings, const std::string& players = {},
                                               const std::string& sections = {});

/// The fixture turn with more empires for the player window: 1 "First Light", 11 "Eleventh
/// Hour", 12 "Twelfth Night", 900 "Monsters", 999 "Pirates" and lines numbered 0 and "abc"; the
/// own ratings 40, 50, 99, 100, 120 at tech level 3; three empire results (one, a relationship
/// with Kethari Dominion, one a message from it) and victory points labelled 3105, 3103 and "x".
std::unique_ptr<ov::GameState> LoadEmpiresFixture();

/// The fixture turn with six results (a build at Belelia; a locked combat result of Swift at
/// 12/-40/7; the markers "Marker: Rally point" at 35/-12/4 and "Marker: Mines" at -5/60/2; an
/// empire result at 0/0/0; a line of non-numbers) and three battle replays (Swift against Raider
/// and Raider against an unknown ship at 12/-40/7, one at the capital 10/0/0).
std::unique_ptr<ov::GameState> LoadResultsFixture();

/// An orders file of game 5, player 3 with the given order lines (each ended by CR LF).
std::string OrdersFile(const std::string& orderLines, int player = 3);

/// An order line for the orders file: fields 1 to 13.
std::string FileLine(int uid, int sid, int lid, const std::string& code, int p1, int p2, int p3, int p4,
                     int p5, const std::string& text, int player = 3);

/// The descriptions of g's orders, in list order.
std::vector<std::string> OrderDescriptions(const ov::GameState& g);

/// g's orders written as the orders file and read into a fresh fixture turn, as the next
/// opening of the turn reads them; skipped gets the lines the reader could not take.
std::unique_ptr<ov::GameState> ReloadOrders(ov::GameState& g, std::vector<std::string>& skipped);

}  // namespace ovtest
