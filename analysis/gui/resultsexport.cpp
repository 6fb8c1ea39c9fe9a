// The results window's exports: the chart as a picture or a PDF, the table as
// CSV or a workbook, and the one-page analysis report printed like every
// other document of the program (editor/gui/documentprint.h).

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardItemModel>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <algorithm>

#include "analysis/analysistexts.h"
#include "analysis/gui/analysisguitexts.h"
#include "analysis/gui/resultswindow.h"
#include "analysis/sheetxlsx.h"
#include "base/atomicfile.h"
#include "base/prompt.h"
#include "datafiles/outputtarget.h"
#include "editor/gui/documentprint.h"

namespace brodex::analysis::gui {

namespace {

QString txt(const char* s) { return QString::fromUtf8(s); }

void error(QWidget* owner, const QString& text) {
    showBox(txt(analysisgui::kCaptionError), text, PromptBox::Icon::Stop, PromptBox::Buttons::Ok, owner);
}

bool writeBytes(QWidget* owner, const QString& path, const QByteArray& bytes) {
    if (bytes.isEmpty() || !writeFileAtomically(path, bytes.constData(), size_t(bytes.size()))) {
        error(owner, txt(analysisgui::kWriteFailed).arg(path));
        return false;
    }
    return true;
}

// The size a chart is exported at, whatever the window's size.
const QSize kExportSize(1000, 620);
// Groups listed in the report's table; the rest are counted.
constexpr int kReportRows = 24;

}  // namespace

bool ResultsWindow::checkTarget(const QString& path) {
    const char* why = nullptr;
    switch (checkOutputTarget(m_sourcePath, path)) {
        case TargetRefusal::None:
            return true;
        case TargetRefusal::OverSource:
            why = analysisgui::kTargetOverSource;
            break;
        case TargetRefusal::OverData:
            why = analysisgui::kTargetOverData;
            break;
        case TargetRefusal::NotRegular:
            why = analysisgui::kTargetNotRegular;
            break;
        case TargetRefusal::InUse:
            why = analysisgui::kTargetInUse;
            break;
    }
    error(this, txt(why).arg(path));
    return false;
}

QByteArray ResultsWindow::chartBytes(ChartFormat format, QSize size) const {
    // The chart is laid out at the export size whatever the window shows,
    // drawn from its scene, and put back.
    QChart* c = chart();
    const QRectF shown = c->geometry();
    const QRectF area(QPointF(0, 0), QSizeF(size));
    c->setGeometry(area);
    if (c->layout()) c->layout()->activate();
    auto draw = [&](QPainter& painter, const QRectF& target) {
        painter.setRenderHint(QPainter::Antialiasing);
        m_chartView->scene()->render(&painter, target, area);
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFormat::Png) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter, area);
        painter.end();
        image.save(&buffer, "PNG");
    } else if (format == ChartFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(c->title());
        QPainter painter(&svg);
        draw(painter, area);
    } else {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(c->title());
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(96);
        QPainter painter(&pdf);
        const QSizeF page = painter.viewport().size();
        const double scale = std::min(page.width() / size.width(), page.height() / size.height());
        draw(painter, QRectF(QPointF(0, 0), QSizeF(size) * scale));
    }
    c->setGeometry(shown);
    if (c->layout()) c->layout()->activate();
    return bytes;
}

bool ResultsWindow::exportChart(const QString& path, ChartFormat format) {
    if (!checkTarget(path)) return false;
    return writeBytes(this, path, chartBytes(format, kExportSize));
}

bool ResultsWindow::exportTableCsv(const QString& path) {
    if (!checkTarget(path)) return false;
    return writeBytes(this, path, toCsv(m_sheet));
}

bool ResultsWindow::exportTableXlsx(const QString& path) {
    if (!checkTarget(path)) return false;
    QString problem;
    if (!writeXlsx(m_sheet, txt(analysistext::kSummarySheet), path, &problem)) {
        error(this, problem);
        return false;
    }
    return true;
}

bool ResultsWindow::exportReport(const QString& path) {
    if (!checkTarget(path)) return false;
    QTextDocument doc;
    QImage picture;
    picture.loadFromData(chartBytes(ChartFormat::Png, QSize(900, 480)), "PNG");
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart.png")), picture);
    QString html =
        QStringLiteral("<h2>%1</h2><p>%2</p><p><img src=\"chart.png\" width=\"680\"></p>")
            .arg(txt(analysisgui::kReportTitle).toHtmlEscaped(),
                 txt(analysisgui::kReportSubtitle)
                     .arg(m_fileName, txt(analysisgui::kKeyNames[int(m_key)]), measureHeadings(m_kind).value(m_measure))
                     .toHtmlEscaped());
    // The table: the key, the records and the measures of the window.
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"font-size:7pt\"><tr>");
    std::vector<int> columns = {0, 1};
    const int firstMeasure = int(2 + countFields(m_kind).size());
    const QString lower = txt(analysistext::kLowerSuffix), upper = txt(analysistext::kUpperSuffix);
    for (int c = firstMeasure; c < m_sheet.headings.size(); ++c)
        if (!m_sheet.headings[c].endsWith(lower) && !m_sheet.headings[c].endsWith(upper)) columns.push_back(c);
    for (int c : columns) html += QStringLiteral("<th>%1</th>").arg(m_sheet.headings[c].toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (size_t r = 0; r < m_sheet.rows.size() && r < size_t(kReportRows); ++r) {
        html += QStringLiteral("<tr>");
        for (int c : columns) {
            const Flag f = c >= firstMeasure ? flagOf(int(r), m_sheet.headings[c]) : Flag::None;
            const QString colour = f == Flag::Worse    ? QStringLiteral(" bgcolor=\"#f4c7c3\"")
                                   : f == Flag::Better ? QStringLiteral(" bgcolor=\"#c8e6c9\"")
                                                       : QString();
            html += QStringLiteral("<td align=\"right\"%1>%2</td>")
                        .arg(colour, m_sheet.rows[r][size_t(c)].plain().toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (m_sheet.rows.size() > size_t(kReportRows))
        html += QStringLiteral("<p>%1</p>").arg(txt(analysisgui::kMoreRecords).arg(m_sheet.rows.size() - kReportRows));
    // The flagged items: each group's measures worse than the standard.
    html += QStringLiteral("<h3>%1</h3>").arg(txt(analysisgui::kReportFlagged).toHtmlEscaped());
    QString flagged;
    if (m_comparison)
        for (size_t g = 0; g < m_comparisonOf.size(); ++g) {
            if (m_comparisonOf[g] < 0) continue;
            const ComparisonRow& row = m_comparison->rows[size_t(m_comparisonOf[g])];
            QStringList worse;
            for (const Compared& c : row.measures)
                if (c.flag == Flag::Worse)
                    worse << QStringLiteral("%1 %2 (%3)")
                                 .arg(measureName(c.measure), Cell::ofMeasure(c.actual).plain(),
                                      Cell::ofPercent(c.expected).plain());
            if (!worse.isEmpty())
                flagged += QStringLiteral("<li><b>%1</b>: %2</li>")
                               .arg(groupLabel(m_groups.groups[g].key).toHtmlEscaped(),
                                    worse.join(QStringLiteral("; ")).toHtmlEscaped());
        }
    html += flagged.isEmpty() ? QStringLiteral("<p>%1</p>").arg(txt(analysisgui::kReportNoneFlagged).toHtmlEscaped())
                              : QStringLiteral("<ul style=\"font-size:8pt\">%1</ul>").arg(flagged);
    doc.setHtml(html);

    // The printer writes its own file: into a folder of ours, then in one step to the target.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return writeBytes(this, path, {});
    const QString printed = scratch.filePath(QStringLiteral("rapor.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(txt(analysisgui::kReportTitle));
    if (!editor::printDocument(doc, printer, 7.5, 96)) return writeBytes(this, path, {});
    QFile file(printed);
    return writeBytes(this, path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

void ResultsWindow::askExport(int what) {
    static const char* const filters[] = {analysisgui::kPngFilter, analysisgui::kSvgFilter,  analysisgui::kPdfFilter,
                                          analysisgui::kCsvFilter, analysisgui::kXlsxFilter, analysisgui::kPdfFilter};
    static const char* const suffixes[] = {"png", "svg", "pdf", "csv", "xlsx", "pdf"};
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.caption = txt(analysisgui::kExportCaption);
    request.folder = m_sourcePath.isEmpty() ? QDir::homePath() : QFileInfo(m_sourcePath).absolutePath();
    request.filters = QStringList{txt(filters[what])};
    QString path = Prompt::instance().fileDialog(request).path;
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + QLatin1String(suffixes[what]);
    switch (what) {
        case 0:
            exportChart(path, ChartFormat::Png);
            break;
        case 1:
            exportChart(path, ChartFormat::Svg);
            break;
        case 2:
            exportChart(path, ChartFormat::Pdf);
            break;
        case 3:
            exportTableCsv(path);
            break;
        case 4:
            exportTableXlsx(path);
            break;
        default:
            exportReport(path);
            break;
    }
}

}  // namespace brodex::analysis::gui
