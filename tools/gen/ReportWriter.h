#pragma once
#include <string>
#include <vector>

#include "TurnData.h"

namespace ovgen {

/// The lines of a turn report ("A" file): [GameStats], every section in the order the server
/// writes them (systems, units and type tables before the sections that refer to them) and
/// the closing "[SrvEndAFile]".
std::vector<std::string> ReportLines(const TurnReport& report);

}  // namespace ovgen
