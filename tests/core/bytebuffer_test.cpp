// The block of bytes under every working record array.
#include "datafiles/bytebuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace brodex;

namespace {

constexpr size_t kMb = size_t(1) << 20;

bool allAre(const ByteBuffer& b, char c) {
    return std::all_of(b.data(), b.data() + b.size(), [c](char x) { return x == c; });
}

}  // namespace

// A large block let go is kept for the next one: whatever size that is, and
// whatever the block held before, the new one holds only what it is given.
TEST(ByteBufferTest, ALargeBlockMadeAfterAnotherWasLetGoHoldsOnlyWhatItIsGiven) {
    struct Case {
        size_t before, after;
    };
    const Case cases[] = {
        {8 * kMb, 8 * kMb},       // the same size
        {8 * kMb, 5 * kMb},       // smaller: the kept block is cut to size
        {5 * kMb, 21 * kMb + 7},  // larger: the kept block grows
        {40 * kMb, 3 * kMb},      // much smaller: a fresh block
        {3 * kMb, 3 * kMb},
    };
    for (const Case& c : cases) {
        {
            ByteBuffer old;
            old.resize(c.before, 'X');
        }
        ByteBuffer blank;
        blank.resize(c.after, ' ');
        EXPECT_TRUE(allAre(blank, ' ')) << c.before << " -> " << c.after;

        ByteBuffer written;
        written.growForOverwrite(c.after);
        for (size_t i = 0; i < c.after; ++i) written.data()[i] = char('a' + i % 26);
        const ByteBuffer copy(written);
        ASSERT_EQ(copy.size(), c.after);
        EXPECT_EQ(std::memcmp(copy.data(), written.data(), c.after), 0) << c.before << " -> " << c.after;

        // Grown in place past the end of the block it came from.
        written.resize(c.after + 6 * kMb, '-');
        EXPECT_EQ(written.data()[c.after - 1], char('a' + (c.after - 1) % 26));
        EXPECT_EQ(written.data()[c.after + 6 * kMb - 1], '-');
    }
}
