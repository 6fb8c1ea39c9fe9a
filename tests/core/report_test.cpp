#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/prompt.h"
#include "datafiles/barrayserver.h"
#include "reports/hatchreport.h"
#include "testdata.h"

using namespace brodex;

namespace {

using testdata::golden;

QByteArray readAll(const QString& path) { return testdata::readBytes(path); }

void set(RecordArray& a, uint32_t r, const char* field, int64_t v) {
    ASSERT_TRUE(a.setNumber(r, a.layout().fieldIndex(field), v));
}

// The general rows of the golden reports, in the sequence of the working record array.
RecordArray generalRows() {
    RecordArray a(RecordLayout::forDefs(COMDATAFILESTRUCT()));
    struct R {
        const char* date;
        int64_t e, i, u, d, c;
    } const rs[] = {{"20040315", 1000, 100, 45, 15, 840},
                    {"20040320", 500, 0, 0, 0, 300},
                    {"", 0, 0, 0, 0, 0},
                    {"20040315", 80, 23, 5, 2, 45}};
    for (const R& x : rs) {
        const uint32_t r = a.appendBlank();
        a.setRaw(r, a.layout().fieldIndex("HDATE"), x.date);
        set(a, r, "EGGSET", x.e);
        set(a, r, "INFERT", x.i);
        set(a, r, "UNHATCH", x.u);
        set(a, r, "DEADOT", x.d);
        set(a, r, "CHICKH", x.c);
    }
    return a;
}

RecordArray analysisRows() {
    RecordArray a(RecordLayout::forDefs(ANALDATAFILESTRUCT()));
    const char* cats[] = {"INFERT",  "DEADEM1", "DEADEM2", "DEADEM3", "PIPEDUH", "CULCHICK",
                          "CRACKS1", "CRACKS2", "CONTAMI", "CULEGGS", "SMENDUP"};
    struct R {
        const char* date;
        int64_t eggs;
        int64_t c[11];
        int64_t chicks;
    } const rs[] = {{"20050401", 150, {12, 3, 1, 4, 2, 1, 1, 0, 1, 0, 0}, 125},
                    {"", 0, {}, 0},
                    {"20050401", 150, {10, 2, 2, 3, 1, 0, 2, 1, 0, 1, 1}, 127}};
    for (const R& x : rs) {
        const uint32_t r = a.appendBlank();
        a.setRaw(r, a.layout().fieldIndex("HDATE"), x.date);
        set(a, r, "EGGSET", x.eggs);
        for (int k = 0; k < 11; ++k) set(a, r, cats[k], x.c[k]);
        set(a, r, "CHICKH", x.chicks);
    }
    return a;
}

struct Fixture {
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    std::unique_ptr<BARRAYSERVER> server;
    ReportJob job;

    Fixture(const FieldDefs& defs, RecordArray rows, const char* fileName) {
        server = std::make_unique<BARRAYSERVER>(defs, std::move(rows));
        server->CREATEORDER(QStringLiteral("DToS(HDATE)"));
        job.dataPath = dir.filePath(QLatin1String(fileName));
        job.diskRecordCount = server->LASTREC();
        job.server = server.get();
        for (size_t p = 0; p < server->orderSize(); ++p) job.recnoMap << server->recnoAt(p);
    }
};

QList<QByteArray> lines(const QByteArray& text) {
    QList<QByteArray> out = text.split('\n');
    EXPECT_TRUE(out.last().isEmpty());
    out.removeLast();
    for (auto& l : out) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return out;
}

}  // namespace

TEST(GeneralReport, FullReportMatchesGoldenBytes) {
    Fixture f(COMDATAFILESTRUCT(), generalRows(), "kumes1.gvd");
    ASSERT_TRUE(FULLEVAL_GVD(f.job));
    EXPECT_EQ(f.job.lastReportPath, f.dir.filePath(QStringLiteral("kumes1.GRD")));
    const QByteArray text = readAll(f.job.lastReportPath);
    EXPECT_EQ(text, golden("kumes1_full.GRD"));
    const auto ls = lines(text);
    ASSERT_EQ(ls.size(), 11 + 4);
    for (int i = 0; i < ls.size(); ++i) EXPECT_EQ(ls[i].size(), i == 0 || i == 13 ? 120 : 80) << i;
    // The worked example sits in its columns: 15/03/2004 at 6-15, 90.0 ending at 26 ... 84.0 ending at 72.
    EXPECT_EQ(ls[5], QByteArray("     15/03/2004       90.0       93.3        5.0         1.7        84.0        "));
    EXPECT_EQ(ls[11], QByteArray("     Toplam Dizilen Yumurta: 1580").leftJustified(80, ' '));
    EXPECT_TRUE(f.prompt.boxes.isEmpty());
    EXPECT_EQ(f.prompt.busyChanges, (QList<bool>{true, false}));
}

TEST(GeneralReport, PartialReportsFollowTheSelection) {
    Fixture f(COMDATAFILESTRUCT(), generalRows(), "kumes1.gvd");
    f.job.selection = {2, 4};
    ASSERT_TRUE(DOPARTEVAL_GVD(f.job));
    EXPECT_EQ(readAll(f.job.lastReportPath), golden("kumes1_partial.GRD"));

    // One hatch: twelve lines; title 100, blank line 80.
    f.job.selection = {3};
    ASSERT_TRUE(DOPARTEVAL_GVD(f.job));
    const auto ls = lines(readAll(f.job.lastReportPath));
    ASSERT_EQ(ls.size(), 12);
    EXPECT_EQ(ls[0].size(), 100);
    EXPECT_EQ(ls[10], QByteArray(80, ' '));

    // Entries that cannot be positioned give no rows: an empty report set.
    f.job.selection = {9};
    ASSERT_TRUE(DOPARTEVAL_GVD(f.job));
    EXPECT_EQ(readAll(f.job.lastReportPath), golden("kumes1_partial_empty.GRD"));
}

TEST(GeneralReport, RefusalsAndWriteFailures) {
    Fixture f(COMDATAFILESTRUCT(), generalRows(), "KUMES1.GVD");
    f.job.diskRecordCount = 0;  // records entered but never saved
    EXPECT_FALSE(FULLEVAL_GVD(f.job));
    ASSERT_EQ(f.prompt.boxes.size(), 1);
    EXPECT_EQ(f.prompt.boxes[0].caption, QStringLiteral("Mesaj"));
    EXPECT_EQ(f.prompt.boxes[0].text, QStringLiteral("Yeterli veri kaydı girilmedi..."));
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("KUMES1.GRD"))));
    EXPECT_TRUE(f.job.lastReportPath.isEmpty());

    // An unwritable report leaves the earlier report and the last report path alone.
    f.job.diskRecordCount = 4;
    f.job.lastReportPath = QStringLiteral("/earlier/report.GRD");
    f.job.dataPath = f.dir.filePath(QStringLiteral("missing-folder/KUMES1.GVD"));
    EXPECT_TRUE(FULLEVAL_GVD(f.job));
    ASSERT_EQ(f.prompt.boxes.size(), 2);
    EXPECT_EQ(f.prompt.boxes[1].caption, QStringLiteral("Bilgi..."));
    EXPECT_EQ(f.prompt.boxes[1].text, QStringLiteral("Rapor dosyası oluşturmada hata..."));
    EXPECT_EQ(f.job.lastReportPath, QStringLiteral("/earlier/report.GRD"));
}

TEST(GeneralReport, LongNamesAreCutAtTheTitleWidthAndReportsReplaced) {
    const QString longName = QString(150, QLatin1Char('k')) + QStringLiteral(".GVD");
    Fixture f(COMDATAFILESTRUCT(), generalRows(), "x.GVD");
    f.job.dataPath = f.dir.filePath(longName.right(120));
    ASSERT_TRUE(FULLEVAL_GVD(f.job));
    const QByteArray first = readAll(f.job.lastReportPath);
    EXPECT_EQ(lines(first)[0], QByteArray(5, ' ') + QByteArray(115, 'k'));
    ASSERT_TRUE(FULLEVAL_GVD(f.job));  // a second run replaces the file
    EXPECT_EQ(readAll(f.job.lastReportPath), first);
}

TEST(AnalysisReport, FullAndPartialMatchGoldenBytes) {
    Fixture f(ANALDATAFILESTRUCT(), analysisRows(), "ANALIZ.AVD");
    ASSERT_TRUE(FULLEVAL_AVD(f.job));
    EXPECT_EQ(f.job.lastReportPath, f.dir.filePath(QStringLiteral("ANALIZ.ARD")));
    const QByteArray full = readAll(f.job.lastReportPath);
    EXPECT_EQ(full, golden("analiz_full.ARD"));
    const auto ls = lines(full);
    EXPECT_EQ(ls.size(), 20 + 2 * 3);
    EXPECT_EQ(ls[4].size(), 103);
    EXPECT_TRUE(ls[4].endsWith("SUY"));

    f.job.selection = {2};
    ASSERT_TRUE(DOPARTEVAL_AVD(f.job));
    const QByteArray partial = readAll(f.job.lastReportPath);
    EXPECT_EQ(partial, golden("analiz_partial.ARD"));
    EXPECT_EQ(lines(partial).size(), 22);
}

TEST(AnalysisReport, PartialAndFullOfOneRecordDifferOnlyInTheirFrame) {
    // The partial report of one chosen record, and the full report of a file
    // that holds that record alone.
    Fixture many(ANALDATAFILESTRUCT(), analysisRows(), "ANALIZ.AVD");
    many.job.selection = {2};
    ASSERT_TRUE(DOPARTEVAL_AVD(many.job));
    const QByteArray partialText = readAll(many.job.lastReportPath);
    const RecordArray all = analysisRows();
    RecordArray alone(all.layoutPtr());
    alone.appendRaw(all.rowData(many.server->recnoAt(1) - 1));
    Fixture one(ANALDATAFILESTRUCT(), alone, "ANALIZ.AVD");
    ASSERT_TRUE(FULLEVAL_AVD(one.job));
    const QByteArray fullText = readAll(one.job.lastReportPath);
    EXPECT_EQ(partialText, golden("analiz_partial.ARD"));
    EXPECT_EQ(fullText, golden("analiz_one_full.ARD"));

    const auto partial = lines(partialText);
    const auto full = lines(fullText);
    ASSERT_EQ(partial.size(), full.size());
    for (int i = 0; i < partial.size(); ++i) {
        if (partial[i] == full[i]) continue;
        const bool rule = partial[i].trimmed().startsWith("---");
        EXPECT_TRUE(i == 0 || i == 1 || i == 20 || rule) << "line " << i + 1;
    }
    EXPECT_EQ(partial[1].size(), 105);
    EXPECT_EQ(full[1].size(), 0);
    EXPECT_EQ(partial[3].size(), 105);
    EXPECT_EQ(full[3].size(), 95);
}

TEST(AnalysisReport, PositioningFailuresShowTheServerStatusOncePerPass) {
    Fixture f(ANALDATAFILESTRUCT(), analysisRows(), "ANALIZ.AVD");
    // A server whose order could not be made reports a status.
    f.server->CREATEORDER(QStringLiteral("FARM"));
    f.job.selection = {7};
    ASSERT_TRUE(DOPARTEVAL_AVD(f.job));
    ASSERT_EQ(f.prompt.boxes.size(), 3);
    EXPECT_EQ(f.prompt.boxes[0].caption, QStringLiteral("Hata..."));
    EXPECT_TRUE(f.prompt.boxes[0].text.contains(QStringLiteral("\r\n\r\n")));
}
