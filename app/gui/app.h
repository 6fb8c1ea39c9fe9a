#pragma once
// The application object: start-up from the conventions to the event loop.
//
// START (needs a QApplication):
//   1. conventions (dates, numbers, tables), Qt's Turkish translations, font
//      twins, the Qt prompt (unless another prompt is installed, as in tests)
//   2. single instance "Brodex-Tr": a second copy hands its command-line file
//      to the running copy and ends; without a file (or when the running copy
//      does not take it) it shows the error box and ends. The first copy
//      listens for such files (InstanceServer) until START returns.
//   3. settings: "Kpath" (missing or blank: the installation box, end),
//      "Kldlg", "Klogo"
//   4. INITIALIZE: default table folder, decimal point, search path, the
//      splash screen (showSplash), the user table (KONTPWDBF)
//   5. the data file named on the command line
//   6. the shell (createShell)
//   7. DOOPENFILE of that file (a report: the report editor, openNamedFile)
//   8. the shell shown
//   9. the log-on (logOn) when "Kldlg" asked for it; a failed log-on ends
//  10. the event loop, until the shell has closed

#include <QString>
#include <QStringList>
#include <memory>

#include "app/startup.h"

namespace brodex {

class STANDARDSHELLWINDOW;

class APP {
public:
    APP();
    virtual ~APP();

    // Returns the exit code: 0 after the shell closed, 1 when start-up ended
    // the program (second copy, incomplete installation, failed log-on).
    int START();
    virtual void INITIALIZE();

    // While START runs: the shell (from step 6) and the command-line file.
    STANDARDSHELLWINDOW* shell() const { return m_shell.get(); }
    QString commandLinePath() const { return m_commandLinePath; }
    // What start-up read from the settings (step 3) and the log-on ID of a
    // successful log-on (step 9); kept after START has returned.
    const StartupSettings& startupSettings() const { return m_startup; }
    QString logonId() const { return m_logonId; }

protected:
    // The command line, the program's own path first (QCoreApplication::arguments()).
    virtual QStringList arguments() const;
    virtual std::unique_ptr<STANDARDSHELLWINDOW> createShell();
    // Step 4.4: the splash screen, shown when the splash flag is set.
    virtual void showSplash();
    // Step 4.5: makes sure the user table exists.
    virtual void KONTPWDBF();
    // Step 9: LOGONDIALOG, modal, owner the shell. Returns its LOGONOK and
    // puts its LOGONID into *logonId.
    virtual bool logOn(STANDARDSHELLWINDOW* shell, QString* logonId);

private:
    std::unique_ptr<STANDARDSHELLWINDOW> m_shell;
    QString m_commandLinePath;
    StartupSettings m_startup;
    QString m_logonId;
};

// Loads Qt's Turkish translations (qtbase_tr.qm) into the application;
// false, with a note on standard error, when they cannot be loaded.
bool loadQtTranslations();

// Before the QApplication is made: Qt's own dialogs show dates, day and
// month names and file types in Turkish whatever the system's locale is
// (Qt reads them from LC_TIME and LC_MESSAGES once, at start). The C
// library keeps the user's own locale, numbers included.
void preferTurkishForQt();

}  // namespace brodex
