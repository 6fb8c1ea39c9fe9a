#pragma once
// dBase III tables (version byte 0x03, no memo).
//
// File layout (all integers little-endian):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       1     version, 0x03 (0x83 would announce a memo file: refused)
//   1       3     last update: year - 1900, month, day
//   4       4     record count
//   8       2     header length (32 + 32 * fields + 1, or + 2 by some engines)
//   10      2     record length (1 deletion flag byte + the field widths)
//   12      17    reserved (zero)
//   29      1     code page mark: 0xCA for Windows-1254 Turkish
//   30      2     reserved (zero)
//   32      32*n  field descriptors:
//                   0 name (11, zero padded), 11 type ('C','N','D','L','F'),
//                   16 width, 17 decimals, the rest zero
//   32+32n  1     0x0D, terminator of the descriptors
//   hdrlen  reclen*count  the records: flag byte (' ' live, '*' deleted) + fields
//   end     1     0x1A end-of-file mark (written; tolerated when missing)
//
// Untrusted files: the header is checked against the real file size before
// anything is allocated from it.
//  - Refused with Error::Corrupt (the message names the fault): a file shorter
//    than 32 bytes or not a regular file; a version byte other than 0x03; a
//    header length beyond the end of the file; no 0x0D terminator at
//    32 + 32n inside the header length; no fields; an empty field name; a
//    type other than C N D L F; a width of 0; a "D" field not 8 wide; field
//    widths + 1 not equal to the record length.
//  - Bytes between the terminator and the stored header length are skipped
//    (one engine writes 32 + 32n + 2): records start at the stored length.
//  - Record count: the stored count when the file holds that many complete
//    records; fewer when it is cut short (a truncated last record is not
//    read). When the file holds more complete records than the stored count
//    (a writer that stopped before updating its header), they are read too,
//    as far as each starts with a deletion flag (' ' or '*'); the 0x1A mark
//    or any other byte there ends the table. A missing 0x1A is fine; bytes
//    after the last record read are ignored and cut off by the next commit
//    that changes the table. verify() reports each of these.
//  - "N": blanks, an optional sign, digits, an optional point and digits,
//    blanks. Anything else (all blanks, '*' overflow marks, garbage, a value
//    beyond 64 bits) reads 0.
//  - "D": a real calendar date YYYYMMDD reads as itself; blanks and
//    impossible dates read "".
//  - Field names are compared as ASCII without regard to case; byte 29 is
//    read as it is and kept when the table is rewritten.
//
// Writing: the current record is changed in a buffer. When the cursor moves
// it joins a run of consecutive changed records that goes to the file with
// one pwrite when it reaches 1 MB, when a record elsewhere is changed, and on
// commit, close, pack and rewrite. Records are read through a shared
// read-only map of the file (and from the buffer and run while they wait).
// Appends extend the file.
// commit() writes the header (record count, date of today), the 0x1A mark,
// cuts the file to its exact length, flushes it to disk and writes the
// indexes that are out of date. Closing (the destructor) commits but
// swallows errors: call commit() or close() to see them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/error.h"

namespace xbase {

class Index;

struct FieldDef {
    std::string name;  // at most 10 characters, upper case ASCII
    char type = 'C';   // 'C', 'N', 'D' (and read: 'L', 'F')
    int width = 1;
    int decimals = 0;
};

struct FieldInfo {
    FieldDef def;
    int offset = 0;  // from the start of the record, the deletion flag is byte 0
};

class Table {
public:
    enum class Mode { Exclusive, ReadOnly };

    static constexpr unsigned char kCodePageTurkish = 0xCA;

    // Creates (or replaces) a table with no records and opens it exclusively.
    static std::unique_ptr<Table> create(const std::string& path, const std::vector<FieldDef>& fields);
    // Opens an existing table. Exclusive takes an OS lock that a second
    // exclusive or read-only open (from any process) fails on (Error::Locked).
    static std::unique_ptr<Table> open(const std::string& path, Mode mode = Mode::Exclusive);

    ~Table();  // commits and releases the lock
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& path() const;
    bool readOnly() const;

    // --- structure
    uint32_t recordCount() const;
    int fieldCount() const;
    const std::vector<FieldInfo>& fields() const;
    int fieldIndex(std::string_view name) const;  // case-insensitive; -1 when missing
    int recordLength() const;
    int headerLength() const;
    unsigned char codePageByte() const;
    // What the header and the file size disagree on (a count lower or higher
    // than the whole records in the file, whole records after the end mark
    // that were not read, half a record at the end), in plain words; empty
    // when they agree. Index verify() includes these.
    std::vector<std::string> verify() const;

    // --- direct access by record number (1-based), no cursor involved.
    // The bytes of a record: deletion flag + fields. Valid until the next write.
    std::string_view recordBytes(uint32_t recno) const;

    // --- cursor. With a controlling index the cursor walks in key order,
    // otherwise in record-number order. Deleted records are visible.
    // skip() past the last record gives eof() (recNo() 0); skip(-n) from eof
    // lands n records before the end; skip() before the first record gives
    // bof() and stays on the first record. At eof the fields read blank.
    // A record that a unique index does not list (a later record with the
    // key of an earlier one) skips to its neighbours by key.
    // After a key field changes, the next move in key order sorts all
    // records anew: to change the keys of many records, walk in record
    // order (goTo(), or no controlling index) and restore the order after.
    void goTop();
    void goBottom();
    bool goTo(uint32_t recno);  // false (and eof) when no such record
    void skip(int64_t n = 1);
    bool eof() const;
    bool bof() const;
    uint32_t recNo() const;  // 0 at eof / empty table

    // Field access on the current record. Field numbers are 0-based.
    std::string_view raw(int field) const;  // as stored
    std::string text(int field) const;      // right-trimmed, cp1254
    int64_t number(int field) const;        // non-numeric reads as 0
    double real(int field) const;           // with decimals
    std::string date(int field) const;      // "YYYYMMDD" or "" (empty / impossible)
    bool deleted() const;

    void putRaw(int field, std::string_view bytes);    // padded with blanks / cut to the width
    void putText(int field, std::string_view cp1254);  // padded right
    void putNumber(int field, int64_t value);          // right-aligned; too wide -> '*' fill
    void putReal(int field, double value);
    void putDate(int field, std::string_view yyyymmdd);  // "" -> 8 blanks
    void setDeleted(bool deleted);

    // Appends a blank record and makes it current.
    void appendBlank();
    // Removes every deleted record (crash-safe rewrite of the file).
    void pack();
    // Writes pending changes, the header (count, date) and the indexes.
    void commit();
    // Commits, writes and detaches the indexes and releases the lock; throws
    // what commit() throws. Afterwards the table has no records and is
    // read-only; the destructor does nothing more.
    void close();

    // Replaces all records with the given ones (each exactly recordLength()
    // bytes including the deletion flag), through a new file written beside
    // this one, flushed and renamed over it; the lock is kept throughout.
    // A crash leaves either the old or the new table, never a mix. The
    // header keeps its bytes (fields, byte 29) but for count and date.
    // records may point into this table's own records (recordBytes(1).data()
    // when the records are in the file): no copy of the table is needed.
    // Afterwards the cursor is on the first record and every index is
    // written anew (the same atomic way).
    void rewrite(const char* records, uint32_t count);
    // The same with more records after them (tailCount records at tail, which
    // must not point into this table's map).
    // progress (when given) hears 0..1000: the records written up to 700,
    // the new file in place 800, its indexes written anew 1000.
    void rewrite(const char* records, uint32_t count, const char* tail, uint32_t tailCount,
                 const std::function<void(int permille)>& progress = {});

    // --- indexes kept up to date by this table
    void attachIndex(std::shared_ptr<Index> index);
    void setControllingIndex(std::shared_ptr<Index> index);  // nullptr: record order
    std::shared_ptr<Index> controllingIndex() const;
    void detachIndexes();  // closes all index files

    // For the index code: notified of record changes.
    struct Impl;

private:
    explicit Table(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// Date helpers for "D" fields.
bool isValidDate(std::string_view yyyymmdd);

}  // namespace xbase
