/*
 * Splits log text into lines and into blocks closed by empty lines, pulls the map offsets out of
 * call stack lines, and turns offsets into function names by running addr2line through popen, once
 * per offset. Blocks and StackOffsets both build on Lines, and FunctionsAt calls FunctionAt for
 * each offset in turn. When addr2line cannot run, FunctionAt reads no output and returns an empty
 * name, so callers check HaveAddr2line first.
 */
#include "DiagTestUtil.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace diagtest {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Skipping past the break means "a\n" gives one line "a", "a\n\nb" gives "a", "" and "b",
        // and an empty text gives no lines.
        start = end + 1;
    }
    return lines;
}

std::vector<std::vector<std::string>> Blocks(const std::string& log) {
    std::vector<std::vector<std::string>> blocks;
    std::vector<std::string> current;
    for (const std::string& line : Lines(log)) {
        if (line.empty()) {
            // Each empty line closes a block, so two empty lines in a row add an empty block.
            blocks.push_back(current);
            current.clear();
        } else {
            current.push_back(line);
        }
    }
    if (!current.empty()) blocks.push_back(current);  // a block without its empty line
    return blocks;
}

std::vector<uintptr_t> StackOffsets(const std::vector<std::string>& block) {
    static const std::regex stackLine(
        R"(^  \[[ \d]\d\] \$[0-9a-f]{8,}  \(map offset 0001:([0-9a-f]{8,})\)$)");
    std::vector<uintptr_t> offsets;
    std::smatch m;
    for (const std::string& line : block) {
        // Group 1 is the offset after "0001:", read as hexadecimal; lines that do not match the
        // whole pattern, such as the fixed header lines, are skipped.
        if (std::regex_match(line, m, stackLine)) offsets.push_back(std::stoull(m[1], nullptr, 16));
    }
    return offsets;
}

bool HaveAddr2line() {
    return std::system("addr2line --version >/dev/null 2>&1") == 0;
}

std::vector<std::string> FunctionsAt(const std::string& executable, const std::vector<uintptr_t>& offsets) {
    std::vector<std::string> names;
    for (uintptr_t offset : offsets) names.push_back(FunctionAt(executable, offset));
    return names;
}

std::string FunctionAt(const std::string& executable, uintptr_t offset) {
    // -i lists the inlined functions innermost first and ends with the real function; -f
    // prints each name before its file and line.
    char address[32];
    std::snprintf(address, sizeof address, "0x%llx", static_cast<unsigned long long>(offset));
    const std::string command = "addr2line -f -i -C -e '" + executable + "' " + address + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string output;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) output += buf;
    pclose(pipe);
    const std::vector<std::string> lines = Lines(output);
    std::string name;
    // The output comes in pairs of a name and a file:line; keeping the last pair's name picks the
    // real function that -i lists after the inlined ones, and an unpaired final line is ignored.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) name = lines[i];
    return name == "??" ? std::string() : name;
}

}  // namespace diagtest
