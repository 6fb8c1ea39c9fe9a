#include "base/cp1254text.h"

#include "xbase/cp1254.h"

namespace brodex {

QByteArray toCp1254(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    const std::string bytes = xbase::cp1254::fromUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString fromCp1254(const QByteArray& bytes) {
    const std::string utf8 = xbase::cp1254::toUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

}  // namespace brodex
