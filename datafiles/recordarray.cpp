#include "datafiles/recordarray.h"

#include <QStringView>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "xbase/cp1254.h"

namespace brodex {

RecordLayout::RecordLayout(const FieldDefs& defs) : m_defs(defs) {
    int offset = 1;
    for (const auto& f : m_defs) {
        m_offsets.push_back(offset);
        offset += f.width;
    }
    m_recordLength = offset;
}

int RecordLayout::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < m_defs.size(); ++i) {
        if (m_defs[i].name == name) return int(i);
    }
    return -1;
}

std::shared_ptr<const RecordLayout> RecordLayout::forDefs(const FieldDefs& defs) {
    static std::mutex mutex;
    static std::map<const FieldDefs*, std::shared_ptr<const RecordLayout>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[&defs];
    if (!slot) slot = std::make_shared<const RecordLayout>(defs);
    return slot;
}

namespace fieldvalue {

int64_t parseNumber(std::string_view b) {
    size_t i = 0;
    while (i < b.size() && b[i] == ' ') ++i;
    bool negative = false;
    if (i < b.size() && (b[i] == '-' || b[i] == '+')) {
        negative = b[i] == '-';
        ++i;
    }
    int64_t v = 0;
    bool digits = false;
    for (; i < b.size() && b[i] >= '0' && b[i] <= '9'; ++i) {
        if (v > (INT64_MAX - 9) / 10) return 0;
        v = v * 10 + (b[i] - '0');
        digits = true;
    }
    // A fraction is cut off; anything else after the digits makes the value garbage.
    if (i < b.size() && b[i] == '.') {
        ++i;
        while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i;
    }
    while (i < b.size() && b[i] == ' ') ++i;
    if (!digits || i != b.size()) return 0;
    return negative ? -v : v;
}

std::string_view dateKey(std::string_view b) {
    if (b.size() != 8) return {};
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (b[size_t(i)] < '0' || b[size_t(i)] > '9') return {};
        v[i] = b[size_t(i)] - '0';
    }
    const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const int month = v[4] * 10 + v[5];
    const int day = v[6] * 10 + v[7];
    if (!QDate::isValid(year, month, day) || year == 0) return {};
    return b;
}

void formatDate(std::string_view bytes, char out[10]) {
    const std::string_view k = dateKey(bytes);
    if (k.empty()) {
        std::memcpy(out, "  /  /    ", 10);
        return;
    }
    out[0] = k[6];
    out[1] = k[7];
    out[2] = '/';
    out[3] = k[4];
    out[4] = k[5];
    out[5] = '/';
    std::memcpy(out + 6, k.data(), 4);
}

}  // namespace fieldvalue

RecordArray::RecordArray(std::shared_ptr<const RecordLayout> layout)
    : m_layout(std::move(layout)), m_reclen(m_layout->recordLength()) {}

RecordArray::RecordArray(std::shared_ptr<const RecordLayout> layout, const char* records, uint32_t count)
    : RecordArray(std::move(layout)) {
    m_bytes.assign(records, size_t(count) * size_t(m_reclen));
    m_count = count;
}

std::string_view RecordArray::raw(uint32_t row, int field) const {
    return {rowData(row) + m_layout->offset(field), size_t(m_layout->width(field))};
}

uint32_t RecordArray::appendBlank() {
    m_bytes.resize(m_bytes.size() + size_t(m_reclen), ' ');
    if (!m_origin.empty()) m_origin.push_back(0);
    return m_count++;
}

void RecordArray::appendRaw(const char* record) { appendRaw(record, 0); }

void RecordArray::appendRaw(const char* record, uint32_t origin) {
    m_bytes.append(record, size_t(m_reclen));
    if (origin != 0 || !m_origin.empty()) {
        m_origin.resize(m_count, 0);  // the rows before had none
        m_origin.push_back(origin);
    }
    ++m_count;
}

void RecordArray::appendForOverwrite(uint32_t rows, std::vector<uint32_t> origins) {
    m_bytes.growForOverwrite(m_bytes.size() + size_t(rows) * size_t(m_reclen));
    if (!origins.empty() || !m_origin.empty()) {
        m_origin.resize(m_count, 0);
        if (origins.empty()) origins.assign(rows, 0);
        if (m_origin.empty()) {
            m_origin = std::move(origins);
        } else {
            m_origin.insert(m_origin.end(), origins.begin(), origins.end());
        }
    }
    m_count += rows;
}

void RecordArray::removeRows(const std::vector<bool>& remove) {
    uint32_t out = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (i < remove.size() && remove[i]) continue;
        if (out != i) {
            std::memmove(rowData(out), rowData(i), size_t(m_reclen));
            if (!m_origin.empty()) m_origin[out] = m_origin[i];
        }
        ++out;
    }
    m_count = out;
    m_bytes.resize(size_t(out) * size_t(m_reclen));
    if (!m_origin.empty()) m_origin.resize(out);
}

void RecordArray::clear() {
    m_bytes.clear();
    m_origin.clear();
    m_count = 0;
}

void RecordArray::reserve(uint32_t rows) {
    m_bytes.reserve(size_t(rows) * size_t(m_reclen));
    if (!m_origin.empty()) m_origin.reserve(rows);
}

QString RecordArray::text(uint32_t row, int field) const {
    std::string_view b = raw(row, field);
    while (!b.empty() && (b.back() == ' ' || b.back() == '\0')) b.remove_suffix(1);
    return QString::fromStdString(xbase::cp1254::toUtf8(b));
}

int64_t RecordArray::number(uint32_t row, int field) const { return fieldvalue::parseNumber(raw(row, field)); }

QDate RecordArray::date(uint32_t row, int field) const {
    const std::string_view k = dateKey(row, field);
    if (k.empty()) return {};
    return QDate::fromString(QString::fromLatin1(k.data(), 8), QStringLiteral("yyyyMMdd"));
}

void RecordArray::setRaw(uint32_t row, int field, std::string_view bytes) {
    char* p = rowData(row) + m_layout->offset(field);
    const size_t w = size_t(m_layout->width(field));
    const size_t n = std::min(w, bytes.size());
    if (n > 0) std::memcpy(p, bytes.data(), n);  // an empty view may have no data at all
    std::memset(p + n, ' ', w - n);
}

void RecordArray::setText(uint32_t row, int field, const QString& text) {
    setRaw(row, field, xbase::cp1254::fromUtf8(text.toStdString()));
}

bool RecordArray::setNumber(uint32_t row, int field, int64_t value) {
    const std::string digits = std::to_string(value);
    const size_t w = size_t(m_layout->width(field));
    if (digits.size() > w) return false;
    char* p = rowData(row) + m_layout->offset(field);
    std::memset(p, ' ', w - digits.size());
    std::memcpy(p + (w - digits.size()), digits.data(), digits.size());
    return true;
}

void RecordArray::setDate(uint32_t row, int field, const QDate& date) {
    if (!date.isValid()) {
        setRaw(row, field, {});
        return;
    }
    setRaw(row, field, date.toString(QStringLiteral("yyyyMMdd")).toStdString());
}

}  // namespace brodex
