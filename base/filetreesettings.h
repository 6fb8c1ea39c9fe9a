#pragma once
// The settings store on systems without a registry: a tree of folders, one
// folder per key, each key's values in one text file.
//
//   <store>/HKEY_LOCAL_MACHINE/Software/Kelvora_Int/KSetings/values.txt
//
// <store> is the folder named by the environment variable BRODEX_SETTINGS_ROOT
// when it is set, otherwise /etc/brodex (system-wide: readable by every user,
// writable by root, prepared by the installer). HKEY_CURRENT_USER lives under
// the user's configuration folder ($XDG_CONFIG_HOME/brodex) unless
// BRODEX_SETTINGS_ROOT is set; the other root keys under <store>.
//
// Key names and value names are matched without regard to case, as in the
// registry; a key that does not exist yet is created with the spelling given.
// A key component that is empty, "." or "..", or holds "/", is refused.
//
// values.txt is UTF-8, one value per line:
//
//   # comment (also ";"); blank lines are ignored
//   "Kpath"="/opt/brodex"
//   "Klogo"="1"
//   "Other"=dword:00000001
//
// Name and string value are in double quotes; inside them \\ stands for a
// backslash, \" for a double quote, \n and \r for line feed and carriage
// return. A value whose right side is not a quoted string is a value of
// another type: it exists, but reads as empty. Writing rewrites the file
// atomically, keeps every other line as it was, and replaces the line of the
// value (or appends one). New folders get mode 0755, a new file 0644.

#include "base/settingsbackend.h"

namespace brodex {

class FileTreeSettings : public SettingsBackend {
public:
    // storeFolder empty: resolved at every call from BRODEX_SETTINGS_ROOT or
    // the default, so a changed environment takes effect at once.
    explicit FileTreeSettings(const QString& storeFolder = QString()) : m_storeFolder(storeFolder) {}

    static QString defaultStoreFolder();
    QString rootFolder(SettingsRoot root) const;

    Value read(SettingsRoot root, const QString& key, const QString& name) override;
    int writeString(SettingsRoot root, const QString& key, const QString& name, const QString& value) override;

private:
    QString m_storeFolder;
};

}  // namespace brodex
