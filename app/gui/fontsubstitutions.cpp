#include "app/gui/fontsubstitutions.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace brodex {

void installFontSubstitutions() {
    struct Twin {
        const char* family;
        const char* twin;
    };
    static constexpr Twin kTwins[] = {
        {"Arial", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"MS Shell Dlg", "Liberation Sans"},
        {"MS Shell Dlg 2", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    };
    const QStringList installed = QFontDatabase::families();
    for (const Twin& t : kTwins) {
        const QString family = QString::fromLatin1(t.family);
        if (installed.contains(family, Qt::CaseInsensitive)) continue;
        QFont::insertSubstitution(family, QString::fromLatin1(t.twin));
    }
}

}  // namespace brodex
