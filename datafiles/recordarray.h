#pragma once
// The working record array: the records of the open data file in memory, one
// row per record, values in the layout's field order.
//
// A row is kept as the record's own fixed-width bytes, exactly as a dBase III
// record stores it (one flag byte, then the fields), so that loading and
// writing back are plain copies and a deep copy of a million rows is one
// memcpy. Typed accessors read and write the values.
//
// A row loaded from a data file also carries where it came from: the source
// (which open data file) and an origin token that the data file maps to the
// record. Rows keep both through copies and removals; rows added later have
// origin 0. Save uses them to keep what the program does not show (fields
// it does not know) with the record each row came from.

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "datafiles/bytebuffer.h"
#include "datafiles/datafilestruct.h"

namespace brodex {

class RecordLayout {
public:
    explicit RecordLayout(const FieldDefs& defs);

    const FieldDefs& defs() const { return m_defs; }
    int fieldCount() const { return int(m_defs.size()); }
    int recordLength() const { return m_recordLength; }
    int offset(int field) const { return m_offsets[size_t(field)]; }
    int width(int field) const { return m_defs[size_t(field)].width; }
    char type(int field) const { return m_defs[size_t(field)].type; }
    int fieldIndex(std::string_view name) const;  // -1 when missing

    // Shared layouts of the two kinds.
    static std::shared_ptr<const RecordLayout> forDefs(const FieldDefs& defs);

private:
    FieldDefs m_defs;
    std::vector<int> m_offsets;
    int m_recordLength = 1;
};

// Value helpers on the bytes of one field.
namespace fieldvalue {
// Right-aligned decimal text; blanks, garbage or an empty field read as 0.
int64_t parseNumber(std::string_view bytes);
// "YYYYMMDD" when the bytes hold a real date, "" otherwise.
std::string_view dateKey(std::string_view bytes);
// dd/mm/yyyy, or "  /  /    " for an empty date.
void formatDate(std::string_view bytes, char out[10]);
}  // namespace fieldvalue

class RecordArray {
public:
    RecordArray() = default;
    explicit RecordArray(std::shared_ptr<const RecordLayout> layout);
    RecordArray(std::shared_ptr<const RecordLayout> layout, const char* records, uint32_t count);

    const RecordLayout& layout() const { return *m_layout; }
    std::shared_ptr<const RecordLayout> layoutPtr() const { return m_layout; }
    bool isNull() const { return !m_layout; }

    uint32_t rowCount() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // Bytes of row i (0-based): flag byte + fields.
    const char* rowData(uint32_t i) const { return m_bytes.data() + size_t(i) * size_t(m_reclen); }
    char* rowData(uint32_t i) { return m_bytes.data() + size_t(i) * size_t(m_reclen); }
    const char* data() const { return m_bytes.data(); }
    std::string_view raw(uint32_t row, int field) const;

    // Appends a blank row (all fields blank) and returns its index.
    uint32_t appendBlank();
    void appendRaw(const char* record);
    // The same for a row loaded from a data file (origin: the file's token).
    void appendRaw(const char* record, uint32_t origin);

    // Adds `rows` rows whose bytes the caller writes next through rowData(),
    // with their origins (empty: none, else one per added row).
    void appendForOverwrite(uint32_t rows, std::vector<uint32_t> origins);

    // Where the rows came from (see above). 0: not from a data file.
    uint64_t source() const { return m_source; }
    void setSource(uint64_t source) { m_source = source; }
    uint32_t origin(uint32_t row) const { return m_origin.empty() ? 0 : m_origin[row]; }
    void removeRows(const std::vector<bool>& remove);  // keeps the order of the others
    void clear();
    void reserve(uint32_t rows);

    // Typed values.
    QString text(uint32_t row, int field) const;  // right-trimmed, cp1254 decoded
    int64_t number(uint32_t row, int field) const;
    QDate date(uint32_t row, int field) const;  // null date when empty
    std::string_view dateKey(uint32_t row, int field) const { return fieldvalue::dateKey(raw(row, field)); }

    void setRaw(uint32_t row, int field, std::string_view bytes);  // padded with blanks / cut
    void setText(uint32_t row, int field, const QString& text);    // cp1254, cut to the width
    // False when the value does not fit in the field's width.
    bool setNumber(uint32_t row, int field, int64_t value);
    void setDate(uint32_t row, int field, const QDate& date);  // null date -> blanks

private:
    std::shared_ptr<const RecordLayout> m_layout;
    int m_reclen = 0;
    uint32_t m_count = 0;
    ByteBuffer m_bytes;
    uint64_t m_source = 0;
    std::vector<uint32_t> m_origin;  // empty (all rows origin 0) or one per row
};

}  // namespace brodex
