// FoxPro-family compact compound index (.CDX).
//
// Every page is 512 bytes; integers are little-endian unless marked (BE).
//
// Index header: the compound header at 0 and each tag's header, 1024 bytes
//   OFFSET SIZE DESCRIPTION
//   0      4    offset of the root page
//   4      4    free page list (0 or -1: none)
//   8      4    change counter
//   12     2    key length (compound header: 10, the length of a tag name)
//   14     1    options: 0x01 unique, 0x08 FOR clause, 0x20 compact,
//               0x40 compound, 0x80 structural
//   15     1    signature, 1
//   16     2    header length 1024 \  the other engine's extension,
//   18     2    page length 512     |  marked by "RCHB" at 20 in the
//   20     4    "RCHB"              /  compound header
//   502    2    0 ascending, 1 descending
//   504    2    position of the FOR expression in the pool
//   506    2    length of the FOR expression with its NUL (1: none)
//   508    2    position of the key expression in the pool
//   510    2    length of the key expression with its NUL
//   512    512  expression pool
//
// Node page
//   0      2    attributes: 0 interior, 1 root (interior), 2 leaf, 3 root leaf
//   2      2    number of keys
//   4      4    left neighbour on the same level (-1: none)
//   8      4    right neighbour (-1: none)
//   interior node:
//   12     n*(k+8)  key (k bytes), record number (4, BE), child page (4, BE);
//                   the key and record are the child's last ones
//   leaf node (compact):
//   12     2    free bytes between the entries and the keys
//   14     4    record number mask
//   18     1    duplicate count mask
//   19     1    trailing count mask
//   20     1    record number bits
//   21     1    duplicate count bits
//   22     1    trailing count bits
//   23     1    bytes per entry
//   24     n*b  entries: record | dup << recbits | trail << (recbits + dupbits)
//   ..512       key bytes, packed from the end of the page backwards: of each
//               key the k - dup - trail bytes after the dup bytes it shares
//               with the key before it (0 for a node's first key) and before
//               its trail trailing blanks
//
// The file as we write it, the way the other engine lays it out:
//   0x000 compound header, 0x200 its expression pool (empty)
//   0x400 tag directory: a compact index (one root leaf) of tag names, key
//         length 10, whose record number is the offset of the tag header
//   0x600 the one tag's header, 0x800 its pool "DToS(HDATE)", NUL, NUL
//   0xA00 the tag's pages, in the order one pass over the sorted keys
//         allocates them: a leaf is closed when the next key does not fit, its
//         right neighbour is allocated, then its last key goes up a level
//         (allocating that level's page when needed); interior nodes hold
//         (512 - 12) / (k + 8) entries. Entries use at least 3 bytes, more
//         when a leaf's highest record number needs them.
//
// Reading checks every page offset against the file (inside, on a page
// boundary, not before the first page after the header), refuses a second
// visit of any page (loops, shared pages) and trees deeper than 64 levels,
// and checks every count and bit field of a node against the node's space.

#include <algorithm>
#include <cctype>
#include <cstring>

#include "xbase/bytes.h"
#include "xbase/fileio.h"
#include "xbase/index.h"
#include "xbase/table.h"
#include "xbase/texts.h"

namespace xbase {

using namespace detail;

namespace {

constexpr uint32_t kPage = 512;
constexpr uint32_t kHeaderSize = 1024;
constexpr uint32_t kNone = 0xFFFFFFFF;

// header
constexpr size_t kHdrRoot = 0;
constexpr size_t kHdrFree = 4;
constexpr size_t kHdrKeyLength = 12;
constexpr size_t kHdrOptions = 14;
constexpr size_t kHdrSignature = 15;
constexpr size_t kHdrHeaderLength = 16;
constexpr size_t kHdrPageLength = 18;
constexpr size_t kHdrMark = 20;
constexpr size_t kHdrDescending = 502;
constexpr size_t kHdrForPos = 504;
constexpr size_t kHdrForLength = 506;
constexpr size_t kHdrKeyPos = 508;
constexpr size_t kHdrKeyLengthExpr = 510;
constexpr size_t kHdrPool = 512;
constexpr size_t kPoolSize = 512;

constexpr unsigned char kOptUnique = 0x01;
constexpr unsigned char kOptFor = 0x08;
constexpr unsigned char kOptCompact = 0x20;
constexpr unsigned char kOptCompound = 0x40;
constexpr unsigned char kOptStructural = 0x80;
constexpr unsigned char kSignature = 1;

// nodes
constexpr size_t kNodeAttr = 0;
constexpr size_t kNodeCount = 2;
constexpr size_t kNodeLeft = 4;
constexpr size_t kNodeRight = 8;
constexpr size_t kInteriorEntries = 12;
constexpr size_t kInteriorSpace = kPage - kInteriorEntries;  // 500
constexpr size_t kLeafFree = 12;
constexpr size_t kLeafRecMask = 14;
constexpr size_t kLeafDupMask = 18;
constexpr size_t kLeafTrailMask = 19;
constexpr size_t kLeafRecBits = 20;
constexpr size_t kLeafDupBits = 21;
constexpr size_t kLeafTrailBits = 22;
constexpr size_t kLeafEntryBytes = 23;
constexpr size_t kLeafEntries = 24;
constexpr size_t kLeafSpace = kPage - kLeafEntries;  // 488
constexpr uint16_t kAttrRoot = 1;
constexpr uint16_t kAttrLeaf = 2;

constexpr uint32_t kDirectoryOffset = 0x400;
constexpr uint32_t kTagHeaderOffset = 0x600;
constexpr uint32_t kFirstTagPage = 0xA00;
constexpr int kTagNameLength = 10;
constexpr int kMaxKeyLength = 240;
constexpr int kMaxDepth = 64;
constexpr char kTrailByte = ' ';

std::string normalised(std::string_view expression) {
    std::string out;
    for (char c : expression)
        if (c != ' ' && c != '\t') out.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

int bitLength(uint64_t v) {
    int bits = 0;
    while (v) ++bits, v >>= 1;
    return bits;
}

// --- reading

struct CdxFile {
    const unsigned char* data;
    uint64_t size;
    const std::string& path;

    [[noreturn]] void fail(const std::string& detail) const {
        throwError(Error::Kind::Corrupt, path, format(texts::kCorruptIndex, path.c_str(), detail.c_str()));
    }
    void checkPage(uint64_t offset, uint64_t length, const char* what) const {
        if (offset % kPage != 0 || offset < kHeaderSize || offset > size || size - offset < length)
            fail(format(texts::kIdxBadPage, what, (unsigned long long)offset));
    }
};

struct TagInfo {
    uint32_t root = 0;
    int keyLength = 0;
    bool unique = false;
};

// What one walk of a tree found, for verify().
struct WalkReport {
    std::vector<std::string> problems;
    std::vector<char> lastKey;  // the last key seen, to check separators
};

// Walks the tree under root in key order and calls visit(key, recno) for
// every key of every leaf. Throws Error::Corrupt on the first fault that makes
// the walk impossible; with a report, also notes what another reader would
// stumble on (separators, neighbour links, leaf depths).
template <typename Visit>
void walkTree(const CdxFile& f, uint32_t root, int keyLength, Visit visit, WalkReport* report) {
    const size_t k = size_t(keyLength);
    std::vector<bool> visited(size_t(f.size / kPage) + 1, false);
    struct Step {
        uint32_t page;  // kNone: check the separator against the last key seen
        int depth;
        const unsigned char* separator;
        uint32_t parent;
    };
    std::vector<Step> stack{{root, 1, nullptr, kNone}};
    std::vector<unsigned char> key(k), previous(k);
    std::vector<uint32_t> leaves;  // in walk order, for the neighbour check
    std::vector<std::pair<uint32_t, uint32_t>> links;
    int leafDepth = 0;
    bool depthReported = false;

    while (!stack.empty()) {
        Step step = stack.back();
        stack.pop_back();
        if (step.page == kNone) {
            if (report && !report->lastKey.empty() && std::memcmp(report->lastKey.data(), step.separator, k) > 0) {
                std::string shown(reinterpret_cast<const char*>(step.separator), k);
                report->problems.push_back(
                    format(texts::kVerifySeparator, (unsigned long long)step.parent, shown.c_str()));
            }
            continue;
        }
        f.checkPage(step.page, kPage, "düğüm");
        if (visited[step.page / kPage]) f.fail(format(texts::kIdxLoop, (unsigned long long)step.page));
        visited[step.page / kPage] = true;
        if (step.depth > kMaxDepth) f.fail(format(texts::kIdxTooDeep, kMaxDepth));

        const unsigned char* p = f.data + step.page;
        const uint16_t attr = le16(p + kNodeAttr);
        const size_t n = le16(p + kNodeCount);
        auto bad = [&](const char* why) { f.fail(format(texts::kIdxBadNode, (unsigned long long)step.page, why)); };
        if (attr > 3) bad("bilinmeyen düğüm türü");

        if (!(attr & kAttrLeaf)) {
            if (n == 0) bad("ara düğümde anahtar yok");
            if (n * (k + 8) > kInteriorSpace) bad("anahtar sayısı sayfaya sığmıyor");
            // Children in reverse so the first comes off the stack first;
            // each followed by the check of its separator.
            for (size_t i = n; i-- > 0;) {
                const unsigned char* e = p + kInteriorEntries + i * (k + 8);
                uint32_t child = be32(e + k + 4);
                f.checkPage(child, kPage, "alt düğüm");
                if (report) stack.push_back({kNone, 0, e, step.page});
                stack.push_back({child, step.depth + 1, nullptr, step.page});
            }
            continue;
        }

        // Leaf.
        if (report) {
            if (leafDepth == 0) leafDepth = step.depth;
            if (leafDepth != step.depth && !depthReported) {
                report->problems.push_back(texts::kVerifyDepth);
                depthReported = true;
            }
            leaves.push_back(step.page);
            links.push_back({le32(p + kNodeLeft), le32(p + kNodeRight)});
        }
        const size_t bytes = p[kLeafEntryBytes];
        const int recBits = p[kLeafRecBits], dupBits = p[kLeafDupBits], trailBits = p[kLeafTrailBits];
        if (bytes < 1 || bytes > 8) bad("kayıt başına bayt sayısı geçersiz");
        if (recBits < 1 || recBits > 32 || dupBits > 16 || trailBits > 16 ||
            size_t(recBits + dupBits + trailBits) > bytes * 8)
            bad("bit alanları tutarsız");
        if (n * bytes > kLeafSpace) bad("anahtar sayısı sayfaya sığmıyor");
        const uint64_t recMask = (uint64_t(1) << recBits) - 1;
        const uint64_t dupMask = (uint64_t(1) << dupBits) - 1;
        const uint64_t trailMask = (uint64_t(1) << trailBits) - 1;
        size_t keyEnd = kPage;
        const size_t entriesEnd = kLeafEntries + n * bytes;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char* e = p + kLeafEntries + i * bytes;
            uint64_t v = 0;
            for (size_t b = bytes; b-- > 0;) v = (v << 8) | e[b];
            const auto recno = uint32_t(v & recMask);
            const auto dup = size_t((v >> recBits) & dupMask);
            const auto trail = size_t((v >> (recBits + dupBits)) & trailMask);
            if (dup + trail > k) bad("ortak ve sondaki bayt sayıları anahtardan uzun");
            if (i == 0 && dup != 0) bad("ilk anahtar önceki anahtara dayanıyor");
            const size_t fresh = k - dup - trail;
            if (keyEnd < entriesEnd + fresh) bad("anahtar baytları kayıt bilgileriyle çakışıyor");
            keyEnd -= fresh;
            std::memcpy(key.data(), previous.data(), dup);
            std::memcpy(key.data() + dup, p + keyEnd, fresh);
            std::memset(key.data() + dup + fresh, kTrailByte, trail);
            visit(key.data(), recno);
            previous.swap(key);
        }
        if (report && n > 0) report->lastKey.assign(previous.begin(), previous.end());
    }

    if (report) {
        for (size_t i = 0; i < leaves.size(); ++i) {
            uint32_t wantLeft = i == 0 ? kNone : leaves[i - 1];
            uint32_t wantRight = i + 1 == leaves.size() ? kNone : leaves[i + 1];
            if (links[i].first != wantLeft || links[i].second != wantRight) {
                report->problems.push_back(format(texts::kVerifySiblings, (unsigned long long)leaves[i]));
                break;
            }
        }
    }
}

std::string poolText(const CdxFile& f, const unsigned char* header, size_t posField, size_t lengthField) {
    size_t pos = le16(header + posField), length = le16(header + lengthField);
    if (pos > kPoolSize || length > kPoolSize - pos) f.fail("ifade alanı sınır dışında");
    const char* s = reinterpret_cast<const char*>(header + kHdrPool + pos);
    return std::string(s, strnlen(s, length));
}

// Finds the tag whose key expression is `expected` (already parsed by the
// caller) and checks its header.
TagInfo findTag(const CdxFile& f, const std::string& expected, int keyLength) {
    if (f.size < uint64_t(kHeaderSize) + kPage) f.fail(format(texts::kIdxTooShort, (unsigned long long)f.size));
    const unsigned char* h = f.data;
    if ((h[kHdrOptions] & (kOptCompact | kOptCompound)) != (kOptCompact | kOptCompound))
        f.fail(format(texts::kIdxNotCompound, h[kHdrOptions]));
    const int nameLength = le16(h + kHdrKeyLength);
    if (nameLength < 1 || nameLength > kMaxKeyLength) f.fail(format(texts::kIdxKeyLength, nameLength, kTagNameLength));

    std::vector<uint32_t> tagHeaders;
    walkTree(f, le32(h + kHdrRoot), nameLength, [&](const unsigned char*, uint32_t recno) { tagHeaders.push_back(recno); },
             nullptr);

    std::string found;
    for (uint32_t offset : tagHeaders) {
        f.checkPage(offset, kHeaderSize, "etiket başlığı");
        const unsigned char* t = f.data + offset;
        std::string expression = poolText(f, t, kHdrKeyPos, kHdrKeyLengthExpr);
        if (normalised(expression) != normalised(expected)) {
            found += (found.empty() ? "" : ", ") + expression;
            continue;
        }
        if (!(t[kHdrOptions] & kOptCompact)) f.fail(format(texts::kIdxNotCompound, t[kHdrOptions]));
        if ((t[kHdrOptions] & kOptFor) || !poolText(f, t, kHdrForPos, kHdrForLength).empty()) f.fail(texts::kIdxFor);
        if (le16(t + kHdrDescending) != 0) f.fail(texts::kIdxDescending);
        if (le16(t + kHdrKeyLength) != keyLength) f.fail(format(texts::kIdxKeyLength, le16(t + kHdrKeyLength), keyLength));
        TagInfo info;
        info.root = le32(t + kHdrRoot);
        info.keyLength = keyLength;
        info.unique = t[kHdrOptions] & kOptUnique;
        return info;
    }
    f.fail(format(texts::kIdxNoTag, expected.c_str(), found.c_str()));
}

// --- writing

// Builds one compact tree in a single pass over sorted keys, appending its
// pages to `file` in the order they are allocated.
class TreeWriter {
public:
    TreeWriter(std::vector<unsigned char>& file, int keyLength)
        : m_file(file), m_k(size_t(keyLength)), m_maxInterior(kInteriorSpace / (m_k + 8)) {
        for (size_t v = m_k; v; v >>= 1) ++m_countBits;
    }

    void add(const char* key, uint32_t recno) {
        if (m_leaf.page == kNone) m_leaf.page = allocate();
        const size_t trail = trailing(key);
        size_t dup = 0;
        if (!m_leaf.keys.empty()) dup = shared(m_leaf.keys.back().first, key, m_k - trail);
        const uint32_t maxRec = std::max(m_leaf.maxRec, recno);
        const size_t need = (m_leaf.keys.size() + 1) * entryBytes(maxRec) + m_leaf.keyBytes + (m_k - dup - trail);
        if (!m_leaf.keys.empty() && need > kLeafSpace) {
            const uint32_t next = allocate();
            writeLeaf(next, false);
            const auto last = m_leaf.keys.back();
            const uint32_t page = m_leaf.page;
            m_leaf = Leaf{};
            m_leaf.page = next;
            m_leaf.left = page;
            pushUp(0, last.first, last.second, page);
            add(key, recno);
            return;
        }
        m_leaf.keys.push_back({key, recno});
        m_leaf.keyBytes += m_k - dup - trail;
        m_leaf.maxRec = maxRec;
    }

    // Closes every open page; returns the root's offset.
    uint32_t finish() {
        if (m_leaf.page == kNone) m_leaf.page = allocate();  // no keys: one empty root leaf
        if (m_levels.empty()) {
            writeLeaf(kNone, true);
            return m_leaf.page;
        }
        writeLeaf(kNone, false);
        pushUp(0, m_leaf.keys.back().first, m_leaf.keys.back().second, m_leaf.page);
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
    struct Leaf {
        uint32_t page = kNone;
        uint32_t left = kNone;
        std::vector<std::pair<const char*, uint32_t>> keys;
        size_t keyBytes = 0;
        uint32_t maxRec = 0;
    };
    struct Separator {
        const char* key;
        uint32_t recno;
        uint32_t child;
    };
    struct Level {
        uint32_t page = kNone;
        uint32_t left = kNone;
        std::vector<Separator> entries;
    };

    uint32_t allocate() {
        if (m_file.size() > size_t(UINT32_MAX) - kPage)
            throwError(Error::Kind::Usage, "", texts::kIdxTooBig);
        auto offset = uint32_t(m_file.size());
        m_file.resize(m_file.size() + kPage, 0);
        return offset;
    }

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
    size_t entryBytes(uint32_t maxRec) const {
        const int bits = std::max(1, bitLength(maxRec)) + 2 * m_countBits;
        return std::max<size_t>(3, size_t(bits + 7) / 8);
    }

    void writeLeaf(uint32_t right, bool root) {
        unsigned char* p = m_file.data() + m_leaf.page;
        const size_t bytes = entryBytes(m_leaf.maxRec);
        const int recBits = int(bytes * 8) - 2 * m_countBits;
        putLe16(p + kNodeAttr, root ? kAttrLeaf | kAttrRoot : kAttrLeaf);
        putLe16(p + kNodeCount, uint32_t(m_leaf.keys.size()));
        putLe32(p + kNodeLeft, root ? kNone : m_leaf.left);
        putLe32(p + kNodeRight, right);
        putLe32(p + kLeafRecMask, recBits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << recBits) - 1);
        p[kLeafDupMask] = p[kLeafTrailMask] = static_cast<unsigned char>((1u << m_countBits) - 1);
        p[kLeafRecBits] = static_cast<unsigned char>(recBits);
        p[kLeafDupBits] = p[kLeafTrailBits] = static_cast<unsigned char>(m_countBits);
        p[kLeafEntryBytes] = static_cast<unsigned char>(bytes);
        size_t keyEnd = kPage;
        const char* previous = nullptr;
        for (size_t i = 0; i < m_leaf.keys.size(); ++i) {
            const char* key = m_leaf.keys[i].first;
            const size_t trail = trailing(key);
            const size_t dup = previous ? shared(previous, key, m_k - trail) : 0;
            const size_t fresh = m_k - dup - trail;
            keyEnd -= fresh;
            std::memcpy(p + keyEnd, key + dup, fresh);
            uint64_t v = uint64_t(m_leaf.keys[i].second) | (uint64_t(dup) << recBits) |
                         (uint64_t(trail) << (recBits + m_countBits));
            unsigned char* e = p + kLeafEntries + i * bytes;
            for (size_t b = 0; b < bytes; ++b, v >>= 8) e[b] = static_cast<unsigned char>(v);
            previous = key;
        }
        putLe16(p + kLeafFree, uint32_t(keyEnd - (kLeafEntries + m_leaf.keys.size() * bytes)));
    }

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
    if (mark) std::memcpy(h + kHdrMark, "RCHB", 4);
    const size_t keyLen = expression.size() + 1;
    putLe16(h + kHdrDescending, 0);
    putLe16(h + kHdrForPos, uint32_t(keyLen));
    putLe16(h + kHdrForLength, 1);
    putLe16(h + kHdrKeyPos, 0);
    putLe16(h + kHdrKeyLengthExpr, uint32_t(keyLen));
    std::memcpy(h + kHdrPool, expression.data(), expression.size());  // NULs follow: the buffer is zeroed
}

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

std::shared_ptr<CdxIndex> CdxIndex::create(Table& table, const std::string& path, std::string_view expression) {
    KeyExpr expr = KeyExpr::parse(expression, table);
    if (expr.keyLength() > kMaxKeyLength)
        throwError(Error::Kind::Usage, path, format(texts::kKeyTooLong, expr.keyLength(), kMaxKeyLength));
    std::shared_ptr<CdxIndex> index(new CdxIndex(table, path, std::move(expr), false));
    index->rebuild();
    table.setControllingIndex(index);
    return index;
}

std::shared_ptr<CdxIndex> CdxIndex::open(Table& table, const std::string& path, std::string_view expectedExpression) {
    KeyExpr expr = KeyExpr::parse(expectedExpression, table);
    MappedFile file(path);
    CdxFile f{file.data(), file.size(), path};
    TagInfo tag = findTag(f, expr.text(), expr.keyLength());
    f.checkPage(tag.root, kPage, "kök");
    std::shared_ptr<CdxIndex> index(new CdxIndex(table, path, std::move(expr), tag.unique));
    table.setControllingIndex(index);
    return index;
}

std::vector<uint32_t> CdxIndex::readOrder() {
    MappedFile file(path());
    CdxFile f{file.data(), file.size(), path()};
    TagInfo tag = findTag(f, expression().text(), expression().keyLength());
    std::vector<uint32_t> order;
    order.reserve(table().recordCount());
    walkTree(f, tag.root, tag.keyLength, [&](const unsigned char*, uint32_t recno) { order.push_back(recno); }, nullptr);
    return order;
}

std::vector<std::string> CdxIndex::verify() {
    checkAttached();
    std::vector<std::string> problems;
    std::vector<char> keys;
    std::vector<uint32_t> recnos;
    const size_t k = size_t(expression().keyLength());
    try {
        MappedFile file(path());
        CdxFile f{file.data(), file.size(), path()};
        TagInfo tag = findTag(f, expression().text(), expression().keyLength());
        WalkReport report;
        walkTree(
            f, tag.root, tag.keyLength,
            [&](const unsigned char* key, uint32_t recno) {
                keys.insert(keys.end(), key, key + k);
                recnos.push_back(recno);
            },
            &report);
        problems = std::move(report.problems);
    } catch (const Error& e) {
        problems.push_back(format(texts::kVerifyUnreadable, e.what()));
        return problems;
    }
    checkEntries(keys, recnos, problems);
    return problems;
}

void CdxIndex::writeFile(const std::vector<Entry>& sorted) {
    const int k = expression().keyLength();
    std::vector<unsigned char> file(kDirectoryOffset, 0);

    // Tag directory: one root leaf naming the tag and where its header is.
    std::string name = tagNameFor(path());
    name.resize(size_t(kTagNameLength), ' ');
    TreeWriter directory(file, kTagNameLength);
    directory.add(name.data(), kTagHeaderOffset);
    const uint32_t directoryRoot = directory.finish();

    file.resize(kFirstTagPage, 0);
    TreeWriter tree(file, k);
    for (const Entry& e : sorted) tree.add(e.key, e.recno);
    const uint32_t root = tree.finish();

    writeHeader(file, 0, directoryRoot, kTagNameLength, kOptCompact | kOptCompound | kOptStructural, "", true);
    writeHeader(file, kTagHeaderOffset, root, k, kOptCompact | kOptCompound | (unique() ? kOptUnique : 0),
                expression().text(), false);
    writeFileAtomic(path(), file.data(), file.size());
}

}  // namespace xbase
