#include "game/RecordList.h"

#include <atomic>

#include "game/Fields.h"

namespace ov {

namespace {
int64_t Pack(int32_t a, int32_t b) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) |
                                static_cast<uint32_t>(b));
}
std::atomic<uint64_t> g_lastVersion{0};
}  // namespace

uint64_t RecordList::NextVersion() {
    return g_lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

int64_t RecordList::KeyOf(std::string_view line) const {
    if (key2_ == 0) return IntField(line, key1_);
    const SplitLine fields(line);
    return Pack(fields.Int(key1_), fields.Int(key2_));
}

void RecordList::BuildIndex() const {
    index_.clear();
    index_.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) index_.try_emplace(KeyOf(lines_[i]), static_cast<int>(i));
    indexed_ = true;
}

void RecordList::Append(std::string line) {
    if (indexed_ && key1_ > 0) index_.try_emplace(KeyOf(line), static_cast<int>(lines_.size()));
    lines_.push_back(std::move(line));
    version_ = NextVersion();
}

void RecordList::Clear() {
    lines_.clear();
    index_.clear();
    indexed_ = false;
    version_ = NextVersion();
}

void RecordList::SetLine(size_t i, std::string line) {
    if (indexed_ && key1_ > 0 && KeyOf(line) != KeyOf(lines_[i])) indexed_ = false;
    lines_[i] = std::move(line);
    version_ = NextVersion();
}

int RecordList::Find(int32_t id) const {
    if (key1_ <= 0 || key2_ != 0) return -1;
    if (!indexed_) BuildIndex();
    auto it = index_.find(int64_t{id});
    return it == index_.end() ? -1 : it->second;
}

int RecordList::Find(int32_t a, int32_t b) const {
    if (key1_ <= 0 || key2_ <= 0) return -1;
    if (!indexed_) BuildIndex();
    auto it = index_.find(Pack(a, b));
    return it == index_.end() ? -1 : it->second;
}

}  // namespace ov
