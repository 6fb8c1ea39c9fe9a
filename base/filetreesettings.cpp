#include "base/filetreesettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "base/atomicfile.h"

namespace brodex {

namespace {

const char* const kValuesFile = "values.txt";
const QFileDevice::Permissions kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther;
const QFileDevice::Permissions kFileMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

QString rootName(SettingsRoot root) {
    switch (root) {
        case SettingsRoot::LocalMachine:
            return QStringLiteral("HKEY_LOCAL_MACHINE");
        case SettingsRoot::CurrentUser:
            return QStringLiteral("HKEY_CURRENT_USER");
        case SettingsRoot::ClassesRoot:
            return QStringLiteral("HKEY_CLASSES_ROOT");
    }
    return QString();
}

bool splitKey(const QString& key, QStringList* parts) {
    parts->clear();
    if (key.isEmpty()) return true;
    *parts = key.split(QLatin1Char('\\'));
    for (const QString& p : *parts) {
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QLatin1Char('/')) ||
            p.contains(QChar(0)))
            return false;
    }
    return true;
}

// The entry of `folder` named `name` without regard to case (an exact match
// first); empty when there is none.
QString findEntry(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + QLatin1Char('/') + name)) return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    }
    return QString();
}

// Folder of the key: existing components in their stored spelling, missing
// ones as given. *exists tells whether the whole path is there.
QString keyFolder(const QString& base, const QStringList& parts, bool* exists) {
    QString folder = base;
    *exists = QFileInfo(base).isDir();
    for (const QString& p : parts) {
        QString found;
        if (*exists) found = findEntry(folder, p);
        if (found.isEmpty()) {
            *exists = false;
            found = p;
        }
        folder += QLatin1Char('/') + found;
        if (*exists && !QFileInfo(folder).isDir()) *exists = false;
    }
    return folder;
}

// One parsed line of values.txt.
struct Line {
    QString raw;
    bool isValue = false;
    QString name;
    bool isString = false;
    QString text;
};

// Reads a quoted string starting at s[*pos] == '"'; advances past the closing quote.
bool readQuoted(const QString& s, qsizetype* pos, QString* out) {
    if (*pos >= s.size() || s.at(*pos) != QLatin1Char('"')) return false;
    out->clear();
    for (qsizetype i = *pos + 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"')) {
            *pos = i + 1;
            return true;
        }
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s.at(++i);
            if (n == QLatin1Char('n'))
                out->append(QLatin1Char('\n'));
            else if (n == QLatin1Char('r'))
                out->append(QLatin1Char('\r'));
            else
                out->append(n);
            continue;
        }
        out->append(c);
    }
    return false;
}

Line parseLine(const QString& raw) {
    Line line;
    line.raw = raw;
    const QString s = raw.trimmed();
    if (s.isEmpty() || s.startsWith(QLatin1Char('#')) || s.startsWith(QLatin1Char(';'))) return line;
    qsizetype pos = 0;
    if (!readQuoted(s, &pos, &line.name)) return line;
    while (pos < s.size() && s.at(pos).isSpace()) ++pos;
    if (pos >= s.size() || s.at(pos) != QLatin1Char('=')) return line;
    ++pos;
    while (pos < s.size() && s.at(pos).isSpace()) ++pos;
    line.isValue = true;
    QString text;
    if (readQuoted(s, &pos, &text) && s.mid(pos).trimmed().isEmpty()) {
        line.isString = true;
        line.text = text;
    }
    return line;
}

QString quote(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out.append(QLatin1Char('"'));
    for (const QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            out.append(QLatin1Char('\\')).append(c);
        } else if (c == QLatin1Char('\n')) {
            out.append(QLatin1String("\\n"));
        } else if (c == QLatin1Char('\r')) {
            out.append(QLatin1String("\\r"));
        } else {
            out.append(c);
        }
    }
    out.append(QLatin1Char('"'));
    return out;
}

QList<Line> parseFile(const QByteArray& bytes) {
    QList<Line> lines;
    QString all = QString::fromUtf8(bytes);
    if (all.endsWith(QLatin1Char('\n'))) all.chop(1);
    if (all.isEmpty()) return lines;
    const QStringList raws = all.split(QLatin1Char('\n'));
    for (QString raw : raws) {
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        lines.append(parseLine(raw));
    }
    return lines;
}

int failureCode(const QString& path) {
    // The nearest existing folder decides: no rights there, or something else.
    QFileInfo fi(path);
    while (!fi.exists() && fi.absoluteFilePath() != fi.absolutePath()) fi = QFileInfo(fi.absolutePath());
    if (fi.exists() && fi.isDir() && !fi.isWritable()) return settingsresult::kAccessDenied;
    return settingsresult::kIoFailed;
}

// Creates `path` and every missing folder above it, each readable by everybody.
int makeFolders(const QString& path) {
    QStringList missing;
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(p)) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).absolutePath();
        if (parent == p) break;
        p = parent;
    }
    if (!QFileInfo(p).isDir()) return failureCode(p);
    for (const QString& m : missing) {
        if (!QDir().mkdir(m)) return failureCode(m);
        QFile::setPermissions(m, kFolderMode);
    }
    return settingsresult::kSuccess;
}

}  // namespace

QString FileTreeSettings::defaultStoreFolder() {
    const QString env = qEnvironmentVariable("BRODEX_SETTINGS_ROOT");
    if (!env.isEmpty()) return env;
    return QStringLiteral("/etc/brodex");
}

QString FileTreeSettings::rootFolder(SettingsRoot root) const {
    QString store = m_storeFolder;
    if (store.isEmpty()) {
        if (root == SettingsRoot::CurrentUser && qEnvironmentVariable("BRODEX_SETTINGS_ROOT").isEmpty())
            store = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/brodex");
        else
            store = defaultStoreFolder();
    }
    return store + QLatin1Char('/') + rootName(root);
}

SettingsBackend::Value FileTreeSettings::read(SettingsRoot root, const QString& key, const QString& name) {
    Value v;
    QStringList parts;
    if (!splitKey(key, &parts)) {
        v.code = settingsresult::kBadPathname;
        return v;
    }
    bool exists = false;
    const QString folder = keyFolder(rootFolder(root), parts, &exists);
    if (!exists) return v;  // key missing
    const QString fileName = findEntry(folder, QString::fromLatin1(kValuesFile));
    if (fileName.isEmpty()) return v;  // key without values
    QFile file(folder + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        v.code = QFileInfo(file.fileName()).isReadable() ? settingsresult::kIoFailed : settingsresult::kAccessDenied;
        return v;
    }
    const QList<Line> lines = parseFile(file.readAll());
    for (const Line& line : lines) {
        if (line.isValue && line.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.code = settingsresult::kSuccess;
            v.isString = line.isString;
            v.text = line.text;
            return v;
        }
    }
    return v;  // value missing
}

int FileTreeSettings::writeString(SettingsRoot root, const QString& key, const QString& name, const QString& value) {
    QStringList parts;
    if (!splitKey(key, &parts)) return settingsresult::kBadPathname;
    bool exists = false;
    const QString folder = keyFolder(rootFolder(root), parts, &exists);
    if (!exists) {
        const int code = makeFolders(folder);
        if (code != settingsresult::kSuccess) return code;
    }

    QString fileName = findEntry(folder, QString::fromLatin1(kValuesFile));
    const bool isNew = fileName.isEmpty();
    if (isNew) fileName = QString::fromLatin1(kValuesFile);
    const QString filePath = folder + QLatin1Char('/') + fileName;

    QList<Line> lines;
    if (!isNew) {
        QFile in(filePath);
        if (!in.open(QIODevice::ReadOnly)) return failureCode(filePath);
        lines = parseFile(in.readAll());
    }
    const QString newLine = quote(name) + QLatin1Char('=') + quote(value);
    QByteArray bytes;
    bool written = false;
    for (const Line& line : lines) {
        if (line.isValue && line.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (written) continue;  // a second line of the same value: dropped
            bytes += newLine.toUtf8();
            written = true;
        } else {
            bytes += line.raw.toUtf8();
        }
        bytes += '\n';
    }
    if (!written) bytes += newLine.toUtf8() + '\n';

    if (!writeFileAtomically(filePath, bytes)) return failureCode(filePath);
    if (isNew) QFile::setPermissions(filePath, kFileMode);
    return settingsresult::kSuccess;
}

}  // namespace brodex
