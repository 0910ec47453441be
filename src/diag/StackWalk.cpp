/*
 * Collects the calling thread's code addresses with the platform unwinder. WalkCodeAddresses
 * drives _Unwind_Backtrace with OnFrame and a TWalk record, which skips frames until the one at
 * From and then keeps the in-range addresses up to Max. InterruptedInstruction reads the program
 * counter from a signal context on the supported architectures.
 */
#include "diag/StackWalk.h"

#include <ucontext.h>
#include <unwind.h>

namespace ov {

namespace {
struct TWalk {
    uintptr_t From;
    bool IncludeFrom;
    const TCodeRange* Range;
    uintptr_t* Out;
    int Max;
    int Count;
    bool Started;
};

_Unwind_Reason_Code OnFrame(_Unwind_Context* context, void* data) {
    auto* walk = static_cast<TWalk*>(data);
    int beforeInstruction = 0;
    const uintptr_t ip = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (ip == 0) return _URC_END_OF_STACK;
    if (!walk->Started) {
        // The walker's own frames, and a signal handler's, come before From and are skipped.
        if (ip != walk->From) return _URC_NO_REASON;
        walk->Started = true;
        if (!walk->IncludeFrom) return _URC_NO_REASON;
    }
    // Signal frames report the interrupted instruction itself; return addresses get minus one, so
    // 0x4b110 becomes 0x4b10f.
    const uintptr_t address = beforeInstruction ? ip : ip - 1;
    if (walk->Range->Contains(address)) walk->Out[walk->Count++] = address;
    // Stops the walk as soon as Max addresses are stored, so out never gets more than max.
    return walk->Count < walk->Max ? _URC_NO_REASON : _URC_END_OF_STACK;
}
}  // namespace

int WalkCodeAddresses(uintptr_t from, bool includeFrom, const TCodeRange& range, uintptr_t* out, int max) {
    if (max <= 0) return 0;
    TWalk walk{from, includeFrom, &range, out, max, 0, false};
    _Unwind_Backtrace(OnFrame, &walk);
    return walk.Count;
}

void WarmUpUnwinder() {
    // A range from 0 to UINTPTR_MAX; the walk starts at this function's own return address, so
    // From is met at once, and its result is discarded.
    const TCodeRange everything{0, 0, UINTPTR_MAX};
    uintptr_t addresses[4];
    WalkCodeAddresses(reinterpret_cast<uintptr_t>(__builtin_return_address(0)), true, everything, addresses,
                      4);
}

uintptr_t InterruptedInstruction(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (uc == nullptr) return 0;
#if defined(__x86_64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
    // Other architectures give 0, which callers treat as no context.
    return 0;
#endif
}

}  // namespace ov
