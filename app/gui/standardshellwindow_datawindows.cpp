// The data windows STARTRKE_WINDOW opens. Placeholder until RKE_COM_WIN and
// RKE_ANAL_WIN are built: return the window for `kind` (".GVD": RKE_COM_WIN,
// otherwise RKE_ANAL_WIN), created with the shell as owner, command id 26616
// and no server. STARTRKE_WINDOW gives it the shell's whole client area,
// places it with TQMOVEWINDOW(window, 1) and shows it.

#include "app/gui/standardshellwindow.h"

namespace brodex {

QWidget* STANDARDSHELLWINDOW::createDataWindow(const QString& kind) {
    (void)kind;
    return nullptr;
}

}  // namespace brodex
