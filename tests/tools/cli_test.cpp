// The command-line tool, end to end on temporary files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "xbase/table.h"

namespace {

struct ToolRun {
    int code = -1;
    QString out, err;
};

ToolRun brodex(const QStringList& args, const QString& cwd = {}, std::function<void()> inChild = {}) {
    QProcess p;
    if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
    if (inChild) p.setChildProcessModifier(inChild);
    p.start(QStringLiteral(BRODEX_BINARY_DIR "/tools/brodex"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray golden(const char* name) {
    return read(QStringLiteral(BRODEX_SOURCE_DIR "/tests/golden/") + QLatin1String(name));
}

// The records of the golden general reports, in file order.
const QByteArray kGeneralCsv =
    "HDATE,EGGSET,INFERT,UNHATCH,DEADOT,CHICKH,FARM\n"
    "15/03/2004,1000,100,45,15,840,ÇİFTLİK ŞÜĞÖ\n"
    "20/03/2004,500,0,0,0,300,\"Kaya, Ali\"\n"
    ",0,0,0,0,0,\n"
    "15/03/2004,80,23,5,2,45,IŞIK\n";

class Cli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

}  // namespace

TEST_F(Cli, HelpAndUsageErrors) {
    ToolRun r = brodex({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Kullanım: brodex")));
    EXPECT_EQ(brodex({}).code, 2);
    EXPECT_EQ(brodex({QStringLiteral("frobnicate")}).code, 2);
    r = brodex({QStringLiteral("report"), path("yok.GVD")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("dosyası bulunamıyor...")));
    r = brodex({QStringLiteral("report"), path("rapor.TXT")});
    EXPECT_EQ(r.code, 2);
}

TEST_F(Cli, NewImportReportMatchesTheGoldenReports) {
    const QString data = path("kumes1.gvd");
    ASSERT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
    EXPECT_TRUE(QFile::exists(data));
    // An empty table on disk: the full report is refused.
    ToolRun r = brodex({QStringLiteral("report"), data});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Yeterli veri kaydı girilmedi...")));
    EXPECT_FALSE(QFile::exists(path("kumes1.GRD")));

    write(path("in.csv"), kGeneralCsv);
    r = brodex({QStringLiteral("import"), path("in.csv"), data});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("kumes1X.CDX")));

    r = brodex({QStringLiteral("report"), data});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), path("kumes1.GRD"));
    EXPECT_EQ(read(path("kumes1.GRD")), golden("kumes1_full.GRD"));

    r = brodex({QStringLiteral("report"), data, QStringLiteral("--partial"), QStringLiteral("4,2")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(read(path("kumes1.GRD")), golden("kumes1_partial.GRD"));
    EXPECT_EQ(brodex({QStringLiteral("report"), data, QStringLiteral("--partial"), QStringLiteral("5")}).code, 1);
    EXPECT_EQ(brodex({QStringLiteral("report"), data, QStringLiteral("--partial"), QStringLiteral("x")}).code, 2);

    // A relative path is resolved against the current folder.
    r = brodex({QStringLiteral("check"), QStringLiteral("kumes1.gvd")}, dir.path());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
}

TEST_F(Cli, NewRefusesToOverwriteWithoutForce) {
    const QString data = path("A.AVD");
    ASSERT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
    write(path("in.csv"), "EGGSET,HDATE\n150,01/04/2005\n");
    ASSERT_EQ(brodex({QStringLiteral("import"), path("in.csv"), data}).code, 0);
    const QByteArray before = read(data);
    EXPECT_EQ(brodex({QStringLiteral("new"), data}).code, 1);
    EXPECT_EQ(read(data), before);
    EXPECT_EQ(brodex({QStringLiteral("new"), data, QStringLiteral("--force")}).code, 0);
    EXPECT_NE(read(data), before);
}

TEST_F(Cli, BadCsvRowsAreReportedWithTheirLineAndNothingIsWritten) {
    const QString data = path("K.GVD");
    ASSERT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
    write(path("in.csv"), kGeneralCsv);
    ASSERT_EQ(brodex({QStringLiteral("import"), path("in.csv"), data}).code, 0);
    const QByteArray before = read(data);
    struct Case {
        const char* csv;
        const char* expect;
    } const cases[] = {
        {"HDATE,EGGSET\n01/01/2004,10\n31/02/2004,10\n", "satır 3"},
        {"HDATE,EGGSET\n01/01/2004,123456789\n", "satır 2"},
        {"HDATE,EGGSET\n01/01/2004,on\n", "satır 2"},
        {"HDATE,WHAT\n", "satır 1"},
        {"FARM,EGGSET\nÇOK ÇOK UZUN BİR ÇİFTLİK ADI,1\n", "satır 2"},
        {"FARM,EGGSET\n\"açık tırnak,1\n", "satır 2"},
        {"FARM,EGGSET\nA,1,2\n", "satır 2"},
    };
    for (const Case& c : cases) {
        write(path("bad.csv"), c.csv);
        const ToolRun r = brodex({QStringLiteral("import"), path("bad.csv"), data});
        EXPECT_EQ(r.code, 1) << c.csv;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.expect))) << r.err.toStdString();
        EXPECT_EQ(read(data), before) << c.csv;
    }
}

TEST_F(Cli, ExportThenImportGivesTheSameRecords) {
    const QString data = path("K.GVD");
    ASSERT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
    write(path("in.csv"), kGeneralCsv);
    ASSERT_EQ(brodex({QStringLiteral("import"), path("in.csv"), data}).code, 0);
    ASSERT_EQ(brodex({QStringLiteral("export"), data, path("out.csv")}).code, 0);
    const QByteArray exported = read(path("out.csv"));
    EXPECT_TRUE(exported.startsWith("FARM,FLOCK,HYBCODE,SETTER,HATCHER,SETDATE,HDATE,EGGSET"));
    EXPECT_TRUE(exported.contains("\"Kaya, Ali\""));
    EXPECT_TRUE(exported.contains("ÇİFTLİK ŞÜĞÖ"));

    const QString copy = path("L.GVD");
    ASSERT_EQ(brodex({QStringLiteral("new"), copy}).code, 0);
    ASSERT_EQ(brodex({QStringLiteral("import"), path("out.csv"), copy}).code, 0);
    ASSERT_EQ(brodex({QStringLiteral("export"), copy, path("out2.csv")}).code, 0);
    EXPECT_EQ(read(path("out2.csv")), exported);
    // Standard output when no file is named.
    EXPECT_EQ(brodex({QStringLiteral("export"), copy}).out.toUtf8(), exported);
}

TEST_F(Cli, CheckFindsABrokenIndexAndReindexMendsIt) {
    const QString data = path("K.GVD");
    ASSERT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
    write(path("in.csv"), kGeneralCsv);
    ASSERT_EQ(brodex({QStringLiteral("import"), path("in.csv"), data}).code, 0);
    EXPECT_EQ(brodex({QStringLiteral("check"), data}).code, 0);

    QByteArray cdx = read(path("KX.CDX"));
    ASSERT_GE(cdx.size(), 1024);
    cdx.replace(cdx.size() - 512, 512, QByteArray(512, '\xff'));
    write(path("KX.CDX"), cdx);
    ToolRun r = brodex({QStringLiteral("check"), data});
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_FALSE(r.out.trimmed().isEmpty());

    ASSERT_EQ(brodex({QStringLiteral("reindex"), data}).code, 0);
    EXPECT_EQ(brodex({QStringLiteral("check"), data}).code, 0);

    QFile::remove(path("KX.CDX"));
    EXPECT_EQ(brodex({QStringLiteral("check"), data}).code, 1);
    write(data, "not a table at all");
    EXPECT_EQ(brodex({QStringLiteral("check"), data}).code, 1);
    EXPECT_EQ(brodex({QStringLiteral("report"), data}).code, 2);
}

namespace {

// Holds a file the way another program does: the table driver's own lock
// for a table, the same flock() for any other file.
struct Holder {
    std::unique_ptr<xbase::Table> table;
    int fd = -1;
    explicit Holder(const QString& path, bool asTable) {
        if (asTable) {
            table = xbase::Table::open(QFile::encodeName(path).toStdString());
        } else {
            fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        }
    }
    ~Holder() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

TEST_F(Cli, ExportRefusesATargetThatIsNotAPlainCsvFile) {
    const QString data = path("K.GVD"), other = path("G.GVD");
    for (const QString& f : {data, other}) ASSERT_EQ(brodex({QStringLiteral("new"), f}).code, 0);
    write(path("in.csv"), kGeneralCsv);
    ASSERT_EQ(brodex({QStringLiteral("import"), path("in.csv"), data}).code, 0);
    ASSERT_EQ(brodex({QStringLiteral("import"), path("in.csv"), other}).code, 0);
    ASSERT_EQ(brodex({QStringLiteral("check"), other}).code, 0);  // G.GVD has its index now
    QFile::copy(other, path("table.dat"));
    QFile::link(data, path("link.csv"));
    ASSERT_EQ(::link(QFile::encodeName(data).constData(), QFile::encodeName(path("hard.csv")).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(path("KX.CDX")).constData(), QFile::encodeName(path("index.csv")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.csv")).constData(), 0600), 0);
    QDir(dir.path()).mkdir(QStringLiteral("folder.csv"));
    write(path("held.csv"), "old text\n");

    struct Case {
        const char* target;
        int code;
        const char* expect;
    } const cases[] = {
        {"G.GVD", 1, "veri ya da indeks dosyası"},    // another table
        {"GX.CDX", 1, "veri ya da indeks dosyası"},   // its index
        {"new.dbf", 1, "veri ya da indeks dosyası"},  // a new file with a table's name
        {"NEW.NTX", 1, "veri ya da indeks dosyası"},
        {"table.dat", 1, "veri ya da indeks dosyası"},  // a table by its bytes
        {"K.GVD", 1, "kendisi"},                        // the source
        {"KX.CDX", 1, "veri ya da indeks dosyası"},     // the source's index
        {"link.csv", 1, "kendisi"},                     // the source through a link
        {"hard.csv", 1, "kendisi"},                     // the source under a second name
        {"index.csv", 1, "veri ya da indeks dosyası"},  // its index under a second name
        {"fifo.csv", 1, "düzenli bir dosya değil"},
        {"folder.csv", 1, "düzenli bir dosya değil"},
    };
    auto snapshot = [&] {
        QStringList all;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
            const bool fifo = name == QLatin1String("fifo.csv");  // never read: it would wait
            all << name + QLatin1Char('=') + QString::number(qHash(fifo ? QByteArray() : read(dir.filePath(name))));
        }
        return all;
    };
    const QStringList before = snapshot();
    // The analysis commands' CSV and spreadsheet files are refused the same way.
    const QStringList writers[] = {
        {QStringLiteral("export"), data},
        {QStringLiteral("summary"), data, QStringLiteral("--csv")},
        {QStringLiteral("summary"), data, QStringLiteral("--xlsx")},
    };
    for (const QStringList& writer : writers)
        for (const Case& c : cases) {
            const ToolRun r = brodex(QStringList(writer) << path(c.target));
            EXPECT_EQ(r.code, c.code) << writer.join(QLatin1Char(' ')).toStdString() << " " << c.target;
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.expect))) << c.target << ": " << r.err.toStdString();
            EXPECT_EQ(snapshot(), before) << c.target;
        }
    EXPECT_FALSE(QFileInfo(path("new.dbf")).exists());

    // A table the program holds open is refused even under a harmless name,
    // and so is any file another program holds.
    {
        Holder gui(other, true);
        EXPECT_EQ(brodex({QStringLiteral("export"), data, other}).code, 1);
        Holder editor(path("held.csv"), false);
        const ToolRun r = brodex({QStringLiteral("export"), data, path("held.csv")});
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.err.contains(QStringLiteral("kullanılıyor"))) << r.err.toStdString();
        EXPECT_EQ(snapshot(), before);
    }

    // A plain CSV file is replaced whole; through a link, the file it points to.
    ASSERT_EQ(brodex({QStringLiteral("export"), data, path("held.csv")}).code, 0);
    const QByteArray csv = read(path("held.csv"));
    EXPECT_TRUE(csv.startsWith("FARM,FLOCK,"));
    write(path("real.csv"), "old\n");
    QFile::link(path("real.csv"), path("via.csv"));
    ASSERT_EQ(brodex({QStringLiteral("export"), data, path("via.csv")}).code, 0);
    EXPECT_TRUE(QFileInfo(path("via.csv")).isSymLink());
    EXPECT_EQ(read(path("real.csv")), csv);
}

TEST_F(Cli, AFileInUseGivesTheSameExitCodeFromEveryCommand) {
    const QString data = path("K.GVD");
    ASSERT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
    write(path("in.csv"), kGeneralCsv);
    ASSERT_EQ(brodex({QStringLiteral("import"), path("in.csv"), data}).code, 0);
    const QByteArray table = read(data), index = read(path("KX.CDX"));
    Holder gui(data, true);
    const QStringList commands[] = {
        {QStringLiteral("report"), data},
        {QStringLiteral("report"), data, QStringLiteral("--partial"), QStringLiteral("1")},
        {QStringLiteral("import"), path("in.csv"), data},
        {QStringLiteral("export"), data},
        {QStringLiteral("export"), data, path("out.csv")},
        {QStringLiteral("check"), data},
        {QStringLiteral("reindex"), data},
        {QStringLiteral("new"), data, QStringLiteral("--force")},
        {QStringLiteral("new"), data},
        {QStringLiteral("summary"), data, QStringLiteral("--by"), QStringLiteral("farm")},
        {QStringLiteral("lint"), data},
        {QStringLiteral("compare"), data},
    };
    for (const QStringList& c : commands) {
        const ToolRun r = brodex(c);
        EXPECT_EQ(r.code, 3) << c.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("başka bir program ya da pencere tarafından kullanılıyor")))
            << r.err.toStdString();
    }
    EXPECT_EQ(read(data), table);
    EXPECT_EQ(read(path("KX.CDX")), index);
    EXPECT_FALSE(QFile::exists(path("out.csv")));
    EXPECT_FALSE(QFile::exists(path("K.GRD")));
}

TEST_F(Cli, ImportSaysWhatIsWrongWithTheCsvFile) {
    const QString data = path("K.GVD");
    ASSERT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
    const QByteArray empty = read(data);
    write(path("cp1254.csv"),
          "FARM,EGGSET\n\xC7\xDD"
          "FTL\xDD"
          "K,5\n");
    ToolRun r = brodex({QStringLiteral("import"), path("cp1254.csv"), data});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("satır 2"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("UTF-8 ile yazılmamış"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("--encoding cp1254"))) << r.err.toStdString();
    EXPECT_EQ(read(data), empty);
    r = brodex(
        {QStringLiteral("import"), path("cp1254.csv"), data, QStringLiteral("--encoding"), QStringLiteral("cp1254")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(brodex({QStringLiteral("export"), data}).out.contains(QStringLiteral("ÇİFTLİK,")));
    EXPECT_EQ(brodex({QStringLiteral("import"), path("cp1254.csv"), data, QStringLiteral("--encoding"),
                      QStringLiteral("latin9")})
                  .code,
              2);

    // Not a regular file: refused at once, never waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.csv")).constData(), 0600), 0);
    r = brodex({QStringLiteral("import"), path("fifo.csv"), data});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("düzenli bir dosya değil"))) << r.err.toStdString();
    r = brodex({QStringLiteral("import"), dir.path(), data});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("düzenli bir dosya değil"))) << r.err.toStdString();
}

TEST_F(Cli, AReportThatCannotBeWrittenNamesItsPathAndTheReason) {
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    const QString folder = path("ro"), data = folder + QStringLiteral("/K.GVD");
    ASSERT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
    write(path("in.csv"), kGeneralCsv);
    ASSERT_EQ(brodex({QStringLiteral("import"), path("in.csv"), data}).code, 0);
    // The folder is read-only to the user running the tool; root writes
    // anywhere, so then the tool runs as nobody.
    const bool root = ::geteuid() == 0;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    for (const char* f : {"ro/K.GVD", "ro/KX.CDX"}) ::chmod(QFile::encodeName(path(f)).constData(), 0666);
    const ToolRun r = brodex({QStringLiteral("report"), data}, {}, [root] {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(r.code, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(folder + QStringLiteral("/K.GRD"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("klasöre yazma izni yok"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/K.GRD")));

    // A folder in the report's place.
    QDir(folder).mkdir(QStringLiteral("K.GRD"));
    const ToolRun d = brodex({QStringLiteral("report"), data});
    EXPECT_EQ(d.code, 2);
    EXPECT_TRUE(d.err.contains(QStringLiteral("bu adda bir klasör var"))) << d.err.toStdString();
}
