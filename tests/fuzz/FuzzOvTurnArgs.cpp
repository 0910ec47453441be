// Any bytes as ovturn's command line (arguments split at NUL and newline), run against a small
// turn in a folder of its own: every command line ends with an exit code of 0, 1 or 2 and never
// crashes. Arguments with a "/" are left out, so nothing outside that folder is reached.
#include <unistd.h>  // mkdtemp

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "OvTurn.h"

namespace {
const char* const kReport =
    "[GameStats]\nGame=5\nPlayer=3\nStarDate=310500\n"
    "[Systems]\n3|10|0|0|1|Home|1||1|1|0\n3|20|0|0|1|Far|1|||2|0\n"
    "[Units]\n3|10|0|0|1|Ship|0|10|4|2|9|10|10|2|30|50|0|0\n"
    "[Leaders]\n3|20|1|0|Lea|100|1|Diplomacy (40)|8|3\n"
    "[Stockpile]\n3|0|1|0|1|100\n"
    "[FacilityTypes]\n1|Shipyard|300 Credits\n"
    "[CommodityTypes]\n1|Credits|1.00\n2|Metals|2.00\n"
    "[Players]\n3|Us|x|A||||||||a||||3|0|0|0|0|0\n4|Them|x|B||||||||b||||3|0|0|0|0|0\n"
    "[SrvEndAFile]\n";
const char* const kOrders =
    "[GameStats]\r\nGame=5\r\nPlayer=3\r\nStarDate=310500\r\nViewerVersion=v3.7.5\r\n[Orders]\r\n"
    "0|10|0|3|SNOTE|0|0|0|0|0|Look here|0|0\r\n[VwrEndBFile]\r\n";

void Write(const char* name, const char* text) {
    std::ofstream(name, std::ios::binary) << text;
}

// A folder of its own for the turn, made once.
const std::filesystem::path& TurnFolder() {
    static const std::filesystem::path folder = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "ovturn-fuzz-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        return std::filesystem::path(dir);
    }();
    return folder;
}

// Works in the turn folder for its lifetime (libFuzzer reads its corpus by relative paths).
class InTurnFolder {
  public:
    InTurnFolder() : back_(std::filesystem::current_path()) { std::filesystem::current_path(TurnFolder()); }
    ~InTurnFolder() { std::filesystem::current_path(back_); }
    InTurnFolder(const InTurnFolder&) = delete;
    InTurnFolder& operator=(const InTurnFolder&) = delete;

  private:
    std::filesystem::path back_;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const InTurnFolder here;
    // The same turn and orders for every input, whatever an earlier one changed.
    Write("OV005D3105P03A.OVT", kReport);
    Write("OV005D3105P03B.OVT", kOrders);
    std::vector<std::string> args;
    std::string arg;
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != '\0' && s[i] != '\n') {
            arg += s[i];
            continue;
        }
        if (arg.find('/') == std::string::npos) args.push_back(arg);
        arg.clear();
        if (args.size() >= 16) break;
    }
    std::ostringstream out, err;
    const int rc = ov::RunOvTurn(args, out, err);
    if (rc < 0 || rc > 2) __builtin_trap();
    return 0;
}
