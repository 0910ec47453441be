#pragma once
// Where the program's own machine code lies in memory, and how a code address becomes a map
// offset that addr2line resolves against the same build: the offset is the address minus the
// executable's load address (its load bias: 0 for a fixed-address executable, where the
// offset is the address itself), so `addr2line -f -e orvanta-viewer 0x<offset>` names the
// function and line.

#include <cstdint>
#include <string>

namespace ov {

struct TCodeRange {
    /// Load address of the executable; map offsets are relative to it.
    uintptr_t LoadBase = 0;
    /// The executable's text segment: CodeStart <= A < CodeEnd.
    uintptr_t CodeStart = 0;
    uintptr_t CodeEnd = 0;

    /// True when a lies in the executable's text segment (never for an empty range).
    bool Contains(uintptr_t a) const { return CodeStart <= a && a < CodeEnd; }
    /// The map offset of a code address.
    uintptr_t MapOffset(uintptr_t a) const { return a - LoadBase; }
};

/// The code range of the running executable, read from its program headers: its load bias
/// and the span of its executable load segments. An empty range (all zero) when the
/// headers cannot be found. Async-signal-safe use of the result is fine; the call itself is
/// not meant for signal handlers.
TCodeRange ProgramCodeRange();

/// The full path of the running executable (the target of /proc/self/exe); empty when unknown.
std::string ProgramPath();

/// Lower-case hexadecimal of v with at least 8 digits, the way the logs print addresses
/// ("%.8x" widened to the pointer size). Writes into out (at least 17 characters) without
/// allocating and returns the number of characters written, so signal handlers can use it.
int FormatHex8(uintptr_t v, char* out);

/// FormatHex8 as a string.
std::string Hex8(uintptr_t v);

}  // namespace ov
