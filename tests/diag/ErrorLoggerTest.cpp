// The error log: block layout, appending, the stack recorded at the throw, and logging that
// never raises.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>
#include <vector>

#include "DiagTestUtil.h"
#include "TestSupport.h"
#include "diag/CodeRange.h"
#include "diag/ErrorLogger.h"
#include "diag/ThrowCapture.h"

namespace {

// Each thrower is noinline so it keeps a frame of its own that addr2line can name in the stack
// test.
[[gnu::noinline]] void ThrowDiskFull() {
    // The CR LF in the message must show up as two spaces in the log, which keeps the Message line
    // on one line.
    throw std::runtime_error("Disk full\r\nretry later");
}
[[gnu::noinline]] void ThrowInt() {
    throw 42;
}
[[gnu::noinline]] int ReadPastEnd(const std::vector<int>& v) {
    // at with index size() always throws std::out_of_range from inside libstdc++, so the recorded
    // stack starts in library code rather than here.
    return v.at(v.size()) + 1;
}
[[gnu::noinline]] void ThrowAndCatchInside() {
    try {
        throw std::logic_error("handled here");
    } catch (const std::logic_error&) {
    }
}
// The catch block throws and handles a second exception before rethrowing the first; the test
// expects the rethrown stack to start in ThrowDiskFull, not in ThrowAndCatchInside.
[[gnu::noinline]] void RethrowAfterAnotherThrow() {
    try {
        ThrowDiskFull();
    } catch (...) {
        ThrowAndCatchInside();
        throw;
    }
}

class ErrorLoggerTest : public ::testing::Test {
  protected:
    // Capture is enabled before each test so that throws record their stack;
    // NothingIsRecordedWhileCaptureIsOff switches it off and back on.
    void SetUp() override { ov::EnableThrowCapture(range); }

    // Runs thrower and logs what it throws, as the GUI's handler does.
    ov::TExceptionInfo LogFrom(const std::function<void()>& thrower, const std::string& sender) {
        try {
            thrower();
        } catch (...) {
            // HandleException is called inside the catch block, while the current exception is
            // still active.
            return logger.HandleException(sender);
        }
        ADD_FAILURE() << "nothing was thrown";
        return {};
    }

    std::vector<std::vector<std::string>> LogBlocks() const {
        return diagtest::Blocks(ovtest::ReadFile(logPath));
    }

    ovtest::TempDir dir;
    // Members are initialised in declaration order, so dir exists before logPath is built from it,
    // and range is set before logger takes it.
    std::string logPath = (dir / "viewer_errors.log").string();
    ov::TCodeRange range = ov::ProgramCodeRange();
    ov::TErrorLogger logger{logPath, range};
};

TEST_F(ErrorLoggerTest, OneExceptionWritesOneBlockWithTheFixedLines) {
    const ov::TExceptionInfo info = LogFrom(ThrowDiskFull, ov::NoSender);
    EXPECT_EQ(info.ClassName, "std::runtime_error");
    EXPECT_EQ(info.Message, "Disk full  retry later");

    const std::string log = ovtest::ReadFile(logPath);
    ASSERT_EQ(log.substr(log.size() - 3), ")\n\n") << "the block ends with an empty line";
    const auto blocks = LogBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<std::string>& b = blocks[0];
    ASSERT_GE(b.size(), 7u);
    EXPECT_TRUE(std::regex_match(b[0], std::regex(R"(==== \d{4}-\d\d-\d\d \d\d:\d\d:\d\d ====)"))) << b[0];
    EXPECT_EQ(b[1], "Exception : std::runtime_error");
    EXPECT_EQ(b[2], "Message   : Disk full  retry later");
    EXPECT_EQ(b[3], "Sender    : (nil)");
    // The code range line repeats the range the logger was given, as 8-digit hex bounds.
    EXPECT_EQ(b[4], "Code range: $" + ov::Hex8(range.CodeStart) + " - $" + ov::Hex8(range.CodeEnd));
    EXPECT_EQ(b[5], "Call stack (newest first):");

    // Every stack line: index from 0, an address in the code, its offset from the load address.
    static const std::regex stackLine(
        R"(  \[([ \d]\d)\] \$([0-9a-f]{8,})  \(map offset 0001:([0-9a-f]{8,})\))");
    for (size_t i = 6; i < b.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(b[i], m, stackLine)) << b[i];
        // Indices count from 0 at the first stack line, so b[6] must show [ 0].
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i - 6));
        const uintptr_t address = std::stoull(m[2], nullptr, 16);
        EXPECT_TRUE(range.Contains(address)) << b[i];
        // The map offset is the address minus LoadBase; for example, address 0x12345 with LoadBase
        // 0x10000 gives 00002345.
        EXPECT_EQ(std::stoull(m[3], nullptr, 16), address - range.LoadBase);
    }
    // The file holds exactly as many stack lines as the trace has addresses.
    EXPECT_EQ(static_cast<int>(b.size() - 6), info.Trace.Count);
}

TEST_F(ErrorLoggerTest, SecondExceptionAppendsASecondBlock) {
    LogFrom(ThrowDiskFull, ov::NoSender);
    const ov::TExceptionInfo info = LogFrom(ThrowInt, ov::SenderText("ov::TfrmUnit", "frmUnit"));
    EXPECT_EQ(info.ClassName, "int");
    EXPECT_EQ(info.Message, "");

    const std::string log = ovtest::ReadFile(logPath);
    // The first block's last stack line, its closing empty line and the second block's header must
    // follow each other with nothing in between.
    EXPECT_NE(log.find(")\n\n==== "), std::string::npos) << "an empty line between the blocks";
    const auto blocks = LogBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0][1], "Exception : std::runtime_error");
    EXPECT_EQ(blocks[1][1], "Exception : int");
    EXPECT_EQ(blocks[1][2], "Message   : ");
    // The sender is written as the class followed by the quoted name given to SenderText.
    EXPECT_EQ(blocks[1][3], "Sender    : ov::TfrmUnit \"frmUnit\"");
}

// The first frame of the program's own that addr2line names (the std:: templates compiled
// into the program come first in an unoptimised build) is where the exception was thrown.
TEST_F(ErrorLoggerTest, StackStartsWhereTheExceptionWasThrown) {
    if (!diagtest::HaveAddr2line()) GTEST_SKIP() << "addr2line is not installed";
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* thrownIn;
    };
    const std::vector<int> empty;
    const Case cases[] = {
        {"direct throw", ThrowDiskFull, "ThrowDiskFull"},
        {"thrown inside libstdc++", [&] { ReadPastEnd(empty); }, "ReadPastEnd"},
        // The catch in between throws and handles another exception; the rethrown one keeps
        // its own stack.
        {"rethrown", RethrowAfterAnotherThrow, "ThrowDiskFull"},
    };
    const std::string program = ov::ProgramPath();
    for (const Case& c : cases) {
        const ov::TExceptionInfo info = LogFrom(c.thrower, ov::NoSender);
        std::vector<uintptr_t> offsets;
        for (int i = 0; i < info.Trace.Count; ++i)
            offsets.push_back(range.MapOffset(info.Trace.Addresses[i]));
        const std::vector<std::string> names = diagtest::FunctionsAt(program, offsets);
        std::string first;
        for (const std::string& name : names) {
            // A demangled template function that returns void begins with "void std::", hence both
            // prefixes are skipped.
            if (name.rfind("std::", 0) != 0 && name.rfind("void std::", 0) != 0) {
                first = name;
                break;
            }
        }
        EXPECT_NE(first.find(c.thrownIn), std::string::npos) << c.name << ": first frame " << first;
    }
    // The file holds the same offsets as the trace.
    const auto blocks = LogBlocks();
    // One block per case, in case order, so blocks[0] comes from the direct throw.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_NE(diagtest::FunctionAt(program, diagtest::StackOffsets(blocks[0]).at(0)).find("ThrowDiskFull"),
              std::string::npos);
}

TEST_F(ErrorLoggerTest, LoggingNeverRaises) {
    // The log's folder does not exist; HandleException must still return the description and must
    // not create the folder.
    ov::TErrorLogger nowhere((dir / "missing" / "folder" / "x_errors.log").string(), range);
    ov::TExceptionInfo info;
    try {
        ThrowDiskFull();
    } catch (...) {
        info = nowhere.HandleException(ov::NoSender);
    }
    EXPECT_EQ(info.ClassName, "std::runtime_error") << "the description is there for the error box";
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // AppendBlock reports the failed write by returning false instead of throwing.
    EXPECT_FALSE(nowhere.AppendBlock(info, ov::NoSender));

    // A folder in the place of the log.
    std::filesystem::create_directory(dir / "a_folder");
    // Here the log path is itself a folder, so opening it as a file fails.
    EXPECT_FALSE(ov::TErrorLogger((dir / "a_folder").string(), range).AppendBlock(info, ov::NoSender));
}

TEST_F(ErrorLoggerTest, NothingIsRecordedWhileCaptureIsOff) {
    ov::DisableThrowCapture();
    const ov::TExceptionInfo info = LogFrom(ThrowDiskFull, ov::NoSender);
    ov::EnableThrowCapture(range);
    // With capture off the trace is empty, and the block ends at the call stack heading with no
    // stack lines.
    EXPECT_EQ(info.Trace.Count, 0);
    const auto blocks = LogBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].back(), "Call stack (newest first):");
}

TEST(CodeRangeTest, FunctionsAreInTheCodeAndResolveByTheirOffsets) {
    const ov::TCodeRange range = ov::ProgramCodeRange();
    const auto here = reinterpret_cast<uintptr_t>(&ThrowDiskFull);
    static int data = 0;
    EXPECT_TRUE(range.Contains(here));
    // A static variable lives in the data, outside the code range.
    EXPECT_FALSE(range.Contains(reinterpret_cast<uintptr_t>(&data)));
    // dlsym with RTLD_NEXT finds fopen in a later loaded object, so its address lies outside the
    // program's own code.
    EXPECT_FALSE(range.Contains(reinterpret_cast<uintptr_t>(dlsym(RTLD_NEXT, "fopen"))))
        << "libc is not the program";
    if (!diagtest::HaveAddr2line()) GTEST_SKIP() << "addr2line is not installed";
    EXPECT_NE(diagtest::FunctionAt(ov::ProgramPath(), range.MapOffset(here)).find("ThrowDiskFull"),
              std::string::npos);
}

}  // namespace
