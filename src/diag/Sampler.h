#pragma once
// TSampler: a background thread that, for the first minutes of a run, notes every quarter
// second where the main thread is, and keeps the notes in the profile log:
//
//   Profile of /opt/ov/orvanta-viewer started 2031-05-12 14:03:27. Code range $...-$.... Each
//   line: time ms, main thread address, then return addresses (map offsets 0001:xxxxxxxx).
//      250  ext 0004b10f 0003ff20 000410a3
//      500  0004c2e2 0003ff20 000410a3
//
// (the header is one line). Each line holds the milliseconds since the start, the map offset
// of the instruction the main thread was at (" ext" when it was outside the program's code,
// in a library or the kernel) and the map offsets of up to 9 return addresses of the
// program's own frames below it, newest first; "(no context)" when the main thread did not
// answer.
//
// How the main thread is read: the sampler sends it SIGPROF; the handler, on the main thread,
// takes the interrupted instruction from the signal context and walks the stack with the
// unwinder into a preallocated buffer, then the sampler formats the line. Only one sampler
// runs at a time. The handler stays installed after the sampler ends and ignores signals it
// did not ask for.

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diag/CodeRange.h"

namespace ov {

/// Most addresses per sample: the instruction and up to 9 return addresses.
constexpr int MaxSampleAddresses = 10;

struct TSamplerOptions {
    /// The sampler stops this long after it started.
    int DurationMs = 180000;
    /// Pause between two samples.
    int IntervalMs = 250;
    /// The log is rewritten when this long has passed since the last write (and at the end).
    int SaveEveryMs = 5000;
};

/// The default options, shortened by the environment variable OV_SAMPLER_MS = "duration" or
/// "duration,interval" in milliseconds (for tests). Values can only shorten; others are
/// ignored.
TSamplerOptions SamplerOptionsFromEnvironment();

class TSampler {
  public:
    /// A sampler that will write profileLogPath; programName goes into the header.
    TSampler(std::string profileLogPath, std::string programName, const TCodeRange& range,
             const TSamplerOptions& options = {});
    /// Stops the thread (see Stop).
    ~TSampler();
    TSampler(const TSampler&) = delete;
    TSampler& operator=(const TSampler&) = delete;

    /// Starts sampling the calling thread. False, and no thread, when another sampler runs,
    /// this one has started before, or the profiling signal cannot be handled.
    bool Start();
    /// Asks the thread to end and waits for it; it writes the log once more at its end.
    /// Harmless when it never started or has ended.
    void Stop();
    /// True once the thread has written its last log (duration reached or stopped).
    bool Finished() const;

    const std::string& ProfileLogPath() const { return profileLogPath_; }

    /// The first line of the log (without line break).
    static std::string FormatHeader(const std::string& programName, const std::string& localTime,
                                    const TCodeRange& range);
    /// One sample line (without line break): "%6d " then " %.8x" per address with its map
    /// offset or " ext" outside the code; "%6d  (no context)" when hasContext is false.
    static std::string FormatLine(int elapsedMs, bool hasContext, const uintptr_t* addresses, int count,
                                  const TCodeRange& range);

  private:
    void Run();
    bool TakeSample(uintptr_t* addresses, int& count);
    void Save(const std::vector<std::string>& lines) const;

    std::string profileLogPath_;
    std::string programName_;
    TCodeRange range_;
    TSamplerOptions options_;
    pthread_t mainThread_{};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
    bool finished_ = false;
    bool started_ = false;
};

}  // namespace ov
