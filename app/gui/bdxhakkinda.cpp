#include "app/gui/bdxhakkinda.h"

#include <QLabel>
#include <QPushButton>

#include "app/apptexts.h"
#include "app/gui/aboutfonts.h"
#include "base/gui/dialogunits.h"
#include "users/gui/passwordfields.h"

namespace brodex {

BDXHAKKINDA::BDXHAKKINDA(QWidget* owner, const AboutCredits& credits) : QDialog(owner) {
    setObjectName(QStringLiteral("BDXHAKKINDA"));
    setWindowTitle(QString::fromUtf8(texts::kAboutCaption));
    setWindowIcon(programIcon());
    setModal(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    const DialogUnits du(font());
    setFixedSize(du.x(189), du.y(120));

    auto text = [&](const QString& s, const QRect& r, const QFont& f, const char* name) {
        auto* label = new QLabel(s, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(r);
        label->setFont(f);
        // A credit line longer than its place grows about its middle, within
        // the box, rather than being cut.
        const int need = QFontMetrics(f).horizontalAdvance(s) + 4;
        if (need > r.width()) {
            const int w = qMin(need, width() - 8);
            label->setGeometry(qBound(4, r.center().x() - w / 2, width() - 4 - w), r.y(), w, r.height());
        }
        return label;
    };
    QFont nameFont(QStringLiteral("Arial"), 14, QFont::Bold);
    nameFont.setUnderline(true);
    text(QString::fromUtf8(texts::kProgramName), du.rect(67, 5, 62, 15), nameFont, "NAME");
    text(QString::fromUtf8(texts::kAboutTitle), du.rect(15, 24, 159, 15), calligraphyFont(16), "TITLE")
        ->setStyleSheet(QStringLiteral("color: black;"));
    text(credits.author, du.rect(58, 45, 72, 9), QFont(QStringLiteral("MS Sans Serif"), 8), "AUTHOR");
    text(credits.faculty, du.rect(42, 54, 110, 9), font(), "FACULTY");
    text(credits.department, du.rect(60, 63, 60, 9), QFont(QStringLiteral("MS Sans Serif"), 10, QFont::Bold),
         "DEPARTMENT");
    text(credits.yearPlace, du.rect(72, 90, 46, 10), font(), "YEARPLACE");

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ICON"));
    icon->setGeometry(du.rect(5, 95, 20, 20));
    icon->setAlignment(Qt::AlignCenter);
    const int side = qMin(icon->width(), icon->height());
    icon->setPixmap(programIcon().pixmap(side, side));

    auto* ok = new QPushButton(QString::fromUtf8(texts::kButtonOk), this);
    ok->setObjectName(QStringLiteral("TAMAM"));
    ok->setGeometry(du.rect(150, 102, 35, 13));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace brodex
