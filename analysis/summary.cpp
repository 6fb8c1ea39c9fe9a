#include "analysis/summary.h"

#include "analysis/analysistexts.h"

namespace brodex::analysis {

Sheet summarySheet(const Grouping& g) {
    Sheet sheet;
    for (Key k : g.keys) sheet.headings << keyHeading(k, g.kind);
    sheet.headings << QString::fromUtf8(analysistext::kRecordsHeading);
    for (const char* f : countFields(g.kind)) sheet.headings << QLatin1String(f);
    const std::vector<Rate> names = measuresOf(g.kind, std::vector<int64_t>(countFields(g.kind).size(), 0));
    for (const Rate& r : names) {
        sheet.headings << r.heading;
        if (r.share) {
            sheet.headings << r.heading + QString::fromUtf8(analysistext::kLowerSuffix);
            sheet.headings << r.heading + QString::fromUtf8(analysistext::kUpperSuffix);
        }
    }
    for (const Group& grp : g.groups) {
        std::vector<Cell> row;
        for (const KeyValue& kv : grp.key)
            row.push_back(kv.isText || kv.key == Key::Week || kv.key == Key::Month ? Cell::ofText(kv.display())
                                                                                   : Cell::ofInteger(kv.number));
        row.push_back(Cell::ofInteger(grp.records));
        for (int64_t s : grp.sums) row.push_back(Cell::ofInteger(s));
        for (const Rate& r : measuresOf(g.kind, grp.sums)) {
            row.push_back(Cell::ofMeasure(r.value));
            if (r.share) {
                const auto ci = wilson(r.k, r.n);
                row.push_back(ci ? Cell::ofPercent(ci->lower) : Cell());
                row.push_back(ci ? Cell::ofPercent(ci->upper) : Cell());
            }
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

}  // namespace brodex::analysis
