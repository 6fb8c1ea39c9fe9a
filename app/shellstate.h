#pragma once
// The shell-wide state, held by the shell window (STANDARDSHELLWINDOW::state()).
// Start-up's settings fill the first block when the shell is made; the data
// file commands, the data windows and the report commands keep the rest up to
// date. Code below the shell is given what it needs of it as parameters.

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/startup.h"
#include "datafiles/barrayserver.h"
#include "datafiles/dataservers.h"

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

    // --- the open data file and the records in memory
    std::unique_ptr<RKEDataServer> dataServer;  // the open data server, none when no file is open
    RecordArray workingRecords;                 // the working record array (file order: hatch date)
    // The working array server of the open data window (or the one
    // OPENASERVER made); not owned here: whoever creates one closes it.
    QPointer<BARRAYSERVER> workingArrayServer;
    // What the hatch choice dialog left for the partial report.
    QList<uint32_t> recordNumberMap;
    QList<int> selectionList;

    // Opening or saving a file of at least this many records shows the wait
    // notice, its bar moving as the records are read or written.
    uint32_t longStepRecords = 2000000;

    bool hasDataServer() const { return bool(dataServer); }
    bool hasRecords() const { return workingRecords.rowCount() > 0; }
    QString openTablePath() const { return dataServer ? dataServer->fullPath() : QString(); }

    // ====================================================================
    // REPORT EDITOR - the editor list and the untitled counter go here.
    // ====================================================================

    // programFolder + "/Data/": new data files are created here, the open and
    // save dialogs start here.
    QString dataFolder() const;
    // programFolder + "/Brodex.chm"
    QString helpFile() const;
    // programFolder + "/BDX_State_of_Knowledge.chm", the knowledge base.
    QString knowledgeFile() const;

    // A state with the start-up block taken from the settings.
    static ShellState fromStartup(const StartupSettings& settings);
};

}  // namespace brodex
