#pragma once
// Start-up and shutdown of the diagnostics: the error log of unhandled exceptions, the
// fatal-signal handler writing to the same log, and the start-up sampler. The viewer creates
// one TDiagnostics before any window exists and keeps it until the end; the GUI hands the
// exceptions that escape its event handlers to ErrorLogger().
//
// Files, in the diagnostics folder (DiagnosticsFolder): the program's file name without
// extension + "_errors.log" and + "_profile.log" (orvanta-viewer_errors.log,
// orvanta-viewer_profile.log).

#include <memory>
#include <string>

#include "diag/CodeRange.h"
#include "diag/ErrorLogger.h"
#include "diag/Sampler.h"

namespace ov {

/// baseFolder (with or without a final "/") + the file name of programPath without its
/// extension + suffix.
std::string DiagnosticsLogPath(const std::string& baseFolder, const std::string& programPath,
                               const std::string& suffix);

/// Where the diagnostic files go: the base folder when it is the program's own folder (a copy
/// run from where it was unpacked keeps everything together), else the user's state folder,
/// $XDG_STATE_HOME/orvanta-viewer/ ($HOME/.local/state/orvanta-viewer/ without it), made when
/// missing. Ends in "/". The base folder when the state folder cannot be made.
std::string DiagnosticsFolder(const std::string& baseFolder, const std::string& programFolder);

struct TDiagnosticsOptions {
    /// Install the fatal-signal handler.
    bool CrashHandler = true;
    /// Start the sampler (with SamplerOptionsFromEnvironment()).
    bool Sampler = true;
};

class TDiagnostics {
  public:
    /// Start-up, on the main thread: computes the code range, starts recording the stack of
    /// every throw, creates the error logger, installs the fatal-signal handler and starts
    /// the sampler on the calling thread, as the options say. Logs go to baseFolder.
    explicit TDiagnostics(const std::string& baseFolder, const TDiagnosticsOptions& options = {});
    /// Shutdown: stops the sampler and waits for it. The fatal-signal handler stays.
    ~TDiagnostics();
    TDiagnostics(const TDiagnostics&) = delete;
    TDiagnostics& operator=(const TDiagnostics&) = delete;

    const TCodeRange& CodeRange() const { return range_; }
    TErrorLogger& ErrorLogger() { return logger_; }
    /// The running (or finished) sampler; null when none was started.
    TSampler* Sampler() { return sampler_.get(); }
    const std::string& ErrorLogPath() const { return logger_.ErrorLogPath(); }
    const std::string& ProfileLogPath() const { return profileLogPath_; }

  private:
    TCodeRange range_;
    std::string programPath_;
    TErrorLogger logger_;
    std::string profileLogPath_;
    std::unique_ptr<TSampler> sampler_;
};

}  // namespace ov
