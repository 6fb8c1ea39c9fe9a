#pragma once
// Data shared by the test programs: golden reports and the demo records.

#include <QFile>
#include <QString>

#include "datafiles/csvio.h"
#include "datafiles/datafilestruct.h"

namespace brodex::testdata {

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A report of tests/golden/, byte for byte.
inline QByteArray golden(const char* name) {
    return readBytes(QStringLiteral(BRODEX_SOURCE_DIR "/tests/golden/") + QLatin1String(name));
}

// The records of a demo CSV source (resources/demo/) in the layout of kind; empty on a bad file.
inline RecordArray demoRows(const char* csv, const QString& kind) {
    RecordArray rows(RecordLayout::forDefs(structForKind(kind)));
    CsvError error;
    const QByteArray bytes = readBytes(QStringLiteral(BRODEX_SOURCE_DIR "/resources/demo/") + QLatin1String(csv));
    if (!readCsv(bytes, rows.layout(), rows, error)) rows.clear();
    return rows;
}

}  // namespace brodex::testdata
