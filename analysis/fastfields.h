#pragma once
// Quick readers of a record's field bytes for passes over a million rows.
// They give exactly what the record array's own readers give.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "datafiles/recordarray.h"

namespace brodex::analysis {

// A numeric field: right-aligned digits with blanks before them take the
// quick path; anything else goes to the general reader.
inline int64_t fastNumber(std::string_view b) {
    size_t i = 0;
    const size_t n = b.size();
    while (i < n && b[i] == ' ') ++i;
    if (i == n || n - i > 18) return fieldvalue::parseNumber(b);
    int64_t v = 0;
    for (size_t k = i; k < n; ++k) {
        const unsigned d = unsigned(b[k]) - unsigned('0');
        if (d > 9) return fieldvalue::parseNumber(b);
        v = v * 10 + int64_t(d);
    }
    return v;
}

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's method).
inline int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

// A date field "YYYYMMDD": false when empty or not a real date.
bool fastDate(std::string_view b, int& y, int& m, int& d);

// Days since 1 January 1970, or INT64_MIN for an empty or broken date.
inline constexpr int64_t kNoDay = INT64_MIN;
inline int64_t fastDay(std::string_view b) {
    int y, m, d;
    return fastDate(b, y, m, d) ? daysFromCivil(y, unsigned(m), unsigned(d)) : kNoDay;
}

// A text of up to 16 bytes as two numbers, blanks after it: hashing and
// comparing it costs two words, not a string.
struct Packed {
    uint64_t a = 0, b = 0;
    bool operator==(const Packed& o) const { return a == o.a && b == o.b; }
};
struct PackedHash {
    size_t operator()(const Packed& p) const {
        return size_t((p.a * 0x9E3779B97F4A7C15ull) ^ (p.b + 0x632BE59BD9B4E019ull + (p.a >> 31)));
    }
};
inline Packed pack(std::string_view t) {
    char buf[16];
    std::memset(buf, ' ', sizeof buf);
    std::memcpy(buf, t.data(), std::min(t.size(), sizeof buf));
    Packed p;
    std::memcpy(&p.a, buf, 8);
    std::memcpy(&p.b, buf + 8, 8);
    return p;
}

// ISO 8601 week of a date as year * 100 + week (1 January 2005 -> 200453).
int64_t isoWeek(int y, int m, int d);

}  // namespace brodex::analysis
