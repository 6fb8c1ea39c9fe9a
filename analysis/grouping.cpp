#include "analysis/grouping.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "analysis/analysistexts.h"
#include "analysis/fastfields.h"
#include "analysis/groupindex.h"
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

Kind kindOf(const RecordLayout& layout) { return layout.fieldIndex("FLOCKAGE") >= 0 ? Kind::Analysis : Kind::General; }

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
    if (key == Key::Week) return QStringLiteral("%1-W%2").arg(number / 100).arg(number % 100, 2, 10, QLatin1Char('0'));
    if (key == Key::Month) return QStringLiteral("%1-%2").arg(number / 100).arg(number % 100, 2, 10, QLatin1Char('0'));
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
    static const std::vector<const char*> general = {"EGGSET", "INFERT",  "UNHATCH", "DEADOT",
                                                     "CHICKH", "CHICKSQ", "CHICKSEL"};
    static const std::vector<const char*> anal = {"EGGSET",  "INFERT",   "DEADEM1", "DEADEM2", "DEADEM3",
                                                  "PIPEDUH", "CULCHICK", "CRACKS1", "CRACKS2", "CONTAMI",
                                                  "CULEGGS", "SMENDUP",  "CHICKH"};
    return kind == Kind::Analysis ? anal : general;
}

namespace {

struct KeyHash {
    size_t operator()(const std::array<int64_t, 4>& k) const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int64_t v : k) h = (h ^ uint64_t(v)) * 0x100000001B3ull + (h >> 29);
        return size_t(h);
    }
};

}  // namespace

std::vector<KeyValue> GroupIndex::keyOf(uint32_t group) const {
    std::vector<KeyValue> out;
    for (size_t k = 0; k < keys.size(); ++k) {
        KeyValue kv;
        kv.key = keys[k];
        kv.isText = isTextKey(keys[k]);
        const int64_t v = values[group][k];
        if (kv.isText)
            kv.text = texts[size_t(v)];
        else
            kv.number = v;
        out.push_back(std::move(kv));
    }
    return out;
}

GroupIndex indexGroups(const RecordArray& rows, const std::vector<Key>& keys, const std::vector<uint32_t>* subset) {
    GroupIndex out;
    out.keys = keys;
    const RecordLayout& layout = rows.layout();
    const Kind kind = kindOf(layout);
    std::vector<int> keyIdx;
    for (Key k : keys) keyIdx.push_back(layout.fieldIndex(keyField(k, kind)));
    std::array<int, 4> keyOffset{};
    std::array<size_t, 4> keyWidth{};
    for (size_t k = 0; k < keys.size(); ++k) {
        keyOffset[k] = layout.offset(keyIdx[k]);
        keyWidth[k] = size_t(layout.width(keyIdx[k]));
    }

    // Texts are numbered as they come; the composite key is up to four numbers.
    std::unordered_map<std::string_view, int64_t> textIds;  // texts longer than 16 bytes
    std::unordered_map<Packed, int64_t, PackedHash> shortTextIds;
    std::vector<std::string_view> rawTexts;
    std::unordered_map<std::array<int64_t, 4>, uint32_t, KeyHash> groupOf;

    const uint32_t n = subset ? uint32_t(subset->size()) : rows.rowCount();
    out.rows.resize(n);
    out.groupOfRow.resize(n);
    std::array<int64_t, 4> composite{}, previous{};
    uint32_t previousGroup = UINT32_MAX;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t row = subset ? (*subset)[i] : i;
        out.rows[i] = row;
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string_view raw(rows.rowData(row) + keyOffset[k], keyWidth[k]);
            int64_t v = 0;
            switch (keys[k]) {
                case Key::Farm:
                case Key::Hybrid: {
                    std::string_view t = raw;
                    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
                    if (t.size() <= 16) {
                        auto [it, added] = shortTextIds.try_emplace(pack(t), int64_t(rawTexts.size()));
                        if (added) rawTexts.push_back(t);
                        v = it->second;
                    } else {
                        auto [it, added] = textIds.try_emplace(t, int64_t(rawTexts.size()));
                        if (added) rawTexts.push_back(t);
                        v = it->second;
                    }
                    break;
                }
                case Key::Week:
                case Key::Month: {
                    int y, m, d;
                    if (!fastDate(raw, y, m, d))
                        v = -1;
                    else
                        v = keys[k] == Key::Month ? int64_t(y) * 100 + m : isoWeek(y, m, d);
                    break;
                }
                default:
                    v = fastNumber(raw);
            }
            composite[k] = v;
        }
        uint32_t g;
        if (previousGroup != UINT32_MAX && composite == previous) {
            g = previousGroup;
        } else {
            auto [it, added] = groupOf.try_emplace(composite, uint32_t(out.values.size()));
            if (added) out.values.push_back(composite);
            g = it->second;
            previous = composite;
            previousGroup = g;
        }
        out.groupOfRow[i] = g;
    }

    // Ascending order key by key; texts in Turkish order.
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    collator.setNumericMode(true);
    out.texts.resize(rawTexts.size());
    for (size_t t = 0; t < rawTexts.size(); ++t)
        out.texts[t] = QString::fromStdString(xbase::cp1254::toUtf8(rawTexts[t]));
    std::vector<int64_t> textRank(rawTexts.size());
    {
        std::vector<size_t> order(rawTexts.size());
        for (size_t t = 0; t < order.size(); ++t) order[t] = t;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const int c = collator.compare(out.texts[a], out.texts[b]);
            return c != 0 ? c < 0 : rawTexts[a] < rawTexts[b];
        });
        for (size_t r = 0; r < order.size(); ++r) textRank[order[r]] = int64_t(r);
    }
    std::vector<std::array<int64_t, 4>> sortKey = out.values;
    for (auto& key : sortKey)
        for (size_t k = 0; k < keys.size(); ++k)
            if (isTextKey(keys[k])) key[k] = textRank[size_t(key[k])];
    out.order.resize(out.values.size());
    for (uint32_t g = 0; g < out.order.size(); ++g) out.order[g] = g;
    std::sort(out.order.begin(), out.order.end(), [&](uint32_t a, uint32_t b) { return sortKey[a] < sortKey[b]; });
    return out;
}

GroupIndex coarsenIndex(const GroupIndex& fine, size_t keys) {
    GroupIndex out;
    out.keys.assign(fine.keys.begin(), fine.keys.begin() + ptrdiff_t(std::min(keys, fine.keys.size())));
    out.rows = fine.rows;
    out.texts = fine.texts;
    // The fine groups in key order keep the groups of the first keys together,
    // themselves in key order: each new prefix is the next coarse group.
    std::vector<uint32_t> coarseOf(fine.values.size());
    for (uint32_t g : fine.order) {
        std::array<int64_t, 4> prefix = fine.values[g];
        for (size_t k = out.keys.size(); k < prefix.size(); ++k) prefix[k] = 0;
        if (out.values.empty() || out.values.back() != prefix) out.values.push_back(prefix);
        coarseOf[g] = uint32_t(out.values.size() - 1);
    }
    out.order.resize(out.values.size());
    for (uint32_t g = 0; g < out.order.size(); ++g) out.order[g] = g;
    out.groupOfRow.resize(fine.groupOfRow.size());
    for (size_t i = 0; i < fine.groupOfRow.size(); ++i) out.groupOfRow[i] = coarseOf[fine.groupOfRow[i]];
    return out;
}

Grouping coarsenGrouping(const Grouping& fine, size_t keys) {
    Grouping out;
    out.kind = fine.kind;
    out.keys.assign(fine.keys.begin(), fine.keys.begin() + ptrdiff_t(std::min(keys, fine.keys.size())));
    const size_t m = out.keys.size();
    auto samePrefix = [m](const std::vector<KeyValue>& a, const std::vector<KeyValue>& b) {
        for (size_t k = 0; k < m; ++k)
            if (a[k].number != b[k].number || a[k].isText != b[k].isText || a[k].text != b[k].text) return false;
        return true;
    };
    for (const Group& c : fine.groups) {
        if (out.groups.empty() || !samePrefix(out.groups.back().key, c.key)) {
            Group g;
            g.key.assign(c.key.begin(), c.key.begin() + ptrdiff_t(m));
            g.sums.assign(c.sums.size(), 0);
            out.groups.push_back(std::move(g));
        }
        Group& g = out.groups.back();
        g.records += c.records;
        for (size_t i = 0; i < c.sums.size(); ++i) g.sums[i] += c.sums[i];
        g.rows.insert(g.rows.end(), c.rows.begin(), c.rows.end());
    }
    return out;
}

Grouping groupRecords(const RecordArray& rows, const std::vector<Key>& keys, const std::vector<uint32_t>* subset,
                      bool keepRows, std::vector<uint32_t>* groupOfRow) {
    return groupIndexed(rows, indexGroups(rows, keys, subset), keepRows, groupOfRow);
}

namespace {

struct CountSpans {
    std::vector<int> offset;
    std::vector<size_t> width;
};

CountSpans countSpans(const RecordLayout& layout) {
    CountSpans out;
    for (const char* f : countFields(kindOf(layout))) {
        const int i = layout.fieldIndex(f);
        out.offset.push_back(layout.offset(i));
        out.width.push_back(size_t(layout.width(i)));
    }
    return out;
}

}  // namespace

std::optional<CountTable> readCounts(const RecordArray& rows) {
    const CountSpans spans = countSpans(rows.layout());
    for (size_t w : spans.width)
        if (w > 9) return std::nullopt;  // would not fit 32 bits
    CountTable out;
    out.width = spans.width.size();
    out.values.resize(size_t(rows.rowCount()) * out.width);
    int32_t* v = out.values.data();
    for (uint32_t r = 0; r < rows.rowCount(); ++r) {
        const char* rec = rows.rowData(r);
        for (size_t c = 0; c < out.width; ++c) *v++ = int32_t(fastNumber({rec + spans.offset[c], spans.width[c]}));
    }
    return out;
}

Grouping groupIndexed(const RecordArray& rows, const GroupIndex& index, bool keepRows,
                      std::vector<uint32_t>* groupOfRow, const CountTable* counts) {
    Grouping out;
    out.kind = kindOf(rows.layout());
    out.keys = index.keys;
    const CountSpans spans = countSpans(rows.layout());
    const size_t width = spans.width.size();
    // A second pass over the rows in their order: measured faster than summing
    // inside the first pass, among its hash look-ups.
    std::vector<int64_t> sums(index.values.size() * width, 0);
    std::vector<uint32_t> records(index.values.size(), 0);
    for (size_t i = 0; i < index.rows.size(); ++i) {
        const uint32_t g = index.groupOfRow[i];
        int64_t* s = sums.data() + size_t(g) * width;
        if (counts) {
            const int32_t* c = counts->row(index.rows[i]);
            for (size_t k = 0; k < width; ++k) s[k] += c[k];
        } else {
            const char* rec = rows.rowData(index.rows[i]);
            for (size_t k = 0; k < width; ++k) s[k] += fastNumber({rec + spans.offset[k], spans.width[k]});
        }
        ++records[g];
    }
    std::vector<uint32_t> rank(index.values.size());
    for (uint32_t r = 0; r < index.order.size(); ++r) rank[index.order[r]] = r;
    out.groups.resize(index.values.size());
    for (uint32_t g = 0; g < index.values.size(); ++g) {
        Group& grp = out.groups[rank[g]];
        grp.key = index.keyOf(g);
        grp.records = records[g];
        grp.sums.assign(sums.begin() + ptrdiff_t(size_t(g) * width), sums.begin() + ptrdiff_t(size_t(g + 1) * width));
    }
    if (keepRows)
        for (size_t i = 0; i < index.rows.size(); ++i)
            out.groups[rank[index.groupOfRow[i]]].rows.push_back(index.rows[i]);
    if (groupOfRow) {
        groupOfRow->assign(rows.rowCount(), UINT32_MAX);
        for (size_t i = 0; i < index.rows.size(); ++i) (*groupOfRow)[index.rows[i]] = rank[index.groupOfRow[i]];
    }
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
