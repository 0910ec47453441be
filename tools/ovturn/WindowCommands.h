#pragma once
// The window commands of ovturn: `show system` prints what the system window shows for a
// system, `trade` the estimate its trade page gives. Both ask the window's model, as the window
// does.

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/TurnLoader.h"
#include "models/SystemWindowModel.h"

namespace ov {

/// The system window's contents for the selected system, keyed by the names of its controls:
/// the Info tab's labels, the three lists, the tool bar and the limits of the order pages.
nlohmann::ordered_json SystemWindowJson(const SystemWindowModel& model, const SystemWindowView& view);

/// True for "show system" (the command with the window it shows) and "trade".
bool IsWindowCommand(const std::string& cmd);
/// True when the arguments after FILE fit the command.
bool WindowCommandOptionsValid(const std::string& cmd, const std::vector<std::string>& options);
/// Runs the command on the loaded turn; returns the exit code.
int RunWindowCommand(const std::string& cmd, const std::vector<std::string>& options, GameState& g,
                     const LoadResult& r, std::ostream& out, std::ostream& err);

}  // namespace ov
