#include "base/gui/icons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QString>
#include <cstring>
#include <functional>
#include <string_view>

namespace brodex::icons {

namespace {

// --- the data windows' pictures: drawn at 16, 24 and 32 pixels on a 16 grid
namespace records {

const QColor kInk(40, 52, 80);
const QColor kPaper(255, 241, 196);  // cream: a page shows colour too
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kBlue(40, 90, 180);

QIcon drawn(const std::function<void(QPainter&)>& paint) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        paint(p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void page(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
}

void lines(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk.lighter(160), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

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

void bar(QPainter& p, qreal x) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(x, 3, 2, 10));
}

QIcon drawnFor(std::string_view name) {
    if (name == "record-close")  // close
        return drawn([](QPainter& p) {
            page(p, QRectF(1.5, 2.5, 13, 11));
            p.fillRect(QRectF(2, 3, 12, 2.5), kBlue);
            p.setPen(QPen(kRed, 2));
            p.drawLine(QPointF(5, 7), QPointF(11, 12));
            p.drawLine(QPointF(11, 7), QPointF(5, 12));
        });
    if (name == "record-cut")  // cut
        return drawn([](QPainter& p) {
            p.setPen(QPen(kInk, 1.3));
            p.drawLine(QPointF(4, 1), QPointF(10, 10));
            p.drawLine(QPointF(12, 1), QPointF(6, 10));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kRed, 1.5));
            p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
            p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        });
    if (name == "record-copy")  // copy
        return drawn([](QPainter& p) {
            page(p, QRectF(1.5, 1.5, 8, 10));
            page(p, QRectF(6.5, 4.5, 8, 10));
            lines(p, QRectF(6.5, 4.5, 8, 10));
        });
    if (name == "record-paste")  // paste
        return drawn([](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(190, 140, 70));
            p.drawRect(QRectF(1.5, 2.5, 10, 12));
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(4.5, 1.5, 4, 2.5));
            page(p, QRectF(6.5, 6.5, 8, 8));
            lines(p, QRectF(6.5, 6.5, 8, 8));
        });
    if (name == "record-append")  // new record
        return drawn([](QPainter& p) {
            page(p, QRectF(1.5, 1.5, 10, 13));
            lines(p, QRectF(1.5, 1.5, 10, 13));
            p.setPen(QPen(kGreen, 2.4));
            p.drawLine(QPointF(12, 7), QPointF(12, 15));
            p.drawLine(QPointF(8, 11), QPointF(16, 11));
        });
    if (name == "record-delete")  // delete record
        return drawn([](QPainter& p) {
            page(p, QRectF(1.5, 1.5, 10, 13));
            lines(p, QRectF(1.5, 1.5, 10, 13));
            p.setPen(QPen(kRed, 2.2));
            p.drawLine(QPointF(9, 8), QPointF(15, 14));
            p.drawLine(QPointF(15, 8), QPointF(9, 14));
        });
    if (name == "record-first")  // first record
        return drawn([](QPainter& p) {
            bar(p, 2);
            triangle(p, 4.5, 13);
        });
    if (name == "record-previous")  // previous record
        return drawn([](QPainter& p) { triangle(p, 3.5, 12.5); });
    if (name == "record-next")  // next record
        return drawn([](QPainter& p) { triangle(p, 12.5, 3.5); });
    if (name == "record-last")  // last record
        return drawn([](QPainter& p) {
            triangle(p, 11.5, 3);
            bar(p, 12);
        });
    if (name == "record-form")  // form view
        return drawn([](QPainter& p) {
            page(p, QRectF(1.5, 1.5, 13, 13));
            p.setPen(QPen(kInk, 1));
            for (qreal y : {4.5, 8.0, 11.5}) {
                p.drawLine(QPointF(3.5, y), QPointF(6.5, y));
                p.setBrush(Qt::white);
                p.drawRect(QRectF(8, y - 1.5, 5, 3));
            }
        });
    if (name == "record-table")  // table view
        return drawn([](QPainter& p) {
            page(p, QRectF(1.5, 2.5, 13, 11));
            p.fillRect(QRectF(2, 3, 12, 2.5), kBlue.lighter(150));
            p.setPen(QPen(kInk, 0.8));
            for (qreal y : {5.5, 8.0, 10.5}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
            for (qreal x : {6.0, 10.0}) p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
        });
    if (name == "record-help")  // help index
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
    return {};
}

}  // namespace records

// --- the report editor's pictures: one 32-pixel drawing
namespace pad {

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

}  // namespace pad

// --- the main tool bar's pictures: bundled image files
const char* const kBundled[] = {"new",  "close",  "save",   "dataentry", "partial",
                                "full", "editor", "search", "password",  "help"};

QIcon bundled(std::string_view name) {
    for (const char* b : kBundled) {
        if (name != b) continue;
        QIcon icon;
        for (int size : {16, 24}) icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(b)).arg(size));
        return icon;
    }
    return {};
}

}  // namespace

QIcon toolBar(const char* picture) {
    if (!picture || !*picture) return {};
    const std::string_view name(picture);
    if (name.substr(0, 7) == "record-") return records::drawnFor(name);
    QIcon icon = bundled(name);
    return icon.isNull() ? QIcon(pad::draw(QString::fromLatin1(picture))) : icon;
}

QIcon program() {
    const QIcon app = QApplication::windowIcon();
    if (!app.isNull() && !app.availableSizes().isEmpty()) return app;
    return records::drawn([](QPainter& p) {
        QPainterPath egg;
        egg.moveTo(8, 1);
        egg.cubicTo(13, 1, 14.5, 10, 13, 12.5);
        egg.cubicTo(11.5, 15, 4.5, 15, 3, 12.5);
        egg.cubicTo(1.5, 10, 3, 1, 8, 1);
        p.setPen(QPen(QColor(150, 110, 60), 1));
        p.setBrush(QColor(246, 226, 180));
        p.drawPath(egg);
        p.setPen(QPen(records::kInk, 1.2));
        p.drawLine(QPointF(4, 9), QPointF(6, 7.5));
        p.drawLine(QPointF(6, 7.5), QPointF(8, 9.5));
        p.drawLine(QPointF(8, 9.5), QPointF(10, 7.5));
        p.drawLine(QPointF(10, 7.5), QPointF(12, 9));
    });
}

QIcon bdxPad() {
    static const QIcon icon(pad::draw(QStringLiteral("bdxpad")));
    return icon;
}

}  // namespace brodex::icons
