// Report and text files of the report editor: kinds by name, Windows-1254
// text read and written whole.

#include "editor/reportfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace brodex::editor;

namespace {

const QString kReports = QStringLiteral(BRODEX_SOURCE_DIR "/tests/fixtures/reports/");

QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(ReportFile, KindIsDecidedByTheLastCharactersWithoutCase) {
    const struct {
        const char* name;
        FileKind kind;
        bool report;
        bool opens;  // by "Aç..." and drops
    } cases[] = {
        {"/d/ORNEK.GRD", FileKind::Text, true, true},    {"/d/ornek.ard", FileKind::Text, true, true},
        {"/d/notlar.TXT", FileKind::Text, false, false}, {"/d/ornek.Rtf", FileKind::Rtf, false, true},
        {"/d/ornekGRD", FileKind::Text, false, false},   {"/d/ornek.doc", FileKind::Other, false, false},
        {"Adsız3", FileKind::Untitled, false, false},    {"/d/Adsız.GRD", FileKind::Text, true, true},
        {"/d/ornekRTF", FileKind::Rtf, false, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(fileKindOf(name), c.kind) << c.name;
        EXPECT_EQ(isReportPath(name), c.report) << c.name;
        EXPECT_EQ(opensInEditor(name), c.opens) << c.name;
    }
    EXPECT_EQ(untitledName(1), QStringLiteral("Adsız1"));
    EXPECT_EQ(untitledName(123), QStringLiteral("Adsız123"));
}

TEST(ReportFile, AReportIsReadWithItsTurkishLettersAndWrittenBackByteForByte) {
    for (const char* name : {"ORNEK2004.GRD", "ORNEK2004.ARD"}) {
        const QString source = kReports + QLatin1String(name);
        QString text;
        ASSERT_TRUE(readTextFile(source, &text)) << name;
        EXPECT_FALSE(text.contains(QLatin1Char('\r')));
        EXPECT_TRUE(text.contains(QStringLiteral("TÜM DEĞERLENDİRME RAPORU"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("Ç.Tarihi"))) << name;

        QTemporaryDir dir;
        const QString copy = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(writeTextFile(copy, text));
        EXPECT_EQ(readAll(copy), readAll(source)) << name;
    }
}

TEST(ReportFile, LineEndsAndAnEndOfFileByteAreReadTheSameWay) {
    QTemporaryDir dir;
    const QString expected = QStringLiteral("Şahin Çiftliği\nışık ğ\n");
    const QByteArray cp =
        "\xde"
        "ahin \xc7iftli\xf0i";  // "Şahin Çiftliği"
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"CR LF", cp + "\r\n\xfd\xfe\xfdk \xf0\r\n"},
        {"CR LF and end-of-file byte", cp + "\r\n\xfd\xfe\xfdk \xf0\r\n\x1a"},
        {"LF only", cp + "\n\xfd\xfe\xfdk \xf0\n"},
        {"CR only", cp + "\r\xfd\xfe\xfdk \xf0\r"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("x.GRD"));
        writeAll(path, c.bytes);
        QString text;
        ASSERT_TRUE(readTextFile(path, &text)) << c.what;
        EXPECT_EQ(text, expected) << c.what;
    }
}

TEST(ReportFile, EmptyAndUnreadableFiles) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("bos.GRD"));
    writeAll(empty, {});
    QString text = QStringLiteral("old");
    EXPECT_TRUE(readTextFile(empty, &text));
    EXPECT_TRUE(text.isEmpty());

    EXPECT_FALSE(readTextFile(dir.filePath(QStringLiteral("yok.GRD")), &text));
    EXPECT_FALSE(readTextFile(dir.path(), &text));  // a folder is no file

    // Writing into a folder that does not exist fails and creates nothing.
    EXPECT_FALSE(writeTextFile(dir.filePath(QStringLiteral("yok/x.GRD")), QStringLiteral("a")));
}

TEST(ReportFile, DocumentTextBecomesCp1254WithCrLf) {
    // Paragraph and line separators of the editor end lines; a letter that
    // Windows-1254 lacks becomes '?'.
    const QString text = QStringLiteral("a") + QChar::ParagraphSeparator + QStringLiteral("ş") + QChar::LineSeparator +
                         QStringLiteral("€ ж\n");
    EXPECT_EQ(encodeText(text), QByteArray("a\r\n\xfe\r\n\x80 ?\r\n"));
}

TEST(ReportFile, SavingReplacesAnExistingFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.TXT"));
    writeAll(path, QByteArray(5000, 'x'));
    ASSERT_TRUE(writeTextFile(path, QStringLiteral("kısa\n")));
    EXPECT_EQ(readAll(path), QByteArray("k\xfdsa\r\n"));
}
