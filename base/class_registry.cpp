#include "base/class_registry.h"

#include "base/helpers.h"

namespace brodex {

namespace {

const QChar kBackslash = QLatin1Char('\\');

QString trimTrailingBlanks(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' ')) --end;
    return s.left(end);
}

int writeSwitch(const char* valueName, bool on) {
    CLASS_HKLM registry;
    registry.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    return registry.WRITESTRING(QString(), QString::fromLatin1(valueName),
                                on ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace

_CLASS_REGISTRY::_CLASS_REGISTRY(SettingsRoot root, SettingsBackend* backend)
    : m_root(root), m_backend(backend ? backend : &SettingsBackend::platform()) {}

void _CLASS_REGISTRY::setWORKING_SUBKEY(const QString& path) {
    QString s = trimBlanks(path);
    while (s.size() > 1 && s.endsWith(kBackslash)) s.chop(1);
    while (s.size() > 1 && s.startsWith(kBackslash)) s.remove(0, 1);
    m_workingSubkey = s;
}

QString _CLASS_REGISTRY::fullKey(const QString& subKey) const {
    QString s = trimBlanks(subKey);
    while (s.endsWith(kBackslash)) s.chop(1);
    while (s.startsWith(kBackslash)) s.remove(0, 1);
    if (s.isEmpty()) return m_workingSubkey;
    if (m_workingSubkey.isEmpty()) return s;
    return m_workingSubkey + kBackslash + s;
}

QString _CLASS_REGISTRY::GETSTRING(const QString& subKey, const QString& valueName) {
    const SettingsBackend::Value v = m_backend->read(m_root, fullKey(subKey), valueName);
    m_lastError = v.code;
    if (v.code != settingsresult::kSuccess || !v.isString) return QString();
    if (v.text.size() > kReadLimit) {
        m_lastError = settingsresult::kMoreData;
        return QString();
    }
    return trimTrailingBlanks(v.text);
}

int _CLASS_REGISTRY::WRITESTRING(const QString& subKey, const QString& valueName, const QString& value) {
    const QString stored = value.size() > kWriteLimit ? value.left(kWriteLimit) : value;
    m_lastError = m_backend->writeString(m_root, fullKey(subKey), valueName, stored);
    return m_lastError;
}

int STARTLOGOSHOWCONT(bool on) { return writeSwitch(kValueShowLogo, on); }

int STARTLOGONCONT(bool on) { return writeSwitch(kValueAskLogon, on); }

}  // namespace brodex
