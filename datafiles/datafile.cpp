#include "datafiles/datafile.h"

#include <QFile>
#include <atomic>
#include <cstring>

#include "base/prompt.h"
#include "datafiles/filetexts.h"
#include "xbase/bigmemory.h"
#include "xbase/index.h"
#include "xbase/streamedfile.h"
#include "xbase/table.h"

namespace brodex {

namespace {

std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

uint64_t newSource() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

bool createTable(const QString& path, const FieldDefs& defs, QObject* owner) {
    if (QFile::exists(path) &&
        !askYesNo(QString::fromUtf8(filetext::kCaptionWarning), QString::fromUtf8(filetext::kFileExistsRecreate),
                  PromptBox::Icon::Question, owner)) {
        return false;
    }
    try {
        xbase::Table::create(local(path), defs);
        return true;
    } catch (const xbase::Error&) {
        showBox(QString::fromUtf8(filetext::kCaptionError), QString::fromUtf8(filetext::kCreateError),
                PromptBox::Icon::Stop, PromptBox::Buttons::Ok, owner);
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
            if (problem) *problem = QString::fromUtf8(filetext::kFieldMissing).arg(name);
            return false;
        }
        const auto& f = table.fields()[size_t(i)].def;
        if (f.type != def.type || f.width != def.width) {
            if (problem) *problem = QString::fromUtf8(filetext::kFieldDiffers).arg(name);
            return false;
        }
    }
    return true;
}

std::unique_ptr<DataFile> DataFile::open(const QString& path, IndexCheck check) {
    auto f = openTable(path);
    f->openOrCreateIndex({}, check);
    return f;
}

std::unique_ptr<DataFile> DataFile::openTable(const QString& path, bool readOnly) {
    std::unique_ptr<DataFile> f(new DataFile);
    f->m_path = path;
    f->m_source = newSource();
    f->m_kind = fileKindOf(path);
    f->m_table =
        xbase::Table::open(local(path), readOnly ? xbase::Table::Mode::ReadOnly : xbase::Table::Mode::Exclusive);
    QString problem;
    if (!tableMatchesLayout(*f->m_table, structForKind(f->m_kind), &problem)) {
        throw xbase::Error(xbase::Error::Kind::Corrupt, local(path),
                           QString::fromUtf8(filetext::kNotDataFileOfKind).arg(f->m_kind, problem).toStdString());
    }
    // As the table and its index do, its report takes away what a crash while
    // it was written left beside it.
    if (!readOnly) xbase::StreamedFile::removeLeftovers(local(reportPathFor(path, f->m_kind)));
    return f;
}

void DataFile::openOrCreateIndex(const Progress& progress, IndexCheck check) {
    const std::string indexPath = local(indexPathFor(m_path));
    m_indexUnchecked = false;
    if (!QFile::exists(indexPathFor(m_path))) {
        m_index = xbase::CdxIndex::create(*m_table, indexPath, kHatchDateKey, progress);
        m_indexState = IndexState::Created;
        return;
    }
    try {
        m_index = xbase::CdxIndex::open(*m_table, indexPath, kHatchDateKey);
    } catch (const xbase::Error& e) {
        if (e.kind() != xbase::Error::Kind::Corrupt && e.kind() != xbase::Error::Kind::Usage) throw;
        // An index we cannot trust is rebuilt, never followed.
        m_index = xbase::CdxIndex::create(*m_table, indexPath, kHatchDateKey, progress);
        m_indexState = IndexState::Rebuilt;
        return;
    }
    m_indexState = IndexState::Opened;
    if (check == IndexCheck::WithFirstLoad) {
        m_indexUnchecked = true;
        return;
    }
    // The order is read now, each key checked against its record, so that
    // an index out of step is never followed.
    m_index->order(progressPart(progress, 0, 500));
    if (m_index->foundStale())
        rebuildStaleIndex(progressPart(progress, 500, 1000));
    else if (progress)
        progress(1000);
}

void DataFile::rebuildStaleIndex(const Progress& progress) {
    m_indexState = IndexState::Stale;
    if (m_table->readOnly()) return;
    try {
        m_index->rebuild(progress);
    } catch (const xbase::Error& e) {
        // The order in memory is the table's own; the file is tried again at
        // the next commit. Only a file we may not replace (read-only folder,
        // another user's file) ends up here.
        if (e.kind() != xbase::Error::Kind::Io) throw;
    }
}

void DataFile::checkIndexNow() {
    if (!m_indexUnchecked) return;
    m_indexUnchecked = false;
    m_index->order();
    if (m_index->foundStale()) rebuildStaleIndex({});
}

DataFile::IndexState DataFile::indexState() {
    checkIndexNow();
    return m_indexState;
}

xbase::CdxIndex& DataFile::index() {
    checkIndexNow();
    return *m_index;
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

RecordArray DataFile::AKTPRODIZOLUSTUR(const Progress& progress) {
    if (!m_index) return physicalRows(progress);
    if (m_indexUnchecked) {
        m_indexUnchecked = false;
        xbase::Index::StoredOrder stored;
        int heard = 0;  // the bar never goes back, even when the load starts again
        const Progress listen = [&](int permille) {
            heard = permille;
            if (progress) progress(permille);
        };
        if (m_index->readStored(stored, listen)) {
            std::optional<RecordArray> rows =
                loadRows(stored.order(), stored.places(), &stored, progressPart(listen, 300, 1000));
            m_index->settle(std::move(stored), rows.has_value());
            if (rows) return std::move(*rows);
        }
        if (m_index->foundStale()) {
            const int from = heard;
            const int middle = from + (1000 - from) / 2;
            rebuildStaleIndex(progressPart(progress, from, middle));
            return loadInOrder(m_index->order(), progressPart(progress, middle, 1000));
        }
    }
    return loadInOrder(m_index->order(), progress);
}

RecordArray DataFile::physicalRows(const Progress& progress) const {
    std::vector<uint32_t> order(m_table->recordCount());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i + 1;
    return loadInOrder(order, progress);
}

RecordArray DataFile::loadInOrder(const std::vector<uint32_t>& order, const Progress& progress) const {
    // Where each record goes (its place in the order + 1; 0: not listed);
    // a record number out of range or listed again is left out.
    const uint32_t count = m_table->recordCount();
    std::vector<uint32_t> places;
    xbase::resizeLarge(places, size_t(count) + 1);
    std::vector<uint32_t> listed;
    xbase::reserveLarge(listed, order.size());
    constexpr size_t kAhead = 16;  // the places are a random walk over 4 bytes a record
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size() && order[i + kAhead] <= count) __builtin_prefetch(&places[order[i + kAhead]], 1);
        const uint32_t recno = order[i];
        if (recno == 0 || recno > count || places[recno] != 0) continue;
        listed.push_back(recno);
        places[recno] = uint32_t(listed.size());
    }
    return *loadRows(listed, places, nullptr, progress);
}

uint32_t DataFile::tokenOf(uint32_t recno) const {
    if (m_recnoToken.empty()) return recno;
    return recno < m_recnoToken.size() ? m_recnoToken[recno] : 0;
}

uint32_t DataFile::recnoOf(uint32_t token) const {
    if (m_tokenRecno.empty()) return token <= m_table->recordCount() ? token : 0;
    return token < m_tokenRecno.size() ? m_tokenRecno[token] : 0;
}

std::optional<RecordArray> DataFile::loadRows(const std::vector<uint32_t>& listed, const std::vector<uint32_t>& places,
                                              const xbase::Index::StoredOrder* stored, const Progress& progress) const {
    const FieldDefs& defs = structForKind(m_kind);
    auto layout = RecordLayout::forDefs(defs);
    RecordArray rows(layout);
    rows.setSource(m_source);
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
    // Each row's origin, in row order.
    std::vector<uint32_t> origins;
    xbase::reserveLarge(origins, listed.size());
    for (uint32_t recno : listed) origins.push_back(tokenOf(recno));
    const uint32_t n = uint32_t(listed.size());
    rows.appendForOverwrite(n, std::move(origins));

    // The table is read once from start to end and each record copied to its
    // row: reading it in the order itself would jump all over the file, a
    // cache and TLB miss for every record of a large table.
    const uint32_t count = m_table->recordCount();
    const size_t width = size_t(layout->recordLength());
    std::vector<bool> dropped;  // records marked deleted, or missing
    constexpr uint32_t kAhead = 8;
    constexpr uint32_t kProgressEvery = 1u << 18;
    for (uint32_t recno = 1; recno <= count; ++recno) {
        if (progress && recno % kProgressEvery == 0) progress(int(uint64_t(recno) * 1000 / count));
        const uint32_t at = places[recno];
        if (recno + kAhead <= count && places[recno + kAhead] != 0) {
            __builtin_prefetch(rows.rowData(places[recno + kAhead] - 1), 1);
            if (stored && !same) stored->prefetch(recno + kAhead);
        }
        if (at == 0) continue;
        char* row = rows.rowData(at - 1);
        const std::string_view rec = m_table->recordBytes(recno);
        // The rows of a table in the program's layout hold each record's key
        // where the record does: those are checked afterwards in row order.
        if (stored && (!same || rec.empty() || rec[0] == '*') && !stored->fits(recno, rec)) return std::nullopt;
        if (rec.empty() || rec[0] == '*') {
            dropped.resize(n, false);
            dropped[at - 1] = true;
            continue;
        }
        if (same) {
            std::memcpy(row, rec.data(), width);
        } else {
            std::memset(row, ' ', width);
            for (const auto& [off, field] : map)
                std::memcpy(row + layout->offset(field), rec.data() + off, size_t(layout->width(field)));
        }
        row[0] = ' ';
    }
    if (stored && same) {
        for (uint32_t i = 0; i < n; ++i) {
            if (!dropped.empty() && dropped[i]) continue;
            if (!stored->fitsAt(i, std::string_view(rows.rowData(i), width))) return std::nullopt;
        }
    }
    if (!dropped.empty()) rows.removeRows(dropped);
    if (progress) progress(1000);
    return rows;
}

void DataFile::PROBDBFUPDATE(const RecordArray& rows, const Progress& progress) {
    const auto& layout = rows.layout();
    const uint32_t n = rows.rowCount();
    const uint32_t count = m_table->recordCount();
    const size_t reclen = size_t(m_table->recordLength());

    // The record each row was loaded from, each used once (a row from
    // another file, or added since, has none).
    // Records marked deleted are not rows of the working array; they follow
    // the rows as they are. (One pass in record order: the rows' records lie
    // all over the file.)
    std::vector<uint32_t> deleted;
    std::vector<bool> taken(size_t(count) + 1, false);  // deleted ones count as taken
    for (uint32_t recno = 1; recno <= count; ++recno) {
        if (m_table->recordBytes(recno)[0] == '*') {
            deleted.push_back(recno);
            taken[recno] = true;
        }
    }
    std::vector<uint32_t> base;
    xbase::resizeLarge(base, n);
    if (rows.source() == m_source) {
        for (uint32_t r = 0; r < n; ++r) {
            const uint32_t recno = recnoOf(rows.origin(r));
            if (recno == 0 || recno > count || taken[recno]) continue;
            base[r] = recno;
            taken[recno] = true;
        }
    }
    std::vector<char> tail;
    tail.reserve(deleted.size() * reclen);
    for (uint32_t recno : deleted) {
        const std::string_view rec = m_table->recordBytes(recno);
        tail.insert(tail.end(), rec.begin(), rec.end());
    }

    bool same = m_table->recordLength() == layout.recordLength();
    for (int i = 0; i < layout.fieldCount() && same; ++i)
        same = m_table->fields()[size_t(i)].def.name == layout.defs()[size_t(i)].name;
    bool live = true;
    for (uint32_t r = 0; r < n && live; ++r) live = rows.rowData(r)[0] == ' ';

    if (same && live) {
        m_table->rewrite(rows.data(), n, tail.data(), uint32_t(deleted.size()), progress);
    } else {
        // Every record is written live. A table with more fields than the
        // layout, or in another order: each row over the bytes of its own
        // record (a blank record for a new row), its fields mapped by name.
        std::vector<char> bytes(size_t(n) * reclen, ' ');
        std::vector<std::pair<int, int>> map;  // (table offset, layout field)
        for (int i = 0; i < layout.fieldCount(); ++i) {
            const int t = m_table->fieldIndex(layout.defs()[size_t(i)].name);
            map.emplace_back(m_table->fields()[size_t(t)].offset, i);
        }
        for (uint32_t r = 0; r < n; ++r) {
            char* out = bytes.data() + size_t(r) * reclen;
            if (same) {
                std::memcpy(out, rows.rowData(r), reclen);
            } else {
                if (base[r] != 0) std::memcpy(out, m_table->recordBytes(base[r]).data(), reclen);
                for (const auto& [off, field] : map) {
                    const std::string_view v = rows.raw(r, field);
                    std::memcpy(out + off, v.data(), v.size());
                }
            }
            out[0] = ' ';
        }
        m_table->rewrite(bytes.data(), n, tail.data(), uint32_t(deleted.size()), progress);
    }

    // The records are numbered anew: rows 1..n, then the deleted ones. Each
    // keeps its token; new rows get new ones.
    if (m_tokenRecno.empty()) m_nextToken = count + 1;
    std::vector<uint32_t> recnoToken;
    xbase::resizeLarge(recnoToken, size_t(n) + deleted.size() + 1);
    for (uint32_t r = 0; r < n; ++r) recnoToken[r + 1] = base[r] ? tokenOf(base[r]) : m_nextToken++;
    for (size_t i = 0; i < deleted.size(); ++i) recnoToken[n + 1 + i] = tokenOf(deleted[i]);
    std::vector<uint32_t> tokenRecno;
    xbase::resizeLarge(tokenRecno, m_nextToken);
    for (uint32_t recno = 1; recno < recnoToken.size(); ++recno) tokenRecno[recnoToken[recno]] = recno;
    m_recnoToken = std::move(recnoToken);
    m_tokenRecno = std::move(tokenRecno);
    m_table->commit();
}

void DataFile::reindex(const Progress& progress) {
    m_indexUnchecked = false;  // built anew from the table
    if (m_index) {
        m_index->rebuild(progress);
    } else {
        openOrCreateIndex();
    }
}

void DataFile::commit() { m_table->commit(); }

}  // namespace brodex
