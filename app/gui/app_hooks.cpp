// Start-up steps that belong to other parts of the program.

#include "app/gui/app.h"
#include "app/gui/splashscreen.h"
#include "app/gui/standardshellwindow.h"
#include "app/shellstate.h"
#include "users/gui/logondialog.h"
#include "users/pwserver.h"

namespace brodex {

// The splash screen: shown with the application as owner, it paints, start-up
// pauses one second, and it closes itself three seconds after it was shown.
void APP::showSplash() {
    auto* splash = new SPLASHSCREEN(nullptr);
    splash->SHOW();
}

// The user table: created, upgraded or given its index as needed.
void APP::KONTPWDBF() { ::brodex::KONTPWDBF(m_startup.programFolder); }

// LOGONDIALOG with the shell as owner, modal; returns LOGONOK, *logonId = LOGONID.
bool APP::logOn(STANDARDSHELLWINDOW* shell, QString* logonId) {
    LOGONDIALOG dialog(shell, shell->state().programFolder);
    dialog.exec();
    *logonId = dialog.LOGONOK() ? dialog.LOGONID() : QString();
    return dialog.LOGONOK();
}

}  // namespace brodex
