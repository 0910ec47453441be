#pragma once
// TErrorLogger: appends every unhandled exception of the user-interface thread to the error
// log, one block per exception:
//
//   ==== 2031-05-12 14:03:27 ====
//   Exception : std::out_of_range
//   Message   : vector::_M_range_check: ...
//   Sender    : ov::TfrmUnit "frmUnit"
//   Code range: $55d0c3a00000 - $55d0c3f41e2d
//   Call stack (newest first):
//     [ 0] $55d0c3a4b10f  (map offset 0001:0004b10f)
//     [ 1] $55d0c3a4c2e2  (map offset 0001:0004c2e2)
//   (empty line)
//
// The call stack is the one recorded at the throw (ThrowCapture.h), only the frames in the
// program's own code; `addr2line -f -e <program> 0x0004b10f` names the function. The GUI
// catches the exceptions that escape event handlers, calls HandleException inside its catch
// block and then shows the error box.

#include <ctime>
#include <string>

#include "diag/CodeRange.h"
#include "diag/StackWalk.h"

namespace ov {

/// The sender text when there is no sender.
inline constexpr const char* NoSender = "(nil)";

/// The sender text of a named object: its class name, a blank and its name in double quotes.
std::string SenderText(const std::string& className, const std::string& name);

/// What the log keeps of one exception.
struct TExceptionInfo {
    /// The dynamic type of the thrown object, demangled ("std::runtime_error", "int").
    std::string ClassName;
    /// what() of a std::exception, with line breaks made blanks; empty for other types.
    std::string Message;
    TStackTrace Trace;
};

/// Describes the exception that the calling thread is handling. Call inside a catch block;
/// outside one the class name is "(none)". Never raises.
TExceptionInfo CurrentExceptionInfo() noexcept;

/// The local time as "yyyy-mm-dd hh:nn:ss".
std::string LocalTimeText(std::time_t t);

/// One line per address, each ending in a line break:
/// "  [%2d] $%.8x  (map offset 0001:%.8x)" with the index from 0, the address and its map offset.
std::string FormatStackTrace(const TStackTrace& trace, const TCodeRange& range);

class TErrorLogger {
  public:
    /// A logger appending to errorLogPath; range gives the code range line and the offsets.
    TErrorLogger(std::string errorLogPath, const TCodeRange& range);

    const std::string& ErrorLogPath() const { return errorLogPath_; }
    const TCodeRange& CodeRange() const { return range_; }

    /// Logs the exception that the calling thread is handling, with senderText as the
    /// sender (NoSender for none), and returns its description for the error box. Call
    /// inside a catch block. Never raises: a log that cannot be written is skipped.
    TExceptionInfo HandleException(const std::string& senderText) noexcept;

    /// Appends the block of info to the error log (created when missing) with one write.
    /// False when the file could not be written. Never raises.
    bool AppendBlock(const TExceptionInfo& info, const std::string& senderText) noexcept;

    /// The text of one block, ending with the empty line.
    std::string FormatBlock(const TExceptionInfo& info, const std::string& senderText,
                            const std::string& localTime) const;

  private:
    std::string errorLogPath_;
    TCodeRange range_;
};

}  // namespace ov
