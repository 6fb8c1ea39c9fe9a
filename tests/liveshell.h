#pragma once
// For the tests of the shell: the state of the shell that is open (the shell
// owns it), and the settings the next shell made by a test starts with.

#include "app/gui/standardshellwindow.h"
#include "app/shellstate.h"
#include "app/startup.h"

namespace brodex::test {

inline ShellState& shellState() {
    STANDARDSHELLWINDOW* shell = STANDARDSHELLWINDOW::instance();
    if (!shell) qFatal("the test reads the shell state before it made a shell");
    return shell->state();
}

inline StartupSettings& testStartup() {
    static StartupSettings settings;
    return settings;
}

}  // namespace brodex::test
