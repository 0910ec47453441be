/*
 * Names and writes the generated turn files: TurnFileName builds a name from game, turn, player
 * and kind, and WriteLines writes the lines with CR LF ends in one write.
 */
#include "TurnFiles.h"

#include <fstream>
#include <stdexcept>

namespace ovgen {

namespace {

// Pads on the left only; longer values stay whole: 7 with width 3 gives "007".
std::string ZeroPad(int value, std::size_t width) {
    std::string s = std::to_string(value);
    while (s.size() < width) s.insert(s.begin(), '0');
    return s;
}

}  // namespace

std::string TurnFileName(int game, int turn, int player, char kind) {
    // 310512 becomes 3105; only the first four characters are kept.
    const int t = turn > 9998 ? turn / 100 : turn;
    return "OV" + ZeroPad(game, 3) + "D" + std::to_string(t).substr(0, 4) + "P" + ZeroPad(player, 2) + kind +
           ".OVT";
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::string text;
    std::size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    text.reserve(size);
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    // Binary mode keeps CR LF exactly as written; trunc replaces an existing file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing before the check means a failed final flush is also caught.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace ovgen
