// Damaged index files: each fault is refused at open, or read around (the
// order is computed from the table) and reported by verify(), never a crash.

#include "helpers.h"

using namespace xbase;
using namespace xbtest;

namespace {

enum class Outcome {
    Refused,     // open throws Error::Corrupt
    RightOrder,  // open works, the order is right (computed from the table when the file cannot give it); verify()
                 // reports
    WrongOrder,  // open works, the stored (wrong) order is used; verify() reports
};

struct Patch {
    size_t at;  // SIZE_MAX: cut the file to bytes.size() bytes
    std::string bytes;
};

struct Damage {
    const char* what;
    std::vector<Patch> patches;
    Outcome outcome;
};

std::string le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(char(v >> (8 * i)));
    return s;
}
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

}  // namespace

class IndexDamageTest : public ScratchTest {
protected:
    void run(const char* tableFixture, const char* indexFixture, const char* expression, bool ntx,
             const std::vector<Damage>& cases) {
        auto verify = [&](const std::shared_ptr<Index>& i) {
            return ntx ? std::static_pointer_cast<NtxIndex>(i)->verify()
                       : std::static_pointer_cast<CdxIndex>(i)->verify();
        };
        for (const Damage& d : cases) {
            const std::string table = copyFixture(tableFixture);
            const std::string index = copyFixture(indexFixture);
            std::string bytes = readFile(index);
            for (const Patch& p : d.patches) {
                if (p.at == SIZE_MAX)
                    bytes.resize(p.bytes.size());
                else
                    bytes.replace(p.at, p.bytes.size(), p.bytes);
            }
            writeFile(index, bytes);

            auto t = Table::open(table);
            std::shared_ptr<Index> i;
            try {
                if (ntx)
                    i = NtxIndex::open(*t, index, expression);
                else
                    i = CdxIndex::open(*t, index, expression);
            } catch (const Error& e) {
                EXPECT_EQ(d.outcome, Outcome::Refused) << d.what << ": " << e.what();
                EXPECT_EQ(e.kind(), Error::Kind::Corrupt) << d.what;
                continue;
            }
            EXPECT_NE(d.outcome, Outcome::Refused) << d.what;
            const std::vector<uint32_t> order = i->order();
            if (d.outcome == Outcome::WrongOrder) {
                EXPECT_FALSE(i->foundStale()) << d.what;
            }
            EXPECT_EQ(walk(*t), order) << d.what;
            EXPECT_FALSE(verify(i).empty()) << d.what;
            i->rebuild();
            const std::vector<uint32_t> right = i->order();
            EXPECT_EQ(order == right, d.outcome == Outcome::RightOrder) << d.what;
            EXPECT_TRUE(verify(i).empty()) << d.what;
        }
    }
};

TEST_F(IndexDamageTest, Cdx) {
    // BUYUKX.CDX: tag directory leaf at 0x400, tag header at 0x600, tag root
    // (interior) at 0x5000, first leaf at 0xA00 (162 empty-date keys, 3 bytes each).
    const size_t rootEntry = 0x5000 + 12;  // key 8, record BE 4, child BE 4
    const std::string f = readFile(fixture("gvd20000/BUYUKX.CDX"));
    const auto R = Outcome::Refused;
    const auto Right = Outcome::RightOrder;
    const std::vector<Damage> cases = {
        {"cut short", {{SIZE_MAX, std::string(1000, 'x')}}, R},
        {"cut before the tag pages", {{SIZE_MAX, f.substr(0, 0xA00)}}, R},
        {"not compound", {{14, std::string(1, '\0')}}, R},
        {"directory root outside", {{0, le(0x100000, 4)}}, R},
        {"directory root off a page boundary", {{0, le(0x401, 4)}}, R},
        {"directory root in the header", {{0, le(0, 4)}}, R},
        {"directory leaf count too big", {{0x402, le(200, 2)}}, R},
        {"another key expression", {{0x800, "DToS(XDATE)"}}, R},
        {"expression length past the pool", {{0x600 + 510, le(600, 2)}}, R},
        {"another key length", {{0x600 + 12, le(10, 2)}}, R},
        {"descending", {{0x600 + 502, le(1, 2)}}, R},
        {"FOR flag", {{0x600 + 14, std::string(1, '\x68')}}, R},
        {"FOR expression", {{0x600 + 506, le(5, 2)}, {0x80C, "X>1"}}, R},
        {"tag root outside", {{0x600, le(0xFFFE00, 4)}}, R},
        {"child is its own parent", {{rootEntry + 12, be32(0x5000)}}, Right},
        {"child outside the file", {{rootEntry + 12, be32(0x7FFFFE00)}}, Right},
        {"child is the header", {{rootEntry + 12, be32(0x200)}}, Right},
        {"child twice", {{rootEntry + 16 + 12, be32(0xA00)}}, Right},
        {"unknown node kind", {{0x5000, le(7, 2)}}, Right},
        {"interior count too big", {{0x5002, le(0xFFFF, 2)}}, Right},
        {"interior without keys", {{0x5002, le(0, 2)}}, Right},
        {"leaf entry width 0", {{0xA00 + 23, std::string(1, '\0')}}, Right},
        {"leaf entry width 9", {{0xA00 + 23, std::string(1, '\x09')}}, Right},
        {"record bits too many", {{0xA00 + 20, std::string(1, '\x28')}}, Right},
        {"leaf count too big", {{0xA02, le(400, 2)}}, Right},
        {"counts longer than the key", {{0xA18 + 2, std::string(1, '\x81')}}, Right},
        {"key bytes over the entries", {{0xA00 + 22, std::string(1, '\0')}}, Right},
        // Interior entries name a record too (the last of their child): the walk does not need it,
        // other engines do.
        {"interior record number beyond the table", {{rootEntry + 8, be32(20001)}}, Right},
        {"interior record number 0", {{rootEntry + 16 + 8, be32(0)}}, Right},
        {"record number beyond the table", {{0xA18, le(0xFFFF, 2)}}, Right},
        {"record number 0", {{0xA18, le(0, 2)}}, Right},
        {"leaf linked to itself", {{0xA00 + 8, le(0xA00, 4)}}, Right},
        // Two empty-date records swap places: equal keys out of record order.
        {"two records swapped", {{0xA18, f.substr(0xA1B, 2)}, {0xA1B, f.substr(0xA18, 2)}}, Outcome::WrongOrder},
    };
    run("gvd20000/BUYUK.GVD", "gvd20000/BUYUKX.CDX", "DToS(HDATE)", false, cases);
}

TEST_F(IndexDamageTest, Ntx) {
    // users500dups LOGNAMEX.NTX: root at 0x4400 (15 keys over 16 leaves),
    // first leaf at 0x400; items at 0x44 + 28 i: child 4, record 4, key 20.
    const size_t rootItem0 = 0x4400 + 0x44;
    const size_t leafItem0 = 0x400 + 0x44;
    const auto R = Outcome::Refused;
    const auto Right = Outcome::RightOrder;
    const std::vector<Damage> cases = {
        {"cut short", {{SIZE_MAX, std::string(1500, 'x')}}, R},
        {"signature", {{0, le(7, 2)}}, R},
        {"item size", {{12, le(30, 2)}}, R},
        {"key size 0", {{14, le(0, 2)}}, R},
        {"too many items per page", {{18, le(1000, 2)}}, R},
        {"root outside", {{4, le(0x100000, 4)}}, R},
        {"root off a page boundary", {{4, le(0x401, 4)}}, R},
        {"root is the header", {{4, le(0, 4)}}, R},
        {"another key expression", {{22, std::string("PASSWORD\0", 9)}}, R},
        {"descending", {{280, std::string(1, '\1')}}, R},
        {"FOR condition", {{282, "LEN(X)>0"}}, R},
        {"page count too big", {{0x4400, le(200, 2)}}, Right},
        {"item outside its page", {{0x4400 + 2, le(1020, 2)}}, Right},
        {"child is its own parent", {{rootItem0, le(0x4400, 4)}}, Right},
        {"child outside the file", {{rootItem0, le(0x7FFFFC00, 4)}}, Right},
        {"child twice", {{rootItem0 + 28, le(0x400, 4)}}, Right},
        {"record number beyond the table", {{leafItem0 + 4, le(9999, 4)}}, Right},
        {"record number 0", {{leafItem0 + 4, le(0, 4)}}, Right},
        {"record listed twice", {{leafItem0 + 4, le(174, 4)}}, Right},
        // ADMIN (record 1) and ADMIN10 (record 174) swap records: keys do not match them.
        {"two records swapped", {{leafItem0 + 4, le(174, 4)}, {leafItem0 + 28 + 4, le(1, 4)}}, Right},
    };
    run("users500dups/PWDATAX.DBF", "users500dups/LOGNAMEX.NTX", "LOGON_NAME", true, cases);
}

// The table changed without its index (another program, a crash between
// writing the table and its index, the index of another table with the same
// record count): the keys in the file are compared with the records' keys
// when the order is first read, and the order comes from the table.
TEST_F(IndexDamageTest, KeysOutOfStepWithTheTableAreNotFollowed) {
    struct Case {
        const char* what;
        uint32_t recno;    // record whose HDATE is changed behind the index
        const char* date;  // its new date
        bool stale;
    };
    const std::vector<Case> cases = {
        {"last record moves first", 8, "20220101", true},
        {"empty date gets a date", 2, "20231231", true},
        {"a date becomes empty", 9, "        ", true},
        {"same key written again", 5, "20230214", false},
    };
    for (const Case& c : cases) {
        const std::string table = copyFixture("gvd12/KUMES1.GVD");
        const std::string index = copyFixture("gvd12/KUMES1X.CDX");
        std::string bytes = readFile(table);
        {
            auto t = Table::open(table, Table::Mode::ReadOnly);
            const size_t at = size_t(t->headerLength()) + size_t(c.recno - 1) * size_t(t->recordLength()) +
                              size_t(t->fields()[size_t(t->fieldIndex("HDATE"))].offset);
            bytes.replace(at, 8, c.date);
        }
        writeFile(table, bytes);

        auto t = Table::open(table);
        auto i = CdxIndex::open(*t, index, "DToS(HDATE)");
        const std::vector<uint32_t> order = i->order();
        EXPECT_EQ(i->foundStale(), c.stale) << c.what;
        EXPECT_EQ(walk(*t), order) << c.what;
        EXPECT_EQ(i->verify().empty(), !c.stale) << c.what;
        t->commit();  // writes the index anew when it was out of step
        EXPECT_TRUE(i->verify().empty()) << c.what;
        std::vector<std::string> keys;
        for (uint32_t r : order)
            keys.push_back(std::string(t->recordBytes(r).substr(size_t(t->fields()[6].offset), 8)));
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << c.what;
    }
}
