/*
 * Holds a section's lines as views into blocks the list owns and answers key lookups through an
 * index built lazily. Store copies each text into the current block. Append, AppendWithKey and
 * SetLine keep the index in step with the lines or drop it, and Lookup rebuilds it by a full scan
 * when it was dropped or not yet built. Two key fields are packed into one 64-bit key, and every
 * change takes a fresh stamp from NextVersion.
 */
#include "game/RecordList.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>

#include "game/Fields.h"

namespace ov {

namespace {
int64_t Pack(int32_t a, int32_t b) {
    // Each half goes through uint32_t so a negative b cannot sign-extend over a: Pack(1, 2) is
    // 4294967298, and Pack(-1, -1) is all ones, which is -1.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) |
                                static_cast<uint32_t>(b));
}
std::atomic<uint64_t> g_lastVersion{0};
// Sizes of the blocks of line texts: each block twice the last, from the first to the largest,
// so that a short list holds little; a longer line gets a block of its own.
constexpr size_t kFirstBlockBytes = size_t{4} << 10, kBlockBytes = size_t{256} << 10;
}  // namespace

uint64_t RecordList::NextVersion() {
    // Each thread takes stamps from a block of its own, so that appending a turn's lines does
    // not touch the shared counter once per line.
    constexpr uint64_t kBlock = 4096;
    thread_local uint64_t next = 0, end = 0;
    if (next == end) {
        // On the first call next and end are both 0 and fetch_add returns 0, so this thread hands
        // out 1 to 4096 and the next thread to come gets 4097 to 8192; stamps are unique but not
        // ordered across threads.
        next = g_lastVersion.fetch_add(kBlock, std::memory_order_relaxed) + 1;
        end = next + kBlock;
    }
    return next++;
}

RecordList::RecordList(const RecordList& other)
    : key1_(other.key1_), key2_(other.key2_), version_(other.version_) {
    lines_.reserve(other.lines_.size());
    for (std::string_view line : other.lines_) lines_.push_back(Store(line));
}

int64_t RecordList::KeyOf(std::string_view line) const {
    if (key2_ == 0) return IntField(line, key1_);
    const SplitLine fields(line, std::max(key1_, key2_));
    return Pack(fields.Int(key1_), fields.Int(key2_));
}

void RecordList::IndexLine(int64_t key, int i) const {
    if (key == -1) {
        if (allOnesLine_ < 0) allOnesLine_ = i;
    } else {
        index_.TryEmplace(static_cast<uint64_t>(key), i);
    }
}

void RecordList::BuildIndex() const {
    index_.clear();
    allOnesLine_ = -1;
    for (size_t i = 0; i < lines_.size(); ++i) IndexLine(KeyOf(lines_[i]), static_cast<int>(i));
    indexed_ = true;
}

int RecordList::Lookup(int64_t key) const {
    if (!indexed_) BuildIndex();
    if (key == -1) return allOnesLine_;
    const int* i = index_.Find(static_cast<uint64_t>(key));
    return i ? *i : -1;
}

std::string_view RecordList::Store(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > freeLeft_) {
        const size_t next = blocks_.empty() ? kFirstBlockBytes : std::min(kBlockBytes, 2 * lastBlockBytes_);
        // Blocks go 4 KiB, 8, 16 and up to 256 KiB. A longer text gets a block of its own size
        // while lastBlockBytes_ keeps the sequence going, and the unused tail of the old block is
        // abandoned.
        const size_t bytes = std::max(next, text.size());
        lastBlockBytes_ = next;
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        free_ = blocks_.back().get();
        freeLeft_ = bytes;
    }
    std::memcpy(free_, text.data(), text.size());
    const std::string_view stored(free_, text.size());
    free_ += text.size();
    freeLeft_ -= text.size();
    return stored;
}

void RecordList::Append(std::string_view line) {
    if (indexed_ && key1_ > 0) IndexLine(KeyOf(line), static_cast<int>(lines_.size()));
    lines_.push_back(Store(line));
    version_ = NextVersion();
}

void RecordList::AppendWithKey(std::string_view line, int32_t key) {
    assert(key1_ > 0 && key2_ == 0 && KeyOf(line) == key);
    if (lines_.empty()) indexed_ = true;  // an empty list's index is empty
    if (indexed_) IndexLine(key, static_cast<int>(lines_.size()));
    lines_.push_back(Store(line));
    version_ = NextVersion();
}

void RecordList::Clear() {
    lines_.clear();
    blocks_.clear();
    free_ = nullptr;
    freeLeft_ = 0;
    index_.clear();
    allOnesLine_ = -1;
    indexed_ = false;
    version_ = NextVersion();
}

void RecordList::SetLine(size_t i, std::string_view line) {
    // Both keys are read before the line is replaced. A changed key can move the first match for
    // either value, so the index is dropped and rebuilt on the next lookup.
    if (indexed_ && key1_ > 0 && KeyOf(line) != KeyOf(lines_[i])) indexed_ = false;
    lines_[i] = Store(line);
    version_ = NextVersion();
}

int RecordList::Find(int32_t id) const {
    if (key1_ <= 0 || key2_ != 0) return -1;
    return Lookup(int64_t{id});
}

int RecordList::Find(int32_t a, int32_t b) const {
    if (key1_ <= 0 || key2_ <= 0) return -1;
    return Lookup(Pack(a, b));
}

}  // namespace ov
