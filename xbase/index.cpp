// Key expressions and the format-independent part of an index: the order in
// memory, lazy reading, rebuilding from the table, and the checks of verify().

#include "xbase/index.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "xbase/bigmemory.h"
#include "xbase/cp1254.h"
#include "xbase/fileio.h"
#include "xbase/table.h"
#include "xbase/texts.h"

namespace xbase {

using namespace detail;

namespace {

std::string_view trimSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool isIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

constexpr size_t kMaxProblems = 50;

}  // namespace

// --- KeyExpr

KeyExpr KeyExpr::parse(std::string_view expression, const Table& table) {
    KeyExpr k;
    k.m_text = std::string(trimSpace(expression));
    std::string_view s = trimSpace(expression);
    std::string_view name = s;
    if (startsWithNoCase(s, "DTOS") && trimSpace(s.substr(4)).starts_with('(')) {
        std::string_view rest = trimSpace(s.substr(4));
        if (rest.size() < 2 || rest.back() != ')')
            throwError(Error::Kind::Usage, table.path(), format(texts::kBadExpr, k.m_text.c_str()));
        name = trimSpace(rest.substr(1, rest.size() - 2));
        k.m_dtos = true;
    }
    if (!isIdentifier(name)) throwError(Error::Kind::Usage, table.path(), format(texts::kBadExpr, k.m_text.c_str()));
    int field = table.fieldIndex(name);
    if (field < 0) throwError(Error::Kind::Usage, table.path(), format(texts::kExprNoField, std::string(name).c_str()));
    const FieldInfo& info = table.fields()[size_t(field)];
    if (k.m_dtos && info.def.type != 'D')
        throwError(Error::Kind::Usage, table.path(), format(texts::kExprNotDate, info.def.name.c_str()));
    k.m_field = field;
    k.m_offset = info.offset;
    k.m_length = k.m_dtos ? 8 : info.def.width;
    return k;
}

void KeyExpr::extract(std::string_view record, char* out) const {
    size_t end = size_t(m_offset) + size_t(m_length);
    if (m_length <= 0 || record.size() < end) {
        std::memset(out, ' ', size_t(std::max(m_length, 0)));
        return;
    }
    const char* p = record.data() + m_offset;
    if (m_dtos && !isValidDate(std::string_view(p, 8))) {
        std::memset(out, ' ', 8);  // empty or impossible date: DToS gives blanks
        return;
    }
    std::memcpy(out, p, size_t(m_length));
}

// --- Index

Index::Index(Table& table, std::string path, KeyExpr expr, bool unique)
    : m_table(table), m_path(std::move(path)), m_expr(std::move(expr)), m_unique(unique) {}

Index::~Index() = default;

void Index::checkAttached() const {
    if (m_detached) throwError(Error::Kind::Usage, m_path, format(texts::kIndexClosed, m_path.c_str()));
}

const std::vector<uint32_t>& Index::order(const std::function<void(int permille)>& progress) {
    ensureOrder(progress);
    return m_order;
}

bool KeyExpr::matches(std::string_view record, const char* key) const {
    const size_t end = size_t(m_offset) + size_t(m_length);
    const char* p = record.data() + m_offset;
    if (m_length <= 0 || record.size() < end || (m_dtos && !isValidDate(std::string_view(p, 8))))
        return std::all_of(key, key + std::max(m_length, 0), [](char c) { return c == ' '; });
    return std::memcmp(p, key, size_t(m_length)) == 0;
}

void Index::StoredOrder::prefetch(uint32_t recno) const {
    if (recno < m_places.size() && m_places[recno] != 0)
        __builtin_prefetch(m_keys.data() + size_t(m_places[recno] - 1) * m_length);
}

bool Index::StoredOrder::fits(uint32_t recno, std::string_view record) const {
    const uint32_t at = recno < m_places.size() ? m_places[recno] : 0;
    // Only a unique index leaves records out (a later record with the key of
    // an earlier one); the places already refused any other gap.
    return at == 0 || fitsAt(at - 1, record);
}

bool Index::takePlaces(StoredOrder& stored) const {
    const uint32_t n = m_table.recordCount();
    const std::vector<uint32_t>& order = stored.m_order;
    const size_t len = stored.m_length;
    if (order.size() > n || (!m_unique && order.size() != n)) return false;
    if (stored.m_keys.size() != order.size() * len) return false;
    std::vector<uint32_t>& places = stored.m_places;
    resizeLarge(places, size_t(n) + 1);
    constexpr size_t kAhead = 64;  // the places are a random walk over 4 bytes a record
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size() && order[i + kAhead] <= n) __builtin_prefetch(&places[order[i + kAhead]], 1);
        const uint32_t r = order[i];
        if (r < 1 || r > n || places[r] != 0) return false;
        places[r] = uint32_t(i + 1);
        const char* key = stored.m_keys.data() + i * len;
        if (i > 0) {
            const int c = std::memcmp(key - len, key, len);
            if (c > 0) return false;
            if (c == 0) continue;
        }
        // A DToS() key is a date or blanks, whatever the record holds.
        if (m_expr.isDToS() && !isValidDate(std::string_view(key, 8)) &&
            std::any_of(key, key + 8, [](char b) { return b != ' '; }))
            return false;
    }
    return true;
}

bool Index::readStored(StoredOrder& stored, const std::function<void(int permille)>& progress) {
    checkAttached();
    if (m_loaded && !m_dirty) return false;
    if (!m_loaded && !m_dirty) {
        try {
            stored.m_expr = &m_expr;
            stored.m_length = size_t(m_expr.keyLength());
            stored.m_order = readOrder(stored.m_keys);
            if (progress) progress(300);
            // Another table's index (a table of the other kind with the same
            // base name shares the file name), one written by another program
            // without the table, or one left behind by a crash between
            // writing the table and its index: it must list the records, each
            // once, with its keys in order; that each key is its record's is
            // seen on the pass over the table.
            if (takePlaces(stored)) return true;
        } catch (const Error& e) {
            if (e.kind() != Error::Kind::Corrupt && e.kind() != Error::Kind::NotFound) throw;
        }
        stored = StoredOrder();
        m_fileStale = true;  // the file is written anew at the next commit
        m_foundStale = true;
    }
    computeOrder();
    return false;
}

void Index::settle(StoredOrder&& stored, bool everyKeyFits) {
    checkAttached();
    if (m_dirty) {
        computeOrder();  // the table changed during the pass: the stored order is of no use
    } else if (everyKeyFits) {
        m_order = std::move(stored.m_order);
        m_loaded = true;
        m_dirty = false;
        ++m_version;
    } else {
        m_fileStale = true;
        m_foundStale = true;
        computeOrder();
    }
    stored = StoredOrder();
}

void Index::computeOrder() {
    std::vector<char> keys;
    std::vector<Entry> entries = computeEntries(keys);
    m_order.clear();
    m_order.reserve(entries.size());
    for (const Entry& e : entries) m_order.push_back(e.recno);
    m_loaded = true;
    m_dirty = false;
    ++m_version;
}

void Index::ensureOrder(const std::function<void(int permille)>& progress) {
    checkAttached();
    if (m_loaded && !m_dirty) return;
    StoredOrder stored;
    if (!readStored(stored, progress)) {
        if (progress) progress(1000);
        return;
    }
    // Each record's key against the one stored at its place, in one pass in
    // record order: a walk of the table in index order would jump all over
    // the file.
    const uint32_t n = m_table.recordCount();
    constexpr uint32_t kAhead = 16;
    constexpr uint32_t kProgressEvery = 1u << 18;
    bool fit = true;
    for (uint32_t r = 1; r <= n && fit; ++r) {
        if (progress && r % kProgressEvery == 0) progress(300 + int(uint64_t(r) * 700 / n));
        stored.prefetch(r + kAhead);
        fit = stored.fits(r, m_table.recordBytes(r));
    }
    settle(std::move(stored), fit);
    if (progress) progress(1000);
}

void Index::tableChanged() {
    m_dirty = true;
    m_fileStale = true;
}

void Index::flush() {
    checkAttached();
    // A table opened read-only leaves its files alone; rebuild() still writes.
    if (m_fileStale && !m_table.readOnly()) rebuild();
}

void Index::prepareRebuild(const Records& records) {
    m_prepared = computeEntries(m_preparedKeys, &records);
    m_preparedCount = records.count;
    m_hasPrepared = true;
}

void Index::dropPrepared() {
    m_prepared = {};
    m_preparedKeys = {};
    m_hasPrepared = false;
}

void Index::rebuild(const std::function<void(int permille)>& progress) {
    checkAttached();
    std::vector<char> keys;
    std::vector<Entry> entries;
    if (m_hasPrepared && m_preparedCount == m_table.recordCount()) {
        // Swapped, not copied: the entries' keys stay where they are.
        keys.swap(m_preparedKeys);
        entries.swap(m_prepared);
    } else {
        entries = computeEntries(keys);
    }
    dropPrepared();
    if (progress) progress(500);
    writeFile(entries);
    m_order.clear();
    m_order.reserve(entries.size());
    for (const Entry& e : entries) m_order.push_back(e.recno);
    m_loaded = true;
    m_dirty = false;
    m_fileStale = false;
    ++m_version;
    if (progress) progress(1000);
}

size_t Index::lowerBound(std::string_view key) {
    ensureOrder();
    const size_t len = size_t(m_expr.keyLength());
    std::string wanted(key.substr(0, std::min(key.size(), len)));
    wanted.resize(len, ' ');
    std::string probe(len, ' ');
    size_t lo = 0, hi = m_order.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        m_expr.extract(m_table.recordBytes(m_order[mid]), probe.data());
        if (std::memcmp(probe.data(), wanted.data(), len) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

uint32_t Index::seek(std::string_view key) {
    size_t p = lowerBound(key);
    if (p >= m_order.size()) return 0;
    const size_t len = size_t(m_expr.keyLength());
    std::string wanted(key.substr(0, std::min(key.size(), len)));
    wanted.resize(len, ' ');
    std::string probe(len, ' ');
    m_expr.extract(m_table.recordBytes(m_order[p]), probe.data());
    return probe == wanted ? m_order[p] : 0;
}

size_t Index::positionOf(uint32_t recno) {
    ensureOrder();
    if (m_positionsVersion != m_version) {
        m_positions.assign(size_t(m_table.recordCount()) + 1, UINT32_MAX);
        for (size_t i = 0; i < m_order.size(); ++i)
            if (m_order[i] < m_positions.size()) m_positions[m_order[i]] = uint32_t(i);
        m_positionsVersion = m_version;
    }
    if (recno >= m_positions.size() || m_positions[recno] == UINT32_MAX) return m_order.size();
    return m_positions[recno];
}

bool decimalKey(const unsigned char* k, uint32_t& v) {
    if (std::memcmp(k, "        ", 8) == 0) {
        v = 0;
        return true;
    }
    uint32_t d = 0;
    for (int i = 0; i < 8; ++i) {
        if (k[i] < '0' || k[i] > '9') return false;
        d = d * 10 + uint32_t(k[i] - '0');
    }
    v = d + 1;
    return true;
}

namespace {

struct SortItem {
    uint64_t prefix;
    uint32_t recno;
};

// Stable LSD radix sort of the items by prefix, in as many 11-bit passes as
// the spread of the prefixes (largest minus smallest) needs: two for the
// dates of a few decades. Items with equal prefixes keep their order.
// Items already in order (a table saved in key order) stay as they are.
void radixSort(std::vector<SortItem>& items) {
    if (items.size() < 2) return;
    uint64_t lo = UINT64_MAX, hi = 0, previous = 0;
    bool inOrder = true;
    for (const SortItem& it : items) {
        lo = std::min(lo, it.prefix);
        hi = std::max(hi, it.prefix);
        inOrder = inOrder && it.prefix >= previous;
        previous = it.prefix;
    }
    if (inOrder) return;
    const uint64_t spread = hi - lo;
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    std::vector<SortItem> spare;
    resizeLarge(spare, items.size());
    std::vector<size_t> start(kBuckets + 1);
    for (int shift = 0; shift < 64 && (spread >> shift) != 0; shift += kBits) {
        std::fill(start.begin(), start.end(), 0);
        for (const SortItem& it : items) ++start[((it.prefix - lo) >> shift & (kBuckets - 1)) + 1];
        for (size_t d = 0; d < kBuckets; ++d) start[d + 1] += start[d];
        for (const SortItem& it : items) spare[start[(it.prefix - lo) >> shift & (kBuckets - 1)]++] = it;
        items.swap(spare);
    }
}

}  // namespace

void Index::extractKeys(std::vector<char>& keyStore, const Records* from) const {
    const uint32_t n = from ? from->count : m_table.recordCount();
    const size_t len = size_t(m_expr.keyLength());
    resizeLarge(keyStore, size_t(n) * len);
    char* out = keyStore.data();
    if (from) {
        for (uint32_t r = 1; r <= n; ++r, out += len) m_expr.extract((*from)[r], out);
    } else {
        for (uint32_t r = 1; r <= n; ++r, out += len) m_expr.extract(m_table.recordBytes(r), out);
    }
}

std::vector<Index::Entry> Index::computeEntries(std::vector<char>& keyStore, const Records* from) {
    checkAttached();
    // The keys in one pass over the records in record order.
    extractKeys(keyStore, from);
    const uint32_t n = from ? from->count : m_table.recordCount();
    const size_t len = size_t(m_expr.keyLength());

    // Sort (first 8 key bytes as a big-endian number, record number) pairs
    // with a linear radix sort; the pairs start in record order and the sort
    // is stable, so equal keys stay in record-number order. Keys whose first
    // 8 bytes are all digits or blanks (DToS) sort as a small number. Longer
    // keys compare their tails only among equal first 8 bytes.
    std::vector<SortItem> items;
    resizeLarge(items, n);
    const size_t head = std::min<size_t>(len, 8);
    bool decimal = head == 8;
    for (uint32_t r = 1; r <= n && decimal; ++r) {
        const auto* k = reinterpret_cast<const unsigned char*>(keyStore.data() + size_t(r - 1) * len);
        uint32_t v = 0;
        decimal = decimalKey(k, v);
        items[r - 1].prefix = v;
        items[r - 1].recno = r;
    }
    if (!decimal) {
        for (uint32_t r = 1; r <= n; ++r) {
            const auto* k = reinterpret_cast<const unsigned char*>(keyStore.data() + size_t(r - 1) * len);
            uint64_t v = 0;
            for (size_t i = 0; i < 8; ++i) v = (v << 8) | (i < head ? k[i] : 0u);
            items[r - 1] = {v, r};
        }
    }
    radixSort(items);

    const char* base = keyStore.data();
    auto keyOf = [&](uint32_t r) { return base + size_t(r - 1) * len; };
    auto tailCompare = [&](uint32_t a, uint32_t b) {
        return len > 8 ? std::memcmp(keyOf(a) + 8, keyOf(b) + 8, len - 8) : 0;
    };
    if (len > 8) {
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            while (j < items.size() && items[j].prefix == items[i].prefix) ++j;
            if (j - i > 1) {
                std::stable_sort(
                    items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(j),
                    [&](const SortItem& a, const SortItem& b) { return tailCompare(a.recno, b.recno) < 0; });
            }
            i = j;
        }
    }

    // The keys again in sorted order, one after another, so that whoever
    // walks the entries (the tree writer) reads them in sequence. Keys of up
    // to 8 bytes come back from the sort items themselves.
    std::vector<char> sorted;
    resizeLarge(sorted, items.size() * len);
    for (size_t i = 0; i < items.size(); ++i) {
        char* out = sorted.data() + i * len;
        const uint64_t v = items[i].prefix;
        if (decimal && len == 8) {
            if (v == 0) {
                std::memset(out, ' ', 8);
            } else {
                uint64_t d = v - 1;
                for (int b = 7; b >= 0; --b, d /= 10) out[b] = char('0' + d % 10);
            }
        } else if (len <= 8) {
            for (size_t b = 0; b < len; ++b) out[b] = char(v >> (56 - 8 * b));
        } else {
            if (i + 16 < items.size()) __builtin_prefetch(keyOf(items[i + 16].recno));
            std::memcpy(out, keyOf(items[i].recno), len);
        }
    }

    std::vector<Entry> entries;
    reserveLarge(entries, n);
    for (size_t i = 0; i < items.size(); ++i) {
        const char* key = sorted.data() + i * len;
        if (m_unique && i > 0 && std::memcmp(key - len, key, len) == 0) continue;  // a later record with the same key
        entries.push_back({key, items[i].recno});
    }
    keyStore.swap(sorted);
    return entries;
}

void Index::checkEntries(const std::vector<char>& keys, const std::vector<uint32_t>& recnos,
                         std::vector<std::string>& problems) {
    const uint32_t n = m_table.recordCount();
    const size_t len = size_t(m_expr.keyLength());
    size_t suppressed = 0;
    auto add = [&](std::string text) {
        if (problems.size() < kMaxProblems)
            problems.push_back(std::move(text));
        else
            ++suppressed;
    };
    auto shown = [&](const char* key) {
        std::string_view k(key, len);
        while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
        return cp1254::toUtf8(k);
    };

    std::vector<uint32_t> seen(size_t(n) + 1, 0);
    std::string expected(len, ' ');
    for (size_t i = 0; i < recnos.size(); ++i) {
        const uint32_t r = recnos[i];
        const char* key = keys.data() + i * len;
        if (i > 0) {
            int c = std::memcmp(key, key - len, len);
            if (c < 0 || (c == 0 && !m_unique && r < recnos[i - 1]))
                add(format(texts::kVerifyOrder, i + 1, shown(key).c_str(), r, shown(key - len).c_str(), recnos[i - 1]));
        }
        if (r < 1 || r > n) {
            add(format(texts::kVerifyOutOfRange, r, n));
            continue;
        }
        ++seen[r];
        m_expr.extract(m_table.recordBytes(r), expected.data());
        if (std::memcmp(expected.data(), key, len) != 0)
            add(format(texts::kVerifyKey, r, shown(key).c_str(), shown(expected.data()).c_str()));
    }
    for (uint32_t r = 1; r <= n; ++r)
        if (seen[r] > 1) add(format(texts::kVerifyTwice, r, seen[r]));

    if (!m_unique) {
        for (uint32_t r = 1; r <= n; ++r)
            if (seen[r] == 0) add(format(texts::kVerifyMissing, r));
    } else {
        // Which record should stand for each key: the first one.
        std::vector<char> store;
        std::vector<Entry> firsts = computeEntries(store);
        std::vector<bool> isFirst(size_t(n) + 1, false);
        for (const Entry& e : firsts) isFirst[e.recno] = true;
        auto firstFor = [&](const char* key) -> uint32_t {
            auto it = std::lower_bound(firsts.begin(), firsts.end(), key,
                                       [&](const Entry& e, const char* k) { return std::memcmp(e.key, k, len) < 0; });
            return it != firsts.end() && std::memcmp(it->key, key, len) == 0 ? it->recno : 0;
        };
        for (size_t i = 0; i < recnos.size(); ++i) {
            const uint32_t r = recnos[i];
            if (r >= 1 && r <= n && !isFirst[r]) {
                const char* key = keys.data() + i * len;
                add(format(texts::kVerifyNotFirst, shown(key).c_str(), r, firstFor(key)));
            }
        }
        for (const Entry& e : firsts)
            if (seen[e.recno] == 0) add(format(texts::kVerifyMissing, e.recno));
    }
    if (suppressed > 0) problems.push_back(format(texts::kVerifyMore, suppressed));
}

}  // namespace xbase
