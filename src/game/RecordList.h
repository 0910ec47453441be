#pragma once
// One section of the turn report: its data lines, verbatim, in file order. Lines are looked up
// by a key made of one or two integer fields; the lookup answers exactly as a scan from the top
// would (first match wins, fields trimmed, non-numbers read as 0), through an index that is
// built on first use and kept right when lines are appended or changed.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ov {

class RecordList {
  public:
    /// keyField 0: the list has no key. keyField2 0: the key is one field.
    explicit RecordList(int keyField = 0, int keyField2 = 0) : key1_(keyField), key2_(keyField2) {}

    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const std::string& operator[](size_t i) const { return lines_[i]; }
    const std::vector<std::string>& Lines() const { return lines_; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

    void Append(std::string line);
    void Clear();
    void Reserve(size_t n) { lines_.reserve(n); }
    /// Replaces line i (i < size()).
    void SetLine(size_t i, std::string line);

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
    static uint64_t NextVersion();

    std::vector<std::string> lines_;
    int key1_, key2_;
    mutable std::unordered_map<int64_t, int> index_;
    mutable bool indexed_ = false;
    uint64_t version_ = NextVersion();
};

}  // namespace ov
