#pragma once
// Helpers of the diagnostics tests: reading log blocks and resolving map offsets with addr2line.
#include <cstdint>
#include <string>
#include <vector>

namespace diagtest {

/// The lines of a text, without their line breaks (a final line break ends the last line).
std::vector<std::string> Lines(const std::string& text);

/// The blocks of an error log: each block's lines up to (without) its closing empty line.
std::vector<std::vector<std::string>> Blocks(const std::string& log);

/// The map offsets of a block's call stack lines, in order.
std::vector<uintptr_t> StackOffsets(const std::vector<std::string>& block);

/// True when addr2line can be run.
bool HaveAddr2line();

/// The name of the function that holds offset in the executable, as addr2line demangles it
/// (the real function, not a function inlined into it); empty when unknown.
std::string FunctionAt(const std::string& executable, uintptr_t offset);

/// FunctionAt for each offset.
std::vector<std::string> FunctionsAt(const std::string& executable, const std::vector<uintptr_t>& offsets);

}  // namespace diagtest
