#include "app/gui/aboutfonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace brodex {

QFont calligraphyFont(int pointSize) {
    static const char* const kFaces[] = {"Lucida Calligraphy", "URW Chancery L",   "Z003",
                                         "TeX Gyre Chorus",    "Liberation Serif", "DejaVu Serif"};
    const QStringList installed = QFontDatabase::families();
    QFont font(QString::fromLatin1(kFaces[0]), pointSize, QFont::Bold);
    for (const char* face : kFaces) {
        const QString family = QString::fromLatin1(face);
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamily(family);
            font.setItalic(family != QLatin1String(kFaces[0]));
            return font;
        }
    }
    font.setItalic(true);
    return font;
}

}  // namespace brodex
