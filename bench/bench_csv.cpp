// Memory of a CSV import: brodex import of a generated CSV file into an
// empty general data file, run as a child process whose peak resident
// memory is read when it ends.
//   bench_csv [MEGABYTES] [FOLDER]     (default 20 MB, /tmp/brodex-bench-csv)

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

extern char** environ;

namespace {

struct Result {
    int code = -1;
    long peakMb = 0;
    double seconds = 0;
};

Result runChild(const std::vector<QByteArray>& args) {
    std::vector<char*> argv;
    for (const QByteArray& a : args) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return r;
    int status = 0;
    rusage u{};
    if (wait4(pid, &status, 0, &u) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakMb = u.ru_maxrss / 1024;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 20;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/brodex-bench-csv");
    const QByteArray brodex =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/brodex"));
    QDir().mkpath(folder);
    const QByteArray csv = QFile::encodeName(folder + QStringLiteral("/in.csv"));
    const QByteArray table = QFile::encodeName(folder + QStringLiteral("/B.GVD"));

    // Records of every general field, with Turkish farm names.
    {
        QFile out(QString::fromLocal8Bit(csv));
        if (!out.open(QIODevice::WriteOnly)) return 2;
        out.write("FARM,FLOCK,HYBCODE,SETTER,HATCHER,SETDATE,HDATE,EGGSET,INFERT,UNHATCH,DEADOT,CHICKH\n");
        std::mt19937 r(1);
        static const char* farms[] = {"ÇİFTLİK ŞÜĞÖ", "IŞIK", "\"Kaya, Ali\"", "ÖZ GÜNEŞ", "Bereket"};
        const QDate start(2003, 1, 1);
        QByteArray line;
        while (out.size() < qint64(megabytes * 1e6)) {
            const QDate h = start.addDays(int(r() % 3000));
            line = QByteArray(farms[r() % 5]) + ',' + QByteArray::number(r() % 90) + ",ROSS 308," +
                   QByteArray::number(r() % 12) + ',' + QByteArray::number(r() % 12) + ',' +
                   h.addDays(-21).toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + ',' +
                   h.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + ",19200," + QByteArray::number(r() % 2000) +
                   ',' + QByteArray::number(r() % 500) + ',' + QByteArray::number(r() % 300) + ',' +
                   QByteArray::number(15000 + r() % 2000) + '\n';
            out.write(line);
        }
    }
    const double csvMb = double(QFileInfo(QString::fromLocal8Bit(csv)).size()) / 1e6;
    QFile::remove(QString::fromLocal8Bit(table));
    QFile::remove(folder + QStringLiteral("/BX.CDX"));
    const Result made = runChild({brodex, "new", table});
    if (made.code != 0) {
        std::fprintf(stderr, "brodex new failed\n");
        return 2;
    }
    const Result imported = runChild({brodex, "import", csv, table});
    if (imported.code != 0) {
        std::fprintf(stderr, "brodex import failed (%d)\n", imported.code);
        return 2;
    }
    const double tableMb = double(QFileInfo(QString::fromLocal8Bit(table)).size()) / 1e6;
    std::printf("CSV file                            %8.1f MB\n", csvMb);
    std::printf("table written                       %8.1f MB\n", tableMb);
    std::printf("brodex new (the process alone)      %8ld MB peak\n", made.peakMb);
    std::printf("brodex import                       %8ld MB peak  (%.1f x the CSV)  %.2f s\n", imported.peakMb,
                double(imported.peakMb) / csvMb, imported.seconds);
    return 0;
}
