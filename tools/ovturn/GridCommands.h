#pragma once
// ovturn's `grid FILE systems|units|leaders [--production] [--csv]`: the rows of one table of
// the data grid, from its model, with the columns the window shows, in the map's order (the
// window's order before a sort). A table of aligned columns, or CSV as the window exports it.

#include <iosfwd>
#include <string>
#include <vector>

#include "session/TurnLoader.h"

namespace ov {

bool IsGridCommand(const std::string& cmd);
/// True when the arguments after FILE fit: the table's name, then --production (systems only)
/// and --csv, each at most once.
bool GridCommandOptionsValid(const std::vector<std::string>& options);
/// Prints the table of the loaded turn; returns the exit code.
int RunGridCommand(const std::vector<std::string>& options, const GameState& g, const LoadResult& r,
                   std::ostream& out, std::ostream& err);

}  // namespace ov
