// Any bytes as a turn report: the loader must finish without a crash, a hang or runaway memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "session/TurnLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::GameState g;
    g.GameNum = 5;
    g.PlayerNum = 3;
    const ov::LoadResult r =
        ov::LoadTurnFromBytes(g, std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.Complete) {
        g.BuildGoodsTables();
        g.SelectSystem(7);
        for (int rot : {1, 90, 180}) (void)g.Map.Stack.TableFor(rot);
    }
    return 0;
}
