/*
 * Finds where the running executable's machine code lies in memory and formats addresses as
 * hexadecimal without allocating. ProgramCodeRange walks the loaded objects with dl_iterate_phdr
 * and looks only at the first one, taking the span of its executable load segments. ProgramPath
 * reads the /proc/self/exe link.
 */
#include "diag/CodeRange.h"

#include <link.h>
#include <unistd.h>

#include <climits>

namespace ov {

namespace {
int FindMainProgram(dl_phdr_info* info, size_t, void* data) {
    auto* range = static_cast<TCodeRange*>(data);
    uintptr_t start = UINTPTR_MAX, end = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Only executable PT_LOAD segments count. Their run-time address is the load bias plus the
        // segment's virtual address.
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_X) == 0) continue;
        const uintptr_t s = info->dlpi_addr + ph.p_vaddr;
        if (s < start) start = s;
        if (s + ph.p_memsz > end) end = s + ph.p_memsz;
    }
    // If no executable segment was found, the range keeps its zero defaults.
    if (end > start) {
        range->LoadBase = info->dlpi_addr;
        range->CodeStart = start;
        range->CodeEnd = end;
    }
    return 1;  // the first entry is the executable itself: stop there
}
}  // namespace

TCodeRange ProgramCodeRange() {
    TCodeRange range;
    dl_iterate_phdr(FindMainProgram, &range);
    return range;
}

std::string ProgramPath() {
    char buf[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length n.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

int FormatHex8(uintptr_t v, char* out) {
    static const char digits[] = "0123456789abcdef";
    char tmp[2 * sizeof(uintptr_t)];
    int n = 0;
    do {
        tmp[n++] = digits[v & 0xf];
        v >>= 4;
    } while (v != 0);
    while (n < 8) tmp[n++] = '0';
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    out[n] = '\0';
    return n;
}

std::string Hex8(uintptr_t v) {
    char buf[2 * sizeof(uintptr_t) + 1];
    return std::string(buf, static_cast<size_t>(FormatHex8(v, buf)));
}

}  // namespace ov
