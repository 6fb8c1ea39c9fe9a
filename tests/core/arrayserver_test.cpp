#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cstring>
#include <random>

#include "datafiles/barrayserver.h"

using namespace brodex;

namespace {

// Rows of the general layout with the given farm names and hatch dates ("" = empty).
RecordArray rows(std::initializer_list<std::pair<const char*, const char*>> farmsAndDates) {
    RecordArray a(RecordLayout::forDefs(COMDATAFILESTRUCT()));
    const int farm = a.layout().fieldIndex("FARM");
    const int hdate = a.layout().fieldIndex("HDATE");
    for (const auto& [name, date] : farmsAndDates) {
        const uint32_t r = a.appendBlank();
        a.setText(r, farm, QString::fromUtf8(name));
        a.setRaw(r, hdate, date);
    }
    return a;
}

QStringList walk(BARRAYSERVER& s) {
    QStringList out;
    for (s.GOTOP(); !s.atEof(); s.SKIP()) out << s.FIELDGET(QStringLiteral("FARM")).toString();
    return out;
}

std::unique_ptr<BARRAYSERVER> ordered(RecordArray a) {
    auto s = std::make_unique<BARRAYSERVER>(COMDATAFILESTRUCT(), std::move(a));
    EXPECT_TRUE(s->CREATEORDER(QStringLiteral("DToS(HDATE)")));
    return s;
}

}  // namespace

TEST(ArrayServer, EmptyServerIsUsableAndAtEnd) {
    auto s = ordered(RecordArray(RecordLayout::forDefs(COMDATAFILESTRUCT())));
    EXPECT_FALSE(s->STATUS().has_value());
    EXPECT_TRUE(s->atEof());
    EXPECT_EQ(s->LASTREC(), 0u);
    EXPECT_FALSE(s->GOTO(1));
    EXPECT_FALSE(s->DELETE());
}

TEST(ArrayServer, HatchDateOrderWithEmptyDatesFirstAndTiesInGivenSequence) {
    auto s = ordered(rows({{"C", "20040320"}, {"A1", "20040315"}, {"E", ""}, {"A2", "20040315"}, {"Ç", "20030101"}}));
    EXPECT_EQ(walk(*s), (QStringList{"E", "Ç", "A1", "A2", "C"}));
    // Record numbers are positions in the given rows.
    s->GOTOP();
    EXPECT_EQ(s->RECNO(), 3u);
    EXPECT_TRUE(s->GOTO(5));
    EXPECT_EQ(s->FIELDGET(QStringLiteral("FARM")).toString(), QStringLiteral("Ç"));
    EXPECT_FALSE(s->GOTO(6));
    s->GOBOTTOM();
    EXPECT_EQ(s->RECNO(), 1u);
    s->SKIP();
    EXPECT_TRUE(s->atEof());
    EXPECT_EQ(s->RECNO(), 6u);
}

TEST(ArrayServer, AppendedRowTakesItsPlaceAndEditedDateMoves) {
    auto s = ordered(rows({{"B", "20040320"}, {"A", "20040315"}}));
    ASSERT_TRUE(s->APPEND());
    EXPECT_EQ(s->RECNO(), 3u);
    EXPECT_EQ(s->position(), 0u);  // empty hatch date sorts first
    ASSERT_TRUE(s->FIELDPUT(QStringLiteral("FARM"), QStringLiteral("N")));
    ASSERT_TRUE(s->FIELDPUT(QStringLiteral("HDATE"), QDate(2004, 3, 16)));
    EXPECT_EQ(s->RECNO(), 3u);  // the cursor stays on the edited record
    EXPECT_EQ(walk(*s), (QStringList{"A", "N", "B"}));
    // DATA keeps the sequence of the rows.
    const RecordArray& d = s->DATA();
    ASSERT_EQ(d.rowCount(), 3u);
    EXPECT_EQ(d.text(2, 0), QStringLiteral("N"));
    EXPECT_EQ(d.date(2, d.layout().fieldIndex("HDATE")), QDate(2004, 3, 16));
}

TEST(ArrayServer, FieldWritesAreTypedAndBounded) {
    auto s = ordered(rows({{"A", "20040315"}}));
    s->GOTOP();
    EXPECT_TRUE(s->FIELDPUT(QStringLiteral("EGGSET"), 12345678));
    EXPECT_FALSE(s->FIELDPUT(QStringLiteral("EGGSET"), 123456789));  // wider than 8
    EXPECT_EQ(s->FIELDGET(QStringLiteral("EGGSET")).toLongLong(), 12345678);
    EXPECT_TRUE(s->FIELDPUT(QStringLiteral("FARM"), QStringLiteral("ÇİFTLİK ŞÜĞÖ ıiIİ uzun ad")));
    EXPECT_EQ(s->FIELDGET(QStringLiteral("FARM")).toString(), QStringLiteral("ÇİFTLİK ŞÜĞÖ ıi"));  // cut at 15
    EXPECT_TRUE(s->FIELDPUT(QStringLiteral("HDATE"), QDate()));
    EXPECT_FALSE(s->FIELDGET(QStringLiteral("HDATE")).toDate().isValid());
}

TEST(ArrayServer, DeleteAndPackKeepTheRestInOrder) {
    auto s = ordered(rows({{"C", "20040320"}, {"A", "20040315"}, {"B", "20040316"}}));
    ASSERT_TRUE(s->GOTO(3));  // B
    ASSERT_TRUE(s->DELETE());
    EXPECT_TRUE(s->DELETED());
    ASSERT_TRUE(s->PACK());
    EXPECT_EQ(s->LASTREC(), 2u);
    EXPECT_EQ(s->FIELDGET(QStringLiteral("FARM")).toString(), QStringLiteral("C"));  // the next in order
    EXPECT_EQ(walk(*s), (QStringList{"A", "C"}));
    EXPECT_EQ(s->DATA().text(0, 0), QStringLiteral("C"));
    EXPECT_EQ(s->DATA().text(1, 0), QStringLiteral("A"));
    // Deleting the last record leaves the cursor at end of file.
    s->GOBOTTOM();
    s->DELETE();
    s->PACK();
    EXPECT_TRUE(s->atEof());
    EXPECT_EQ(walk(*s), (QStringList{"A"}));
}

TEST(ArrayServer, ChangeNoticesCarryTheirCodes) {
    auto s = ordered(rows({{"A", "20040315"}, {"B", "20040316"}}));
    QSignalSpy spy(s.get(), &BARRAYSERVER::notice);
    auto codes = [&] {
        QList<int> out;
        for (const auto& args : spy) out << args.at(0).toInt();
        spy.clear();
        return out;
    };
    s->GOTOP();
    EXPECT_EQ(codes(), (QList<int>{2, 5}));
    s->SKIP();
    EXPECT_EQ(codes(), (QList<int>{2, 3}));
    s->GOBOTTOM();
    EXPECT_EQ(codes(), (QList<int>{2, 4}));
    s->FIELDPUT(QStringLiteral("FARM"), QStringLiteral("X"));
    EXPECT_EQ(codes(), (QList<int>{-1}));
    s->APPEND();
    EXPECT_EQ(codes(), (QList<int>{2, 7}));
    s->DELETE();
    EXPECT_EQ(codes(), (QList<int>{6}));
    s->PACK();
    EXPECT_EQ(codes(), (QList<int>{10}));
    s->suspendNotification();
    s->GOTOP();
    EXPECT_TRUE(codes().isEmpty());
}

TEST(ArrayServer, RefusesAnotherOrderExpression) {
    BARRAYSERVER s(COMDATAFILESTRUCT(), rows({{"A", "20040315"}}));
    EXPECT_FALSE(s.CREATEORDER(QStringLiteral("FARM+DTOS(HDATE)")));
    EXPECT_TRUE(s.STATUS().has_value());
}

TEST(ArrayServer, ReservedRoomTakesAppendsInPlaceAndChangesNothingElse) {
    auto s = ordered(rows({{"C", "20040320"}, {"A", "20040315"}}));
    s->GOBOTTOM();
    s->reserve(10);
    EXPECT_EQ(s->RECNO(), 1u);
    EXPECT_EQ(walk(*s), (QStringList{"A", "C"}));
    const char* bytes = s->DATA().data();
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(s->APPEND());
    EXPECT_EQ(s->DATA().data(), bytes);
    EXPECT_EQ(s->LASTREC(), 10u);
    // The blank records come first, in the sequence they were appended; the cursor is on the last one.
    EXPECT_EQ(s->position(), 7u);
    EXPECT_EQ(s->RECNO(), 10u);
    EXPECT_EQ(s->positionOf(1), 9u);
    EXPECT_EQ(s->positionOf(2), 8u);
}

// The hatch-date order of many rows equals a plain stable sort on the date
// bytes, whether the dates are all well formed or one is not, and whether the
// rows come in date order already (as a loaded working array does), with
// ties, or all but the last.
TEST(ArrayServer, LargeOrderEqualsAStableSortOfTheDateBytes) {
    enum Shape { Random, OneMalformed, InOrder, InOrderButTheLast };
    for (Shape shape : {Random, OneMalformed, InOrder, InOrderButTheLast}) {
        std::mt19937 rng(7);
        std::vector<std::string> dates;
        for (int i = 0; i < 50000; ++i) {
            char d[9];
            std::snprintf(d, sizeof d, "%04d%02d%02d", int(1990 + rng() % 40), int(1 + rng() % 12),
                          int(1 + rng() % 28));
            if (rng() % 10 == 0) std::memcpy(d, "        ", 8);
            if (rng() % 10 == 1) std::memcpy(d, "00000000", 8);
            dates.emplace_back(d, 8);
        }
        if (shape == InOrder || shape == InOrderButTheLast) std::sort(dates.begin(), dates.end());
        if (shape == InOrderButTheLast) dates.back() = "19891231";
        RecordArray a(RecordLayout::forDefs(COMDATAFILESTRUCT()));
        const int hdate = a.layout().fieldIndex("HDATE");
        for (size_t i = 0; i < dates.size(); ++i) {
            const uint32_t r = a.appendBlank();
            a.setRaw(r, hdate, dates[i]);
        }
        if (shape == OneMalformed) a.setRaw(123, hdate, "2004-3-1");
        std::vector<uint32_t> expected(a.rowCount());
        for (uint32_t i = 0; i < a.rowCount(); ++i) expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](uint32_t x, uint32_t y) { return a.raw(x, hdate) < a.raw(y, hdate); });
        auto s = ordered(a);
        ASSERT_EQ(s->orderSize(), expected.size());
        for (size_t p = 0; p < expected.size(); ++p) ASSERT_EQ(s->recnoAt(p), expected[p] + 1) << p << " " << shape;
    }
}

TEST(ArrayServer, TakeDataHandsOverTheRowsAndCloses) {
    auto s = ordered(rows({{"C", "20040320"}, {"A", "20040315"}}));
    s->APPEND();
    s->FIELDPUT(QStringLiteral("FARM"), QStringLiteral("YENİ"));
    const RecordArray expected = s->DATA();
    const RecordArray taken = s->takeDATA();
    ASSERT_EQ(taken.rowCount(), 3u);
    EXPECT_EQ(0, std::memcmp(taken.data(), expected.data(), 3 * size_t(expected.layout().recordLength())));
    EXPECT_EQ(taken.text(2, 0), "YENİ");
    EXPECT_TRUE(s->isClosed());
    EXPECT_EQ(s->LASTREC(), 0u);
    EXPECT_TRUE(s->atEof());
}
