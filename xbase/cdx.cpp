// Reading CDX files: the tag lookup, the tree walk and its checks, open,
// readOrder and verify. The layout is described in cdxformat.h.

#include <algorithm>
#include <cstring>

#include "xbase/bigmemory.h"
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
    uint32_t recordCount = 0;  // of the table, to check the record numbers of interior entries
    size_t badInnerRecnos = 0;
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
                const uint32_t recno = be32(e + k);
                if (report && (recno < 1 || recno > report->recordCount) && report->badInnerRecnos++ == 0)
                    report->problems.push_back(
                        format(texts::kVerifyInnerRecno, (unsigned long long)step.page, recno, report->recordCount));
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
        if (report->badInnerRecnos > 1)
            report->problems.push_back(format(texts::kVerifyInnerRecnoMore, report->badInnerRecnos - 1));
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
    walkTree(
        f, le32(h + kHdrRoot), nameLength, [&](const unsigned char*, uint32_t recno) { tagHeaders.push_back(recno); },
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
        if (le16(t + kHdrKeyLength) != keyLength)
            f.fail(format(texts::kIdxKeyLength, le16(t + kHdrKeyLength), keyLength));
        TagInfo info;
        info.root = le32(t + kHdrRoot);
        info.keyLength = keyLength;
        info.unique = t[kHdrOptions] & kOptUnique;
        return info;
    }
    f.fail(format(texts::kIdxNoTag, expected.c_str(), found.c_str()));
}

}  // namespace

std::shared_ptr<CdxIndex> CdxIndex::open(Table& table, const std::string& path, std::string_view expectedExpression) {
    if (!table.readOnly()) removeStaleTemporaries(path, true);  // only a holder of the table writes its index
    KeyExpr expr = KeyExpr::parse(expectedExpression, table);
    MappedFile file(path);
    CdxFile f{file.data(), file.size(), path};
    TagInfo tag = findTag(f, expr.text(), expr.keyLength());
    f.checkPage(tag.root, kPage, "kök");
    std::shared_ptr<CdxIndex> index(new CdxIndex(table, path, std::move(expr), tag.unique));
    table.setControllingIndex(index);
    return index;
}

std::vector<uint32_t> CdxIndex::readOrder(std::vector<char>& keys) {
    MappedFile file(path());
    CdxFile f{file.data(), file.size(), path()};
    TagInfo tag = findTag(f, expression().text(), expression().keyLength());
    std::vector<uint32_t> order;
    reserveLarge(order, table().recordCount());
    keys.clear();
    reserveLarge(keys, size_t(table().recordCount()) * size_t(expression().keyLength()));
    // The keys are gathered in blocks: one insert per key costs more than
    // the walk itself.
    const size_t k = size_t(tag.keyLength);
    std::vector<char> block(size_t(64) << 10);
    size_t filled = 0;
    walkTree(
        f, tag.root, tag.keyLength,
        [&](const unsigned char* key, uint32_t recno) {
            order.push_back(recno);
            if (filled + k > block.size()) {
                keys.insert(keys.end(), block.data(), block.data() + filled);
                filled = 0;
            }
            std::memcpy(block.data() + filled, key, k);
            filled += k;
        },
        nullptr);
    keys.insert(keys.end(), block.data(), block.data() + filled);
    return order;
}

std::vector<std::string> CdxIndex::verify() {
    checkAttached();
    std::vector<std::string> problems = table().verify();
    std::vector<char> keys;
    std::vector<uint32_t> recnos;
    const size_t k = size_t(expression().keyLength());
    try {
        MappedFile file(path());
        CdxFile f{file.data(), file.size(), path()};
        TagInfo tag = findTag(f, expression().text(), expression().keyLength());
        WalkReport report;
        report.recordCount = table().recordCount();
        walkTree(
            f, tag.root, tag.keyLength,
            [&](const unsigned char* key, uint32_t recno) {
                keys.insert(keys.end(), key, key + k);
                recnos.push_back(recno);
            },
            &report);
        problems.insert(problems.end(), report.problems.begin(), report.problems.end());
    } catch (const Error& e) {
        problems.push_back(format(texts::kVerifyUnreadable, e.what()));
        return problems;
    }
    checkEntries(keys, recnos, problems);
    return problems;
}

}  // namespace xbase
