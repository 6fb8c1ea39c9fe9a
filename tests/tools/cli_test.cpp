// The command-line tool, end to end on temporary files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
    int code = -1;
    QString out, err;
};

ToolRun brodex(const QStringList& args, const QString& cwd = {}) {
    QProcess p;
    if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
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
