#include "app/shellstate.h"

namespace brodex {

QString ShellState::dataFolder() const { return programFolder + QStringLiteral("/Data/"); }

QString ShellState::helpFile() const { return programFolder + QStringLiteral("/Brodex.chm"); }

QString ShellState::knowledgeFile() const { return programFolder + QStringLiteral("/BDX_State_of_Knowledge.chm"); }

ShellState& shellState() {
    static ShellState state;
    return state;
}

}  // namespace brodex
