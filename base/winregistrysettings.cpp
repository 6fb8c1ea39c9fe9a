#include "base/winregistrysettings.h"

#ifdef Q_OS_WIN

#include <windows.h>

namespace brodex {

namespace {

HKEY rootKey(SettingsRoot root) {
    switch (root) {
        case SettingsRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case SettingsRoot::CurrentUser:
            return HKEY_CURRENT_USER;
        case SettingsRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
    }
    return HKEY_LOCAL_MACHINE;
}

const wchar_t* wide(const QString& s) { return reinterpret_cast<const wchar_t*>(s.utf16()); }

}  // namespace

SettingsBackend::Value WinRegistrySettings::read(SettingsRoot root, const QString& key, const QString& name) {
    Value v;
    HKEY h = nullptr;
    LONG rc = RegOpenKeyExW(rootKey(root), wide(key), 0, KEY_QUERY_VALUE, &h);
    if (rc != ERROR_SUCCESS) {
        v.code = static_cast<int>(rc);
        return v;
    }
    // Room for 2047 characters and the terminating zero; a longer value
    // answers ERROR_MORE_DATA.
    wchar_t buffer[2048];
    DWORD type = 0;
    DWORD size = sizeof(buffer);
    rc = RegQueryValueExW(h, wide(name), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(h);
    v.code = static_cast<int>(rc);
    if (rc == ERROR_SUCCESS && type == REG_SZ) {
        qsizetype length = static_cast<qsizetype>(size / sizeof(wchar_t));
        while (length > 0 && buffer[length - 1] == L'\0') --length;
        v.isString = true;
        v.text = QString::fromWCharArray(buffer, length);
    }
    return v;
}

int WinRegistrySettings::writeString(SettingsRoot root, const QString& key, const QString& name, const QString& value) {
    HKEY h = nullptr;
    LONG rc = RegCreateKeyExW(rootKey(root), wide(key), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_SET_VALUE | KEY_CREATE_SUB_KEY, nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) return static_cast<int>(rc);
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    rc = RegSetValueExW(h, wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.utf16()), bytes);
    RegCloseKey(h);
    return static_cast<int>(rc);
}

}  // namespace brodex

#endif
