/*
 * Samples the main thread from a background thread through one static slot guarded by an atomic
 * state. TakeSample sets Requested and sends SIGPROF; the handler on the main thread moves
 * Requested to Writing, fills in the addresses and publishes Ready; the sampler copies the answer
 * and returns the slot to Idle. Run paces the samples, formats one line each and rewrites the
 * profile log periodically and at the end, while samplerRunning lets only one sampler at a time
 * own the slot.
 */
#include "diag/Sampler.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "diag/ErrorLogger.h"
#include "diag/StackWalk.h"

namespace ov {

namespace {
// The exchange between the sampler thread and the handler on the main thread.
enum TSampleState : int { Idle, Requested, Writing, Ready };
// Static storage, so the handler needs no allocation; the plain fields are published by the
// release store of Ready and read after an acquire.
struct TSampleSlot {
    std::atomic<int> State{Idle};
    TCodeRange Range;
    int Count = 0;
    bool HasContext = false;
    uintptr_t Addresses[MaxSampleAddresses] = {};
};
TSampleSlot slot;
std::atomic<bool> samplerRunning{false};
// Only read and set in Start after samplerRunning has been claimed, so two threads never touch it
// at once.
bool handlerInstalled = false;

void OnProfilingSignal(int, siginfo_t*, void* context) {
    // The handler's calls may change errno while the main thread sits between a failed call and
    // its errno check.
    const int savedErrno = errno;
    int expected = Requested;
    // The exchange succeeds only from Requested, so a stray SIGPROF, or one arriving after the
    // sampler withdrew its request, changes nothing.
    if (slot.State.compare_exchange_strong(expected, Writing, std::memory_order_acquire)) {
        const uintptr_t pc = InterruptedInstruction(context);
        slot.HasContext = pc != 0;
        slot.Count = 0;
        if (pc != 0) {
            slot.Addresses[0] = pc;
            // Slot 0 holds the interrupted instruction whatever its range; the walk adds up to 9
            // return addresses below it, so Count ranges from 1 to 10.
            slot.Count =
                1 + WalkCodeAddresses(pc, false, slot.Range, slot.Addresses + 1, MaxSampleAddresses - 1);
        }
        slot.State.store(Ready, std::memory_order_release);
    }
    errno = savedErrno;
}

bool InstallProfilingHandler() {
    if (handlerInstalled) return true;
    // The unwinder's one-time set-up runs here, before the handler can first walk inside a signal.
    WarmUpUnwinder();
    struct sigaction action {};
    action.sa_sigaction = OnProfilingSignal;
    // SA_RESTART lets system calls on the main thread resume after a sample instead of failing
    // with EINTR.
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    handlerInstalled = sigaction(SIGPROF, &action, nullptr) == 0;
    return handlerInstalled;
}

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int PositiveOr(const char* text, int fallback) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Accepts only 1 to fallback - 1: with fallback 180000, "5000" gives 5000, while "0", "-3",
    // "abc" and "999999" keep 180000.
    return end != text && v > 0 && v < fallback ? static_cast<int>(v) : fallback;
}
}  // namespace

TSamplerOptions SamplerOptionsFromEnvironment() {
    TSamplerOptions options;
    const char* value = std::getenv("OV_SAMPLER_MS");
    if (value == nullptr || *value == '\0') return options;
    options.DurationMs = PositiveOr(value, options.DurationMs);
    // "5000,50" gives a duration of 5000 ms and an interval of 50 ms.
    if (const char* comma = std::strchr(value, ','))
        options.IntervalMs = PositiveOr(comma + 1, options.IntervalMs);
    return options;
}

TSampler::TSampler(std::string profileLogPath, std::string programName, const TCodeRange& range,
                   const TSamplerOptions& options)
    : profileLogPath_(std::move(profileLogPath)),
      programName_(std::move(programName)),
      range_(range),
      options_(options) {}

TSampler::~TSampler() {
    Stop();
}

bool TSampler::Start() {
    if (started_) return false;
    bool expected = false;
    // Claims the shared slot atomically; each later failure releases it again.
    if (!samplerRunning.compare_exchange_strong(expected, true)) return false;
    if (!InstallProfilingHandler()) {
        samplerRunning = false;
        return false;
    }
    // The range is set before any request, because the handler reads it.
    slot.Range = range_;
    slot.State.store(Idle);
    mainThread_ = pthread_self();
    try {
        thread_ = std::thread(&TSampler::Run, this);
    } catch (...) {
        samplerRunning = false;
        return false;
    }
    started_ = true;
    return true;
}

void TSampler::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so Run's predicate wait cannot miss it; after a join joinable() is
        // false, so repeated calls only set the flag.
        stopRequested_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool TSampler::Finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

std::string TSampler::FormatHeader(const std::string& programName, const std::string& localTime,
                                   const TCodeRange& range) {
    return "Profile of " + programName + " started " + localTime + ". Code range $" + Hex8(range.CodeStart) +
           "-$" + Hex8(range.CodeEnd) +
           ". Each line: time ms, main thread address, then return addresses (map offsets 0001:xxxxxxxx).";
}

std::string TSampler::FormatLine(int elapsedMs, bool hasContext, const uintptr_t* addresses, int count,
                                 const TCodeRange& range) {
    char time[16];
    std::snprintf(time, sizeof time, "%6d ", elapsedMs);
    std::string line = time;
    if (!hasContext) return line + " (no context)";
    for (int i = 0; i < count; ++i) {
        line +=
            range.Contains(addresses[i]) ? " " + Hex8(range.MapOffset(addresses[i])) : std::string(" ext");
    }
    return line;
}

// Asks the main thread for its position and waits up to 100 ms for the answer. False when
// the signal cannot be sent (the main thread is gone).
bool TSampler::TakeSample(uintptr_t* addresses, int& count) {
    count = -1;
    int state = Ready;
    slot.State.compare_exchange_strong(state, Idle);   // an answer that came too late
    // State Writing means the handler of an earlier request is still filling the slot, so this
    // sample has no context (count stays -1).
    if (state != Idle && state != Ready) return true;  // the handler is still busy: no context
    slot.State.store(Requested, std::memory_order_release);
    if (pthread_kill(mainThread_, SIGPROF) != 0) {
        slot.State.store(Idle);
        return false;
    }
    const long long deadline = NowMs() + 100;
    while (slot.State.load(std::memory_order_acquire) != Ready && NowMs() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    state = Ready;
    // Claiming Ready here hands the answer over; otherwise the request is withdrawn, and a handler
    // already Writing finishes into Ready, which the next sample clears.
    if (slot.State.compare_exchange_strong(state, Idle, std::memory_order_acquire)) {
        if (slot.HasContext) {
            count = slot.Count;
            for (int i = 0; i < count; ++i) addresses[i] = slot.Addresses[i];
        }
    } else {
        state = Requested;
        slot.State.compare_exchange_strong(state, Idle);  // not delivered yet: withdraw
    }
    return true;
}

void TSampler::Run() {
    std::vector<std::string> lines;
    lines.push_back(FormatHeader(programName_, LocalTimeText(std::time(nullptr)), range_));
    const long long t0 = NowMs();
    long long lastSave = t0;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate wait returns early on Stop instead of sleeping out the interval.
            wake_.wait_for(lock, std::chrono::milliseconds(options_.IntervalMs),
                           [this] { return stopRequested_; });
            if (stopRequested_) break;
        }
        const long long elapsed = NowMs() - t0;
        // With the defaults, 180000 ms at 250 ms intervals gives about 720 samples.
        if (elapsed >= options_.DurationMs) break;
        uintptr_t addresses[MaxSampleAddresses];
        int count = -1;
        // Fails only when the signal cannot be sent, which ends the run.
        if (!TakeSample(addresses, count)) break;
        lines.push_back(
            FormatLine(static_cast<int>(elapsed), count >= 0, addresses, count < 0 ? 0 : count, range_));
        // With the defaults the log is rewritten about every 20 samples.
        if (NowMs() - lastSave >= options_.SaveEveryMs) {
            Save(lines);
            lastSave = NowMs();
        }
    }
    Save(lines);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    // Released last, after the final save, so a new sampler never shares the slot with this one.
    samplerRunning = false;
}

// Writes the whole log to a temporary file beside it and renames it over the log, so that a
// crash never leaves half a profile. Errors are ignored.
void TSampler::Save(const std::vector<std::string>& lines) const {
    try {
        const std::string temporary = profileLogPath_ + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            for (const std::string& line : lines) out << line << '\n';
            out.flush();
            // A failed write removes the temporary file and leaves the previous log as it was.
            if (!out) {
                out.close();
                std::remove(temporary.c_str());
                return;
            }
        }
        std::rename(temporary.c_str(), profileLogPath_.c_str());
    } catch (...) {
    }
}

}  // namespace ov
