#pragma once
// Windows-1254 bytes and Qt text: the one conversion every floor above the
// table driver uses.

#include <QByteArray>
#include <QString>

namespace brodex {

// Windows-1254 bytes of a text (letters outside it become '?').
QByteArray toCp1254(const QString& s);
QString fromCp1254(const QByteArray& bytes);

}  // namespace brodex
