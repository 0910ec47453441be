#pragma once
// Field splitting, joining and number reading for "|"-separated record and order lines.
// Fields are numbered from 1. Everything here is pure and never fails: a missing field is
// empty text, a text that is not a number reads as the given default.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ov {

/// Removes leading and trailing characters with codes 0..32 (blanks and control characters).
/// Inline: every field read goes through it.
inline std::string_view TrimView(std::string_view s) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}
std::string Trim(std::string_view s);

namespace bytescan {
/// The bytes of w that are zero, as the high bit of each such byte (exact: no other bit set).
inline uint64_t ZeroBytes(uint64_t w) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((w & kLow7) + kLow7) | w | kLow7);
}
constexpr uint64_t Repeated(char c) {
    return 0x0101010101010101ULL * static_cast<unsigned char>(c);
}
inline uint64_t Load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
/// Eight bytes at a time where the byte order lets the first match be found from the low bits.
constexpr bool kWordScan = std::endian::native == std::endian::little;
}  // namespace bytescan

/// Calls at(i) with the index i of each sep in text from start on, in order, as long as it
/// returns true. Lines are scanned eight bytes at a time: most fields are a few characters.
template <typename Fn>
inline void ForEachSep(std::string_view text, char sep, size_t start, Fn at) {
    const char* const d = text.data();
    const size_t n = text.size();
    size_t i = start;
    if constexpr (bytescan::kWordScan) {
        const uint64_t pattern = bytescan::Repeated(sep);
        for (; i + 8 <= n; i += 8)
            for (uint64_t m = bytescan::ZeroBytes(bytescan::Load8(d + i) ^ pattern); m != 0; m &= m - 1)
                if (!at(i + static_cast<size_t>(std::countr_zero(m) >> 3))) return;
    }
    for (; i < n; ++i)
        if (d[i] == sep && !at(i)) return;
}

/// Index of the first line break ("\n" or "\r") in text at or after start, npos when none.
inline size_t FindLineBreak(std::string_view text, size_t start) {
    const char* const d = text.data();
    const size_t n = text.size();
    size_t i = start;
    if constexpr (bytescan::kWordScan) {
        constexpr uint64_t kLf = bytescan::Repeated('\n'), kCr = bytescan::Repeated('\r');
        for (; i + 8 <= n; i += 8) {
            const uint64_t w = bytescan::Load8(d + i);
            const uint64_t m = bytescan::ZeroBytes(w ^ kLf) | bytescan::ZeroBytes(w ^ kCr);
            if (m != 0) return i + static_cast<size_t>(std::countr_zero(m) >> 3);
        }
    }
    for (; i < n; ++i)
        if (d[i] == '\n' || d[i] == '\r') return i;
    return std::string_view::npos;
}

/// Field n of line (between the (n-1)-th and n-th "|"), trimmed of blanks and control
/// characters; empty when the line has fewer fields or n < 1. The view points into line.
std::string_view FieldView(std::string_view line, int n, char sep = '|');
std::string GetField(std::string_view line, int n);

/// The same field with only leading and trailing blanks (code 32) removed.
std::string GetFieldSp(std::string_view line, int n);

/// GetField with a one-character separator; used with "=" for key=value lines.
std::string GetKeyField(std::string_view line, char sep, int n);

/// Splits a line at every "|" into untrimmed views into the line (at least one field). At most
/// maxFields (>= 1) fields are kept; the ones after them are left out, so that a line of millions
/// of "|" costs no more than the fields its reader looks at.
void SplitFields(std::string_view line, std::vector<std::string_view>& out,
                 size_t maxFields = std::numeric_limits<size_t>::max());

/// Where the fields of line (shorter than 4 GiB) end, for up to maxFields (>= 1) fields: ends[k]
/// is the index of the "|" after field k + 1, or the line's size after its last field. Returns
/// the count written.
inline size_t FindFieldEnds(std::string_view line, uint32_t* ends, size_t maxFields) {
    size_t count = 0;
    ForEachSep(line, '|', 0, [&](size_t p) {
        ends[count++] = static_cast<uint32_t>(p);
        return count < maxFields;
    });
    if (count < maxFields) ends[count++] = static_cast<uint32_t>(line.size());
    return count;
}

/// The line with field n replaced by value: missing fields are added, empty trailing fields
/// are dropped afterwards. For n < 2 the first field is replaced.
std::string SetField(std::string_view line, int n, std::string_view value);

/// The text with every character outside codes 32..125 and every "|" removed.
std::string CleanText(std::string_view text);

/// Text the player typed, made fit for an order line: line breaks become blanks, then the text
/// is cleaned (CleanText when anyCharacter is false, else only "|" goes), and what is left is
/// made what the orders file gives back (AsOrdersFileReadsBack). Removed tells the player that
/// characters other than line breaks were dropped or replaced. Every text of an order goes
/// through here (GiveOrder), so that an order reads back from the file as it was given.
struct TypedText {
    std::string Text;
    bool Removed = false;
};
TypedText CleanTypedText(std::string_view typed, bool anyCharacter);

/// The text as the orders file gives it back after writing it: characters the file's code page
/// (Windows-1252) does not have become "?", and a text whose bytes there would be read as UTF-8
/// becomes what they read as. Plain ASCII stays as it is.
std::string AsOrdersFileReadsBack(std::string_view text);

/// A line as a section header is looked for in it: without the blanks and control characters
/// around it and without a byte-order mark at its start. A header counts only when this is
/// the header itself, so that a header inside a record's text is text.
std::string_view HeaderLineView(std::string_view line);

/// The line of text that starts at index at (< text's size), split at CR LF, LF or CR; at moves
/// past its line break (to the text's size after a last line without one).
inline std::string_view NextTextLine(std::string_view text, size_t& at) {
    size_t p = FindLineBreak(text, at);
    if (p == std::string_view::npos) p = text.size();
    const std::string_view line = text.substr(at, p - at);
    if (p == text.size()) {
        at = p;  // the last line, without a line break
        return line;
    }
    at = p + 1;
    if (text[p] == '\r' && at < text.size() && text[at] == '\n') ++at;
    return line;
}

/// Calls fn for every line of text, split at CR LF, LF or CR, until fn returns false. A text
/// that ends with a line break has no empty line after it.
template <typename Fn>
void ForEachTextLine(std::string_view text, Fn fn) {
    for (size_t at = 0; at < text.size();)
        if (!fn(NextTextLine(text, at))) return;
}

/// ToInt's full reading, for what is not a few plain digits.
int32_t ToIntSlow(std::string_view text, int32_t dflt);
/// Whole decimal number with an optional sign after trimming; dflt when the text is empty,
/// not a number or outside the 32-bit range.
inline int32_t ToInt(std::string_view text, int32_t dflt = 0) {
    // Most fields are a few plain digits, which cannot leave the 32-bit range; the rest (signs,
    // blanks, long or bad numbers) take the full way.
    if (text.empty() || text.size() > 9) return ToIntSlow(text, dflt);
    int32_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return ToIntSlow(text, dflt);
        v = v * 10 + (c - '0');
    }
    return v;
}
/// True when the trimmed text is a whole 32-bit number.
bool IsInt(std::string_view text);
/// Decimal number ("12.5", "-3", "1e3") after trimming; dflt when it is not one.
double ToFloat(std::string_view text, double dflt = 0.0);

/// Integer field n of line (ToInt of FieldView).
inline int32_t IntField(std::string_view line, int n, int32_t dflt = 0) {
    return ToInt(FieldView(line, n), dflt);
}

/// A line split once, for reading several of its fields without walking it again each time.
class SplitLine {
  public:
    /// upTo: the fields to split off at once (the later ones are found when asked for).
    explicit SplitLine(std::string_view line, int upTo = kKept);
    /// Field n (from 1), trimmed as by GetField; empty when missing.
    std::string_view operator[](int n) const;
    int32_t Int(int n, int32_t dflt = 0) const { return ToInt((*this)[n], dflt); }

    static constexpr int kKept = 24;

  private:
    std::string_view line_;
    std::string_view parts_[kKept];
    int count_ = 0;      // fields kept in parts_
    bool more_ = false;  // the line has more fields than kept
};

/// Round to nearest with halves to even, saturated to the 32-bit range.
int32_t RoundHalfEven(double v);

/// Small formats.
std::string PadLeft(std::string_view text, int w);
std::string PadLeftInt(int64_t i, int w);
std::string PadRight(std::string_view text, int w);
std::string ZeroPad(int64_t i, int w);
std::string IntOrEmpty(int64_t i);
std::string NumOrZero(std::string_view text);
std::string CoordText(int32_t x, int32_t y, int32_t z);
std::string RectText(int32_t left, int32_t top, int32_t right, int32_t bottom);
std::string StarDateText(int32_t sd);

/// Keeps the n longest of the texts offered (counted in characters of UTF-8) with their indices,
/// longest first, the earlier first among equals: a table column is as wide as its widest text,
/// and measuring these few finds it.
class LongestTexts {
  public:
    explicit LongestTexts(size_t n) : n_(n) { best_.reserve(n + 1); }
    void Offer(std::string_view text, size_t index) {
        if (n_ == 0) return;
        // A text with no more bytes than the shortest kept has no more characters either, so
        // most texts are passed over without counting.
        if (best_.size() == n_ && text.size() <= best_.back().first) return;
        size_t chars = 0;  // a continuation byte of UTF-8 does not count
        for (const char ch : text) chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        if (best_.size() == n_ && chars <= best_.back().first) return;
        auto at = best_.begin();
        while (at != best_.end() && at->first >= chars) ++at;
        best_.insert(at, {chars, index});
        if (best_.size() > n_) best_.pop_back();
    }
    /// The indices kept, longest first.
    std::vector<size_t> Indices() const {
        std::vector<size_t> indices;
        indices.reserve(best_.size());
        for (const auto& e : best_) indices.push_back(e.second);
        return indices;
    }

  private:
    size_t n_;
    std::vector<std::pair<size_t, size_t>> best_;  // (characters, index)
};

/// Straight-line distance between two galaxy points.
double Distance3D(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2);

/// c in lower case when it is an ASCII capital letter, else c.
inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
/// a against b byte by byte with ASCII letters in lower case (a shorter text first when it
/// begins the other): negative, 0 or positive.
int CompareNoCase(std::string_view a, std::string_view b);
/// True when haystack contains needle, ignoring ASCII case.
bool ContainsNoCase(std::string_view haystack, std::string_view needle);
/// Position of needle in haystack ignoring ASCII case, npos when absent.
size_t FindNoCase(std::string_view haystack, std::string_view needle, size_t from = 0);

/// Every occurrence of what in text replaced by with.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

/// The first n characters (all when shorter).
inline std::string_view Left(std::string_view s, size_t n) {
    return s.substr(0, std::min(n, s.size()));
}

}  // namespace ov
