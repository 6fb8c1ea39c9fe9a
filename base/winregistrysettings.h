#pragma once
// The settings store on Windows: the registry itself.

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "base/settingsbackend.h"

namespace brodex {

class WinRegistrySettings : public SettingsBackend {
public:
    Value read(SettingsRoot root, const QString& key, const QString& name) override;
    int writeString(SettingsRoot root, const QString& key, const QString& name, const QString& value) override;
};

}  // namespace brodex

#endif
