// Loading the large turn: the whole load (state, scene, depth order) beside a baseline that only
// reads the file and splits every line into fields; the depth order alone; keyed lookups.
// The turn report is named by OV_LARGE_TURN (bench/run.sh sets it). Besides, a small report
// made here whose own systems are packed close together (supply lines between most pairs), and
// the worst reports the loader accepts. The loads are timed by the clock, not by CPU time:
// their last part may use a second thread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "BenchMain.h"
#include "game/Fields.h"
#include "session/TurnLoader.h"

namespace {

const std::string& LargeTurnBytes() {
    static const std::string bytes = [] {
        const char* path = std::getenv("OV_LARGE_TURN");
        if (!path) {
            std::cerr << "OV_LARGE_TURN is not set (run bench/run.sh)\n";
            std::exit(2);
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }();
    return bytes;
}

const char* LargeTurnPath() {
    return std::getenv("OV_LARGE_TURN");
}

void BM_ReadAndSplitBaseline(benchmark::State& state) {
    std::vector<std::string_view> fields;
    for (auto _ : state) {
        std::ifstream in(LargeTurnPath(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        size_t start = 0, count = 0;
        while (start < bytes.size()) {
            size_t p = bytes.find('\n', start);
            if (p == std::string::npos) p = bytes.size();
            lines.emplace_back(bytes, start, p - start);
            ov::SplitFields(lines.back(), fields);
            count += fields.size();
            start = p + 1;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ReadAndSplitBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a load must do: one read of the file into a buffer, the lines found with memchr and
// their fields as views into the buffer; no string per line.
void BM_ReadAndSplitTight(benchmark::State& state) {
    for (auto _ : state) {
        std::string bytes;
        if (std::FILE* f = std::fopen(LargeTurnPath(), "rb")) {
            std::fseek(f, 0, SEEK_END);
            bytes.resize(static_cast<size_t>(std::ftell(f)));
            std::fseek(f, 0, SEEK_SET);
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
            std::fclose(f);
        }
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        size_t count = 0;
        std::string_view last;
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!eol) eol = end;
            for (const char* f = p;;) {
                const char* bar = static_cast<const char*>(std::memchr(f, '|', static_cast<size_t>(eol - f)));
                last = std::string_view(f, static_cast<size_t>((bar ? bar : eol) - f));
                ++count;
                if (!bar) break;
                f = bar + 1;
            }
            p = eol + 1;
        }
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_ReadAndSplitTight)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each load replaces the previous turn, as in the viewer, so freeing it is part of the cost.
void LoadTurnAt(benchmark::State& state, const char* path) {
    if (!path) {
        state.SkipWithError("the turn's variable is not set (run bench/run.sh)");
        return;
    }
    ov::GameState g;
    g.GameNum = 9;
    g.PlayerNum = 1;
    for (auto _ : state) {
        const ov::LoadResult r = ov::LoadTurn(g, path);
        if (!r.Complete || !r.Messages.empty()) state.SkipWithError("the turn did not load cleanly");
        g.BuildGoodsTables();
        // Ready for the first paint: the depth order of the current rotation is there.
        benchmark::DoNotOptimize(g.Map.Stack.TableFor(g.Map.XRot).order.size());
    }
    state.counters["systems"] = static_cast<double>(g.SystemList.size());
}

void BM_LoadLargeTurn(benchmark::State& state) {
    LoadTurnAt(state, LargeTurnPath());
}
BENCHMARK(BM_LoadLargeTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Ten times the large turn (OV_HUGE_TURN: `ovgen large --scale 10`, as bench/run.sh makes it).
void BM_LoadHugeTurn(benchmark::State& state) {
    LoadTurnAt(state, std::getenv("OV_HUGE_TURN"));
}
BENCHMARK(BM_LoadHugeTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A report of that many own systems taking part in supply lines, on the points of a cube of 20.
std::string PackedTurn(int systems) {
    std::string s = "[GameStats]\nGame=5\nPlayer=3\nStarDate=310512\n[Systems]\n";
    for (int i = 0; i < systems; ++i)
        s += "3|" + std::to_string(i % 21) + "|" + std::to_string(i / 21 % 21) + "|" +
             std::to_string(i / 441 % 21) + "|2|Packed System " + std::to_string(i) + "|1|||" +
             std::to_string(i + 1) + "|1|0|x|0|0\n";
    return s + "[SrvEndAFile]\n";
}

void BM_LoadPackedTurn(benchmark::State& state) {
    const std::string bytes = PackedTurn(static_cast<int>(state.range(0)));
    ov::GameState g;
    g.GameNum = 5;
    g.PlayerNum = 3;
    for (auto _ : state) {
        const ov::LoadResult r = ov::LoadTurnFromBytes(g, bytes);
        benchmark::DoNotOptimize(g.Map.FLines.size());
        if (!r.Complete) state.SkipWithError("the packed turn did not load");
    }
    state.counters["lines"] = static_cast<double>(g.Map.FLines.size());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadPackedTurn)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reports at the loader's 64 MiB cap that once took gigabytes: blank lines under [Systems]
// (0), one-character system records (1), and records past the limit of all records (2).
std::string WorstCaseTurn(int kind) {
    std::string s = "[GameStats]\nGame=5\nPlayer=3\nStarDate=310512\n";
    const size_t body = ov::kMaxTurnReportBytes - 4096;
    switch (kind) {
        case 0:
            s += "[Systems]\n" + std::string(body, '\n');
            break;
        case 1:
            s += "[Systems]\n";
            while (s.size() < body) s += "x\n";
            break;
        default:
            for (const char* header : {"[Facilities]\n", "[Modules]\n", "[Production]\n", "[Replays]\n"}) {
                s += header;
                for (size_t i = 0; i < ov::kMaxDetailRecords; ++i) s += "x\n";
            }
            while (s.size() < body) s += "x\n";
            break;
    }
    return s + "[SrvEndAFile]\n";
}

void BM_LoadWorstCaseTurn(benchmark::State& state) {
    const std::string bytes = WorstCaseTurn(static_cast<int>(state.range(0)));
    ov::GameState g;
    g.GameNum = 5;
    g.PlayerNum = 3;
    size_t records = 0;
    for (auto _ : state) {
        const ov::LoadResult r = ov::LoadTurnFromBytes(g, bytes);
        if (!r.Complete) state.SkipWithError("the report did not load");
        records = g.SystemList.size() + g.FacilityList.size() + g.ModuleList.size() +
                  g.ProductionList.size() + g.ReplayList.size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadWorstCaseTurn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetermineStackingOrder(benchmark::State& state) {
    ov::GameState g;
    g.GameNum = 9;
    g.PlayerNum = 1;
    ov::LoadTurnFromBytes(g, LargeTurnBytes());
    for (auto _ : state) {
        g.Map.DetermineStackingOrder();
        benchmark::DoNotOptimize(g.Map.Stack.TableFor(1).order.size());
    }
}
BENCHMARK(BM_DetermineStackingOrder)->Unit(benchmark::kMillisecond);

void BM_KeyedLookups(benchmark::State& state) {
    ov::GameState g;
    g.GameNum = 9;
    g.PlayerNum = 1;
    ov::LoadTurnFromBytes(g, LargeTurnBytes());
    std::vector<int32_t> ids;
    for (size_t i = 0; i < g.SystemList.size(); i += 7)
        ids.push_back(ov::IntField(g.SystemList[i], ov::sfSystemID));
    size_t n = 0;
    for (auto _ : state) {
        for (int32_t id : ids) n += g.GetSystemField(id, ov::sfName).size();
    }
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ids.size()));
}
BENCHMARK(BM_KeyedLookups);

}  // namespace

int main(int argc, char** argv) {
    return BenchMain(argc, argv);
}
