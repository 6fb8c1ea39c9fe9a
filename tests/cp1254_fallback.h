#pragma once
// Stand-in for the Windows-1254 codec while xbase/cp1254.cpp is not in the
// tree. Test and fuzz programs include this header in exactly one source
// file. The definitions are weak, so the real codec wins wherever it is
// linked, and they disappear as soon as its source exists.

#if !__has_include("xbase/cp1254.cpp")

#include <string>
#include <string_view>

#include "xbase/cp1254.h"

namespace xbase::cp1254 {

namespace fallback {
// 0x80..0x9F and the six Turkish letters that differ from Latin-1.
inline constexpr char32_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD,
                                       0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178};
inline char32_t decode(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
    switch (b) {
        case 0xD0:
            return 0x011E;
        case 0xDD:
            return 0x0130;
        case 0xDE:
            return 0x015E;
        case 0xF0:
            return 0x011F;
        case 0xFD:
            return 0x0131;
        case 0xFE:
            return 0x015F;
        default:
            return b;
    }
}
}  // namespace fallback

__attribute__((weak)) char32_t toUnicode(unsigned char byte) { return fallback::decode(byte); }

__attribute__((weak)) bool fromUnicode(char32_t cp, unsigned char& byte) {
    if (cp < 0x80) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    if (cp == 0xFFFD) return false;
    for (int b = 0x80; b < 0x100; ++b) {
        if (fallback::decode(static_cast<unsigned char>(b)) == cp) {
            byte = static_cast<unsigned char>(b);
            return true;
        }
    }
    return false;
}

__attribute__((weak)) std::string toUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size() * 2);
    for (unsigned char b : in) {
        const char32_t c = fallback::decode(b);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

__attribute__((weak)) std::string fromUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        char32_t cp = 0;
        int extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            out += '?';
            ++i;
            continue;
        }
        if (i + size_t(extra) >= in.size() + (extra ? 0 : 1)) {
            out += '?';
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(in[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i += size_t(extra) + 1;
        unsigned char byte = 0;
        out += (ok && fromUnicode(cp, byte)) ? char(byte) : '?';
    }
    return out;
}

}  // namespace xbase::cp1254

#endif
