// Help, knowledge file and about box. Placeholders until the help viewer and
// the about box are built. The help file is state().helpFile().

#include "app/gui/standardshellwindow.h"

namespace brodex {

void STANDARDSHELLWINDOW::STATEOFKNOWLEDGE() {}

void STANDARDSHELLWINDOW::HELPINDEX() {}

void STANDARDSHELLWINDOW::HELPCONTENTS() {}

void STANDARDSHELLWINDOW::HELPUSINGHELP() {}

void STANDARDSHELLWINDOW::BDXHAKKINDA() {}

// Until the help viewer is built, every topic goes to the help index.
void STANDARDSHELLWINDOW::showHelpTopic(const QString& keyword) {
    (void)keyword;
    HELPINDEX();
}

}  // namespace brodex
