#pragma once
// The window commands of ovturn: `show system`, `show unit`, `show leader` and `show player`
// print what the system, unit, leader and player windows show for a system, a unit, a leader or
// the own empire, `trade` the estimate the system window's trade page gives.
// Each asks the window's model, as the window does.

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "models/LeaderWindowModel.h"
#include "models/PlayerWindowModel.h"
#include "models/SystemWindowModel.h"
#include "models/UnitWindowModel.h"
#include "session/TurnLoader.h"

namespace ov {

/// The system window's contents for the selected system, keyed by the names of its controls:
/// the Info tab's labels, the three lists, the tool bar and the limits of the order pages.
nlohmann::ordered_json SystemWindowJson(const SystemWindowModel& model, const SystemWindowView& view);

/// The unit window's contents for the selected unit after View, keyed by the names of its
/// controls: the Info tab's labels, the lists (each own order with its spend labels), the
/// timeline's hours, the order buttons, the Move page's speed slider and the Privateer page.
nlohmann::ordered_json UnitWindowJson(const UnitWindowModel& model, const UnitWindowView& view,
                                      const GameState& g);

/// The leader window's contents for the selected leader after View, keyed by the names of its
/// controls: the Info tab's labels, the two lists, the order buttons with the Report To hint,
/// and the Train page's first skill and cost label.
nlohmann::ordered_json LeaderWindowJson(const LeaderWindowModel& model, const LeaderWindowView& view);

/// The player window's contents, keyed by the names of its controls: the Info tab's labels and
/// rating rows (text, colour, bar position), the four lists, the tool bar, the player choice
/// boxes and the victory point chart's series (title, colour, pen width, labelled points).
nlohmann::ordered_json PlayerWindowJson(const PlayerWindowModel& model, const GameState& g);

/// True for "show system", "show unit", "show leader" and "show player" (the command with the window
/// it shows) and "trade".
bool IsWindowCommand(const std::string& cmd);
/// True when the arguments after FILE fit the command.
bool WindowCommandOptionsValid(const std::string& cmd, const std::vector<std::string>& options);
/// Runs the command on the loaded turn; returns the exit code.
int RunWindowCommand(const std::string& cmd, const std::vector<std::string>& options, GameState& g,
                     const LoadResult& r, std::ostream& out, std::ostream& err);

}  // namespace ov
