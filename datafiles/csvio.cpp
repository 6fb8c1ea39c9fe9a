#include "datafiles/csvio.h"

#include <QBuffer>
#include <QDate>
#include <QIODevice>
#include <algorithm>
#include <functional>

#include "datafiles/csvtexts.h"
#include "xbase/cp1254.h"

namespace brodex {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr qint64 kPiece = 64 * 1024;

// Splits CSV text, given in pieces, into records of fields (RFC 4180:
// quotes, doubled quotes, line breaks inside quotes). Unquoted fields are
// trimmed; blank lines are skipped. A line break is LF or CR LF; a CR alone
// outside quotes is refused (the whole file would read as one line).
class CsvSplitter {
public:
    // Called with the line a record starts on and its fields; false stops.
    using Sink = std::function<bool(int line, const QStringList& fields)>;
    explicit CsvSplitter(Sink sink) : m_sink(std::move(sink)) {}

    bool feed(QStringView piece) {
        for (const QChar c : piece) {
            if (m_pendingCr) {
                m_pendingCr = false;
                if (c != u'\n') return fail(m_line, text(csvtext::kCrOnly));
            }
            if (m_quoteInQuotes) {
                m_quoteInQuotes = false;
                if (c == u'"') {
                    m_field += c;
                    continue;
                }
                m_quoted = false;  // the quote closed the field; c is read outside quotes
            }
            if (m_quoted) {
                if (c == u'"') {
                    m_quoteInQuotes = true;
                } else {
                    if (c == u'\n') ++m_line;
                    m_field += c;
                }
            } else if (c == u'"' && m_field.trimmed().isEmpty()) {
                m_quoted = m_wasQuoted = true;
                m_field.clear();
            } else if (c == u',') {
                endField();
            } else if (c == u'\n') {
                ++m_line;
                if (!endRecord()) return false;
            } else if (c == u'\r') {
                m_pendingCr = true;
            } else {
                m_field += c;
            }
        }
        return true;
    }

    bool finish() {
        if (m_quoted && !m_quoteInQuotes) return fail(m_recordLine, text(csvtext::kUnclosedQuote));
        m_quoted = m_quoteInQuotes = false;
        if (!m_field.isEmpty() || !m_fields.isEmpty()) return endRecord();
        return true;
    }

    int line() const { return m_line; }
    // The error that stopped the splitter itself (not one of the sink).
    const CsvError& error() const { return m_error; }

private:
    bool fail(int line, const QString& message) {
        m_error = {line, message};
        return false;
    }
    void endField() {
        m_fields << (m_wasQuoted ? m_field : m_field.trimmed());
        m_field.clear();
        m_wasQuoted = false;
    }
    bool endRecord() {
        endField();
        bool go = true;
        if (!(m_fields.size() == 1 && m_fields[0].isEmpty())) go = m_sink(m_recordLine, m_fields);
        m_fields.clear();
        m_recordLine = m_line;
        return go;
    }

    Sink m_sink;
    CsvError m_error;
    QStringList m_fields;
    QString m_field;
    bool m_quoted = false, m_wasQuoted = false, m_quoteInQuotes = false, m_pendingCr = false;
    int m_line = 1, m_recordLine = 1;
};

// Decodes UTF-8 given in pieces. decode() turns the complete sequences of
// pending into text and keeps an unfinished one at the end for the next
// piece; at the first byte that is not UTF-8 (or a NUL byte) it stops with
// the text ahead of it and returns false.
class Utf8Decoder {
public:
    bool decode(QByteArray& pending, bool last, QString& out) {
        out.clear();
        out.reserve(pending.size());
        const auto* p = reinterpret_cast<const unsigned char*>(pending.constData());
        const qsizetype n = pending.size();
        qsizetype i = 0;
        bool ok = true;
        while (i < n) {
            const unsigned char b = p[i];
            if (b != 0 && b < 0x80) {
                out += QChar(char16_t(b));
                ++i;
                continue;
            }
            int len = 0;
            char32_t cp = 0, least = 0;
            if ((b & 0xE0) == 0xC0) {
                len = 2, cp = b & 0x1F, least = 0x80;
            } else if ((b & 0xF0) == 0xE0) {
                len = 3, cp = b & 0x0F, least = 0x800;
            } else if ((b & 0xF8) == 0xF0) {
                len = 4, cp = b & 0x07, least = 0x10000;
            }
            bool good = len > 0;
            const qsizetype have = std::min<qsizetype>(len, n - i);
            for (qsizetype k = 1; good && k < have; ++k) {
                if ((p[i + k] & 0xC0) != 0x80) good = false;
                cp = (cp << 6) | (p[i + k] & 0x3F);
            }
            if (good && have < len) {
                if (!last) break;  // the rest comes with the next piece
                good = false;
            }
            if (good && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
            if (!good) {
                m_bad = b;
                ok = false;
                break;
            }
            if (cp > 0xFFFF) {
                out += QChar(QChar::highSurrogate(cp));
                out += QChar(QChar::lowSurrogate(cp));
            } else {
                out += QChar(char16_t(cp));
            }
            i += len;
        }
        pending.remove(0, i);
        return ok;
    }
    unsigned char badByte() const { return m_bad; }

private:
    unsigned char m_bad = 0;
};

// UTF-16 text: a byte order mark, or NUL bytes in every other place of the first bytes.
bool looksUtf16(const QByteArray& first) {
    if (first.startsWith("\xFF\xFE") || first.startsWith("\xFE\xFF")) return true;
    const qsizetype n = std::min<qsizetype>(first.size(), 512);
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (first[i] == '\0') ++((i % 2) ? odd : even);
    }
    return n >= 4 && (even * 4 >= n || odd * 4 >= n);
}

// Turns the records of the splitter into rows: the first gives the columns.
class RowMaker {
public:
    explicit RowMaker(RecordArray& rows) : m_rows(rows), m_layout(rows.layout()) {}

    bool take(int line, const QStringList& fields) {
        m_line = line;
        if (!m_haveHeader) return header(fields);
        return record(fields);
    }
    bool sawHeader() const { return m_haveHeader; }
    const CsvError& error() const { return m_error; }

private:
    bool fail(const QString& message) {
        m_error = {m_line, message};
        return false;
    }

    bool header(const QStringList& fields) {
        m_haveHeader = true;
        for (const QString& name : fields) {
            const int f = m_layout.fieldIndex(name.trimmed().toUpper().toStdString());
            if (f < 0) return fail(text(csvtext::kUnknownField).arg(csvShown(name)));
            if (std::find(m_column.begin(), m_column.end(), f) != m_column.end()) {
                return fail(text(csvtext::kFieldTwice).arg(csvShown(name)));
            }
            m_column.push_back(f);
        }
        return true;
    }

    bool record(const QStringList& fields) {
        if (fields.size() != qsizetype(m_column.size())) {
            return fail(text(csvtext::kFieldCount).arg(m_column.size()).arg(fields.size()));
        }
        const uint32_t row = m_rows.appendBlank();
        for (size_t c = 0; c < m_column.size(); ++c) {
            const int f = m_column[c];
            const QString& v = fields[qsizetype(c)];
            if (v.isEmpty()) continue;
            const QString fname = QString::fromStdString(m_layout.defs()[size_t(f)].name);
            switch (m_layout.type(f)) {
                case 'N': {
                    bool ok = false;
                    const qlonglong n = v.toLongLong(&ok);
                    if (!ok) return fail(text(csvtext::kNotNumber).arg(fname, csvShown(v)));
                    if (!m_rows.setNumber(row, f, n)) {
                        return fail(text(csvtext::kNumberTooWide).arg(fname).arg(m_layout.width(f)).arg(csvShown(v)));
                    }
                    break;
                }
                case 'D': {
                    const QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
                    if (!d.isValid()) return fail(text(csvtext::kNotDate).arg(fname, csvShown(v)));
                    m_rows.setDate(row, f, d);
                    break;
                }
                default: {
                    m_rows.setText(row, f, v);
                    QString expected = v;
                    while (expected.endsWith(QLatin1Char(' '))) expected.chop(1);
                    if (m_rows.text(row, f) != expected) {
                        return fail(text(csvtext::kTextDoesNotFit).arg(fname).arg(m_layout.width(f)).arg(csvShown(v)));
                    }
                }
            }
        }
        return true;
    }

    RecordArray& m_rows;
    const RecordLayout& m_layout;
    std::vector<int> m_column;  // csv column -> layout field
    bool m_haveHeader = false;
    int m_line = 0;
    CsvError m_error;
};

}  // namespace

QString csvField(const QString& s) {
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
        !s.contains(QLatin1Char('\r')) && s.trimmed() == s) {
        return s;
    }
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString csvShown(const QString& value) {
    constexpr qsizetype kMost = 40;
    if (value.size() <= kMost) return value;
    qsizetype cut = kMost;
    if (value.at(cut - 1).isHighSurrogate()) --cut;  // never half a letter
    return value.left(cut) + text(csvtext::kCut);
}

bool readCsv(QIODevice& in, CsvEncoding encoding, RecordArray& rows, CsvError& error) {
    RowMaker maker(rows);
    CsvSplitter splitter([&](int line, const QStringList& fields) { return maker.take(line, fields); });
    auto stopped = [&] {
        error = maker.error().message.isEmpty() ? splitter.error() : maker.error();
        return false;
    };
    Utf8Decoder utf8;
    QByteArray pending;
    QString piece;
    bool first = true, started = false;
    for (;;) {
        const QByteArray bytes = in.read(kPiece);
        const bool last = bytes.isEmpty();
        if (last && !in.atEnd()) {
            error = {splitter.line(), text(csvtext::kReadFailed).arg(in.errorString())};
            return false;
        }
        if (first && !last) {
            first = false;
            if (looksUtf16(bytes)) {
                error = {1, text(csvtext::kUtf16)};
                return false;
            }
        }
        pending += bytes;
        bool good = true;
        unsigned char bad = 0;
        if (encoding == CsvEncoding::Utf8) {
            good = utf8.decode(pending, last, piece);
            bad = utf8.badByte();
        } else {
            piece.clear();
            piece.reserve(pending.size());
            qsizetype i = 0;
            for (; i < pending.size() && pending[i] != '\0'; ++i) {
                piece += QChar(char16_t(xbase::cp1254::toUnicode(static_cast<unsigned char>(pending[i]))));
            }
            good = i == pending.size();
            pending.remove(0, i);
        }
        if (!started && !piece.isEmpty()) {
            started = true;
            if (piece.startsWith(QChar(0xFEFF))) piece.remove(0, 1);
        }
        if (!splitter.feed(piece)) return stopped();
        if (!good) {
            const QString hex = QString::number(bad, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            error = {splitter.line(), bad == 0 ? text(csvtext::kNulByte) : text(csvtext::kNotUtf8).arg(hex)};
            return false;
        }
        if (last) break;
    }
    if (!splitter.finish()) return stopped();
    if (!maker.sawHeader()) {
        error = {1, text(csvtext::kNoHeader)};
        return false;
    }
    return true;
}

bool readCsv(const QByteArray& utf8, const RecordLayout& layout, RecordArray& rows, CsvError& error) {
    rows = RecordArray(RecordLayout::forDefs(layout.defs()));
    QByteArray copy = utf8;  // shared, not copied
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    if (readCsv(in, CsvEncoding::Utf8, rows, error)) return true;
    rows.clear();
    return false;
}

bool writeCsv(const RecordArray& rows, QIODevice& out) {
    const RecordLayout& l = rows.layout();
    QStringList header;
    for (const auto& d : l.defs()) header << QString::fromStdString(d.name);
    QString line = header.join(QLatin1Char(',')) + QLatin1Char('\n');
    QByteArray buffer = line.toUtf8();
    for (uint32_t r = 0; r < rows.rowCount(); ++r) {
        line.clear();
        for (int f = 0; f < l.fieldCount(); ++f) {
            if (f > 0) line += QLatin1Char(',');
            switch (l.type(f)) {
                case 'N': {
                    const auto raw = rows.raw(r, f);
                    const bool blank = raw.find_first_not_of(' ') == std::string_view::npos;
                    if (!blank) line += QString::number(rows.number(r, f));
                    break;
                }
                case 'D': {
                    const QDate d = rows.date(r, f);
                    if (d.isValid()) line += d.toString(QStringLiteral("dd/MM/yyyy"));
                    break;
                }
                default:
                    line += csvField(rows.text(r, f));
            }
        }
        line += QLatin1Char('\n');
        buffer += line.toUtf8();
        if (buffer.size() >= kPiece) {
            if (out.write(buffer) != buffer.size()) return false;
            buffer.clear();
        }
    }
    return out.write(buffer) == buffer.size();
}

QByteArray writeCsv(const RecordArray& rows) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    writeCsv(rows, out);
    return bytes;
}

}  // namespace brodex
