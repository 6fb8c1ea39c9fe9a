// Clipper index (.NTX): a B-tree in 1024-byte pages, integers little-endian.
//
// Header (page 0)
//   OFFSET SIZE DESCRIPTION
//   0      2    signature 0x0006 (0x0106: equal keys in record order, same reading)
//   2      2    version (a change counter)
//   4      4    offset of the root page
//   8      4    offset of the first free page (0: none)
//   12     2    item size: key size + 8
//   14     2    key size
//   16     2    key decimals
//   18     2    maximum items per page (m)
//   20     2    half page, m / 2
//   22     256  key expression, NUL-terminated
//   278    1    unique flag
//   280    1    descending flag (refused)
//   282    256  FOR expression (one engine's extension; refused when set)
//
// Page
//   0      2          item count n
//   2      2*(m+1)    offset of each item slot within the page
//   slots  (m+1)*(k+8) items: child page (4; 0 in a leaf), record number (4), key (k)
// Item n carries only the child right of the last key. An inner page is a
// B-tree node: the child of item i holds the keys that come before key i.
//
// m = 2 * floor((floor(1022 / (k + 10)) - 1) / 2): 32 for a 20-byte key.
// We write the tree bottom-up with the keys spread evenly: the fewest levels
// that hold them, and at each level the fewest pages, every one at least
// about half full; pages follow each other child before parent, the root
// last. Reading checks the header sizes, every page offset (inside the file,
// on a page boundary), every item offset (inside its page), refuses a second
// visit of a page and trees deeper than 64 levels.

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

constexpr uint32_t kPage = 1024;

constexpr size_t kHdrSignature = 0;
constexpr size_t kHdrVersion = 2;
constexpr size_t kHdrRoot = 4;
constexpr size_t kHdrFree = 8;
constexpr size_t kHdrItemSize = 12;
constexpr size_t kHdrKeySize = 14;
constexpr size_t kHdrDecimals = 16;
constexpr size_t kHdrMaxItems = 18;
constexpr size_t kHdrHalfPage = 20;
constexpr size_t kHdrExpression = 22;
constexpr size_t kExpressionSize = 256;
constexpr size_t kHdrUnique = 278;
constexpr size_t kHdrDescending = 280;
constexpr size_t kHdrFor = 282;

constexpr uint16_t kSignature = 0x0006;
constexpr uint16_t kSignatureRecordOrder = 0x0106;

constexpr size_t kPageCount = 0;
constexpr size_t kPageSlots = 2;
constexpr size_t kItemChild = 0;
constexpr size_t kItemRecno = 4;
constexpr size_t kItemKey = 8;

constexpr int kMaxKeyLength = 250;
constexpr int kMaxDepth = 64;

int maxItemsFor(int keyLength) { return 2 * ((1022 / (keyLength + 10) - 1) / 2); }

std::string normalised(std::string_view expression) {
    std::string out;
    for (char c : expression)
        if (c != ' ' && c != '\t') out.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

struct NtxFile {
    const unsigned char* data;
    uint64_t size;
    const std::string& path;
    size_t keySize = 0;
    size_t itemSize = 0;
    size_t maxItems = 0;
    uint32_t root = 0;
    bool unique = false;

    [[noreturn]] void fail(const std::string& detail) const {
        throwError(Error::Kind::Corrupt, path, format(texts::kCorruptIndex, path.c_str(), detail.c_str()));
    }
    void checkPage(uint64_t offset, const char* what) const {
        if (offset % kPage != 0 || offset < kPage || offset > size || size - offset < kPage)
            fail(format(texts::kIdxBadPage, what, (unsigned long long)offset));
    }
};

// Reads and checks the header against the expected expression and key size.
NtxFile readHeader(const MappedFile& file, const std::string& path, const std::string& expected, int keyLength) {
    NtxFile f{file.data(), file.size(), path};
    if (f.size < 2 * uint64_t(kPage)) f.fail(format(texts::kIdxTooShort, (unsigned long long)f.size));
    const unsigned char* h = f.data;
    const uint16_t signature = le16(h + kHdrSignature);
    if (signature != kSignature && signature != kSignatureRecordOrder) f.fail(format(texts::kIdxSignature, signature));
    f.keySize = le16(h + kHdrKeySize);
    f.itemSize = le16(h + kHdrItemSize);
    f.maxItems = le16(h + kHdrMaxItems);
    if (f.keySize < 1 || f.itemSize != f.keySize + 8 || f.maxItems < 2 ||
        kPageSlots + (f.maxItems + 1) * (2 + f.itemSize) > kPage)
        f.fail(format(texts::kIdxNtxSizes, unsigned(f.keySize), unsigned(f.itemSize), unsigned(f.maxItems)));
    const char* text = reinterpret_cast<const char*>(h + kHdrExpression);
    std::string expression(text, strnlen(text, kExpressionSize));
    if (normalised(expression) != normalised(expected))
        f.fail(format(texts::kIdxExpr, expression.c_str(), expected.c_str()));
    if (h[kHdrDescending] != 0) f.fail(texts::kIdxDescending);
    if (h[kHdrFor] != 0) f.fail(texts::kIdxFor);
    if (int(f.keySize) != keyLength) f.fail(format(texts::kIdxKeyLength, int(f.keySize), keyLength));
    f.unique = h[kHdrUnique] != 0;
    f.root = le32(h + kHdrRoot);
    f.checkPage(f.root, "kök");
    return f;
}

// Walks the tree in key order, calling visit(key, recno). Reports leaves at
// different depths through *depthProblem when given.
template <typename Visit>
void walkTree(const NtxFile& f, Visit visit, bool* depthProblem) {
    std::vector<bool> visited(size_t(f.size / kPage) + 1, false);
    struct Frame {
        uint32_t page;
        size_t item;
        bool descended;
        int depth;
    };
    std::vector<Frame> stack;
    int leafDepth = 0;
    auto enter = [&](uint32_t page, int depth) {
        f.checkPage(page, "alt sayfa");
        if (visited[page / kPage]) f.fail(format(texts::kIdxLoop, (unsigned long long)page));
        if (depth > kMaxDepth) f.fail(format(texts::kIdxTooDeep, kMaxDepth));
        visited[page / kPage] = true;
        const unsigned char* p = f.data + page;
        const size_t n = le16(p + kPageCount);
        if (n > f.maxItems) f.fail(format(texts::kIdxBadNode, (unsigned long long)page, "öğe sayısı sınırı aşıyor"));
        for (size_t i = 0; i <= n; ++i) {
            size_t offset = le16(p + kPageSlots + 2 * i);
            if (offset < kPageSlots || offset + f.itemSize > kPage)
                f.fail(format(texts::kIdxBadNode, (unsigned long long)page, "öğe sayfanın dışında"));
        }
        stack.push_back({page, 0, false, depth});
    };
    enter(f.root, 1);
    while (!stack.empty()) {
        const Frame top = stack.back();
        const unsigned char* p = f.data + top.page;
        const size_t n = le16(p + kPageCount);
        if (top.item > n) {
            stack.pop_back();
            continue;
        }
        const unsigned char* item = p + le16(p + kPageSlots + 2 * top.item);
        if (!top.descended) {
            stack.back().descended = true;
            const uint32_t child = le32(item + kItemChild);
            if (child != 0) {
                enter(child, top.depth + 1);
                continue;
            }
            if (leafDepth == 0) leafDepth = top.depth;
            if (leafDepth != top.depth && depthProblem) *depthProblem = true;
        }
        if (top.item < n) visit(item + kItemKey, le32(item + kItemRecno));
        stack.back().item = top.item + 1;
        stack.back().descended = false;
    }
}

// Entry: Index::Entry (key, recno), a template parameter for access reasons.
template <typename Entry>
class TreeWriter {
public:
    TreeWriter(std::vector<unsigned char>& file, const std::vector<Entry>& entries, size_t keySize)
        : m_file(file), m_entries(entries), m_k(keySize), m_max(size_t(maxItemsFor(int(keySize)))) {}

    uint32_t build() {
        const size_t n = m_entries.size();
        int height = 1;
        while (capacity(height) < n) ++height;
        return subtree(0, n, height);
    }

private:
    // Keys a tree of this height holds at most: (m+1)^h - 1.
    size_t capacity(int height) const {
        size_t c = 1;
        for (int i = 0; i < height; ++i) {
            if (c > SIZE_MAX / (m_max + 1)) return SIZE_MAX;
            c *= m_max + 1;
        }
        return c - 1;
    }

    unsigned char* newPage(uint32_t& offset) {
        if (m_file.size() > size_t(UINT32_MAX) - kPage) throwError(Error::Kind::Usage, "", texts::kIdxTooBig);
        offset = uint32_t(m_file.size());
        m_file.resize(m_file.size() + kPage, 0);
        unsigned char* p = m_file.data() + offset;
        const size_t first = kPageSlots + 2 * (m_max + 1);
        for (size_t i = 0; i <= m_max; ++i) putLe16(p + kPageSlots + 2 * i, uint32_t(first + i * (m_k + 8)));
        return p;
    }

    unsigned char* slot(uint32_t page, size_t i) {
        unsigned char* p = m_file.data() + page;
        return p + le16(p + kPageSlots + 2 * i);
    }

    void putItem(uint32_t page, size_t i, uint32_t child, const Entry* e) {
        unsigned char* item = slot(page, i);
        putLe32(item + kItemChild, child);
        if (e) {
            putLe32(item + kItemRecno, e->recno);
            std::memcpy(item + kItemKey, e->key, m_k);
        }
    }

    uint32_t subtree(size_t from, size_t n, int height) {
        uint32_t page = 0;
        if (height == 1) {
            newPage(page);
            putLe16(m_file.data() + page + kPageCount, uint32_t(n));
            for (size_t i = 0; i < n; ++i) putItem(page, i, 0, &m_entries[from + i]);
            return page;
        }
        const size_t below = capacity(height - 1);
        const size_t children = (n + below) / (below + 1);  // ceil((n + 1) / (below + 1))
        const size_t inChildren = n - (children - 1);
        std::vector<uint32_t> pages(children);
        std::vector<size_t> separators(children - 1);
        size_t at = from;
        for (size_t c = 0; c < children; ++c) {
            const size_t count = inChildren / children + (c < inChildren % children ? 1 : 0);
            pages[c] = subtree(at, count, height - 1);
            at += count;
            if (c + 1 < children) separators[c] = at++;
        }
        newPage(page);
        putLe16(m_file.data() + page + kPageCount, uint32_t(children - 1));
        for (size_t c = 0; c < children; ++c)
            putItem(page, c, pages[c], c + 1 < children ? &m_entries[separators[c]] : nullptr);
        return page;
    }

    std::vector<unsigned char>& m_file;
    const std::vector<Entry>& m_entries;
    size_t m_k;
    size_t m_max;
};

}  // namespace

std::shared_ptr<NtxIndex> NtxIndex::create(Table& table, const std::string& path, std::string_view expression,
                                           bool unique) {
    if (!table.readOnly()) removeStaleTemporaries(path, true);  // only a holder of the table writes its index
    KeyExpr expr = KeyExpr::parse(expression, table);
    if (expr.keyLength() > kMaxKeyLength || expr.text().size() >= kExpressionSize)
        throwError(Error::Kind::Usage, path, format(texts::kKeyTooLong, expr.keyLength(), kMaxKeyLength));
    std::shared_ptr<NtxIndex> index(new NtxIndex(table, path, std::move(expr), unique));
    index->rebuild();
    table.setControllingIndex(index);
    return index;
}

std::shared_ptr<NtxIndex> NtxIndex::open(Table& table, const std::string& path, std::string_view expectedExpression) {
    if (!table.readOnly()) removeStaleTemporaries(path, true);  // only a holder of the table writes its index
    KeyExpr expr = KeyExpr::parse(expectedExpression, table);
    MappedFile file(path);
    NtxFile f = readHeader(file, path, expr.text(), expr.keyLength());
    std::shared_ptr<NtxIndex> index(new NtxIndex(table, path, std::move(expr), f.unique));
    table.setControllingIndex(index);
    return index;
}

std::vector<uint32_t> NtxIndex::readOrder(std::vector<char>& keys) {
    MappedFile file(path());
    NtxFile f = readHeader(file, path(), expression().text(), expression().keyLength());
    std::vector<uint32_t> order;
    order.reserve(table().recordCount());
    keys.clear();
    keys.reserve(size_t(table().recordCount()) * size_t(expression().keyLength()));
    walkTree(
        f,
        [&](const unsigned char* key, uint32_t recno) {
            order.push_back(recno);
            keys.insert(keys.end(), key, key + size_t(expression().keyLength()));
        },
        nullptr);
    return order;
}

std::vector<std::string> NtxIndex::verify() {
    checkAttached();
    std::vector<std::string> problems = table().verify();
    std::vector<char> keys;
    std::vector<uint32_t> recnos;
    const size_t k = size_t(expression().keyLength());
    try {
        MappedFile file(path());
        NtxFile f = readHeader(file, path(), expression().text(), expression().keyLength());
        bool depthProblem = false;
        walkTree(
            f,
            [&](const unsigned char* key, uint32_t recno) {
                keys.insert(keys.end(), key, key + k);
                recnos.push_back(recno);
            },
            &depthProblem);
        if (depthProblem) problems.push_back(texts::kVerifyDepth);
    } catch (const Error& e) {
        problems.push_back(format(texts::kVerifyUnreadable, e.what()));
        return problems;
    }
    checkEntries(keys, recnos, problems);
    return problems;
}

void NtxIndex::writeFile(const std::vector<Entry>& sorted) {
    const size_t k = size_t(expression().keyLength());
    const int maxItems = maxItemsFor(int(k));
    std::vector<unsigned char> file(kPage, 0);
    TreeWriter<Entry> writer(file, sorted, k);
    const uint32_t root = writer.build();

    unsigned char* h = file.data();
    putLe16(h + kHdrSignature, kSignature);
    putLe16(h + kHdrVersion, 1);
    putLe32(h + kHdrRoot, root);
    putLe32(h + kHdrFree, 0);
    putLe16(h + kHdrItemSize, uint32_t(k + 8));
    putLe16(h + kHdrKeySize, uint32_t(k));
    putLe16(h + kHdrDecimals, 0);
    putLe16(h + kHdrMaxItems, uint32_t(maxItems));
    putLe16(h + kHdrHalfPage, uint32_t(maxItems / 2));
    const std::string& text = expression().text();
    std::memcpy(h + kHdrExpression, text.data(), std::min(text.size(), kExpressionSize - 1));
    h[kHdrUnique] = unique() ? 1 : 0;
    writeFileAtomic(path(), file.data(), file.size());
}

}  // namespace xbase
