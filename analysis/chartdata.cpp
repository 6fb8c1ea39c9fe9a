#include "analysis/chartdata.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <map>
#include <numeric>

#include "analysis/analysistexts.h"
#include "analysis/comparison.h"

namespace brodex::analysis {

namespace {

QString tr(const char* s) { return QString::fromUtf8(s); }

double valueOf(Kind kind, const std::vector<int64_t>& sums, int measure, bool* ok) {
    const std::vector<Rate> rates = measuresOf(kind, sums);
    *ok = measure >= 0 && size_t(measure) < rates.size() && rates[size_t(measure)].value.defined() && sums[0] > 0;
    return *ok ? rates[size_t(measure)].value.toDouble() : 0.0;
}

// The groups of one key that are drawn: the most eggs set first, at most `cap`,
// then back in key order.
std::vector<size_t> drawnGroups(const std::vector<std::pair<size_t, int64_t>>& eggsOf, size_t cap) {
    std::vector<std::pair<size_t, int64_t>> order = eggsOf;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (order.size() > cap) order.resize(cap);
    std::vector<size_t> out;
    for (const auto& o : order) out.push_back(o.first);
    std::sort(out.begin(), out.end());
    return out;
}

struct Profile {
    const char* name;
    std::vector<const char*> fields;
};

std::vector<Profile> profileParts(Kind kind) {
    if (kind == Kind::General)
        return {{analysistext::kPartInfertile, {"INFERT"}},
                {analysistext::kPartDeadInShell, {"UNHATCH"}},
                {analysistext::kPartDeadOnTray, {"DEADOT"}}};
    return {{analysistext::kPartInfertile, {"INFERT"}},
            {analysistext::kEarlyDead, {"DEADEM1"}},
            {analysistext::kMiddleDead, {"DEADEM2"}},
            {analysistext::kLateDead, {"DEADEM3"}},
            {analysistext::kPipped, {"PIPEDUH"}},
            {analysistext::kCulls, {"CULCHICK"}},
            {analysistext::kCracked, {"CRACKS1", "CRACKS2"}},
            {analysistext::kContaminated, {"CONTAMI"}},
            {analysistext::kPartCulledEggs, {"CULEGGS"}},
            {analysistext::kPartSmallEndUp, {"SMENDUP"}}};
}

size_t countIndex(Kind kind, const char* field) {
    const auto& f = countFields(kind);
    for (size_t i = 0; i < f.size(); ++i)
        if (std::string_view(f[i]) == field) return i;
    return 0;
}

}  // namespace

QStringList measureHeadings(Kind kind) {
    QStringList out;
    for (const Rate& r : measuresOf(kind, std::vector<int64_t>(countFields(kind).size(), 0))) out << r.heading;
    return out;
}

std::optional<StdMeasure> standardOf(const QString& heading) {
    static const std::pair<const char*, StdMeasure> map[] = {
        {"Döllülük", StdFertility},
        {"Çıkış Gücü", StdHatchOfFertile},
        {"K.Randımanı", StdHatchability},
        {"Pip Yapmış", StdPipped},
        {"TÖ(Ö+A)", StdCulls},
        {"Kırıklar", StdCracked},
        {"Bulaşma", StdContaminated},
    };
    for (const auto& [name, m] : map)
        if (heading == QString::fromUtf8(name)) return m;
    return std::nullopt;
}

std::vector<Key> keysFor(Kind kind) {
    std::vector<Key> out = {Key::Farm, Key::Flock, Key::Hybrid, Key::Setter, Key::Hatcher, Key::Week, Key::Month};
    if (kind == Kind::Analysis) {
        out.push_back(Key::FlockAge);
        out.push_back(Key::EggAge);
    }
    return out;
}

QString groupLabel(const std::vector<KeyValue>& key) {
    QStringList parts;
    for (const KeyValue& kv : key) parts << kv.display();
    return parts.join(QStringLiteral(" / "));
}

double weekStartMsecs(int64_t yearWeek) {
    const int year = int(yearWeek / 100), week = int(yearWeek % 100);
    // ISO week 1 holds 4 January.
    const QDate jan4(year, 1, 4);
    const QDate monday = jan4.addDays(1 - jan4.dayOfWeek()).addDays(7 * (week - 1));
    return double(monday.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch());
}

std::vector<uint32_t> rowsOfCell(const RecordArray& rows, const ChartData& chart, uint32_t cell) {
    if (rows.isNull() || chart.cells.keys.empty()) return {};
    Grouping again = groupRecords(rows, chart.cells.keys, chart.subset.empty() ? nullptr : &chart.subset, true);
    return cell < again.groups.size() ? std::move(again.groups[cell].rows) : std::vector<uint32_t>{};
}

ChartData buildChart(RowGroups& groups, Key key, ChartKind kind, int measure, const Standards* standards,
                     const ComparisonResult* byWeek) {
    const RecordArray& rows = groups.rows();
    ChartData out;
    out.kind = kind;
    const Kind fileKind = kindOf(rows.layout());
    const QStringList headings = measureHeadings(fileKind);
    out.measure = headings.value(measure);
    if (rows.isNull()) return out;

    if (kind == ChartKind::Profile) {
        out.cells = *groups.grouping({key});
        std::vector<std::pair<size_t, int64_t>> eggs;
        for (size_t g = 0; g < out.cells.groups.size(); ++g) eggs.push_back({g, out.cells.groups[g].sums[0]});
        const std::vector<Profile> parts = profileParts(fileKind);
        for (const Profile& p : parts) out.parts << tr(p.name);
        out.shares.assign(parts.size(), {});
        for (size_t g : drawnGroups(eggs, kMaxProfileBars)) {
            const Group& grp = out.cells.groups[g];
            out.bars << groupLabel(grp.key);
            out.barCells.push_back(uint32_t(g));
            for (size_t p = 0; p < parts.size(); ++p) {
                int64_t k = 0;
                for (const char* f : parts[p].fields) k += grp.sums[countIndex(fileKind, f)];
                out.shares[p].push_back(grp.sums[0] > 0 ? double(k) * 100.0 / double(grp.sums[0]) : 0.0);
            }
        }
        return out;
    }

    if (kind == ChartKind::OverAge && fileKind != Kind::Analysis) return out;
    const Key along = kind == ChartKind::OverDate ? Key::Week : Key::FlockAge;
    if (key == along) {
        // One line of the whole file along its own axis.
        out.cells = *groups.grouping({along});
        for (Group& g : out.cells.groups) g.key.insert(g.key.begin(), KeyValue{true, 0, QString(), key});
    } else if (key == Key::Flock) {
        const auto byKey = groups.grouping({key});
        const auto index = groups.index({key});
        std::vector<std::pair<size_t, int64_t>> eggs;
        for (size_t g = 0; g < byKey->groups.size(); ++g) eggs.push_back({g, byKey->groups[g].sums[0]});
        // The index numbers its groups as met; its order lists them as the grouping does.
        std::vector<char> drawn(index->values.size(), 0);
        for (size_t g : drawnGroups(eggs, kMaxChartLines)) drawn[index->order[g]] = 1;
        for (size_t i = 0; i < index->rows.size(); ++i)
            if (drawn[index->groupOfRow[i]]) out.subset.push_back(index->rows[i]);
        out.cells = groupRecords(rows, {key, along}, &out.subset);
    } else {
        out.cells = *groups.grouping({key, along});
    }
    auto xOf = [&](const KeyValue& kv) {
        return kind == ChartKind::OverDate ? weekStartMsecs(kv.number) : double(kv.number);
    };
    auto skipped = [&](const KeyValue& kv) {
        return kind == ChartKind::OverDate ? kv.number < 0 : kv.number <= 0;  // no date, no age
    };

    // Cells of one group lie together, in key order.
    std::vector<std::pair<size_t, size_t>> spans;  // [first, end) per group
    std::vector<std::pair<size_t, int64_t>> eggs;
    const auto& cells = out.cells.groups;
    for (size_t c = 0; c < cells.size();) {
        size_t e = c;
        int64_t sum = 0;
        const KeyValue& first = cells[c].key[0];
        while (e < cells.size() && cells[e].key[0].number == first.number && cells[e].key[0].text == first.text) {
            sum += cells[e].sums[0];
            ++e;
        }
        eggs.push_back({spans.size(), sum});
        spans.push_back({c, e});
        c = e;
    }
    for (size_t s : drawnGroups(eggs, kMaxChartLines)) {
        ChartLine line;
        line.name = key == along ? out.measure : cells[spans[s].first].key[0].display();
        for (size_t c = spans[s].first; c < spans[s].second; ++c) {
            if (skipped(cells[c].key[1])) continue;
            bool ok = false;
            const double y = valueOf(fileKind, cells[c].sums, measure, &ok);
            if (!ok) continue;
            line.xs.push_back(xOf(cells[c].key[1]));
            line.ys.push_back(y);
            line.cells.push_back(uint32_t(c));
        }
        out.lines.push_back(std::move(line));
    }

    const std::optional<StdMeasure> found = fileKind == Kind::Analysis ? standardOf(out.measure) : std::nullopt;
    const int stdIndex = found ? int(*found) : -1;
    if (kind == ChartKind::OverDate) {
        // The counts of every group summed per week, then over the last weeks.
        std::map<int64_t, std::vector<int64_t>> perWeek;
        const auto allWeeks = out.subset.empty() ? nullptr : groups.grouping({Key::Week});
        for (const Group& c : allWeeks ? allWeeks->groups : cells) {
            const KeyValue& week = c.key.back();
            if (week.number < 0) continue;
            auto& s = perWeek[week.number];
            if (s.empty()) s.assign(c.sums.size(), 0);
            for (size_t i = 0; i < s.size(); ++i) s[i] += c.sums[i];
        }
        out.average.name = tr(analysistext::kMovingAverage).arg(kMovingAverageWeeks);
        std::vector<std::pair<double, const std::vector<int64_t>*>> weeks;
        for (const auto& [w, s] : perWeek) weeks.push_back({weekStartMsecs(w), &s});
        constexpr double weekMs = 7.0 * 24 * 3600 * 1000;
        for (size_t i = 0; i < weeks.size(); ++i) {
            std::vector<int64_t> sum(weeks[i].second->size(), 0);
            for (size_t j = i + 1; j-- > 0;) {
                if (weeks[i].first - weeks[j].first >= kMovingAverageWeeks * weekMs - 1) break;
                for (size_t k = 0; k < sum.size(); ++k) sum[k] += (*weeks[j].second)[k];
            }
            bool ok = false;
            const double y = valueOf(fileKind, sum, measure, &ok);
            if (!ok) continue;
            out.average.xs.push_back(weeks[i].first);
            out.average.ys.push_back(y);
        }
        if (stdIndex >= 0 && standards) {
            ComparisonResult own;
            QString ignored;
            const ComparisonResult* cmp = byWeek;
            if (!cmp && compareWithStandard(rows, *standards, {Key::Week}, own, &ignored, {}, &groups)) cmp = &own;
            if (cmp) {
                out.standard.name = tr(analysistext::kStandardLine);
                for (const ComparisonRow& r : cmp->rows) {
                    if (r.compared == 0 || r.key.empty() || r.key[0].number < 0) continue;
                    out.standard.xs.push_back(weekStartMsecs(r.key[0].number));
                    out.standard.ys.push_back(r.measures[size_t(stdIndex)].expected);
                }
            }
        }
    } else if (stdIndex >= 0 && standards) {
        // The breed curve of the hybrid with the most eggs, over the ages drawn.
        const auto hybrids = groups.grouping({Key::Hybrid});
        QString hybrid;
        int64_t most = -1;
        for (const Group& g : hybrids->groups)
            if (g.sums[0] > most) {
                most = g.sums[0];
                hybrid = g.key[0].text;
            }
        int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (const ChartLine& l : out.lines)
            for (double x : l.xs) {
                lo = std::min(lo, int64_t(x));
                hi = std::max(hi, int64_t(x));
            }
        out.standard.name = tr(analysistext::kStandardCurve).arg(hybrid);
        for (int64_t w = lo; w <= hi; ++w)
            if (const auto e = standards->expected(hybrid, w, 0)) {
                out.standard.xs.push_back(double(w));
                out.standard.ys.push_back(e->pct[size_t(stdIndex)]);
            }
    }
    return out;
}

}  // namespace brodex::analysis
