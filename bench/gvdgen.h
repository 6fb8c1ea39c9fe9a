/*
 * Builds a new 14-field table filled with synthetic hatch records from a seeded generator, so the
 * same seed and count give the same file. gvdFields sets the layout, and generateGvd writes fields
 * by their positions in it. dateAfter2015 turns a day offset into the 8-digit date text.
 */
#pragma once
// Generates general data files (".GVD", 14 fields) with realistic hatch
// records: Turkish farm names in Windows-1254, hatch dates 21 days after
// setting over ten years (many hatches share a date), counts that add up,
// and one record in a thousand without a hatch date.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "xbase/cp1254.h"
#include "xbase/table.h"

namespace bench {

// generateGvd writes fields by their position in this list, so reordering it means changing those
// indexes too.
inline std::vector<xbase::FieldDef> gvdFields() {
    return {{"FARM", 'C', 15, 0},   {"FLOCK", 'N', 8, 0},   {"HYBCODE", 'C', 15, 0}, {"SETTER", 'N', 8, 0},
            {"HATCHER", 'N', 8, 0}, {"SETDATE", 'D', 8, 0}, {"HDATE", 'D', 8, 0},    {"EGGSET", 'N', 8, 0},
            {"INFERT", 'N', 8, 0},  {"UNHATCH", 'N', 8, 0}, {"DEADOT", 'N', 8, 0},   {"CHICKH", 'N', 8, 0},
            {"CHICKSQ", 'N', 8, 0}, {"CHICKSEL", 'N', 8, 0}};
}

// Days since 2015-01-01 to YYYYMMDD.
inline std::string dateAfter2015(int days) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 2015;
    for (;;) {
        // Takes off whole years first, using the Gregorian leap rule; days must be non-negative.
        // Example: 365 leaves 0 days in 2016, giving 20160101.
        int len = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
        if (days < len) break;
        days -= len;
        ++y;
    }
    int m = 0;
    for (;; ++m) {
        // February gains a day in leap years: 59 in 2016 leaves 28 after January, below 29, giving
        // 20160229.
        int len = kDays[m] + (m == 1 && (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 1 : 0);
        if (days < len) break;
        days -= len;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m + 1, days + 1);
    return buf;
}

// Writes `count` records into a new table at path.
inline void generateGvd(const std::string& path, uint32_t count, uint64_t seed = 1) {
    const std::vector<std::string> farms = {xbase::cp1254::fromUtf8("ÇİFTLİK ŞÜĞÖ"),
                                            xbase::cp1254::fromUtf8("AKÇAKOCA"),
                                            xbase::cp1254::fromUtf8("ÖZ TAVUKÇULUK"),
                                            xbase::cp1254::fromUtf8("IĞDIR DAMIZLIK"),
                                            "BEYPAZARI",
                                            "ESKISEHIR",
                                            xbase::cp1254::fromUtf8("ŞENPİLİÇ"),
                                            "KARADENIZ"};
    const std::vector<std::string> hybrids = {"ROSS 308", "COBB 500", "HUBBARD", "ATAK-S", "LOHMANN"};
    // The +1 keeps seed 0 from starting the shifts at zero, where they would stay.
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    // Each call advances the shared state, so the order of calls below decides which file a seed
    // produces.
    auto next = [&](uint32_t bound) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return uint32_t(x % bound);
    };
    auto t = xbase::Table::create(path, gvdFields());
    for (uint32_t i = 0; i < count; ++i) {
        t->appendBlank();
        const int setDay = int(next(3650));
        const int64_t eggs = 10000 + next(110000);
        const int64_t infert = eggs * (5 + next(10)) / 100;
        const int64_t unhatch = (eggs - infert) * (3 + next(6)) / 100;
        const int64_t deadot = (eggs - infert) * next(3) / 100;
        // INFERT + UNHATCH + DEADOT + CHICKH equals EGGSET. Example: 20000 eggs at 5% infertile
        // give 1000; of 19000 fertile, 3% unhatched is 570 and 0% dead is 0, leaving 18430 chicks.
        const int64_t chicks = eggs - infert - unhatch - deadot;
        const int64_t second = chicks * (1 + next(3)) / 100;
        t->putText(0, farms[next(uint32_t(farms.size()))]);
        t->putNumber(1, 1 + next(200));
        t->putText(2, hybrids[next(uint32_t(hybrids.size()))]);
        t->putNumber(3, 1 + next(24));
        t->putNumber(4, 1 + next(24));
        t->putDate(5, dateAfter2015(setDay));
        // The draw happens for every record, so whether a hatch date is written does not shift any
        // later value.
        if (next(1000) != 0) t->putDate(6, dateAfter2015(setDay + 21));
        t->putNumber(7, eggs);
        t->putNumber(8, infert);
        t->putNumber(9, unhatch);
        t->putNumber(10, deadot);
        t->putNumber(11, chicks);
        t->putNumber(12, second);
        // CHICKSQ plus CHICKSEL make up the chicks: 1% of 18430 is 184, leaving 18246.
        t->putNumber(13, chicks - second);
    }
    t->commit();
}

}  // namespace bench
