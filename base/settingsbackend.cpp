#include "base/settingsbackend.h"

#ifdef Q_OS_WIN
#include "base/winregistrysettings.h"
#else
#include "base/filetreesettings.h"
#endif

namespace brodex {

SettingsBackend& SettingsBackend::platform() {
#ifdef Q_OS_WIN
    static WinRegistrySettings backend;
#else
    static FileTreeSettings backend;
#endif
    return backend;
}

}  // namespace brodex
