// User commands of the shell. Placeholders until the password dialog
// (NEWPASSWORDDIALOG) is built: ADDNEWUSER opens it with caption
// "Yeni Kullanıcı Ekle" and new-user TRUE, CHANGEUANDP with
// "Ad ve Parola Değiştir" and new-user FALSE, both modal, owner the shell.

#include "app/gui/standardshellwindow.h"

namespace brodex {

void STANDARDSHELLWINDOW::ADDNEWUSER() {}

void STANDARDSHELLWINDOW::CHANGEUANDP() {}

}  // namespace brodex
