#pragma once
// Upper case and blanks of user names and passwords. One rule for storing
// and for comparing: the Turkish one, i -> İ and ı -> I (Windows-1254 0xDD
// and 0x49), every other letter as usual.

#include <QByteArray>
#include <QString>

#include "base/cp1254text.h"

namespace brodex {

// Width of LOGON_NAME: a longer name is cut to it.
inline constexpr int kLogonNameLength = 20;

// s in capitals by the Turkish rule.
QString turkishUpper(const QString& s);

// The other rule for i, that older installations stored: the dotted capital
// İ read as the plain I, so "KİLİT" and "KILIT" are the same word.
QString plainIUpper(const QString& s);

// A user name as it is stored and compared: upper-cased, in Windows-1254,
// cut to kLogonNameLength bytes, trailing blanks removed (leading blanks stay).
QByteArray storedLogonName(const QString& typed);

// The password normalisation: upper-cased, leading and trailing blanks
// removed (as Unicode text; the hash takes it in Windows-1254).
QString normalisePassword(const QString& typed);

}  // namespace brodex
