#include "editor/gui/editoricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brodex::editor {

namespace {

constexpr int kSize = 32;

void page(QPainter& p, const QRectF& r, bool fold = true) {
    QPainterPath path;
    const qreal f = fold ? r.width() / 3 : 0;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(path);
    if (fold) {
        p.setBrush(QColor(220, 220, 220));
        p.drawPolygon(QPolygonF(
            {QPointF(r.right() - f, r.top()), QPointF(r.right() - f, r.top() + f), QPointF(r.right(), r.top() + f)}));
    }
}

void lines(QPainter& p, qreal left, qreal top, qreal width, int count, int align /*0 left 1 centre 2 right*/,
           const QColor& colour) {
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < count; ++i) {
        const qreal w = (i % 2) ? width * 0.65 : width;
        qreal x = left;
        if (align == 1) x = left + (width - w) / 2;
        if (align == 2) x = left + width - w;
        const qreal y = top + i * 5.5;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

QPixmap draw(const QString& name) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    const QColor blue(30, 90, 180);

    if (name == QLatin1String("bdxpad")) {
        page(p, QRectF(5, 2, 22, 28), false);
        p.fillRect(QRectF(5.75, 2.75, 20.5, 5), QColor(250, 200, 60));
        lines(p, 9, 12, 14, 4, 0, blue);
    } else if (name == QLatin1String("document-new")) {
        page(p, QRectF(6, 3, 20, 26));
    } else if (name == QLatin1String("document-open")) {
        p.setPen(QPen(QColor(120, 90, 20), 1.5));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(3, 9, 24, 18));
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygonF({QPointF(6, 14), QPointF(30, 14), QPointF(27, 27), QPointF(3, 27)}));
        p.drawRect(QRectF(3, 6, 9, 3));
    } else if (name == QLatin1String("document-close")) {
        page(p, QRectF(4, 3, 18, 24));
        p.setPen(QPen(QColor(200, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 17), QPointF(28, 28));
        p.drawLine(QPointF(28, 17), QPointF(17, 28));
    } else if (name == QLatin1String("document-save")) {
        p.setPen(QPen(QColor(20, 40, 90), 1.5));
        p.setBrush(QColor(50, 90, 170));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4.75, 14, 9));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(10, 19, 12, 9));
    } else if (name == QLatin1String("document-print")) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 20, 16, 9));
        lines(p, 11, 23.5, 10, 1, 0, ink);
    } else if (name == QLatin1String("preferences-desktop-font")) {
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(0, 0, 22, 30), Qt::AlignCenter, QStringLiteral("A"));
        f.setPixelSize(16);
        p.setFont(f);
        p.setPen(blue);
        p.drawText(QRectF(16, 10, 16, 20), Qt::AlignCenter, QStringLiteral("a"));
    } else if (name == QLatin1String("edit-cut")) {
        p.setPen(QPen(QColor(110, 110, 110), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 3), QPointF(21, 20));
        p.drawLine(QPointF(22, 3), QPointF(11, 20));
        p.setPen(QPen(QColor(200, 30, 30), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(9, 24), 4.5, 4.5);
        p.drawEllipse(QPointF(23, 24), 4.5, 4.5);
    } else if (name == QLatin1String("edit-copy")) {
        page(p, QRectF(3, 3, 16, 20), false);
        page(p, QRectF(12, 9, 16, 20), false);
        lines(p, 15, 15, 10, 3, 0, blue);
    } else if (name == QLatin1String("edit-paste")) {
        p.setPen(QPen(QColor(110, 70, 20), 1.5));
        p.setBrush(QColor(200, 150, 80));
        p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(10, 2, 8, 5));
        page(p, QRectF(14, 12, 15, 18), false);
        lines(p, 17, 18, 9, 3, 0, blue);
    } else if (name == QLatin1String("format-justify-left")) {
        lines(p, 4, 6, 24, 4, 0, ink);
    } else if (name == QLatin1String("format-justify-center")) {
        lines(p, 4, 6, 24, 4, 1, ink);
    } else if (name == QLatin1String("format-justify-right")) {
        lines(p, 4, 6, 24, 4, 2, ink);
    } else if (name == QLatin1String("help-contents")) {
        p.setPen(QPen(QColor(20, 60, 140), 1.5));
        p.setBrush(QColor(60, 120, 210));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
    }
    return pm;
}

}  // namespace

QIcon bdxPadIcon() {
    static const QIcon icon(draw(QStringLiteral("bdxpad")));
    return icon;
}

QIcon toolBarIcon(const QString& name) { return QIcon(draw(name)); }

}  // namespace brodex::editor
