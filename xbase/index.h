#pragma once
// An index file attached to a table: one order over one key expression.
//
// The key expressions the program needs are "DToS(<date field>)" and a plain
// field name; any other expression is refused (Error::Usage). Function and
// field names match without regard to case. DToS() gives the 8 bytes
// YYYYMMDD of a valid date and 8 blanks for an empty or impossible one, so
// empty dates sort first. A plain field gives its bytes as stored. Keys
// compare byte by byte (unsigned), as the other engines' machine order does.
//
// The index keeps the order of the records in memory once it has been read
// (lazily, on first use: opening reads only the headers) and follows every
// change the table reports. The file itself is written in one piece (new
// file, flush, rename) whenever the table commits with changes pending, or on
// rebuild(); so the file on disk is always a complete, well-formed index of
// the table as last committed.
// Equal keys are kept in record-number order. A unique index holds each key
// once, for the first record (in record-number order) that has it.
//
// A stored order that cannot be right for the table (a record number out of
// range or listed twice, too few entries, a damaged page found while
// walking) is not used: the order is then computed from the table and the
// file is written anew at the next commit. The same holds for an index out
// of step with its table: when the stored order is first read, every key in
// the file is compared with the key of the record it names, and the keys
// must be in order; on the first difference the order is computed from the
// table (foundStale() then says so). verify() reports such problems.
//
// create() and open() attach the index to the table and make it the table's
// controlling index. The index must not be used after its table is closed
// (Error::Usage).

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/error.h"

namespace xbase {

class Table;

// Eight key bytes (a DToS date) that are all decimal digits, or all blanks,
// as a number in the same order as the bytes: blanks 0, digits their value
// + 1 (below 2^27). False for any other bytes.
bool decimalKey(const unsigned char* k, uint32_t& v);

class KeyExpr {
public:
    // Parses "DToS(HDATE)" or "LOGON_NAME" against the table's fields.
    static KeyExpr parse(std::string_view expression, const Table& table);
    const std::string& text() const { return m_text; }  // as given
    int keyLength() const { return m_length; }
    int field() const { return m_field; }    // the field the key is made of
    int offset() const { return m_offset; }  // of the field in a record
    bool isDToS() const { return m_dtos; }
    // The key bytes of one record (deletion flag + fields) into out (keyLength bytes).
    void extract(std::string_view record, char* out) const;
    // Whether key (keyLength bytes) is the record's key.
    bool matches(std::string_view record, const char* key) const;

private:
    std::string m_text;
    int m_field = -1;
    int m_offset = 0;
    int m_length = 0;
    bool m_dtos = false;
};

class Index {
public:
    virtual ~Index();

    const std::string& path() const { return m_path; }
    const KeyExpr& expression() const { return m_expr; }
    bool unique() const { return m_unique; }

    // Record numbers in key order; deleted records included. The first call
    // reads the file and checks it against the table; progress (when given)
    // hears 300 when the file is read, then the pass over the table, and
    // 1000 when the order is ready.
    const std::vector<uint32_t>& order(const std::function<void(int permille)>& progress = {});
    // Position in order() of the first key >= key (key padded with blanks to
    // the key length); order().size() when there is none.
    size_t lowerBound(std::string_view key);
    // Record number of the record whose key equals key exactly, 0 when none.
    uint32_t seek(std::string_view key);
    // Position of the record in order(); order().size() when it is not there
    // (a later record with the key of an earlier one, in a unique index).
    size_t positionOf(uint32_t recno);
    // Changes whenever order() is read or computed anew.
    uint64_t orderVersion() const { return m_version; }
    // True when the order stored in the file was read and found out of step
    // with the table (a key that is not its record's key, keys out of order,
    // record numbers that cannot be right, a damaged page): the order in
    // memory was computed from the table instead, and the file is written
    // anew at the next commit (or rebuild()).
    bool foundStale() const { return m_foundStale; }

    // The order as the file stores it, for a caller that reads every record
    // of the table in record order anyway (to load them all in key order):
    // the check that each stored key is its record's is then made on that
    // pass instead of one of its own. Read with readStored(), which has
    // already refused an order that does not list the records, each once,
    // with keys in order; each record goes through fits() on the pass, and
    // settle() ends it.
    class StoredOrder {
    public:
        const std::vector<uint32_t>& order() const { return m_order; }
        // By record number: the record's place in order() + 1, 0 when it
        // is not listed (a unique index).
        const std::vector<uint32_t>& places() const { return m_places; }
        // Whether the key stored for the record is its own.
        bool fits(uint32_t recno, std::string_view record) const;
        // Whether the key stored at the place is the record's.
        bool fitsAt(size_t place, std::string_view record) const {
            const char* key = m_keys.data() + place * m_length;
            const size_t dateEnd = size_t(m_expr->offset()) + 8;
            if (m_expr->isDToS() && record.size() >= dateEnd) {
                // readStored() let through only dates or blanks as stored
                // keys: the same bytes are the same key.
                uint64_t own, stored;
                std::memcpy(&own, record.data() + dateEnd - 8, 8);
                std::memcpy(&stored, key, 8);
                if (own == stored) return true;
            }
            return m_expr->matches(record, key);
        }
        // Brings the key stored for the record into the cache.
        void prefetch(uint32_t recno) const;

    private:
        friend class Index;
        const KeyExpr* m_expr = nullptr;
        size_t m_length = 0;
        std::vector<uint32_t> m_order;
        std::vector<uint32_t> m_places;
        std::vector<char> m_keys;
    };
    // True with the stored order when it is still to be read and may be
    // followed once every key fits (progress hears 300 when the file is read).
    // False when the order is already in memory, or is now, computed from
    // the table because the file could not give a plausible one
    // (foundStale()).
    bool readStored(StoredOrder& stored, const std::function<void(int permille)>& progress = {});
    // Ends the pass: with every key fitting, the stored order becomes the
    // order; otherwise the order is computed from the table and foundStale().
    void settle(StoredOrder&& stored, bool everyKeyFits);

    // Rebuilds from the table and writes the file now; progress (when
    // given) hears 500 when the keys are sorted and 1000 when the file is written.
    void rebuild(const std::function<void(int permille)>& progress = {});
    // Writes the file if the table changed since it was last written (or
    // the file could not give the order). Nothing when the table is read-only.
    void flush();

    // Called by the table.
    void tableChanged();  // any change that may touch keys or record numbers

protected:
    Index(Table& table, std::string path, KeyExpr expr, bool unique);

    // Format-specific: read the order stored in the file (throws Error::Corrupt)
    // with its keys (keyLength bytes each, in the same order), and write a
    // complete file for the given sorted entries.
    struct Entry {
        const char* key;  // keyLength bytes
        uint32_t recno;
    };
    virtual std::vector<uint32_t> readOrder(std::vector<char>& keys) = 0;
    virtual void writeFile(const std::vector<Entry>& sorted) = 0;

    Table& table() { return m_table; }
    // Records of the table's next content still in memory (a rewrite's
    // records before they are in the file): the first headCount from head,
    // the rest from tail, each length bytes.
    struct Records {
        const char* head;
        uint32_t headCount;
        const char* tail;
        uint32_t count;
        size_t length;
        std::string_view operator[](uint32_t recno) const {
            const char* p =
                recno <= headCount ? head + size_t(recno - 1) * length : tail + size_t(recno - 1 - headCount) * length;
            return {p, length};
        }
    };
    // Computes the sorted entries from the table, or from the given records
    // (stable; unique filter). The entries' keys live in keyStore, in their
    // sorted order.
    std::vector<Entry> computeEntries(std::vector<char>& keyStore, const Records* from = nullptr);
    // The key of every record, in record order (keyLength bytes each).
    void extractKeys(std::vector<char>& keyStore, const Records* from = nullptr) const;
    // Compares what a walk of the file found (keys: keyLength bytes each, in
    // walk order) with the table; appends the problems in plain words.
    void checkEntries(const std::vector<char>& keys, const std::vector<uint32_t>& recnos,
                      std::vector<std::string>& problems);
    void checkAttached() const;

private:
    friend class Table;
    // Called by a rewrite of the table while its new file is flushed: the
    // entries of the new records, taken by the next rebuild() instead of
    // reading the file again. dropPrepared() when the rewrite failed.
    void prepareRebuild(const Records& records);
    void dropPrepared();
    void ensureOrder(const std::function<void(int permille)>& progress = {});
    // The places of the stored order's records; false when it does not list
    // the records, each once, with keys in order.
    bool takePlaces(StoredOrder& stored) const;
    void computeOrder();

    Table& m_table;
    std::string m_path;
    KeyExpr m_expr;
    bool m_unique;
    bool m_loaded = false;
    bool m_dirty = false;       // m_order no longer matches the table
    bool m_fileStale = false;   // the file no longer matches the table
    bool m_detached = false;    // the table was closed
    bool m_foundStale = false;  // the stored order did not fit the table
    std::vector<char> m_preparedKeys;
    std::vector<Entry> m_prepared;
    uint32_t m_preparedCount = 0;
    bool m_hasPrepared = false;
    uint64_t m_version = 0;
    std::vector<uint32_t> m_order;
    std::vector<uint32_t> m_positions;  // recno -> position, built on demand
    uint64_t m_positionsVersion = ~uint64_t(0);
};

// FoxPro-family compact compound index (.CDX), 512-byte nodes, one tag.
class CdxIndex final : public Index {
public:
    // Builds over all records of the table and writes path; the index is
    // attached to the table and becomes its controlling index.
    // progress as for rebuild().
    static std::shared_ptr<CdxIndex> create(Table& table, const std::string& path, std::string_view expression,
                                            const std::function<void(int permille)>& progress = {});
    // Opens an existing file, checks its signature and that its key
    // expression is the expected one (Error::Corrupt / Error::Usage otherwise).
    static std::shared_ptr<CdxIndex> open(Table& table, const std::string& path, std::string_view expectedExpression);

    // Full check of the file against the table: every record once, keys in
    // order, keys equal to the records' keys. Returns problems in plain words
    // (empty when sound).
    std::vector<std::string> verify();

protected:
    std::vector<uint32_t> readOrder(std::vector<char>& keys) override;
    void writeFile(const std::vector<Entry>& sorted) override;

private:
    using Index::Index;
};

// Clipper .NTX index, 1024-byte pages.
class NtxIndex final : public Index {
public:
    static std::shared_ptr<NtxIndex> create(Table& table, const std::string& path, std::string_view expression,
                                            bool unique);
    static std::shared_ptr<NtxIndex> open(Table& table, const std::string& path, std::string_view expectedExpression);
    std::vector<std::string> verify();

protected:
    std::vector<uint32_t> readOrder(std::vector<char>& keys) override;
    void writeFile(const std::vector<Entry>& sorted) override;

private:
    using Index::Index;
};

}  // namespace xbase
