/*
 * Keeps a table of rows in memory and walks it through m_order, a vector of row indexes sorted by
 * one date field's raw bytes and then by row index, or kept in row order when no order is set. The
 * cursor m_pos is a position in m_order, and m_order.size() stands for end of file. m_posOf maps
 * each row back to its position; every change to the order clears it, and positionOf rebuilds it
 * when it is next needed. Key writes, appends and packs keep m_order sorted without a full
 * re-sort, and moves and edits send notices unless notification is suspended.
 */
#include "datafiles/barrayserver.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "datafiles/filetexts.h"
#include "xbase/bigmemory.h"
#include "xbase/cp1254.h"
#include "xbase/index.h"

namespace brodex {

// Rows whose field count differs from structure are kept but leave an error status; no key field
// is set yet, so the order starts as row order.
BARRAYSERVER::BARRAYSERVER(const FieldDefs& structure, RecordArray rows, QObject* parent)
    : QObject(parent), m_rows(std::move(rows)) {
    if (m_rows.isNull()) m_rows = RecordArray(RecordLayout::forDefs(structure));
    if (m_rows.layout().defs().size() != structure.size()) {
        m_status = ServerStatus{QString::fromUtf8(filetext::kCaptionError), QString::fromUtf8(filetext::kRowsDoNotFit),
                                QStringLiteral("BARRAYSERVER")};
    }
    rebuildOrder();
    m_pos = 0;
}

bool BARRAYSERVER::CREATEORDER(const QString& expression) {
    // Accepts DTOS with one word argument in any case and spacing, e.g. "dtos( hdate )", since
    // fieldIndex uppercases the name. On failure the previous order and cursor stay as they were.
    static const QRegularExpression re(QStringLiteral("^\\s*DTOS\\s*\\(\\s*(\\w+)\\s*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto match = re.match(expression);
    const int field = match.hasMatch() ? fieldIndex(match.captured(1)) : -1;
    if (field < 0 || m_rows.layout().type(field) != 'D') {
        m_status = ServerStatus{QString::fromUtf8(filetext::kCaptionError),
                                QString::fromUtf8(filetext::kBadOrder) + expression, QStringLiteral("CREATEORDER")};
        return false;
    }
    m_keyField = field;
    rebuildOrder();
    GOTOP();
    return true;
}

bool BARRAYSERVER::less(uint32_t a, uint32_t b) const {
    const int off = m_rows.layout().offset(m_keyField);
    // Compares the 8 raw date bytes, so YYYYMMDD text sorts by date and dates stored as spaces
    // sort before any digit; equal keys fall back to row index, which makes the order total.
    const int c = std::memcmp(m_rows.rowData(a) + off, m_rows.rowData(b) + off, 8);
    return c < 0 || (c == 0 && a < b);
}

void BARRAYSERVER::rebuildOrder() {
    const uint32_t n = m_rows.rowCount();
    xbase::resizeLarge(m_order, n);
    for (uint32_t i = 0; i < n; ++i) m_order[i] = i;
    if (m_keyField >= 0) {
        const int off = m_rows.layout().offset(m_keyField);
        std::vector<uint32_t> keys;
        xbase::resizeLarge(keys, n);
        bool compact = true;
        bool inOrder = true;
        // Stops at the first row whose bytes decimalKey refuses; inOrder records whether the keys
        // never decrease.
        for (uint32_t i = 0; i < n && compact; ++i) {
            compact = xbase::decimalKey(reinterpret_cast<const unsigned char*>(m_rows.rowData(i) + off), keys[i]);
            inOrder = inOrder && (i == 0 || keys[i - 1] <= keys[i]);
        }
        if (compact && inOrder) {
            // Rows already in key order (a working array is loaded in hatch-date
            // order): the stable order is the rows' own.
        } else if (compact) {
            // Keys below 2^27 beside their row numbers in one word each, then
            // stable counting passes of 11 bits over the spread of the keys
            // (two for a few decades of dates), so rows with equal dates keep
            // their row order. Every pass reads and writes in sequence.
            uint32_t lo = UINT32_MAX, hi = 0;
            for (uint32_t k : keys) {
                lo = std::min(lo, k);
                hi = std::max(hi, k);
            }
            std::vector<uint64_t> items, spare;
            xbase::resizeLarge(items, n);
            xbase::resizeLarge(spare, n);
            // The row index in the low 32 bits is carried along but never sorted on. Items start
            // in row order, so each stable pass keeps equal keys in that order. Freeing keys
            // before the passes lowers peak memory.
            for (uint32_t i = 0; i < n; ++i) items[i] = uint64_t(keys[i] - lo) << 32 | i;
            std::vector<uint32_t>().swap(keys);
            constexpr int kBits = 11;
            constexpr uint32_t kMask = (1u << kBits) - 1;
            // A pass runs only while the spread has bits at or above its digit. Example: dates
            // 19950101 to 20241231 spread 291130; shifted right by 11 that is 142, so a second
            // pass runs, and by 22 it is 0, so there are two passes. With 0 or 1 row no pass runs.
            for (int shift = 32; n > 1 && shift < 64 && (uint64_t(hi - lo) << 32 >> shift) != 0; shift += kBits) {
                // Counts go one slot up, so the running sum turns them into each digit's first
                // output position.
                std::vector<uint32_t> start(kMask + 2, 0);
                for (uint64_t it : items) ++start[((it >> shift) & kMask) + 1];
                for (uint32_t d = 0; d <= kMask; ++d) start[d + 1] += start[d];
                for (uint64_t it : items) spare[start[(it >> shift) & kMask]++] = it;
                items.swap(spare);
            }
            for (uint32_t i = 0; i < n; ++i) m_order[i] = uint32_t(items[i]);
        } else {
            // Other bytes in a date: compare the 8 bytes as one big-endian number.
            std::vector<std::pair<uint64_t, uint32_t>> wide(n);
            for (uint32_t i = 0; i < n; ++i) {
                uint64_t k = 0;
                const auto* p = reinterpret_cast<const unsigned char*>(m_rows.rowData(i) + off);
                for (int j = 0; j < 8; ++j) k = (k << 8) | p[j];
                wide[i] = {k, i};
            }
            std::sort(wide.begin(), wide.end());
            for (uint32_t i = 0; i < n; ++i) m_order[i] = wide[i].second;
        }
    }
    invalidatePositions();
}

void BARRAYSERVER::placeRow(uint32_t row) {
    if (m_keyField < 0) return;
    // A linear search plus two vector shifts, so each call costs time in proportion to the row
    // count. The rest of the order stays sorted, which lets lower_bound place the row by its new
    // key.
    auto it = std::find(m_order.begin(), m_order.end(), row);
    if (it == m_order.end()) return;
    m_order.erase(it);
    auto pos =
        std::lower_bound(m_order.begin(), m_order.end(), row, [this](uint32_t a, uint32_t b) { return less(a, b); });
    m_order.insert(pos, row);
    invalidatePositions();
}

size_t BARRAYSERVER::positionOf(uint32_t recno) const {
    // Record numbers are 1-based; 0 or past LASTREC means unknown. A cleared map no longer matches
    // a nonempty order and is rebuilt in full. Example: order {2,0,1} gives map {1,2,0}, so record
    // 1 is at position 1.
    if (recno == 0 || recno > m_rows.rowCount()) return m_order.size();
    if (m_posOf.size() != m_order.size()) {
        m_posOf.assign(m_order.size(), 0);
        for (size_t i = 0; i < m_order.size(); ++i) m_posOf[m_order[i]] = uint32_t(i);
    }
    return m_posOf[recno - 1];
}

void BARRAYSERVER::emitNotice(int code) {
    if (m_suspended == 0) emit notice(code);
}

void BARRAYSERVER::GOTOP() {
    emitNotice(NOTIFYINTENTTOMOVE);
    m_pos = 0;
    // An empty order leaves the cursor at end of file and at the beginning at the same time.
    m_bof = m_order.empty();
    emitNotice(NOTIFYGOTOP);
}

void BARRAYSERVER::GOBOTTOM() {
    emitNotice(NOTIFYINTENTTOMOVE);
    m_pos = m_order.empty() ? 0 : m_order.size() - 1;
    m_bof = m_order.empty();
    emitNotice(NOTIFYGOBOTTOM);
}

void BARRAYSERVER::SKIP(int64_t n) {
    emitNotice(NOTIFYINTENTTOMOVE);
    const int64_t size = int64_t(m_order.size());
    int64_t p = int64_t(m_pos) + n;
    m_bof = false;
    // Clamps to [0, size]: stepping before the first record stops on it with atBof set, and
    // stepping past the last lands on end of file. Example: from position 1, SKIP(-3) gives 0 and
    // atBof.
    if (p < 0) {
        p = 0;
        m_bof = true;
    }
    if (p > size) p = size;
    m_pos = size_t(p);
    emitNotice(NOTIFYRECORDCHANGE);
}

bool BARRAYSERVER::GOTO(uint32_t recno) {
    const size_t p = positionOf(recno);
    // An unknown record number moves nothing and sends no notice.
    if (p >= m_order.size()) return false;
    emitNotice(NOTIFYINTENTTOMOVE);
    m_pos = p;
    m_bof = false;
    emitNotice(NOTIFYRECORDCHANGE);
    return true;
}

bool BARRAYSERVER::goPosition(size_t orderPos) {
    if (orderPos >= m_order.size()) return false;
    if (orderPos == m_pos) return true;
    emitNotice(NOTIFYINTENTTOMOVE);
    m_pos = orderPos;
    m_bof = false;
    emitNotice(NOTIFYRECORDCHANGE);
    return true;
}

uint32_t BARRAYSERVER::RECNO() const { return atEof() ? m_rows.rowCount() + 1 : m_order[m_pos] + 1; }

int BARRAYSERVER::fieldIndex(const QString& name) const {
    return m_rows.layout().fieldIndex(name.toUpper().toStdString());
}

std::string_view BARRAYSERVER::raw(int field) const {
    if (atEof() || field < 0 || field >= m_rows.layout().fieldCount()) return {};
    return m_rows.raw(m_order[m_pos], field);
}

QVariant BARRAYSERVER::FIELDGET(const QString& name) const { return FIELDGET(fieldIndex(name)); }

QVariant BARRAYSERVER::FIELDGET(int field) const {
    if (field < 0 || field >= m_rows.layout().fieldCount()) return {};
    const RecordLayout& l = m_rows.layout();
    if (atEof()) {
        // The phantom record at end of file: blank values of the right type.
        switch (l.type(field)) {
            case 'N':
                return QVariant::fromValue<qlonglong>(0);
            case 'D':
                return QDate();
            default:
                return QString();
        }
    }
    const uint32_t row = m_order[m_pos];
    switch (l.type(field)) {
        case 'N':
            return QVariant::fromValue<qlonglong>(m_rows.number(row, field));
        case 'D':
            return m_rows.date(row, field);
        default:
            return m_rows.text(row, field);
    }
}

bool BARRAYSERVER::putRaw(int field, std::string_view bytes) {
    if (atEof() || field < 0 || field >= m_rows.layout().fieldCount()) return false;
    const uint32_t row = m_order[m_pos];
    m_rows.setRaw(row, field, bytes);
    if (field == m_keyField) {
        placeRow(row);
        // The row may have moved, so the cursor follows it; row + 1 is the 1-based record number
        // that positionOf takes.
        m_pos = positionOf(row + 1);
    }
    emitNotice(NOTIFYFIELDCHANGE);
    return true;
}

bool BARRAYSERVER::FIELDPUT(int field, const QVariant& value) {
    if (atEof() || field < 0 || field >= m_rows.layout().fieldCount()) return false;
    const RecordLayout& l = m_rows.layout();
    // A one-row scratch array with the same layout formats the value into raw bytes. The real row
    // is written only through putRaw, so a rejected value leaves it untouched and a key write is
    // re-placed there.
    RecordArray probe(m_rows.layoutPtr());
    probe.appendBlank();
    switch (l.type(field)) {
        case 'N':
            // Null or blank text clears a number field. Non-integer text, or a number too wide for
            // the field, returns false.
            if (value.isNull() || value.toString().trimmed().isEmpty()) {
                probe.setRaw(0, field, {});
            } else {
                bool ok = false;
                const qlonglong v = value.toLongLong(&ok);
                if (!ok || !probe.setNumber(0, field, v)) return false;
            }
            break;
        case 'D':
            probe.setDate(0, field, value.toDate());
            break;
        default:
            probe.setText(0, field, value.toString());
            break;
    }
    return putRaw(field, probe.raw(0, field));
}

bool BARRAYSERVER::APPEND() {
    if (m_closed) return false;
    emitNotice(NOTIFYINTENTTOMOVE);
    const uint32_t row = m_rows.appendBlank();
    size_t at = m_order.size();
    if (m_keyField >= 0)
        at = size_t(std::lower_bound(m_order.begin(), m_order.end(), row,
                                     [this](uint32_t a, uint32_t b) { return less(a, b); }) -
                    m_order.begin());
    m_order.insert(m_order.begin() + std::ptrdiff_t(at), row);
    // The position map is made again only when a position is asked for: an
    // append knows its own.
    invalidatePositions();
    m_pos = at;
    m_bof = false;
    emitNotice(NOTIFYAPPEND);
    return true;
}

bool BARRAYSERVER::DELETE() {
    if (atEof()) return false;
    // Byte 0 of a row is its deletion flag; the row stays in the order and in the data until PACK.
    m_rows.rowData(m_order[m_pos])[0] = '*';
    emitNotice(NOTIFYDELETE);
    return true;
}

bool BARRAYSERVER::DELETED() const { return !atEof() && m_rows.rowData(m_order[m_pos])[0] == '*'; }

bool BARRAYSERVER::PACK() {
    const uint32_t n = m_rows.rowCount();
    std::vector<bool> remove(n, false);
    bool any = false;
    for (uint32_t i = 0; i < n; ++i) {
        if (m_rows.rowData(i)[0] == '*') remove[i] = any = true;
    }
    if (any) {
        // Keep the cursor on the same record, or on the next one in the order.
        size_t keepPos = m_pos;
        uint32_t keepRow = UINT32_MAX;
        // Finds the first surviving row at or after the cursor; if there is none, the cursor ends
        // at end of file.
        while (keepPos < m_order.size()) {
            if (!remove[m_order[keepPos]]) {
                keepRow = m_order[keepPos];
                break;
            }
            ++keepPos;
        }
        std::vector<uint32_t> newIndex(n, UINT32_MAX);
        uint32_t next = 0;
        // Maps each old row to a new index, counting only survivors: rows 0 to 4 with 1 and 3
        // deleted map to 0, -, 1, -, 2. Mapping m_order through this keeps it sorted, so no
        // re-sort is needed.
        for (uint32_t i = 0; i < n; ++i) {
            if (!remove[i]) newIndex[i] = next++;
        }
        m_rows.removeRows(remove);
        std::vector<uint32_t> order;
        order.reserve(next);
        for (uint32_t r : m_order) {
            if (newIndex[r] != UINT32_MAX) order.push_back(newIndex[r]);
        }
        m_order.swap(order);
        invalidatePositions();
        m_pos = keepRow == UINT32_MAX ? m_order.size() : positionOf(newIndex[keepRow] + 1);
    }
    // Sent even when nothing was deleted.
    emitNotice(NOTIFYFILECHANGE);
    return true;
}

RecordArray BARRAYSERVER::takeDATA() {
    RecordArray rows = std::move(m_rows);
    // An empty array of the same layout stays behind, so layout() still works after the rows are
    // handed over.
    m_rows = RecordArray(rows.layoutPtr());
    CLOSE();
    return rows;
}

void BARRAYSERVER::reserve(uint32_t rows) {
    m_rows.reserve(rows);
    m_order.reserve(rows);
    m_posOf.reserve(rows);
    positionOf(1);  // builds the position map now rather than at the first append
}

void BARRAYSERVER::CLOSE() {
    // APPEND refuses once this is set; the cursor at 0 on an empty order is end of file.
    m_closed = true;
    m_order.clear();
    m_rows.clear();
    invalidatePositions();
    m_pos = 0;
}

}  // namespace brodex
