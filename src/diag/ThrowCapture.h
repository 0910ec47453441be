#pragma once
// Stack traces of thrown exceptions, taken at the throw: by the time a handler catches an
// exception its thrower's frames are gone, so the trace has to be taken earlier.
//
// How: this file defines `__cxa_throw`, the C++ runtime's entry for every throw expression.
// Being defined in the executable, it comes before libstdc++'s in the dynamic symbol lookup,
// so it sees the program's own throws and those inside libstdc++ and Qt alike (for instance
// std::vector::at). It records the trace and passes the exception on to the runtime's own
// `__cxa_throw` (found with dlsym(RTLD_NEXT), which under AddressSanitizer is the sanitizer's
// wrapper). This needs nothing at the throw sites, unlike a wrapper function around every
// throw, and no change to the thrown types. Until EnableThrowCapture the hook records no
// stack and only passes the exception on.
//
// Records are kept per thread, the last 8 throws, keyed by the thrown object and its type; a
// handler asks for the trace of the exception it is handling, so a rethrow (`throw;`) keeps
// its original trace and exceptions thrown and caught meanwhile do not get in the way.

#include "diag/CodeRange.h"
#include "diag/StackWalk.h"

namespace ov {

/// From now on every throw in any thread records the code addresses of its stack, newest
/// first, starting with the throw site. Call before other threads throw; calling it again
/// with the same range is harmless.
void EnableThrowCapture(const TCodeRange& range);

/// Stops recording (throws go on unchanged).
void DisableThrowCapture();

/// The trace recorded when the exception that the calling thread is handling was thrown. Call
/// inside a catch block. Count is 0 when nothing was recorded for it: capture off, no
/// exception being handled, or one that was thrown in another thread (std::exception_ptr) or
/// never thrown (std::make_exception_ptr).
TStackTrace TraceOfCurrentException();

}  // namespace ov
