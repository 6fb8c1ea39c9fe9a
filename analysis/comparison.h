#pragma once
// Comparison of trays, or groups of trays, of an analysis data file with the
// breed standard for their hybrid (FMBREED), flock age and egg age.
//
// A group's expected value is the standard of each of its trays weighted by
// the tray's eggs (hatch of fertile: expected hatched over expected fertile),
// so a group of mixed ages is measured against the mix it really is. The
// actual value is the report's measure of the summed counts of the same trays.
// A measure is flagged when the expected value lies outside the 95 % Wilson
// interval of the actual: worse or better, by the measure's direction.
// Trays without a standard (hybrid not in the table, flock age blank or 0 or
// outside the table's weeks) are left out and counted, never guessed at.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/grouping.h"
#include "analysis/sheet.h"
#include "analysis/standards.h"
#include "reports/measures.h"

namespace brodex::analysis {

class RowGroups;

enum class Flag { None, Worse, Better };

struct Compared {
    StdMeasure measure = StdFertility;
    Measure actual;
    int64_t k = 0, n = 0;
    std::optional<Interval> interval;
    double expected = 0;
    Flag flag = Flag::None;
};

struct ComparisonRow {
    std::vector<KeyValue> key;  // group mode
    uint32_t record = 0;        // tray mode: the tray's record number
    uint32_t row = 0;           // tray mode: its row
    QString hybrid;             // tray mode: FMBREED, FLOCKAGE, EGGAGE
    int64_t flockAge = 0, eggAge = 0;
    uint32_t records = 0;            // records of the group
    uint32_t compared = 0;           // of them with a standard
    std::vector<Compared> measures;  // StdMeasureCount of them when compared > 0
};

struct ComparisonResult {
    std::vector<Key> keys;  // empty: one row per tray
    std::vector<ComparisonRow> rows;
    uint32_t skipped = 0;  // trays without a standard
};

// False with a message for a general data file (no flock or egg age).
// With a sink the rows are handed to it one by one, in order, instead of
// being kept in the result: a million trays need no more than one at a time.
using ComparisonSink = std::function<void(ComparisonRow&&)>;
// shared: the groupings of these rows the caller keeps (the index by the same
// keys and the counts are taken from it).
bool compareWithStandard(const RecordArray& rows, const Standards& standards, const std::vector<Key>& keys,
                         ComparisonResult& result, QString* error, const ComparisonSink& sink = {},
                         RowGroups* shared = nullptr);

QString measureName(StdMeasure m);

// One line per row and measure: the key columns (tray mode: KAYIT NO, FMBREED,
// FLOCKAGE, EGGAGE), KAYIT and KARŞILAŞTIRILAN (group mode), then ÖLÇÜ,
// GERÇEK, its interval, BEKLENEN, FARK, İŞARET and, for a worse flag, the
// likely causes.
Sheet comparisonSheet(const ComparisonResult& result, const Causes* causes);

}  // namespace brodex::analysis
