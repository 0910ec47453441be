// diag_crash_child BASE_FOLDER MODE: starts the diagnostics the way the viewer does, with its
// logs in BASE_FOLDER, then by MODE crashes on purpose (segv, bus, ill, fpe, abort,
// overflow) or works
// for a while and ends normally (run). The diagnostics tests run it as a child process.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "diag/OVErrorLog.h"

int* volatile NullPointer = nullptr;
volatile int Zero = 0;
volatile long Sink = 0;
volatile long NeverDepth = -1;

// Each crashing function does its deed in its own frame, so the log's first offset must
// resolve to it. The sanitizers would report the null write and the division themselves,
// before the signal this test is about.
extern "C" __attribute__((noinline, no_sanitize("undefined"))) void CrashBySegv() {
    *NullPointer = 1;
    Sink = Sink + 1;
}

extern "C" __attribute__((noinline, no_sanitize("undefined"))) void CrashByFpe() {
    Sink = 7 / Zero;
    Sink = Sink + 1;
}

extern "C" [[gnu::noinline]] void CrashByIllegalInstruction() {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("ud2");
#else
    raise(SIGILL);
#endif
    Sink = Sink + 1;
}

extern "C" [[gnu::noinline]] void CrashByAbort() {
    std::abort();
}

// Reading a mapped page beyond the end of its (empty) file is a bus error.
extern "C" [[gnu::noinline]] void CrashByBusError(const std::string& folder) {
    const std::string path = folder + "/empty.bin";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    if (fd < 0 || page == MAP_FAILED) std::exit(3);
    Sink = *static_cast<volatile unsigned char*>(page);
    Sink = Sink + 1;
}

// Runs out of stack: the handler has to work on its own signal stack.
extern "C" [[gnu::noinline]] long RunOutOfStack(long depth) {
    if (depth == NeverDepth) return 0;
    volatile char frame[512];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    return RunOutOfStack(depth + 1) + frame[(depth + 1) % sizeof frame];
}

extern "C" [[gnu::noinline]] void BusyWork(std::chrono::milliseconds total) {
    const auto end = std::chrono::steady_clock::now() + total;
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 100000; ++i) Sink = Sink + i;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: diag_crash_child BASE_FOLDER segv|bus|ill|fpe|abort|overflow|run\n");
        return 2;
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const std::string folder = argv[1];
    const std::string mode = argv[2];
    ov::TDiagnostics diagnostics(folder);
    if (mode == "segv") CrashBySegv();
    if (mode == "bus") CrashByBusError(folder);
    if (mode == "ill") CrashByIllegalInstruction();
    if (mode == "fpe") CrashByFpe();
    if (mode == "abort") CrashByAbort();
    if (mode == "overflow") Sink = RunOutOfStack(0);
    if (mode == "run") {
        BusyWork(std::chrono::milliseconds(1000));
        return 0;
    }
    return 4;
}
