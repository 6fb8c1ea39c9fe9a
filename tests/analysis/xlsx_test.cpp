// The .xlsx output, read back from the workbook's XML parts.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "analysis/grouping.h"
#include "analysis/sheetxlsx.h"
#include "analysis/summary.h"
#include "rows.h"

using namespace brodex;
using namespace brodex::analysis;

namespace {

QString part(const QString& xlsx, const char* name) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QLatin1String(name)});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << name;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cell's XML element, e.g. <c r="B2" s="1"><v>1500</v></c>; "" when absent.
QString cell(const QString& sheetXml, const char* ref) {
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(QLatin1String(ref)));
    return re.match(sheetXml).captured(0);
}

}  // namespace

TEST(Xlsx, SummaryCellsAreNumbersWithPercentFormatsAndTexts) {
    RecordArray a = testrows::make(COMDATAFILESTRUCT());
    testrows::add(a, {{"FARM", "ÇİFTLİK"},
                      {"EGGSET", "1000"},
                      {"INFERT", "100"},
                      {"UNHATCH", "45"},
                      {"DEADOT", "15"},
                      {"CHICKH", "840"}});
    testrows::add(a, {{"FARM", "ÇİFTLİK"}, {"EGGSET", "500"}, {"CHICKH", "300"}});
    testrows::add(a, {{"FARM", "KAYA"}, {"CHICKH", "5"}});  // no eggs: measures without a value
    const Sheet sheet = summarySheet(groupRecords(a, {Key::Farm}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("özet.xlsx"));
    QFile::remove(path);
    QString problem;
    ASSERT_TRUE(writeXlsx(sheet, QStringLiteral("Özet"), path, &problem)) << problem.toStdString();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

    const QString workbook = part(path, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains(QString::fromUtf8("name=\"Özet\"")));
    const QString strings = part(path, "xl/sharedStrings.xml");
    for (const char* s : {"FARM", "EGGSET", "K.Randımanı %95 üst", "ÇİFTLİK", "KAYA"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(s))) << s;
    const QString styles = part(path, "xl/styles.xml");
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.0%\"")));

    const QString xml = part(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains(QStringLiteral("<pane ySplit=\"1\"")));   // the heading row stays in view
    EXPECT_TRUE(cell(xml, "A1").contains(QStringLiteral("t=\"s\"")));  // texts are shared strings
    EXPECT_TRUE(cell(xml, "A2").contains(QStringLiteral("t=\"s\"")));
    // B: KAYIT, C: EGGSET, G: CHICKH, J: Döllülük (93.3 %), V: K.Randımanı (76.0 %) and W, X its interval.
    struct Expect {
        const char* ref;
        double value;
    };
    const Expect numbers[] = {{"B2", 2},    {"C2", 1500},  {"G2", 1140},  {"J2", 0.933},
                              {"V2", 0.76}, {"W2", 0.738}, {"X2", 0.781}, {"G3", 5}};
    const QRegularExpression valueRe(QStringLiteral("<v>([^<]*)</v>"));
    for (const Expect& e : numbers) {
        const QString c = cell(xml, e.ref);
        EXPECT_FALSE(c.contains(QStringLiteral("t=\""))) << e.ref << " " << c.toStdString();
        bool ok = false;
        EXPECT_EQ(valueRe.match(c).captured(1).toDouble(&ok), e.value) << e.ref << " " << c.toStdString();
        EXPECT_TRUE(ok) << e.ref;
    }
    // The two kinds of number have their own formats.
    const QString countStyle = QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(cell(xml, "C2")).captured(1);
    const QString pctStyle = QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(cell(xml, "J2")).captured(1);
    EXPECT_FALSE(countStyle.isEmpty());
    EXPECT_NE(countStyle, pctStyle);
    // KAYA has chicks but no eggs: hatchability has no value, and its cell is left out.
    EXPECT_TRUE(cell(xml, "V3").isEmpty());
    EXPECT_EQ(xml.count(QStringLiteral("<row ")), 3);

    // A folder that does not exist: a message, no file.
    EXPECT_FALSE(writeXlsx(sheet, QStringLiteral("Özet"), dir.filePath(QStringLiteral("yok/a.xlsx")), &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("yok/a.xlsx")));
}
