/*
 * Draws the data window's tool bar pictures and a fallback program icon with QPainter instead of
 * loading image files. drawn() runs one paint routine three times, at 16, 24 and 32 pixels,
 * scaling the painter so that every routine draws in the same 16-unit square. The helpers page,
 * lines, triangle and bar hold the shapes that several pictures share, in the shared colours
 * below. drawnFor() picks a routine by command identifier, and forCommand() is its public face.
 */
#include "entry/entryicons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace brodex::entryicons {

namespace {

const QColor kInk(40, 52, 80);
const QColor kPaper(255, 241, 196);  // cream: a page shows colour too
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kBlue(40, 90, 180);

// Routines paint in 16×16 units and the scale maps them onto each size: at 24 pixels the factor is
// 1.5, so a rectangle edge at x 2 lands on pixel 3. Holding three sizes lets QIcon choose the
// closest one for the tool bar's icon size.
QIcon drawn(const std::function<void(QPainter&)>& paint) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        // The transparent fill lets the tool bar show through wherever a routine paints nothing.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        paint(p);
        // Painting is ended before the pixmap goes into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Pen width is 1 unit, so edges at .5 coordinates fall on pixel centres at 16 pixels and the frame
// stays sharp.
void page(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// Draws rules 2.5 units apart, from 3 below the top to 1 above the bottom, inset 2 on each side.
// For the copy picture's front page (top 4.5, bottom 14.5) they fall at y 7.5, 10 and 12.5.
void lines(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk.lighter(160), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// The point sits on the middle line y 8 and the base is an upright edge at baseX from y 3 to 13. A
// tipX left of baseX points left, and one right of it points right.
void triangle(QPainter& p, qreal tipX, qreal baseX) {
    QPainterPath t;
    t.moveTo(tipX, 8);
    t.lineTo(baseX, 3);
    t.lineTo(baseX, 13);
    t.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(t);
}

// A 2-unit-wide stop bar from y 3 to 13, which a triangle joins in the first-record and
// last-record pictures.
void bar(QPainter& p, qreal x) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(x, 3, 2, 10));
}

// The identifiers are those of kToolButtons and kWinMenu in entrytexts.h. Any other identifier
// falls to default and gets a null QIcon, so that button has no picture.
QIcon drawnFor(int id) {
    switch (id) {
        case 26868:  // close
            return drawn([](QPainter& p) {
                page(p, QRectF(1.5, 2.5, 13, 11));
                p.fillRect(QRectF(2, 3, 12, 2.5), kBlue);
                p.setPen(QPen(kRed, 2));
                p.drawLine(QPointF(5, 7), QPointF(11, 12));
                p.drawLine(QPointF(11, 7), QPointF(5, 12));
            });
        case 26871:  // cut
            return drawn([](QPainter& p) {
                p.setPen(QPen(kInk, 1.3));
                p.drawLine(QPointF(4, 1), QPointF(10, 10));
                p.drawLine(QPointF(12, 1), QPointF(6, 10));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(kRed, 1.5));
                p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
                p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
            });
        case 26872:  // copy
            return drawn([](QPainter& p) {
                page(p, QRectF(1.5, 1.5, 8, 10));
                page(p, QRectF(6.5, 4.5, 8, 10));
                lines(p, QRectF(6.5, 4.5, 8, 10));
            });
        case 26873:  // paste
            return drawn([](QPainter& p) {
                p.setPen(QPen(kInk, 1));
                p.setBrush(QColor(190, 140, 70));
                p.drawRect(QRectF(1.5, 2.5, 10, 12));
                p.setBrush(QColor(200, 200, 200));
                p.drawRect(QRectF(4.5, 1.5, 4, 2.5));
                page(p, QRectF(6.5, 6.5, 8, 8));
                lines(p, QRectF(6.5, 6.5, 8, 8));
            });
        case 26876:  // new record
            return drawn([](QPainter& p) {
                page(p, QRectF(1.5, 1.5, 10, 13));
                lines(p, QRectF(1.5, 1.5, 10, 13));
                p.setPen(QPen(kGreen, 2.4));
                p.drawLine(QPointF(12, 7), QPointF(12, 15));
                p.drawLine(QPointF(8, 11), QPointF(16, 11));
            });
        case 26877:  // delete record
            return drawn([](QPainter& p) {
                page(p, QRectF(1.5, 1.5, 10, 13));
                lines(p, QRectF(1.5, 1.5, 10, 13));
                p.setPen(QPen(kRed, 2.2));
                p.drawLine(QPointF(9, 8), QPointF(15, 14));
                p.drawLine(QPointF(15, 8), QPointF(9, 14));
            });
        // The bar at the left edge, with the triangle pointing at it, reads as going to the start;
        // the last-record picture mirrors this.
        case 26879:  // first record
            return drawn([](QPainter& p) {
                bar(p, 2);
                triangle(p, 4.5, 13);
            });
        case 26880:  // previous record
            return drawn([](QPainter& p) { triangle(p, 3.5, 12.5); });
        case 26881:  // next record
            return drawn([](QPainter& p) { triangle(p, 12.5, 3.5); });
        case 26882:  // last record
            return drawn([](QPainter& p) {
                triangle(p, 11.5, 3);
                bar(p, 12);
            });
        case 26884:  // form view
            return drawn([](QPainter& p) {
                page(p, QRectF(1.5, 1.5, 13, 13));
                p.setPen(QPen(kInk, 1));
                for (qreal y : {4.5, 8.0, 11.5}) {
                    p.drawLine(QPointF(3.5, y), QPointF(6.5, y));
                    p.setBrush(Qt::white);
                    p.drawRect(QRectF(8, y - 1.5, 5, 3));
                }
            });
        case 26886:  // table view
            return drawn([](QPainter& p) {
                page(p, QRectF(1.5, 2.5, 13, 11));
                p.fillRect(QRectF(2, 3, 12, 2.5), kBlue.lighter(150));
                p.setPen(QPen(kInk, 0.8));
                for (qreal y : {5.5, 8.0, 10.5}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
                for (qreal x : {6.0, 10.0}) p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
            });
        case 26888:  // help index
            return drawn([](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(kBlue);
                p.drawEllipse(QRectF(1, 1, 14, 14));
                QFont f = p.font();
                f.setPixelSize(12);
                f.setBold(true);
                p.setFont(f);
                p.setPen(Qt::white);
                p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
            });
        default:
            return {};
    }
}

}  // namespace

QIcon forCommand(int id) { return drawnFor(id); }

// The application icon is used only when it is non-null and reports at least one size. Otherwise
// an egg outline is drawn with a zigzag crack across it.
QIcon program() {
    const QIcon app = QApplication::windowIcon();
    if (!app.isNull() && !app.availableSizes().isEmpty()) return app;
    return drawn([](QPainter& p) {
        QPainterPath egg;
        egg.moveTo(8, 1);
        egg.cubicTo(13, 1, 14.5, 10, 13, 12.5);
        egg.cubicTo(11.5, 15, 4.5, 15, 3, 12.5);
        egg.cubicTo(1.5, 10, 3, 1, 8, 1);
        p.setPen(QPen(QColor(150, 110, 60), 1));
        p.setBrush(QColor(246, 226, 180));
        p.drawPath(egg);
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(4, 9), QPointF(6, 7.5));
        p.drawLine(QPointF(6, 7.5), QPointF(8, 9.5));
        p.drawLine(QPointF(8, 9.5), QPointF(10, 7.5));
        p.drawLine(QPointF(10, 7.5), QPointF(12, 9));
    });
}

}  // namespace brodex::entryicons
