#include "editor/gui/documentprint.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace brodex::editor {

namespace {

// Width of the widest line (with its indents) when nothing wraps.
qreal widestLine(QTextDocument& doc) {
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setPageSize(QSizeF(1e7, 1e7));
    qreal widest = 0;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        if (!lines) continue;
        const QString text = block.text();
        for (int i = 0; i < lines->lineCount(); ++i) {
            // Blanks at the end of a line take no room on paper (reports pad
            // their titles with them).
            const QTextLine line = lines->lineAt(i);
            int end = line.textStart() + line.textLength();
            while (end > line.textStart() && text.at(end - 1).isSpace()) --end;
            widest = std::max(widest, rect.left() + line.cursorToX(end));
        }
    }
    return widest;
}

}  // namespace

bool printDocument(const QTextDocument& source, QPrinter& printer, double pageWidthInches) {
    std::unique_ptr<QTextDocument> doc(source.clone());
    // Lay out in printer units; fonts in points and indents follow the device.
    doc->documentLayout()->setPaintDevice(&printer);
    doc->setDocumentMargin(0);

    QPainter painter;
    if (!painter.begin(&printer)) return false;

    const qreal dpi = printer.logicalDpiX();
    const qreal paperWidth = printer.width();  // printable area, device pixels
    const qreal paperHeight = printer.height();
    const qreal editorWidth = pageWidthInches * dpi;

    const qreal widest = widestLine(*doc);
    const qreal layoutWidth = std::clamp(widest + 1, paperWidth, std::max(paperWidth, editorWidth));
    const qreal scale = paperWidth / layoutWidth;

    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    const QSizeF page(layoutWidth, paperHeight / scale);
    doc->setPageSize(page);

    const int pages = doc->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage()) break;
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
