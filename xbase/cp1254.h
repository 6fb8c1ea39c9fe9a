#pragma once
// Windows-1254 (Turkish) <-> UTF-8. The one codec of the program: tables,
// reports and text documents are Windows-1254 on disk.

#include <string>
#include <string_view>

namespace xbase::cp1254 {

// Each byte to its Unicode code point; bytes that Windows-1254 leaves
// undefined (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E) map to U+FFFD.
char32_t toUnicode(unsigned char byte);

// Code point to its byte; returns false when Windows-1254 has no such letter.
bool fromUnicode(char32_t cp, unsigned char& byte);

std::string toUtf8(std::string_view cp1254);

// Letters outside Windows-1254 (and malformed UTF-8) become '?'.
std::string fromUtf8(std::string_view utf8);

}  // namespace xbase::cp1254
