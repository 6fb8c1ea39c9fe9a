#include "users/turkishcase.h"

#include "base/helpers.h"
#include "xbase/cp1254.h"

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

QByteArray toCp1254(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    const std::string bytes = xbase::cp1254::fromUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString fromCp1254(const QByteArray& bytes) {
    const std::string utf8 = xbase::cp1254::toUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QByteArray storedLogonName(const QString& typed) {
    QByteArray name = toCp1254(turkishUpper(typed)).left(kLogonNameLength);
    while (!name.isEmpty() && name.endsWith(' ')) name.chop(1);
    return name;
}

QString normalisePassword(const QString& typed) { return trimBlanks(turkishUpper(typed)); }

}  // namespace brodex
