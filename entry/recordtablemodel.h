#pragma once
// The records of a data window's array server as a table model: one row per
// record in the server's order, one column per shown field. The server is the
// storage; the model keeps no copy of the records. A row is mapped to its
// record through the server's order (recnoAt), so rowCount() and data() cost
// the same for the first and the millionth row.
//
// The model listens to the server's change notices: moves of the server's
// cursor come out as currentPositionChanged(), appended rows as inserted rows,
// field writes as changed cells, a changed table as a reset. The changes the
// model makes itself (setData, removeCurrentRecord) announce their rows
// exactly, and a written hatch date that moves its record in the order moves
// the row with it.

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

#include "datafiles/dataservers.h"

namespace brodex {

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        int field = -1;       // position in the server's layout
        FieldSpec fieldSpec;  // type, length, decimals, help context
        QString caption;      // column caption
        int widthChars = 10;
    };

    RecordTableModel(BARRAYSERVER* server, std::vector<Column> columns, QObject* parent = nullptr);

    BARRAYSERVER* server() const { return m_server; }
    // Leaves the server (before it is closed): the model becomes empty.
    void detach();

    const Column& column(int c) const { return m_columns[size_t(c)]; }
    int columnOfField(const QString& name) const;  // -1 when not shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Converts the text through the field's type and width and writes it into
    // the row's record; false (and nothing written) when the text is not a
    // value of the field. A value equal to the stored one is not written.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The server's cursor as a row; -1 when there is no current record.
    int currentRow() const;

    // Lets the views grow their per-row bookkeeping now, with room to spare:
    // the first record appended to a large table then costs no more than the
    // next ones. Called once the model is shown.
    void prepareForAppends();

    // Deletes the server's current record and packs the server at once.
    // False when there is no current record.
    bool removeCurrentRecord();

signals:
    void currentPositionChanged(int row);

private:
    void onNotice(int code);
    bool writeField(int row, int field, const std::string& bytes);

    QPointer<BARRAYSERVER> m_server;
    std::vector<Column> m_columns;
    int m_keyField = -1;  // the hatch date: writing it moves the record
    int m_own = 0;        // > 0 while the model changes the server itself
    int m_phantom = 0;    // 1 while prepareForAppends() shows an empty first row
};

}  // namespace brodex
