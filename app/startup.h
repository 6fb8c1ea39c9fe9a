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

// The four credit lines of the about box, from the values "Kauthor",
// "Kfaculty", "Kdept" and "Kyear" of the settings key (trimmed of blanks);
// a missing or blank value gives a neutral default.
struct AboutCredits {
    QString author;      // name and academic title
    QString faculty;     // university and faculty
    QString department;  // department
    QString yearPlace;   // year of the release and place
};
AboutCredits readAboutCredits();

// The folder up to and including its first ":" where paths have drive
// letters; empty elsewhere.
QString programDriveOf(const QString& folder);

// The data file named by the command-line arguments that follow the
// program's own path: joined by one blank, trimmed of blanks, one pair of
// enclosing double quotes removed. Never evaluated. Empty when none.
QString commandLineFile(const QStringList& argumentsAfterProgram);

}  // namespace brodex
