// Start-up steps that belong to other parts of the program. Placeholders
// until the splash screen, the user table and the log-on dialog are built.

#include "app/gui/app.h"
#include "app/gui/standardshellwindow.h"

namespace brodex {

// The splash screen: shown with the application as owner, it paints, start-up
// pauses one second, and it closes itself three seconds after it was shown.
void APP::showSplash() {}

// The user table check of the users subsystem.
void APP::KONTPWDBF() {}

// LOGONDIALOG with the shell as owner, modal; returns LOGONOK, *logonId = LOGONID.
bool APP::logOn(STANDARDSHELLWINDOW* shell, QString* logonId) {
    (void)shell;
    logonId->clear();
    return true;
}

}  // namespace brodex
