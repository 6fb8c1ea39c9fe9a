/*
 * Builds the field description list of each server kind once, by pairing a layout with its caption
 * table, and wraps an opened DataFile in RKEDataServer. The server forwards cursor moves and field
 * reads and writes to the table, converting between Qt values and the table's numbers, yyyyMMdd
 * dates and code page 1254 text. Construction resolves the path and opens the table alone, without
 * its index, which openOrCreateIndex opens later. A failed open is kept as a status instead of
 * thrown. Every method checks m_file and does nothing or returns empty after a failed open or
 * close().
 */
#include "datafiles/dataservers.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <span>

#include "datafiles/filetexts.h"
#include "xbase/cp1254.h"
#include "xbase/index.h"
#include "xbase/table.h"

namespace brodex {

namespace {

// Captions and layout are walked in step: entry i of rows takes defs[i], so rows must not be
// longer than defs. The name check is an assertion only. The help context is the server name, '_'
// and the field, e.g. "RKEComServer_FARM", which is what fieldSpecByClassName searches.
std::vector<FieldDescEntry> makeDesc(const char* server, const FieldDefs& defs,
                                     std::span<const filetext::FieldCaption> rows) {
    std::vector<FieldDescEntry> out;
    size_t i = 0;
    for (const filetext::FieldCaption& r : rows) {
        const xbase::FieldDef& d = defs[i++];
        Q_ASSERT(d.name == r.field);
        FieldDescEntry e;
        e.symbol = e.name = QString::fromLatin1(r.field);
        e.fieldSpec.hyperLabel = {e.name, QString::fromUtf8(r.caption), QString(),
                                  QString::fromLatin1(server) + QLatin1Char('_') + e.name};
        e.fieldSpec.type = d.type;
        e.fieldSpec.length = d.width;
        e.fieldSpec.decimals = d.decimals;
        out.push_back(e);
    }
    return out;
}

}  // namespace

const std::vector<FieldDescEntry>& comServerFieldDesc() {
    // Built on the first call and kept for the program's life, so a server can hold a pointer to
    // it in m_desc.
    static const auto desc = makeDesc("RKEComServer", COMDATAFILESTRUCT(), filetext::kComFieldCaptions);
    return desc;
}

const std::vector<FieldDescEntry>& analServerFieldDesc() {
    static const auto desc = makeDesc("RKEAnalServer", ANALDATAFILESTRUCT(), filetext::kAnalFieldCaptions);
    return desc;
}

const FieldSpec* fieldSpecByClassName(const QString& className) {
    // Searches the general list first, then the analysis list. Returns a pointer into the static
    // lists, or nullptr when no field has that class name.
    for (const auto* list : {&comServerFieldDesc(), &analServerFieldDesc()}) {
        for (const auto& e : *list) {
            if (e.fieldSpec.hyperLabel.helpContext == className) return &e.fieldSpec;
        }
    }
    return nullptr;
}

RKEDataServer::RKEDataServer(const char* serverName, const std::vector<FieldDescEntry>& desc, const QString& file,
                             std::optional<bool> shared, std::optional<bool> readOnly, const QStringList& driver)
    : m_desc(&desc) {
    // Not shared unless asked: tables are opened exclusively.
    if (shared) LSHAREDMODE = shared;
    // LSHAREDMODE ends up set: to the given value, else its earlier value, else false.
    if (!LSHAREDMODE) LSHAREDMODE = false;
    // Read-only is changed only when the caller supplies a value; otherwise it stays false.
    if (readOnly) LREADONLYMODE = *readOnly;
    if (!driver.isEmpty()) XDRIVER = driver;
    const QString name = QString::fromLatin1(serverName);
    hyperLabel = {name, name, QString(), name};

    // A path without folder is resolved against the current folder.
    const QFileInfo info(file);
    // absolutePath resolves a relative path against the current folder. Example: "data/K.GVD" run
    // from C:\W gives CDBFPATH "C:\W\data\" and CNAME "K.GVD", so fullPath() joins them back.
    CDBFPATH = QDir::toNativeSeparators(info.absolutePath());
    if (!CDBFPATH.endsWith(QDir::separator())) CDBFPATH += QDir::separator();
    CNAME = info.fileName();
    // On failure the error text goes into m_status, m_file stays empty and goTop is skipped; the
    // server then acts as an empty table.
    try {
        m_file = DataFile::openTable(fullPath(), LREADONLYMODE);
    } catch (const xbase::Error& e) {
        m_status = ServerStatus{QStringLiteral("Hata..."), QString::fromUtf8(e.what()), name};
        m_file.reset();
        return;
    }
    goTop();
}

RKEDataServer::~RKEDataServer() = default;

QString RKEDataServer::fileNameNoExt() const {
    QString n = CNAME;
    // Only a dot-led four-character extension is cut: "K.GVD" gives "K", while "README" is
    // unchanged.
    if (n.size() >= 4 && n.at(n.size() - 4) == QLatin1Char('.')) n.chop(4);
    return n;
}

void RKEDataServer::goTop() {
    if (m_file) m_file->table().goTop();
}

void RKEDataServer::skip(int64_t n) {
    if (m_file) m_file->table().skip(n);
}

// A closed or failed server counts as at end, so a loop of skip and eof ends at once.
bool RKEDataServer::eof() const { return !m_file || m_file->table().eof(); }

uint32_t RKEDataServer::recCount() const { return m_file ? m_file->recordCount() : 0; }

int RKEDataServer::fieldCount() const { return m_file ? m_file->table().fieldCount() : 0; }

QVariant RKEDataServer::FIELDGET(const QString& name) const {
    // An invalid QVariant comes back with no file, at end, or for an unknown field name.
    if (!m_file || eof()) return {};
    xbase::Table& t = m_file->table();
    const int f = t.fieldIndex(name.toStdString());
    if (f < 0) return {};
    switch (t.fields()[size_t(f)].def.type) {
        case 'N':
            return QVariant::fromValue<qlonglong>(t.number(f));
        case 'D': {
            const std::string d = t.date(f);
            // An empty date gives a null QDate; FIELDPUT writes a null or invalid QDate back as an
            // empty date.
            return d.empty() ? QDate() : QDate::fromString(QString::fromStdString(d), QStringLiteral("yyyyMMdd"));
        }
        default:
            // Character fields and any other type are decoded from code page 1254 into Unicode.
            return QString::fromStdString(xbase::cp1254::toUtf8(t.text(f)));
    }
}

bool RKEDataServer::FIELDPUT(const QString& name, const QVariant& value) {
    if (!m_file) return false;
    const int f = m_file->table().fieldIndex(name.toStdString());
    // The name is turned into the 1-based position the other overload takes. An unknown name gives
    // -1 and so false.
    return f >= 0 && FIELDPUT(f + 1, value);
}

bool RKEDataServer::FIELDPUT(int position, const QVariant& value) {
    // Fails at end or for a position outside 1..fieldCount.
    if (!m_file || eof() || position < 1 || position > fieldCount()) return false;
    xbase::Table& t = m_file->table();
    const int f = position - 1;
    switch (t.fields()[size_t(f)].def.type) {
        case 'N':
            // A value that does not convert to a number is stored as 0.
            t.putNumber(f, value.toLongLong());
            break;
        case 'D': {
            const QDate d = value.toDate();
            t.putDate(f, d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toStdString() : std::string());
            break;
        }
        default:
            // Text is encoded to code page 1254 before the table stores it.
            t.putText(f, xbase::cp1254::fromUtf8(value.toString().toStdString()));
    }
    return true;
}

void RKEDataServer::openOrCreateIndex(const DataFile::Progress& progress, DataFile::IndexCheck check) {
    if (m_file) m_file->openOrCreateIndex(progress, check);
}

bool RKEDataServer::reindex(const DataFile::Progress& progress) {
    if (!m_file) return false;
    try {
        // Only xbase::Error is turned into false; any other exception passes on to the caller.
        m_file->reindex(progress);
        return true;
    } catch (const xbase::Error&) {
        return false;
    }
}

void RKEDataServer::commit() {
    if (m_file) m_file->commit();
}

// Afterwards isOpen is false and every call acts as after a failed open.
void RKEDataServer::close() { m_file.reset(); }

RKECOMSERVER::RKECOMSERVER(const QString& file, std::optional<bool> shared, std::optional<bool> readOnly,
                           const QStringList& driver)
    : RKEDataServer("RKEComServer", comServerFieldDesc(), file, shared, readOnly, driver) {}

RKEANALSERVER::RKEANALSERVER(const QString& file, std::optional<bool> shared, std::optional<bool> readOnly,
                             const QStringList& driver)
    : RKEDataServer("RKEAnalServer", analServerFieldDesc(), file, shared, readOnly, driver) {}

}  // namespace brodex
