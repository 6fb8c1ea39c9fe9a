#include "analysis/grouping.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "analysis/analysistexts.h"
#include "datafiles/datafilestruct.h"
#include "reports/reporttexts.h"
#include "xbase/cp1254.h"

namespace brodex::analysis {

namespace {

struct KeyInfo {
    Key key;
    const char* name;
    const char* generalField;  // nullptr: not in a general data file
    const char* analysisField;
};

constexpr KeyInfo kKeys[] = {
    {Key::Farm, "farm", "FARM", "FARM"},
    {Key::Flock, "flock", "FLOCK", "FLOCK"},
    {Key::Hybrid, "hybrid", "HYBCODE", "FMBREED"},
    {Key::Setter, "setter", "SETTER", "SETTER"},
    {Key::Hatcher, "hatcher", "HATCHER", "HATCHER"},
    {Key::Week, "week", "HDATE", "HDATE"},
    {Key::Month, "month", "HDATE", "HDATE"},
    {Key::FlockAge, "flockage", nullptr, "FLOCKAGE"},
    {Key::EggAge, "eggage", nullptr, "EGGAGE"},
};

const KeyInfo& info(Key k) { return kKeys[int(k)]; }

bool isTextKey(Key k) { return k == Key::Farm || k == Key::Hybrid; }

QString tr(const char* s) { return QString::fromUtf8(s); }

// "YYYYMMDD" digits -> y, m, d; false for an empty or broken date.
bool dateParts(std::string_view b, int& y, int& m, int& d) {
    if (b.size() != 8) return false;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (b[size_t(i)] < '0' || b[size_t(i)] > '9') return false;
        v[i] = b[size_t(i)] - '0';
    }
    y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    m = v[4] * 10 + v[5];
    d = v[6] * 10 + v[7];
    return QDate::isValid(y, m, d);
}

QString trimmedHeading(const char* s) { return tr(s).trimmed(); }

}  // namespace

bool parseKeys(const QString& text, std::vector<Key>& keys, QString* error) {
    keys.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        const KeyInfo* found = nullptr;
        for (const KeyInfo& k : kKeys)
            if (name == QLatin1String(k.name)) found = &k;
        if (!found) {
            if (error) *error = tr(analysistext::kUnknownKey).arg(part.trimmed());
            return false;
        }
        if (std::find(keys.begin(), keys.end(), found->key) != keys.end()) {
            if (error) *error = tr(analysistext::kRepeatedKey).arg(name);
            return false;
        }
        keys.push_back(found->key);
    }
    if (keys.size() > 4) {
        if (error) *error = tr(analysistext::kTooManyKeys);
        return false;
    }
    if (keys.empty() && error) *error = tr(analysistext::kUnknownKey).arg(text);
    return !keys.empty();
}

QString keyName(Key key) { return QLatin1String(info(key).name); }

Kind kindOf(const RecordLayout& layout) {
    return layout.fieldIndex("FLOCKAGE") >= 0 ? Kind::Analysis : Kind::General;
}

const char* keyField(Key key, Kind kind) {
    return kind == Kind::Analysis ? info(key).analysisField : info(key).generalField;
}

QString keyHeading(Key key, Kind kind) {
    if (key == Key::Week) return tr(analysistext::kWeekHeading);
    if (key == Key::Month) return tr(analysistext::kMonthHeading);
    return QLatin1String(keyField(key, kind));
}

bool keysFitKind(const std::vector<Key>& keys, Kind kind, QString* error) {
    for (Key k : keys) {
        if (!keyField(k, kind)) {
            if (error) *error = tr(analysistext::kKeyNotInKind).arg(keyName(k), QLatin1String(info(k).analysisField));
            return false;
        }
    }
    return true;
}

QString KeyValue::display() const {
    if (isText) return text;
    if ((key == Key::Week || key == Key::Month) && number < 0) return QString();
    if (key == Key::Week)
        return QStringLiteral("%1-W%2").arg(number / 100).arg(number % 100, 2, 10, QLatin1Char('0'));
    if (key == Key::Month)
        return QStringLiteral("%1-%2").arg(number / 100).arg(number % 100, 2, 10, QLatin1Char('0'));
    return QString::number(number);
}

std::optional<Interval> wilson(int64_t k, int64_t n) {
    if (n <= 0 || k < 0 || k > n) return std::nullopt;
    constexpr double z = 1.959963984540054;
    const double nn = double(n), p = double(k) / nn, z2 = z * z;
    const double denom = 1.0 + z2 / nn;
    const double centre = (p + z2 / (2 * nn)) / denom;
    const double half = z / denom * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn));
    return Interval{std::max(0.0, centre - half) * 100.0, std::min(1.0, centre + half) * 100.0};
}

const std::vector<const char*>& countFields(Kind kind) {
    static const std::vector<const char*> general = {"EGGSET", "INFERT", "UNHATCH", "DEADOT",
                                                     "CHICKH", "CHICKSQ", "CHICKSEL"};
    static const std::vector<const char*> anal = {"EGGSET",   "INFERT",  "DEADEM1", "DEADEM2", "DEADEM3",
                                                  "PIPEDUH",  "CULCHICK", "CRACKS1", "CRACKS2", "CONTAMI",
                                                  "CULEGGS",  "SMENDUP", "CHICKH"};
    return kind == Kind::Analysis ? anal : general;
}

Grouping groupRecords(const RecordArray& rows, const std::vector<Key>& keys, const std::vector<uint32_t>* subset,
                      bool keepRows) {
    Grouping out;
    const RecordLayout& layout = rows.layout();
    out.kind = kindOf(layout);
    out.keys = keys;
    const auto& fields = countFields(out.kind);
    std::vector<int> countIdx;
    for (const char* f : fields) countIdx.push_back(layout.fieldIndex(f));
    std::vector<int> keyIdx;
    for (Key k : keys) keyIdx.push_back(layout.fieldIndex(keyField(k, out.kind)));

    // Texts are interned: the composite key is a run of 64-bit numbers.
    std::unordered_map<std::string_view, int64_t> textIds;
    std::vector<std::string_view> texts;
    std::unordered_map<std::string, uint32_t> groupOf;
    std::vector<std::string> groupKeys;
    std::string composite(keys.size() * sizeof(int64_t), '\0');
    std::string previous;
    uint32_t previousGroup = 0;

    const uint32_t n = subset ? uint32_t(subset->size()) : rows.rowCount();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t row = subset ? (*subset)[i] : i;
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string_view raw = rows.raw(row, keyIdx[k]);
            int64_t v = 0;
            switch (keys[k]) {
            case Key::Farm:
            case Key::Hybrid: {
                std::string_view t = raw;
                while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
                auto [it, added] = textIds.try_emplace(t, int64_t(texts.size()));
                if (added) texts.push_back(t);
                v = it->second;
                break;
            }
            case Key::Week:
            case Key::Month: {
                int y, m, d;
                if (!dateParts(raw, y, m, d)) {
                    v = -1;
                } else if (keys[k] == Key::Month) {
                    v = int64_t(y) * 100 + m;
                } else {
                    int wy = 0;
                    const int w = QDate(y, m, d).weekNumber(&wy);
                    v = int64_t(wy) * 100 + w;
                }
                break;
            }
            default:
                v = fieldvalue::parseNumber(raw);
            }
            std::memcpy(composite.data() + k * sizeof(int64_t), &v, sizeof v);
        }
        uint32_t g;
        if (i > 0 && composite == previous) {
            g = previousGroup;
        } else {
            auto [it, added] = groupOf.try_emplace(composite, uint32_t(out.groups.size()));
            if (added) {
                Group grp;
                grp.sums.assign(fields.size(), 0);
                out.groups.push_back(std::move(grp));
                groupKeys.push_back(composite);
            }
            g = it->second;
            previous = composite;
            previousGroup = g;
        }
        Group& grp = out.groups[g];
        ++grp.records;
        for (size_t c = 0; c < countIdx.size(); ++c) grp.sums[c] += rows.number(row, countIdx[c]);
        if (keepRows) grp.rows.push_back(row);
    }

    // Key values, then ascending order key by key (texts in Turkish order).
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    collator.setNumericMode(true);
    std::vector<QString> decoded(texts.size());
    for (size_t t = 0; t < texts.size(); ++t) decoded[t] = QString::fromStdString(xbase::cp1254::toUtf8(texts[t]));
    std::vector<int> textRank(texts.size());
    {
        std::vector<int> order(texts.size());
        for (size_t t = 0; t < order.size(); ++t) order[t] = int(t);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = collator.compare(decoded[size_t(a)], decoded[size_t(b)]);
            return c != 0 ? c < 0 : texts[size_t(a)] < texts[size_t(b)];
        });
        for (size_t r = 0; r < order.size(); ++r) textRank[size_t(order[r])] = int(r);
    }
    std::vector<std::vector<int64_t>> sortKey(out.groups.size());
    for (size_t g = 0; g < out.groups.size(); ++g) {
        for (size_t k = 0; k < keys.size(); ++k) {
            int64_t v;
            std::memcpy(&v, groupKeys[g].data() + k * sizeof(int64_t), sizeof v);
            KeyValue kv;
            kv.key = keys[k];
            kv.isText = isTextKey(keys[k]);
            if (kv.isText) {
                kv.text = decoded[size_t(v)];
                sortKey[g].push_back(textRank[size_t(v)]);
            } else {
                kv.number = v;
                sortKey[g].push_back(v);
            }
            out.groups[g].key.push_back(std::move(kv));
        }
    }
    std::vector<size_t> order(out.groups.size());
    for (size_t g = 0; g < order.size(); ++g) order[g] = g;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sortKey[a] < sortKey[b]; });
    std::vector<Group> sorted;
    sorted.reserve(order.size());
    for (size_t g : order) sorted.push_back(std::move(out.groups[g]));
    out.groups = std::move(sorted);
    return out;
}

std::vector<Rate> measuresOf(Kind kind, const std::vector<int64_t>& s) {
    std::vector<Rate> out;
    auto add = [&](const char* heading, Measure value, bool share, int64_t k, int64_t n) {
        out.push_back({trimmedHeading(heading), value, share, k, n});
    };
    if (kind == Kind::General) {
        GeneralCounts c;
        c.eggset = s[0];
        c.infert = s[1];
        c.unhatch = s[2];
        c.deadot = s[3];
        c.chickh = s[4];
        const GeneralMeasures m = generalMeasures(c);
        const int64_t fertile = c.eggset - c.infert;
        const auto* h = reporttext::kGvdHeadings;
        add(h[0], m.fertility, true, fertile, c.eggset);
        add(h[1], m.hatchOfFertile, true, c.chickh, fertile);
        add(h[2], m.deadInShell, true, c.unhatch, fertile);
        add(h[3], m.deadOnTray, true, c.deadot, fertile);
        add(h[4], m.hatchability, true, c.chickh, c.eggset);
        return out;
    }
    AnalCounts c;
    c.eggset = s[0];
    for (size_t k = 0; k < c.cat.size(); ++k) c.cat[k] = s[1 + k];
    c.chickh = s[12];
    const AnalFailure f = analFailure(c);
    const AnalEfficiency e = analEfficiency(c);
    const int64_t E = c.eggset;
    const auto* fh = reporttext::kAvdFailureHeadings;
    add(fh[0], f.infertile, true, c.cat[CatINFERT], E);
    add(fh[1], f.embryonic, true, c.cat[CatDEADEM1] + c.cat[CatDEADEM2] + c.cat[CatDEADEM3], E);
    add(fh[2], f.pipped, true, c.cat[CatPIPEDUH], E);
    add(fh[3], f.culledChicks, true, c.cat[CatCULCHICK], E);
    add(fh[4], f.cracked, true, c.cat[CatCRACKS1] + c.cat[CatCRACKS2], E);
    add(fh[5], f.contaminated, true, c.cat[CatCONTAMI], E);
    add(fh[6], f.culledEggs, true, c.cat[CatCULEGGS], E);
    add(fh[7], f.smallEndUp, true, c.cat[CatSMENDUP], E);
    const auto* eh = reporttext::kAvdEfficiencyHeadings;
    add(eh[0], e.fertility, true, E - c.cat[CatINFERT], E);
    add(eh[1], e.hatchability, true, c.chickh, E);
    add(eh[2], e.hatchOfFertile, true, c.chickh, E - c.cat[CatINFERT]);
    add(eh[3], e.acilma, false, 0, 0);
    add(eh[4], e.expected, false, 0, 0);
    add(eh[5], e.residual, false, 0, 0);
    return out;
}

}  // namespace brodex::analysis
