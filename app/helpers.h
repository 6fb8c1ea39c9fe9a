#pragma once
// The application frame's helpers; the ones every floor uses are in
// base/helpers.h.

#include "base/helpers.h"

namespace brodex {

struct ShellState;

// Makes the program folder of state current again (and the default folder
// for tables); called after every file dialog.
void BDXDEFAULTS(const ShellState& state);

}  // namespace brodex
