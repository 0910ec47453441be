// The start-up sampler: the profile log's lines, its end after the duration, and Stop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "DiagTestUtil.h"
#include "TestSupport.h"
#include "diag/Sampler.h"

namespace {

using namespace std::chrono_literals;

// noinline keeps SleepInHere a frame of its own that the samples' return addresses can resolve to.
[[gnu::noinline]] void SleepInHere(std::chrono::milliseconds ms) {
    std::this_thread::sleep_for(ms);
    asm volatile("" ::: "memory");  // keeps the call from being a tail call
}

TEST(SamplerLineTest, AddressesBecomeOffsetsOrExt) {
    // With these values the code runs from 0x11000 up to but not including 0x20000, and offsets
    // count from 0x10000: 0x12345 gives 00002345, while 0x20000 and 0x10fff fall outside and print
    // ext.
    const ov::TCodeRange range{0x10000, 0x11000, 0x20000};
    const uintptr_t inCode[] = {0x11000, 0x1ffff, 0x12345};
    const uintptr_t mixed[] = {0x7f0000001234, 0x11000, 0x20000, 0x10fff};
    EXPECT_EQ(ov::TSampler::FormatLine(250, true, inCode, 3, range), "   250  00001000 0000ffff 00002345");
    EXPECT_EQ(ov::TSampler::FormatLine(1750, true, mixed, 4, range), "  1750  ext 00001000 ext ext");
    // The time is right-aligned in six characters, so 250 gets three spaces and 123456 none; a
    // count of zero leaves the time and one space.
    EXPECT_EQ(ov::TSampler::FormatLine(123456, true, mixed, 0, range), "123456 ");
    // A false flag replaces all addresses with "(no context)" whatever the count.
    EXPECT_EQ(ov::TSampler::FormatLine(500, false, mixed, 4, range), "   500  (no context)");
    EXPECT_EQ(
        ov::TSampler::FormatHeader("/opt/ov/orvanta-viewer", "2031-05-12 14:03:27", range),
        "Profile of /opt/ov/orvanta-viewer started 2031-05-12 14:03:27. Code range $00011000-$00020000. "
        "Each line: time ms, main thread address, then return addresses (map offsets 0001:xxxxxxxx).");
}

TEST(SamplerOptionsTest, EnvironmentCanOnlyShorten) {
    struct Case {
        const char* value;
        int duration, interval;
    };
    // The defaults are 180000 ms duration and 250 ms interval; a value replaces a default only
    // when it parses, is positive and is smaller, so 999999 keeps 180000 and an interval of 1000
    // keeps 250.
    const Case cases[] = {
        {nullptr, 180000, 250},    {"", 180000, 250},      {"1000", 1000, 250},  {"1000,50", 1000, 50},
        {"999999,10", 180000, 10}, {"500,1000", 500, 250}, {"abc", 180000, 250}, {"-5,0", 180000, 250},
    };
    for (const Case& c : cases) {
        if (c.value) {
            setenv("OV_SAMPLER_MS", c.value, 1);
        } else {
            unsetenv("OV_SAMPLER_MS");
        }
        const ov::TSamplerOptions o = ov::SamplerOptionsFromEnvironment();
        EXPECT_EQ(o.DurationMs, c.duration) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(o.IntervalMs, c.interval) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(o.SaveEveryMs, 5000);
    }
    unsetenv("OV_SAMPLER_MS");
}

// The test's thread sleeps while it is sampled: every sample shows the instruction outside
// the program (the sleep in libc) and this test's frames below it.
TEST(SamplerTest, ShortRunWritesHeaderAndLinesThenEndsByItself) {
    ovtest::TempDir dir;
    const std::string path = (dir / "viewer_profile.log").string();
    const ov::TCodeRange range = ov::ProgramCodeRange();
    // Samples every 50 ms for 600 ms; the 5000 ms save interval is never reached, so the test
    // relies on the write made when the duration ends.
    ov::TSampler sampler(path, "viewer", range, {600, 50, 5000});
    ASSERT_TRUE(sampler.Start());
    // Sleeping for twice the duration gives the sampler time to end on its own.
    SleepInHere(1200ms);
    EXPECT_TRUE(sampler.Finished()) << "the sampler ends after its duration without being asked";

    const std::vector<std::string> lines = diagtest::Lines(ovtest::ReadFile(path));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(std::regex_match(
        lines[0],
        std::regex("Profile of viewer started \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\. "
                   "Code range \\$" +
                   ov::Hex8(range.CodeStart) + "-\\$" + ov::Hex8(range.CodeEnd) + "\\. Each line: .*")))
        << lines[0];
    // Group 1 is the time and group 2 the return offsets; the main thread address is always ext
    // here because the thread sits in the sleep in libc.
    static const std::regex sampleLine(R"(( {0,5}\d{1,6})  ext(( [0-9a-f]{8,})*))");
    int previous = -1;
    bool sawThisTest = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, sampleLine)) << lines[i];
        const int ms = std::stoi(m[1]);
        // Times must rise strictly and stay below the 600 ms duration.
        EXPECT_GT(ms, previous);
        EXPECT_LT(ms, 600) << "no sample after the duration";
        previous = ms;
        // Resolution stops after the first sample that names SleepInHere, since each offset costs
        // one addr2line run.
        if (!sawThisTest && diagtest::HaveAddr2line()) {
            std::vector<uintptr_t> offsets;
            std::istringstream in(m[2].str());
            std::string hex;
            while (in >> hex) offsets.push_back(std::stoull(hex, nullptr, 16));
            for (const std::string& name : diagtest::FunctionsAt(ov::ProgramPath(), offsets)) {
                if (name.find("SleepInHere") != std::string::npos) sawThisTest = true;
            }
        }
    }
    if (diagtest::HaveAddr2line()) {
        EXPECT_TRUE(sawThisTest) << "the return addresses resolve to SleepInHere";
    }
    const std::string before = ovtest::ReadFile(path);
    SleepInHere(300ms);
    // An unchanged log after another 300 ms shows that the sampler wrote nothing after its
    // duration ended.
    EXPECT_EQ(ovtest::ReadFile(path), before) << "the log stops growing after the duration";
}

TEST(SamplerTest, WritesWhileRunningAndOnceMoreWhenStopped) {
    ovtest::TempDir dir;
    const std::string path = (dir / "viewer_profile.log").string();
    // A duration of 180000 keeps this sampler running until Stop, and saving every 100 ms lets the
    // file grow while it runs.
    ov::TSampler sampler(path, "viewer", ov::ProgramCodeRange(), {180000, 20, 100});
    ASSERT_TRUE(sampler.Start());
    ov::TSampler second((dir / "other_profile.log").string(), "viewer", ov::ProgramCodeRange(),
                        {1000, 20, 100});
    // While the first sampler runs, a second one's Start returns false.
    EXPECT_FALSE(second.Start()) << "only one sampler at a time";

    // Polls up to 500 times at 10 ms, about 5 s, for the header plus two sample lines.
    for (int i = 0; i < 500 && diagtest::Lines(ovtest::ReadFile(path)).size() < 3; ++i) SleepInHere(10ms);
    EXPECT_GE(diagtest::Lines(ovtest::ReadFile(path)).size(), 3u) << "written before the end";
    EXPECT_FALSE(sampler.Finished());

    sampler.Stop();
    EXPECT_TRUE(sampler.Finished());
    const size_t atStop = diagtest::Lines(ovtest::ReadFile(path)).size();
    EXPECT_GE(atStop, 3u);
    // After Stop, no file with the log's path plus ".tmp" remains.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    SleepInHere(100ms);
    // The line count is the same 100 ms later, so Stop ended the sampling.
    EXPECT_EQ(diagtest::Lines(ovtest::ReadFile(path)).size(), atStop);
    sampler.Stop();  // twice is harmless

    // The sampler has ended, so a new one may start.
    EXPECT_TRUE(second.Start());
    second.Stop();
}

}  // namespace
