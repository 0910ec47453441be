#pragma once
// Text encodings of the files the viewer exchanges with the server. Turn reports arrive as
// UTF-8 or, from older servers, as Windows-1252; orders files are written in Windows-1252.

#include <string>
#include <string_view>

namespace ov {

/// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

/// Windows-1252 bytes to UTF-8 (the five unassigned codes become U+FFFD).
std::string Cp1252ToUtf8(std::string_view bytes);

/// UTF-8 to Windows-1252; characters outside it become "?". Invalid sequences become "?".
std::string Utf8ToCp1252(std::string_view utf8);

/// The bytes of a file from outside as UTF-8: kept when valid UTF-8, else read as Windows-1252.
std::string DecodeExternalText(std::string_view bytes);

}  // namespace ov
