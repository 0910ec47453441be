// OvApplication's handling of exceptions that escape event handlers: the error log's blocks
// and the error box, under the offscreen platform.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "TestSupport.h"
#include "shell/OvApplication.h"

namespace {

// Its Throw slot raises an exception while the event loop is delivering a call, and its Count slot
// shows whether later calls still arrive.
class SlotThrower : public QObject {
    Q_OBJECT

  public:
    int Calls = 0;

  public slots:
    void Throw() { throw std::runtime_error("Order list is broken"); }
    void Count() { ++Calls; }
};

struct Box {
    QString Title, Text;
};

class OvApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shell tests' main builds an ov::OvApplication before any test runs; if the instance
        // were of another type, qobject_cast would give null and the assert would end the test.
        app = qobject_cast<ov::OvApplication*>(QCoreApplication::instance());
        ASSERT_NE(app, nullptr);
        app->setApplicationDisplayName("Orvanta Viewer");
        // The error log goes into the temporary folder, so each test starts with a log of its own.
        app->StartDiagnostics(dir.path().string(), {.CrashHandler = false, .Sampler = false});
        // The box's title and text are recorded instead of being shown, so no modal box blocks the
        // event loop.
        app->ErrorBox = [this](const QString& title, const QString& text) { boxes.push_back({title, text}); };
    }

    // Lets the event loop run until the error box has been shown count times (5 s at most).
    void WaitForBoxes(size_t count) {
        for (int i = 0; i < 500 && boxes.size() < count; ++i) QTest::qWait(10);
    }

    // The error log's blocks, each without its closing empty line.
    std::vector<std::vector<std::string>> Blocks() const {
        // The log starts one block, and each empty line closes it and opens the next. For example,
        // "a\nb\n\nc\n\n" gives {a,b}, {c}, {}.
        std::vector<std::vector<std::string>> blocks(1);
        const std::string log = ovtest::ReadFile(app->Diagnostics()->ErrorLogPath());
        size_t start = 0;
        // Only lines ended by '\n' are read; any text after the last one is ignored.
        for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = log.substr(start, end - start);
            if (line.empty()) {
                blocks.emplace_back();
            } else {
                blocks.back().push_back(line);
            }
        }
        EXPECT_TRUE(blocks.back().empty()) << "the log ends with an empty line";
        // The trailing block is dropped whether or not it is empty; the check above reports when
        // it is not.
        blocks.pop_back();
        return blocks;
    }

    ovtest::TempDir dir;
    ov::OvApplication* app = nullptr;
    std::vector<Box> boxes;
};

TEST_F(OvApplicationTest, ExceptionFromASlotIsLoggedShownAndTheProgramGoesOn) {
    SlotThrower thrower;
    thrower.setObjectName("btnThrow");
    // A zero-delay timer queues the call, so the exception leaves through event delivery rather
    // than through this test's own frames.
    QTimer::singleShot(0, &thrower, &SlotThrower::Throw);
    WaitForBoxes(1);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, "Orvanta Viewer");
    EXPECT_EQ(boxes[0].Text, "Order list is broken.");

    EXPECT_EQ(app->Diagnostics()->ErrorLogPath(), (dir / "shell_tests_errors.log").string());
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<std::string>& b = blocks[0];
    ASSERT_GE(b.size(), 7u) << "the call stack holds at least the slot";
    // rfind(prefix, 0) == 0 checks that the line starts with the prefix.
    EXPECT_EQ(b[0].rfind("==== ", 0), 0u);
    EXPECT_EQ(b[1], "Exception : std::runtime_error");
    EXPECT_EQ(b[2], "Message   : Order list is broken");
    EXPECT_EQ(b[3], "Sender    : SlotThrower \"btnThrow\"");
    EXPECT_EQ(b[4].rfind("Code range: $", 0), 0u);
    EXPECT_EQ(b[5], "Call stack (newest first):");
    EXPECT_EQ(b[6].rfind("  [ 0] $", 0), 0u);

    QTimer::singleShot(0, &thrower, &SlotThrower::Count);
    for (int i = 0; i < 500 && thrower.Calls == 0; ++i) QTest::qWait(10);
    EXPECT_EQ(thrower.Calls, 1) << "events are delivered after the exception";
    // Count throws nothing, so no further box is shown.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OvApplicationTest, SecondExceptionAppendsABlockAndNoSenderReadsNil) {
    SlotThrower unnamed;
    QTimer::singleShot(0, &unnamed, &SlotThrower::Throw);
    WaitForBoxes(1);
    try {
        throw std::out_of_range("No such system");
    } catch (...) {
        // Called inside catch (...), it handles the exception in flight; a null sender is logged
        // as "(nil)".
        app->HandleException(nullptr);
    }

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].Text, "No such system.");
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].at(3), "Sender    : SlotThrower \"\"");
    EXPECT_EQ(blocks[1].at(1), "Exception : std::out_of_range");
    EXPECT_EQ(blocks[1].at(3), "Sender    : (nil)");
    // ")" ends the first block's last line, and "==== " starts the second block's header.
    EXPECT_EQ(ovtest::ReadFile(app->Diagnostics()->ErrorLogPath()).find(")\n\n==== ") != std::string::npos,
              true)
        << "an empty line between the blocks";
}

}  // namespace

#include "OvApplicationTest.moc"
