#include "analysis/fastfields.h"

namespace brodex::analysis {

bool fastDate(std::string_view b, int& y, int& m, int& d) {
    if (b.size() != 8) return false;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        const unsigned c = unsigned(b[size_t(i)]) - unsigned('0');
        if (c > 9) return false;
        v[i] = int(c);
    }
    y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    m = v[4] * 10 + v[5];
    d = v[6] * 10 + v[7];
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

int64_t isoWeek(int y, int m, int d) {
    const int64_t day = daysFromCivil(y, unsigned(m), unsigned(d));
    const int64_t weekday = ((day % 7) + 7 + 3) % 7;  // 0 Monday .. 6 Sunday (1 January 1970 was a Thursday)
    const int64_t thursday = day - weekday + 3;
    int year = y;
    if (thursday < daysFromCivil(y, 1, 1))
        year = y - 1;
    else if (thursday >= daysFromCivil(int64_t(y) + 1, 1, 1))
        year = y + 1;
    return int64_t(year) * 100 + (thursday - daysFromCivil(year, 1, 1)) / 7 + 1;
}

}  // namespace brodex::analysis
