// dBase III tables: opening, creating, the header, whole-table operations and
// the attached indexes. The header layout and the rules for untrusted files
// are described at the top of table.h; tableimpl.h names every offset.
//
// Storage: the file is mapped once (shared, read-only) and records are read
// straight from the map. The current record is changed in a buffer; when the
// cursor moves it joins a run of consecutive changed records that is written
// with one pwrite (so a write-back of every record costs a few hundred
// system calls, not one per record); an appended record waits the same way.
// Writes beyond the mapped length remap the file (the map reserves room for
// appends). Whole-file replacements (pack, rewrite, create) go through a
// temporary file beside the table that is flushed, locked and renamed over
// it.
//
// Locking: flock() on the descriptor, LOCK_EX for an exclusive open and
// LOCK_SH for a read-only one, never waiting: a file held by another handle
// fails at once with Error::Locked. The lock lives as long as the descriptor.

#include "xbase/table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <exception>
#include <thread>

#include "xbase/bytes.h"
#include "xbase/fileio.h"
#include "xbase/index.h"
#include "xbase/oldfile.h"
#include "xbase/tableimpl.h"
#include "xbase/testhooks.h"
#include "xbase/texts.h"

namespace xbase {

void (*testhooks::afterOpenBeforeLock)(const std::string& path) = nullptr;

using namespace detail;
using namespace dbf;

namespace {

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

}  // namespace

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
            corrupt(path, format(texts::kBadType, f.def.name.c_str(), type >= 0x20 && type < 0x7F ? type : '?', type));
        f.def.type = char(type);
        f.def.width = d[kDescWidth];
        f.def.decimals = d[kDescDecimals];
        if (f.def.width == 0) corrupt(path, format(texts::kZeroWidth, f.def.name.c_str()));
        if (type == 'D' && f.def.width != 8)
            corrupt(path, format(texts::kBadDateWidth, f.def.name.c_str(), f.def.width));
        f.offset = offset;
        offset += f.def.width;
        parsed.push_back(std::move(f));
    }
    if (offset != rlen) corrupt(path, format(texts::kBadRecordLength, offset, rlen));

    fields = std::move(parsed);
    headerLength = int(hlen);
    recordLength = rlen;
    // The count: the header's, unless the file holds more whole records
    // than that, as a writer that stopped before its header leaves them:
    // those are read as far as each starts with a deletion flag (a live or a
    // deleted record). The end mark, or anything else, ends the table; what
    // follows is not read (verify() tells).
    const uint64_t complete = (fileSize - hlen) / uint64_t(rlen);
    uint64_t records = std::min<uint64_t>(stored, complete);
    if (stored < complete) {
        while (records < complete && records < UINT32_MAX) {
            const char flag = map[hlen + records * uint64_t(rlen)];
            if (flag != kLiveFlag && flag != kDeletedFlag) break;
            ++records;
        }
    }
    count = uint32_t(records);
    const uint64_t trailing = (fileSize - hlen) % uint64_t(rlen);
    sizeProblems.clear();
    if (stored < count)
        sizeProblems.push_back(format(texts::kVerifyCountLow, stored, count, count - stored));
    else if (stored > complete)
        sizeProblems.push_back(format(texts::kVerifyCountHigh, stored, unsigned(complete)));
    if (complete > count)
        sizeProblems.push_back(format(texts::kVerifyJunk, count, (unsigned long long)(complete - count)));
    else if (trailing > 1 && stored <= complete)  // one byte after the records is the end mark
        sizeProblems.push_back(format(texts::kVerifyPartial, (unsigned long long)trailing));
    header.assign(h, h + hlen);
    blank.assign(size_t(rlen), ' ');
    buffer.assign(size_t(rlen), ' ');
}

template <typename WriteRecords>
void Table::Impl::replaceFile(uint32_t newCount, WriteRecords writeRecords,
                              const std::function<void()>& whileFlushing) {
    flushAll();
    std::vector<unsigned char> newHeader = header;
    stampToday(newHeader.data());
    putLe32(newHeader.data() + kCountOffset, newCount);

    TempFile tmp(path);
    tmp.write(newHeader.data(), newHeader.size());
    writeRecords(tmp);
    tmp.write(&kEofMark, 1);
    lockFile(tmp.fd(), LOCK_EX, tmp.path());  // ours before it takes the table's name
    if (whileFlushing) {
        // The disk works while we do: the flush on a thread of its own.
        int syncError = 0;
        std::thread sync([&] {
            if (::fsync(tmp.fd()) != 0) syncError = errno;
        });
        try {
            whileFlushing();
        } catch (...) {
            sync.join();
            throw;
        }
        sync.join();
        if (syncError != 0) throwIo(tmp.path(), texts::kIoSync, syncError);
        tmp.commit(true);
    } else {
        tmp.commit();
    }

    // The old descriptor (and its lock) goes; the file under the name is the
    // new one, already locked by us. The old file's blocks are freed in the
    // background.
    unmap();
    Fd old = std::move(fd);
    fd = tmp.takeFd();
    OldFile::closeInBackground(old.release());
    header = std::move(newHeader);
    count = newCount;
    sizeProblems.clear();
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

namespace {

// True when the open descriptor is still the file the path leads to.
bool stillNamed(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

constexpr int kOpenAttempts = 5;

}  // namespace

std::unique_ptr<Table> Table::open(const std::string& path, Mode mode) {
    auto d = std::make_unique<Impl>();
    d->path = path;
    d->readOnly = mode == Mode::ReadOnly;
    for (int attempt = 1;; ++attempt) {
        // O_NONBLOCK: a FIFO under the name must not hang us; fstat refuses it.
        int fd = ::open(path.c_str(), (d->readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) throwIo(path, texts::kIoOpen, errno);
        d->fd.reset(fd);
        regularFileSize(fd, path);
        if (testhooks::afterOpenBeforeLock) testhooks::afterOpenBeforeLock(path);
        // Another process may have put a new file under the name between our
        // open and our lock (a rewrite renames its copy over the old file):
        // the old one is then nobody's table any more. Open the new one. The
        // old one may even be still locked, by a writer that lets it go on a
        // thread of its own after its rewrite: that lock holds nothing.
        try {
            lockFile(fd, d->readOnly ? LOCK_SH : LOCK_EX, path);
        } catch (const Error& e) {
            if (e.kind() != Error::Kind::Locked || stillNamed(fd, path) || attempt == kOpenAttempts) throw;
            continue;
        }
        if (stillNamed(fd, path)) break;
        if (attempt == kOpenAttempts) throwError(Error::Kind::Locked, path, format(texts::kLocked, path.c_str()));
    }
    d->fileSize = regularFileSize(d->fd.get(), path);  // as it is now that we hold the lock
    if (d->fileSize < kFixedHeaderSize) corrupt(path, format(texts::kTooShort, (unsigned long long)d->fileSize));
    d->mapFile();
    d->parseHeader();
    if (!d->readOnly) {
        removeStaleTemporaries(path, true);  // we hold the table: nobody else writes it
        // Version, header length and record length, as a copy of this table has them.
        const std::vector<size_t> at = {kVersionOffset, kHeaderLengthOffset, kHeaderLengthOffset + 1,
                                        kRecordLengthOffset, kRecordLengthOffset + 1};
        std::string signature;
        for (size_t offset : at) signature.push_back(char(d->header[offset]));
        removeOldTemporaries(path, signature, at);
    }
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
unsigned char Table::codePageByte() const {
    return d->header.size() > kCodePageOffset ? d->header[kCodePageOffset] : 0;
}

int Table::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < d->fields.size(); ++i)
        if (asciiEqualNoCase(d->fields[i].def.name, name)) return int(i);
    return -1;
}

std::string_view Table::recordBytes(uint32_t recno) const {
    if (recno < 1 || recno > d->count) usage(d->path, format(texts::kBadRecno, recno, d->count, d->path.c_str()));
    return {d->record(recno), size_t(d->recordLength)};
}

std::vector<std::string> Table::verify() const { return d->sizeProblems; }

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

void Table::rewrite(const char* records, uint32_t count) { rewrite(records, count, nullptr, 0); }

void Table::rewrite(const char* records, uint32_t count, const char* tail, uint32_t tailCount,
                    const std::function<void(int permille)>& progress) {
    d->requireWritable();
    uint64_t bytes = uint64_t(count) * uint64_t(d->recordLength);
    const uint64_t tailBytes = uint64_t(tailCount) * uint64_t(d->recordLength);
    const uint64_t total = uint64_t(count) + uint64_t(tailCount);
    if (uint64_t(d->headerLength) + bytes + tailBytes + 1 > uint64_t(INT64_MAX) || total > UINT32_MAX ||
        (count > 0 && !records) || (tailCount > 0 && !tail))
        usage(d->path, format(texts::kRewriteSize, unsigned(std::min<uint64_t>(total, UINT32_MAX))));
    // Records taken from this table's own map stay readable: the map may move
    // when pending changes are written first.
    const auto at = reinterpret_cast<uintptr_t>(records), map = reinterpret_cast<uintptr_t>(d->map);
    const bool fromMap = d->map && at >= map && at < map + d->mapLength;
    const char* from = records;
    auto writeRecords = [&](TempFile& tmp) {
        from = fromMap ? d->map + (at - map) : records;
        if (!progress) {
            tmp.write(from, size_t(bytes));
        } else {
            constexpr uint64_t kStep = uint64_t(64) << 20;  // a step of the notice at most this many bytes
            for (uint64_t done = 0; done < bytes;) {
                const uint64_t n = std::min(kStep, bytes - done);
                tmp.write(from + done, size_t(n));
                done += n;
                progress(int(done * 700 / bytes));
            }
        }
        if (tailCount > 0) tmp.write(tail, size_t(tailBytes));
    };
    // While the new file goes to the disk, the indexes take the new records'
    // keys from memory and sort them, ready for their rebuild below.
    auto prepareIndexes = [&] {
        const Index::Records next{from, count, tail, uint32_t(total), size_t(d->recordLength)};
        for (auto& index : d->indexes) index->prepareRebuild(next);
    };
    try {
        d->replaceFile(uint32_t(total), writeRecords, prepareIndexes);
    } catch (...) {
        for (auto& index : d->indexes) index->dropPrepared();
        throw;
    }
    if (progress) progress(800);
    for (auto& index : d->indexes) index->tableChanged();
    for (auto& index : d->indexes) index->flush();
    goTop();
    if (progress) progress(1000);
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
        d->sizeProblems.clear();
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
