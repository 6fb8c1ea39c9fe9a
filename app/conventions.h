#pragma once
// Process-wide data conventions, fixed once at start-up: dates dd/mm/yyyy
// with four-digit years, "." as decimal point, "," between thousands, a
// 24-hour clock, tables opened exclusively with the DBFCDX driver, table text
// in Windows-1254 (the one codec of xbase/cp1254.h, no OEM conversion).

#include <QLocale>
#include <QString>

namespace brodex {

inline constexpr const char* kDateFormat = "dd/MM/yyyy";
inline constexpr const char* kTimeFormat = "HH:mm:ss";
inline constexpr char kDecimalPoint = '.';
inline constexpr char kThousandsSeparator = ',';
inline constexpr int kDefaultDecimals = 2;  // numbers shown without an explicit format
inline constexpr const char* kTableDriver = "DBFCDX";
inline constexpr const char* kInstanceName = "Brodex-Tr";

struct Conventions {
    QString defaultTableFolder;  // where tables are opened and created by default
    QString searchPath;          // PATH, then the program folder
    bool exclusiveOpen = true;
    QString tableDriver = QString::fromLatin1(kTableDriver);
};

Conventions& conventions();

// The locale with the data conventions: day/month/four-digit year, "." and ",",
// 24-hour time. Names of months and days, and upper-casing of Turkish text,
// need turkishLocale() instead.
QLocale dataLocale();
QLocale turkishLocale();

// Makes dataLocale() the default locale and resets conventions().
void setProcessConventions();

}  // namespace brodex
