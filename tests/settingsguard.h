#pragma once
// The test programs never meet the settings store of an installed program
// (/etc/brodex, the user's configuration folder): each starts with
// BRODEX_SETTINGS_ROOT naming a folder of the build tree that is never made
// (settingsguard.cpp, linked into every test program), and a test that moved
// the store puts that value back instead of clearing it.

namespace brodex::test {

void restoreSettingsRoot();

}  // namespace brodex::test
