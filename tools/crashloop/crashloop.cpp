// brodex-crashloop: kills the writers of a data file at random points and
// checks what each kill leaves behind.
//
//   brodex-crashloop [TRIALS] [--seed N] [--records N] [--brodex PATH] [--keep]
//
// Each trial starts from the same table (with its index), runs one of
//   import   brodex import of a CSV file
//   reindex  brodex reindex
//   save     the program's own save path (this program with --save: the
//            table opened as the program opens it, hatch dates changed,
//            the records written back)
//   report   brodex report (the full report beside the table)
// and sends it SIGKILL after a random time between 0 and a little more than
// the uninterrupted run takes. Afterwards
//   - the table is the old one or the new one, byte for byte (the new one is
//     what the same command leaves when it is not interrupted);
//   - a report, if there is one, is the whole new report;
//   - the table opens exclusively (--open: as the program opens it), and
//     then brodex check finds table and index sound;
//   - no file is left in the folder but the table, its index, the report
//     and the CSV file.
// Prints the figures per command and every failure; exit code 1 when any
// trial failed. The helper modes:
//   brodex-crashloop --save FILE     brodex-crashloop --open FILE

#include <signal.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

#include "datafiles/datafile.h"
#include "xbase/error.h"

using namespace brodex;
using Clock = std::chrono::steady_clock;

namespace {

int saveLikeTheProgram(const QString& path) {
    try {
        auto file = DataFile::open(path, DataFile::IndexCheck::WithFirstLoad);
        RecordArray rows = file->AKTPRODIZOLUSTUR();
        const int hdate = rows.layout().fieldIndex("HDATE");
        const int eggs = rows.layout().fieldIndex("EGGSET");
        for (uint32_t r = 0; r < rows.rowCount(); r += 3) {
            const QDate d = rows.date(r, hdate);
            rows.setDate(r, hdate, d.isValid() ? d.addDays(40 + int(r % 50)) : QDate(2005, 1, 1));
            rows.setNumber(r, eggs, int64_t(r % 1000));
        }
        file->PROBDBFUPDATE(rows);
        return 0;
    } catch (const xbase::Error& e) {
        std::fprintf(stderr, "save: %s\n", e.what());
        return 2;
    }
}

int openLikeTheProgram(const QString& path) {
    try {
        auto file = DataFile::open(path, DataFile::IndexCheck::WithFirstLoad);
        (void)file->AKTPRODIZOLUSTUR();
        return 0;
    } catch (const xbase::Error& e) {
        std::fprintf(stderr, "open: %s\n", e.what());
        return 2;
    }
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

struct Files {
    QByteArray table, index, report;
    bool hasReport = false;
};

struct Command {
    QString name;
    QString program;
    QStringList args;
    Files after;  // what the uninterrupted run leaves
    double seconds = 0;
};

class Loop {
public:
    Loop(QString brodex, QString self, int records, unsigned seed)
        : m_brodex(std::move(brodex)), m_self(std::move(self)), m_records(records), m_random(seed) {}

    bool prepare() {
        if (!m_dir.isValid()) return false;
        m_base = m_dir.filePath(QStringLiteral("base"));
        m_work = m_dir.filePath(QStringLiteral("work"));
        QDir().mkpath(m_base);
        QDir().mkpath(m_work);
        // The table: records with hatch dates in no order.
        writeAll(m_base + QStringLiteral("/all.csv"), csv(m_records, 1));
        if (run(m_brodex, {QStringLiteral("new"), m_base + QStringLiteral("/K.GVD")}) != 0 ||
            run(m_brodex, {QStringLiteral("import"), m_base + QStringLiteral("/all.csv"),
                           m_base + QStringLiteral("/K.GVD")}) != 0) {
            std::fprintf(stderr, "cannot make the table\n");
            return false;
        }
        QFile::remove(m_base + QStringLiteral("/all.csv"));
        writeAll(m_base + QStringLiteral("/in.csv"), csv(std::max(m_records / 10, 10), 7));
        m_old = snapshot(m_base);

        const QString table = m_work + QStringLiteral("/K.GVD");
        m_commands = {
            {QStringLiteral("import"),
             m_brodex,
             {QStringLiteral("import"), m_work + QStringLiteral("/in.csv"), table},
             {},
             0},
            {QStringLiteral("reindex"), m_brodex, {QStringLiteral("reindex"), table}, {}, 0},
            {QStringLiteral("save"), m_self, {QStringLiteral("--save"), table}, {}, 0},
            {QStringLiteral("report"), m_brodex, {QStringLiteral("report"), table}, {}, 0},
        };
        for (Command& c : m_commands) {
            restore();
            const auto t0 = Clock::now();
            if (run(c.program, c.args) != 0) {
                std::fprintf(stderr, "%s fails without a kill\n", qPrintable(c.name));
                return false;
            }
            c.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            c.after = snapshot(m_work);
            std::printf("%-8s uninterrupted: %.3f s\n", qPrintable(c.name), c.seconds);
        }
        return true;
    }

    int trials(int n) {
        std::map<QString, std::pair<int, int>> figures;  // command -> (trials, failures)
        int failures = 0;
        for (int t = 1; t <= n; ++t) {
            Command& c = m_commands[size_t(t - 1) % m_commands.size()];
            restore();
            std::uniform_real_distribution<double> when(0, c.seconds * 1.2);
            const double delay = when(m_random);
            const bool finished = runAndKill(c, delay);
            const QStringList problems = verify(c);
            auto& f = figures[c.name];
            ++f.first;
            if (!problems.isEmpty()) {
                ++f.second;
                ++failures;
                std::printf("trial %d: %s killed after %.1f ms%s:\n", t, qPrintable(c.name), delay * 1000,
                            finished ? " (had finished)" : "");
                for (const QString& p : problems) std::printf("    %s\n", qPrintable(p));
            }
        }
        std::printf("\n%-8s %7s %9s\n", "command", "trials", "failures");
        for (const auto& [name, f] : figures) std::printf("%-8s %7d %9d\n", qPrintable(name), f.first, f.second);
        std::printf("%-8s %7d %9d\n", "all", n, failures);
        return failures == 0 ? 0 : 1;
    }

    void keep() { m_dir.setAutoRemove(false), std::printf("files kept in %s\n", qPrintable(m_dir.path())); }

private:
    // Records with varied hatch dates, Turkish farm names and counts.
    QByteArray csv(int count, unsigned salt) {
        std::mt19937 r(salt);
        QByteArray out = "FARM,FLOCK,SETDATE,HDATE,EGGSET,INFERT,UNHATCH,DEADOT,CHICKH\n";
        static const char* farms[] = {"ÇİFTLİK ŞÜĞÖ", "IŞIK", "\"Kaya, Ali\"", "ÖZ GÜNEŞ", "Bereket"};
        const QDate start(2003, 1, 1);
        for (int i = 0; i < count; ++i) {
            const QDate h = start.addDays(int(r() % 1500));
            out += QByteArray(farms[r() % 5]) + ',' + QByteArray::number(r() % 90) + ',' +
                   h.addDays(-21).toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + ',' +
                   h.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + ",1000," + QByteArray::number(r() % 100) +
                   ',' + QByteArray::number(r() % 50) + ',' + QByteArray::number(r() % 30) + ',' +
                   QByteArray::number(700 + r() % 100) + '\n';
        }
        return out;
    }

    static Files snapshot(const QString& dir) {
        Files f;
        f.table = readAll(dir + QStringLiteral("/K.GVD"));
        f.index = readAll(dir + QStringLiteral("/KX.CDX"));
        f.hasReport = QFile::exists(dir + QStringLiteral("/K.GRD"));
        if (f.hasReport) f.report = readAll(dir + QStringLiteral("/K.GRD"));
        return f;
    }

    void restore() {
        QDir work(m_work);
        for (const QString& name : work.entryList(QDir::Files | QDir::Hidden | QDir::System)) work.remove(name);
        for (const char* name : {"K.GVD", "KX.CDX", "in.csv"}) {
            QFile::copy(m_base + QLatin1Char('/') + QLatin1String(name),
                        m_work + QLatin1Char('/') + QLatin1String(name));
        }
    }

    static int run(const QString& program, const QStringList& args, QString* output = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(600000)) return -1;
        if (output) *output = QString::fromUtf8(p.readAll()).trimmed();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Starts the command, kills it after delay seconds; true when it had
    // already finished by then.
    static bool runAndKill(const Command& c, double delay) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(c.program, c.args);
        if (!p.waitForStarted()) return false;
        if (p.waitForFinished(int(delay * 1000))) return true;
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(-1);
        return false;
    }

    QStringList verify(const Command& c) {
        QStringList problems;
        const Files now = snapshot(m_work);
        if (now.table != m_old.table && now.table != c.after.table) {
            problems << QStringLiteral("the table is neither the old nor the new one (%1 bytes; old %2, new %3)")
                            .arg(now.table.size())
                            .arg(m_old.table.size())
                            .arg(c.after.table.size());
        }
        if (now.hasReport && now.report != c.after.report) {
            problems << QStringLiteral("the report is not the whole new report (%1 bytes of %2)")
                            .arg(now.report.size())
                            .arg(c.after.report.size());
        }
        QString out;
        if (run(m_self, {QStringLiteral("--open"), m_work + QStringLiteral("/K.GVD")}, &out) != 0) {
            problems << QStringLiteral("the table does not open: %1").arg(out);
        }
        if (run(m_brodex, {QStringLiteral("check"), m_work + QStringLiteral("/K.GVD")}, &out) != 0) {
            problems << QStringLiteral("check after the next open: %1")
                            .arg(out.replace(QLatin1Char('\n'), QLatin1String(" | ")));
        }
        static const QStringList expected = {QStringLiteral("K.GVD"), QStringLiteral("KX.CDX"), QStringLiteral("K.GRD"),
                                             QStringLiteral("in.csv")};
        for (const QString& name : QDir(m_work).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!expected.contains(name)) {
                problems
                    << QStringLiteral("left behind: %1 (%2 bytes)").arg(name).arg(QFileInfo(QDir(m_work), name).size());
            }
        }
        return problems;
    }

    QString m_brodex, m_self;
    int m_records;
    std::mt19937 m_random;
    QTemporaryDir m_dir;
    QString m_base, m_work;
    Files m_old;
    std::vector<Command> m_commands;
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // failures show as they happen
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--save")) return saveLikeTheProgram(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("--open")) return openLikeTheProgram(args[1]);

    int trials = 20, records = 20000;
    unsigned seed = unsigned(std::random_device{}());
    bool keep = false;
    QString brodex = QCoreApplication::applicationDirPath() + QStringLiteral("/brodex");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--seed") && i + 1 < args.size()) {
            seed = args[++i].toUInt();
        } else if (a == QLatin1String("--records") && i + 1 < args.size()) {
            records = args[++i].toInt();
        } else if (a == QLatin1String("--brodex") && i + 1 < args.size()) {
            brodex = args[++i];
        } else if (a == QLatin1String("--keep")) {
            keep = true;
        } else if (a.toInt() > 0) {
            trials = a.toInt();
        } else {
            std::fprintf(stderr,
                         "usage: brodex-crashloop [TRIALS] [--seed N] [--records N] [--brodex PATH] [--keep]\n");
            return 2;
        }
    }
    std::printf("crash loop: %d trials, %d records, seed %u\n", trials, records, seed);
    Loop loop(QFileInfo(brodex).absoluteFilePath(), QCoreApplication::applicationFilePath(), records, seed);
    if (!loop.prepare()) return 2;
    const int code = loop.trials(trials);
    if (keep || code != 0) loop.keep();
    return code;
}
