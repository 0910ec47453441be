#pragma once
// main() of the benchmarks: the program set up for turns as the viewer sets itself up, then the
// registered benchmarks.
#include <benchmark/benchmark.h>

#include "session/TurnLoader.h"

/// The registered benchmarks, as the command line selects them.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline int BenchMain(int argc, char** argv) {
    ov::KeepMemoryBetweenTurns();
    return RunBenchmarks(argc, argv);
}
