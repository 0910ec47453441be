// Any bytes as the go-to dialog's input: a list entry ("name|x|y|z") and three typed
// coordinates, checked against a small turn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "models/GotoModel.h"
#include "session/TurnLoader.h"

namespace {
const char* const kReport =
    "[GameStats]\nGame=5\nPlayer=3\nStarDate=310500\n"
    "[Systems]\n3|10|0|0|1|Home|1||1|1|0\n3|20|40|-30|1|Far|1|||2|0\n"
    "[Units]\n3|10|0|0|1|Ship|0|10|4|2|9|10|10|2|30|50|0|0\n"
    "[Players]\n3|Us|x|A||||||||a||||3|0|0|0|0|0\n"
    "[SrvEndAFile]\n";

const ov::GameState& Turn() {
    static ov::GameState g;
    static const bool loaded = [] {
        g.GameNum = 5;
        g.PlayerNum = 3;
        ov::LoadTurnFromBytes(g, kReport);
        return true;
    }();
    (void)loaded;
    return g;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    (void)ov::GotoEntryName(s);
    const auto entry = ov::GotoEntryPlace(s);
    if (entry && ((*entry)[0] == ov::kNoCoord || (*entry)[1] == ov::kNoCoord || (*entry)[2] == ov::kNoCoord))
        __builtin_trap();
    // The typed coordinates: the input cut at its first two tabs.
    const size_t a = s.find('\t');
    const size_t b = a == std::string_view::npos ? a : s.find('\t', a + 1);
    const std::string_view x = s.substr(0, a);
    const std::string_view y = a == std::string_view::npos ? std::string_view{} : s.substr(a + 1, b - a - 1);
    const std::string_view z = b == std::string_view::npos ? std::string_view{} : s.substr(b + 1);
    const ov::GotoRequest r = ov::CheckGoto(Turn(), x, y, z);
    // A place and a refusal never come together.
    if (r.Place && !r.Status.empty()) __builtin_trap();
    return 0;
}
