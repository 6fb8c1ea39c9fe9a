#pragma once
// The inside of a Table, shared by table.cpp (files, header, whole-table
// operations, indexes) and tablecursor.cpp (cursor and field values).
// Private to the driver. The file layout is described in table.h.

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xbase/fileio.h"
#include "xbase/index.h"
#include "xbase/table.h"
#include "xbase/texts.h"

namespace xbase {

namespace dbf {

// --- header (see table.h)
inline constexpr size_t kVersionOffset = 0;
inline constexpr size_t kDateOffset = 1;  // 3 bytes: year - 1900, month, day
inline constexpr size_t kCountOffset = 4;
inline constexpr size_t kHeaderLengthOffset = 8;
inline constexpr size_t kRecordLengthOffset = 10;
inline constexpr size_t kCodePageOffset = 29;
inline constexpr size_t kFixedHeaderSize = 32;
// --- field descriptor
inline constexpr size_t kDescriptorSize = 32;
inline constexpr size_t kDescNameSize = 11;
inline constexpr size_t kDescType = 11;
inline constexpr size_t kDescWidth = 16;
inline constexpr size_t kDescDecimals = 17;
// --- marks
inline constexpr unsigned char kVersionDbase3 = 0x03;
inline constexpr unsigned char kTerminator = 0x0D;
inline constexpr char kEofMark = 0x1A;
inline constexpr char kLiveFlag = ' ';
inline constexpr char kDeletedFlag = '*';

inline constexpr int kMaxFields = int((0xFFFF - kFixedHeaderSize - 1) / kDescriptorSize);
inline constexpr size_t kMapReserveMin = size_t(1) << 20;
inline constexpr size_t kCopyChunk = size_t(1) << 20;
inline constexpr size_t kRunBytes = size_t(1) << 20;

[[noreturn]] inline void usage(const std::string& path, const std::string& message) {
    detail::throwError(Error::Kind::Usage, path, message);
}

}  // namespace dbf

struct Table::Impl {
    std::string path;
    bool readOnly = false;
    bool closed = false;
    detail::Fd fd;

    std::vector<unsigned char> header;  // the stored header, kept for rewrites
    uint32_t count = 0;
    // What the header and the file size disagreed on at open, for verify();
    // cleared once the header and the end of the file are written.
    std::vector<std::string> sizeProblems;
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
        if (!readOnly) length += std::max(dbf::kMapReserveMin, length / 4);  // room for appends
        void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd.get(), 0);
        if (p == MAP_FAILED) detail::throwIo(path, texts::kIoMap, errno);
        map = static_cast<const char*>(p);
        mapLength = length;
    }

    void parseHeader();

    void requireWritable() const {
        if (readOnly) dbf::usage(path, detail::format(texts::kReadOnly, path.c_str()));
    }
    void checkField(int field) const {
        if (field < 0 || size_t(field) >= fields.size())
            dbf::usage(path, detail::format(texts::kBadField, field, int(fields.size()), path.c_str()));
    }

    // The changed current record joins the run.
    void flushBuffer() {
        if (!bufferDirty) return;
        const size_t length = size_t(recordLength);
        if (bufferRecno - runFirst < runCount) {
            std::memcpy(run.data() + size_t(bufferRecno - runFirst) * length, buffer.data(), length);
        } else {
            if (runCount > 0 && (bufferRecno != runFirst + runCount || run.size() + length > dbf::kRunBytes))
                flushRun();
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
        if (last) run.push_back(dbf::kEofMark);
        try {
            detail::pwriteAll(fd.get(), run.data(), run.size(), offset, path);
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
        if (recno == 0) dbf::usage(path, detail::format(texts::kNoRecord, path.c_str()));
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

    // Writes the table anew through a temporary file that takes its name;
    // whileFlushing (if any) runs while the new file goes to the disk.
    template <typename WriteRecords>
    void replaceFile(uint32_t newCount, WriteRecords writeRecords, const std::function<void()>& whileFlushing = {});
};

}  // namespace xbase
