#pragma once
// `ovturn diff [PREVIOUS_REPORT] REPORT [--json|--csv]`: what changed since the previous turn
// and where the previous turn's forecast went otherwise, as the Changes window lists it. The
// previous report is found as the viewer finds it when it is not given.

#include <iosfwd>
#include <string>
#include <vector>

#include "changes/TurnComparison.h"
#include "nlohmann/json.hpp"

namespace ov {

/// Runs `ovturn diff` with the arguments after "diff": 0 with the listing, 1 with nothing to
/// compare (or reports refused or unreadable), 2 for a wrong command line (the usage is the
/// caller's to print).
int RunDiffCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The comparison as text: the message, each category with its count and entries, then the
/// forecast differences.
std::string DiffText(const TurnComparison& c);
/// The comparison as JSON keyed by category ("systems", "units", "leaders", "empires",
/// "messages", "forecast"); every entry has its object's id and name and the values before
/// and after (numbers where they are numbers).
nlohmann::ordered_json DiffJson(const TurnComparison& c);
/// One CSV row per entry: category, kind, object, id, name, what, before, after, text.
std::string DiffCsv(const TurnComparison& c);

}  // namespace ov
