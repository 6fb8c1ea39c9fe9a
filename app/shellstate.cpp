#include "app/shellstate.h"

namespace brodex {

QString ShellState::dataFolder() const { return programFolder + QStringLiteral("/Data/"); }

QString ShellState::helpFile() const { return programFolder + QStringLiteral("/Brodex.chm"); }

QString ShellState::knowledgeFile() const { return programFolder + QStringLiteral("/BDX_State_of_Knowledge.chm"); }

ShellState ShellState::fromStartup(const StartupSettings& settings) {
    ShellState s;
    s.programFolder = settings.programFolder;
    s.programDrive = settings.programDrive;
    s.splashFlag = settings.splashFlag;
    s.logonFlag = settings.logonFlag;
    return s;
}

}  // namespace brodex
