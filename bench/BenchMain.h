#pragma once
// main() of the benchmarks: the program set up for turns as the viewer sets itself up, then the
// registered benchmarks.
#include <benchmark/benchmark.h>

#include "session/TurnLoader.h"

inline int BenchMain(int argc, char** argv) {
    ov::KeepMemoryBetweenTurns();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
