#include "users/pwserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "base/class_registry.h"
#include "base/helpers.h"
#include "users/pwhash.h"
#include "users/turkishcase.h"
#include "users/usertexts.h"
#include "xbase/index.h"

namespace brodex {

namespace {

constexpr int kPasswordLength = 20;
constexpr int kHashLength = 128;
// A new table is written under this name first and takes the table's name
// when it is complete. The driver's own temporary files are "PWDATAX.DBF."
// and six letters; whatever a crash left of either is removed at start-up.
constexpr const char* kNewTableSuffix = ".new";

std::string fsPath(const QString& path) { return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString(); }

QString newTablePath(const QString& folder) { return userTablePath(folder) + QLatin1String(kNewTableSuffix); }

// Removes files a crash may have left beside the table (they can hold the
// clear text of older entries).
void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    for (const char* file : {kUserTableFile, kUserIndexFile}) {
        const QString base = QLatin1String(file) + QLatin1Char('.');
        const QString fresh = QLatin1String(kNewTableSuffix + 1);
        for (const QString& name : dir.entryList({base + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
            const QString rest = name.mid(base.size());
            if (rest.size() == 6 || rest == fresh || (rest.startsWith(fresh + QLatin1Char('.')) && rest.size() == 10))
                QFile::remove(dir.filePath(name));
        }
    }
}

QByteArray padded(const QByteArray& bytes, int width) {
    QByteArray out = bytes.left(width);
    out.append(QByteArray(width - out.size(), ' '));
    return out;
}

// The record bytes of one account of this program's layout.
std::string newRecord(const QByteArray& name, const QByteArray& password, const QByteArray& hash) {
    const QByteArray r =
        ' ' + padded(name, kLogonNameLength) + padded(password, kPasswordLength) + padded(hash, kHashLength);
    return std::string(r.constData(), size_t(r.size()));
}

// Writes a complete table of the three-field layout with these records under
// a new name, then gives it the table's name. The old table (if any) stays
// whole until then. Throws what the driver throws.
void writeWholeTable(const QString& folder, const std::string& records, uint32_t count) {
    const QString fresh = newTablePath(folder);
    try {
        auto table = xbase::Table::create(fsPath(fresh), userTableStruct());
        if (count > 0) table->rewrite(records.data(), count);
        table->close();
        std::filesystem::rename(fsPath(fresh), fsPath(userTablePath(folder)));
    } catch (...) {
        QFile::remove(fresh);
        throw;
    }
}

void buildIndex(const QString& folder) {
    auto table = xbase::Table::open(fsPath(userTablePath(folder)));
    xbase::NtxIndex::create(*table, fsPath(userIndexPath(folder)), kUserIndexKey, true);
    table->close();
}

bool isTwoFieldLayout(const xbase::Table& t) {
    const auto& f = t.fields();
    return f.size() == 2 && f[0].def.name == "LOGON_NAME" && f[0].def.type == 'C' && f[1].def.name == "PASSWORD" &&
           f[1].def.type == 'C';
}

bool upgrade(const QString& folder) {
    try {
        std::string records;
        uint32_t count = 0;
        {
            auto old = xbase::Table::open(fsPath(userTablePath(folder)), xbase::Table::Mode::ReadOnly);
            count = old->recordCount();
            const int nameAt = old->fields()[0].offset, nameWidth = old->fields()[0].def.width;
            const int pwAt = old->fields()[1].offset, pwWidth = old->fields()[1].def.width;
            for (uint32_t r = 1; r <= count; ++r) {
                const std::string_view rec = old->recordBytes(r);
                std::string n = newRecord(QByteArray(rec.data() + nameAt, nameWidth).left(kLogonNameLength),
                                          QByteArray(rec.data() + pwAt, pwWidth).left(kPasswordLength), {});
                n[0] = rec[0];  // the deletion mark as it was
                records += n;
            }
        }
        writeWholeTable(folder, records, count);
    } catch (const std::exception&) {
        return false;
    }
    QFile::remove(userIndexPath(folder));
    return true;
}

}  // namespace

QString userTablePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QLatin1String(kUserTableFile));
}

QString userIndexPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QLatin1String(kUserIndexFile));
}

const std::vector<xbase::FieldDef>& userTableStruct() {
    static const std::vector<xbase::FieldDef> fields = {
        {"LOGON_NAME", 'C', kLogonNameLength, 0},
        {"PASSWORD", 'C', kPasswordLength, 0},
        {"PWHASH", 'C', kHashLength, 0},
    };
    return fields;
}

const std::vector<FieldDescEntry>& pwServerFieldDesc() {
    static const std::vector<FieldDescEntry> desc = {
        {QStringLiteral("LOGON_NAME"), QStringLiteral("LOGON_NAME"),
         FieldSpec{HyperLabel{QStringLiteral("LOGON_NAME"), QString::fromUtf8(usertexts::kCaptionLogonName), QString(),
                              QStringLiteral("PWSERVER_LOGON_NAME")},
                   'C', kLogonNameLength, 0}},
        {QStringLiteral("PASSWORD"), QStringLiteral("PASSWORD"),
         FieldSpec{HyperLabel{QStringLiteral("PASSWORD"), QString::fromUtf8(usertexts::kCaptionPassword), QString(),
                              QStringLiteral("PWSERVER_PASWORD")},
                   'C', kPasswordLength, 0}},
    };
    return desc;
}

bool InitialAccount::usable() const {
    return !storedLogonName(name).isEmpty() && parsePasswordHash(passwordHash).has_value();
}

InitialAccount readInitialAccount() {
    CLASS_HKLM store;
    store.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    InitialAccount a;
    a.name = store.GETSTRING(QString(), QString::fromLatin1(kValueInitialUser));
    a.passwordHash = store.GETSTRING(QString(), QString::fromLatin1(kValueInitialHash)).toLatin1();
    return a;
}

int writeInitialAccount(const QString& name, const QByteArray& passwordHash) {
    CLASS_HKLM store;
    store.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    const int code = store.WRITESTRING(QString(), QString::fromLatin1(kValueInitialUser), name);
    if (code != settingsresult::kSuccess) return code;
    return store.WRITESTRING(QString(), QString::fromLatin1(kValueInitialHash), QString::fromLatin1(passwordHash));
}

bool CREAPWDBF(const QString& programFolder) {
    const InitialAccount account = readInitialAccount();
    std::string records;
    uint32_t count = 0;
    if (account.usable()) {
        records = newRecord(storedLogonName(account.name), {}, account.passwordHash);
        count = 1;
    }
    try {
        writeWholeTable(programFolder, records, count);
    } catch (const std::exception&) {
        ERRMESS(nullptr, QString::fromUtf8(usertexts::kCreateFailed));
        return false;
    }
    try {
        QFile::remove(userIndexPath(programFolder));
        buildIndex(programFolder);
    } catch (const std::exception&) {
        // The table is there; the next start builds the index again.
    }
    return true;
}

PrepareOutcome KONTPWDBF(const QString& programFolder) {
    removeLeftovers(programFolder);
    if (!QFileInfo::exists(userTablePath(programFolder)))
        return CREAPWDBF(programFolder) ? PrepareOutcome::Created : PrepareOutcome::CreateFailed;

    PrepareOutcome outcome = PrepareOutcome::Ready;
    bool twoFields = false;
    try {
        auto t = xbase::Table::open(fsPath(userTablePath(programFolder)), xbase::Table::Mode::ReadOnly);
        twoFields = isTwoFieldLayout(*t);
    } catch (const std::exception&) {
        return PrepareOutcome::Unreadable;
    }
    if (twoFields) {
        if (!upgrade(programFolder)) {
            ERRMESS(nullptr, QString::fromUtf8(usertexts::kCreateFailed));
            return PrepareOutcome::UpgradeFailed;
        }
        outcome = PrepareOutcome::Upgraded;
    }
    if (!QFileInfo::exists(userIndexPath(programFolder))) {
        try {
            buildIndex(programFolder);
        } catch (const std::exception&) {
            return PrepareOutcome::Unreadable;
        }
        if (outcome == PrepareOutcome::Ready) outcome = PrepareOutcome::IndexBuilt;
    }
    return outcome;
}

// --- PWSERVER

PWSERVER::PWSERVER(const QString& programFolder) {
    const std::string path = fsPath(userTablePath(programFolder));
    try {
        m_table = xbase::Table::open(path, xbase::Table::Mode::ReadOnly);
        const bool current = m_table->fieldIndex("PWHASH") >= 0;
        if (current) {
            m_table.reset();
            m_table = xbase::Table::open(path, xbase::Table::Mode::Exclusive);
        }
        m_fName = m_table->fieldIndex("LOGON_NAME");
        m_fPassword = m_table->fieldIndex("PASSWORD");
        m_fHash = m_table->fieldIndex("PWHASH");
        const auto& f = m_table->fields();
        auto isText = [&](int i, int minWidth) {
            return i >= 0 && f[size_t(i)].def.type == 'C' && f[size_t(i)].def.width >= minWidth;
        };
        if (!isText(m_fName, 1) || !isText(m_fPassword, 1) || (m_fHash >= 0 && !isText(m_fHash, kHashLength))) {
            m_table.reset();
            return;
        }
        if (writable()) {
            const std::string indexPath = fsPath(userIndexPath(programFolder));
            try {
                m_index = xbase::NtxIndex::open(*m_table, indexPath, kUserIndexKey);
                if (!m_index->unique()) throw xbase::Error(xbase::Error::Kind::Corrupt, indexPath, "not unique");
            } catch (const xbase::Error&) {
                m_table->detachIndexes();
                m_index = xbase::NtxIndex::create(*m_table, indexPath, kUserIndexKey, true);
            }
        }
        m_recordLength = m_table->recordLength();
        const uint32_t n = m_table->recordCount();
        m_records.reserve(size_t(n) * size_t(m_recordLength));
        for (uint32_t r = 1; r <= n; ++r) m_records.append(m_table->recordBytes(r));
    } catch (const std::exception&) {
        m_index.reset();
        m_table.reset();
        m_records.clear();
    }
}

PWSERVER::~PWSERVER() { close(); }

void PWSERVER::close() {
    m_index.reset();
    if (m_table) {
        try {
            m_table->close();
        } catch (const std::exception&) {
        }
        m_table.reset();
    }
    m_records.clear();
    m_current = 0;
    m_dirty = false;
}

uint32_t PWSERVER::recordCount() const {
    return m_recordLength > 0 ? uint32_t(m_records.size() / size_t(m_recordLength)) : 0;
}

int PWSERVER::accountCount() const {
    int n = 0;
    for (uint32_t r = 1; r <= recordCount(); ++r)
        if (record(r)[0] != '*') ++n;
    return n;
}

char* PWSERVER::record(uint32_t recno) { return m_records.data() + size_t(recno - 1) * size_t(m_recordLength); }

const char* PWSERVER::record(uint32_t recno) const {
    return m_records.data() + size_t(recno - 1) * size_t(m_recordLength);
}

QByteArray PWSERVER::field(uint32_t recno, int f) const {
    if (recno == 0 || recno > recordCount() || f < 0) return QByteArray();
    const auto& info = m_table->fields()[size_t(f)];
    QByteArray bytes(record(recno) + info.offset, info.def.width);
    while (bytes.endsWith(' ') || bytes.endsWith('\0')) bytes.chop(1);
    return bytes;
}

void PWSERVER::putField(uint32_t recno, int f, const QByteArray& bytes) {
    const auto& info = m_table->fields()[size_t(f)];
    const QByteArray p = padded(bytes, info.def.width);
    std::copy(p.constBegin(), p.constEnd(), record(recno) + info.offset);
    m_dirty = true;
}

uint32_t PWSERVER::lookUp(const QByteArray& storedName) const {
    if (!isOpen()) return 0;
    uint32_t found = 0;
    if (m_index && !m_dirty) {
        const QByteArray key = padded(storedName, m_table->fields()[size_t(m_fName)].def.width);
        found = m_index->seek(std::string_view(key.constData(), size_t(key.size())));
    } else {
        // First record in record order, as the unique index has it.
        for (uint32_t r = 1; r <= recordCount() && !found; ++r)
            if (field(r, m_fName) == storedName) found = r;
    }
    if (found == 0 || found > recordCount() || record(found)[0] == '*') return 0;
    return field(found, m_fName) == storedName ? found : 0;
}

uint32_t PWSERVER::accountNamed(const QByteArray& storedName) const { return lookUp(storedName); }

uint32_t PWSERVER::findAccount(const QString& typedName) {
    const QByteArray name = storedLogonName(typedName);
    uint32_t r = lookUp(name);
    if (r == 0) {
        // Older installations wrote the capital of i as the plain I.
        QByteArray plain = name;
        plain.replace('\xDD', 'I');
        if (plain != name) r = lookUp(plain);
    }
    m_current = r;
    return r;
}

bool PWSERVER::goTo(uint32_t recno) {
    m_current = (recno >= 1 && recno <= recordCount()) ? recno : 0;
    return m_current != 0;
}

QString PWSERVER::LOGON_NAME() const { return fromCp1254(field(m_current, m_fName)); }

QString PWSERVER::PASSWORD() const { return fromCp1254(field(m_current, m_fPassword)); }

QByteArray PWSERVER::PWHASH() const { return m_fHash >= 0 ? field(m_current, m_fHash) : QByteArray(); }

bool PWSERVER::isLegacy() const { return m_current != 0 && PWHASH().isEmpty(); }

bool PWSERVER::verifyPassword(const QString& typed) const {
    if (m_current == 0) return false;
    if (!isLegacy()) return verifyPasswordHash(typed, PWHASH());
    // An older entry: its clear text under our rule for i, or under the
    // plain-I rule it may have been stored with.
    const QString stored = PASSWORD();
    const QString mine = normalisePassword(typed);
    const QString theirs = normalisePassword(stored);
    if (mine == theirs) return true;
    return plainIUpper(mine) == plainIUpper(theirs);
}

bool PWSERVER::needsRehash() const {
    if (m_current == 0 || isLegacy()) return false;
    const auto h = parsePasswordHash(PWHASH());
    return h && h->iterations < kHashIterations;
}

bool PWSERVER::setPassword(const QString& typed) {
    if (!writable() || m_current == 0) return false;
    const QByteArray hash = hashPassword(typed);
    if (hash.isEmpty()) return false;
    putField(m_current, m_fHash, hash);
    putField(m_current, m_fPassword, QByteArray());
    return true;
}

bool PWSERVER::setPasswordHash(const QByteArray& hash) {
    if (!writable() || m_current == 0 || !parsePasswordHash(hash)) return false;
    putField(m_current, m_fHash, hash);
    putField(m_current, m_fPassword, QByteArray());
    return true;
}

bool PWSERVER::setName(const QString& typed) {
    if (!writable() || m_current == 0) return false;
    putField(m_current, m_fName, storedLogonName(typed));
    return true;
}

bool PWSERVER::addAccount() {
    if (!writable()) return false;
    m_records.append(size_t(m_recordLength), ' ');
    m_current = recordCount();
    m_dirty = true;
    return true;
}

bool PWSERVER::commit() {
    if (!m_dirty) return true;
    if (!writable()) return false;
    try {
        m_table->rewrite(m_records.data(), recordCount());
        m_table->commit();
    } catch (const std::exception&) {
        return false;
    }
    m_dirty = false;
    return true;
}

}  // namespace brodex
