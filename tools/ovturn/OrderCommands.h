#pragma once
// The order commands of ovturn: orders, ledger, trips, rewrite and order (gives one order as the
// windows do and writes the orders file), on a turn opened the way the viewer opens it (report,
// then the orders file beside it).

#include <iosfwd>
#include <string>
#include <vector>

#include "game/SafeFile.h"
#include "session/TurnLoader.h"

namespace ov {

bool IsOrderCommand(const std::string& cmd);
/// True when the options after FILE fit the command.
bool OrderCommandOptionsValid(const std::string& cmd, const std::vector<std::string>& options);
/// True for the commands that change the orders file (order, rewrite): they read it and write it
/// under its FileChangeLock.
bool ChangesOrdersFile(const std::string& cmd);
/// Runs the command on the loaded turn; returns the exit code. lock: the orders file's lock,
/// taken before the turn was opened, for the commands that change it.
int RunOrderCommand(const std::string& cmd, const std::vector<std::string>& options, GameState& g,
                    const LoadResult& r, const FileChangeLock* lock, std::ostream& out, std::ostream& err);

}  // namespace ov
