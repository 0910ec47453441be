// Runs the ovgen program: same seed, same bytes; the names and identity lines the viewer
// checks; the demo's first view; the section sizes of the large turn, and of the large turn at
// larger scales.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "session/GameState.h"
#include "session/TurnLoader.h"
#include "starmap/MapSizes.h"

namespace fs = std::filesystem;

namespace {

int RunGen(const std::string& args) {
    const std::string cmd = std::string("\"") + OVGEN_PATH + "\" " + args + " > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Data lines per section ("[Systems]", ...) of a report.
std::map<std::string, int> SectionSizes(const std::vector<std::string>& lines) {
    std::map<std::string, int> count;
    std::string section;
    for (const auto& l : lines) {
        if (!l.empty() && l.front() == '[')
            section = l;
        else
            ++count[section];
    }
    return count;
}

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::istringstream in(ovtest::ReadFile(file));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

}  // namespace

TEST(Gen, DemoIsByteIdenticalForOneSeedAndNamedPerTurn) {
    ovtest::TempDir a, b, c;
    ASSERT_EQ(RunGen("demo " + a.path().string() + " --seed 7"), 0);
    ASSERT_EQ(RunGen("demo " + b.path().string() + " --seed 7"), 0);
    ASSERT_EQ(RunGen("demo " + c.path().string() + " --seed 8"), 0);

    std::vector<std::string> expected;
    for (int turn = 3101; turn <= 3105; ++turn)
        for (const char* kind : {"A", "B"})
            expected.push_back("OV001D" + std::to_string(turn) + "P03" + kind + ".OVT");
    ASSERT_EQ(FileNames(a / "Turns"), expected);
    for (const auto& name : expected)
        EXPECT_EQ(ovtest::ReadFile(a / "Turns" / name), ovtest::ReadFile(b / "Turns" / name)) << name;
    EXPECT_NE(ovtest::ReadFile(a / "Turns" / expected[0]), ovtest::ReadFile(c / "Turns" / expected[0]));

    // Each report names its own game, player and StarDate, marks only the first turn as the
    // initial one and is complete; each orders file matches its report.
    for (int t = 0; t < 5; ++t) {
        const std::string stardate = std::to_string(310100 + 100 * t);
        const auto report = Lines(a / "Turns" / expected[2 * static_cast<std::size_t>(t)]);
        ASSERT_GE(report.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 4),
                  (std::vector<std::string>{"[GameStats]", "Game=1", "Player=3", "StarDate=" + stardate}));
        EXPECT_EQ(report[5], t == 0 ? "InitialTurn=1" : "InitialTurn=0");
        EXPECT_EQ(report.back(), "[SrvEndAFile]");
        const auto orders = Lines(a / "Turns" / expected[2 * static_cast<std::size_t>(t) + 1]);
        ASSERT_GE(orders.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(orders.begin(), orders.begin() + 4),
                  (std::vector<std::string>{"[GameStats]", "Game=1", "Player=3", "StarDate=" + stardate}));
        EXPECT_EQ(orders[5], "[Orders]");
        EXPECT_EQ(orders.back(), "[VwrEndBFile]");
    }
}

// A new player (no stored view) opens any turn of the demo: the view fitted to the report's
// bounds must show the home empire with its names. The map draws a system's name only at a font
// size of 6 or more and for systems in the nearer part of the depth range (above 45 %), so
// every own system has to be on the map, near enough, at the scale the loader chose.
TEST(Gen, EveryDemoTurnOpensOnTheHomeEmpireWithItsNames) {
    ovtest::TempDir dir;
    ASSERT_EQ(RunGen("demo " + dir.path().string()), 0);
    struct Screen {
        int width, height;
    };
    for (int turn = 3101; turn <= 3105; ++turn) {
        const std::string name = "OV001D" + std::to_string(turn) + "P03A.OVT";
        ov::GameState g;
        ASSERT_TRUE(ov::LoadTurnFile(g, (dir / "Turns" / name).string()).Complete) << name;
        ov::ThreeDScene& map = g.Map;
        EXPECT_GE(ov::MapSizesFor(map.FScale).FontSz, 6) << name << " opens at scale " << map.FScale;

        const ov::StackTable::Table& depth = map.Stack.TableFor(map.XRot);
        std::map<int32_t, int> pct;  // system record -> depth in percent
        for (std::size_t i = 0; i < depth.order.size(); ++i) {
            const ov::StackObject& o = map.Stack.Object(depth.order[i]);
            if (o.ObType == ov::stSystems) pct[o.Rec] = depth.pct[i];
        }
        int ownSystems = 0;
        for (const Screen screen : {Screen{800, 500}, Screen{1200, 750}}) {
            map.ResizeTo(screen.width, screen.height);
            const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
            auto onMap = [&](ov::TLoc3D& p) {
                map.Transform(p);
                return p.SX >= 0 && p.SX <= screen.width && p.SY >= 0 && p.SY <= screen.height;
            };
            ownSystems = 0;
            for (std::size_t rec = 0; rec < map.FSystems.size(); ++rec) {
                ov::TLoc3D& s = *map.FSystems[rec];
                if (s.Player != g.PlayerNum) continue;
                ++ownSystems;
                EXPECT_TRUE(onMap(s))
                    << name << " " << size << ": " << s.Text << " at " << s.SX << "," << s.SY;
                EXPECT_GT(pct[static_cast<int32_t>(rec)], 45) << name << ": " << s.Text;
            }
            // The player's ships are in the view too.
            for (const auto& u : map.FUnits) {
                if (u->Player != g.PlayerNum) continue;
                EXPECT_TRUE(onMap(*u))
                    << name << " " << size << ": " << u->Text << " at " << u->SX << "," << u->SY;
            }
        }
        EXPECT_EQ(ownSystems, 14) << name;
    }
}

TEST(Gen, LargeTurnHasTheSectionSizesAndIsRepeatable) {
    ovtest::TempDir a, b;
    ASSERT_EQ(RunGen("large " + a.path().string()), 0);
    ASSERT_EQ(RunGen("large " + (b / "big.ovt").string()), 0);
    ASSERT_EQ(FileNames(a / "Turns"), (std::vector<std::string>{"OV009D4200P01A.OVT", "OV009D4200P01B.OVT"}));
    const fs::path report = a / "Turns" / "OV009D4200P01A.OVT";
    EXPECT_EQ(ovtest::ReadFile(report), ovtest::ReadFile(b / "big.ovt"));
    EXPECT_EQ(ovtest::ReadFile(a / "Turns" / "OV009D4200P01B.OVT"),
              ovtest::ReadFile(b / "OV009D4200P01B.OVT"));

    const auto lines = Lines(report);
    const std::map<std::string, int> count = SectionSizes(lines);
    const std::map<std::string, int> expected = {
        {"[GameStats]", 5},       {"[Systems]", 20000},  {"[Units]", 5000},       {"[Leaders]", 2000},
        {"[Facilities]", 30000},  {"[Modules]", 12000},  {"[Production]", 40000}, {"[Stockpile]", 8000},
        {"[UnitTypes]", 14},      {"[SkillTypes]", 12},  {"[FacilityTypes]", 12}, {"[ModuleTypes]", 11},
        {"[CommodityTypes]", 16}, {"[MissionTypes]", 8}, {"[SensorLogs]", 12000}, {"[Results]", 10000},
        {"[Replays]", 200},       {"[Empires]", 16},     {"[Players]", 17},       {"[VictoryPoints]", 100},
    };
    EXPECT_EQ(count, expected);
    EXPECT_EQ(lines.back(), "[SrvEndAFile]");
    EXPECT_EQ(lines[1], "Game=9");
    EXPECT_EQ(lines[2], "Player=1");
    EXPECT_EQ(lines[3], "StarDate=420000");
    // The benchmarks of every branch compare against this very turn: a change of the
    // generator that moves one byte of it has to be meant (and the sums renewed).
    EXPECT_EQ(Fnv1a(ovtest::ReadFile(report)), 0x41ab5874ea1f6bc7ull);
    EXPECT_EQ(Fnv1a(ovtest::ReadFile(a / "Turns" / "OV009D4200P01B.OVT")), 0xbdc84d8bdd4d5c15ull);
}

// --scale N multiplies the records but not the tables; scale 1 is the plain large turn, and the
// largest scale still loads whole (the loader's limits are ten times a turn at the game's).
TEST(Gen, LargeTurnAtAScaleHasThatManyRecordsAndLoads) {
    ovtest::TempDir one, two, ten;
    ASSERT_EQ(RunGen("large " + one.path().string() + " --scale 1 --seed 3"), 0);
    ASSERT_EQ(RunGen("large " + two.path().string() + " --seed 3 --scale 2"), 0);
    ASSERT_EQ(RunGen("large " + ten.path().string() + " --scale 10"), 0);
    {
        ovtest::TempDir plain;
        ASSERT_EQ(RunGen("large " + plain.path().string() + " --seed 3"), 0);
        for (const char* name : {"OV009D4200P01A.OVT", "OV009D4200P01B.OVT"})
            EXPECT_EQ(ovtest::ReadFile(one / "Turns" / name), ovtest::ReadFile(plain / "Turns" / name))
                << name;
    }
    const std::map<std::string, int> base = SectionSizes(Lines(one / "Turns" / "OV009D4200P01A.OVT"));
    const std::map<std::string, int> twice = SectionSizes(Lines(two / "Turns" / "OV009D4200P01A.OVT"));
    const std::set<std::string> tables = {
        "[GameStats]",      "[UnitTypes]",    "[SkillTypes]", "[FacilityTypes]", "[ModuleTypes]",
        "[CommodityTypes]", "[MissionTypes]", "[Empires]",    "[Players]",       "[VictoryPoints]"};
    ASSERT_EQ(twice.size(), base.size());
    for (const auto& [section, n] : base)
        EXPECT_EQ(twice.at(section), tables.count(section) ? n : 2 * n) << section;

    ov::GameState g;
    const ov::LoadResult r = ov::LoadTurnFile(g, (ten / "Turns" / "OV009D4200P01A.OVT").string());
    ASSERT_TRUE(r.Complete);
    EXPECT_TRUE(r.Messages.empty()) << r.Messages.front();
    EXPECT_EQ(g.SystemList.size(), 200000u);
    EXPECT_EQ(g.UnitList.size(), 50000u);
    EXPECT_TRUE(r.SkippedOrderLines.empty());
}

TEST(Gen, BadArgumentsExitWith2) {
    ovtest::TempDir dir;
    const std::string d = dir.path().string();
    for (const std::string& args : {std::string(), std::string("demo"), "small " + d, "demo " + d + " --seed",
                                    "demo " + d + " --seed x1", "demo " + d + " --sed 3", "large " + d + " 3",
                                    "demo " + d + " --scale 2", "large " + d + " --scale 0",
                                    "large " + d + " --scale 11", "large " + d + " --scale 2 --scale 2",
                                    "large " + d + " --seed 1 --seed 2", "large " + d + " --scale"})
        EXPECT_EQ(RunGen(args), 2) << args;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}
