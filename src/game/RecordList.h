#pragma once
// One section of the turn report: its data lines, verbatim, in file order. Lines are looked up
// by a key made of one or two integer fields; the lookup answers exactly as a scan from the top
// would (first match wins, fields trimmed, non-numbers read as 0), through an index that is
// built on first use and kept right when lines are appended or changed.
//
// The lines' texts live in a few large blocks owned by the list, not in a string each: a large
// turn has hundreds of thousands of lines, and one allocation per line made reading and
// replacing a turn slow. A line's view stays valid until the list is cleared; replacing a line
// gives it a new view (the old text stays in its block until then).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/CellTable.h"

namespace ov {

class RecordList {
  public:
    /// keyField 0: the list has no key. keyField2 0: the key is one field.
    explicit RecordList(int keyField = 0, int keyField2 = 0) : key1_(keyField), key2_(keyField2) {}
    /// A copy holds its own texts (equal lines, the same stamp).
    RecordList(const RecordList& other);
    RecordList& operator=(const RecordList&) = delete;

    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    std::string_view operator[](size_t i) const { return lines_[i]; }
    const std::vector<std::string_view>& Lines() const { return lines_; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

    void Append(std::string_view line);
    /// Append for a list keyed by one field whose key the caller has read already (the field
    /// read as an integer, as the lookups read it), so that the index grows with the lines.
    void AppendWithKey(std::string_view line, int32_t key);
    void Clear();
    /// Replaces line i (i < size()).
    void SetLine(size_t i, std::string_view line);

    /// Stamp of the lines as they are: every append, replacement and clearing gives the list a
    /// new one, never given out before, so whoever derived values from the lines can tell when
    /// they are stale.
    uint64_t Version() const { return version_; }

    /// Index of the first line whose key field equals id, -1 when none.
    int Find(int32_t id) const;
    /// Index of the first line whose two key fields equal (a, b), -1 when none.
    int Find(int32_t a, int32_t b) const;

  private:
    int64_t KeyOf(std::string_view line) const;
    void BuildIndex() const;
    void IndexLine(int64_t key, int i) const;
    int Lookup(int64_t key) const;
    /// A copy of text in the list's blocks.
    std::string_view Store(std::string_view text);
    static uint64_t NextVersion();

    std::vector<std::string_view> lines_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t freeLeft_ = 0;
    size_t lastBlockBytes_ = 0;
    int key1_, key2_;
    // Index of the first line by key. The table cannot hold the key of all ones (an id of -1),
    // which has a place of its own.
    mutable IdTable<int> index_;
    mutable int allOnesLine_ = -1;
    mutable bool indexed_ = false;
    uint64_t version_ = NextVersion();
};

}  // namespace ov
