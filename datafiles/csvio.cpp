#include "datafiles/csvio.h"

#include <QDate>
#include <QHash>

#include "datafiles/filetexts.h"

namespace brodex {

namespace {

// Splits CSV text into records of fields (RFC 4180: quotes, doubled quotes,
// line breaks inside quotes). Returns false on an unterminated quote.
struct CsvRecord {
    int line;
    QStringList fields;
};

bool splitCsv(const QString& text, QList<CsvRecord>& out, int& badLine) {
    CsvRecord rec{1, {}};
    QString field;
    bool quoted = false, wasQuoted = false;
    int line = 1;
    auto endField = [&] {
        rec.fields << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        if (!(rec.fields.size() == 1 && rec.fields[0].isEmpty())) out << rec;
        rec = CsvRecord{line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            quoted = wasQuoted = true;
            field.clear();
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (quoted) {
        badLine = rec.line;
        return false;
    }
    if (!field.isEmpty() || !rec.fields.isEmpty()) endRecord();
    return true;
}

QString csvField(const QString& s) {
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
        s.trimmed() == s) {
        return s;
    }
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

bool readCsv(const QByteArray& utf8, const RecordLayout& layout, RecordArray& rows, CsvError& error) {
    rows = RecordArray(RecordLayout::forDefs(layout.defs()));
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QList<CsvRecord> records;
    int badLine = 0;
    if (!splitCsv(text, records, badLine)) {
        error = {badLine, QString::fromUtf8(filetext::kCsvOpenQuote)};
        return false;
    }
    if (records.isEmpty()) {
        error = {1, QString::fromUtf8(filetext::kCsvNoHeader)};
        return false;
    }
    // Header: field names in any order.
    std::vector<int> column;  // csv column -> layout field
    QHash<QString, int> seen;
    for (const QString& name : records.first().fields) {
        const int f = layout.fieldIndex(name.trimmed().toUpper().toStdString());
        if (f < 0) {
            error = {records.first().line, QString::fromUtf8(filetext::kCsvUnknownField).arg(name)};
            return false;
        }
        if (seen.contains(name.toUpper())) {
            error = {records.first().line, QString::fromUtf8(filetext::kCsvFieldTwice).arg(name)};
            return false;
        }
        seen.insert(name.toUpper(), f);
        column.push_back(f);
    }
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        auto fail = [&](const QString& m) {
            error = {rec.line, m};
            rows.clear();
            return false;
        };
        if (rec.fields.size() != qsizetype(column.size())) {
            return fail(QString::fromUtf8(filetext::kCsvFieldCount).arg(column.size()).arg(rec.fields.size()));
        }
        const uint32_t row = rows.appendBlank();
        for (size_t c = 0; c < column.size(); ++c) {
            const int f = column[c];
            const QString& v = rec.fields[qsizetype(c)];
            const QString fname = QString::fromStdString(layout.defs()[size_t(f)].name);
            if (v.isEmpty()) continue;
            switch (layout.type(f)) {
                case 'N': {
                    bool ok = false;
                    const qlonglong n = v.toLongLong(&ok);
                    if (!ok) return fail(QString::fromUtf8(filetext::kCsvNotNumber).arg(fname, v));
                    if (!rows.setNumber(row, f, n)) {
                        return fail(
                            QString::fromUtf8(filetext::kCsvNumberTooWide).arg(fname).arg(layout.width(f)).arg(v));
                    }
                    break;
                }
                case 'D': {
                    const QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
                    if (!d.isValid()) return fail(QString::fromUtf8(filetext::kCsvNotDate).arg(fname, v));
                    rows.setDate(row, f, d);
                    break;
                }
                default: {
                    rows.setText(row, f, v);
                    QString expected = v;
                    while (expected.endsWith(QLatin1Char(' '))) expected.chop(1);
                    if (rows.text(row, f) != expected) {
                        return fail(
                            QString::fromUtf8(filetext::kCsvTextDoesNotFit).arg(fname).arg(layout.width(f)).arg(v));
                    }
                }
            }
        }
    }
    return true;
}

QByteArray writeCsv(const RecordArray& rows) {
    const RecordLayout& l = rows.layout();
    QStringList header;
    for (const auto& d : l.defs()) header << QString::fromStdString(d.name);
    QString out = header.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (uint32_t r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int f = 0; f < l.fieldCount(); ++f) {
            switch (l.type(f)) {
                case 'N': {
                    const auto raw = rows.raw(r, f);
                    const bool blank = raw.find_first_not_of(' ') == std::string_view::npos;
                    cells << (blank ? QString() : QString::number(rows.number(r, f)));
                    break;
                }
                case 'D': {
                    const QDate d = rows.date(r, f);
                    cells << (d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
                    break;
                }
                default:
                    cells << csvField(rows.text(r, f));
            }
        }
        out += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

}  // namespace brodex
