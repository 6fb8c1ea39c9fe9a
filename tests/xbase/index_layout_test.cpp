// Index files byte for byte: small hand-written cases, and the other
// engine's files rebuilt by us.

#include "helpers.h"

using namespace xbase;
using namespace xbtest;

namespace {

uint32_t le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(char(v));
    return s;
}

}  // namespace

class IndexLayoutTest : public ScratchTest {};

TEST_F(IndexLayoutTest, CdxOfFourDates) {
    const std::string table = path("T.DBF");
    const std::string index = path("T.CDX");
    {
        auto t = Table::create(table, {{"HDATE", 'D', 8, 0}});
        for (const char* date : {"20240105", "", "20240105", "20231231"}) {
            t->appendBlank();
            t->putDate(0, date);
        }
        CdxIndex::create(*t, index, "DToS(HDATE)");
    }
    const std::string f = readFile(index);
    ASSERT_EQ(f.size(), 0xC00u);

    // Compound header: root of the tag directory, key length 10, compact + compound + structural.
    EXPECT_EQ(le32(f, 0), 0x400u);
    EXPECT_EQ(le32(f, 4), 0u);
    EXPECT_EQ(le16(f, 12), 10);
    EXPECT_EQ(f.substr(14, 10), bytes({0xE0, 0x01, 0x00, 0x04, 0x00, 0x02}) + "RCHB");
    EXPECT_EQ(f.substr(502, 10), bytes({0, 0, 1, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(f.substr(512, 512), std::string(512, '\0'));

    // Tag directory: one root leaf, the tag "T" (9 trailing blanks) at 0x600.
    EXPECT_EQ(f.substr(0x400, 24), bytes({3,    0,    1,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xE4, 0x01, 0xFF, 0xFF, 0,    0,    0x0F, 0x0F, 16,   4,    4,    3}));
    EXPECT_EQ(f.substr(0x418, 3), bytes({0x00, 0x06, 0x90}));
    EXPECT_EQ(f[0x5FF], 'T');

    // Tag header: root 0xA00, key length 8, compact + compound, "DToS(HDATE)" in the pool.
    EXPECT_EQ(le32(f, 0x600), 0xA00u);
    EXPECT_EQ(le16(f, 0x600 + 12), 8);
    EXPECT_EQ(f.substr(0x600 + 14, 6), bytes({0x60, 0x01, 0x00, 0x04, 0x00, 0x02}));
    EXPECT_EQ(f.substr(0x600 + 20, 4), std::string(4, '\0'));
    EXPECT_EQ(f.substr(0x600 + 502, 10), bytes({0, 0, 12, 0, 1, 0, 0, 0, 12, 0}));
    EXPECT_EQ(f.substr(0x800, 13), std::string("DToS(HDATE)\0\0", 13));

    // The root leaf: 4 keys, 3 bytes per entry (16 record bits, 4 + 4 count bits).
    EXPECT_EQ(f.substr(0xA00, 24), bytes({3,    0,    4,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xCF, 0x01, 0xFF, 0xFF, 0,    0,    0x0F, 0x0F, 16,   4,    4,    3}));
    EXPECT_EQ(f.substr(0xA18, 12), bytes({
                                       0x02, 0x00, 0x80,  // record 2, empty date: 8 trailing blanks
                                       0x04, 0x00, 0x00,  // record 4, "20231231" whole
                                       0x01, 0x00, 0x03,  // record 1, "202" shared, "40105" new
                                       0x03, 0x00, 0x08,  // record 3, all 8 shared
                                   }));
    EXPECT_EQ(f.substr(0xC00 - 13, 13), "4010520231231");
    EXPECT_EQ(f.substr(0xA24, 0xC00 - 13 - 0xA24), std::string(0xC00 - 13 - 0xA24, '\0'));
}

TEST_F(IndexLayoutTest, NtxOfThreeNames) {
    const std::string table = path("U.DBF");
    const std::string index = path("U.NTX");
    {
        auto t = Table::create(table, userFields());
        for (const char* name : {"MEHMET", "ALI", "ZEYNEP"}) {
            t->appendBlank();
            t->putText(0, name);
        }
        NtxIndex::create(*t, index, "LOGON_NAME", true);
    }
    const std::string f = readFile(index);
    ASSERT_EQ(f.size(), 2048u);
    EXPECT_EQ(f.substr(0, 22), bytes({6, 0, 1, 0, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 28, 0, 20, 0, 0, 0, 32, 0, 16, 0}));
    EXPECT_EQ(f.substr(22, 11), std::string("LOGON_NAME\0", 11));
    EXPECT_EQ(f[278], 1);
    EXPECT_EQ(f.substr(279, 1024 - 279), std::string(1024 - 279, '\0'));

    // One leaf: count 3, slot offsets 0x44 + 28 i, items child/record/key.
    EXPECT_EQ(le16(f, 1024), 3);
    for (int i = 0; i <= 32; ++i) EXPECT_EQ(le16(f, 1024 + 2 + 2 * size_t(i)), 0x44 + 28 * i) << i;
    auto item = [&](int i) { return f.substr(1024 + 0x44 + 28 * size_t(i), 28); };
    auto pad = [](std::string s) { return s + std::string(20 - s.size(), ' '); };
    EXPECT_EQ(item(0), bytes({0, 0, 0, 0, 2, 0, 0, 0}) + pad("ALI"));
    EXPECT_EQ(item(1), bytes({0, 0, 0, 0, 1, 0, 0, 0}) + pad("MEHMET"));
    EXPECT_EQ(item(2), bytes({0, 0, 0, 0, 3, 0, 0, 0}) + pad("ZEYNEP"));
    EXPECT_EQ(item(3), std::string(28, '\0'));
}

TEST_F(IndexLayoutTest, NtxTreeIsBalancedWithTheRootLast) {
    const std::string index = path("U.NTX");
    {
        auto t = Table::create(path("U.DBF"), userFields());
        for (int i = 0; i < 1000; ++i) {
            t->appendBlank();
            t->putText(0, "USER" + std::to_string(100000 + (i * 7919) % 1000));
        }
        NtxIndex::create(*t, index, "LOGON_NAME", true);
    }
    const std::string f = readFile(index);
    const size_t pages = f.size() / 1024 - 1;
    const uint32_t root = le32(f, 4);
    EXPECT_EQ(root, f.size() - 1024);  // written last
    // 1000 keys, 32 per page: two levels. Every page but the root at least half full.
    size_t leaves = 0, keys = 0;
    for (size_t p = 1; p <= pages; ++p) {
        const size_t at = p * 1024;
        const int count = le16(f, at);
        keys += size_t(count);
        const bool leaf = le32(f, at + le16(f, at + 2)) == 0;
        leaves += leaf;
        if (at != root) {
            EXPECT_GE(count, 16) << p;
        }
        EXPECT_LE(count, 32) << p;
        EXPECT_EQ(leaf, at != root) << p;
    }
    EXPECT_EQ(keys, 1000u);
    EXPECT_EQ(leaves, pages - 1);
}

// Rebuilding an index of the other engine gives its file back byte for byte:
// our writer lays out compound header, tag directory, tag header, leaves
// and interior nodes exactly as it does.
TEST_F(IndexLayoutTest, RebuiltFixtureIndexesEqualTheOtherEnginesFiles) {
    struct Case {
        const char* table;
        const char* index;
        const char* expression;
        bool ntx;
    };
    const Case cases[] = {
        {"gvd12/KUMES1.GVD", "gvd12/KUMES1X.CDX", "DToS(HDATE)", false},
        {"avd12/ANALIZ1.AVD", "avd12/ANALIZ1X.CDX", "DToS(HDATE)", false},
        {"gvd20000/BUYUK.GVD", "gvd20000/BUYUKX.CDX", "DToS(HDATE)", false},  // three levels
        {"gvd-modified/DEGIS.GVD", "gvd-modified/DEGISX.CDX", "DToS(HDATE)", false},
        {"users5/PWDATAX.DBF", "users5/LOGNAMEX.NTX", "LOGON_NAME", true},
    };
    for (const Case& c : cases) {
        const std::string table = copyFixture(c.table);
        const std::string index = copyFixture(c.index);
        {
            auto t = Table::open(table);
            std::shared_ptr<Index> i;
            if (c.ntx)
                i = NtxIndex::open(*t, index, c.expression);
            else
                i = CdxIndex::open(*t, index, c.expression);
            i->rebuild();
        }
        EXPECT_TRUE(readFile(index) == readFile(fixture(c.index))) << c.index;
    }
}
