/*
 * Turns game numbers and names into the words and colours the viewer shows, keeps the path of the
 * diagnostics file, removes unit and module types by tech level, and holds GotoList, the go-to
 * dialog's entries packed into one buffer. The free functions are independent lookups. The only
 * shared state is the error-file folder, set by SetErrorFileFolder and read by ErrorFilePath and
 * AppendErrorLine. GotoList entries are offset and length pairs into text_: Add and AddText only
 * append to the buffer, and Sort reorders the pairs without moving any text.
 */
#include "game/Vocabulary.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <numeric>

#include "Version.h"
#include "game/Colors.h"
#include "game/Fields.h"

namespace ov {

// Bands: 0 and below, 1..20, 21..50 and 51..99. 100 and above gives an empty string, which
// LeaderHealthText shows as "Good".
std::string HealthWord(int32_t h) {
    if (h <= 0) return "Dead";
    if (h <= 20) return "Critically Injured";
    if (h <= 50) return "Seriously Injured";
    if (h <= 99) return "Injured";
    return {};
}

// ToInt's fallback of -1 marks a field that holds no number. So "", "abc" and "-5" all show
// "Good", as does 120, while 35 shows "Seriously Injured".
std::string LeaderHealthText(std::string_view healthField) {
    const int32_t h = ToInt(healthField, -1);
    return h >= 100 || h < 0 ? "Good" : HealthWord(h);
}

std::string PostureWord(int32_t p) {
    switch (p) {
        case 0:
            return "None";
        case 1:
        case 4:
        case 5:
            return "Offensive";
        case 2:
            return "Defensive";
        case 3:
            return "Evasive";
        default:
            return "???";
    }
}

// Classes are 1-based: 1 gives " (Captain)" and 11 gives " (Archeologist)"; 0 and any other value
// outside 1..11 give no suffix.
std::string LeaderClassSuffix(int32_t c) {
    static const char* const kClasses[] = {" (Captain)", " (Navigator)", " (Engineer)",    " (Doctor)",
                                           " (Spy)",     " (Scientist)", " (Merchant)",    " (Diplomat)",
                                           " (General)", " (Farmer)",    " (Archeologist)"};
    return c >= 1 && c <= 11 ? kClasses[c - 1] : "";
}

int32_t CommodityLineKind(std::string_view name) {
    static constexpr std::string_view kNames[] = {"Credits", "Metals",   "Fuel",
                                                  "Food",    "Soldiers", "Colonists"};
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return i + 1;
    return 0;
}

// The row index is the university count capped at 6. For example, 3 gives 30 credits and 9
// percent, and 9 uses row 6, giving (45, 12). No universities, or a negative count, costs nothing.
std::pair<int32_t, int32_t> TrainingCost(int32_t u) {
    static constexpr std::pair<int32_t, int32_t> kCosts[] = {{0, 0},   {20, 5},  {25, 7}, {30, 9},
                                                             {35, 10}, {40, 11}, {45, 12}};
    if (u <= 0) return kCosts[0];
    return kCosts[std::min(u, 6)];
}

TColor RatingColor(int32_t percent) {
    if (percent < 50) return clr::Red;
    if (percent < 100) return clr::Yellow;
    return clr::Lime;
}

// The checks run in this order, so a text that holds both phrases counts as a relationship (3).
int32_t MessageKind(std::string_view text) {
    if (text.find("Your relationship with") != std::string_view::npos) return 3;
    if (text.find("Message From") != std::string_view::npos) return 2;
    return 1;
}

std::string VersionText() {
    return std::to_string(OV_VERSION_MAJOR) + "." + std::to_string(OV_VERSION_MINOR) + "." +
           std::to_string(OV_VERSION_PATCH);
}

namespace {
std::string& ErrorFileFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void SetErrorFileFolder(const std::string& folder) {
    // A final "/" is added so ErrorFilePath can simply append the file name. An empty folder stays
    // empty, which makes the path relative to the current folder.
    ErrorFileFolder() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string ErrorFilePath() {
    return ErrorFileFolder() + "OVError.txt";
}

// The file is opened on each call in append mode, and lines end in CR LF. A failed open only
// leaves the stream failed; the catch stops any exception, e.g. from allocation, from leaving the
// function.
void AppendErrorLine(const std::string& text) {
    try {
        std::ofstream out(ErrorFilePath(), std::ios::app | std::ios::binary);
        out << text << "\r\n";
    } catch (...) {
    }
}

void RemoveComboItem(std::vector<std::string>& list, std::string_view text) {
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
}

void ApplyTechLevelLimits(int32_t techLevel, std::vector<std::string>& unitTypes,
                          std::vector<std::string>& moduleTypes) {
    struct Row {
        std::vector<std::string_view> units, modules;
    };
    // Rows are tech levels 1 to 4, and each lists what is still locked at that level: level 1
    // locks the most, level 4 only Beams and Cloaking Device. Levels below 1 or above 4 remove
    // nothing.
    static const Row kRows[] = {
        {{"Frigate", "Cruiser", "Starbase"},
         {"Shields", "Missiles", "Repair", "Minesweeper", "Beams", "Cloaking Device"}},
        {{"Cruiser", "Starbase"}, {"Shields", "Missiles", "Minesweeper", "Beams", "Cloaking Device"}},
        {{"Cruiser"}, {"Shields", "Minesweeper", "Beams", "Cloaking Device"}},
        {{}, {"Beams", "Cloaking Device"}},
    };
    if (techLevel < 1 || techLevel > 4) return;
    const Row& row = kRows[techLevel - 1];
    for (auto name : row.units) RemoveComboItem(unitTypes, name);
    for (auto name : row.modules) RemoveComboItem(moduleTypes, name);
}

// ("Sol", 10, -3, 0) gives the entry "Sol|10|-3|0". Twelve bytes hold any int32 in decimal, sign
// included, so to_chars cannot run out of room here.
void GotoList::Add(std::string_view name, int32_t x, int32_t y, int32_t z) {
    const size_t at = text_.size();
    text_.append(name);
    for (const int32_t v : {x, y, z}) {
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        text_.push_back('|');
        text_.append(digits, end);
    }
    entries_.push_back({at, text_.size() - at});
}

void GotoList::AddText(std::string_view text) {
    // The offset is taken before appending, so the entry covers exactly the appended text.
    entries_.push_back({text_.size(), text.size()});
    text_.append(text);
}

std::vector<std::string> GotoList::Strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
    return out;
}

void GotoList::Sort() {
    // The entries sorted by their texts folded (ASCII letters to lower case, other bytes as they
    // are), byte by byte, equal ones keeping their order. The first 16 folded bytes, big-endian
    // in two integers, decide most comparisons without touching the texts; only the entries'
    // places move.
    const auto fold = [](char c) { return static_cast<unsigned char>(LowerAscii(c)); };
    struct Key {
        uint64_t head[2];
        uint32_t index;
    };
    // Example: "Ab" and "aB" get the same head, so CompareNoCase ties them and the index keeps
    // list order. Texts shorter than 16 bytes are padded with 0, so "Ab" sorts before "Abc".
    std::vector<Key> keys(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        Key& k = keys[i];
        k.index = static_cast<uint32_t>(i);
        const std::string_view e = (*this)[i];
        for (size_t b = 0; b < 16; ++b)
            k.head[b / 8] = (k.head[b / 8] << 8) | (b < e.size() ? fold(e[b]) : 0u);
    }
    // First into buckets by the first two folded bytes (in their order, so that each bucket
    // holds its entries in list order), then each bucket sorted: the buckets are small.
    constexpr size_t kBuckets = size_t{1} << 16;
    // The top 16 bits of head[0] are the first two folded bytes, so the order of buckets agrees
    // with the order of keys.
    const auto bucketOf = [](const Key& k) { return static_cast<size_t>(k.head[0] >> 48); };
    std::vector<uint32_t> starts(kBuckets + 1, 0);
    for (const Key& k : keys) ++starts[bucketOf(k) + 1];
    for (size_t b = 1; b <= kBuckets; ++b) starts[b] += starts[b - 1];
    std::vector<Key> bucketed(keys.size());
    {
        // This is a counting sort: next[b] is where the next key of bucket b goes, which keeps
        // list order inside each bucket.
        std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
        for (const Key& k : keys) bucketed[next[bucketOf(k)]++] = k;
    }
    const auto before = [&](const Key& a, const Key& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const int c = CompareNoCase((*this)[a.index], (*this)[b.index]);
        return c != 0 ? c < 0 : a.index < b.index;
    };
    // Buckets holding 0 or 1 keys are already in place and are skipped.
    for (size_t b = 0; b < kBuckets; ++b)
        if (starts[b + 1] - starts[b] > 1)
            std::sort(bucketed.begin() + starts[b], bucketed.begin() + starts[b + 1], before);
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    // entries_ is rebuilt from the sorted indices; text_ is left untouched.
    for (const Key& k : bucketed) sorted.push_back(entries_[k.index]);
    entries_ = std::move(sorted);
}

}  // namespace ov
