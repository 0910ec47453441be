// Any bytes through the field helpers and the turn file name parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/Encoding.h"
#include "game/Fields.h"
#include "game/TurnFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    const int n = size > 0 ? data[0] % 24 - 2 : 1;
    (void)ov::GetField(s, n);
    (void)ov::GetFieldSp(s, n);
    (void)ov::GetKeyField(s, '=', n);
    const std::string set = ov::SetField(s, n, "x");
    // Replacing a field must leave that field readable as the new value.
    if (n >= 1 && ov::GetField(set, n) != "x") __builtin_trap();
    (void)ov::CleanText(s);
    (void)ov::ToInt(s);
    (void)ov::ToFloat(s);
    (void)ov::ParseTurnFileName(s);
    (void)ov::DecodeExternalText(s);
    (void)ov::Utf8ToCp1252(s);
    return 0;
}
