/*
 * Text helpers for the pipe-separated record lines. They fetch, split and replace fields numbered
 * from 1, clean typed text so it survives the Windows-1252 orders file, parse numbers strictly,
 * pad and format values, and search without regard to ASCII case. Each single-field lookup goes
 * through RawField, which walks the separators with ForEachSep. SplitLine stores the first fields
 * of a line and hands later ones to FieldView.
 */
#include "game/Fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/Encoding.h"

namespace ov {

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

namespace {
// Untrimmed field n, or nullopt-like empty with found=false.
std::string_view RawField(std::string_view line, int n, char sep, bool& found) {
    found = false;
    if (n < 1) return {};
    // start: the field's first index once n - 1 separators are passed; end: the one after it.
    int passed = 0;
    // Field 1 starts at 0; for any other n, start stays npos until the (n-1)-th separator, so a
    // line with too few separators gives an empty view with found false. Example: "a|b|c" with n 2
    // gives start 2 at the first separator and end 3 at the second, which yields "b".
    size_t start = n == 1 ? 0 : std::string_view::npos, end = std::string_view::npos;
    ForEachSep(line, sep, 0, [&](size_t p) {
        if (++passed == n - 1) {
            start = p + 1;
            return true;
        }
        if (passed < n) return true;
        end = p;
        return false;
    });
    if (start == std::string_view::npos) return {};
    found = true;
    // When no separator follows the field, the field runs to the end of the line.
    return line.substr(start, (end == std::string_view::npos ? line.size() : end) - start);
}
}  // namespace

std::string_view FieldView(std::string_view line, int n, char sep) {
    bool found;
    return TrimView(RawField(line, n, sep, found));
}

std::string GetField(std::string_view line, int n) {
    return std::string(FieldView(line, n, '|'));
}

// Only spaces are stripped at both ends, so other whitespace such as tabs stays in the field.
std::string GetFieldSp(std::string_view line, int n) {
    bool found;
    std::string_view f = RawField(line, n, '|', found);
    size_t b = 0, e = f.size();
    while (b < e && f[b] == ' ') ++b;
    while (e > b && f[e - 1] == ' ') --e;
    return std::string(f.substr(b, e - b));
}

std::string GetKeyField(std::string_view line, char sep, int n) {
    return std::string(FieldView(line, n, sep));
}

// Fields after the first maxFields are dropped, not joined: "a|b|c" with maxFields 2 gives "a" and
// "b".
void SplitFields(std::string_view line, std::vector<std::string_view>& out, size_t maxFields) {
    out.clear();
    if (maxFields == 0) return;
    size_t start = 0;
    ForEachSep(line, '|', 0, [&](size_t p) {
        out.push_back(line.substr(start, p - start));
        start = p + 1;
        return out.size() < maxFields;
    });
    if (out.size() < maxFields) out.push_back(line.substr(start));
}

// Up to `kept` raw parts are stored, where kept lies in 1..kKept. more_ is set when the walk stops
// at a separator after `kept` parts, which means later fields exist. Example: "a|b|c" with upTo 2
// stores "a" and "b" with more_ set, while "a|b" stores both and leaves more_ clear.
SplitLine::SplitLine(std::string_view line, int upTo) : line_(line) {
    const int kept = std::clamp(upTo, 1, kKept);
    size_t start = 0;
    ForEachSep(line, '|', 0, [&](size_t p) {
        parts_[count_++] = line.substr(start, p - start);
        start = p + 1;
        more_ = count_ == kept;
        return !more_;
    });
    if (!more_) parts_[count_++] = line.substr(start);
}

std::string_view SplitLine::operator[](int n) const {
    // Stored parts are trimmed only when read; a field beyond those stored is found again in the
    // whole line when more_ says it exists, and is otherwise empty.
    if (n >= 1 && n <= count_) return TrimView(parts_[n - 1]);
    return more_ ? FieldView(line_, n) : std::string_view();
}

// Ten separators are appended so fields up to 11 exist; afterwards every trailing separator is
// removed, so empty trailing fields vanish. Example: "a" with n 3 and "x" gives c 3 and b 3, which
// yields "a||x" followed by eight pipes, stripped to "a||x".
std::string SetField(std::string_view line, int n, std::string_view value) {
    std::string s(line);
    s.append(10, '|');
    if (n < 1) n = 1;
    // c: index just after the (n-1)-th separator; b: index of the n-th separator.
    size_t c = 0;
    int count = 1;
    size_t i = 0;
    for (; i < s.size() && count < n; ++i) {
        if (s[i] == '|') {
            ++count;
            if (count == n) c = i + 1;
        }
    }
    if (count < n) {
        // Not reachable for n <= 11 after padding; pad further for larger n.
        s.append(static_cast<size_t>(n - count), '|');
        c = s.size();
    }
    size_t b = s.find('|', c);
    if (b == std::string::npos) b = s.size();
    s.replace(c, b - c, value);
    while (!s.empty() && s.back() == '|') s.pop_back();
    return s;
}

// Only bytes 32..125 other than '|' are kept, which drops control characters, '~', DEL and every
// byte of a non-ASCII character.
std::string CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c <= 125 && c != '|') out.push_back(ch);
    }
    return out;
}

// Line breaks become spaces first, so they are not counted as removed. With anyCharacter, only '|'
// is dropped. The result then goes through the orders-file round trip, and any change made there
// also sets Removed.
TypedText CleanTypedText(std::string_view typed, bool anyCharacter) {
    std::string blanks(typed);
    for (char& c : blanks)
        if (c == '\r' || c == '\n') c = ' ';
    TypedText r;
    if (anyCharacter) {
        for (char c : blanks)
            if (c != '|') r.Text += c;
    } else {
        r.Text = CleanText(blanks);
    }
    // Removed compares byte counts, so it tells only that bytes were dropped, not which ones.
    r.Removed = r.Text.size() != blanks.size();
    std::string back = AsOrdersFileReadsBack(r.Text);
    if (back != r.Text) r.Removed = true, r.Text = std::move(back);
    return r;
}

// The round trip is repeated until the text is stable, because an encoded result can itself be
// valid UTF-8. Example: "Ã©" encodes to C3 A9, which reads back as "é"; a second round encodes
// that to E9, which is not valid UTF-8 and reads back as "é", so the loop stops.
std::string AsOrdersFileReadsBack(std::string_view text) {
    // Each step maps a character to one byte and reads the bytes back, so the number of
    // characters never grows and falls unless the text is already what the file gives back.
    std::string t(text);
    if (std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return t;
    for (;;) {
        std::string back = DecodeExternalText(Utf8ToCp1252(t));
        if (back == t) return t;
        t = std::move(back);
    }
}

std::string_view HeaderLineView(std::string_view line) {
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // The same mark read as Windows-1252 text.
    static constexpr std::string_view kBom1252 = "\xC3\xAF\xC2\xBB\xC2\xBF";
    // The text is trimmed before and after each mark, so spaces around a mark do not stop it from
    // matching; the two checks run in order, so a raw mark followed by the converted form loses
    // both.
    line = TrimView(line);
    if (line.starts_with(kBom)) line = TrimView(line.substr(kBom.size()));
    if (line.starts_with(kBom1252)) line = TrimView(line.substr(kBom1252.size()));
    return line;
}

namespace {
// Accepts an optional sign followed by digits only, with spaces around them trimmed.
bool ParseInt(std::string_view t, int32_t& out) {
    t = TrimView(t);
    if (t.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (t[0] == '+' || t[0] == '-') {
        neg = t[0] == '-';
        i = 1;
    }
    if (i >= t.size()) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // The running value stops just past int32 max + 1, so the int64 never overflows.
        // "-2147483648" passes the range check after negation, and "2147483648" fails it.
        if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (neg) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}
}  // namespace

int32_t ToIntSlow(std::string_view text, int32_t dflt) {
    int32_t v;
    return ParseInt(text, v) ? v : dflt;
}

bool IsInt(std::string_view text) {
    int32_t v;
    return ParseInt(text, v);
}

// One leading '+' is removed because std::from_chars does not accept it; a second one, as in
// "++1", gives dflt.
double ToFloat(std::string_view text, double dflt) {
    std::string_view t = TrimView(text);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty() || t[0] == '+') return dflt;
    // Only plain decimal forms: no "inf", "nan" or hexadecimal floats.
    for (char c : t) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return dflt;
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // The whole text must be consumed ("1e" stops before the 'e'), and out-of-range or infinite
    // results give dflt.
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v)) return dflt;
    return v;
}

// NaN gives 0, and results outside the int32 range are clamped before the cast. Under the default
// mode, 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    double r = std::rint(v);  // the default rounding mode: to nearest, ties to even
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

std::string PadLeft(std::string_view text, int w) {
    // The text is trimmed before padding, and a text longer than w is kept whole; PadRight does
    // not trim.
    std::string t = Trim(text);
    if (static_cast<int>(t.size()) < w) t.insert(0, static_cast<size_t>(w) - t.size(), ' ');
    return t;
}

std::string PadLeftInt(int64_t i, int w) {
    return PadLeft(std::to_string(i), w);
}

std::string PadRight(std::string_view text, int w) {
    std::string t(text);
    if (static_cast<int>(t.size()) < w) t.append(static_cast<size_t>(w) - t.size(), ' ');
    return t;
}

std::string ZeroPad(int64_t i, int w) {
    std::string t = std::to_string(i);
    if (static_cast<int>(t.size()) < w) t.insert(0, static_cast<size_t>(w) - t.size(), '0');
    return t;
}

std::string IntOrEmpty(int64_t i) {
    return i == 0 ? std::string() : std::to_string(i);
}

std::string NumOrZero(std::string_view text) {
    // The text is returned untrimmed even when IsInt accepted it only after trimming spaces.
    if (text.empty() || !IsInt(text)) return "0";
    return std::string(text);
}

std::string CoordText(int32_t x, int32_t y, int32_t z) {
    return std::to_string(x) + "/" + std::to_string(y) + "/" + std::to_string(z);
}

std::string RectText(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return "(L" + std::to_string(left) + "/T" + std::to_string(top) + "/R" + std::to_string(right) + "/B" +
           std::to_string(bottom) + ")";
}

std::string StarDateText(int32_t sd) {
    std::string s = std::to_string(sd);
    std::string first = s.substr(0, std::min<size_t>(4, s.size()));
    // Example: 123456 gives "1234" and "56", which makes "1234.56".
    std::string last = s.size() >= 2 ? s.substr(s.size() - 2) : s;
    return first + "." + last;
}

double Distance3D(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2) {
    // Summed in extended precision: far-apart coordinates would overflow integer arithmetic.
    const long double dx = static_cast<long double>(int64_t{x1} - x2);
    const long double dy = static_cast<long double>(int64_t{y1} - y2);
    const long double dz = static_cast<long double>(int64_t{z1} - z2);
    return static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

size_t FindNoCase(std::string_view haystack, std::string_view needle, size_t from) {
    // An empty needle matches at from whenever from is not past the end.
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    if (needle.size() > haystack.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && LowerAscii(haystack[i + k]) == LowerAscii(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
    return FindNoCase(haystack, needle) != std::string_view::npos;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(LowerAscii(a[i])),
                   y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With equal folded prefixes, the shorter text sorts first: "abc" against "ABCd" gives -1.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    // An empty pattern leaves the text as it is; otherwise each search would find it at the same
    // place forever.
    if (what.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t p = text.find(what, start);
        if (p == std::string_view::npos) break;
        out.append(text.substr(start, p - start));
        out.append(with);
        // Searching resumes in the original text after the match, so replacement text is never
        // searched again: replacing "aa" with "a" in "aaaa" gives "aa".
        start = p + what.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace ov
