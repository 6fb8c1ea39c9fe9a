// Indexes: reading the other engine's files, round trips through our own,
// upkeep as the table changes, the cursor in key order, damaged files.

#include <algorithm>
#include <cstdio>

#include "helpers.h"
#include "xbase/cp1254.h"

using namespace xbase;
using namespace xbtest;

namespace {

// The key DToS(HDATE) or LOGON_NAME of the current record, as stored in an index.
std::string keyOf(Table& t, const std::string& field) {
    // Reads the key from the current record, so the caller positions the cursor first; a field
    // name the table lacks gives -1, which the size_t cast turns into an out-of-range index.
    int f = t.fieldIndex(field);
    // A date field keys as its DToS text, and a blank date keys as 8 blanks, as the index files
    // store it; any other field keys as its stored bytes, padding included.
    if (t.fields()[size_t(f)].def.type == 'D') {
        std::string d = t.date(f);
        return d.empty() ? std::string(8, ' ') : d;
    }
    return std::string(t.raw(f));
}

// The order an index must give: by key, equal keys by record number; a
// unique index keeps the first record of each key.
std::vector<uint32_t> expectedOrder(Table& t, const std::string& field, bool unique) {
    // Pairs of key and record number, collected in record-number order so that the sort below can
    // keep that order among equal keys.
    std::vector<std::pair<std::string, uint32_t>> keys;
    // Moves the table's cursor to every record in turn, so the cursor is left on the last record
    // after the call.
    for (uint32_t r = 1; r <= t.recordCount(); ++r) {
        t.goTo(r);
        keys.push_back({keyOf(t, field), r});
    }
    // The sort looks only at the key, and std::string compares bytes as unsigned char. Being
    // stable, it keeps ties in ascending record order: keys B, A, B on records 1, 2, 3 give 2, 1,
    // 3.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<uint32_t> order;
    // Each key is compared with its sorted neighbour, so a unique index keeps only the first,
    // lowest-numbered record of each run: 2, 1, 3 above becomes 2, 1.
    for (size_t i = 0; i < keys.size(); ++i)
        if (!unique || i == 0 || keys[i].first != keys[i - 1].first) order.push_back(keys[i].second);
    return order;
}

// Calls the verify() of whichever of the two concrete index types it is given.
std::vector<std::string> verifyOf(const std::shared_ptr<Index>& index) {
    if (auto cdx = std::dynamic_pointer_cast<CdxIndex>(index)) return cdx->verify();
    return std::dynamic_pointer_cast<NtxIndex>(index)->verify();
}

// Ends every line with a newline, so an empty list becomes "" and a failed comparison prints every
// reported problem.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// Deterministic dates: many repeats, some empty.
std::string dateFor(uint32_t i) {
    // The multiplication wraps modulo 2^32 and scatters consecutive i, so neighbouring records get
    // unrelated dates; only 700 dates are possible, which makes repeats common.
    uint32_t x = i * 2654435761u;
    // About one value in 17 gives an empty date.
    if (x % 17 == 0) return "";
    int day = int(x % 700);
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The day number 0..699 falls in 2023 or 2024. With February fixed at 28 days, 29 February
    // never appears. Day 40 gives 2023 and d = 40, which the loop turns into month 2, day 10:
    // "20230210".
    int year = 2023 + day / 365, d = day % 365, m = 0;
    while (d >= kDays[m]) d -= kDays[m++];
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, m + 1, d + 1);
    return buf;
}

}  // namespace

class IndexTest : public ScratchTest {};

// Each fixture folder holds an index-order.txt listing, in the order the other engine gives, each
// record number, its key and its deletion mark.
TEST_F(IndexTest, FixtureIndexesReadInTheOtherEnginesOrder) {
    struct Case {
        const char* folder;
        const char* table;
        const char* index;
        const char* field;
        bool ntx;
    };
    const Case cases[] = {
        {"gvd12", "KUMES1.GVD", "KUMES1X.CDX", "HDATE", false},
        {"avd12", "ANALIZ1.AVD", "ANALIZ1X.CDX", "HDATE", false},
        {"gvd20000", "BUYUK.GVD", "BUYUKX.CDX", "HDATE", false},
        {"gvd-modified", "DEGIS.GVD", "DEGISX.CDX", "HDATE", false},
        {"users5", "PWDATAX.DBF", "LOGNAMEX.NTX", "LOGON_NAME", true},
        {"users500dups", "PWDATAX.DBF", "LOGNAMEX.NTX", "LOGON_NAME", true},
    };
    for (const Case& c : cases) {
        const std::string folder = std::string(c.folder) + "/";
        auto t = Table::open(fixture(folder + c.table), Table::Mode::ReadOnly);
        std::shared_ptr<Index> index;
        // NTX files are opened with the field name as their expression, CDX files always with
        // DToS(HDATE); c.field only chooses what keyOf reads.
        if (c.ntx)
            index = NtxIndex::open(*t, fixture(folder + c.index), c.field);
        else
            index = CdxIndex::open(*t, fixture(folder + c.index), "DToS(HDATE)");
        // Opening an index also makes it the table's controlling index, so the walk below follows
        // key order.
        EXPECT_EQ(t->controllingIndex(), index);
        // Only the NTX fixtures are unique indexes.
        EXPECT_EQ(index->unique(), c.ntx) << c.folder;

        const std::vector<OrderLine> lines = readOrderFile(fixture(folder + "index-order.txt"));
        std::vector<uint32_t> walked;
        size_t i = 0;
        for (t->goTop(); !t->eof(); t->skip(), ++i) {
            walked.push_back(t->recNo());
            // Walking goes on past the end of the listing, so a longer walk still shows up in the
            // comparison below.
            if (i >= lines.size()) continue;
            EXPECT_EQ(keyOf(*t, c.field), lines[i].key) << c.folder << " #" << i;
            EXPECT_EQ(t->deleted(), lines[i].deleted) << c.folder << " #" << i;
        }
        std::vector<uint32_t> listed;
        for (const OrderLine& l : lines) listed.push_back(l.recno);
        EXPECT_EQ(walked, listed) << c.folder;
        // The same walk must also equal the order computed from the records alone.
        EXPECT_EQ(walked, expectedOrder(*t, c.field, c.ntx)) << c.folder;
        EXPECT_EQ(joined(verifyOf(index)), "") << c.folder;
    }
}

TEST_F(IndexTest, KeyExpressions) {
    auto t = Table::create(path("K.DBF"), {{"HDATE", 'D', 8, 0}, {"LOGON_NAME", 'C', 20, 0}, {"DTOSX", 'N', 5, 0}});
    struct Good {
        const char* text;
        int field;
        int length;
        bool dtos;
    };
    for (const Good& g :
         {Good{"DToS(HDATE)", 0, 8, true}, Good{"  dtos( hdate ) ", 0, 8, true}, Good{"LOGON_NAME", 1, 20, false},
          Good{"logon_name", 1, 20, false}, Good{"HDATE", 0, 8, false}, Good{"DTOSX", 2, 5, false}}) {
        // Parsing ignores case and surrounding blanks. A bare date field such as HDATE is a plain
        // field key, not DToS, even with the same length, and DTOSX is only a numeric field.
        KeyExpr k = KeyExpr::parse(g.text, *t);
        EXPECT_EQ(k.field(), g.field) << g.text;
        EXPECT_EQ(k.keyLength(), g.length) << g.text;
        EXPECT_EQ(k.isDToS(), g.dtos) << g.text;
    }
    // Anything beyond one field or DToS of one date field is refused as a Usage error: functions,
    // sums, missing or wrong fields, broken brackets.
    for (const char* bad : {"UPPER(LOGON_NAME)", "DToS(LOGON_NAME)", "DToS(NOPE)", "NOPE", "", "DToS()", "DToS(HDATE",
                            "LOGON_NAME+HDATE", "DToS(HDATE)+1", "STR(DTOSX)"}) {
        try {
            KeyExpr::parse(bad, *t);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Usage) << bad;
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
    // An impossible date keys as an empty one.
    KeyExpr k = KeyExpr::parse("DToS(HDATE)", *t);
    // One deletion byte, the 8 date bytes, then 20 + 5 blanks for the other two fields: 34 bytes,
    // the record length. 2023 has no 29 February.
    std::string record = " 20230229" + std::string(25, ' ');
    char key[8];
    // extract writes keyLength() bytes, 8 here, into the buffer.
    k.extract(record, key);
    EXPECT_EQ(std::string(key, 8), std::string(8, ' '));
}

TEST_F(IndexTest, CdxRoundTripWithDuplicatesAndEmptyDates) {
    const std::string table = path("R.GVD"), index = path("RX.CDX");
    const std::vector<std::string> dates = {"20240310", "", "20240101", "20240310", "", "20231231", "20240101"};
    {
        auto t = Table::create(table, gvdFields());
        for (const std::string& d : dates) {
            t->appendBlank();
            t->putDate(6, d);
        }
        auto cdx = CdxIndex::create(*t, index, "DToS(HDATE)");
        // Empty dates first (2, 5), then 20231231 (6), 20240101 (3, 7), 20240310 (1, 4); ties stay
        // in record order.
        EXPECT_EQ(walk(*t), (std::vector<uint32_t>{2, 5, 6, 3, 7, 1, 4}));
    }
    auto t = Table::open(table);
    // A lower-case expression matches the stored one.
    auto cdx = CdxIndex::open(*t, index, "dtos(hdate)");
    EXPECT_EQ(walk(*t), (std::vector<uint32_t>{2, 5, 6, 3, 7, 1, 4}));
    // seek returns the record number of the first entry with that key, so 3 rather than 7, and 0
    // on a miss.
    EXPECT_EQ(cdx->seek("20240101"), 3u);
    // An empty key finds the blank-date records.
    EXPECT_EQ(cdx->seek(""), 2u);
    EXPECT_EQ(cdx->seek("20240102"), 0u);
    // lowerBound returns a position in the order, not a record: the first key not below 20240102
    // is 20240310 at position 5 (record 1). A key above all keys gives 7, the size of the order.
    EXPECT_EQ(cdx->lowerBound("20240102"), 5u);
    EXPECT_EQ(cdx->lowerBound("99999999"), 7u);
    EXPECT_TRUE(cdx->verify().empty());
}

TEST_F(IndexTest, NtxRoundTripWithTurkishNamesAndUniqueKeys) {
    const std::string table = path("PWDATAX.DBF"), index = path("LOGNAMEX.NTX");
    const std::vector<std::string> names = {"ŞULE", "CAN", "ÇAĞLA", "İPEK", "IŞIL", "CAN", "ÖMER", "ZEKİ", "OSMAN"};
    {
        auto t = Table::create(table, userFields());
        for (const std::string& n : names) {
            t->appendBlank();
            t->putText(0, cp1254::fromUtf8(n));
        }
        NtxIndex::create(*t, index, "LOGON_NAME", true);
    }
    auto t = Table::open(table);
    auto ntx = NtxIndex::open(*t, index, "LOGON_NAME");
    // The unique flag given at create is kept in the file and read back.
    EXPECT_TRUE(ntx->unique());
    // Byte order of Windows-1254: ASCII first, then Ç Ö İ Ş; the second CAN is left out.
    std::vector<std::string> walked;
    for (t->goTop(); !t->eof(); t->skip()) walked.push_back(cp1254::toUtf8(t->text(0)));
    EXPECT_EQ(walked, (std::vector<std::string>{"CAN", "IŞIL", "OSMAN", "ZEKİ", "ÇAĞLA", "ÖMER", "İPEK", "ŞULE"}));
    EXPECT_EQ(ntx->seek(cp1254::fromUtf8("İPEK")), 4u);
    // Of the two CANs only record 2 is in the index.
    EXPECT_EQ(ntx->seek("CAN"), 2u);
    // A key given with its blank padding finds the same record, while "CA" finds nothing, so seek
    // matches whole keys, not prefixes.
    EXPECT_EQ(ntx->seek("CAN                 "), 2u);
    EXPECT_EQ(ntx->seek("CA"), 0u);
    EXPECT_TRUE(ntx->verify().empty());
}

TEST_F(IndexTest, LargeIndexesRoundTrip) {
    // CDX: 70,000 records, record numbers beyond 16 bits, three levels.
    const std::string table = path("BIG.GVD"), cdxPath = path("BIGX.CDX");
    {
        auto t = Table::create(table, gvdFields());
        for (uint32_t i = 1; i <= 70000; ++i) {
            t->appendBlank();
            t->putDate(6, dateFor(i));
        }
        CdxIndex::create(*t, cdxPath, "DToS(HDATE)");
    }
    {
        auto t = Table::open(table);
        auto cdx = CdxIndex::open(*t, cdxPath, "DToS(HDATE)");
        std::vector<uint32_t> order = cdx->order();
        EXPECT_EQ(order, expectedOrder(*t, "HDATE", false));
        EXPECT_EQ(walk(*t), order);
        EXPECT_EQ(joined(cdx->verify()), "");
        const std::string f = readFile(cdxPath);
        // The tag root is the tag header's first 4 bytes, little-endian; the low 3 are enough for
        // a file under 16 MiB.
        const size_t root = uint8_t(f[0x600]) | uint8_t(f[0x601]) << 8 | uint8_t(f[0x602]) << 16;
        EXPECT_EQ(f[root], 1) << "the root is an interior node";
        bool wide = false;
        // Every 512-byte page from the first leaf onward is checked: bit 2 of byte 0 marks a leaf,
        // and byte 23 holds the bytes per entry, 3 in a small file.
        for (size_t p = 0xA00; p < f.size(); p += 512)
            if ((f[p] & 2) && f[p + 23] == 4) wide = true;
        EXPECT_TRUE(wide) << "leaves with record numbers above 65535 use 4 bytes per entry";
    }

    // NTX: 12,000 unique names, three levels.
    const std::string users = path("U.DBF"), ntxPath = path("U.NTX");
    {
        auto t = Table::create(users, userFields());
        for (uint32_t i = 0; i < 12000; ++i) {
            t->appendBlank();
            // 7919 shares no factor with 12000, so i*7919 mod 12000 runs through all 12000 values
            // once: every name is distinct and the unique index keeps all records.
            t->putText(0, "K" + std::to_string((i * 7919u) % 12000u) + "X");
        }
        NtxIndex::create(*t, ntxPath, "LOGON_NAME", true);
    }
    auto t = Table::open(users);
    auto ntx = NtxIndex::open(*t, ntxPath, "LOGON_NAME");
    EXPECT_EQ(ntx->order(), expectedOrder(*t, "LOGON_NAME", true));
    EXPECT_EQ(joined(ntx->verify()), "");
    for (uint32_t r : {1u, 2u, 5000u, 12000u}) {
        t->goTo(r);
        // With unique keys, seeking a record's stored key bytes must find that same record.
        EXPECT_EQ(ntx->seek(t->raw(0)), r);
    }
}

TEST_F(IndexTest, IndexFollowsTableChanges) {
    const std::string table = path("M.GVD"), index = path("MX.CDX");
    {
        auto t = Table::create(table, gvdFields());
        for (const char* d : {"20240103", "20240101", "20240102"}) {
            t->appendBlank();
            t->putDate(6, d);
        }
        CdxIndex::create(*t, index, "DToS(HDATE)");
    }
    const std::string original = readFile(index);
    {
        auto t = Table::open(table);
        auto cdx = CdxIndex::open(*t, index, "DToS(HDATE)");
        // Keys 20240103, 20240101, 20240102 sort as records 2, 3, 1.
        EXPECT_EQ(walk(*t), (std::vector<uint32_t>{2, 3, 1}));
        // A field outside the key leaves the index file alone.
        t->goTo(1);
        // FARM is not part of the key.
        t->putText(0, "ÇİFTLİK");
        t->commit();
        EXPECT_EQ(readFile(index), original);
        // A key change reorders at once, in memory, and on disk at commit.
        t->goTo(1);
        t->putDate(6, "20231231");
        EXPECT_EQ(walk(*t), (std::vector<uint32_t>{1, 2, 3}));
        // Between the change and the commit the new order lives only in memory.
        EXPECT_EQ(readFile(index), original);
        t->appendBlank();
        // A blank date sorts first, since a blank byte comes before any digit.
        t->putDate(6, "");
        EXPECT_EQ(walk(*t), (std::vector<uint32_t>{4, 1, 2, 3}));
        t->commit();
        EXPECT_NE(readFile(index), original);
        EXPECT_TRUE(cdx->verify().empty());
        // Deleted records stay in the index; pack takes them out of both.
        t->goTo(2);
        t->setDeleted(true);
        EXPECT_EQ(walk(*t), (std::vector<uint32_t>{4, 1, 2, 3}));
        // Pack removes record 2 and renumbers: old 3 becomes 2 and old 4 becomes 3, so the order
        // 4, 1, 3 reads 3, 1, 2.
        t->pack();
        EXPECT_EQ(t->recordCount(), 3u);
        EXPECT_EQ(walk(*t), (std::vector<uint32_t>{3, 1, 2}));
        EXPECT_TRUE(cdx->verify().empty());  // written by the pack already
        // Closing without commit still writes the index.
        t->goTo(1);
        // Record 1 moves last; the table and index are closed without commit when the scope ends.
        t->putDate(6, "20300101");
    }
    auto t = Table::open(table);
    auto cdx = CdxIndex::open(*t, index, "DToS(HDATE)");
    EXPECT_EQ(walk(*t), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_TRUE(cdx->verify().empty());
    // No temporary or backup files are left beside the table.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"M.GVD", "MX.CDX"}));
}

// KUMES1X orders the 12 records as 2, 1, 3, 6, 10, 5, 11, 12, 4, 7, 9, 8.
TEST_F(IndexTest, CursorInKeyOrder) {
    auto t = Table::open(fixture("gvd12/KUMES1.GVD"), Table::Mode::ReadOnly);
    CdxIndex::open(*t, fixture("gvd12/KUMES1X.CDX"), "DToS(HDATE)");
    t->goTop();
    EXPECT_EQ(t->recNo(), 2u);
    // Stepping back from the first entry sets bof and leaves the cursor on that record.
    t->skip(-1);
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 2u);
    t->skip(3);
    EXPECT_EQ(t->recNo(), 6u);
    t->goBottom();
    EXPECT_EQ(t->recNo(), 8u);
    t->skip();
    EXPECT_TRUE(t->eof());
    // From eof, -1 would give the last entry, 8; -2 gives the one before it, 9.
    t->skip(-2);  // from eof: two from the end
    EXPECT_EQ(t->recNo(), 9u);
    t->goTo(5);  // by record number, then on in key order
    t->skip();
    // Record 5 is at position 5 of the order, so the next entry is 11; three back from position 6
    // is position 3, record 6.
    EXPECT_EQ(t->recNo(), 11u);
    t->skip(-3);
    EXPECT_EQ(t->recNo(), 6u);
    // Without a controlling index, skip follows record numbers: 6 goes to 7.
    t->setControllingIndex(nullptr);
    t->skip();
    EXPECT_EQ(t->recNo(), 7u);

    // Records a unique index leaves out skip to their neighbours by key.
    auto users = Table::open(fixture("users500dups/PWDATAX.DBF"), Table::Mode::ReadOnly);
    auto ntx = NtxIndex::open(*users, fixture("users500dups/LOGNAMEX.NTX"), "LOGON_NAME");
    const std::vector<uint32_t> order = ntx->order();
    int outside = 0;
    for (uint32_t r = 1; r <= users->recordCount(); ++r) {
        // positionOf returns the size of the order for a record the unique index left out.
        if (ntx->positionOf(r) != order.size()) continue;
        ++outside;
        users->goTo(r);
        const std::string key(users->raw(0));
        // The kept duplicate is the first record with this key, so its number is below the
        // left-out one.
        const uint32_t first = ntx->seek(key);
        ASSERT_NE(first, 0u);
        ASSERT_LT(first, r);
        const size_t at = ntx->positionOf(first);
        // Skipping from a left-out record moves as if it stood at its kept duplicate: forward to
        // the next entry, back to the one before, or bof on the first.
        users->skip(1);
        EXPECT_EQ(users->recNo(), order[at + 1]);
        users->goTo(r);
        users->skip(-1);
        if (at == 0) {
            EXPECT_TRUE(users->bof());
            EXPECT_EQ(users->recNo(), order[0]);
        } else {
            EXPECT_EQ(users->recNo(), order[at - 1]);
        }
    }
    // The fixture holds exactly two left-out duplicates.
    EXPECT_EQ(outside, 2);
}

TEST_F(IndexTest, OpeningIndexesChecksWhatTheyAre) {
    const std::string table = copyFixture("gvd12/KUMES1.GVD");
    const std::string cdx = copyFixture("gvd12/KUMES1X.CDX");
    const std::string ntx = copyFixture("users5/LOGNAMEX.NTX");
    auto t = Table::open(table);
    // Returns the kind of the Error thrown; when nothing is thrown it returns Io, a kind none of
    // the checks below expect, so the comparison fails.
    auto kind = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.kind();
        }
        return Error::Kind::Io;
    };
    EXPECT_EQ(kind([&] { CdxIndex::open(*t, path("NONE.CDX"), "DToS(HDATE)"); }), Error::Kind::NotFound);
    // An expression the parser refuses is a Usage error; one that parses but differs from the
    // file's, or a file of another kind, is Corrupt.
    EXPECT_EQ(kind([&] { CdxIndex::open(*t, cdx, "UPPER(FARM)"); }), Error::Kind::Usage);
    EXPECT_EQ(kind([&] { CdxIndex::open(*t, cdx, "DToS(SETDATE)"); }), Error::Kind::Corrupt);
    EXPECT_EQ(kind([&] { CdxIndex::open(*t, cdx, "FARM"); }), Error::Kind::Corrupt);
    EXPECT_EQ(kind([&] { CdxIndex::open(*t, ntx, "DToS(HDATE)"); }), Error::Kind::Corrupt);
    EXPECT_EQ(kind([&] { NtxIndex::open(*t, cdx, "FARM"); }), Error::Kind::Corrupt);
    EXPECT_EQ(kind([&] { CdxIndex::open(*t, table, "DToS(HDATE)"); }), Error::Kind::Corrupt);

    // An index outlives its table only as a handle that refuses work.
    auto index = CdxIndex::open(*t, cdx, "DToS(HDATE)");
    auto other = Table::create(path("OTHER.GVD"), gvdFields());
    // An index belongs to the table it was opened on.
    EXPECT_EQ(kind([&] { other->setControllingIndex(index); }), Error::Kind::Usage);
    // Once its table is gone, the index refuses every call with Usage.
    t.reset();
    EXPECT_EQ(kind([&] { index->order(); }), Error::Kind::Usage);
    EXPECT_EQ(kind([&] { index->verify(); }), Error::Kind::Usage);
}

TEST_F(IndexTest, AnIndexThatDoesNotFitTheTableIsComputedAndReported) {
    // The 20,000-record index beside a 12-record table.
    const std::string table = copyFixture("gvd12/KUMES1.GVD");
    const std::string index = path("KUMES1X.CDX");
    writeFile(index, readFile(fixture("gvd20000/BUYUKX.CDX")));
    auto t = Table::open(table);
    auto cdx = CdxIndex::open(*t, index, "DToS(HDATE)");
    // The order computed from KUMES1's own records, since the larger file cannot give it.
    const std::vector<uint32_t> expected = {2, 1, 3, 6, 10, 5, 11, 12, 4, 7, 9, 8};
    EXPECT_EQ(walk(*t), expected);
    const auto problems = cdx->verify();
    // The report is capped: 50 sentences, then one line counting the rest.
    ASSERT_EQ(problems.size(), 51u);  // 50 sentences and a count of the rest
    EXPECT_NE(joined(problems).find("numaralı kaydı gösteriyor (tabloda 12 kayıt var)."), std::string::npos);
    EXPECT_EQ(problems.back().rfind("... ve ", 0), 0u) << problems.back();
    // Rewriting the index from this table gives back the other engine's KUMES1X.CDX byte for byte.
    t->commit();  // written anew
    EXPECT_TRUE(cdx->verify().empty());
    EXPECT_EQ(readFile(index), readFile(fixture("gvd12/KUMES1X.CDX")));

    // Keys changed behind the index's back are reported per record.
    t.reset();
    std::string bytes = readFile(table);
    // The header is taken as 32 + 32 × 14 + 2 bytes, then 8 records of 127 bytes (the deletion
    // byte and the 14 fields), then the deletion byte and the six fields before HDATE, to reach
    // the HDATE of record 9.
    bytes.replace(size_t(32 + 32 * 14 + 2) + 127 * 8 + 1 + 15 + 8 + 15 + 8 + 8 + 8, 8, "20990101");  // record 9
    writeFile(table, bytes);
    t = Table::open(table);
    auto stale = CdxIndex::open(*t, index, "DToS(HDATE)");
    // verify names the record and gives both the key stored in the index and the key the record
    // now holds.
    EXPECT_EQ(joined(stale->verify()), "Kayıt 9: indeksteki anahtar \"20230504\", kayıttaki anahtar \"20990101\".\n");
}

TEST_F(IndexTest, BuiltOrderIsAStableSortOfTheKeyBytes) {
    // Each key set meets another path of the sort: text longer than 8 bytes
    // that ties on its first 8, eight digits with and without blanks, and
    // bytes far apart (many passes).
    struct Case {
        const char* what;
        const char* field;
        std::vector<std::string> values;  // UTF-8, or bytes as stored when raw
        bool raw = false;
    };
    const std::vector<Case> cases = {
        {"long keys tied on 8 bytes",
         "FARM",
         {"AKÇAKOCA TAVUK2", "AKÇAKOCA TAVUK1", "AKÇAKOCA", "AKÇAKOCA TAVUK2", "", "AKÇAKOCA TAVUK1", "Z", "ÇİFTLİK"}},
        {"eight digits", "FLOCK", {"87654321", "12345678", "10000001", "12345678", "", "99999999", "10000000"}},
        {"digits and blanks mixed", "FLOCK", {"1", "12345678", "22", "", "1", "7654321", "100"}},
        {"far apart bytes",
         "HYBCODE",
         {"\xFF\xFE", "\x01", "ROSS 308", "\xFF\xFE", "~", "!", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
         true},
    };
    for (const Case& c : cases) {
        for (const bool unique : {false, true}) {
            const std::string table = path("S.GVD"), index = path("S.NTX");
            // Both passes of each case reuse the same paths, so the files of the last pass are
            // removed first.
            std::filesystem::remove(table);
            std::filesystem::remove(index);
            auto t = Table::create(table, gvdFields());
            const int f = t->fieldIndex(c.field);
            // Three copies of every value make equal keys, which the order must keep in record
            // order, or drop in the unique pass.
            for (int repeat = 0; repeat < 3; ++repeat) {
                for (const std::string& v : c.values) {
                    t->appendBlank();
                    if (t->fields()[size_t(f)].def.type == 'N') {
                        // An empty value leaves the numeric field blank. Numbers are stored
                        // right-aligned, so "1" keys as seven blanks and a digit and sorts before
                        // "22".
                        if (!v.empty()) t->putNumber(f, std::stoll(v));
                    } else {
                        // The raw case stores its bytes unchanged; the others convert from UTF-8
                        // to Windows-1254.
                        t->putText(f, c.raw ? v : cp1254::fromUtf8(v));
                    }
                }
            }
            auto ntx = NtxIndex::create(*t, index, c.field, unique);
            EXPECT_EQ(ntx->order(), expectedOrder(*t, c.field, unique)) << c.what << (unique ? ", unique" : "");
            EXPECT_EQ(joined(ntx->verify()), "") << c.what;
        }
    }
}

// A rewrite builds its indexes from the records it writes, in memory, while
// the new file goes to the disk: whatever the records' source and order, the
// indexes must equal ones built from the new table.
TEST_F(IndexTest, ARewriteLeavesIndexesBuiltFromTheNewRecords) {
    const std::string table = path("R.GVD"), cdxPath = path("RX.CDX"), ntxPath = path("R.NTX");
    {
        auto t = Table::create(table, gvdFields());
        for (uint32_t i = 0; i < 3000; ++i) {
            t->appendBlank();
            // Only 37 distinct FARM values, so the unique FARM index keeps 37 records.
            t->putText(0, "ÇİFTLİK " + std::to_string(i % 37));
            t->putDate(6, dateFor(i));
        }
    }
    auto t = Table::open(table);
    std::shared_ptr<Index> cdx = CdxIndex::create(*t, cdxPath, "DToS(HDATE)");
    std::shared_ptr<Index> ntx = NtxIndex::create(*t, ntxPath, "FARM", true);
    auto recordsOf = [&](const std::vector<uint32_t>& recnos) {
        std::string bytes;
        for (uint32_t r : recnos) bytes += t->recordBytes(r);
        return bytes;
    };
    struct Step {
        const char* what;
        std::function<void()> rewrite;
    };
    const std::vector<Step> steps = {
        {"reversed, with a tail",
         [&] {
             // Records 3000 down to 501, then the odd records 1 to 499: 2500 + 250 records, read
             // before the rewrite changes the table.
             std::vector<uint32_t> head, tail;
             for (uint32_t r = t->recordCount(); r > 500; --r) head.push_back(r);
             for (uint32_t r = 1; r <= 500; r += 2) tail.push_back(r);
             const std::string a = recordsOf(head), b = recordsOf(tail);
             t->rewrite(a.data(), uint32_t(head.size()), b.data(), uint32_t(tail.size()));
         }},
        {"in key order",
         [&] {
             // The records are gathered in the CDX order first; the second order() call is still
             // evaluated before rewrite runs.
             const std::string a = recordsOf(cdx->order());
             t->rewrite(a.data(), uint32_t(cdx->order().size()));
         }},
        {"straight from the table's own file", [&] { t->rewrite(t->recordBytes(1).data(), t->recordCount() - 100); }}};
    for (const Step& step : steps) {
        step.rewrite();
        // After each step both indexes must match orders computed afresh from the rewritten
        // records.
        EXPECT_EQ(cdx->order(), expectedOrder(*t, "HDATE", false)) << step.what;
        EXPECT_EQ(ntx->order(), expectedOrder(*t, "FARM", true)) << step.what;
        EXPECT_EQ(joined(verifyOf(cdx)), "") << step.what;
        EXPECT_EQ(joined(verifyOf(ntx)), "") << step.what;
    }
    // No temporary files are left beside the table and its two indexes.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"R.GVD", "R.NTX", "RX.CDX"}));
}
