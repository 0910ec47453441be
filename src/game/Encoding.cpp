/*
 * Converts text between UTF-8 and Windows-1252 and decides which of the two a file from outside
 * uses. A 32-entry table gives the code points of the bytes 0x80..0x9F. Bytes from 0xA0 up stand
 * for the code point of the same value, and bytes below 0x80 are ASCII. DecodeOne is the one UTF-8
 * reader, used by both IsValidUtf8 and Utf8ToCp1252, and AppendUtf8 is the one encoder.
 */
#include "game/Encoding.h"

#include <cstdint>

#include "game/Fields.h"

namespace ov {

namespace {
// Code points of Windows-1252 bytes 0x80..0x9F; 0 marks the unassigned ones.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Picks one to four bytes by the code point's range. Example: 0xE9 gives 0xC0 | (0xE9 >> 6) =
// 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
size_t DecodeOne(std::string_view s, size_t i, uint32_t& cp) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    uint32_t min;
    // The lead byte's high bits give the sequence length and the payload bits it brings; a
    // continuation byte or a byte from 0xF8 up in the lead position is malformed.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, so no byte past the end is
    // read.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // This rejects overlong forms (for example C0 80, which yields 0, below the minimum of 0x80),
    // values above 0x10FFFF and surrogate halves.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}
}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    // Eight bytes at i, all plain ASCII.
    const auto asciiWord = [&](size_t i) {
        // The mask keeps the top bit of each of the eight bytes, and only ASCII bytes have it
        // clear.
        return (bytescan::Load8(bytes.data() + i) & 0x8080808080808080ULL) == 0;
    };
    size_t i = 0;
    while (i < bytes.size()) {
        // Fast path over plain ASCII, eight bytes at a time, then one at a time.
        while (i + 8 <= bytes.size() && asciiWord(i)) i += 8;
        if (i >= bytes.size()) break;
        // When the fast path stops, a single ASCII byte steps forward by one; only bytes from 0x80
        // up go to DecodeOne.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        uint32_t cp;
        size_t n = DecodeOne(bytes, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else if (b < 0xA0) {
            uint16_t cp = kCp1252High[b - 0x80];
            // The five unassigned bytes hold 0 in the table and become U+FFFD.
            AppendUtf8(out, cp ? cp : 0xFFFD);
        } else {
            // Bytes 0xA0..0xFF are their own code points, so each one becomes two UTF-8 bytes.
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp;
        size_t n = DecodeOne(utf8, i, cp);
        // Each malformed byte becomes one "?", and decoding starts again at the next byte, so a
        // broken three-byte sequence can give up to three "?".
        if (n == 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        i += n;
        // Code points below 0x80 and from 0xA0 to 0xFF map to the byte of the same value. Code
        // points 0x80..0x9F match no table entry, so they fall through to "?".
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        char mapped = '?';
        // This is a reverse lookup by linear search: the first entry equal to cp gives the byte
        // 0x80 plus its index.
        for (int k = 0; k < 32; ++k) {
            if (kCp1252High[k] != 0 && kCp1252High[k] == cp) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

std::string DecodeExternalText(std::string_view bytes) {
    // Valid UTF-8 is kept as it is, and everything else is read byte by byte as Windows-1252;
    // plain ASCII comes out unchanged either way.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

}  // namespace ov
