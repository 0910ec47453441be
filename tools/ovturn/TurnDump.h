#pragma once
// The loaded state as JSON, keys named as in the program (record lists, scene, view, ledger,
// goods, the windows' lists). Moderators and tests read it: keys are only ever added.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "session/GameState.h"

namespace ov {

nlohmann::ordered_json DumpState(const GameState& g, const std::vector<std::string>& messages);

}  // namespace ov
