#pragma once
// CSV form of a data file's records: UTF-8 (or Windows-1254 on request), a
// header row of field names (any order on input), dates as dd/mm/yyyy,
// numbers as plain digits. Input is read in pieces: memory stays bounded by
// the records made from it, never by the size of the text.

#include <QString>
#include <QStringList>

#include "datafiles/recordarray.h"

class QIODevice;

namespace brodex {

struct CsvError {
    int line = 0;  // 1-based line of the CSV text; 0 when not tied to a line
    QString message;
};

enum class CsvEncoding { Utf8, Cp1254 };

// Reads CSV text from the device piece by piece and appends one row per
// record to rows (whose layout gives the fields). On the first bad record,
// or bytes that are not text of the encoding, returns false with the error;
// rows then holds what it held before plus the good rows ahead of the bad
// one, so a caller that writes nothing on failure needs no copy.
bool readCsv(QIODevice& in, CsvEncoding encoding, RecordArray& rows, CsvError& error);

// The same on CSV text in memory (UTF-8). rows is replaced by the records
// of the given layout; on failure it is left empty.
bool readCsv(const QByteArray& utf8, const RecordLayout& layout, RecordArray& rows, CsvError& error);

// All rows, in their given sequence, written to the device as they are
// formatted. False when the device refuses a write.
bool writeCsv(const RecordArray& rows, QIODevice& out);
QByteArray writeCsv(const RecordArray& rows);

// A value as it is quoted in an error message: at most 40 characters, a
// longer one cut with "...".
QString csvShown(const QString& value);

// A value as a CSV field: quoted (inner quotes doubled) when it holds a comma,
// a quote, a line end, or blanks at either end.
QString csvField(const QString& value);

}  // namespace brodex
