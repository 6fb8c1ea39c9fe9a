#include "analysis/quality.h"

#include <QDate>

#include "analysis/analysistexts.h"
#include "analysis/fastfields.h"
#include "analysis/grouping.h"

namespace brodex::analysis {

namespace {
QString tr(const char* s) { return QString::fromUtf8(s); }
QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
}  // namespace

std::vector<Finding> checkRecords(const RecordArray& rows) {
    std::vector<Finding> out;
    const RecordLayout& l = rows.layout();
    const bool anal = kindOf(l) == Kind::Analysis;
    auto idx = [&](const char* name) { return l.fieldIndex(name); };
    const int eggset = idx("EGGSET"), infert = idx("INFERT"), chickh = idx("CHICKH");
    const int setdate = idx("SETDATE"), hdate = idx("HDATE"), candate = idx("CANDATE");
    const int unhatch = idx("UNHATCH"), deadot = idx("DEADOT"), chicksq = idx("CHICKSQ"), chicksel = idx("CHICKSEL");
    std::vector<int> categories;
    for (const char* c : {"INFERT", "DEADEM1", "DEADEM2", "DEADEM3", "PIPEDUH", "CULCHICK", "CRACKS1", "CRACKS2",
                          "CONTAMI", "CULEGGS", "SMENDUP"})
        categories.push_back(idx(c));
    std::vector<int> numeric;
    for (int f = 0; f < l.fieldCount(); ++f)
        if (l.type(f) == 'N') numeric.push_back(f);

    for (uint32_t r = 0; r < rows.rowCount(); ++r) {
        const uint32_t recno = rows.origin(r) ? rows.origin(r) : r + 1;
        auto add = [&](int field, Rule rule, const QString& text) {
            out.push_back({recno, r, QLatin1String(l.defs()[size_t(field)].name.c_str()), rule, text});
        };
        auto number = [&](int field) { return fastNumber(rows.raw(r, field)); };
        const int64_t set = number(eggset), inf = number(infert), chicks = number(chickh);
        if (anal) {
            int64_t sum = chicks;
            for (int c : categories) sum += number(c);
            if (sum != set) add(eggset, Rule::TrayNotAccounted, tr(analysistext::kTrayNotAccounted).arg(sum).arg(set));
            if (set < kSmallTrayEggs) add(eggset, Rule::SmallTray, tr(analysistext::kSmallTray).arg(set));
        } else {
            if (inf > set) add(infert, Rule::InfertOverSet, tr(analysistext::kInfertOverSet).arg(inf).arg(set));
            const int64_t parts = number(unhatch) + number(deadot) + chicks;
            if (inf <= set && parts > set - inf)
                add(chickh, Rule::PartsOverFertile, tr(analysistext::kPartsOverFertile).arg(parts).arg(set - inf));
            const int64_t sold = number(chicksq) + number(chicksel);
            if (sold > chicks)
                add(chicksel, Rule::ChicksOverHatched, tr(analysistext::kChicksOverHatched).arg(sold).arg(chicks));
        }
        for (int f : numeric) {
            const int64_t v = number(f);
            if (v < 0) add(f, Rule::NegativeCount, tr(analysistext::kNegativeCount).arg(v));
        }
        // Dates as day numbers: a million rows are checked without building a QDate each.
        const int64_t setDay = fastDay(rows.raw(r, setdate)), hatchDay = fastDay(rows.raw(r, hdate));
        if (setDay != kNoDay && hatchDay != kNoDay) {
            const int64_t days = hatchDay - setDay;
            if (days < 0) {
                add(hdate, Rule::HatchBeforeSet,
                    tr(analysistext::kHatchBeforeSet).arg(dmy(rows.date(r, hdate)), dmy(rows.date(r, setdate))));
            } else if (days < kShortestIncubationDays || days > kLongestIncubationDays) {
                add(hdate, Rule::UnusualIncubation, tr(analysistext::kUnusualIncubation).arg(days));
            }
            if (anal && days >= 0) {
                const int64_t candDay = fastDay(rows.raw(r, candate));
                if (candDay != kNoDay && (candDay < setDay || candDay > hatchDay))
                    add(candate, Rule::CandlingOutside,
                        tr(analysistext::kCandlingOutside)
                            .arg(dmy(rows.date(r, candate)), dmy(rows.date(r, setdate)), dmy(rows.date(r, hdate))));
            }
        }
    }
    return out;
}

QString findingLine(const Finding& f) { return tr(analysistext::kFinding).arg(f.record).arg(f.field, f.text); }

}  // namespace brodex::analysis
