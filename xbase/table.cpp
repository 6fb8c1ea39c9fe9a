// dBase III tables: the header layout and the rules for untrusted files are
// described at the top of table.h; the constants below name every offset.
//
// Storage: the file is mapped once (shared, read-only) and records are read
// straight from the map. The current record is changed in a buffer; when the
// cursor moves it joins a run of consecutive changed records that is written
// with one pwrite (so a write-back of every record costs a few hundred
// system calls, not one per record); an appended record waits the same way.
// Writes beyond the mapped length remap the file (the map reserves room for
// appends). Whole-file
// replacements (pack, rewrite, create) go through a temporary file beside
// the table that is flushed, locked and renamed over it.
//
// Locking: flock() on the descriptor, LOCK_EX for an exclusive open and
// LOCK_SH for a read-only one, never waiting: a file held by another handle
// fails at once with Error::Locked. The lock lives as long as the descriptor.

#include "xbase/table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

#include "xbase/bytes.h"
#include "xbase/fileio.h"
#include "xbase/index.h"
#include "xbase/texts.h"

namespace xbase {

using namespace detail;

namespace {

// --- header (see table.h)
constexpr size_t kVersionOffset = 0;
constexpr size_t kDateOffset = 1;  // 3 bytes: year - 1900, month, day
constexpr size_t kCountOffset = 4;
constexpr size_t kHeaderLengthOffset = 8;
constexpr size_t kRecordLengthOffset = 10;
constexpr size_t kCodePageOffset = 29;
constexpr size_t kFixedHeaderSize = 32;
// --- field descriptor
constexpr size_t kDescriptorSize = 32;
constexpr size_t kDescNameSize = 11;
constexpr size_t kDescType = 11;
constexpr size_t kDescWidth = 16;
constexpr size_t kDescDecimals = 17;
// --- marks
constexpr unsigned char kVersionDbase3 = 0x03;
constexpr unsigned char kTerminator = 0x0D;
constexpr char kEofMark = 0x1A;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';

constexpr int kMaxFields = int((0xFFFF - kFixedHeaderSize - 1) / kDescriptorSize);
constexpr size_t kMapReserveMin = size_t(1) << 20;
constexpr size_t kCopyChunk = size_t(1) << 20;
constexpr size_t kRunBytes = size_t(1) << 20;

bool asciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

void stampToday(unsigned char* header) {
    time_t now = ::time(nullptr);
    struct tm t {};
    ::localtime_r(&now, &t);
    header[kDateOffset] = static_cast<unsigned char>(std::clamp(t.tm_year, 0, 255));
    header[kDateOffset + 1] = static_cast<unsigned char>(t.tm_mon + 1);
    header[kDateOffset + 2] = static_cast<unsigned char>(t.tm_mday);
}

void lockFile(int fd, int operation, const std::string& path) {
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) throwError(Error::Kind::Locked, path, format(texts::kLocked, path.c_str()));
        throwIo(path, texts::kIoLock, errno);
    }
}

[[noreturn]] void corrupt(const std::string& path, const std::string& detail) {
    throwError(Error::Kind::Corrupt, path, format(texts::kCorruptTable, path.c_str(), detail.c_str()));
}

[[noreturn]] void usage(const std::string& path, const std::string& message) {
    throwError(Error::Kind::Usage, path, message);
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// [blanks][sign]digits[.digits][blanks] or the same with .digits alone. On
// success gives the integer part; false for anything else, all blanks
// included, and for an integer part beyond 64 bits.
bool parseNumber(std::string_view s, int64_t& integer) {
    const char* p = s.data();
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    // The common case first: blanks, then at most 18 digits up to the end.
    const size_t first = i;
    uint64_t quick = 0;
    for (; i < n; ++i) {
        const unsigned d = unsigned(static_cast<unsigned char>(p[i])) - '0';
        if (d > 9) break;
        quick = quick * 10 + d;
    }
    if (i == n && i > first && i - first <= 18) {
        integer = int64_t(quick);
        return true;
    }
    i = first;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
    uint64_t value = 0;
    int digits = 0, integerDigits = 0;
    for (; i < n && unsigned(p[i] - '0') < 10u; ++i, ++integerDigits) {
        const uint64_t d = uint64_t(p[i] - '0');
        if (integerDigits >= 18 && value > (uint64_t(INT64_MAX) - d) / 10) return false;
        value = value * 10 + d;
    }
    digits = integerDigits;
    if (i < n && p[i] == '.')
        for (++i; i < n && unsigned(p[i] - '0') < 10u; ++i) ++digits;
    while (i < n && p[i] == ' ') ++i;
    if (i != n || digits == 0) return false;
    integer = negative ? -int64_t(value) : int64_t(value);
    return true;
}

}  // namespace

bool isValidDate(std::string_view s) {
    if (s.size() != 8) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    auto num = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    int y = num(0, 4), m = num(4, 2), d = num(6, 2);
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int dim = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    return d <= dim;
}

struct Table::Impl {
    std::string path;
    bool readOnly = false;
    bool closed = false;
    Fd fd;

    std::vector<unsigned char> header;  // the stored header, kept for rewrites
    uint32_t count = 0;
    int headerLength = 0;
    int recordLength = 0;
    std::vector<FieldInfo> fields;
    std::string blank;  // a blank live record

    const char* map = nullptr;
    size_t mapLength = 0;
    uint64_t fileSize = 0;

    uint32_t recno = 0;  // 0 at eof
    bool eof = true;
    bool bof = true;
    size_t pos = 0;  // position in the controlling order when posVersion is current
    uint64_t posVersion = ~uint64_t(0);

    std::string buffer;  // the current record when it was changed
    uint32_t bufferRecno = 0;
    bool bufferDirty = false;
    // Changed records on their way to the file: records runFirst .. runFirst
    // + runCount - 1, one after the other, written with one pwrite when the
    // run is full, when a record outside it is written, and before anything
    // that needs the file itself (commit, pack, rewrite).
    std::vector<char> run;
    uint32_t runFirst = 0;
    uint32_t runCount = 0;
    bool changed = false;  // header and end of file must be written at commit

    std::vector<std::shared_ptr<Index>> indexes;
    std::shared_ptr<Index> controlling;

    ~Impl() { unmap(); }

    // Record r as the file will have it, not counting the buffer.
    const char* stored(uint32_t r) const {
        if (r - runFirst < runCount) return run.data() + size_t(r - runFirst) * size_t(recordLength);
        return map + headerLength + uint64_t(r - 1) * uint64_t(recordLength);
    }
    const char* record(uint32_t r) const { return r == bufferRecno ? buffer.data() : stored(r); }
    const char* current() const { return recno ? record(recno) : blank.data(); }

    void unmap() {
        if (map) ::munmap(const_cast<char*>(map), mapLength);
        map = nullptr;
        mapLength = 0;
    }

    void mapFile() {
        unmap();
        size_t length = size_t(fileSize);
        if (!readOnly) length += std::max(kMapReserveMin, length / 4);  // room for appends
        void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd.get(), 0);
        if (p == MAP_FAILED) throwIo(path, texts::kIoMap, errno);
        map = static_cast<const char*>(p);
        mapLength = length;
    }

    void parseHeader();

    void requireWritable() const {
        if (readOnly) usage(path, format(texts::kReadOnly, path.c_str()));
    }
    void checkField(int field) const {
        if (field < 0 || size_t(field) >= fields.size())
            usage(path, format(texts::kBadField, field, int(fields.size()), path.c_str()));
    }

    // The changed current record joins the run.
    void flushBuffer() {
        if (!bufferDirty) return;
        const size_t length = size_t(recordLength);
        if (bufferRecno - runFirst < runCount) {
            std::memcpy(run.data() + size_t(bufferRecno - runFirst) * length, buffer.data(), length);
        } else {
            if (runCount > 0 && (bufferRecno != runFirst + runCount || run.size() + length > kRunBytes)) flushRun();
            if (runCount == 0) runFirst = bufferRecno;
            run.insert(run.end(), buffer.data(), buffer.data() + length);
            ++runCount;
        }
        bufferDirty = false;
    }

    // The run goes to the file; the last record of the table with the end mark.
    void flushRun() {
        if (runCount == 0) return;
        const uint64_t offset = uint64_t(headerLength) + uint64_t(runFirst - 1) * uint64_t(recordLength);
        const bool last = runFirst + runCount - 1 == count;
        if (last) run.push_back(kEofMark);
        try {
            pwriteAll(fd.get(), run.data(), run.size(), offset, path);
        } catch (...) {
            if (last) run.pop_back();
            throw;
        }
        const uint64_t end = offset + run.size();
        fileSize = std::max(fileSize, end);
        run.clear();
        runCount = 0;
        if (end > mapLength) mapFile();
    }

    // Every change is in the file (not yet flushed to disk).
    void flushAll() {
        flushBuffer();
        flushRun();
    }

    // The current record's bytes, ready to change.
    char* writable() {
        requireWritable();
        if (recno == 0) usage(path, format(texts::kNoRecord, path.c_str()));
        if (bufferRecno != recno) {
            flushBuffer();
            std::memcpy(buffer.data(), stored(recno), size_t(recordLength));
            bufferRecno = recno;
        }
        bufferDirty = true;
        changed = true;
        return buffer.data();
    }

    void fieldChanged(int field) {
        for (auto& index : indexes)
            if (index->expression().field() == field) index->tableChanged();
    }

    void atRecord(uint32_t r) {
        recno = r;
        eof = bof = false;
    }
    void atEnd() {
        recno = 0;
        eof = true;
        bof = count == 0;
    }

    // Position of the current record in the controlling order; a record the
    // order does not list stands between its neighbours by key.
    int64_t currentPosition(const std::vector<uint32_t>& order, bool forward);

    template <typename WriteRecords>
    void replaceFile(uint32_t newCount, WriteRecords writeRecords);
};

void Table::Impl::parseHeader() {
    const auto* h = reinterpret_cast<const unsigned char*>(map);
    if (h[kVersionOffset] != kVersionDbase3) corrupt(path, format(texts::kBadVersion, h[kVersionOffset]));
    size_t hlen = le16(h + kHeaderLengthOffset);
    int rlen = le16(h + kRecordLengthOffset);
    uint32_t stored = le32(h + kCountOffset);
    if (hlen > fileSize || hlen < kFixedHeaderSize + 1)
        corrupt(path, format(texts::kBadHeaderLength, unsigned(hlen), (unsigned long long)fileSize));

    size_t n = 0;
    for (size_t off = kFixedHeaderSize;; off += kDescriptorSize, ++n) {
        if (off >= hlen) corrupt(path, format(texts::kNoTerminator, unsigned(hlen)));
        if (h[off] == kTerminator) break;
        if (off + kDescriptorSize > hlen) corrupt(path, format(texts::kNoTerminator, unsigned(hlen)));
    }
    if (n == 0) corrupt(path, texts::kNoFields);

    std::vector<FieldInfo> parsed;
    parsed.reserve(n);
    int offset = 1;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* d = h + kFixedHeaderSize + i * kDescriptorSize;
        FieldInfo f;
        size_t len = 0;
        while (len < kDescNameSize && d[len] != 0) ++len;
        f.def.name.assign(reinterpret_cast<const char*>(d), len);
        if (len == 0) corrupt(path, format(texts::kEmptyName, int(i) + 1));
        unsigned char type = d[kDescType];
        if (type != 'C' && type != 'N' && type != 'D' && type != 'L' && type != 'F')
            corrupt(path, format(texts::kBadType, f.def.name.c_str(), type >= 0x20 && type < 0x7F ? type : '?',
                                 type));
        f.def.type = char(type);
        f.def.width = d[kDescWidth];
        f.def.decimals = d[kDescDecimals];
        if (f.def.width == 0) corrupt(path, format(texts::kZeroWidth, f.def.name.c_str()));
        if (type == 'D' && f.def.width != 8) corrupt(path, format(texts::kBadDateWidth, f.def.name.c_str(), f.def.width));
        f.offset = offset;
        offset += f.def.width;
        parsed.push_back(std::move(f));
    }
    if (offset != rlen) corrupt(path, format(texts::kBadRecordLength, offset, rlen));

    fields = std::move(parsed);
    headerLength = int(hlen);
    recordLength = rlen;
    count = uint32_t(std::min<uint64_t>(stored, (fileSize - hlen) / uint64_t(rlen)));
    header.assign(h, h + hlen);
    blank.assign(size_t(rlen), ' ');
    buffer.assign(size_t(rlen), ' ');
}

int64_t Table::Impl::currentPosition(const std::vector<uint32_t>& order, bool forward) {
    if (posVersion == controlling->orderVersion() && pos < order.size() && order[pos] == recno) return int64_t(pos);
    size_t p = controlling->positionOf(recno);
    if (p < order.size()) {
        pos = p;
        posVersion = controlling->orderVersion();
        return int64_t(p);
    }
    const KeyExpr& expr = controlling->expression();
    std::string key(size_t(expr.keyLength()), ' '), other(key);
    expr.extract(std::string_view(record(recno), size_t(recordLength)), key.data());
    size_t lo = controlling->lowerBound(key);
    if (!forward) return int64_t(lo);
    size_t hi = lo;
    while (hi < order.size()) {
        expr.extract(std::string_view(record(order[hi]), size_t(recordLength)), other.data());
        if (other != key) break;
        ++hi;
    }
    return int64_t(hi) - 1;
}

template <typename WriteRecords>
void Table::Impl::replaceFile(uint32_t newCount, WriteRecords writeRecords) {
    flushAll();
    std::vector<unsigned char> newHeader = header;
    stampToday(newHeader.data());
    putLe32(newHeader.data() + kCountOffset, newCount);

    TempFile tmp(path);
    tmp.write(newHeader.data(), newHeader.size());
    writeRecords(tmp);
    tmp.write(&kEofMark, 1);
    lockFile(tmp.fd(), LOCK_EX, tmp.path());  // ours before it takes the table's name
    tmp.commit();

    // The old descriptor (and its lock) goes; the file under the name is the
    // new one, already locked by us.
    unmap();
    fd = tmp.takeFd();
    header = std::move(newHeader);
    count = newCount;
    fileSize = uint64_t(headerLength) + uint64_t(newCount) * uint64_t(recordLength) + 1;
    bufferRecno = 0;
    bufferDirty = false;
    run.clear();
    runCount = 0;
    changed = false;
    recno = 0;
    eof = bof = true;
    try {
        mapFile();
    } catch (...) {
        count = 0;
        throw;
    }
}

// --- creation and opening

std::unique_ptr<Table> Table::create(const std::string& path, const std::vector<FieldDef>& defs) {
    if (defs.empty() || defs.size() > size_t(kMaxFields)) usage(path, format(texts::kTooManyFields, kMaxFields));
    size_t headerLength = kFixedHeaderSize + defs.size() * kDescriptorSize + 1;
    std::vector<unsigned char> header(headerLength, 0);
    header[kVersionOffset] = kVersionDbase3;
    stampToday(header.data());
    header[kCodePageOffset] = kCodePageTurkish;
    int recordLength = 1;
    for (size_t i = 0; i < defs.size(); ++i) {
        const FieldDef& f = defs[i];
        auto bad = [&](const char* why) { usage(path, format(texts::kBadFieldDef, f.name.c_str(), why)); };
        bool nameOk = !f.name.empty() && f.name.size() <= 10 && std::isalpha(static_cast<unsigned char>(f.name[0]));
        for (char c : f.name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') || static_cast<unsigned char>(c) >= 0x80)
                nameOk = false;
        if (!nameOk) bad(texts::kFieldName);
        for (size_t j = 0; j < i; ++j)
            if (asciiEqualNoCase(defs[j].name, f.name)) bad(texts::kFieldDup);
        switch (f.type) {
            case 'C':
                if (f.width < 1 || f.width > 254 || f.decimals != 0) bad(texts::kFieldWidthC);
                break;
            case 'N':
                if (f.width < 1 || f.width > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
                    bad(texts::kFieldWidthN);
                break;
            case 'D':
                if (f.width != 8 || f.decimals != 0) bad(texts::kFieldWidthD);
                break;
            default:
                bad(texts::kFieldType);
        }
        recordLength += f.width;
        unsigned char* d = header.data() + kFixedHeaderSize + i * kDescriptorSize;
        for (size_t k = 0; k < f.name.size(); ++k)
            d[k] = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(f.name[k])));
        d[kDescType] = static_cast<unsigned char>(f.type);
        d[kDescWidth] = static_cast<unsigned char>(f.width);
        d[kDescDecimals] = static_cast<unsigned char>(f.decimals);
    }
    if (recordLength > 0xFFFF) usage(path, format(texts::kBadFieldDef, "", texts::kFieldWidthC));
    header[headerLength - 1] = kTerminator;
    putLe32(header.data() + kCountOffset, 0);
    putLe16(header.data() + kHeaderLengthOffset, uint32_t(headerLength));
    putLe16(header.data() + kRecordLengthOffset, uint32_t(recordLength));

    // A table in use elsewhere is not replaced: hold its lock while we do.
    Fd old(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (old.valid())
        lockFile(old.get(), LOCK_EX, path);
    else if (errno != ENOENT)
        throwIo(path, texts::kIoOpen, errno);

    TempFile tmp(path);
    tmp.write(header.data(), header.size());
    tmp.write(&kEofMark, 1);
    lockFile(tmp.fd(), LOCK_EX, tmp.path());
    tmp.commit();

    auto d = std::make_unique<Impl>();
    d->path = path;
    d->fd = tmp.takeFd();
    d->fileSize = headerLength + 1;
    d->mapFile();
    d->parseHeader();
    return std::unique_ptr<Table>(new Table(std::move(d)));
}

std::unique_ptr<Table> Table::open(const std::string& path, Mode mode) {
    auto d = std::make_unique<Impl>();
    d->path = path;
    d->readOnly = mode == Mode::ReadOnly;
    // O_NONBLOCK: a FIFO under the name must not hang us; fstat refuses it.
    int fd = ::open(path.c_str(), (d->readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throwIo(path, texts::kIoOpen, errno);
    d->fd.reset(fd);
    d->fileSize = regularFileSize(fd, path);
    lockFile(fd, d->readOnly ? LOCK_SH : LOCK_EX, path);
    if (d->fileSize < kFixedHeaderSize) corrupt(path, format(texts::kTooShort, (unsigned long long)d->fileSize));
    d->mapFile();
    d->parseHeader();
    return std::unique_ptr<Table>(new Table(std::move(d)));
}

Table::Table(std::unique_ptr<Impl> impl) : d(std::move(impl)) {
    if (d->count > 0) d->atRecord(1);
}

Table::~Table() {
    try {
        close();
    } catch (...) {
        // Errors on the way out cannot be reported; commit() and close() report them.
    }
}

void Table::close() {
    if (d->closed) return;
    std::exception_ptr error;
    try {
        commit();
    } catch (...) {
        error = std::current_exception();
    }
    for (auto& index : d->indexes) index->m_detached = true;
    d->indexes.clear();
    d->controlling.reset();
    d->unmap();
    d->fd.reset();  // releases the lock
    d->closed = true;
    d->readOnly = true;
    d->count = 0;
    d->bufferRecno = 0;
    d->bufferDirty = false;
    d->run.clear();
    d->runCount = 0;
    d->changed = false;
    d->atEnd();
    if (error) std::rethrow_exception(error);
}

// --- structure

const std::string& Table::path() const { return d->path; }
bool Table::readOnly() const { return d->readOnly; }
uint32_t Table::recordCount() const { return d->count; }
int Table::fieldCount() const { return int(d->fields.size()); }
const std::vector<FieldInfo>& Table::fields() const { return d->fields; }
int Table::recordLength() const { return d->recordLength; }
int Table::headerLength() const { return d->headerLength; }
unsigned char Table::codePageByte() const { return d->header.size() > kCodePageOffset ? d->header[kCodePageOffset] : 0; }

int Table::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < d->fields.size(); ++i)
        if (asciiEqualNoCase(d->fields[i].def.name, name)) return int(i);
    return -1;
}

std::string_view Table::recordBytes(uint32_t recno) const {
    if (recno < 1 || recno > d->count)
        usage(d->path, format(texts::kBadRecno, recno, d->count, d->path.c_str()));
    return {d->record(recno), size_t(d->recordLength)};
}

// --- cursor

void Table::goTop() {
    d->flushBuffer();
    if (d->controlling) {
        const auto& order = d->controlling->order();
        if (order.empty()) return d->atEnd();
        d->atRecord(order.front());
        d->pos = 0;
        d->posVersion = d->controlling->orderVersion();
    } else {
        d->count ? d->atRecord(1) : d->atEnd();
    }
}

void Table::goBottom() {
    d->flushBuffer();
    if (d->controlling) {
        const auto& order = d->controlling->order();
        if (order.empty()) return d->atEnd();
        d->atRecord(order.back());
        d->pos = order.size() - 1;
        d->posVersion = d->controlling->orderVersion();
    } else {
        d->count ? d->atRecord(d->count) : d->atEnd();
    }
}

bool Table::goTo(uint32_t recno) {
    d->flushBuffer();
    if (recno < 1 || recno > d->count) {
        d->atEnd();
        return false;
    }
    d->atRecord(recno);
    d->posVersion = ~uint64_t(0);
    return true;
}

void Table::skip(int64_t n) {
    d->flushBuffer();
    if (n == 0) return;
    if (d->controlling) {
        const auto& order = d->controlling->order();
        auto size = int64_t(order.size());
        if (size == 0) return d->atEnd();
        int64_t from = d->eof ? size : d->currentPosition(order, n > 0);
        int64_t target = from + n;
        if (target >= size) return d->atEnd();
        bool before = target < 0;
        if (before) target = 0;
        d->atRecord(order[size_t(target)]);
        d->bof = before;
        d->pos = size_t(target);
        d->posVersion = d->controlling->orderVersion();
    } else {
        if (d->count == 0) return d->atEnd();
        int64_t from = d->eof ? int64_t(d->count) + 1 : int64_t(d->recno);
        int64_t target = from + n;
        if (target > int64_t(d->count)) return d->atEnd();
        bool before = target < 1;
        d->atRecord(before ? 1 : uint32_t(target));
        d->bof = before;
    }
}

bool Table::eof() const { return d->eof; }
bool Table::bof() const { return d->bof; }
uint32_t Table::recNo() const { return d->recno; }

// --- reading fields

std::string_view Table::raw(int field) const {
    d->checkField(field);
    const FieldInfo& f = d->fields[size_t(field)];
    return {d->current() + f.offset, size_t(f.def.width)};
}

std::string Table::text(int field) const {
    std::string_view s = raw(field);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return std::string(s);
}

int64_t Table::number(int field) const {
    int64_t value = 0;
    if (!parseNumber(raw(field), value)) return 0;
    return value;
}

double Table::real(int field) const {
    std::string_view s = raw(field);
    int64_t ignored = 0;
    if (!parseNumber(s, ignored)) return 0.0;
    s = trimBlanks(s);
    bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    double value = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return negative ? -value : value;
}

std::string Table::date(int field) const {
    std::string_view s = raw(field);
    if (!isValidDate(s)) return {};
    return std::string(s);
}

bool Table::deleted() const { return d->recno != 0 && d->current()[0] == kDeletedFlag; }

// --- writing fields

void Table::putRaw(int field, std::string_view bytes) {
    d->checkField(field);
    const FieldInfo& f = d->fields[size_t(field)];
    char* p = d->writable() + f.offset;
    size_t n = std::min(bytes.size(), size_t(f.def.width));
    std::memcpy(p, bytes.data(), n);
    std::memset(p + n, ' ', size_t(f.def.width) - n);
    d->fieldChanged(field);
}

void Table::putText(int field, std::string_view cp1254) { putRaw(field, cp1254); }

namespace {

// Right-aligned in width, or '*' all over when it does not fit.
std::string rightAligned(const std::string& text, int width) {
    if (int(text.size()) > width) return std::string(size_t(width), '*');
    return std::string(size_t(width) - text.size(), ' ') + text;
}

}  // namespace

void Table::putNumber(int field, int64_t value) {
    d->checkField(field);
    const FieldDef& f = d->fields[size_t(field)].def;
    if (f.type != 'N' && f.type != 'F') usage(d->path, format(texts::kNotNumeric, f.name.c_str()));
    std::string text = std::to_string(value);
    if (f.decimals > 0) text += "." + std::string(size_t(f.decimals), '0');
    putRaw(field, rightAligned(text, f.width));
}

void Table::putReal(int field, double value) {
    d->checkField(field);
    const FieldDef& f = d->fields[size_t(field)].def;
    if (f.type != 'N' && f.type != 'F') usage(d->path, format(texts::kNotNumeric, f.name.c_str()));
    std::string text;
    if (std::isfinite(value) && std::fabs(value) < 1e20) {
        text = format("%.*f", f.decimals, value);
        if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0"
    } else {
        text.assign(size_t(f.width) + 1, '*');
    }
    putRaw(field, rightAligned(text, f.width));
}

void Table::putDate(int field, std::string_view yyyymmdd) {
    d->checkField(field);
    const FieldDef& f = d->fields[size_t(field)].def;
    if (f.type != 'D') usage(d->path, format(texts::kNotDate, f.name.c_str()));
    if (!yyyymmdd.empty() && !isValidDate(yyyymmdd))
        usage(d->path, format(texts::kBadDate, std::string(yyyymmdd).c_str()));
    putRaw(field, yyyymmdd);
}

void Table::setDeleted(bool deleted) { d->writable()[0] = deleted ? kDeletedFlag : kLiveFlag; }

// --- whole records

void Table::appendBlank() {
    d->requireWritable();
    uint64_t end = uint64_t(d->headerLength) + (uint64_t(d->count) + 1) * uint64_t(d->recordLength) + 1;
    if (d->count == UINT32_MAX || end > uint64_t(INT64_MAX))
        usage(d->path, format(texts::kTableTooBig, d->path.c_str()));
    d->flushBuffer();
    ++d->count;
    std::memcpy(d->buffer.data(), d->blank.data(), size_t(d->recordLength));
    d->bufferRecno = d->count;
    d->bufferDirty = true;
    d->changed = true;
    d->atRecord(d->count);
    d->posVersion = ~uint64_t(0);
    for (auto& index : d->indexes) index->tableChanged();
}

void Table::pack() {
    d->requireWritable();
    d->flushBuffer();
    uint32_t live = 0;
    for (uint32_t r = 1; r <= d->count; ++r)
        if (d->record(r)[0] != kDeletedFlag) ++live;
    if (live == d->count) return;
    const size_t length = size_t(d->recordLength);
    d->replaceFile(live, [&](TempFile& tmp) {
        std::vector<char> chunk;
        chunk.reserve(std::max(length, std::min<size_t>(kCopyChunk, size_t(live) * length)));
        for (uint32_t r = 1; r <= d->count; ++r) {
            const char* p = d->record(r);
            if (p[0] == kDeletedFlag) continue;
            chunk.insert(chunk.end(), p, p + length);
            if (chunk.size() + length > chunk.capacity()) {
                tmp.write(chunk.data(), chunk.size());
                chunk.clear();
            }
        }
        tmp.write(chunk.data(), chunk.size());
    });
    for (auto& index : d->indexes) index->tableChanged();
    for (auto& index : d->indexes) index->flush();
    goTop();
}

void Table::rewrite(const char* records, uint32_t count) {
    d->requireWritable();
    uint64_t bytes = uint64_t(count) * uint64_t(d->recordLength);
    if (uint64_t(d->headerLength) + bytes + 1 > uint64_t(INT64_MAX) || (count > 0 && !records))
        usage(d->path, format(texts::kRewriteSize, count));
    // Records taken from this table's own map stay readable: the map may move
    // when pending changes are written first.
    const auto at = reinterpret_cast<uintptr_t>(records), map = reinterpret_cast<uintptr_t>(d->map);
    const bool fromMap = d->map && at >= map && at < map + d->mapLength;
    d->replaceFile(count, [&](TempFile& tmp) {
        tmp.write(fromMap ? d->map + (at - map) : records, size_t(bytes));
    });
    for (auto& index : d->indexes) index->tableChanged();
    for (auto& index : d->indexes) index->flush();
    goTop();
}

void Table::commit() {
    if (d->closed || d->readOnly) return;
    d->flushAll();
    if (d->changed) {
        stampToday(d->header.data());
        putLe32(d->header.data() + kCountOffset, d->count);
        pwriteAll(d->fd.get(), d->header.data(), kFixedHeaderSize, 0, d->path);
        uint64_t end = uint64_t(d->headerLength) + uint64_t(d->count) * uint64_t(d->recordLength);
        pwriteAll(d->fd.get(), &kEofMark, 1, end, d->path);
        if (d->fileSize != end + 1 && ::ftruncate(d->fd.get(), off_t(end + 1)) != 0)
            throwIo(d->path, texts::kIoSize, errno);
        d->fileSize = end + 1;
        if (::fdatasync(d->fd.get()) != 0) throwIo(d->path, texts::kIoSync, errno);
        d->changed = false;
    }
    for (auto& index : d->indexes) index->flush();
}

// --- indexes

void Table::attachIndex(std::shared_ptr<Index> index) {
    if (!index) return;
    if (&index->m_table != this || index->m_detached)
        usage(d->path, format(texts::kIndexClosed, index->path().c_str()));
    if (std::find(d->indexes.begin(), d->indexes.end(), index) == d->indexes.end())
        d->indexes.push_back(std::move(index));
}

void Table::setControllingIndex(std::shared_ptr<Index> index) {
    d->flushBuffer();
    attachIndex(index);
    d->controlling = std::move(index);
    d->posVersion = ~uint64_t(0);
}

std::shared_ptr<Index> Table::controllingIndex() const { return d->controlling; }

void Table::detachIndexes() {
    std::exception_ptr error;
    for (auto& index : d->indexes) {
        try {
            index->flush();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
        index->m_detached = true;
    }
    d->indexes.clear();
    d->controlling.reset();
    if (error) std::rethrow_exception(error);
}

}  // namespace xbase
