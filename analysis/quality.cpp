#include "analysis/quality.h"

#include <QDate>

#include "analysis/analysistexts.h"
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
        const int64_t set = rows.number(r, eggset), inf = rows.number(r, infert), chicks = rows.number(r, chickh);
        if (anal) {
            int64_t sum = chicks;
            for (int c : categories) sum += rows.number(r, c);
            if (sum != set) add(eggset, Rule::TrayNotAccounted, tr(analysistext::kTrayNotAccounted).arg(sum).arg(set));
            if (set < kSmallTrayEggs) add(eggset, Rule::SmallTray, tr(analysistext::kSmallTray).arg(set));
        } else {
            if (inf > set) add(infert, Rule::InfertOverSet, tr(analysistext::kInfertOverSet).arg(inf).arg(set));
            const int64_t parts = rows.number(r, unhatch) + rows.number(r, deadot) + chicks;
            if (inf <= set && parts > set - inf)
                add(chickh, Rule::PartsOverFertile, tr(analysistext::kPartsOverFertile).arg(parts).arg(set - inf));
            const int64_t sold = rows.number(r, chicksq) + rows.number(r, chicksel);
            if (sold > chicks)
                add(chicksel, Rule::ChicksOverHatched, tr(analysistext::kChicksOverHatched).arg(sold).arg(chicks));
        }
        for (int f : numeric) {
            const int64_t v = rows.number(r, f);
            if (v < 0) add(f, Rule::NegativeCount, tr(analysistext::kNegativeCount).arg(v));
        }
        const QDate set_ = rows.date(r, setdate), hatch = rows.date(r, hdate);
        if (set_.isValid() && hatch.isValid()) {
            const int64_t days = set_.daysTo(hatch);
            if (days < 0) {
                add(hdate, Rule::HatchBeforeSet, tr(analysistext::kHatchBeforeSet).arg(dmy(hatch), dmy(set_)));
            } else if (days < kShortestIncubationDays || days > kLongestIncubationDays) {
                add(hdate, Rule::UnusualIncubation, tr(analysistext::kUnusualIncubation).arg(days));
            }
        }
        if (anal && set_.isValid() && hatch.isValid() && set_ <= hatch) {
            const QDate cand = rows.date(r, candate);
            if (cand.isValid() && (cand < set_ || cand > hatch))
                add(candate, Rule::CandlingOutside,
                    tr(analysistext::kCandlingOutside).arg(dmy(cand), dmy(set_), dmy(hatch)));
        }
    }
    return out;
}

QString findingLine(const Finding& f) {
    return tr(analysistext::kFinding).arg(f.record).arg(f.field, f.text);
}

}  // namespace brodex::analysis
