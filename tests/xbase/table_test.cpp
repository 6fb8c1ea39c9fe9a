// Tables: byte layout, values, cursor, append/delete/pack, commit.

#include <ctime>

#include "helpers.h"
#include "xbase/cp1254.h"

using namespace xbase;
using namespace xbtest;

namespace {

// Builds the three date bytes the header is expected to hold. tm_year counts from 1900, and tm_mon
// starts at 0, hence the +1.
std::string todayBytes() {
    time_t now = ::time(nullptr);
    struct tm t {};
    ::localtime_r(&now, &t);
    return {char(t.tm_year), char(t.tm_mon + 1), char(t.tm_mday)};
}

// With these fields, the record length is 1 + 5 + 6 + 8 = 20 and the header is 32 + 3 * 32 + 1 =
// 129 bytes.
std::vector<FieldDef> smallFields() { return {{"NAME", 'C', 5, 0}, {"QTY", 'N', 6, 2}, {"DAY", 'D', 8, 0}}; }

}  // namespace

class TableTest : public ScratchTest {};

TEST_F(TableTest, CreatedTableHasTheDbaseThreeLayout) {
    const std::string file = path("SMALL.DBF");
    {
        auto t = Table::create(file, smallFields());
        t->appendBlank();
        t->putText(0, "Ali");
        t->putReal(1, 3.5);
        t->putDate(2, "20240229");
        t->appendBlank();
        t->putText(0, cp1254::fromUtf8("Şule"));
        t->putNumber(1, -12);
        t->putDate(2, "");
        t->commit();
    }
    std::string expected;
    // The version byte, followed by the creation date.
    expected += '\x03' + todayBytes();
    expected += std::string("\x02\x00\x00\x00", 4);  // 2 records
    expected += std::string("\x81\x00", 2);          // header: 32 + 3 * 32 + 1 = 129
    expected += std::string("\x14\x00", 2);          // record: 1 + 5 + 6 + 8 = 20
    // Header bytes 12 to 31: 17 zero bytes, then at offset 29 the code-page byte that create
    // writes, then 2 zero bytes.
    expected += std::string(17, '\0') + '\xCA' + std::string(2, '\0');
    // Builds a field descriptor: the name zero-padded from offset 0, the type at 11, the width at
    // 16, the decimals at 17 and zeros everywhere else.
    auto descriptor = [](const std::string& name, char type, int width, int decimals) {
        std::string d(32, '\0');
        d.replace(0, name.size(), name);
        d[11] = type;
        d[16] = char(width);
        d[17] = char(decimals);
        return d;
    };
    expected += descriptor("NAME", 'C', 5, 0) + descriptor("QTY", 'N', 6, 2) + descriptor("DAY", 'D', 8, 0);
    expected += '\x0D';
    // Each record starts with a space flag for not deleted. "Ali" is padded to 5 bytes, 3.5 is
    // stored right-aligned as 3.50 in 6 bytes, and the date is 8 digits.
    expected += " Ali    3.5020240229";
    // Ş is a single byte in the code page; -12 is stored with the field's 2 decimals, and an empty
    // date is 8 spaces.
    expected += " \xDEule -12.00        ";
    expected += '\x1A';
    EXPECT_EQ(readFile(file), expected);
}

TEST_F(TableTest, ValuesReadAndWrite) {
    auto t =
        Table::create(path("V.DBF"), {{"NUM", 'N', 8, 0}, {"DEC", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"TXT", 'C', 6, 0}});
    t->appendBlank();

    // Numeric fields: right-aligned text, anything odd reads 0.
    struct NumberCase {
        const char* raw;
        int64_t number;
        double real;
    };
    // number() cuts off the fraction, so "12.75" gives 12 while real() gives 12.75, and ".5" gives
    // 0 and 0.5. Only an optional sign, digits, one point and surrounding spaces are accepted;
    // exponents, hex, inner spaces, stars or a sign after digits all read 0.
    const NumberCase numbers[] = {
        {"       5", 5, 5.0}, {"-5", -5, -5.0}, {"   +7  ", 7, 7.0}, {"  12.75 ", 12, 12.75},
        {"", 0, 0.0},         {"abc", 0, 0.0},  {"1 2", 0, 0.0},     {"********", 0, 0.0},
        {"-", 0, 0.0},        {".", 0, 0.0},    {".5", 0, 0.5},      {"12.", 12, 12.0},
        {"1e5", 0, 0.0},      {"0x10", 0, 0.0}, {"-0", 0, 0.0},      {"12-3", 0, 0.0},
    };
    for (const NumberCase& c : numbers) {
        t->putRaw(0, c.raw);
        EXPECT_EQ(t->number(0), c.number) << '"' << c.raw << '"';
        EXPECT_DOUBLE_EQ(t->real(0), c.real) << '"' << c.raw << '"';
    }
    // Eight digits fill the field exactly and still read back.
    t->putRaw(0, "99999999");
    EXPECT_EQ(t->number(0), 99999999);

    struct PutCase {
        int field;
        int64_t value;
        const char* stored;
    };
    // A value too wide for the field is stored as all stars. In field 1, 123456 with 2 decimals
    // needs 9 characters, one more than the width of 8.
    const PutCase puts[] = {
        {0, 42, "      42"}, {0, -1234567, "-1234567"}, {0, 123456789, "********"},
        {1, 7, "    7.00"},  {1, 123456, "********"},
    };
    for (const PutCase& c : puts) {
        t->putNumber(c.field, c.value);
        EXPECT_EQ(t->raw(c.field), c.stored) << c.value;
    }
    // putReal rounds to the field's decimals: 2.3456 is stored as 2.35, and -0.001 as 0.00 with no
    // minus sign.
    t->putReal(1, 2.3456);
    EXPECT_EQ(t->raw(1), "    2.35");
    t->putReal(1, -0.001);
    EXPECT_EQ(t->raw(1), "    0.00");

    // Dates: real calendar dates only.
    struct DateCase {
        const char* raw;
        const char* read;
    };
    // February 29 is accepted only in leap years: 2000 is divisible by 400 and passes, 1900 is not
    // and fails. Blank, short, year-zero, month-13, April-31 and lettered dates all read as empty.
    const DateCase dates[] = {
        {"20240229", "20240229"}, {"20000229", "20000229"}, {"20230229", ""}, {"19000229", ""}, {"        ", ""},
        {"2023013 ", ""},         {"00000101", ""},         {"20231301", ""}, {"20230431", ""}, {"2023ABCD", ""},
    };
    for (const DateCase& c : dates) {
        t->putRaw(2, c.raw);
        EXPECT_EQ(t->date(2), c.read) << c.raw;
    }
    t->putDate(2, "");
    EXPECT_EQ(t->raw(2), "        ");

    // Text longer than the field's width of 6 is cut, shorter text is padded with spaces, and
    // text() drops the padding.
    t->putText(3, "abcdefgh");
    EXPECT_EQ(t->raw(3), "abcdef");
    t->putText(3, "ab");
    EXPECT_EQ(t->raw(3), "ab    ");
    EXPECT_EQ(t->text(3), "ab");

    // Wrong use is refused without touching the record.
    auto usage = [](auto f) {
        try {
            f();
        } catch (const Error& e) {
            return e.kind() == Error::Kind::Usage;
        }
        return false;
    };
    // The refused calls are an invalid date, a date or a number into a character field, and the
    // field indexes 4 and -1, which lie outside 0 to 3.
    EXPECT_TRUE(usage([&] { t->putDate(2, "20230229"); }));
    EXPECT_TRUE(usage([&] { t->putDate(3, "20230101"); }));
    EXPECT_TRUE(usage([&] { t->putNumber(3, 1); }));
    EXPECT_TRUE(usage([&] { t->raw(4); }));
    EXPECT_TRUE(usage([&] { t->raw(-1); }));
    // None of the refused calls changed the stored text of field 3.
    EXPECT_EQ(t->raw(3), "ab    ");
}

TEST_F(TableTest, FieldDefinitionsAreChecked) {
    // Each case breaks one rule: no fields, an empty name, an 11-character name, a name starting
    // with a digit or containing a hyphen, width 0, character width 255, numeric width 21, 7
    // decimals in width 8, a date not 8 wide, a memo type, or two names equal apart from case.
    const std::vector<std::vector<FieldDef>> bad = {
        {},
        {{"", 'C', 5, 0}},
        {{"TOOLONGNAME", 'C', 5, 0}},
        {{"1ST", 'C', 5, 0}},
        {{"A-B", 'C', 5, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'C', 255, 0}},
        {{"A", 'N', 21, 0}},
        {{"A", 'N', 8, 7}},
        {{"A", 'D', 10, 0}},
        {{"A", 'M', 10, 0}},
        {{"A", 'C', 5, 0}, {"a", 'N', 5, 0}},
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        try {
            Table::create(path("BAD.DBF"), bad[i]);
            // Reached only if create returned a table for a bad definition.
            ADD_FAILURE() << "case " << i << " was accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Usage) << i;
        }
    }
    auto t = Table::create(path("OK.DBF"), {{"logon_name", 'C', 20, 0}});
    // Field names are stored in upper case, fieldIndex ignores case, and an unknown name gives -1.
    EXPECT_EQ(t->fields()[0].def.name, "LOGON_NAME");
    EXPECT_EQ(t->fieldIndex("Logon_Name"), 0);
    EXPECT_EQ(t->fieldIndex("PASSWORD"), -1);
}

TEST_F(TableTest, CursorInRecordOrder) {
    auto t = Table::create(path("C.DBF"), smallFields());
    t->goTop();
    // On an empty table, going to the top sets both eof and bof, and recNo is 0.
    EXPECT_TRUE(t->eof() && t->bof());
    EXPECT_EQ(t->recNo(), 0u);
    t->skip(1);
    EXPECT_TRUE(t->eof());
    for (int i = 0; i < 3; ++i) {
        t->appendBlank();
        t->putNumber(1, i + 1);
    }
    EXPECT_EQ(walk(*t), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(t->eof() && !t->bof());
    // At eof the fields read as a blank record instead of throwing.
    EXPECT_EQ(t->raw(0), "     ");  // a blank record at eof
    EXPECT_FALSE(t->deleted());
    t->skip(-1);  // from eof to the last record
    EXPECT_EQ(t->recNo(), 3u);
    t->goTop();
    // Stepping before record 1 sets bof and leaves the cursor on record 1; the next forward move
    // clears it.
    t->skip(-1);
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1u);
    t->skip(2);
    EXPECT_EQ(t->recNo(), 3u);
    EXPECT_FALSE(t->bof());
    t->goBottom();
    EXPECT_EQ(t->number(1), 3);
    // goTo past the last record returns false and leaves the cursor at eof, where writing throws.
    EXPECT_FALSE(t->goTo(4));
    EXPECT_TRUE(t->eof());
    EXPECT_THROW(t->putText(0, "x"), Error);
    EXPECT_TRUE(t->goTo(2));
    EXPECT_EQ(t->number(1), 2);
    // A backward skip larger than the record number stops at record 1 with bof set.
    t->skip(-5);
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1u);
}

TEST_F(TableTest, DeleteAndPackKeepOrderAndLeaveNoDeletedRecords) {
    const std::string file = path("P.DBF");
    {
        auto t = Table::create(file, smallFields());
        for (int i = 1; i <= 5; ++i) {
            t->appendBlank();
            t->putNumber(1, i);
        }
        t->goTo(2);
        t->setDeleted(true);
        t->goTo(4);
        t->setDeleted(true);
        EXPECT_TRUE(t->deleted());
        t->goTo(5);
        t->setDeleted(true);
        // Clearing the mark again means record 5 survives the pack.
        t->setDeleted(false);  // undeleted again
        t->pack();
        EXPECT_EQ(t->recordCount(), 3u);
        std::vector<int64_t> values;
        for (t->goTop(); !t->eof(); t->skip()) {
            EXPECT_FALSE(t->deleted());
            values.push_back(t->number(1));
        }
        EXPECT_EQ(values, (std::vector<int64_t>{1, 3, 5}));
    }
    // Packing leaves no temporary file beside the table.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"P.DBF"});
    std::string bytes = readFile(file);
    // 129 header bytes, plus 3 records of 20 bytes, plus the end mark, with the count byte at
    // offset 4 showing 3.
    EXPECT_EQ(bytes.size(), 129u + 3 * 20 + 1);
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(TableTest, CommitWritesCountAndCutsTheFile) {
    const std::string file = path("G.DBF");
    auto t = Table::create(file, smallFields());
    t->appendBlank();
    t->putText(0, "a");
    t->appendBlank();
    t->putText(0, "b");
    // Before commit the header on disk still says 0 records.
    EXPECT_EQ(readFile(file)[4], 0);
    t->commit();
    std::string bytes = readFile(file);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes.size(), 129u + 2 * 20 + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    t->close();
    // After close, the handle reports no records and refuses further changes.
    EXPECT_EQ(t->recordCount(), 0u);
    EXPECT_THROW(t->appendBlank(), Error);

    // Reopened, changed in the middle and closed by the destructor.
    {
        // The change is never committed explicitly. The destructor at the end of this block writes
        // it, which the read-only open below confirms.
        auto again = Table::open(file);
        EXPECT_EQ(again->recordCount(), 2u);
        again->goTo(1);
        again->putText(0, "z");
    }
    auto last = Table::open(file, Table::Mode::ReadOnly);
    last->goTo(1);
    EXPECT_EQ(last->text(0), "z");
}

TEST_F(TableTest, ReadOnlyRefusesChanges) {
    const std::string file = path("R.DBF");
    {
        auto t = Table::create(file, smallFields());
        t->appendBlank();
    }
    const std::string before = readFile(file);
    auto t = Table::open(file, Table::Mode::ReadOnly);
    EXPECT_TRUE(t->readOnly());
    t->goTop();
    // Each change must throw Usage. rewrite is refused even when given a null buffer and a count
    // of 0.
    for (auto change : std::vector<std::function<void()>>{[&] { t->putText(0, "x"); }, [&] { t->appendBlank(); },
                                                          [&] { t->setDeleted(true); }, [&] { t->pack(); },
                                                          [&] { t->rewrite(nullptr, 0); }}) {
        try {
            change();
            ADD_FAILURE() << "a read-only table was changed";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Usage);
        }
    }
    // Committing a read-only table is allowed. Neither the commit nor destroying the handle
    // changes the file's bytes.
    t->commit();
    t.reset();
    EXPECT_EQ(readFile(file), before);
}

TEST_F(TableTest, FixtureTablesAreReadWithTheirStoredHeaderLength) {
    auto t = Table::open(fixture("gvd12/KUMES1.GVD"), Table::Mode::ReadOnly);
    EXPECT_EQ(t->fieldCount(), 14);
    // The stored header length is one byte longer than 32 + 32n + 1, and records are found from
    // the stored value.
    EXPECT_EQ(t->headerLength(), 32 + 32 * 14 + 2);
    EXPECT_EQ(t->recordLength(), 127);
    EXPECT_EQ(t->recordCount(), 12u);
    EXPECT_EQ(t->codePageByte(), 0xCA);
    t->goTo(1);
    // text() returns code-page bytes, so they are converted to UTF-8 for the comparison.
    EXPECT_EQ(cp1254::toUtf8(t->text(t->fieldIndex("FARM"))), "ÇİFTLİK ŞÜĞÖ");
    EXPECT_EQ(t->date(t->fieldIndex("HDATE")), "20230130");
    EXPECT_EQ(t->number(t->fieldIndex("EGGSET")), 42000);
    t->goTo(2);
    EXPECT_EQ(t->date(t->fieldIndex("HDATE")), "");

    auto big = Table::open(fixture("gvd20000/BUYUK.GVD"), Table::Mode::ReadOnly);
    EXPECT_EQ(big->recordCount(), 20000u);
    EXPECT_EQ(big->codePageByte(), 0x00);

    // Numeric fields the other engine left blank read 0.
    auto modified = Table::open(fixture("gvd-modified/DEGIS.GVD"), Table::Mode::ReadOnly);
    modified->goBottom();
    EXPECT_EQ(modified->number(modified->fieldIndex("EGGSET")), 0);
    modified->goTo(2);
    // Record 2 of this fixture carries the deletion mark.
    EXPECT_TRUE(modified->deleted());
}

// Random changes, appends and deletions against a model of the records: what
// the table reads back and what the file holds after each commit and after
// reopening must agree with it, however the changes were ordered.
TEST_F(TableTest, ChangesReachTheFileWhateverTheOrder) {
    const std::string file = path("MODEL.DBF");
    // One flag byte, plus 100 bytes of NAME, plus 10 bytes of NUM.
    const size_t length = 1 + 100 + 10;
    std::vector<std::string> model;
    // The seed is fixed, so the xorshift sequence, and with it the whole test, is the same on
    // every run.
    uint64_t x = 88172645463325252ull;
    // Returns a value in [0, bound). bound is never 0 here, because the model already holds 12000
    // records before any random step.
    auto next = [&](uint32_t bound) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return uint32_t(x % bound);
    };
    auto t = Table::create(file, {{"NAME", 'C', 100, 0}, {"NUM", 'N', 10, 0}});
    uint32_t last = 1;
    // Writes both fields of the current record and mirrors them into the model. NUM is copied back
    // from raw(1), so the model follows the table's own number formatting. last remembers the
    // record for case 2.
    auto change = [&](uint32_t r) {
        last = r;
        std::string name = "R" + std::to_string(r) + "-" + std::to_string(next(1000000));
        t->putText(0, name);
        t->putNumber(1, int64_t(next(100000)));
        model[r - 1].replace(1, 100, name + std::string(100 - name.size(), ' '));
        model[r - 1].replace(101, 10, std::string(t->raw(1)));
    };
    auto append = [&] {
        t->appendBlank();
        // The model assumes that a blank record is all spaces, flag included.
        model.push_back(std::string(length, ' '));
        change(t->recNo());
    };
    auto checkFile = [&] {
        const std::string bytes = readFile(file);
        // The header for two fields: 32 + 2 * 32 + 1 = 97 bytes.
        const size_t header = 32 + 2 * 32 + 1;
        ASSERT_EQ(bytes.size(), header + model.size() * length + 1);
        for (size_t r = 0; r < model.size(); ++r)
            ASSERT_EQ(bytes.substr(header + r * length, length), model[r]) << "record " << r + 1;
    };
    for (int i = 0; i < 12000; ++i) append();  // one long run of appends, past the map's reserve
    for (int step = 0; step < 40000; ++step) {
        const uint32_t n = uint32_t(model.size());
        // Six branches: append, change a random record, change a record near the last change, mark
        // or unmark a record as deleted, and, for the two remaining values, compare a record with
        // the model.
        switch (next(6)) {
            case 0:
                append();
                break;
            case 1:
                t->goTo(1 + next(n));
                change(t->recNo());
                break;
            case 2:  // forwards and backwards by a few from the last change: inside the pending run
                t->goTo(last);
                // The offset runs from -3 to 3. Skipping before record 1 stays on record 1;
                // skipping past the end gives eof, and that step is dropped.
                t->skip(int64_t(next(7)) - 3);
                if (!t->eof()) change(t->recNo());
                break;
            case 3: {
                const uint32_t r = 1 + next(n);
                t->goTo(r);
                const bool del = next(2);
                t->setDeleted(del);
                model[r - 1][0] = del ? '*' : ' ';
                break;
            }
            default: {
                const uint32_t r = 1 + next(n);
                // recordBytes must already show changes that have not been committed yet.
                ASSERT_EQ(std::string(t->recordBytes(r)), model[r - 1]) << "step " << step;
            }
        }
        // Commits after steps 9999, 19999, 29999 and 39999. After each commit, the file must match
        // the model byte for byte.
        if (step % 10000 == 9999) {
            t->commit();
            checkFile();
        }
    }
    // Destroying the handle commits the changes made after the last commit. The file is then
    // checked again, and a fresh open must count the same number of records as the model.
    t.reset();
    checkFile();
    auto back = Table::open(file, Table::Mode::ReadOnly);
    ASSERT_EQ(back->recordCount(), model.size());
}
