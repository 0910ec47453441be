#pragma once
// `ovturn messages FILE [--markers] [--csv]`: the rows the message center shows (its visible
// columns, in file order; only the markers with --markers), as an aligned text table or as CSV.

#include <iosfwd>
#include <string>
#include <vector>

#include "session/TurnLoader.h"

namespace ov {

bool IsMessageCommand(const std::string& cmd);
/// True when the options are --markers and --csv, each at most once, in any order.
bool MessageCommandOptionsValid(const std::vector<std::string>& options);
/// Prints the table of the loaded turn; returns the exit code (1 for an incomplete report).
int RunMessageCommand(const std::vector<std::string>& options, const GameState& g, const LoadResult& r,
                      std::ostream& out, std::ostream& err);

/// Rows as text: each column padded to its widest cell, two blanks between columns, the last
/// column unpadded.
std::string AlignedTable(const std::vector<std::vector<std::string>>& rows);

}  // namespace ov
