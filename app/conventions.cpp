#include "app/conventions.h"

namespace brodex {

Conventions& conventions() {
    static Conventions c;
    return c;
}

QLocale dataLocale() { return QLocale(QLocale::English, QLocale::UnitedKingdom); }

QLocale turkishLocale() { return QLocale(QLocale::Turkish, QLocale::Turkey); }

void setProcessConventions() {
    QLocale::setDefault(dataLocale());
    conventions() = Conventions();
}

}  // namespace brodex
