// Windows-1254 <-> Unicode, one table each way.
//
// The upper half (0x80-0xFF) is a 128-entry table; the lower half is ASCII.
// The reverse table is the same 128 pairs sorted by code point, built once at
// compile time, and searched by bisection.

#include "xbase/cp1254.h"

#include <algorithm>
#include <array>
#include <utility>

namespace xbase::cp1254 {
namespace {

// U+FFFD marks each byte in the table that has no letter.
constexpr char32_t kUndefined = 0xFFFD;

// clang-format off
constexpr std::array<char32_t, 128> kHigh = {
    // 0x80
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kUndefined, kUndefined, kUndefined,
    // 0x90
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kUndefined, kUndefined, 0x0178,
    // 0xA0
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    // 0xB0
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    // 0xC0
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  //
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    // 0xD0: Ğ ... İ Ş
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  //
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    // 0xE0
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  //
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    // 0xF0: ğ ... ı ş
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  //
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};
// clang-format on

using Pair = std::pair<char32_t, unsigned char>;

// Pairs each code point with its byte and sorts them by code point (constexpr std::sort needs
// C++20). All the undefined bytes share U+FFFD and therefore sort next to each other.
constexpr std::array<Pair, 128> makeReverse() {
    std::array<Pair, 128> r{};
    for (int i = 0; i < 128; ++i) r[size_t(i)] = {kHigh[size_t(i)], static_cast<unsigned char>(0x80 + i)};
    std::sort(r.begin(), r.end());
    return r;
}

constexpr std::array<Pair, 128> kReverse = makeReverse();

// Standard UTF-8 by range. For example, U+011E (0xD0 in this code page) gives 0xC0 | 4 = 0xC4 and
// 0x80 | 0x1E = 0x9E.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns false (and skips
// one byte) on a malformed, overlong or surrogate sequence.
bool decodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
    // On any failure only the lead byte is skipped, so the following bytes are read again as new
    // sequences. For example, C3 28 gives '?' and then '('.
    auto b = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t min;
    if (b < 0x80) {
        cp = b;
        ++i;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
        ++i;
        return false;
    }
    // Fails when fewer than extra + 1 bytes are left, counting the lead byte.
    if (s.size() - i <= size_t(extra)) {  // not enough bytes left
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (below the minimum for the length, such as C0 80 for NUL), values
    // above U+10FFFF and UTF-16 surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += size_t(extra) + 1;
    return true;
}

}  // namespace

char32_t toUnicode(unsigned char byte) { return byte < 0x80 ? char32_t(byte) : kHigh[byte - 0x80u]; }

bool fromUnicode(char32_t cp, unsigned char& byte) {
    if (cp < 0x80) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    // U+FFFD has to be refused here. Otherwise the search would find one of the undefined bytes
    // that map to it and return that byte.
    if (cp == kUndefined) return false;
    // Bisection over the 128 pairs that are sorted by code point.
    auto it =
        std::lower_bound(kReverse.begin(), kReverse.end(), cp, [](const Pair& p, char32_t c) { return p.first < c; });
    if (it == kReverse.end() || it->first != cp) return false;
    byte = it->second;
    return true;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    // The reservation is only a first guess: each byte from 0x80 up takes 2 or 3 bytes in UTF-8,
    // and the string grows past it when needed.
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) appendUtf8(out, toUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        // Each byte that fails to decode, and each letter without a byte, adds exactly one '?'.
        unsigned char byte = '?';
        if (decodeUtf8(utf8, i, cp) && fromUnicode(cp, byte))
            out.push_back(char(byte));
        else
            out.push_back('?');
    }
    return out;
}

}  // namespace xbase::cp1254
