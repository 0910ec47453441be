#pragma once
// The large turn of the widget benchmarks: the report named by OV_LARGE_TURN (bench/run.sh sets
// it), opened as the viewer opens it.
#include <cstdlib>
#include <filesystem>

#include "session/TurnLoader.h"

/// Loads the large turn into g; false when OV_LARGE_TURN is not set or the turn is not whole.
inline bool LoadLargeTurn(ov::GameState& g) {
    const char* path = std::getenv("OV_LARGE_TURN");
    if (!path) return false;
    const std::filesystem::path p = std::filesystem::absolute(path);
    g.Dirs.TurnsFolder = p.parent_path().string() + "/";
    return ov::LoadTurnFile(g, p.string()).Complete;
}
