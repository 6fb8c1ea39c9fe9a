// Printing a report to a PDF file keeps its columns; pictures of reports in
// the editor.

#include <QApplication>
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
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "editor/gui/margindialog.h"
#include "editor/gui/tqsle.h"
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
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="-?[\d.]+">([^<]*)</word>)re"));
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

// Answers the next margin dialog with the given fields and "Tamam".
void answerMargins(const QString& left, const QString& right) {
    QTimer::singleShot(0, [left, right] {
        auto* dialog = qobject_cast<MARGINDIALOG*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SLELM()->setText(left);
        dialog->SLERM()->setText(right);
        dialog->PBOK()->click();
    });
}

constexpr double kPointsPerMm = 72 / 25.4;

}  // namespace

TEST_F(EditorTest, PrintedMarginsAreTheOnesSetInTheEditor) {
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext missing";
    mode->SREDITOR();
    PADWIN* w = editor(0);
    QString paragraph;
    for (int i = 0; i < 80; ++i) paragraph += QStringLiteral("ab ");
    w->ODCRICHEDIT()->setPlainText(paragraph + QStringLiteral("\nkısa satır"));
    // Text pasted from a web page keeps its size in pixels.
    w->ODCRICHEDIT()->moveCursor(QTextCursor::End);
    w->ODCRICHEDIT()->insertHtml(QStringLiteral("<p><span style=\"font-size:24px\">Web</span></p>"));
    w->ODCRICHEDIT()->selectAll();
    answerMargins(QStringLiteral("1"), QStringLiteral("5"));  // text from 1 to 5 inches
    w->SETMARGINS();

    const struct {
        double left, top;  // page margins of the printer, mm
    } pages[] = {{12, 15}, {0, 0}, {25, 30}};
    for (const auto& page : pages) {
        QPrinter& printer = mode->printer();
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(page.left, page.top, page.left, page.top), QPageLayout::Millimeter);
        dialogs->pdfPath = dataPath(QStringLiteral("marj%1.pdf").arg(page.left));
        padAction(QStringLiteral("FILEPRINT"))->trigger();

        double left = 1e9, right = 0, top = 1e9;
        int words = 0;
        for (const QList<Word>& line : pdfWordLines(dialogs->pdfPath)) {
            for (const Word& word : line) {
                if (word.text == QLatin1String("Web")) {  // 24 pixels of a 96 dpi screen: 18 points
                    EXPECT_NEAR(word.right - word.left, 3 * 0.6 * 18, 2) << page.left;
                    continue;
                }
                left = std::min(left, word.left);
                right = std::max(right, word.right);
                top = std::min(top, word.top);
                ++words;
            }
        }
        ASSERT_GT(words, 80) << page.left;
        // Measured from the paper's edges: the printer's margin plus the
        // paragraph margins set in the editor, in real inches.
        EXPECT_NEAR(left / kPointsPerMm, page.left + 25.4, 1) << page.left;
        EXPECT_LE(right / kPointsPerMm, page.left + 5 * 25.4 + 1) << page.left;
        EXPECT_GE(right / kPointsPerMm, page.left + 5 * 25.4 - 6) << page.left;  // less than one "ab " short
        EXPECT_NEAR(top / kPointsPerMm, page.top, 1) << page.left;
    }
}

TEST_F(EditorTest, PrintingHonoursThePageRange) {
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext missing";
    mode->SREDITOR();
    PADWIN* w = editor(0);
    QStringList lines;
    for (int i = 1; i <= 200; ++i) lines.append(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')));
    w->ODCRICHEDIT()->setPlainText(lines.join(QLatin1Char('\n')));

    auto printed = [&](int from, int to) {
        dialogs->fromPage = from;
        dialogs->toPage = to;
        dialogs->pdfPath = dataPath(QStringLiteral("sayfa%1-%2.pdf").arg(from).arg(to));
        padAction(QStringLiteral("FILEPRINT"))->trigger();
        QList<QStringList> pages;
        const QString text = pdfToText({dialogs->pdfPath, QStringLiteral("-")});
        for (const QString& page : text.split(QLatin1Char('\f'), Qt::SkipEmptyParts))
            pages.append(page.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        return pages;
    };
    const QList<QStringList> all = printed(0, 0);
    ASSERT_GE(all.size(), 3);
    EXPECT_EQ(all.first().value(0), QStringLiteral("s001"));

    const QList<QStringList> second = printed(2, 2);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.first(), all.at(1));

    const QList<QStringList> tail = printed(2, 99);
    ASSERT_EQ(tail.size(), all.size() - 1);
    EXPECT_EQ(tail.last(), all.last());

    // A range past the last page prints nothing.
    dialogs->fromPage = dialogs->toPage = 99;
    dialogs->pdfPath = dataPath(QStringLiteral("sayfa99.pdf"));
    padAction(QStringLiteral("FILEPRINT"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(dialogs->pdfPath));
    EXPECT_TRUE(prompt->boxes.isEmpty());
}

TEST_F(EditorTest, APrinterThatCannotBeOpenedIsReported) {
    mode->SREDITOR();
    typeText(editor(0)->ODCRICHEDIT(), QStringLiteral("metin"));
    dialogs->pdfPath = dataPath(QStringLiteral("yok/cikti.pdf"));  // its folder does not exist
    padAction(QStringLiteral("FILEPRINT"))->trigger();
    ASSERT_EQ(prompt->boxes.size(), 1);
    EXPECT_EQ(prompt->boxes[0].caption, QStringLiteral("Hata..."));
    EXPECT_EQ(prompt->boxes[0].icon, PromptBox::Icon::Stop);
    EXPECT_TRUE(prompt->boxes[0].text.contains(dialogs->pdfPath)) << prompt->boxes[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dialogs->pdfPath));
}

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
// Written to $BRODEX_SCREENSHOTS when it is set (docs/screenshots).
TEST_F(EditorTest, ReportsInTheEditorPictures) {
    const QString out = qEnvironmentVariable("BRODEX_SCREENSHOTS");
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
