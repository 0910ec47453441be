/*
 * Turns the exception a catch block is handling into one text block and appends it to the error
 * log. HandleException first gathers the class name, message and throw-time trace through
 * CurrentExceptionInfo, then AppendBlock stamps the block with the current local time through
 * FormatBlock and writes it with one open, a write loop and a close. Any failure in building or
 * writing the text ends as a false result instead of an exception, because these calls run inside
 * catch blocks.
 */
#include "diag/ErrorLogger.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "diag/ThrowCapture.h"

namespace ov {

namespace {
// __cxa_demangle returns a malloc'd string, or null with a nonzero status when the name cannot be
// demangled; the mangled name is kept then, and free(nullptr) does nothing.
std::string Demangled(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

// A what() with line breaks would otherwise split the Message line and break the block layout.
std::string OnOneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A signal that interrupts write before any byte is written gives EINTR and is retried;
        // zero or any other error gives up. A short write advances the pointer and loops.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::string SenderText(const std::string& className, const std::string& name) {
    return className + " \"" + name + "\"";
}

TExceptionInfo CurrentExceptionInfo() noexcept {
    TExceptionInfo info;
    try {
        // Null outside a catch block, which is the "(none)" case.
        const std::type_info* type = abi::__cxa_current_exception_type();
        if (type == nullptr) {
            info.ClassName = "(none)";
            return info;
        }
        info.ClassName = Demangled(type->name());
        info.Trace = TraceOfCurrentException();
        // Rethrowing the current exception is the only way to reach its what(); a non-std type
        // falls into catch (...) and leaves Message empty, and the outer try absorbs failed string
        // allocations.
        try {
            throw;
        } catch (const std::exception& e) {
            info.Message = OnOneLine(e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return info;
}

std::string LocalTimeText(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

std::string FormatStackTrace(const TStackTrace& trace, const TCodeRange& range) {
    std::string text;
    // The bound on MaxTraceAddresses keeps a Count larger than the array from reading past it.
    for (int i = 0; i < trace.Count && i < MaxTraceAddresses; ++i) {
        const uintptr_t a = trace.Addresses[i];
        char index[8];
        // "%2d" pads single digits, so index 3 prints as "[ 3]" and lines up with "[12]".
        std::snprintf(index, sizeof index, "%2d", i);
        text += "  [" + std::string(index) + "] $" + Hex8(a) +
                "  (map offset 0001:" + Hex8(range.MapOffset(a)) + ")\n";
    }
    return text;
}

TErrorLogger::TErrorLogger(std::string errorLogPath, const TCodeRange& range)
    : errorLogPath_(std::move(errorLogPath)), range_(range) {}

TExceptionInfo TErrorLogger::HandleException(const std::string& senderText) noexcept {
    TExceptionInfo info = CurrentExceptionInfo();
    AppendBlock(info, senderText);
    return info;
}

bool TErrorLogger::AppendBlock(const TExceptionInfo& info, const std::string& senderText) noexcept {
    try {
        // The time is taken when the block is appended, not when the exception was thrown.
        const std::string block = FormatBlock(info, senderText, LocalTimeText(std::time(nullptr)));
        // O_APPEND puts each write at the current end even when another process appends too; 0644
        // applies only when the file is created, and O_CLOEXEC keeps the descriptor out of child
        // processes.
        const int fd = ::open(errorLogPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool written = WriteAll(fd, block.data(), block.size());
        // The close result counts too, so a deferred write error still yields false.
        return ::close(fd) == 0 && written;
    } catch (...) {
        return false;
    }
}

std::string TErrorLogger::FormatBlock(const TExceptionInfo& info, const std::string& senderText,
                                      const std::string& localTime) const {
    return "==== " + localTime + " ====\n" +         //
           "Exception : " + info.ClassName + "\n" +  //
           "Message   : " + info.Message + "\n" +    //
           "Sender    : " + senderText + "\n" +      //
           "Code range: $" + Hex8(range_.CodeStart) + " - $" + Hex8(range_.CodeEnd) + "\n" +
           "Call stack (newest first):\n" +  //
           FormatStackTrace(info.Trace, range_) + "\n";
}

}  // namespace ov
