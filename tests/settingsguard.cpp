#include "settingsguard.h"

#include <cstdlib>

namespace brodex::test {

namespace {

constexpr const char* kNoStore = BRODEX_BINARY_DIR "/tests/no-settings-store";

// Before main(), so that no test and no program a test starts ever falls back
// on the installed store.
const bool g_guarded = ::setenv("BRODEX_SETTINGS_ROOT", kNoStore, 1) == 0;

}  // namespace

void restoreSettingsRoot() { ::setenv("BRODEX_SETTINGS_ROOT", kNoStore, 1); }

}  // namespace brodex::test
