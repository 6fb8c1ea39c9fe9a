#include "datafiles/recordarray.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace brodex;

namespace {

RecordArray numbered(uint32_t n) {
    RecordArray a(RecordLayout::forDefs(COMDATAFILESTRUCT()));
    a.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = a.appendBlank();
        a.setNumber(r, 1, i);
    }
    return a;
}

bool sameBytes(const RecordArray& a, const RecordArray& b) {
    return a.rowCount() == b.rowCount() &&
           std::memcmp(a.data(), b.data(), size_t(a.rowCount()) * size_t(a.layout().recordLength())) == 0;
}

}  // namespace

// Small arrays come from the heap, large ones (tens of megabytes) as huge pages: both behave alike.
TEST(RecordArray, CopiesAndBulkAppendsOfSmallAndLargeArrays) {
    for (uint32_t n : {0u, 3u, 200000u}) {
        const RecordArray source = numbered(n);
        RecordArray copy = source;
        ASSERT_TRUE(sameBytes(copy, source)) << n;
        if (n) {
            copy.setNumber(0, 1, 77);
            EXPECT_EQ(source.number(0, 1), 0) << "a copy is independent";
        }

        RecordArray bulk(source.layoutPtr());
        bulk.reserve(n + 10);
        bulk.appendRaw(source.data(), source.rowCount());
        EXPECT_TRUE(sameBytes(bulk, source)) << n;
        const char* before = bulk.data();
        bulk.appendBlank();
        EXPECT_EQ(bulk.rowCount(), n + 1);
        EXPECT_EQ(bulk.number(n, 1), 0);
        if (n) {
            EXPECT_EQ(bulk.data(), before) << "the reserved room takes the append in place";
            EXPECT_EQ(bulk.number(n - 1, 1), int64_t(n - 1));
        }

        std::vector<bool> remove(n + 1, false);
        remove[n] = true;
        bulk.removeRows(remove);
        EXPECT_TRUE(sameBytes(bulk, source)) << n;
    }
}
