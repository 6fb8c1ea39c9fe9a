#include "datafiles/datafile.h"

#include <QFile>
#include <cstring>

#include "app/prompt.h"
#include "xbase/index.h"
#include "xbase/table.h"

namespace brodex {

namespace {

std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool createTable(const QString& path, const FieldDefs& defs, QObject* owner) {
    if (QFile::exists(path) &&
        !askYesNo(QStringLiteral("Uyarı..."), QStringLiteral("Dosya mevcut. Tekrar oluşturulsun mu?"),
                  PromptBox::Icon::Question, owner)) {
        return false;
    }
    try {
        xbase::Table::create(local(path), defs);
        return true;
    } catch (const xbase::Error&) {
        showBox(QStringLiteral("Hata..."), QStringLiteral("Dosya oluşturma sırasında hata..."), PromptBox::Icon::Stop,
                PromptBox::Buttons::Ok, owner);
        return false;
    }
}

}  // namespace

bool CFILECREATE(const QString& path, QObject* owner) { return createTable(path, COMDATAFILESTRUCT(), owner); }

bool AFILECREATE(const QString& path, QObject* owner) { return createTable(path, ANALDATAFILESTRUCT(), owner); }

bool tableMatchesLayout(const xbase::Table& table, const FieldDefs& defs, QString* problem) {
    for (const auto& def : defs) {
        const int i = table.fieldIndex(def.name);
        const QString name = QString::fromStdString(def.name);
        if (i < 0) {
            if (problem) *problem = QStringLiteral("%1 alanı yok").arg(name);
            return false;
        }
        const auto& f = table.fields()[size_t(i)].def;
        if (f.type != def.type || f.width != def.width) {
            if (problem) *problem = QStringLiteral("%1 alanının tipi ya da genişliği farklı").arg(name);
            return false;
        }
    }
    return true;
}

std::unique_ptr<DataFile> DataFile::open(const QString& path) {
    auto f = openTable(path);
    f->openOrCreateIndex();
    return f;
}

std::unique_ptr<DataFile> DataFile::openTable(const QString& path, bool readOnly) {
    std::unique_ptr<DataFile> f(new DataFile);
    f->m_path = path;
    f->m_kind = fileKindOf(path);
    f->m_table = xbase::Table::open(local(path), readOnly ? xbase::Table::Mode::ReadOnly : xbase::Table::Mode::Exclusive);
    QString problem;
    if (!tableMatchesLayout(*f->m_table, structForKind(f->m_kind), &problem)) {
        throw xbase::Error(xbase::Error::Kind::Corrupt, local(path),
                           QStringLiteral("Bu tablo %1 veri dosyası değil: %2")
                               .arg(f->m_kind, problem)
                               .toStdString());
    }
    return f;
}

void DataFile::openOrCreateIndex() {
    DataFile* f = this;
    const std::string indexPath = local(indexPathFor(m_path));
    if (!QFile::exists(indexPathFor(m_path))) {
        f->m_index = xbase::CdxIndex::create(*f->m_table, indexPath, kHatchDateKey);
        f->m_indexState = IndexState::Created;
    } else {
        try {
            f->m_index = xbase::CdxIndex::open(*f->m_table, indexPath, kHatchDateKey);
        } catch (const xbase::Error& e) {
            if (e.kind() != xbase::Error::Kind::Corrupt && e.kind() != xbase::Error::Kind::Usage) throw;
            // An index we cannot trust is rebuilt, never followed.
            f->m_index = xbase::CdxIndex::create(*f->m_table, indexPath, kHatchDateKey);
            f->m_indexState = IndexState::Rebuilt;
            return;
        }
        // The order is read now, each key checked against its record, so that
        // an index out of step is never followed.
        f->m_index->order();
        if (f->m_index->foundStale()) {
            if (!f->m_table->readOnly()) f->m_index->rebuild();
            f->m_indexState = IndexState::Stale;
        }
    }
}

DataFile::~DataFile() {
    if (m_table) {
        try {
            m_table->commit();
        } catch (const xbase::Error&) {
        }
    }
}

uint32_t DataFile::recordCount() const { return m_table->recordCount(); }

RecordArray DataFile::AKTPRODIZOLUSTUR() const { return m_index ? loadRows(m_index->order()) : physicalRows(); }

RecordArray DataFile::physicalRows() const {
    std::vector<uint32_t> order(m_table->recordCount());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i + 1;
    return loadRows(order);
}

RecordArray DataFile::loadRows(const std::vector<uint32_t>& order) const {
    const FieldDefs& defs = structForKind(m_kind);
    auto layout = RecordLayout::forDefs(defs);
    RecordArray rows(layout);
    rows.reserve(uint32_t(order.size()));
    // The table may hold its fields in another order or with extra fields:
    // copy by name unless the layout is the same byte for byte.
    bool same = m_table->recordLength() == layout->recordLength();
    std::vector<std::pair<int, int>> map;  // (table offset, layout field)
    for (int i = 0; i < layout->fieldCount(); ++i) {
        const int t = m_table->fieldIndex(defs[size_t(i)].name);
        const int off = m_table->fields()[size_t(t)].offset;
        if (off != layout->offset(i)) same = false;
        map.emplace_back(off, i);
    }
    const uint32_t count = m_table->recordCount();
    for (uint32_t recno : order) {
        if (recno == 0 || recno > count) continue;
        const std::string_view rec = m_table->recordBytes(recno);
        if (rec.empty() || rec[0] == '*') continue;
        if (same) {
            rows.appendRaw(rec.data());
        } else {
            const uint32_t r = rows.appendBlank();
            for (const auto& [off, field] : map) rows.setRaw(r, field, rec.substr(size_t(off), size_t(layout->width(field))));
        }
    }
    for (uint32_t r = 0; r < rows.rowCount(); ++r) rows.rowData(r)[0] = ' ';
    return rows;
}

void DataFile::PROBDBFUPDATE(const RecordArray& rows) {
    const auto& layout = rows.layout();
    if (m_table->recordLength() == layout.recordLength()) {
        bool same = true;
        for (int i = 0; i < layout.fieldCount() && same; ++i) {
            same = m_table->fields()[size_t(i)].def.name == layout.defs()[size_t(i)].name;
        }
        if (same) {
            // Every record is written live: the flag byte of each row must be a blank.
            bool live = true;
            for (uint32_t r = 0; r < rows.rowCount() && live; ++r) live = rows.rowData(r)[0] == ' ';
            if (live) {
                m_table->rewrite(rows.data(), rows.rowCount());
            } else {
                const size_t len = size_t(layout.recordLength());
                std::vector<char> bytes(rows.data(), rows.data() + size_t(rows.rowCount()) * len);
                for (uint32_t r = 0; r < rows.rowCount(); ++r) bytes[size_t(r) * len] = ' ';
                m_table->rewrite(bytes.data(), rows.rowCount());
            }
            m_table->commit();
            return;
        }
    }
    // A table with another field order: map by name into its own record layout.
    const int reclen = m_table->recordLength();
    std::vector<char> bytes(size_t(rows.rowCount()) * size_t(reclen), ' ');
    for (uint32_t r = 0; r < rows.rowCount(); ++r) {
        char* out = bytes.data() + size_t(r) * size_t(reclen);
        for (int i = 0; i < layout.fieldCount(); ++i) {
            const int t = m_table->fieldIndex(layout.defs()[size_t(i)].name);
            const auto& info = m_table->fields()[size_t(t)];
            const std::string_view v = rows.raw(r, i);
            std::memcpy(out + info.offset, v.data(), std::min(v.size(), size_t(info.def.width)));
        }
    }
    m_table->rewrite(bytes.data(), rows.rowCount());
    m_table->commit();
}

void DataFile::reindex() {
    if (m_index) {
        m_index->rebuild();
    } else {
        openOrCreateIndex();
    }
}

void DataFile::commit() { m_table->commit(); }

}  // namespace brodex
