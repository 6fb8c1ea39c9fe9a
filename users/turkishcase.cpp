#include "users/turkishcase.h"

#include "base/helpers.h"

namespace brodex {

QString turkishUpper(const QString& s) {
    // The two i letters first; everything else by the common rule, which
    // leaves İ and I as they are.
    QString t = s;
    for (QChar& c : t) {
        if (c == QLatin1Char('i'))
            c = QChar(0x0130);
        else if (c == QChar(0x0131))
            c = QLatin1Char('I');
    }
    return t.toUpper();
}

QString plainIUpper(const QString& s) {
    QString t = turkishUpper(s);
    t.replace(QChar(0x0130), QLatin1Char('I'));
    return t;
}

QByteArray storedLogonName(const QString& typed) {
    QByteArray name = toCp1254(turkishUpper(typed)).left(kLogonNameLength);
    while (!name.isEmpty() && name.endsWith(' ')) name.chop(1);
    return name;
}

QString normalisePassword(const QString& typed) { return trimBlanks(turkishUpper(typed)); }

}  // namespace brodex
