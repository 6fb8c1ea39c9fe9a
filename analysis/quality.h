#pragma once
// Data-quality checks: findings that never stop anything, each naming the
// record and the field. The rules:
//   analysis tray      the eleven categories plus CHICKH differ from EGGSET;
//                      fewer than 50 eggs on the tray;
//   general record     INFERT > EGGSET; else UNHATCH + DEADOT + CHICKH > EGGSET - INFERT;
//                      CHICKSQ + CHICKSEL > CHICKH;
//   both               a negative count; HDATE before SETDATE; setting to hatch
//                      shorter than 20 or longer than 23 days (the chicken's usual
//                      21-22 days with a day of slack on each side);
//   analysis           CANDATE outside SETDATE..HDATE.
// A rule on dates is checked only when both dates are filled in.

#include <QString>
#include <cstdint>
#include <vector>

#include "datafiles/recordarray.h"

namespace brodex::analysis {

enum class Rule {
    TrayNotAccounted,
    SmallTray,
    InfertOverSet,
    PartsOverFertile,
    ChicksOverHatched,
    NegativeCount,
    HatchBeforeSet,
    UnusualIncubation,
    CandlingOutside
};

struct Finding {
    uint32_t record = 0;  // record number in the table (1-based)
    uint32_t row = 0;     // row of the array
    QString field;
    Rule rule = Rule::TrayNotAccounted;
    QString text;  // what was found, in Turkish
};

inline constexpr int64_t kSmallTrayEggs = 50;
inline constexpr int64_t kShortestIncubationDays = 20;
inline constexpr int64_t kLongestIncubationDays = 23;

// Findings in row order; within a row in the order of the rules above.
std::vector<Finding> checkRecords(const RecordArray& rows);

// "Kayıt 12, HDATE: ..." lines.
QString findingLine(const Finding& f);

}  // namespace brodex::analysis
