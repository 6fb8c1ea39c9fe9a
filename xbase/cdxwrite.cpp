// Writing CDX files in one pass over the sorted keys, laid out the way the
// other engine lays them out (see cdxformat.h), and CdxIndex::create.

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

#include "xbase/bytes.h"
#include "xbase/cdxformat.h"
#include "xbase/fileio.h"
#include "xbase/index.h"
#include "xbase/table.h"
#include "xbase/texts.h"

namespace xbase {

using namespace detail;
using namespace cdx;

namespace {

// Gives the number of bits that v needs, with 0 for v = 0; for example 5 gives 3 and 100000 gives
// 17.
int bitLength(uint64_t v) { return int(std::bit_width(v)); }

// Builds one compact tree in a single pass over sorted keys, appending its
// pages to `file` in the order they are allocated.
class TreeWriter {
public:
    // Keys must be added in sorted order, because each leaf is closed for good once it is full.
    // m_maxInterior is the number of full-width interior entries that fit in 500 bytes; for
    // example k = 8 gives 500 / 16 = 31, and the directory's k = 10 gives 500 / 18 = 27.
    TreeWriter(std::vector<unsigned char>& file, int keyLength)
        : m_file(file), m_k(size_t(keyLength)), m_maxInterior(kInteriorSpace / (m_k + 8)) {
        // Both the dup count and the trail count run from 0 to k, so each needs enough bits to
        // hold k. For k = 8 the loop runs for v = 8, 4, 2 and 1, which gives 4 bits; for k = 10 it
        // also gives 4 bits.
        for (size_t v = m_k; v; v >>= 1) ++m_countBits;
    }

    // Only the pointer is kept, so the caller's key bytes must stay valid until finish() has
    // written the last page that uses them.
    void add(const char* key, uint32_t recno) {
        // The first leaf is allocated on the first call, so pages are appended to the file in the
        // order the layout describes.
        if (m_leaf.page == kNone) m_leaf.page = allocate();
        const size_t trail = trailing(key);
        size_t dup = 0;
        // The shared prefix is capped at k - trail, so dup + trail never exceeds k and the fresh
        // byte count below cannot go negative. The first key of a node shares nothing.
        if (!m_leaf.keys.empty()) dup = shared(m_leaf.keys.back().first, key, m_k - trail);
        const uint32_t maxRec = std::max(m_leaf.maxRec, recno);
        // All entries of a leaf have one width, so the width is worked out again for the highest
        // record number the leaf would hold. For example, with k = 8, 10 keys of 3-byte entries,
        // 40 key bytes so far and a new key with dup 6 and trail 0, need = 11 * 3 + 40 + 2 = 75,
        // which is within 488.
        const size_t need = (m_leaf.keys.size() + 1) * entryBytes(maxRec) + m_leaf.keyBytes + (m_k - dup - trail);
        // An empty leaf is never split, so every leaf holds at least one key.
        if (!m_leaf.keys.empty() && need > kLeafSpace) {
            // The right neighbour is allocated before the full leaf is written, so that the leaf's
            // right link can name it.
            const uint32_t next = allocate();
            writeLeaf(next, false);
            const auto last = m_leaf.keys.back();
            const uint32_t page = m_leaf.page;
            m_leaf.keys.clear();  // keeps its room for the next leaf
            m_leaf.keyBytes = 0;
            m_leaf.maxRec = 0;
            m_leaf.page = next;
            m_leaf.left = page;
            // The closed leaf's last key and record number go up as its separator, because an
            // interior entry carries its child's last key.
            pushUp(0, last.first, last.second, page);
            // The retry lands on the new, empty leaf, where the key is the node's first, so its
            // dup drops to 0 and it cannot split again.
            add(key, recno);
            return;
        }
        m_leaf.keys.push_back({key, recno});
        m_leaf.keyBytes += m_k - dup - trail;
        m_leaf.maxRec = maxRec;
    }

    // Closes every open page; returns the root's offset.
    uint32_t finish() {
        // With no keys at all, the tree is a single empty root leaf.
        if (m_leaf.page == kNone) m_leaf.page = allocate();  // no keys: one empty root leaf
        // If no leaf was ever closed, the one leaf is the root and has no neighbours.
        if (m_levels.empty()) {
            writeLeaf(kNone, true);
            return m_leaf.page;
        }
        // The last leaf has no right neighbour. Its last key is sent up just like a closed leaf's.
        writeLeaf(kNone, false);
        pushUp(0, m_leaf.keys.back().first, m_leaf.keys.back().second, m_leaf.page);
        // Each level's open page is written with no right neighbour, and its last entry is sent to
        // the level above. A level with nothing above it has never split, so its single page is
        // the root. pushUp creates the next level when needed, so the loop always reaches such a
        // level.
        for (size_t l = 0;; ++l) {
            const bool top = l + 1 == m_levels.size();
            writeInterior(m_levels[l], kNone, top);
            if (top) return m_levels[l].page;
            const Separator last = m_levels[l].entries.back();
            const uint32_t page = m_levels[l].page;
            pushUp(l + 1, last.key, last.recno, page);
        }
    }

private:
    // The leaf being filled. keyBytes is the sum of the fresh key bytes, and maxRec sets the width
    // of the entries.
    struct Leaf {
        uint32_t page = kNone;
        uint32_t left = kNone;
        std::vector<std::pair<const char*, uint32_t>> keys;
        size_t keyBytes = 0;
        uint32_t maxRec = 0;
    };
    // One interior entry: the child's last key and record number, and the child's page.
    struct Separator {
        const char* key;
        uint32_t recno;
        uint32_t child;
    };
    // The open interior page of one level. m_levels[0] sits just above the leaves.
    struct Level {
        uint32_t page = kNone;
        uint32_t left = kNone;
        std::vector<Separator> entries;
    };

    // Appends a zero-filled page and returns its offset; it throws before the offset would pass 32
    // bits. The zeroing is what leaves unused leaf bytes and the pool's NULs at 0.
    uint32_t allocate() {
        if (m_file.size() > size_t(UINT32_MAX) - kPage) throwError(Error::Kind::Usage, "", texts::kIdxTooBig);
        auto offset = uint32_t(m_file.size());
        m_file.resize(m_file.size() + kPage, 0);
        return offset;
    }

    // Counts the blanks at the end of the key; a key made only of blanks gives k.
    size_t trailing(const char* key) const {
        size_t t = 0;
        while (t < m_k && key[m_k - 1 - t] == kTrailByte) ++t;
        return t;
    }
    static size_t shared(const char* a, const char* b, size_t limit) {
        size_t d = 0;
        while (d < limit && a[d] == b[d]) ++d;
        return d;
    }
    // The record field takes at least 1 bit, so record 0 still has room, and each entry takes at
    // least 3 bytes. For example, with 4-bit counts, maxRec 1000 needs 10 + 8 = 18 bits, which is
    // 3 bytes, and maxRec 100000 needs 17 + 8 = 25 bits, which is 4 bytes.
    size_t entryBytes(uint32_t maxRec) const {
        const int bits = std::max(1, bitLength(maxRec)) + 2 * m_countBits;
        return std::max<size_t>(3, size_t(bits + 7) / 8);
    }

    void writeLeaf(uint32_t right, bool root) {
        unsigned char* p = m_file.data() + m_leaf.page;
        const size_t bytes = entryBytes(m_leaf.maxRec);
        // The record field gets every bit the counts leave over. For example, 3 bytes with 4-bit
        // counts give 16 record bits and a mask of 0xFFFF.
        const int recBits = int(bytes * 8) - 2 * m_countBits;
        putLe16(p + kNodeAttr, root ? kAttrLeaf | kAttrRoot : kAttrLeaf);
        putLe16(p + kNodeCount, uint32_t(m_leaf.keys.size()));
        putLe32(p + kNodeLeft, root ? kNone : m_leaf.left);
        putLe32(p + kNodeRight, right);
        // A shift by 32 is undefined for a 32-bit value, and 5-byte entries with 4-bit counts give
        // exactly 32 record bits.
        putLe32(p + kLeafRecMask, recBits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << recBits) - 1);
        p[kLeafDupMask] = p[kLeafTrailMask] = static_cast<unsigned char>((1u << m_countBits) - 1);
        p[kLeafRecBits] = static_cast<unsigned char>(recBits);
        p[kLeafDupBits] = p[kLeafTrailBits] = static_cast<unsigned char>(m_countBits);
        p[kLeafEntryBytes] = static_cast<unsigned char>(bytes);
        // The key bytes are packed from the end of the page downwards, so the leaf's first key
        // lies at the very end.
        size_t keyEnd = kPage;
        const char* previous = nullptr;
        for (size_t i = 0; i < m_leaf.keys.size(); ++i) {
            const char* key = m_leaf.keys[i].first;
            const size_t trail = trailing(key);
            // dup and trail are worked out the same way as in add(), so the bytes written match
            // the space that add() allowed for.
            const size_t dup = previous ? shared(previous, key, m_k - trail) : 0;
            const size_t fresh = m_k - dup - trail;
            keyEnd -= fresh;
            std::memcpy(p + keyEnd, key + dup, fresh);
            // Record number in the low bits, then dup, then trail, stored little-endian one byte
            // at a time over the entry's width.
            uint64_t v = uint64_t(m_leaf.keys[i].second) | (uint64_t(dup) << recBits) |
                         (uint64_t(trail) << (recBits + m_countBits));
            unsigned char* e = p + kLeafEntries + i * bytes;
            for (size_t b = 0; b < bytes; ++b, v >>= 8) e[b] = static_cast<unsigned char>(v);
            previous = key;
        }
        // The gap between the last entry and the lowest key byte. The need check in add() keeps
        // this at 0 or more.
        putLe16(p + kLeafFree, uint32_t(keyEnd - (kLeafEntries + m_leaf.keys.size() * bytes)));
    }

    // Interior keys are stored at full width, without compression. The record number and child
    // page are big-endian, unlike the header fields.
    void writeInterior(const Level& level, uint32_t right, bool root) {
        unsigned char* p = m_file.data() + level.page;
        putLe16(p + kNodeAttr, root ? kAttrRoot : 0);
        putLe16(p + kNodeCount, uint32_t(level.entries.size()));
        putLe32(p + kNodeLeft, root ? kNone : level.left);
        putLe32(p + kNodeRight, right);
        unsigned char* e = p + kInteriorEntries;
        for (const Separator& s : level.entries) {
            std::memcpy(e, s.key, m_k);
            putBe32(e + m_k, s.recno);
            putBe32(e + m_k + 4, s.child);
            e += m_k + 8;
        }
    }

    // Opens the level on first use. When the level's page is full, it allocates the right
    // neighbour first, writes the full page linked to it, sends that page's last entry one level
    // up (which may recurse or create a level), and then starts the new page. With k = 8 the 32nd
    // separator opens a second page.
    void pushUp(size_t l, const char* key, uint32_t recno, uint32_t child) {
        if (l == m_levels.size()) {
            m_levels.push_back(Level{});
            m_levels.back().page = allocate();
        }
        if (m_levels[l].entries.size() == m_maxInterior) {
            const uint32_t next = allocate();
            writeInterior(m_levels[l], next, false);
            const Separator last = m_levels[l].entries.back();
            const uint32_t page = m_levels[l].page;
            m_levels[l] = Level{};
            m_levels[l].page = next;
            m_levels[l].left = page;
            pushUp(l + 1, last.key, last.recno, page);
        }
        m_levels[l].entries.push_back({key, recno, child});
    }

    std::vector<unsigned char>& m_file;
    size_t m_k;
    size_t m_maxInterior;
    int m_countBits = 0;
    Leaf m_leaf;
    std::vector<Level> m_levels;
};

// The key expression sits at pool position 0. The FOR expression is placed right after the key's
// NUL with length 1, meaning only a NUL, which marks it as absent. For example, "DToS(HDATE)" has
// 11 characters, which gives a key length of 12 and a FOR position of 12.
void writeHeader(std::vector<unsigned char>& file, uint32_t at, uint32_t root, int keyLength, unsigned char options,
                 const std::string& expression, bool mark) {
    unsigned char* h = file.data() + at;
    putLe32(h + kHdrRoot, root);
    putLe32(h + kHdrFree, 0);
    putLe16(h + kHdrKeyLength, uint32_t(keyLength));
    h[kHdrOptions] = options;
    h[kHdrSignature] = kSignature;
    putLe16(h + kHdrHeaderLength, kHeaderSize);
    putLe16(h + kHdrPageLength, kPage);
    // Only the compound header carries the mark.
    if (mark) std::memcpy(h + kHdrMark, "RCHB", 4);
    const size_t keyLen = expression.size() + 1;
    putLe16(h + kHdrDescending, 0);
    putLe16(h + kHdrForPos, uint32_t(keyLen));
    putLe16(h + kHdrForLength, 1);
    putLe16(h + kHdrKeyPos, 0);
    putLe16(h + kHdrKeyLengthExpr, uint32_t(keyLen));
    std::memcpy(h + kHdrPool, expression.data(), expression.size());  // NULs follow: the buffer is zeroed
}

// Takes the part after the last '/', cuts it at the first '.', upper-cases it and keeps at most 10
// characters. For example, "/data/hist.cdx" gives "HIST", and a name that ends up empty gives
// "TAG".
std::string tagNameFor(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string out;
    for (char c : name) {
        if (out.size() == size_t(kTagNameLength)) break;
        out.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    }
    return out.empty() ? "TAG" : out;
}

}  // namespace

std::shared_ptr<CdxIndex> CdxIndex::create(Table& table, const std::string& path, std::string_view expression,
                                           const std::function<void(int permille)>& progress) {
    // Passing true removes every leftover that no process holds, whatever its age or size.
    if (!table.readOnly()) removeStaleTemporaries(path, true);  // only a holder of the table writes its index
    KeyExpr expr = KeyExpr::parse(expression, table);
    // Refused before anything is built or written.
    if (expr.keyLength() > kMaxKeyLength)
        throwError(Error::Kind::Usage, path, format(texts::kKeyTooLong, expr.keyLength(), kMaxKeyLength));
    std::shared_ptr<CdxIndex> index(new CdxIndex(table, path, std::move(expr), false));
    index->rebuild(progress);
    table.setControllingIndex(index);
    return index;
}

// The two trees are laid out by file size. The directory's first allocate() appends at exactly
// 0x400 because the buffer starts that long, and growing to 0xA00 reserves the tag header and its
// pool before the tag's pages. The headers are written last, because the root offsets are known
// only after finish().
void CdxIndex::writeFile(const std::vector<Entry>& sorted) {
    const int k = expression().keyLength();
    std::vector<unsigned char> file(kDirectoryOffset, 0);

    // Tag directory: one root leaf naming the tag and where its header is.
    std::string name = tagNameFor(path());
    // Padding with blanks lets the trailing count drop the padding from the packed key.
    name.resize(size_t(kTagNameLength), ' ');
    TreeWriter directory(file, kTagNameLength);
    // The record number is the offset of the tag's header, as the directory layout specifies.
    directory.add(name.data(), kTagHeaderOffset);
    const uint32_t directoryRoot = directory.finish();

    file.resize(kFirstTagPage, 0);
    // The writers read m_file.data() afresh for each page, and the keys point into sorted rather
    // than into the file, so a reallocation here does no harm.
    file.reserve(kFirstTagPage + sorted.size() * 6 + kPage * 4);  // about what the pages of date keys take
    TreeWriter tree(file, k);
    for (const Entry& e : sorted) tree.add(e.key, e.recno);
    const uint32_t root = tree.finish();

    // Only the compound header carries the structural flag; only the tag header carries the unique
    // flag, and only when unique() is set.
    writeHeader(file, 0, directoryRoot, kTagNameLength, kOptCompact | kOptCompound | kOptStructural, "", true);
    writeHeader(file, kTagHeaderOffset, root, k, kOptCompact | kOptCompound | (unique() ? kOptUnique : 0),
                expression().text(), false);
    writeFileAtomic(path(), file.data(), file.size());
}

}  // namespace xbase
