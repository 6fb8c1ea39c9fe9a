#pragma once
// The shell-wide state: one instance for the whole program, owned by the
// shell window and reachable without widgets through shellState(). Start-up
// fills the first block; the data file commands, the data windows and the
// report commands keep the rest up to date.

#include <QString>

namespace brodex {

struct ShellState {
    // --- read at start-up
    QString programFolder;    // from "Kpath", trimmed; no trailing separator
    QString programDrive;     // program folder up to and including ":"; empty without drive letters
    bool splashFlag = false;  // "Klogo" == "1" at start-up
    bool logonFlag = false;   // "Kldlg" == "1" at start-up
    QString currentLogonId;   // user name of the successful log-on, empty if none

    // --- the open data file
    QString openFileKind;         // ".GVD", ".AVD" or empty
    bool unsavedChanges = false;  // the working record array differs from the table
    QString lastReportPath;       // full path of the report written last

    // ====================================================================
    // OPEN DATA SERVER AND WORKING RECORD ARRAY - belong to the data file
    // commands. The open data server, the working record array and the
    // working array server are added here. Until then the three fields below
    // stand for them; the shell reads them only through hasDataServer(),
    // hasRecords() and openTablePath(), so only those need new bodies.
    QString openFilePath;              // full path of the open table
    bool dataServerOpen = false;       // stands for "a data server is open"
    qsizetype workingRecordCount = 0;  // stands for the working record array's size

    bool hasDataServer() const { return dataServerOpen; }
    bool hasRecords() const { return workingRecordCount > 0; }
    QString openTablePath() const { return openFilePath; }
    // ====================================================================

    // ====================================================================
    // REPORT EDITOR - the editor list and the untitled counter go here.
    // ====================================================================

    // programFolder + "/Data/": new data files are created here, the open and
    // save dialogs start here.
    QString dataFolder() const;
    // programFolder + "/Brodex.chm"
    QString helpFile() const;
};

ShellState& shellState();

}  // namespace brodex
