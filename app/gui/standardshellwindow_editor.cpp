// The report editor's entry on the shell. Placeholder until the report editor is built.

#include "app/gui/standardshellwindow.h"

namespace brodex {

void STANDARDSHELLWINDOW::SREDITOR() {}

}  // namespace brodex
