// Whole-operation timings of the analysis on a generated large analysis file:
//   bench_analysis [RECORDS] [FOLDER]   (default 1000000 records, /tmp/brodex-bench-analysis)
// Prints one line per measured step; the timings start after the file is loaded.
// The generated file is kept in FOLDER and reused by the next run of the same size.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <random>

#include "analysis/comparison.h"
#include "analysis/grouping.h"
#include "analysis/quality.h"
#include "analysis/standards.h"
#include "bench/benchdata.h"
#include "datafiles/datafile.h"
#include "xbase/table.h"

using namespace brodex;
using namespace brodex::analysis;
using Clock = std::chrono::steady_clock;

namespace {

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

long peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

long currentRssMb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4096 / (1024 * 1024);
}

// The generated trays with what the comparison needs: a dam line, flock and egg ages.
void makeAnalysisFile(const QString& path, uint32_t n) {
    RecordArray a = generate(ANALDATAFILESTRUCT(), n);
    const RecordLayout& l = a.layout();
    const int breed = l.fieldIndex("FMBREED"), age = l.fieldIndex("FLOCKAGE"), eggAge = l.fieldIndex("EGGAGE");
    const char* breeds[] = {"KOBİ", "ROSS", "HUBBARD"};
    std::mt19937 rng(99);
    for (uint32_t r = 0; r < n; ++r) {
        a.setText(r, breed, QString::fromUtf8(breeds[rng() % 3]));
        a.setNumber(r, age, 25 + rng() % 41);
        a.setNumber(r, eggAge, 1 + rng() % 14);
    }
    QFile::remove(path);
    auto t = xbase::Table::create(QFile::encodeName(path).toStdString(), ANALDATAFILESTRUCT());
    t->rewrite(a.data(), a.rowCount());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const uint32_t n = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/brodex-bench-analysis");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/ANALIZ.AVD");
    // The file is made once; later runs reuse it when it has the asked size.
    bool reuse = false;
    if (QFile::exists(path)) {
        try {
            reuse = DataFile::openTable(path, true)->recordCount() == n;
        } catch (const xbase::Error&) {
        }
    }
    if (!reuse) makeAnalysisFile(path, n);

    auto t0 = Clock::now();
    RecordArray rows = DataFile::openTable(path, true)->physicalRows();
    std::printf("== %s, %u records\n", qPrintable(path), rows.rowCount());
    std::printf("load (read-only, record order)      %8.3f s\n", since(t0));
    const double arrayMb = double(size_t(rows.rowCount()) * size_t(rows.layout().recordLength())) / 1048576.0;
    const long baseMb = currentRssMb();
    std::printf("working array                       %8.1f MB  (resident %ld MB)\n", arrayMb, baseMb);

    const std::vector<Key> farmWeek{Key::Farm, Key::Week};
    t0 = Clock::now();
    const Grouping g = groupRecords(rows, farmWeek);
    const double grouping = since(t0);
    size_t measures = 0;
    t0 = Clock::now();
    for (const Group& grp : g.groups) measures += measuresOf(g.kind, grp.sums).size();
    std::printf("grouped by farm x week              %8.3f s   (%zu groups, measures of all: %.3f s)\n", grouping,
                g.groups.size(), since(t0));
    std::printf("resident after grouping             %8ld MB\n", currentRssMb());

    QString problem;
    const auto standards =
        Standards::load(QStringLiteral(BRODEX_SOURCE_DIR "/resources/analysis/agir-damizlik.csv"), &problem);
    if (!standards) {
        std::printf("%s\n", qPrintable(problem));
        return 1;
    }
    ComparisonResult result;
    t0 = Clock::now();
    compareWithStandard(rows, *standards, farmWeek, result, &problem);
    std::printf("comparison by farm x week           %8.3f s   (%zu groups, %u trays without a standard)\n", since(t0),
                result.rows.size(), result.skipped);
    std::printf("resident after comparison           %8ld MB\n", currentRssMb());
    result = ComparisonResult();

    t0 = Clock::now();
    const auto findings = checkRecords(rows);
    std::printf("data-quality checks                 %8.3f s   (%zu findings)\n", since(t0), findings.size());
    std::printf("peak resident memory                %8ld MB\n", peakRssMb());
    (void)measures;
    return 0;
}
