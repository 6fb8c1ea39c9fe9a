#pragma once
// The settings store: string values under keys of a system-wide store (the
// registry on Windows, a file tree elsewhere). The program's own settings
// live under kSettingsKey, read at start-up and written by the two start-up
// toggles of the Help menu.

#include <QString>

#include "base/settingsbackend.h"

namespace brodex {

inline constexpr const char* kSettingsKey = "Software\\Kelvora_Int\\KSetings";
inline constexpr const char* kValueProgramPath = "Kpath";
inline constexpr const char* kValueShowLogo = "Klogo";
inline constexpr const char* kValueAskLogon = "Kldlg";
// The credit lines of the about box, written by the installer.
inline constexpr const char* kValueCreditAuthor = "Kauthor";
inline constexpr const char* kValueCreditFaculty = "Kfaculty";
inline constexpr const char* kValueCreditDepartment = "Kdept";
inline constexpr const char* kValueCreditYearPlace = "Kyear";

// A key-value store on one root key. The subclasses only choose the root.
class _CLASS_REGISTRY {
public:
    // Longest value GETSTRING reads (its buffer holds 2048 bytes with the
    // terminating zero); WRITESTRING cuts a value to kWriteLimit characters.
    static constexpr int kReadLimit = 2047;
    static constexpr int kWriteLimit = 2046;

    virtual ~_CLASS_REGISTRY() = default;

    SettingsRoot HKEY() const { return m_root; }

    // Key path below the root on which the operations work. Assigning trims
    // blanks, then removes trailing "\" one by one, then leading "\", but
    // never down to fewer than one character.
    QString WORKING_SUBKEY() const { return m_workingSubkey; }
    void setWORKING_SUBKEY(const QString& path);

    // Result code of the last operation, 0 for success.
    int LASTERROR() const { return m_lastError; }

    // The key an operation with this subKey works on: the working subkey
    // alone when subKey (trimmed of blanks and of "\" at both ends) is empty,
    // else working subkey + "\" + subKey (subKey alone when there is no
    // working subkey).
    QString fullKey(const QString& subKey) const;

    // A string value with trailing blanks removed; empty when the key or the
    // value is missing, the value is too long or not stored as a string.
    QString GETSTRING(const QString& subKey, const QString& valueName);
    // Creates the key when needed and stores value (cut to kWriteLimit
    // characters) as a string. Returns the result code, also kept in LASTERROR.
    int WRITESTRING(const QString& subKey, const QString& valueName, const QString& value);

protected:
    // backend nullptr: the platform's store.
    explicit _CLASS_REGISTRY(SettingsRoot root, SettingsBackend* backend = nullptr);

private:
    SettingsRoot m_root;
    SettingsBackend* m_backend;
    QString m_workingSubkey;
    int m_lastError = settingsresult::kSuccess;
};

class CLASS_HKLM : public _CLASS_REGISTRY {
public:
    explicit CLASS_HKLM(SettingsBackend* backend = nullptr) : _CLASS_REGISTRY(SettingsRoot::LocalMachine, backend) {}
};

class CLASS_HKCU : public _CLASS_REGISTRY {
public:
    explicit CLASS_HKCU(SettingsBackend* backend = nullptr) : _CLASS_REGISTRY(SettingsRoot::CurrentUser, backend) {}
};

class CLASS_HKCR : public _CLASS_REGISTRY {
public:
    explicit CLASS_HKCR(SettingsBackend* backend = nullptr) : _CLASS_REGISTRY(SettingsRoot::ClassesRoot, backend) {}
};

// The start-up toggles: store "Klogo" / "Kldlg" as "1" (on) or "0" (off).
// A failed write is not reported; the result code is returned for callers
// that care.
int STARTLOGOSHOWCONT(bool on);
int STARTLOGONCONT(bool on);

}  // namespace brodex
