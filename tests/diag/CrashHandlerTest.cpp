// The diagnostics of a whole program, in a child process (diag_crash_child): a deliberate
// crash leaves a block whose offsets addr2line resolves to the crashing function, and a
// normal run leaves its profile.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "DiagTestUtil.h"
#include "TestSupport.h"

// environ is passed to posix_spawn so the child inherits the test's environment, including
// OV_SAMPLER_MS set by the normal-run test.
extern char** environ;

namespace {

// The same path is the program that is spawned, the executable addr2line reads, and the name the
// profile header must show.
const std::string Child = OV_CRASH_CHILD;

// Runs the child and returns its wait status; -1 when it could not be started.
int RunChild(const std::string& folder, const std::string& mode) {
    std::vector<std::string> args = {Child, folder, mode};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // argv points into the strings in args, so args must outlive the call; no file actions or
    // attributes are given.
    if (posix_spawn(&pid, Child.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // Blocks until the child ends, whether it exits or is killed by a signal.
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

TEST(CrashHandlerTest, FatalSignalLeavesABlockThatResolvesToTheCrashingFunction) {
    struct Case {
        const char* mode;
        int signal;
        const char* exception;
        const char* message;
        const char* function;
        bool reachesMain;  // within the 48 addresses a stack trace keeps
    };
    // The overflow case cannot reach main: its recursion fills all 48 kept addresses with
    // RunOutOfStack frames, which the else branch below checks.
    const Case cases[] = {
        {"segv", SIGSEGV, "SIGSEGV", "Segmentation fault at address $00000000", "CrashBySegv", true},
        {"bus", SIGBUS, "SIGBUS", "Bus error at address $", "CrashByBusError", true},
        {"ill", SIGILL, "SIGILL", "Illegal instruction at address $", "CrashByIllegalInstruction", true},
        {"fpe", SIGFPE, "SIGFPE", "Floating-point error at address $", "CrashByFpe", true},
        {"abort", SIGABRT, "SIGABRT", "Abort", "CrashByAbort", true},
        {"overflow", SIGSEGV, "SIGSEGV", "Segmentation fault at address $", "RunOutOfStack", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ovtest::TempDir dir;
        const int status = RunChild(dir.path().string(), c.mode);
        ASSERT_NE(status, -1);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer's own handler takes over after ours and ends the program its way.
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#else
        // The handler must let the original signal end the child, so the wait status names the
        // same signal: SIGSEGV for overflow as well as for segv.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
#endif
        const std::string log = ovtest::ReadFile(dir / "diag_crash_child_errors.log");
        // The log must end with a stack line's closing parenthesis and the empty line that closes
        // the block; the size guard keeps substr in range for a log shorter than three characters.
        ASSERT_EQ(log.substr(log.size() < 3 ? 0 : log.size() - 3), ")\n\n") << log;
        const auto blocks = diagtest::Blocks(log);
        ASSERT_EQ(blocks.size(), 1u) << log;
        const std::vector<std::string>& b = blocks[0];
        // Seven lines means the six fixed lines plus at least one stack line.
        ASSERT_GE(b.size(), 7u) << log;
        EXPECT_TRUE(std::regex_match(b[0], std::regex(R"(==== \d{4}-\d\d-\d\d \d\d:\d\d:\d\d ====)")))
            << b[0];
        EXPECT_EQ(b[1], std::string("Exception : ") + c.exception);
        EXPECT_EQ(b[2].rfind(std::string("Message   : ") + c.message, 0), 0u) << b[2];
        EXPECT_EQ(b[3], "Sender    : (nil)");
        EXPECT_TRUE(std::regex_match(b[4], std::regex(R"(Code range: \$[0-9a-f]{8,} - \$[0-9a-f]{8,})")))
            << b[4];
        EXPECT_EQ(b[5], "Call stack (newest first):");
        const std::vector<uintptr_t> offsets = diagtest::StackOffsets(b);
        // Every line after the sixth must be a stack line, since StackOffsets skips any line that
        // does not match.
        ASSERT_EQ(offsets.size(), b.size() - 6) << log;
        ASSERT_FALSE(offsets.empty());
        if (diagtest::HaveAddr2line()) {
            const std::vector<std::string> names = diagtest::FunctionsAt(Child, offsets);
            // names[0] is the newest frame, the function that raised the signal; the child's crash
            // functions are noinline so that frame is their own.
            EXPECT_EQ(names[0], c.function) << log;
            if (c.reachesMain) {
                // main, or its cold part ("main.cold") where the optimiser moved the rarely taken calls.
                EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                        [](const std::string& n) { return n.rfind("main", 0) == 0; }))
                    << "the stack goes down to main\n"
                    << log;
            } else {
                // Exactly 48 names means the trace was full and cut off before main.
                EXPECT_EQ(names.size(), 48u);
            }
        }
    }
}

TEST(CrashHandlerTest, NormalRunLeavesTheProfileAndNoErrors) {
    ovtest::TempDir dir;
    // Shortens the sampler to 600 ms at 50 ms intervals, so the child's 1000 ms of work outlasts
    // it; it is set before spawning because the child inherits the environment, and unset right
    // after so later tests see the defaults.
    setenv("OV_SAMPLER_MS", "600,50", 1);
    const int status = RunChild(dir.path().string(), "run");
    unsetenv("OV_SAMPLER_MS");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // A normal run must not create the errors log at all.
    EXPECT_FALSE(std::filesystem::exists(dir / "diag_crash_child_errors.log"));
    const std::vector<std::string> lines =
        diagtest::Lines(ovtest::ReadFile(dir / "diag_crash_child_profile.log"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Profile of " + Child + " started ", 0), 0u) << lines[0];
    for (size_t i = 1; i < lines.size(); ++i) {
        // Each sample line holds the right-aligned time in ms, two spaces, then a hex offset or
        // ext for the main thread, then the return offsets.
        EXPECT_TRUE(
            std::regex_match(lines[i], std::regex(R"( {0,5}\d{1,6}  ([0-9a-f]{8,}|ext)( [0-9a-f]{8,})*)")))
            << lines[i];
    }
}

}  // namespace
