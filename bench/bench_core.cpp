// Whole-operation timings of the core on generated large data files:
//   bench_core [RECORDS] [FOLDER]     (default 1000000 records, /tmp/brodex-bench)
// Prints one line per measured step. Speed targets are checked here, never in tests.
// The files are made once per folder and record count and reused. After the
// timings the results are checked against a second, plain computation: the
// index order against a stable sort of the record numbers by date, the
// report's overall row and totals against sums read straight from the table,
// and a thousand record rows spread over the report against their records.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/prompt.h"
#include "bench/benchdata.h"
#include "datafiles/barrayserver.h"
#include "datafiles/datafile.h"
#include "reports/hatchreport.h"
#include "reports/measures.h"
#include "reports/reporttexts.h"
#include "xbase/cp1254.h"
#include "xbase/index.h"
#include "xbase/table.h"

using namespace brodex;
using Clock = std::chrono::steady_clock;

namespace {

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

long peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// The text of a report row: the label (a date or the overall mark, 10
// characters) after 5 blanks, then each value right-aligned in its column.
std::string rowText(const std::string& label, const std::vector<Measure>& values, const std::vector<size_t>& widths) {
    std::string line = std::string(5, ' ') + label;
    for (size_t i = 0; i < values.size(); ++i) line += std::string(widths[i] - 4, ' ') + values[i].text();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

// Checks the index and the report of the data file at path (closed) against
// a plain computation from its table; prints what it checked, false on the
// first difference.
bool check(const QString& path, const QString& reportPath, bool anal) {
    const std::string local = QFile::encodeName(path).toStdString();
    auto t = xbase::Table::open(local, xbase::Table::Mode::ReadOnly);
    const uint32_t n = t->recordCount();
    const int hdate = t->fieldIndex("HDATE");
    auto key = [&](uint32_t r) {
        const std::string_view k =
            fieldvalue::dateKey(t->recordBytes(r).substr(size_t(t->fields()[size_t(hdate)].offset), 8));
        return k.empty() ? std::string(8, ' ') : std::string(k);
    };
    std::vector<std::pair<std::string, uint32_t>> plain;
    plain.reserve(n);
    for (uint32_t r = 1; r <= n; ++r) plain.emplace_back(key(r), r);
    std::stable_sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    {
        auto cdx = xbase::CdxIndex::open(*t, QFile::encodeName(indexPathFor(path)).toStdString(), "DToS(HDATE)");
        const std::vector<uint32_t>& order = cdx->order();
        if (order.size() != n)
            return std::printf("CHECK FAILED: index holds %zu of %u records\n", order.size(), n), false;
        for (uint32_t i = 0; i < n; ++i)
            if (order[i] != plain[i].second)
                return std::printf("CHECK FAILED: index position %u holds record %u, a plain sort %u\n", i + 1,
                                   order[i], plain[i].second),
                       false;
        t->detachIndexes();
    }

    const std::vector<const char*> names =
        anal ? std::vector<const char*>{"EGGSET",  "INFERT",  "DEADEM1", "DEADEM2", "DEADEM3", "PIPEDUH", "CULCHICK",
                                        "CRACKS1", "CRACKS2", "CONTAMI", "CULEGGS", "SMENDUP", "CHICKH"}
             : std::vector<const char*>{"EGGSET", "INFERT", "UNHATCH", "DEADOT", "CHICKH"};
    std::vector<int> fields;
    for (const char* f : names) fields.push_back(t->fieldIndex(f));
    auto values = [&](const std::vector<int64_t>& c) {
        if (anal) {
            AnalCounts a;
            a.eggset = c[0];
            for (size_t k = 0; k < a.cat.size(); ++k) a.cat[k] = c[k + 1];
            a.chickh = c[12];
            const AnalFailure f = analFailure(a);
            return std::vector<Measure>{f.infertile, f.embryonic,    f.pipped,     f.culledChicks,
                                        f.cracked,   f.contaminated, f.culledEggs, f.smallEndUp};
        }
        const GeneralMeasures m = generalMeasures({c[0], c[1], c[2], c[3], c[4]});
        return std::vector<Measure>{m.fertility, m.hatchOfFertile, m.deadInShell, m.deadOnTray, m.hatchability};
    };
    const std::vector<size_t> widths = anal ? std::vector<size_t>(8, 10) : std::vector<size_t>{10, 10, 10, 11, 11};
    auto counts = [&] {  // of the current record
        std::vector<int64_t> c;
        for (int f : fields) c.push_back(t->number(f));
        return c;
    };

    // Sums straight from the table, in record order.
    std::vector<int64_t> sum(fields.size(), 0);
    uint32_t live = 0;
    for (uint32_t r = 1; r <= n; ++r) {
        t->goTo(r);
        if (t->deleted()) continue;
        ++live;
        const auto c = counts();
        for (size_t k = 0; k < c.size(); ++k) sum[k] += c[k];
    }
    std::vector<uint32_t> rows;  // the live records in report order
    rows.reserve(live);
    for (const auto& p : plain) {
        t->goTo(p.second);
        if (!t->deleted()) rows.push_back(p.second);
    }

    std::ifstream in(QFile::encodeName(reportPath).toStdString(), std::ios::binary);
    std::string line;
    const uint32_t first = anal ? 6 : 4;  // lines before the first record row
    const uint32_t step = std::max<uint32_t>(1, live / 1000);
    uint32_t checked = 0;
    for (uint32_t i = 0; std::getline(in, line); ++i) {
        if (i < first) continue;
        const uint32_t row = i - first;
        if (row < live && (row % step == 0 || row + 1 == live)) {
            const uint32_t r = rows[row];
            t->goTo(r);
            char d[10];
            fieldvalue::formatDate(t->raw(hdate), d);
            const std::string want = rowText(std::string(d, 10), values(counts()), widths);
            if (trimmed(line) != want)
                return std::printf("CHECK FAILED: report row %u (record %u)\n  is   [%s]\n  want [%s]\n", row + 1, r,
                                   trimmed(line).c_str(), want.c_str()),
                       false;
            ++checked;
        } else if (row == live + 1) {
            const std::string want = rowText(xbase::cp1254::fromUtf8(reporttext::kOverall), values(sum), widths);
            if (trimmed(line) != want)
                return std::printf("CHECK FAILED: overall row\n  is   [%s]\n  want [%s]\n", trimmed(line).c_str(),
                                   want.c_str()),
                       false;
        }
        const std::string eggs =
            std::string(5, ' ') + xbase::cp1254::fromUtf8(anal ? reporttext::kAvdTotalEggs : reporttext::kGvdTotalEggs);
        const std::string chicks = std::string(5, ' ') + xbase::cp1254::fromUtf8(anal ? reporttext::kAvdTotalChicks
                                                                                      : reporttext::kGvdTotalChicks);
        if (line.starts_with(eggs) && trimmed(line) != eggs + std::to_string(sum[0]))
            return std::printf("CHECK FAILED: total eggs [%s], plain sum %lld\n", trimmed(line).c_str(),
                               (long long)sum[0]),
                   false;
        if (line.starts_with(chicks) && trimmed(line) != chicks + std::to_string(sum.back()))
            return std::printf("CHECK FAILED: total chicks [%s], plain sum %lld\n", trimmed(line).c_str(),
                               (long long)sum.back()),
                   false;
    }
    std::printf(
        "checked: index order = plain sort of %u records; overall row and totals = plain sums; %u record "
        "rows = their records\n",
        n, checked);
    return true;
}

bool run(const QString& path, const FieldDefs& defs, uint32_t n) {
    std::printf("== %s, %u records\n", qPrintable(path), n);
    makeDataFile(path, defs, n);
    const double fileMb = double(QFileInfo(path).size()) / 1e6;
    std::printf("table file                          %8.1f MB\n", fileMb);
    {
        auto f = DataFile::open(path);  // builds the missing index
    }
    // Each step runs twice and the faster run counts: the first run of a
    // step over fresh memory pays for the machine's first touch of its pages,
    // which on a virtual machine can cost more than the step itself.
    auto best = [](const std::function<void()>& step) {
        double fastest = 1e9;
        for (int i = 0; i < 2; ++i) {
            const auto t0 = Clock::now();
            step();
            fastest = std::min(fastest, since(t0));
        }
        return fastest;
    };
    std::unique_ptr<DataFile> file;
    RecordArray rows;
    // The file and array of the first run are let go before the second run
    // starts: closing is not part of opening.
    double took = 1e9;
    double first = 0;
    for (int i = 0; i < 2; ++i) {
        file.reset();
        rows = RecordArray();
        inPageCache(path);
        const auto t0 = Clock::now();
        // As the program opens a file: its index checked on the load.
        file = DataFile::open(path, DataFile::IndexCheck::WithFirstLoad);
        rows = file->AKTPRODIZOLUSTUR();
        took = std::min(took, since(t0));
        if (i == 0) first = took;
    }
    std::printf("open + working record array         %8.3f s   (%u rows; first %.3f s)\n", took, rows.rowCount(),
                first);
    const double arrayMb = double(size_t(rows.rowCount()) * size_t(rows.layout().recordLength())) / 1e6;
    std::printf("working record array in memory      %8.1f MB  (%.2f x the file)\n", arrayMb, arrayMb / fileMb);

    RecordArray copy;
    took = best([&] {
        copy = RecordArray();
        copy = rows;
    });
    std::printf("deep copy of the array              %8.3f s\n", took);

    std::unique_ptr<BARRAYSERVER> server;
    took = 1e9;
    for (int i = 0; i < 2; ++i) {
        server.reset();
        if (copy.isNull()) copy = rows;
        const auto t0 = Clock::now();
        server = std::make_unique<BARRAYSERVER>(defs, std::move(copy));
        server->CREATEORDER(QStringLiteral("DToS(HDATE)"));
        took = std::min(took, since(t0));
        copy = RecordArray();
    }
    std::printf("array server + hatch-date order     %8.3f s\n", took);

    ReportJob job;
    job.dataPath = path;
    job.diskRecordCount = file->recordCount();
    job.server = server.get();
    const bool anal = fileKindOf(path) == QLatin1String(".AVD");
    took = best([&] { anal ? FULLEVAL_AVD(job) : FULLEVAL_GVD(job); });
    std::printf("full report                         %8.3f s   (%.1f MB)\n", took,
                double(QFileInfo(job.lastReportPath).size()) / 1e6);

    // Written back in record order, so that the file stays as generated (its
    // records not in date order) for the next run.
    rows = RecordArray();
    const RecordArray back = file->physicalRows();
    took = 1e9;
    for (int i = 0; i < 2; ++i) {
        inPageCache(path);
        const auto t0 = Clock::now();
        file->PROBDBFUPDATE(back);
        took = std::min(took, since(t0));
    }
    std::printf("PROBDBFUPDATE of all rows           %8.3f s\n", took);
    std::printf("peak resident memory so far         %8ld MB\n", peakRssMb());
    file.reset();
    return check(path, job.lastReportPath, anal);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const uint32_t n = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/brodex-bench");
    QDir().mkpath(folder);
    bool right = run(folder + QStringLiteral("/BUYUK.GVD"), COMDATAFILESTRUCT(), n);
    right = run(folder + QStringLiteral("/BUYUK.AVD"), ANALDATAFILESTRUCT(), n) && right;
    return right ? 0 : 1;
}
