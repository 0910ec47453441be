// Any bytes as the battle replay lines of a small turn: the replay model reads them, steps
// through every battle and round, and keeps its counters sane.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/Fields.h"
#include "models/ReplayModel.h"
#include "session/TurnLoader.h"

namespace {
const char* const kHead =
    "[GameStats]\nGame=5\nPlayer=3\nStarDate=310500\n"
    "[Systems]\n3|10|0|0|1|Home|1||1|1|0\n"
    "[Units]\n3|10|0|0|1|Ship|0|10|4|2|9|10|10|2|30|50|0|0\n4|10|0|0|1|Other|0|10|4|2|9|11|10|2|30|50|0|0\n"
    "[Players]\n3|Us|x|A||||||||a||||3|0|0|0|0|0\n4|Them|x|B||||||||b||||3|0|0|0|0|0\n"
    "[Replays]\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::GameState g;
    g.GameNum = 5;
    g.PlayerNum = 3;
    std::string report = kHead;
    report.append(reinterpret_cast<const char*>(data), size);
    report += "\n[SrvEndAFile]\n";
    ov::LoadTurnFromBytes(g, report);
    size_t lines = 0;
    for (std::string_view line : g.ReplayList) {
        if (++lines > 16) break;  // every line is read the same way; a few places are enough
        const ov::Place3 place{ov::IntField(line, ov::rpXLoc), ov::IntField(line, ov::rpYLoc),
                               ov::IntField(line, ov::rpZLoc)};
        ov::ReplayPlayer player;
        if (player.Load(g, place) != ov::HasReplayAt(g, place)) __builtin_trap();
        if (player.Empty()) continue;
        for (const auto& battle : player.Battles()) {
            if (battle.Rounds.size() > static_cast<size_t>(ov::kMaxReplayRounds)) __builtin_trap();
        }
        // Forward through every round of every battle, then all the way back.
        size_t steps = 0;
        for (; player.CanStepForward() && steps < 10000; ++steps) {
            const ov::ReplayView v = player.View();
            for (const ov::ReplayDamage& d : {v.Attacker, v.Defender})
                if (d.Damage < 0 || d.Percent < -1 || (d.Hits > 0) != (d.Percent >= 0)) __builtin_trap();
            player.StepForward();
        }
        for (; player.CanStepBack() && steps > 0; --steps) player.StepBack();
        if (steps != 0) __builtin_trap();
        player.ShowBattle(-1);
        player.ShowBattle(static_cast<int>(player.Battles().size()));
        (void)player.View();
    }
    return 0;
}
