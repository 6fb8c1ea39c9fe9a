// brodex summary, lint and compare, end to end on temporary files.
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

// settingsRoot: the settings store the tool reads (an installation of its
// own); empty: the test program's, which holds no installation.
ToolRun brodex(const QStringList& args, const QString& settingsRoot = QString()) {
    QProcess p;
    if (!settingsRoot.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRODEX_SETTINGS_ROOT"), settingsRoot);
        p.setProcessEnvironment(env);
    }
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

class AnalysisCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // A data file made through the tool itself from CSV rows.
    QString dataFile(const char* name, const QByteArray& csv) {
        const QString data = path(name);
        EXPECT_EQ(brodex({QStringLiteral("new"), data}).code, 0);
        write(path("in.csv"), csv);
        const ToolRun r = brodex({QStringLiteral("import"), path("in.csv"), data});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return data;
    }
};

}  // namespace

TEST_F(AnalysisCli, SummaryByFarmAndWeekToCsvAndStdout) {
    const QString data = dataFile("K.GVD",
                                  "FARM,HDATE,EGGSET,INFERT,UNHATCH,DEADOT,CHICKH\n"
                                  "\"Kaya, Ali\",15/03/2004,1000,100,45,15,840\n"
                                  "\"Kaya, Ali\",20/03/2004,500,0,0,0,300\n"
                                  "IŞIK,16/03/2004,80,23,5,2,45\n");
    ToolRun r = brodex({QStringLiteral("summary"), data, QStringLiteral("--by"), QStringLiteral("farm,week"),
                        QStringLiteral("--csv"), path("out.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(read(path("out.csv"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("FARM,HAFTA,KAYIT,EGGSET,INFERT,UNHATCH,DEADOT,CHICKH,")));
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("IŞIK,2004-W12,1,80,23,5,2,45,0,0,71.3,")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"Kaya, Ali\",2004-W12,2,1500,100,45,15,1140,0,0,93.3,")));

    r = brodex({QStringLiteral("summary"), data, QStringLiteral("--by"), QStringLiteral("hatcher")});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("HATCHER,KAYIT,")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\r\n0,3,1580,123,")));

    // Keys a general file cannot give, unknown keys and options.
    r = brodex({QStringLiteral("summary"), data, QStringLiteral("--by"), QStringLiteral("flockage")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("FLOCKAGE")));
    EXPECT_EQ(brodex({QStringLiteral("summary"), data, QStringLiteral("--by"), QStringLiteral("colour")}).code, 2);
    EXPECT_EQ(brodex({QStringLiteral("summary"), data, QStringLiteral("--bogus")}).code, 2);
    EXPECT_EQ(brodex({QStringLiteral("summary"), path("yok.GVD")}).code, 2);
}

TEST_F(AnalysisCli, LintListsFindingsByRecordNumberAndField) {
    const QString data = dataFile("K.AVD",
                                  "SETDATE,HDATE,CANDATE,EGGSET,INFERT,CHICKH\n"
                                  "01/03/2005,22/03/2005,10/03/2005,150,10,140\n"
                                  "01/03/2005,22/03/2005,10/03/2005,150,10,139\n"
                                  "01/03/2005,28/02/2005,,40,0,40\n");
    ToolRun r = brodex({QStringLiteral("lint"), data});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QString::fromUtf8(
                  "Kayıt 2, EGGSET: kategoriler ile çıkan civciv toplamı (149) dizilen yumurtaya (150) eşit değil\n"
                  "Kayıt 3, EGGSET: tepside 40 yumurta var (50'den az)\n"
                  "Kayıt 3, HDATE: çıkış tarihi (28/02/2005) koyma tarihinden (01/03/2005) önce\n"
                  "Veri denetimi: 2 kayıtta 3 bulgu (3 kayıt).\n"));
    const QString clean = dataFile("T.GVD", "SETDATE,HDATE,EGGSET,INFERT,CHICKH\n01/03/2005,22/03/2005,100,5,90\n");
    r = brodex({QStringLiteral("lint"), clean});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QString::fromUtf8("Veri denetimi: sorun bulunmadı (1 kayıt).\n"));
    EXPECT_EQ(brodex({QStringLiteral("lint")}).code, 2);
}

TEST_F(AnalysisCli, CompareWithTheShippedStandardOrOneOfTheBreeders) {
    const QString data = dataFile("K.AVD",
                                  "FARM,FMBREED,FLOCKAGE,EGGAGE,EGGSET,INFERT,DEADEM1,CHICKH\n"
                                  "A,KOBİ,30,5,150,6,15,129\n"
                                  "A,ROSS,,5,150,6,0,144\n");
    // The shipped generic heavy-breeder standard, found beside the program.
    ToolRun r = brodex({QStringLiteral("compare"), data, QStringLiteral("--csv"), path("cmp.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("1 kayıtta hibrid")));  // the tray without a flock age
    const QString csv = QString::fromUtf8(read(path("cmp.csv")));
    EXPECT_TRUE(csv.startsWith(QString::fromUtf8("KAYIT NO,FMBREED,FLOCKAGE,EGGAGE,ÖLÇÜ,GERÇEK,")));
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 11);
    EXPECT_TRUE(csv.contains(
        QString::fromUtf8("\r\n1,KOBİ,30,5,Erken ölü (1-7),10.0,6.2,15.8,2.6,7.4,kötü,\"Yüksek erken ölüm")));

    // A breeder's own table, by groups.
    write(path("own.csv"),
          "HYBRID;WEEK;FERTILITY;HATCH_OF_FERTILE;HATCHABILITY;EARLY_DEAD;MIDDLE_DEAD;LATE_DEAD;PIPPED;CONTAMINATED;"
          "CRACKED;CULLS;STORAGE_DAYS;LOSS_PER_DAY\n"
          "KOBİ;20;96;94;90,2;10;0;0;0;0;0;0;7;0,5\n"
          "KOBİ;40;96;94;90,2;10;0;0;0;0;0;0;7;0,5\n");
    r = brodex({QStringLiteral("compare"), data, QStringLiteral("--standard"), path("own.csv"), QStringLiteral("--by"),
                QStringLiteral("farm")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8("\r\nA,2,1,Erken ölü (1-7),10.0,6.2,15.8,10.0,0.0,,\r\n")));

    // Installed, the tool compares with the hatchery's own copy of the standard
    // (the one the standards window saves) when there is one.
    const QString program = path("program"), store = path("store");
    ASSERT_EQ(brodex({QStringLiteral("setup"), program, QStringLiteral("--no-account")}, store).code, 0);
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/analysis")));
    ASSERT_TRUE(QFile::copy(path("own.csv"), program + QStringLiteral("/analysis/standart.csv")));
    r = brodex({QStringLiteral("compare"), data, QStringLiteral("--by"), QStringLiteral("farm")}, store);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8("\r\nA,2,1,Erken ölü (1-7),10.0,6.2,15.8,10.0,0.0,,\r\n")));

    // What cannot be compared is refused with the reason.
    const QString general = dataFile("G.GVD", "EGGSET,CHICKH\n100,80\n");
    r = brodex({QStringLiteral("compare"), general});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("FLOCKAGE")));
    write(path("bad.csv"), "HYBRID,WEEK\n");
    r = brodex({QStringLiteral("compare"), data, QStringLiteral("--standard"), path("bad.csv")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("başlık satırında")));
}

TEST_F(AnalysisCli, SummaryAndCompareToXlsx) {
    const QString data = dataFile("K.AVD",
                                  "FARM,FMBREED,FLOCKAGE,EGGAGE,EGGSET,INFERT,DEADEM1,CHICKH\n"
                                  "A,KOBİ,30,5,150,6,15,129\n");
    ToolRun r = brodex({QStringLiteral("summary"), data, QStringLiteral("--by"), QStringLiteral("farm"),
                        QStringLiteral("--xlsx"), path("s.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(read(path("s.xlsx")).startsWith("PK"));
    r = brodex({QStringLiteral("compare"), data, QStringLiteral("--xlsx"), path("c.xlsx"), QStringLiteral("--csv"),
                path("c.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(read(path("c.xlsx")).startsWith("PK"));
    EXPECT_TRUE(read(path("c.csv")).startsWith("KAYIT NO,"));
}

TEST_F(AnalysisCli, TrayByTrayComparisonIsWrittenInBlocksWithOneHeading) {
    QByteArray csv = "FMBREED,FLOCKAGE,EGGAGE,EGGSET,INFERT,CHICKH\n";
    for (int i = 0; i < 10001; ++i) csv += "KOBİ,30,5,150,6," + QByteArray::number(130 + i % 10) + "\n";
    const QString data = dataFile("B.AVD", csv);
    const ToolRun r = brodex({QStringLiteral("compare"), data, QStringLiteral("--csv"), path("b.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray out = read(path("b.csv"));
    EXPECT_EQ(out.count("\r\n"), 1 + 10 * 10001);
    EXPECT_EQ(out.count("KAYIT NO,"), 1);
    EXPECT_TRUE(out.contains("\r\n10000,KOBİ,30,5,"));
    EXPECT_TRUE(out.endsWith("\r\n10001,KOBİ,30,5,Ayıklama (civciv),0.0,0.0,2.5,0.1,-0.1,,\r\n"));
}

// Installed, the tool finds the breed standard and the causes under
// share/brodex/analysis of its prefix when analysis/ beside it is missing.
TEST_F(AnalysisCli, InstalledToolFindsItsShippedFilesUnderShare) {
    const QString data = dataFile("T.AVD", "FMBREED,FLOCKAGE,EGGAGE,EGGSET,INFERT,CHICKH\nKOBİ,30,5,150,6,130\n");
    const QString tool = path("usr/bin/brodex");
    ASSERT_TRUE(QDir().mkpath(path("usr/bin")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRODEX_BINARY_DIR "/tools/brodex"), tool));
    auto run = [&] {
        QProcess p;
        p.start(tool, {QStringLiteral("compare"), data, QStringLiteral("--csv"), path("t.csv")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    };
    EXPECT_NE(run(), 0);  // nothing shipped anywhere
    const QString share = path("usr/share/brodex/analysis");
    ASSERT_TRUE(QDir().mkpath(share));
    for (const char* name : {"agir-damizlik.csv", "nedenler.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRODEX_SOURCE_DIR "/resources/analysis/") + QLatin1String(name),
                                share + QLatin1Char('/') + QLatin1String(name)));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(read(path("t.csv")).contains("KOB\xC4\xB0,30,5,"));
}
