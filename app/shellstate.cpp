#include "app/shellstate.h"

namespace brodex {

QString ShellState::dataFolder() const { return programFolder + QStringLiteral("/Data/"); }

QString ShellState::helpFile() const { return programFolder + QStringLiteral("/Brodex.chm"); }

ShellState& shellState() {
    static ShellState state;
    return state;
}

}  // namespace brodex
