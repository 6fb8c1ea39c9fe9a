#pragma once
// The parts of start-up that need no widgets: the settings start-up reads,
// and the data file named on the command line.

#include <QString>
#include <QStringList>

namespace brodex {

struct StartupSettings {
    QString programFolder;  // "Kpath" trimmed of blanks; empty: not installed
    QString programDrive;
    bool logonFlag = false;   // "Kldlg" == "1"
    bool splashFlag = false;  // "Klogo" == "1"
};

// Reads "Kpath", "Kldlg" and "Klogo" from the settings key.
StartupSettings readStartupSettings();

// The folder up to and including its first ":" where paths have drive
// letters; empty elsewhere.
QString programDriveOf(const QString& folder);

// The data file named by the command-line arguments that follow the
// program's own path: joined by one blank, trimmed of blanks, one pair of
// enclosing double quotes removed. Never evaluated. Empty when none.
QString commandLineFile(const QStringList& argumentsAfterProgram);

}  // namespace brodex
