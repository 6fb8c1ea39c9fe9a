#include "editor/gui/documentprint.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace brodex::editor {

namespace {

// Paragraph margins and indents, tab stops and font sizes given in pixels
// (pasted web text): from screen pixels to printer pixels. Font sizes in
// points follow the paint device by themselves.
void scaleLengths(QTextDocument& doc, qreal factor) {
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat chars = fragment.charFormat();
            if (!chars.hasProperty(QTextFormat::FontPixelSize)) continue;
            QTextCharFormat bigger;
            bigger.setProperty(QTextFormat::FontPixelSize,
                               qRound(chars.intProperty(QTextFormat::FontPixelSize) * factor));
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(bigger);
        }
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(format.leftMargin() * factor);
        format.setRightMargin(format.rightMargin() * factor);
        format.setTextIndent(format.textIndent() * factor);
        format.setTopMargin(format.topMargin() * factor);
        format.setBottomMargin(format.bottomMargin() * factor);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    QTextOption option = doc.defaultTextOption();
    option.setTabStopDistance(option.tabStopDistance() * factor);
    doc.setDefaultTextOption(option);
}

// How far the widest line reaches from the left edge of the page when lines
// break only where they break on the editor's page (pageWidth wide).
qreal widestLine(QTextDocument& doc, qreal pageWidth) {
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setPageSize(QSizeF(1e7, 1e7));
    qreal widest = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines) continue;
        const QTextBlockFormat format = block.blockFormat();
        const qreal lineEnd = pageWidth - format.rightMargin();
        const QString text = block.text();
        for (int i = 0; i < lines->lineCount(); ++i) {
            // Blanks at the end of a line take no room on paper (reports pad
            // their titles with them).
            const QTextLine line = lines->lineAt(i);
            const int start = line.textStart();
            int end = start + line.textLength();
            while (end > start && text.at(end - 1).isSpace()) --end;
            if (end == start) continue;
            const qreal from = format.leftMargin() + (i == 0 ? format.textIndent() : 0);
            const qreal reach = from + line.cursorToX(end) - line.cursorToX(start);
            // A longer line wraps where the editor's page ends it.
            widest = std::max(widest, std::min(reach, std::max(lineEnd, from)));
        }
    }
    return widest;
}

// Right margins on paper: a line ends where it ends on the editor's page,
// but not beyond the width laid out.
void fitRightMargins(QTextDocument& doc, qreal pageWidth, qreal layoutWidth) {
    const qreal cut = pageWidth - layoutWidth;
    if (cut <= 0) return;
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setRightMargin(std::max<qreal>(0, format.rightMargin() - cut));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

}  // namespace

bool printDocument(const QTextDocument& source, QPrinter& printer, double pageWidthInches, double screenDpi) {
    std::unique_ptr<QTextDocument> doc(source.clone());
    // Lay out in printer units.
    doc->documentLayout()->setPaintDevice(&printer);
    doc->setDocumentMargin(0);
    const qreal dpi = printer.logicalDpiX();
    if (screenDpi > 0) scaleLengths(*doc, dpi / screenDpi);

    const qreal paperWidth = printer.width();  // between the page margins, printer pixels
    const qreal paperHeight = printer.height();
    const qreal editorWidth = pageWidthInches * dpi;

    const qreal widest = widestLine(*doc, editorWidth);
    const qreal layoutWidth = std::clamp(widest + 1, paperWidth, std::max(paperWidth, editorWidth));
    const qreal scale = paperWidth / layoutWidth;
    fitRightMargins(*doc, editorWidth, layoutWidth);

    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    const QSizeF page(layoutWidth, paperHeight / scale);
    doc->setPageSize(page);
    const int pages = doc->pageCount();

    // The pages asked for in the print dialog, in the order asked for.
    int first = 1;
    int last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        if (printer.toPage() > 0) last = std::min(last, printer.toPage());
    }
    QList<int> order;
    for (int i = first; i <= last; ++i) order.append(i - 1);
    if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(order.begin(), order.end());
    // A printer that cannot make copies itself gets every page that often.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> sheets;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c) sheets += order;
    } else {
        for (int i : order)
            for (int c = 0; c < copies; ++c) sheets.append(i);
    }

    if (sheets.isEmpty()) return true;  // a range past the last page: nothing to print

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool firstSheet = true;
    for (int i : sheets) {
        if (!firstSheet && !printer.newPage()) break;
        firstSheet = false;
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -i * page.height());
        doc->drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
    }
    painter.end();
    return true;
}

}  // namespace brodex::editor
