#pragma once
// The fatal-signal handler: a segmentation fault, bus error, illegal instruction,
// floating-point error or abort leaves a block in the error log before the program ends, in
// the layout of TErrorLogger's blocks:
//
//   ==== 2031-05-12 14:03:27 ====
//   Exception : SIGSEGV
//   Message   : Segmentation fault at address $00000000
//   Sender    : (nil)
//   Code range: $... - $...
//   Call stack (newest first):
//     [ 0] $55d0c3a4b10f  (map offset 0001:0004b10f)
//   (empty line)
//
// The first address is the faulting instruction when it lies in the program's code, then
// the return addresses of the program's frames below it. The handler uses only
// async-signal-safe calls: the log's path, the code range and the UTC offset of the local
// time are prepared at installation, the block is formatted into a static buffer and
// written with open/write/close. It runs on its own signal stack, so a stack overflow is
// logged too. Afterwards the signal takes its previous course: the handler that was there
// before (AddressSanitizer's, for instance) or the default action, which ends the program.

#include <string>

#include "diag/CodeRange.h"

namespace ov {

/// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, writing to
/// errorLogPath (at most 4095 bytes of path). Installing again replaces path and range.
/// False when the path is too long or a handler could not be installed.
bool InstallCrashHandler(const std::string& errorLogPath, const TCodeRange& range);

}  // namespace ov
