// Printing a report to a PDF file keeps its columns; pictures of reports in
// the editor.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "editor/reportfile.h"
#include "support.h"

namespace brodex::editor::test {

namespace {

bool havePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

QString pdfToText(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Word {
    QString text;
    double left, right, top;
};

// The words of a PDF with their boxes, line by line (pdftotext -bbox).
// pdftotext lists a far-away column as a block of its own, so words are
// put together by page and height, then ordered from left to right.
QList<QList<Word>> pdfWordLines(const QString& pdf) {
    const QString html = pdfToText({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    QList<QList<Word>> lines;
    for (const QString& page : html.split(QStringLiteral("<page "))) {
        QMap<qint64, QList<Word>> byHeight;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            const Word w{m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()};
            byHeight[qRound64(w.top * 10)].append(w);
        }
        for (QList<Word>& line : byHeight) {
            std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
            lines.append(line);
        }
    }
    return lines;
}

bool isDate(const QString& s) {
    static const QRegularExpression date(QStringLiteral(R"(^\d\d/\d\d/\d{4}$)"));
    return date.match(s).hasMatch();
}

// Every date row of the report is in the PDF, each word exactly where its
// characters put it on a fixed pitch: the columns line up.
void expectFixedColumns(const QString& report, const QString& pdf) {
    QString text;
    ASSERT_TRUE(readTextFile(report, &text));
    QStringList rows;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (isDate(line.trimmed().section(QLatin1Char(' '), 0, 0))) rows.append(line);
    ASSERT_GT(rows.size(), 10);

    int checked = 0;
    for (const QList<Word>& words : pdfWordLines(pdf)) {
        if (words.isEmpty() || !isDate(words.first().text)) continue;
        QStringList tokens;
        for (const Word& w : words) tokens.append(w.text);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QString& r) {
            return r.simplified() == tokens.join(QLatin1Char(' '));
        });
        if (row == rows.end()) continue;
        const double pitch = (words[0].right - words[0].left) / 10;
        const qsizetype origin = row->indexOf(words[0].text);
        qsizetype from = origin;
        for (const Word& w : words) {
            const qsizetype at = row->indexOf(w.text, from);
            from = at + w.text.size();
            EXPECT_NEAR(w.left, words[0].left + (at - origin) * pitch, 0.05) << row->toStdString();
        }
        rows.erase(row);
        ++checked;
    }
    EXPECT_TRUE(rows.isEmpty()) << "rows missing from the PDF: " << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(checked, 10);
}

}  // namespace

TEST_F(EditorTest, APrintedReportKeepsItsColumns) {
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext missing";
    for (const char* name : {"ORNEK2004.GRD", "ORNEK2004.ARD"}) {
        const QString report = copySample(name);
        mode->SREDITOR();  // a new window each time
        mode->RE_DOOPENFILE(report);
        PADWIN* w = activeEditor();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->CFNAME(), report);

        dialogs->pdfPath = dataPath(QLatin1String(name) + QStringLiteral(".pdf"));
        padAction(QStringLiteral("FILEPRINT"))->trigger();
        ASSERT_GT(QFileInfo(dialogs->pdfPath).size(), 1000) << name;
        expectFixedColumns(report, dialogs->pdfPath);
    }
    EXPECT_EQ(dialogs->printDialogs, 2);

    // With margins of 25 mm the analysis report is wider than the paper: the
    // page is scaled down, its columns stay in line and on the paper.
    mode->printer().setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);
    dialogs->pdfPath = dataPath(QStringLiteral("narrow.pdf"));
    padAction(QStringLiteral("FILEPRINT"))->trigger();
    expectFixedColumns(dataPath(QStringLiteral("ORNEK2004.ARD")), dialogs->pdfPath);
    const double paperRight = mode->printer().paperRect(QPrinter::Point).width() - 25 / 25.4 * 72;
    double rightmost = 0;
    for (const auto& line : pdfWordLines(dialogs->pdfPath))
        for (const Word& w : line) rightmost = std::max(rightmost, w.right);
    EXPECT_LE(rightmost, paperRight + 0.5);
    EXPECT_GT(rightmost, paperRight - 10);  // scaled to fill the width, no smaller

    // The general report fits the paper at its own size: its text comes back
    // from the PDF with the spacing of the file.
    QString report;
    ASSERT_TRUE(readTextFile(dataPath(QStringLiteral("ORNEK2004.GRD")), &report));
    const QString layout =
        pdfToText({QStringLiteral("-layout"), dataPath(QStringLiteral("ORNEK2004.GRD.pdf")), QStringLiteral("-")});
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        if (!isDate(line.trimmed().section(QLatin1Char(' '), 0, 0))) continue;
        EXPECT_TRUE(layout.contains(line.trimmed())) << line.toStdString();
    }
}

TEST_F(EditorTest, PrintingIsAbandonedWhenThePrintDialogIsCancelled) {
    mode->SREDITOR();
    dialogs->pdfPath.clear();
    padAction(QStringLiteral("FILEPRINT"))->trigger();
    EXPECT_EQ(dialogs->printDialogs, 1);
}

// Pictures of full reports in the editor, as a hatchery manager sees them.
// Written to $BRODEX_SCREENSHOT_DIR when it is set (docs/screenshots).
TEST_F(EditorTest, ReportsInTheEditorPictures) {
    const QString out = qEnvironmentVariable("BRODEX_SCREENSHOT_DIR");
    host->resize(1280, 800);
    QTemporaryDir program(QDir::tempPath() + QStringLiteral("/Brodex-XXXXXX"));
    QDir(program.path()).mkpath(QStringLiteral("Data"));
    for (const char* name : {"ORNEK2004.GRD", "ORNEK2004.ARD"}) {
        const QString report = program.filePath(QStringLiteral("Data/") + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(sampleReport(name), report));
        host->lastReport = report;
        mode->SREDITOR();
        PADWIN* w = activeEditor();
        ASSERT_NE(w, nullptr);
        // As the editor opens it: the size of the shell's client area.
        EXPECT_EQ(w->subWindow()->size(), host->mdiArea()->viewport()->size());
        EXPECT_EQ(w->subWindow()->pos(), QPoint(0, 0));
        host->showStatusMessage(QStringLiteral("Açık dosyadaki değişiklikleri kaydet"));
        QCoreApplication::processEvents();
        const QImage picture = host->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            const QString file = QDir(out).filePath(
                QStringLiteral("editor-") + QFileInfo(QLatin1String(name)).suffix().toLower() + QStringLiteral(".png"));
            EXPECT_TRUE(picture.save(file)) << file.toStdString();
        }
        mode->closeAllWindows();
        settle();
    }
}

}  // namespace brodex::editor::test
