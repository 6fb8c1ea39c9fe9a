#include "users/gui/passwordfields.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>

#include "users/turkishcase.h"

static void initUserResources() { Q_INIT_RESOURCE(brodex); }

namespace brodex {

void makeCapitalPasswordField(QLineEdit* field) {
    field->setEchoMode(QLineEdit::Password);
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const QString upper = turkishUpper(text);
        if (upper == text) return;
        const int cursor = field->cursorPosition() + int(upper.size() - text.size());
        field->setText(upper);
        field->setCursorPosition(cursor);
    });
}

QPixmap padlockPicture(bool open, const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    // The shackle: a thick arc over the body, lifted and swung aside when open.
    const QRectF body(w * 0.18, h * 0.45, w * 0.64, h * 0.5);
    QPen shackle(QColor(0x70, 0x70, 0x78), qMax<qreal>(2.0, w * 0.11), Qt::SolidLine, Qt::FlatCap);
    p.setPen(shackle);
    const qreal sw = w * 0.42, sh = h * 0.5;
    QRectF arc(w * 0.29, h * 0.06, sw, sh);
    QPainterPath path;
    if (open) {
        arc.translate(w * 0.2, -h * 0.04);
        path.moveTo(arc.left(), arc.center().y() + h * 0.02);
        path.arcTo(arc, 180, -180);
        path.lineTo(arc.right(), body.top());
    } else {
        path.moveTo(arc.left(), body.top());
        path.lineTo(arc.left(), arc.center().y());
        path.arcTo(arc, 180, -180);
        path.lineTo(arc.right(), body.top());
    }
    p.drawPath(path);
    // The body: gold when locked, green when open, with a keyhole.
    p.setPen(QPen(QColor(0x40, 0x30, 0x10), 1));
    p.setBrush(open ? QColor(0x4c, 0xaf, 0x50) : QColor(0xd4, 0xa0, 0x17));
    p.drawRoundedRect(body, w * 0.06, w * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    const QPointF c(body.center().x(), body.top() + body.height() * 0.42);
    p.drawEllipse(c, w * 0.07, w * 0.07);
    p.drawRect(QRectF(c.x() - w * 0.03, c.y(), w * 0.06, body.height() * 0.32));
    return pixmap;
}

QString fitLabelText(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    int blanks = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            ++blanks;
            continue;
        }
        if (blanks >= 2 && !line.isEmpty()) {
            lines << line;
            line.clear();
        } else if (blanks > 0) {
            line += QString(blanks, QLatin1Char(' '));
        }
        blanks = 0;
        line += c;
    }
    lines << line;
    for (QString& l : lines) {
        auto shown = [&metrics](QString t) { return metrics.horizontalAdvance(t.remove(QLatin1Char('&'))); };
        while (shown(l) > width) {
            // The longest run of dots gives one up; a run of one stays.
            int best = -1, bestLength = 1;
            for (int i = 0; i < l.size();) {
                int j = i;
                while (j < l.size() && l.at(j) == QLatin1Char('.')) ++j;
                if (j - i > bestLength) {
                    best = i;
                    bestLength = j - i;
                }
                i = j > i ? j : i + 1;
            }
            if (best < 0) break;
            l.remove(best, 1);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QIcon programIcon() {
    initUserResources();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icons/brodex-%1.png").arg(size));
    return icon;
}

}  // namespace brodex
