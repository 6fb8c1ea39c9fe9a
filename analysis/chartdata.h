#pragma once
// What the results window draws, worked out before anything is drawn: the
// records are grouped first (grouping.h) and every point of a chart is one
// group of records, never one record. A year of weekly hatches of a dozen
// farms is some six hundred points, whatever the number of trays.
//
//   over the hatch date   one line per group, a point per ISO week of the
//                         hatch date; a moving average of all the records
//                         (four weeks, from the summed counts); for an analysis
//                         file the standard of the same trays as a dashed line;
//   over the flock age    one line per group, a point per week of flock age;
//                         the breed standard curve of the file's main hybrid;
//   break-out profile     per group the failure categories as shares of the
//                         eggs set, to be stacked.
//
// Every point and bar keeps the number of its cell; rowsOfCell() finds the
// records behind it when they are asked for (the drawing never needs them).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/comparison.h"
#include "analysis/grouping.h"
#include "analysis/rowgroups.h"
#include "analysis/standards.h"

namespace brodex::analysis {

enum class ChartKind { OverDate, OverAge, Profile };

// Lines beyond this many groups would be unreadable: the groups with the most
// eggs set are drawn; the same for the bars of the profile.
inline constexpr size_t kMaxChartLines = 12;
inline constexpr size_t kMaxProfileBars = 40;
// Weeks of the moving average on the date chart.
inline constexpr int kMovingAverageWeeks = 4;
// Flocks run into thousands in a large file: their lines are worked out from
// the rows of the drawn flocks only, not a cell for every flock and week.

struct ChartLine {
    QString name;
    std::vector<double> xs, ys;   // x: msecs since the epoch (date chart) or weeks of age
    std::vector<uint32_t> cells;  // per point its cell, or none (average, standard)
};

struct ChartData {
    ChartKind kind = ChartKind::OverDate;
    QString measure;  // heading of the measure (y axis)
    std::vector<ChartLine> lines;
    ChartLine average;   // date chart only
    ChartLine standard;  // empty when there is no standard for the measure
    // Profile: one bar per group, one share per category.
    QStringList bars;
    QStringList parts;
    std::vector<std::vector<double>> shares;  // [part][bar], % of eggs set
    std::vector<uint32_t> barCells;
    // The cells: groups of records (without their rows), of the rows in
    // `subset` when that is not empty.
    Grouping cells;
    std::vector<uint32_t> subset;
};

// The measure headings of a kind, in measuresOf() order.
QStringList measureHeadings(Kind kind);
// The standard that gives a measure heading (of an analysis file), if any.
std::optional<StdMeasure> standardOf(const QString& heading);
// The keys a results window offers for a kind.
std::vector<Key> keysFor(Kind kind);
// A group's label: its key values joined by " / ".
QString groupLabel(const std::vector<KeyValue>& key);
// Monday of an ISO week written year * 100 + week, as msecs since the epoch (UTC).
double weekStartMsecs(int64_t yearWeek);

// The chart of the given kind for rows grouped by one key and one measure
// (an index into measureHeadings()). The standard is drawn when given and the
// file and measure have one. A flock-age chart of a general file is empty.
// byWeek: the comparison of the rows by week with the same standard, when the
// caller keeps it (it depends on neither the grouping nor the measure).
// The groupings come from `groups` (over the rows to chart), which keeps them
// for the table and the comparison of the same key.
ChartData buildChart(RowGroups& groups, Key key, ChartKind kind, int measure, const Standards* standards,
                     const ComparisonResult* byWeek = nullptr);
// The rows of one cell of a chart built over the same rows.
std::vector<uint32_t> rowsOfCell(const RecordArray& rows, const ChartData& chart, uint32_t cell);

}  // namespace brodex::analysis
