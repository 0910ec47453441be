// Any bytes as CSV text: the reader takes them apart, and what the writer makes of the records it
// found reads back as the same records, a formula-like field behind its apostrophe.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/CsvText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto records = ov::ParseCsv(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string written;
    std::vector<std::vector<std::string>> expected;
    for (const auto& record : records) {
        written += ov::CsvRecord(record);
        auto& shown = expected.emplace_back();
        for (const auto& field : record) shown.push_back(ov::StartsLikeFormula(field) ? "'" + field : field);
    }
    // A record of one empty field is written as an empty line, which reads as that record too.
    if (ov::ParseCsv(written) != expected) __builtin_trap();
    return 0;
}
