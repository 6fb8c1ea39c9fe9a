// Whole-operation timings of the core on generated large data files:
//   bench_core [RECORDS] [FOLDER]     (default 1000000 records, /tmp/brodex-bench)
// Prints one line per measured step. Speed targets are checked here, never in tests.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "base/prompt.h"
#include "bench/benchdata.h"
#include "datafiles/barrayserver.h"
#include "datafiles/datafile.h"
#include "reports/hatchreport.h"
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

void run(const QString& path, const FieldDefs& defs, uint32_t n) {
    std::printf("== %s, %u records\n", qPrintable(path), n);
    makeDataFile(path, defs, n);
    const double fileMb = double(QFileInfo(path).size()) / 1e6;
    std::printf("table file                          %8.1f MB\n", fileMb);
    {
        auto f = DataFile::open(path);  // builds the missing index
    }
    auto t0 = Clock::now();
    auto file = DataFile::open(path);
    RecordArray rows = file->AKTPRODIZOLUSTUR();
    std::printf("open + working record array         %8.3f s   (%u rows)\n", since(t0), rows.rowCount());
    const double arrayMb = double(size_t(rows.rowCount()) * size_t(rows.layout().recordLength())) / 1e6;
    std::printf("working record array in memory      %8.1f MB  (%.2f x the file)\n", arrayMb, arrayMb / fileMb);

    t0 = Clock::now();
    RecordArray copy = rows;
    std::printf("deep copy of the array              %8.3f s\n", since(t0));
    {
        t0 = Clock::now();
        RecordArray again = rows;
        std::printf("deep copy, once more                %8.3f s\n", since(t0));
    }

    t0 = Clock::now();
    BARRAYSERVER server(defs, std::move(copy));
    server.CREATEORDER(QStringLiteral("DToS(HDATE)"));
    std::printf("array server + hatch-date order     %8.3f s\n", since(t0));

    ReportJob job;
    job.dataPath = path;
    job.diskRecordCount = file->recordCount();
    job.server = &server;
    t0 = Clock::now();
    const bool anal = fileKindOf(path) == QLatin1String(".AVD");
    anal ? FULLEVAL_AVD(job) : FULLEVAL_GVD(job);
    std::printf("full report                         %8.3f s   (%.1f MB)\n", since(t0),
                double(QFileInfo(job.lastReportPath).size()) / 1e6);

    t0 = Clock::now();
    file->PROBDBFUPDATE(rows);
    std::printf("PROBDBFUPDATE of all rows           %8.3f s\n", since(t0));
    std::printf("peak resident memory so far         %8ld MB\n", peakRssMb());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const uint32_t n = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/brodex-bench");
    QDir().mkpath(folder);
    run(folder + QStringLiteral("/BUYUK.GVD"), COMDATAFILESTRUCT(), n);
    run(folder + QStringLiteral("/BUYUK.AVD"), ANALDATAFILESTRUCT(), n);
    return 0;
}
