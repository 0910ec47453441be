#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ovgen {

/// The viewer's name of a turn file: "OV" + game (3 digits, zero padded) + "D" + the first
/// four characters of the turn number (StarDate / 100 when the StarDate is 9999 or more) +
/// "P" + player (2 digits, zero padded) + kind ("A" report, "B" orders) + ".OVT".
std::string TurnFileName(int game, int turn, int player, char kind);

/// Writes the lines with CR LF line ends, creating the folder. Throws std::runtime_error when
/// the file cannot be written.
void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace ovgen
