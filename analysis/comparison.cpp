#include "analysis/comparison.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "analysis/analysistexts.h"
#include "analysis/fastfields.h"
#include "analysis/groupindex.h"
#include "analysis/rowgroups.h"

namespace brodex::analysis {

namespace {

QString tr(const char* s) { return QString::fromUtf8(s); }

constexpr const char* kNames[StdMeasureCount] = {
    analysistext::kFertility,  analysistext::kHatchOfFertile, analysistext::kHatchability, analysistext::kEarlyDead,
    analysistext::kMiddleDead, analysistext::kLateDead,       analysistext::kPipped,       analysistext::kContaminated,
    analysistext::kCracked,    analysistext::kCulls};

struct Fields {
    int hybrid, flockAge, eggAge;
    std::array<int, 13> counts;  // countFields(Analysis) order
};

// Sums of one row (group or tray) of the comparison.
struct Acc {
    AnalCounts counts;
    std::array<double, StdMeasureCount> expectedEggs{};  // sum of eggs x expected share
    double expectedFertile = 0, expectedHatched = 0;
    uint32_t records = 0, compared = 0;
};

void finish(const Acc& acc, ComparisonRow& row) {
    row.records = acc.records;
    row.compared = acc.compared;
    if (acc.compared == 0) return;
    const AnalCounts& c = acc.counts;
    const int64_t E = c.eggset, fertile = E - c.cat[CatINFERT];
    const AnalEfficiency eff = analEfficiency(c);
    auto p = [&](AnalCategory k) { return pct(c.cat[k], E); };
    struct Actual {
        Measure value;
        int64_t k, n;
    };
    const Actual actual[StdMeasureCount] = {
        {eff.fertility, fertile, E},
        {eff.hatchOfFertile, c.chickh, fertile},
        {eff.hatchability, c.chickh, E},
        {p(CatDEADEM1), c.cat[CatDEADEM1], E},
        {p(CatDEADEM2), c.cat[CatDEADEM2], E},
        {p(CatDEADEM3), c.cat[CatDEADEM3], E},
        {p(CatPIPEDUH), c.cat[CatPIPEDUH], E},
        {p(CatCONTAMI), c.cat[CatCONTAMI], E},
        {p(CatCRACKS1) + p(CatCRACKS2), c.cat[CatCRACKS1] + c.cat[CatCRACKS2], E},
        {p(CatCULCHICK), c.cat[CatCULCHICK], E},
    };
    const double eggs = double(E);
    for (size_t m = 0; m < StdMeasureCount; ++m) {
        Compared cm;
        cm.measure = StdMeasure(m);
        cm.actual = actual[m].value;
        cm.k = actual[m].k;
        cm.n = actual[m].n;
        cm.interval = wilson(cm.k, cm.n);
        if (m == StdHatchOfFertile)
            cm.expected = acc.expectedFertile > 0 ? acc.expectedHatched / acc.expectedFertile * 100.0 : 0.0;
        else
            cm.expected = eggs > 0 ? acc.expectedEggs[m] / eggs : 0.0;
        if (cm.interval) {
            const bool higher = cm.expected < cm.interval->lower;
            const bool lower = cm.expected > cm.interval->upper;
            if (higher || lower) cm.flag = (higher == higherIsWorse(StdMeasure(m))) ? Flag::Worse : Flag::Better;
        }
        row.measures.push_back(cm);
    }
}

}  // namespace

QString measureName(StdMeasure m) { return tr(kNames[m]); }

bool compareWithStandard(const RecordArray& rows, const Standards& standards, const std::vector<Key>& keys,
                         ComparisonResult& result, QString* error, const ComparisonSink& sink, RowGroups* shared) {
    result = ComparisonResult();
    auto deliver = [&](ComparisonRow&& row) {
        if (sink)
            sink(std::move(row));
        else
            result.rows.push_back(std::move(row));
    };
    result.keys = keys;
    const RecordLayout& l = rows.layout();
    if (kindOf(l) != Kind::Analysis) {
        if (error) *error = tr(analysistext::kNoFlockAge);
        return false;
    }
    if (!keysFitKind(keys, Kind::Analysis, error)) return false;
    Fields f;
    f.hybrid = l.fieldIndex("FMBREED");
    f.flockAge = l.fieldIndex("FLOCKAGE");
    f.eggAge = l.fieldIndex("EGGAGE");
    const auto& names = countFields(Kind::Analysis);
    for (size_t i = 0; i < names.size(); ++i) f.counts[i] = l.fieldIndex(names[i]);
    // Offsets and widths of the fields read for every tray.
    struct Span {
        int offset;
        size_t width;
    };
    auto span = [&](int i) { return Span{l.offset(i), size_t(l.width(i))}; };
    const Span hybridAt = span(f.hybrid), ageAt = span(f.flockAge), eggAgeAt = span(f.eggAge);
    std::array<Span, 13> countAt;
    for (size_t i = 0; i < countAt.size(); ++i) countAt[i] = span(f.counts[i]);
    auto field = [](const char* rec, const Span& at) { return std::string_view(rec + at.offset, at.width); };

    // The standard of a tray depends on three fields only: each combination
    // is looked up once. Hybrids are numbered by their bytes.
    std::unordered_map<Packed, uint64_t, PackedHash> hybridIds;
    std::unordered_map<uint64_t, const Expected*> slotOf;
    std::deque<Expected> expectations;  // stays in place as it grows
    std::optional<Expected> scratch;
    auto expectedFor = [&](uint32_t r, const char* rec) -> const Expected* {
        const int64_t age = fastNumber(field(rec, ageAt)), eggAge = fastNumber(field(rec, eggAgeAt));
        const uint64_t id = hybridIds.try_emplace(pack(field(rec, hybridAt)), hybridIds.size()).first->second;
        const bool small = age >= 0 && age < (1 << 20) && eggAge >= 0 && eggAge < (1 << 20);
        const uint64_t key = (id << 40) | (uint64_t(age) << 20) | uint64_t(eggAge);
        if (small) {
            const auto it = slotOf.find(key);
            if (it != slotOf.end()) return it->second;
        }
        std::optional<Expected> e;
        if (age > 0) e = standards.expected(rows.text(r, f.hybrid), age, eggAge);
        if (!small) {  // out-of-range ages are not kept: they would fill the cache
            scratch = e;
            return scratch ? &*scratch : nullptr;
        }
        const Expected* found = nullptr;
        if (e) {
            expectations.push_back(*e);
            found = &expectations.back();
        }
        slotOf.emplace(key, found);
        return found;
    };
    const CountTable* counts = shared ? shared->counts() : nullptr;
    auto add = [&](Acc& acc, uint32_t r) {
        ++acc.records;
        const char* rec = rows.rowData(r);
        const Expected* e = expectedFor(r, rec);
        if (!e) {
            ++result.skipped;
            return;
        }
        ++acc.compared;
        AnalCounts c;
        if (counts) {
            const int32_t* t = counts->row(r);
            c.eggset = t[0];
            for (size_t k = 0; k < c.cat.size(); ++k) c.cat[k] = t[1 + k];
            c.chickh = t[12];
        } else {
            c.eggset = fastNumber(field(rec, countAt[0]));
            for (size_t k = 0; k < c.cat.size(); ++k) c.cat[k] = fastNumber(field(rec, countAt[1 + k]));
            c.chickh = fastNumber(field(rec, countAt[12]));
        }
        acc.counts += c;
        const double eggs = double(c.eggset);
        for (size_t m = 0; m < StdMeasureCount; ++m) acc.expectedEggs[m] += eggs * e->pct[m];
        acc.expectedFertile += eggs * e->pct[StdFertility];
        acc.expectedHatched += eggs * e->pct[StdFertility] * e->pct[StdHatchOfFertile] / 100.0;
    };

    if (keys.empty()) {
        for (uint32_t r = 0; r < rows.rowCount(); ++r) {
            Acc acc;
            add(acc, r);
            if (acc.compared == 0) continue;
            ComparisonRow row;
            row.record = rows.origin(r) ? rows.origin(r) : r + 1;
            row.row = r;
            row.hybrid = rows.text(r, f.hybrid);
            row.flockAge = rows.number(r, f.flockAge);
            row.eggAge = rows.number(r, f.eggAge);
            finish(acc, row);
            deliver(std::move(row));
        }
        return true;
    }
    const auto index =
        shared ? shared->index(keys) : std::make_shared<const GroupIndex>(indexGroups(rows, keys, nullptr));
    std::vector<Acc> accs(index->values.size());
    for (size_t i = 0; i < index->rows.size(); ++i) add(accs[index->groupOfRow[i]], index->rows[i]);
    for (uint32_t g : index->order) {
        ComparisonRow row;
        row.key = index->keyOf(g);
        finish(accs[g], row);
        deliver(std::move(row));
    }
    return true;
}

Sheet comparisonSheet(const ComparisonResult& result, const Causes* causes) {
    Sheet sheet;
    const bool trays = result.keys.empty();
    if (trays) {
        sheet.headings << QStringLiteral("KAYIT NO") << QStringLiteral("FMBREED") << QStringLiteral("FLOCKAGE")
                       << QStringLiteral("EGGAGE");
    } else {
        for (Key k : result.keys) sheet.headings << keyHeading(k, Kind::Analysis);
        sheet.headings << tr(analysistext::kRecordsHeading) << tr(analysistext::kComparedHeading);
    }
    const QString actual = tr(analysistext::kActualHeading);
    sheet.headings << tr(analysistext::kMeasureHeading) << actual << actual + tr(analysistext::kLowerSuffix)
                   << actual + tr(analysistext::kUpperSuffix) << tr(analysistext::kExpectedHeading)
                   << tr(analysistext::kDifferenceHeading) << tr(analysistext::kFlagHeading);
    if (causes) sheet.headings << tr(analysistext::kCausesHeading);
    for (const ComparisonRow& row : result.rows) {
        std::vector<Cell> lead;
        if (trays) {
            lead.push_back(Cell::ofInteger(row.record));
            lead.push_back(Cell::ofText(row.hybrid));
            lead.push_back(Cell::ofInteger(row.flockAge));
            lead.push_back(Cell::ofInteger(row.eggAge));
        } else {
            for (const KeyValue& kv : row.key)
                lead.push_back(kv.isText || kv.key == Key::Week || kv.key == Key::Month ? Cell::ofText(kv.display())
                                                                                        : Cell::ofInteger(kv.number));
            lead.push_back(Cell::ofInteger(row.records));
            lead.push_back(Cell::ofInteger(row.compared));
        }
        for (const Compared& c : row.measures) {
            std::vector<Cell> cells = lead;
            cells.push_back(Cell::ofText(measureName(c.measure)));
            cells.push_back(Cell::ofMeasure(c.actual));
            cells.push_back(c.interval ? Cell::ofPercent(c.interval->lower) : Cell());
            cells.push_back(c.interval ? Cell::ofPercent(c.interval->upper) : Cell());
            cells.push_back(Cell::ofPercent(c.expected));
            cells.push_back(c.actual.defined() ? Cell::ofPercent(c.actual.toDouble() - c.expected) : Cell());
            cells.push_back(c.flag == Flag::None    ? Cell()
                            : c.flag == Flag::Worse ? Cell::ofText(tr(analysistext::kFlagWorse))
                                                    : Cell::ofText(tr(analysistext::kFlagBetter)));
            if (causes) cells.push_back(c.flag == Flag::Worse ? Cell::ofText(causes->of(c.measure)) : Cell());
            sheet.rows.push_back(std::move(cells));
        }
    }
    return sheet;
}

}  // namespace brodex::analysis
