#pragma once
// A result table ready for a spreadsheet: a heading row and rows of typed
// cells, written as UTF-8 CSV (here) or .xlsx (tools). Numbers stay numbers:
// a count is an integer cell, a measure a number of one decimal that keeps
// the reports' rounding, an empty cell has no value.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "reports/measures.h"

namespace brodex::analysis {

struct Cell {
    enum Type { Empty, Text, Integer, Percent };
    Type type = Empty;
    QString text;
    int64_t integer = 0;
    int64_t tenths = 0;  // Percent: value in tenths, already rounded

    static Cell ofText(const QString& t) { return {Text, t, 0, 0}; }
    static Cell ofInteger(int64_t v) { return {Integer, {}, v, 0}; }
    // An undefined measure gives an empty cell.
    static Cell ofMeasure(const Measure& m);
    // A double percentage rounded to tenths, halves away from zero on its
    // decimal value (taken to millionths first).
    static Cell ofPercent(double v);
    static Cell ofPercent(const std::optional<double>& v) { return v ? ofPercent(*v) : Cell(); }
    // "84.0", "-0.1", "1500", text as is, "" when empty.
    QString plain() const;
};

struct Sheet {
    QStringList headings;
    std::vector<std::vector<Cell>> rows;
};

// UTF-8 CSV: "," between cells, "." as the decimal point, CR LF line ends,
// a cell quoted when it holds a comma, quote or line break.
QByteArray toCsv(const Sheet& sheet);

}  // namespace brodex::analysis
