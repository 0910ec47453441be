#pragma once
// Raw call stacks of the calling thread, found with the platform's unwinder (libgcc's
// _Unwind_Backtrace over the unwind tables every C++ program carries), reduced to the
// addresses that lie in the program's own code.

#include <cstdint>

#include "diag/CodeRange.h"

namespace ov {

/// Most addresses one exception's stack trace keeps.
constexpr int MaxTraceAddresses = 48;

/// The stack trace of one exception: Count code addresses, newest first.
struct TStackTrace {
    int Count = 0;
    uintptr_t Addresses[MaxTraceAddresses] = {};
};

/// Walks the calling thread's stack from the newest frame, skipping frames until the one
/// whose instruction address is `from` (a return address or, below a signal handler, the
/// interrupted instruction), and stores the addresses of that frame (when includeFrom) and
/// of the older ones that lie in range, at most max of them. Returns how many were stored;
/// 0 when `from` was not met.
///
/// A return address is stored minus one, so that it lies inside its call instruction:
/// addr2line then names the calling line, also where the call is the last instruction of a
/// function (calls that never return often are). The instruction a signal interrupted is
/// stored as it is.
///
/// Allocates nothing and takes no lock after WarmUpUnwinder has run, so fatal-signal and
/// profiling handlers may call it.
int WalkCodeAddresses(uintptr_t from, bool includeFrom, const TCodeRange& range, uintptr_t* out, int max);

/// The instruction a signal interrupted, from the handler's context argument; 0 when unknown.
/// Async-signal-safe.
uintptr_t InterruptedInstruction(void* context);

/// Runs one walk, so that the unwinder's one-time set-up is done before a signal handler
/// depends on it.
void WarmUpUnwinder();

}  // namespace ov
