#pragma once
// Where the settings store keeps its keys. _CLASS_REGISTRY builds key paths
// and applies the reading and writing rules; a backend only opens keys and
// reads or writes one value. Result codes are the system codes of the
// Windows registry (0 success), whatever the backend, so LASTERROR means the
// same everywhere.

#include <QString>

namespace brodex {

enum class SettingsRoot { LocalMachine, CurrentUser, ClassesRoot };

namespace settingsresult {
inline constexpr int kSuccess = 0;        // ERROR_SUCCESS
inline constexpr int kNotFound = 2;       // ERROR_FILE_NOT_FOUND: key or value missing
inline constexpr int kAccessDenied = 5;   // ERROR_ACCESS_DENIED
inline constexpr int kBadPathname = 161;  // ERROR_BAD_PATHNAME: key path not usable
inline constexpr int kMoreData = 234;     // ERROR_MORE_DATA: value longer than the read buffer
inline constexpr int kIoFailed = 1016;    // ERROR_REGISTRY_IO_FAILED
}  // namespace settingsresult

class SettingsBackend {
public:
    struct Value {
        int code = settingsresult::kNotFound;
        bool isString = false;  // false: missing, or stored with another type
        QString text;           // the string, when isString
    };

    virtual ~SettingsBackend() = default;
    // Opens `key` ("A\B\C" below the root; empty: the root itself) for reading
    // and reads one value.
    virtual Value read(SettingsRoot root, const QString& key, const QString& name) = 0;
    // Creates or opens `key` and stores a string value; returns the result code.
    virtual int writeString(SettingsRoot root, const QString& key, const QString& name, const QString& value) = 0;

    // The backend of this platform: the registry on Windows, a file tree
    // elsewhere (see FileTreeSettings).
    static SettingsBackend& platform();
};

}  // namespace brodex
