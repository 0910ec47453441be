#pragma once
// ovturn, the command-line inspector of turn reports: the same core as the viewer, no windows.

#include <iosfwd>
#include <string>
#include <vector>

namespace ov {

/// Runs ovturn with its arguments (without the program name); returns the exit code.
int RunOvTurn(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ov
