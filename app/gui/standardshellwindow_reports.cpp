// Report commands of the shell. Placeholders until the report commands are built.

#include "app/gui/standardshellwindow.h"

namespace brodex {

void STANDARDSHELLWINDOW::PARTEVAL() {}

void STANDARDSHELLWINDOW::FULLEVAL() {}

}  // namespace brodex
