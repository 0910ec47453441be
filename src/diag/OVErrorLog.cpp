/*
 * Chooses where the diagnostic files go and starts the diagnostics in a fixed order.
 * DiagnosticsFolder picks the program's folder or the user's state folder, and DiagnosticsLogPath
 * derives each log name from the program's file name. The TDiagnostics constructor builds code
 * range, program path, error logger and profile path in field order, then turns on throw capture,
 * the crash handler and the sampler as the options say.
 */
#include "diag/OVErrorLog.h"

#include <cstdlib>
#include <filesystem>

#include "diag/CrashHandler.h"
#include "diag/ThrowCapture.h"

namespace ov {

namespace {

std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

}  // namespace

std::string DiagnosticsFolder(const std::string& baseFolder, const std::string& programFolder) {
    namespace fs = std::filesystem;
    // weakly_canonical resolves links and ".." in the parts that exist; appending "" to both paths
    // makes "/opt/ov" and "/opt/ov/" compare equal. An empty programFolder never matches.
    std::error_code ec1, ec2;
    const fs::path base = fs::weakly_canonical(baseFolder, ec1);
    const fs::path program = fs::weakly_canonical(programFolder, ec2);
    if (!ec1 && !ec2 && !programFolder.empty() &&
        base.lexically_normal() / "" == program.lexically_normal() / "")
        return WithSlash(baseFolder);
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    // Only an absolute XDG_STATE_HOME is used; a relative one falls through to HOME.
    if (state && *state == '/') {
        folder = state;
    } else if (home && *home) {
        folder = std::string(home) + "/.local/state";
    } else {
        return WithSlash(baseFolder);
    }
    folder += "/orvanta-viewer/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // is_directory also accepts a folder that already existed when create_directories reported an
    // error; anything else falls back to the base folder.
    return fs::is_directory(folder, ec) ? folder : WithSlash(baseFolder);
}

std::string DiagnosticsLogPath(const std::string& baseFolder, const std::string& programPath,
                               const std::string& suffix) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name; "/opt/ov/orvanta-viewer.bin" gives "orvanta-viewer".
    std::string name = programPath.substr(programPath.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    // dot > 0 keeps a name like ".ov" whole instead of emptying it.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    if (name.empty()) name = "orvanta-viewer";
    std::string folder = baseFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name + suffix;
}

// Members initialise in declaration order, so range_ and programPath_ exist before logger_ and
// profileLogPath_ use them; reordering the fields breaks this.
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
        // A sampler that fails to start is dropped, so Sampler() returns null.
        if (!sampler_->Start()) sampler_.reset();
    }
}

TDiagnostics::~TDiagnostics() {
    if (sampler_) sampler_->Stop();
}

}  // namespace ov
