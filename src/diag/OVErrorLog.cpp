#include "diag/OVErrorLog.h"

#include "diag/CrashHandler.h"
#include "diag/ThrowCapture.h"

namespace ov {

std::string DiagnosticsLogPath(const std::string& baseFolder, const std::string& programPath,
                               const std::string& suffix) {
    std::string name = programPath.substr(programPath.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    if (name.empty()) name = "orvanta-viewer";
    std::string folder = baseFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name + suffix;
}

TDiagnostics::TDiagnostics(const std::string& baseFolder, const TDiagnosticsOptions& options)
    : range_(ProgramCodeRange()),
      programPath_(ProgramPath()),
      logger_(DiagnosticsLogPath(baseFolder, programPath_, "_errors.log"), range_),
      profileLogPath_(DiagnosticsLogPath(baseFolder, programPath_, "_profile.log")) {
    EnableThrowCapture(range_);
    if (options.CrashHandler) InstallCrashHandler(logger_.ErrorLogPath(), range_);
    if (options.Sampler) {
        sampler_ = std::make_unique<TSampler>(profileLogPath_, programPath_, range_,
                                              SamplerOptionsFromEnvironment());
        if (!sampler_->Start()) sampler_.reset();
    }
}

TDiagnostics::~TDiagnostics() {
    if (sampler_) sampler_->Stop();
}

}  // namespace ov
