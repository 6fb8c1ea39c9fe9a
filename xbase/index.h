#pragma once
// An index file attached to a table: one order over one key expression.
//
// The key expressions the program needs are "DToS(<date field>)" and a plain
// field name; any other expression is refused (Error::Usage).
//
// The index keeps the order of the records in memory once it has been read
// (lazily, on first use) and follows every change the table reports. The
// file itself is written in one piece (new file, flush, rename) whenever the
// table commits with changes pending, or on rebuild(); so the file on disk is
// always a complete, well-formed index of the table as last committed.
// Equal keys are kept in record-number order. A unique index holds each key
// once, for the first record (in record-number order) that has it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/error.h"

namespace xbase {

class Table;

class KeyExpr {
public:
    // Parses "DToS(HDATE)" or "LOGON_NAME" against the table's fields.
    static KeyExpr parse(std::string_view expression, const Table& table);
    const std::string& text() const { return m_text; }  // as given
    int keyLength() const { return m_length; }
    // The key bytes of one record (deletion flag + fields) into out (keyLength bytes).
    void extract(std::string_view record, char* out) const;

private:
    std::string m_text;
    int m_field = -1;
    int m_offset = 0;
    int m_length = 0;
};

class Index {
public:
    virtual ~Index();

    const std::string& path() const { return m_path; }
    const KeyExpr& expression() const { return m_expr; }
    bool unique() const { return m_unique; }

    // Record numbers in key order; deleted records included.
    const std::vector<uint32_t>& order();
    // Position in order() of the first key >= key (key padded with blanks to
    // the key length); order().size() when there is none.
    size_t lowerBound(std::string_view key);
    // Record number of the record whose key equals key exactly, 0 when none.
    uint32_t seek(std::string_view key);

    // Rebuilds from the table and writes the file now.
    void rebuild();
    // Writes the file if the table changed since it was last written.
    void flush();

    // Called by the table.
    void tableChanged();  // any change that may touch keys or record numbers

protected:
    Index(Table& table, std::string path, KeyExpr expr, bool unique);

    // Format-specific: read the order stored in the file (throws Error::Corrupt),
    // and write a complete file for the given sorted entries.
    struct Entry {
        const char* key;  // keyLength bytes
        uint32_t recno;
    };
    virtual std::vector<uint32_t> readOrder() = 0;
    virtual void writeFile(const std::vector<Entry>& sorted) = 0;

    Table& table() { return m_table; }
    // Computes the sorted entries from the table (stable; unique filter).
    std::vector<Entry> computeEntries(std::vector<char>& keyStore);

private:
    void ensureOrder();

    Table& m_table;
    std::string m_path;
    KeyExpr m_expr;
    bool m_unique;
    bool m_loaded = false;
    bool m_dirty = false;
    std::vector<uint32_t> m_order;
};

// FoxPro-family compact compound index (.CDX), 512-byte nodes, one tag.
class CdxIndex final : public Index {
public:
    // Builds over all records of the table and writes path; the index is
    // attached to the table and becomes its controlling index.
    static std::shared_ptr<CdxIndex> create(Table& table, const std::string& path, std::string_view expression);
    // Opens an existing file, checks its signature and that its key
    // expression is the expected one (Error::Corrupt / Error::Usage otherwise).
    static std::shared_ptr<CdxIndex> open(Table& table, const std::string& path, std::string_view expectedExpression);

    // Full check of the file against the table: every record once, keys in
    // order, keys equal to the records' keys. Returns problems in plain words
    // (empty when sound).
    std::vector<std::string> verify();

protected:
    std::vector<uint32_t> readOrder() override;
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
    std::vector<uint32_t> readOrder() override;
    void writeFile(const std::vector<Entry>& sorted) override;

private:
    using Index::Index;
};

}  // namespace xbase
