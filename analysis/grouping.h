#pragma once
// Grouped results over the records of a data file of either kind.
//
// Records are put in groups by one to four keys; per group the counts are
// summed, and every measure of the reports is computed from the summed counts
// with the reports' own arithmetic (reports/measures.h), never as a mean of
// record values. Every measure that is a share of counts also gets its 95 %
// Wilson score interval, so that a small group is not taken for a bad one.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/recordarray.h"
#include "reports/measures.h"

namespace brodex::analysis {

enum class Key { Farm, Flock, Hybrid, Setter, Hatcher, Week, Month, FlockAge, EggAge };

// "farm,week" -> {Farm, Week}; false with a message on an unknown or
// repeated key, or more than four.
bool parseKeys(const QString& text, std::vector<Key>& keys, QString* error);
QString keyName(Key key);

enum class Kind { General, Analysis };
Kind kindOf(const RecordLayout& layout);

// The table field a key reads (the hatch date for week and month); the
// hybrid of an analysis file is its dam line, FMBREED.
const char* keyField(Key key, Kind kind);
// The key's column heading: the field name, or HAFTA / AY.
QString keyHeading(Key key, Kind kind);
// False (with a message) when a key needs a field the file does not have.
bool keysFitKind(const std::vector<Key>& keys, Kind kind, QString* error);

// One key value: a text (farm, hybrid) or a number; week is year * 100 +
// ISO week, month year * 100 + month, -1 for an empty date.
struct KeyValue {
    bool isText = false;
    int64_t number = 0;
    QString text;
    QString display() const;  // week "2004-W11", month "2004-03", empty date ""
    Key key = Key::Farm;
};

// 95 % Wilson score interval of k successes in n trials, in percent.
// Empty when n <= 0 or k is outside 0..n (contradicting counts).
struct Interval {
    double lower = 0, upper = 0;
};
std::optional<Interval> wilson(int64_t k, int64_t n);

// The counts summed per group, by field name.
const std::vector<const char*>& countFields(Kind kind);

struct Group {
    std::vector<KeyValue> key;
    uint32_t records = 0;
    std::vector<int64_t> sums;   // in countFields() order
    std::vector<uint32_t> rows;  // the group's rows, when asked for
};

struct Grouping {
    Kind kind = Kind::General;
    std::vector<Key> keys;
    std::vector<Group> groups;  // ascending key order (Turkish order for texts)
};

// Groups the given rows (all rows when null). With keepRows each group lists
// its rows; with groupOfRow, that gets per row of the array its group (or
// UINT32_MAX for a row not grouped). Keys must fit the kind (keysFitKind).
Grouping groupRecords(const RecordArray& rows, const std::vector<Key>& keys,
                      const std::vector<uint32_t>* subset = nullptr, bool keepRows = false,
                      std::vector<uint32_t>* groupOfRow = nullptr);

// The groups of the first `keys` keys of a finer grouping (whose groups are in
// key order), summed from its groups without reading a record.
Grouping coarsenGrouping(const Grouping& fine, size_t keys);

// One measure of a group: its value and, for a share of counts, k of n.
struct Rate {
    QString heading;
    Measure value;
    bool share = false;  // k of n: has a Wilson interval
    int64_t k = 0, n = 0;
};

// The report's measures of summed counts: the general report's five, or the
// analysis report's failure columns then its efficiency columns.
std::vector<Rate> measuresOf(Kind kind, const std::vector<int64_t>& sums);

}  // namespace brodex::analysis
