/*
 * Installs a handler for fatal signals. It appends a crash report to a log file and then hands the
 * signal on to whatever handler was there before. The report holds the local time, the signal, the
 * faulting address, the code range, and the code addresses from WalkCodeAddresses with their map
 * offsets. InstallCrashHandler prepares everything that is not async-signal-safe in file-level
 * statics, which OnFatalSignal only reads: the log path, code range, UTC offset and alternate
 * stack. The handler formats into a fixed buffer through TOut, writes it with open and write, and
 * uses an atomic flag so that only the first fatal signal writes a report.
 */
#include "diag/CrashHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "diag/StackWalk.h"

namespace ov {

namespace {
constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int SignalCount = sizeof Signals / sizeof Signals[0];

// Everything the handler needs, prepared at installation.
char logPath[4096];
TCodeRange codeRange;
long utcOffsetSeconds = 0;
struct sigaction previous[SignalCount];
bool installed = false;
// An alternate stack lets the handler run even when the fault came from exhausting the normal
// stack.
alignas(16) char signalStack[64 * 1024];
// The report is built here rather than on the signal stack; text beyond its 8192 bytes is dropped
// by TOut.
char block[8192];
uintptr_t addresses[MaxTraceAddresses];
std::atomic<bool> handling{false};

// Appends to a fixed buffer without overflowing it.
struct TOut {
    char* Data;
    size_t Size;
    size_t Used = 0;

    // Stops silently at Size and never writes a terminating null; Used is the length.
    void Text(const char* s) {
        while (*s && Used < Size) Data[Used++] = *s++;
    }
    void Hex(uintptr_t v) {
        char buf[2 * sizeof(uintptr_t) + 1];
        FormatHex8(v, buf);
        Text(buf);
    }
    void Decimal(long v, int width) {
        char buf[24];
        int n = 0;
        // Negative values print as 0.
        if (v < 0) v = 0;
        do {
            buf[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        while (n < width) buf[n++] = '0';
        while (n > 0 && Used < Size) Data[Used++] = buf[--n];
    }
    void Index(int i) {  // "%2d"
        if (i < 10) Text(" ");
        Decimal(i, 1);
    }
};

// "yyyy-mm-dd hh:nn:ss" of the local time, from the UTC offset noted at installation
// (localtime_r is not async-signal-safe).
void LocalTime(TOut& out) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Uses the offset as it stood at installation.
    const long long t = static_cast<long long>(now.tv_sec) + utcOffsetSeconds;
    long long days = t / 86400;
    long long secs = t % 86400;
    // Division truncates toward zero, so before 1970 the remainder is negative. This step moves it
    // into 0..86399 and the day back by one.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0..9 are March to December, and 10 and 11 are January and
    // February of the following year, hence the +1 to y when m <= 2.
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    out.Decimal(static_cast<long>(y), 4);
    out.Text("-");
    out.Decimal(static_cast<long>(m), 2);
    out.Text("-");
    out.Decimal(static_cast<long>(d), 2);
    out.Text(" ");
    out.Decimal(static_cast<long>(secs / 3600), 2);
    out.Text(":");
    out.Decimal(static_cast<long>(secs / 60 % 60), 2);
    out.Text(":");
    out.Decimal(static_cast<long>(secs % 60), 2);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        // The handler is installed only for the five signals in Signals, so the default case
        // stands for SIGABRT.
        default:
            return "SIGABRT";
    }
}

const char* SignalText(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "Segmentation fault";
        case SIGBUS:
            return "Bus error";
        case SIGILL:
            return "Illegal instruction";
        case SIGFPE:
            return "Floating-point error";
        default:
            return "Abort";
    }
}

int SlotOf(int sig) {
    for (int i = 0; i < SignalCount; ++i) {
        if (Signals[i] == sig) return i;
    }
    return -1;
}

// Gives the signal back to the handler that was there before us (or the default action).
// A fault raised by an instruction comes again when the handler returns; a signal that was
// sent (abort, kill) is raised once more.
void PassOn(int sig, const siginfo_t* info) {
    const int slot = SlotOf(sig);
    struct sigaction next {};
    if (slot >= 0) next = previous[slot];
    // A previous SIG_IGN is replaced by the default action, so the fatal signal is not ignored
    // once it is passed on.
    if (slot < 0 || (!(next.sa_flags & SA_SIGINFO) && next.sa_handler == SIG_IGN)) {
        next = {};
        next.sa_handler = SIG_DFL;
    }
    sigaction(sig, &next, nullptr);
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    // errno is saved and restored because open, write, close and sigaction in the handler may
    // change it under the interrupted code.
    const int savedErrno = errno;
    if (handling.exchange(true)) {  // a second fatal signal, in our handler or another thread
        PassOn(sig, info);
        errno = savedErrno;
        return;
    }
    const uintptr_t pc = InterruptedInstruction(context);
    int count = 0;
    if (pc != 0) count = WalkCodeAddresses(pc, true, codeRange, addresses, MaxTraceAddresses);
    // When the walk finds nothing but the interrupted instruction lies in the program's code, that
    // address alone makes up the stack.
    if (count == 0 && codeRange.Contains(pc)) addresses[count++] = pc;

    TOut out{block, sizeof block};
    out.Text("==== ");
    LocalTime(out);
    out.Text(" ====\nException : ");
    out.Text(SignalName(sig));
    out.Text("\nMessage   : ");
    out.Text(SignalText(sig));
    // The fault address is printed only for a kernel-raised signal (si_code > 0), and never for
    // SIGABRT.
    if (info != nullptr && info->si_code > 0 && sig != SIGABRT) {
        out.Text(" at address $");
        out.Hex(reinterpret_cast<uintptr_t>(info->si_addr));
    }
    out.Text("\nSender    : (nil)\nCode range: $");
    out.Hex(codeRange.CodeStart);
    out.Text(" - $");
    out.Hex(codeRange.CodeEnd);
    out.Text("\nCall stack (newest first):\n");
    for (int i = 0; i < count; ++i) {
        out.Text("  [");
        out.Index(i);
        out.Text("] $");
        out.Hex(addresses[i]);
        out.Text("  (map offset 0001:");
        out.Hex(codeRange.MapOffset(addresses[i]));
        out.Text(")\n");
    }
    out.Text("\n");

    // O_APPEND adds each report to the end of the log; mode 0644 applies only when the file is
    // created.
    const int fd = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        size_t done = 0;
        while (done < out.Used) {
            const ssize_t n = write(fd, block + done, out.Used - done);
            // A write interrupted before writing anything is retried, a short write continues from
            // done, and an error or a zero-byte write ends the loop.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fd);
    }
    PassOn(sig, info);
    errno = savedErrno;
}
}  // namespace

bool InstallCrashHandler(const std::string& errorLogPath, const TCodeRange& range) {
    // The path must fit together with its terminating null, so 4096 characters or more are
    // refused.
    if (errorLogPath.size() >= sizeof logPath) return false;
    std::memcpy(logPath, errorLogPath.c_str(), errorLogPath.size() + 1);
    codeRange = range;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is the local time's offset from UTC in seconds, kept here for LocalTime inside the
    // handler.
    utcOffsetSeconds = local.tm_gmtoff;
    WarmUpUnwinder();

    // Our own signal stack, unless the thread has one already (AddressSanitizer sets one up).
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours{};
        ours.ss_sp = signalStack;
        ours.ss_size = sizeof signalStack;
        sigaltstack(&ours, nullptr);
    }

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_ONSTACK runs the handler on the alternate stack. With the empty mask, only the signal
    // being handled is blocked while it runs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    for (int i = 0; i < SignalCount; ++i) {
        struct sigaction old {};
        if (sigaction(Signals[i], &action, &old) != 0) {
            ok = false;
            continue;
        }
        // Installing again must not make our own handler the one we pass on to.
        if (!installed) previous[i] = old;
    }
    // Set even when some sigaction calls failed, so a later call still keeps the previous handlers
    // recorded by the first.
    installed = true;
    return ok;
}

}  // namespace ov
