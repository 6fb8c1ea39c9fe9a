#include "help/chmfile.h"

#include <chm_lib.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "help/helptext.h"

namespace brodex::help {

namespace {

// #SYSTEM: a 4-byte version, then records of a 2-byte code, a 2-byte length
// and that many bytes of data (little endian). The codes we read:
constexpr quint16 kSysContents = 0;  // the contents sitemap (.hhc), a zero-ended name
constexpr quint16 kSysIndex = 1;     // the keyword index (.hhk)
constexpr quint16 kSysDefault = 2;   // the default page
constexpr quint16 kSysTitle = 3;     // the title

quint16 le16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }

// A zero-ended name of a record, read as the help file's text.
QString recordText(const QByteArray& data) {
    const qsizetype end = data.indexOf('\0');
    return decodeText(end < 0 ? data : data.left(end)).trimmed();
}

int collectName(chmFile*, chmUnitInfo* ui, void* context) {
    auto* names = static_cast<QStringList*>(context);
    if (names->size() >= ChmFile::kMaxFiles) return CHM_ENUMERATOR_SUCCESS;
    const QByteArray raw(ui->path, qsizetype(strnlen(ui->path, sizeof ui->path)));
    // Internal objects (#SYSTEM, $FIftiMain, ::DataSpace...) and folders are not topics.
    if (raw.isEmpty() || raw.endsWith('/') || raw.startsWith("/#") || raw.startsWith("/$") || raw.startsWith("::"))
        return CHM_ENUMERATOR_CONTINUE;
    names->append(decodeText(raw));
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

ChmFile::~ChmFile() { close(); }

void ChmFile::close() {
    if (m_file) chm_close(m_file);
    m_file = nullptr;
    m_path.clear();
    m_contents.clear();
    m_index.clear();
    m_defaultTopic.clear();
    m_title.clear();
}

bool ChmFile::open(const QString& path, QString* error) {
    close();
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (error) *error = QStringLiteral("missing");
        return false;
    }
    // An archive has a 0x38-byte header starting with "ITSF" at least.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.read(4) != "ITSF" || info.size() < 0x60) {
        if (error) *error = QStringLiteral("damaged");
        return false;
    }
    f.close();
    m_file = chm_open(QFile::encodeName(path).constData());
    if (!m_file) {
        if (error) *error = QStringLiteral("damaged");
        return false;
    }
    m_path = path;
    readSystem();
    if (m_contents.isEmpty() || m_index.isEmpty()) {
        for (const QString& name : files()) {
            if (m_contents.isEmpty() && name.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive)) m_contents = name;
            if (m_index.isEmpty() && name.endsWith(QLatin1String(".hhk"), Qt::CaseInsensitive)) m_index = name;
        }
    }
    return true;
}

void ChmFile::readSystem() {
    const std::optional<QByteArray> sys = read(QStringLiteral("/#SYSTEM"));
    if (!sys || sys->size() < 4) return;
    const char* p = sys->constData();
    qsizetype at = 4;
    while (at + 4 <= sys->size()) {
        const quint16 code = le16(p + at);
        const quint16 len = le16(p + at + 2);
        at += 4;
        if (len > sys->size() - at) break;  // a record running past the end: stop
        const QByteArray data = sys->mid(at, len);
        at += len;
        auto asPath = [&] {
            const QString t = recordText(data);
            return t.isEmpty() ? QString() : normaliseTopicPath(t);
        };
        switch (code) {
            case kSysContents:
                m_contents = asPath();
                break;
            case kSysIndex:
                m_index = asPath();
                break;
            case kSysDefault:
                m_defaultTopic = asPath();
                break;
            case kSysTitle:
                m_title = recordText(data);
                break;
            default:
                break;
        }
    }
}

QStringList ChmFile::files() const {
    QStringList names;
    if (!m_file) return names;
    chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectName, &names);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

bool resolve(chmFile* file, const QString& path, chmUnitInfo* ui) {
    if (!file) return false;
    // The archive's own objects ("/#SYSTEM", "/$WWKeywordLinks/...") are named
    // as they are; a topic link is normalised and loses its "#anchor".
    QString p = path;
    if (!path.startsWith(QLatin1String("/#")) && !path.startsWith(QLatin1String("/$"))) {
        p = normaliseTopicPath(path);
        const qsizetype hash = p.indexOf(QLatin1Char('#'));
        if (hash >= 0) p.truncate(hash);
    }
    // Names are stored as UTF-8.
    const QByteArray name = p.toUtf8();
    if (name.size() > CHM_MAX_PATHLEN || name.contains('\0')) return false;
    return chm_resolve_object(file, name.constData(), ui) == CHM_RESOLVE_SUCCESS;
}

}  // namespace

bool ChmFile::contains(const QString& path) const {
    chmUnitInfo ui{};
    return resolve(m_file, path, &ui);
}

std::optional<QByteArray> ChmFile::read(const QString& path) const {
    chmUnitInfo ui{};
    if (!resolve(m_file, path, &ui)) return std::nullopt;
    if (ui.length > quint64(kMaxObjectSize)) return std::nullopt;
    QByteArray data(qsizetype(ui.length), Qt::Uninitialized);
    if (ui.length == 0) return data;
    const LONGINT64 got =
        chm_retrieve_object(m_file, &ui, reinterpret_cast<unsigned char*>(data.data()), 0, LONGINT64(ui.length));
    if (got != LONGINT64(ui.length)) return std::nullopt;
    return data;
}

QString normaliseTopicPath(const QString& link) {
    QString s = link.trimmed();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype sep = s.indexOf(QLatin1String("::"));
    if (sep >= 0) s = s.mid(sep + 2);
    QString anchor;
    const qsizetype hash = s.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        anchor = s.mid(hash);
        s.truncate(hash);
    }
    QStringList out;
    for (const QString& part : s.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out.append(part);
    }
    return QLatin1Char('/') + out.join(QLatin1Char('/')) + anchor;
}

}  // namespace brodex::help
