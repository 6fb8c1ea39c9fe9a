// The CSV reader on its own: input read in pieces, encodings, messages.
#include "datafiles/csvio.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "datafiles/datafilestruct.h"

using namespace brodex;

namespace {

struct Read {
    bool ok = false;
    RecordArray rows;
    CsvError error;
};

Read readBytes(const QByteArray& bytes, CsvEncoding encoding = CsvEncoding::Utf8, RecordArray start = {}) {
    Read r;
    r.rows = start.isNull() ? RecordArray(RecordLayout::forDefs(COMDATAFILESTRUCT())) : start;
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    r.ok = readCsv(in, encoding, r.rows, r.error);
    return r;
}

int field(const RecordArray& rows, const char* name) { return rows.layout().fieldIndex(name); }

}  // namespace

// The reader takes its input 64 KiB at a time: a letter of two bytes, a
// doubled quote and a CR LF must read the same wherever a piece ends.
TEST(CsvReader, SequencesAcrossPieceEndsReadTheSame) {
    const QByteArray header = "FARM,EGGSET\r\n";
    const QByteArray record = "\"Ş\"\"İ\",12\r\n";  // Ş, doubled quote, İ, CR LF
    for (int shift = -8; shift <= 2; ++shift) {
        // Blank lines are skipped: they move the record across the piece end.
        const qsizetype pad = 64 * 1024 + shift - header.size();
        const QByteArray bytes =
            header + QByteArray(pad / 2, '\r').replace("\r", "\r\n") + QByteArray(pad % 2, ' ') + record + "ÇÖ,3\n";
        const Read r = readBytes(bytes);
        ASSERT_TRUE(r.ok) << shift << ": " << r.error.message.toStdString();
        ASSERT_EQ(r.rows.rowCount(), 2u) << shift;
        EXPECT_EQ(r.rows.text(0, field(r.rows, "FARM")), QString::fromUtf8("Ş\"İ")) << shift;
        EXPECT_EQ(r.rows.number(0, field(r.rows, "EGGSET")), 12) << shift;
        EXPECT_EQ(r.rows.text(1, field(r.rows, "FARM")), QString::fromUtf8("ÇÖ")) << shift;
    }
}

TEST(CsvReader, RowsAreAppendedAfterTheGivenOnes) {
    RecordArray start(RecordLayout::forDefs(COMDATAFILESTRUCT()));
    start.appendBlank();
    start.setText(0, field(start, "FARM"), QStringLiteral("ESKİ"));
    const Read r = readBytes("FARM\nYENİ\n", CsvEncoding::Utf8, start);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rows.rowCount(), 2u);
    EXPECT_EQ(r.rows.text(0, field(r.rows, "FARM")), QStringLiteral("ESKİ"));
    EXPECT_EQ(r.rows.text(1, field(r.rows, "FARM")), QStringLiteral("YENİ"));
    EXPECT_EQ(start.rowCount(), 1u);  // the caller's array is its own
}

TEST(CsvReader, EncodingsAndLineEnds) {
    // "ÇİFTLİK" in Windows-1254, then the same in UTF-8 with a byte order mark.
    const QByteArray cp1254 =
        "FARM,EGGSET\n\xC7\xDD"
        "FTL\xDD"
        "K,5\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        CsvEncoding encoding;
        int line;            // 0: read without error
        const char* expect;  // part of the message
    } const cases[] = {
        {"utf-8 with BOM",
         "\xEF\xBB\xBF"
         "FARM,EGGSET\nÇİFTLİK,5\n",
         CsvEncoding::Utf8, 0, ""},
        {"cp1254 as told", cp1254, CsvEncoding::Cp1254, 0, ""},
        {"cp1254 read as utf-8", cp1254, CsvEncoding::Utf8, 2, "0xC7 baytı UTF-8 değil"},
        {"cut sequence at the end", "FARM\nA\xC5", CsvEncoding::Utf8, 2, "0xC5 baytı UTF-8 değil"},
        {"overlong form", "FARM\n\xC0\xAF\n", CsvEncoding::Utf8, 2, "0xC0 baytı UTF-8 değil"},
        {"utf-16 LE with BOM",
         QByteArray("\xFF\xFE"
                    "F\0A\0R\0M\0\n\0",
                    12),
         CsvEncoding::Utf8, 1, "UTF-16"},
        {"utf-16 BE without BOM", QByteArray("\0F\0A\0R\0M\0\n\0A\0\n", 14), CsvEncoding::Utf8, 1, "UTF-16"},
        {"utf-16 read as cp1254",
         QByteArray("\xFF\xFE"
                    "F\0A\0R\0M\0\n\0",
                    12),
         CsvEncoding::Cp1254, 1, "UTF-16"},
        {"NUL byte", QByteArray("FARM,EGGSET\nA,1\nB\0,2\n", 21), CsvEncoding::Utf8, 3, "metin dosyası değil"},
        {"CR only", "FARM,EGGSET\rA,1\rB,2\r", CsvEncoding::Utf8, 1, "yalnız CR"},
        {"CR LF", "FARM,EGGSET\r\nA,1\r\nB,2\r\n", CsvEncoding::Utf8, 0, ""},
        {"CR inside quotes", "FARM,EGGSET\r\n\"A\rB\",1\r\n", CsvEncoding::Utf8, 0, ""},
        {"empty", "", CsvEncoding::Utf8, 1, "başlık satırı yok"},
    };
    for (const Case& c : cases) {
        const Read r = readBytes(c.bytes, c.encoding);
        EXPECT_EQ(r.ok, c.line == 0) << c.name << ": " << r.error.message.toStdString();
        if (c.line == 0) {
            EXPECT_GE(r.rows.rowCount(), 1u) << c.name;
            if (c.bytes.contains("FTL")) {
                EXPECT_EQ(r.rows.text(0, 0), QStringLiteral("ÇİFTLİK")) << c.name;
            }
        } else {
            EXPECT_EQ(r.error.line, c.line) << c.name;
            EXPECT_TRUE(r.error.message.contains(QString::fromUtf8(c.expect)))
                << c.name << ": " << r.error.message.toStdString();
        }
    }
}

TEST(CsvReader, ABadValueIsQuotedCutToFortyCharacters) {
    const QString longValue = QString(38, QLatin1Char('x')) + QStringLiteral("ŞĞÜİÖÇ") + QString(100, QLatin1Char('y'));
    struct Case {
        QString header, value;
    } const cases[] = {{QStringLiteral("EGGSET"), longValue},
                       {QStringLiteral("HDATE"), longValue},
                       {QStringLiteral("FARM"), longValue},
                       {longValue, QStringLiteral("1")}};
    const QString shown = QString(38, QLatin1Char('x')) + QStringLiteral("ŞĞ...");
    for (const Case& c : cases) {
        const Read r = readBytes((c.header + QLatin1Char('\n') + c.value + QLatin1Char('\n')).toUtf8());
        ASSERT_FALSE(r.ok);
        EXPECT_TRUE(r.error.message.contains(QLatin1Char('"') + shown + QLatin1Char('"')))
            << r.error.message.toStdString();
        EXPECT_FALSE(r.error.message.contains(QStringLiteral("Ü"))) << r.error.message.toStdString();
    }
    EXPECT_EQ(csvShown(QStringLiteral("kısa")), QStringLiteral("kısa"));
    // A letter outside the basic plane is never cut in half.
    const QString wide = QString(39, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
    EXPECT_EQ(csvShown(wide), QString(39, QLatin1Char('a')) + QStringLiteral("..."));
}
