#pragma once
// The large turn of the benchmarks, named by OV_LARGE_TURN (bench/run.sh sets it), opened as the
// viewer opens it, with its orders file. Ends the program when it is not set or does not open.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "session/TurnLoader.h"

namespace ovbench {

inline std::unique_ptr<ov::GameState> OpenLargeTurn() {
    const char* path = std::getenv("OV_LARGE_TURN");
    if (!path) {
        std::cerr << "OV_LARGE_TURN is not set (run bench/run.sh)\n";
        std::exit(2);
    }
    auto g = std::make_unique<ov::GameState>();
    const std::filesystem::path p = std::filesystem::absolute(path);
    g->Dirs.TurnsFolder = p.parent_path().string() + "/";
    g->Dirs.BaseFolder = p.parent_path().parent_path().string() + "/";
    const ov::LoadResult r = ov::LoadTurnFile(*g, p.string());
    if (!r.Complete || !r.Messages.empty() || !g->IsCurrentTurn) {
        std::cerr << "the large turn did not open cleanly\n";
        std::exit(2);
    }
    return g;
}

}  // namespace ovbench
