#pragma once
// Breed standards: what a flock of a hybrid is expected to give at a flock
// age, as shares of the eggs set, and the extra loss of hatchability for
// every day of egg storage beyond a threshold.
//
// The file is plain CSV (UTF-8, readable by any spreadsheet): lines starting
// with '#' are comments (the sources of the figures), the first other line
// names the columns, one row per hybrid and flock age in weeks:
//
//   HYBRID,WEEK,FERTILITY,HATCH_OF_FERTILE,HATCHABILITY,EARLY_DEAD,MIDDLE_DEAD,
//   LATE_DEAD,PIPPED,CONTAMINATED,CRACKED,CULLS,STORAGE_DAYS,LOSS_PER_DAY
//
// Percentages of eggs set except HATCH_OF_FERTILE (of fertile eggs); every
// figure a number from 0 up (WEEK a whole one). STORAGE_DAYS is the egg age
// in days up to which storage costs nothing, LOSS_PER_DAY the hatchability
// (percentage points) lost for each day beyond.
// The columns may come in any order; ';' may separate them instead of ','
// (then a decimal comma is read too); cells may be quoted as spreadsheets
// write them. Hybrid names match whatever their case;
// the hybrid "*" stands for every hybrid the table does not name.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace brodex::analysis {

enum StdMeasure {
    StdFertility,
    StdHatchOfFertile,
    StdHatchability,
    StdEarlyDead,
    StdMiddleDead,
    StdLateDead,
    StdPipped,
    StdContaminated,
    StdCracked,
    StdCulls,
    StdMeasureCount
};

// Column name in the file ("FERTILITY", ...), and whether a higher value is worse.
const char* stdColumn(StdMeasure m);
bool higherIsWorse(StdMeasure m);

struct Expected {
    std::array<double, StdMeasureCount> pct{};
    double storageLoss = 0;  // hatchability points taken off for the egg age
};

class Standards {
public:
    // Nullopt with a message naming the file and line on any fault.
    static std::optional<Standards> load(const QString& path, QString* error);
    static std::optional<Standards> parse(const QByteArray& utf8, const QString& name, QString* error);

    // Expected values for a hybrid at a flock age (weeks) and egg age (days).
    // Nullopt when the hybrid is not in the table or the age lies outside its
    // weeks (no extrapolation). An age between two given weeks is
    // interpolated linearly, every column alike. Eggs older than STORAGE_DAYS
    // lose LOSS_PER_DAY of hatchability per day beyond, added to early dead;
    // hatch of fertile follows from hatchability and fertility.
    std::optional<Expected> expected(const QString& hybrid, int64_t flockAge, int64_t eggAge) const;

    std::vector<QString> hybrids() const;

    // The table as given: one row per hybrid (as written) and week, hybrids in
    // the table's order, weeks ascending.
    struct Row {
        QString hybrid;
        int week = 0;
        std::array<double, StdMeasureCount> pct{};
        double storageDays = 0, lossPerDay = 0;
    };
    std::vector<Row> rows() const;
    // The rows as a file this class reads back, after the comment lines given.
    static QByteArray toCsv(const std::vector<Row>& rows, const QStringList& comments);

private:
    struct Point {
        int week = 0;
        std::array<double, StdMeasureCount> pct{};
        double storageDays = 0, lossPerDay = 0;
    };
    std::map<QString, std::vector<Point>> m_table;  // upper-cased hybrid -> points by week
    std::map<QString, QString> m_names;             // upper-cased -> as written
};

// The causes to look at when a measure is worse than its standard, read from
// a plain text file: '#' comments (the sources), then "COLUMN: text" lines;
// several lines of one column are joined with a blank.
class Causes {
public:
    static std::optional<Causes> load(const QString& path, QString* error);
    static Causes parse(const QByteArray& utf8);
    QString of(StdMeasure m) const { return m_text[size_t(m)]; }

private:
    std::array<QString, StdMeasureCount> m_text;
};

}  // namespace brodex::analysis
