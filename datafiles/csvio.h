#pragma once
// CSV form of a data file's records: UTF-8, a header row of field names (any
// order on input), dates as dd/mm/yyyy, numbers as plain digits.

#include <QString>
#include <QStringList>

#include "datafiles/recordarray.h"

namespace brodex {

struct CsvError {
    int line = 0;  // 1-based line of the CSV text; 0 when not tied to a line
    QString message;
};

// Parses CSV text into rows of the given layout. On the first bad row,
// returns false with the error; rows is then left empty.
bool readCsv(const QByteArray& utf8, const RecordLayout& layout, RecordArray& rows, CsvError& error);

// All rows, in their given sequence.
QByteArray writeCsv(const RecordArray& rows);

}  // namespace brodex
