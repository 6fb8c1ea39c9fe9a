// User commands of the shell: the password dialog in its two modes, modal,
// owned by the shell.

#include "app/gui/standardshellwindow.h"
#include "users/gui/newpassworddialog.h"
#include "users/usertexts.h"

namespace brodex {

void STANDARDSHELLWINDOW::ADDNEWUSER() {
    NEWPASSWORDDIALOG dialog(this, QString::fromUtf8(usertexts::kAddUserCaption), true, state().programFolder,
                             state().currentLogonId);
    dialog.exec();
}

void STANDARDSHELLWINDOW::CHANGEUANDP() {
    NEWPASSWORDDIALOG dialog(this, QString::fromUtf8(usertexts::kChangeCaption), false, state().programFolder,
                             state().currentLogonId);
    dialog.exec();
    state().currentLogonId = dialog.logonId();
}

}  // namespace brodex
