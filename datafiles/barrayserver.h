#pragma once
// In-memory array server: a table over a field definition list and a list
// of rows, with one optional order on the hatch date, a cursor, field access,
// append, delete and pack, and change notices to the windows bound to it.
//
// The order keeps the rows sorted by (key, row number): rows with equal hatch
// dates stay in the sequence they were given in, an appended row takes its
// place by its key at once, and so does a row whose hatch date is written.
// Record numbers are 1-based positions in the given rows; DATA returns the
// rows in that sequence.

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "datafiles/recordarray.h"

namespace brodex {

struct ServerStatus {
    QString caption;
    QString description;
    QString helpContext;
};

class BARRAYSERVER : public QObject {
    Q_OBJECT
public:
    // Change notice codes.
    enum Notice {
        NOTIFYFIELDCHANGE = -1,
        NOTIFYINTENTTOMOVE = 2,
        NOTIFYRECORDCHANGE = 3,
        NOTIFYGOBOTTOM = 4,
        NOTIFYGOTOP = 5,
        NOTIFYDELETE = 6,
        NOTIFYAPPEND = 7,
        NOTIFYFILECHANGE = 10,
    };

    BARRAYSERVER(const FieldDefs& structure, RecordArray rows, QObject* parent = nullptr);

    const std::optional<ServerStatus>& STATUS() const { return m_status; }

    // Only "DToS(<date field>)" is supported; false (and a status) otherwise.
    bool CREATEORDER(const QString& expression);
    bool hasOrder() const { return m_keyField >= 0; }

    // Navigation in the active order (row-number order without one).
    void GOTOP();
    void GOBOTTOM();
    void SKIP(int64_t n = 1);
    bool GOTO(uint32_t recno);
    bool atEof() const { return m_pos >= m_order.size(); }
    bool atBof() const { return m_bof; }
    uint32_t RECNO() const;  // LASTREC + 1 at end of file
    uint32_t LASTREC() const { return m_rows.rowCount(); }

    // Position of the cursor in the order (0-based) and direct access for views.
    size_t position() const { return m_pos; }
    size_t orderSize() const { return m_order.size(); }
    uint32_t recnoAt(size_t orderPos) const { return m_order[orderPos] + 1; }
    size_t positionOf(uint32_t recno) const;  // orderSize() when unknown
    bool goPosition(size_t orderPos);

    int fieldIndex(const QString& name) const;
    QVariant FIELDGET(const QString& name) const;
    QVariant FIELDGET(int field) const;
    std::string_view raw(int field) const;

    // Field writes on the current record: false at end of file or when the
    // value does not fit (numbers wider than the field).
    bool FIELDPUT(int field, const QVariant& value);
    bool FIELDPUT(const QString& name, const QVariant& value) { return FIELDPUT(fieldIndex(name), value); }
    bool putRaw(int field, std::string_view bytes);

    bool APPEND();
    bool DELETE();
    bool DELETED() const;
    bool PACK();
    bool COMMIT() { return true; }  // edits go straight into the rows
    void CLOSE();
    bool isClosed() const { return m_closed; }

    // DATA and CLOSE in one step, without a copy: the rows are handed over.
    RecordArray takeDATA();

    // Makes room for rows records in all, so that appends up to that count
    // allocate nothing (an append to a large table stays as quick as the first).
    void reserve(uint32_t rows);

    // The current rows: appended and edited rows, packed ones gone, in row sequence.
    const RecordArray& DATA() const { return m_rows; }
    const RecordLayout& layout() const { return m_rows.layout(); }

    void suspendNotification() { ++m_suspended; }

signals:
    void notice(int code);

private:
    void emitNotice(int code);
    void rebuildOrder();
    bool less(uint32_t a, uint32_t b) const;
    void placeRow(uint32_t row);  // moves one row to its place in the order
    void invalidatePositions() { m_posOf.clear(); }

    RecordArray m_rows;
    std::vector<uint32_t> m_order;          // 0-based row indexes
    mutable std::vector<uint32_t> m_posOf;  // row -> order position, built on demand
    size_t m_pos = 0;
    bool m_bof = false;
    int m_keyField = -1;
    int m_suspended = 0;
    bool m_closed = false;
    std::optional<ServerStatus> m_status;
};

}  // namespace brodex
