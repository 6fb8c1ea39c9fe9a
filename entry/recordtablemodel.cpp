/*
 * Shows an array server's records as rows in the server's order, reading each cell through
 * recnoAt() and fieldformat::text() without keeping copies. Edits go from setData() through
 * parse() and sameValue() to writeField(), which moves the server's cursor and writes raw bytes.
 * Writes to the hatch date field remap persistent indexes to the record's new row. m_own counts
 * the model's own changes, so onNotice() ignores the notices these changes raise on the server.
 * Notices from other writers become position changes, inserted rows or resets.
 */
#include "entry/recordtablemodel.h"

#include "entry/fieldformat.h"

namespace brodex {

RecordTableModel::RecordTableModel(BARRAYSERVER* server, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_server(server), m_columns(std::move(columns)) {
    if (m_server) {
        // The field whose writes reorder the records; writeField() compares against it.
        m_keyField = m_server->layout().fieldIndex("HDATE");
        connect(m_server, &BARRAYSERVER::notice, this, &RecordTableModel::onNotice);
    }
}

void RecordTableModel::detach() {
    if (!m_server) return;
    beginResetModel();
    // Drops every connection from the server inside the reset, so the views see an empty model
    // before the pointer is cleared.
    disconnect(m_server, nullptr, this, nullptr);
    m_server = nullptr;
    endResetModel();
}

int RecordTableModel::columnOfField(const QString& name) const {
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].fieldSpec.hyperLabel.name == name) return int(c);
    }
    return -1;
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_server || m_server->isClosed()) return 0;
    // m_phantom adds the empty front row while prepareForAppends() runs.
    return int(m_server->orderSize()) + m_phantom;
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    // While the empty front row is shown, rows are offset by one from the server's order, so no
    // cell returns data.
    if (!index.isValid() || index.row() >= rowCount() || m_phantom) return {};
    const Column& c = m_columns[size_t(index.column())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            // recnoAt() gives a 1-based record number and DATA() rows are 0-based: record 5 is
            // read from row 4.
            const uint32_t row = m_server->recnoAt(size_t(index.row())) - 1;
            return fieldformat::text(c.fieldSpec.type, m_server->DATA().raw(row, c.field));
        }
        case Qt::TextAlignmentRole:
            if (c.fieldSpec.type == 'N') return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || size_t(section) >= m_columns.size()) return {};
    return m_columns[size_t(section)].caption;
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || m_phantom) return false;
    const Column& c = m_columns[size_t(index.column())];
    // The width comes from the server's layout, not from the column's fieldSpec.
    const int width = m_server->layout().width(c.field);
    const auto bytes = fieldformat::parse(c.fieldSpec.type, width, value.toString());
    if (!bytes) return false;
    const uint32_t row = m_server->recnoAt(size_t(index.row())) - 1;
    // An equal value reports success without writing, so no notice and no position change follow.
    if (fieldformat::sameValue(c.fieldSpec.type, m_server->DATA().raw(row, c.field), *bytes)) return true;
    return writeField(index.row(), c.field, *bytes);
}

bool RecordTableModel::writeField(int row, int field, const std::string& bytes) {
    // Raised before the cursor moves, so the notices from goPosition() and putRaw() are ignored by
    // onNotice().
    ++m_own;
    m_server->goPosition(size_t(row));
    bool ok;
    if (field != m_keyField) {
        ok = m_server->putRaw(field, bytes);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    } else {
        // The record takes its place in the hatch-date order at once; the
        // rows between its old and new place shift by one.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Taken before the write, while the rows still hold their old order.
        const QModelIndexList before = persistentIndexList();
        ok = m_server->putRaw(field, bytes);
        const int to = int(m_server->position());
        QModelIndexList after;
        after.reserve(before.size());
        // If row 2 moves to 5, rows 3 to 5 become 2 to 4; if row 5 moves to 1, rows 1 to 4 become
        // 2 to 5.
        for (const QModelIndex& i : before) {
            int r = i.row();
            if (r == row)
                r = to;
            else if (row < to && r > row && r <= to)
                --r;
            else if (to < row && r >= to && r < row)
                ++r;
            after.append(index(r, i.column()));
        }
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    --m_own;
    // Sent after m_own is lowered; the current row follows the record to its new place.
    emit currentPositionChanged(currentRow());
    return ok;
}

void RecordTableModel::prepareForAppends() {
    // An empty table needs no room made.
    if (rowCount() == 0) return;
    // One empty row in front, taken away at once: the views make room at
    // their front, where an appended record with its empty hatch date lands.
    beginInsertRows({}, 0, 0);
    m_phantom = 1;
    endInsertRows();
    beginRemoveRows({}, 0, 0);
    m_phantom = 0;
    endRemoveRows();
}

int RecordTableModel::currentRow() const {
    if (!m_server || m_server->isClosed() || m_server->atEof()) return -1;
    return int(m_server->position());
}

bool RecordTableModel::removeCurrentRecord() {
    const int row = currentRow();
    if (row < 0) return false;
    ++m_own;
    m_server->DELETE();
    // Rows are removed only when the mark took.
    if (m_server->DELETED()) {
        // PACK removes every marked record; the rows of a working record array
        // carry no marks, so this is the one row unless a caller marked others.
        const RecordArray& rows = m_server->DATA();
        uint32_t marked = 0;
        // Counts rows whose first byte is the deletion mark '*', stopping at two.
        for (uint32_t i = 0; i < rows.rowCount() && marked < 2; ++i) marked += rows.rowData(i)[0] == '*';
        // A single mark removes exactly this row. With more marks PACK drops rows whose places the
        // model does not track, so the model resets.
        if (marked == 1) {
            beginRemoveRows({}, row, row);
            m_server->PACK();
            endRemoveRows();
        } else {
            beginResetModel();
            m_server->PACK();
            endResetModel();
        }
    }
    --m_own;
    emit currentPositionChanged(currentRow());
    return true;
}

void RecordTableModel::onNotice(int code) {
    // Ignores notices during the model's own changes and after detach().
    if (m_own > 0 || !m_server) return;
    switch (code) {
        case BARRAYSERVER::NOTIFYRECORDCHANGE:
        case BARRAYSERVER::NOTIFYGOTOP:
        case BARRAYSERVER::NOTIFYGOBOTTOM:
            emit currentPositionChanged(currentRow());
            break;
        case BARRAYSERVER::NOTIFYAPPEND: {
            // The server has added the row already; it sits at the cursor.
            const int row = int(m_server->position());
            // Nothing sits between begin and end, because the server already holds the row.
            beginInsertRows({}, row, row);
            endInsertRows();
            emit currentPositionChanged(row);
            break;
        }
        case BARRAYSERVER::NOTIFYFIELDCHANGE:
        case BARRAYSERVER::NOTIFYFILECHANGE:
            // Written past the model: the order may have changed anywhere.
            beginResetModel();
            endResetModel();
            emit currentPositionChanged(currentRow());
            break;
        default:
            break;
    }
}

}  // namespace brodex
