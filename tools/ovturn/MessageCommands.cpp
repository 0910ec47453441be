/*
 * Prints the message center's rows for a loaded turn. FillMessageList gathers the messages, and
 * MessageTable turns them into rows whose first row is the header. RunMessageCommand writes them
 * as CSV, with that header split off, or through AlignedTable, which pads each column by its
 * character count rather than its byte count.
 */
#include "MessageCommands.h"

#include <algorithm>
#include <ostream>

#include "game/CsvText.h"
#include "models/MessageCenterModel.h"

namespace ov {

namespace {

bool Has(const std::vector<std::string>& options, const char* o) {
    // Searches every option, because unlike grid there is no leading name to skip.
    return std::find(options.begin(), options.end(), o) != options.end();
}

// Width of UTF-8 text in characters.
size_t Width(const std::string& s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", which is two
    // bytes, counts as one.
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

bool IsMessageCommand(const std::string& cmd) {
    return cmd == "messages";
}

bool MessageCommandOptionsValid(const std::vector<std::string>& options) {
    for (const std::string& o : options)
        if ((o != "--markers" && o != "--csv") || std::count(options.begin(), options.end(), o) > 1)
            return false;
    return true;
}

std::string AlignedTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c) {
            // Rows may differ in length: widths grows to the longest row, and each row pads only
            // its own columns.
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], Width(r[c]));
        }
    std::string out;
    for (const auto& r : rows) {
        for (size_t c = 0; c < r.size(); ++c) {
            out += r[c];
            if (c + 1 < r.size()) out.append(widths[c] - Width(r[c]) + 2, ' ');
        }
        out += '\n';
    }
    return out;
}

int RunMessageCommand(const std::vector<std::string>& options, const GameState& g, const LoadResult& r,
                      std::ostream& out, std::ostream& err) {
    if (!r.Complete) {
        for (const auto& m : r.Messages) err << m << "\n";
        return 1;
    }
    auto table = MessageTable(FillMessageList(g), Has(options, "--markers"));
    if (Has(options, "--csv")) {
        // The first row is taken as the header and moved out; the erase then removes the emptied
        // row, so CsvTable gets the header and the data rows separately.
        const std::vector<std::string> header = std::move(table.front());
        table.erase(table.begin());
        out << CsvTable(header, table);
    } else {
        out << AlignedTable(table);
    }
    return 0;
}

}  // namespace ov
