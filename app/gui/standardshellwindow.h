#pragma once
// The program's main window: a multiple-document frame with the main menu
// EMPTYSHELLMENU, its tool bar and the status bar with the clock.
//
// Commands run by event name: every menu item, tool button and key of the
// main menu is one QAction whose objectName is the event name (FILENEW,
// STARTRKE_WINDOW, ...). Triggering it runs the slot of that name on the
// current MDI child when the child has one (its widget first, then the
// QMdiSubWindow), otherwise the shell's slot (base/gui/commandrouter.h). A
// grayed action cannot be sent by any route (menu, tool button or key).
//
// The shell-wide state (app/shellstate.h) is the shell's own: state().
//
// The commands of the other subsystems are slots here whose bodies live in
// files of their own (standardshellwindow_*.cpp), so that they can be filled
// in without touching the menu code.

#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/shellstate.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenuBar;
class QTimer;
class QToolBar;

namespace brodex {

class ACTALERT;

namespace help {
class HelpViewer;
}

namespace editor {
class EditorHost;
class ReportEditorMode;
}  // namespace editor

class STANDARDSHELLWINDOW : public QMainWindow {
    Q_OBJECT

public:
    // startup: the settings start-up read (program folder, the two flags).
    explicit STANDARDSHELLWINDOW(const StartupSettings& startup = StartupSettings(), QWidget* parent = nullptr);
    ~STANDARDSHELLWINDOW() override;

    // The shell while it exists, else nullptr.
    static STANDARDSHELLWINDOW* instance();

    ShellState& state() { return m_state; }
    const ShellState& state() const { return m_state; }
    QMdiArea* mdiArea() const { return m_mdi; }
    QLabel* clockLabel() const { return m_clock; }

    // --- commands
    // The main-menu action of a command, by event name or by menu id; nullptr when none.
    QAction* commandAction(const QString& eventName) const;
    QAction* commandActionById(int id) const;
    // Runs a command by event name as described above; false when neither
    // the current child nor the shell has a slot of that name.
    bool dispatch(const QByteArray& eventName);
    // Runs the shell's own slot of that name, skipping the child windows;
    // false when the shell has none.
    bool runShellCommand(const QByteArray& eventName);
    // Shows the help file at a topic keyword (the data windows' and the
    // editor's context help, F1 on a highlighted menu item).
    void showHelpTopic(const QString& keyword);
    // Shows the knowledge base at a topic keyword ("EARLY_DEAD", ...).
    void showKnowledgeTopic(const QString& keyword);
    // The one help viewer window, made on first use; nullptr before that
    // unless create is true.
    help::HelpViewer* helpViewer(bool create = false);
    // The about box with the given owner (the shell when nullptr), modal.
    void showAbout(QWidget* owner);

    // --- menus of the modes
    // A data window or the report editor brings its own menu bar and tool
    // bar: the main menu and tool bar are put away (hidden, so their keys are
    // dead too) and these shown instead. The bars are re-parented to the
    // shell; the caller keeps them (they are not deleted when replaced).
    // nullptr for either: none shown.
    void setModeMenus(QMenuBar* menuBar, QToolBar* toolBar);
    // Shows EMPTYSHELLMENU and its tool bar again.
    void restoreMainMenus();
    bool showsMainMenu() const { return m_modeActive == false; }
    QMenuBar* mainMenuBar() const { return m_mainMenuBar; }
    QToolBar* mainToolBar() const { return m_mainToolBar; }

    // --- small services for the commands
    // Caption "Brodex 2.0 - " + path (a file was opened).
    void setFileCaption(const QString& path);
    // A message in the status bar (the report editor and Save As use it).
    void showStatusMessage(const QString& text);
    // The status-bar message now shown (empty when none).
    QString statusMessage() const;
    // What the status bar says after a file opened: its name, its record
    // count and whether its index had to be made anew; empty with no file.
    QString openedNote() const;
    // Shows or hides the status-bar mark of unsaved changes of the open file.
    void updateUnsavedMark();
    QLabel* unsavedMark() const { return m_unsavedMark; }
    // Closes the open data server without any question (end of QUERYCLOSE,
    // a failed re-index).
    virtual void closeDataServer();
    // Before the program ends: the data window gives its records back and the
    // editor windows ask their close questions; false when one stays open.
    virtual bool closeChildWindowsForExit();

    // --- files named from outside (standardshellwindow_handover.cpp)
    // A file named on the command line: a report (".GRD", ".ARD") opens in
    // the report editor, anything else goes to DOOPENFILE (which refuses what
    // is not a data file).
    virtual bool openNamedFile(const QString& path);
    // A file handed over by a second start while the program runs. It opens
    // as soon as no dialog or box is up and, for a data file, the main menu
    // shows (a data window or the editor keeps its file until it is left);
    // the shell comes to the front.
    void takeHandedFile(const QString& path);
    QStringList waitingHandedFiles() const { return m_handedFiles; }

public slots:
    // --- the frame (standardshellwindow.cpp, standardshellwindow_menu.cpp)
    virtual void POSTINIT();
    virtual void MI_ENADISABLE();
    virtual void LOGOGOSTER();
    virtual void ADPAROLASOR();
    virtual void STARTRKE_WINDOW();
    virtual void WINDOWCASCADE();
    virtual void WINDOWTILE();
    virtual void WINDOWICON();
    virtual void FILEEXIT();
    virtual bool QUERYCLOSE();

    // --- data file commands (standardshellwindow_files.cpp)
    virtual void FILENEW();
    virtual void FILEOPEN1();
    virtual void FILEOPEN2();
    virtual void FILECLOSE();
    virtual void FILESAVE();
    virtual bool FILESAVEAS();
    virtual void INDEKSYENILE();
    virtual bool DOOPENFILE(const QString& path);
    // The wait notice of a large file (if any) is hidden before an error box;
    // progress follows the index check.
    virtual bool DATASERVOPEN(const QString& path, const QString& kind, ACTALERT* notice = nullptr,
                              const DataFile::Progress& progress = {});
    // A working array server over a deep copy of the working records, ordered
    // by hatch date, parked in the shell state for the caller.
    virtual bool OPENASERVER();
    virtual bool AFILECREATE(const QString& path);
    virtual bool CFILECREATE(const QString& path);

    // --- report commands (standardshellwindow_reports.cpp)
    virtual void PARTEVAL();
    virtual void FULLEVAL();

    // --- report editor (standardshellwindow_editor.cpp)
    virtual void SREDITOR();

public:
    // The report editor's mode: its windows, menu and commands.
    editor::ReportEditorMode& editorMode();
public slots:

    // --- analysis windows (standardshellwindow_analysis.cpp)
    virtual void ANALIZSONUC();
    virtual void ANALIZSTANDART();
    virtual void ANALIZDENETIM();

public:
    // Shows a record (1-based number in the working records) in the data
    // window, opening the window when none is open.
    void showRecordInDataWindow(uint32_t record);
    // Closes the results windows and the data-quality list (the file they
    // describe is gone); the standards window stays.
    void closeAnalysisWindows();
public slots:

    // --- users (standardshellwindow_users.cpp)
    virtual void ADDNEWUSER();
    virtual void CHANGEUANDP();

    // --- help, knowledge file, about box (standardshellwindow_help.cpp)
    virtual void STATEOFKNOWLEDGE();
    virtual void HELPINDEX();
    virtual void HELPCONTENTS();
    virtual void HELPUSINGHELP();
    virtual void BDXHAKKINDA();

signals:
    // The shell has agreed to close (QUERYCLOSE said yes); start-up's event
    // loop ends on it.
    void shellClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The data window of the open file kind (RKE_COM_WIN for ".GVD",
    // RKE_ANAL_WIN otherwise), owned by the shell; nullptr while there is
    // none (standardshellwindow_datawindows.cpp).
    virtual QWidget* createDataWindow(const QString& kind);

private:
    ShellState m_state;
    // The working array server OPENASERVER parks, for a caller that keeps it
    // itself; nullptr (after the error box) when it cannot be set up.
    // `progress` (if any) hears 0..1000 as the copy and the order are made.
    std::unique_ptr<BARRAYSERVER> newWorkingArrayServer(const std::function<void(int permille)>& progress = {});
    void buildMainMenu();
    void buildToolBar();
    void updateClock();
    // Triggering the action dispatches its command; no picture in menus.
    void connectCommand(QAction* action, const QByteArray& eventName);

    QMdiArea* m_mdi = nullptr;
    std::unique_ptr<editor::EditorHost> m_editorHost;
    editor::ReportEditorMode* m_editorMode = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_unsavedMark = nullptr;
    QTimer* m_clockTimer = nullptr;
    QMenuBar* m_mainMenuBar = nullptr;
    QToolBar* m_mainToolBar = nullptr;
    QPointer<QMenuBar> m_modeMenuBar;
    QPointer<QToolBar> m_modeToolBar;
    bool m_modeActive = false;
    QHash<QString, QAction*> m_actions;
    QHash<int, QAction*> m_actionsById;
    // Files handed over by a second start, not opened yet.
    void openHandedFiles();
    QStringList m_handedFiles;
    bool m_handOverScheduled = false;
    QPointer<help::HelpViewer> m_helpViewer;
    QObject* m_menuHelp = nullptr;

    // Opens a help file in the viewer at a keyword and brings the viewer up.
    void showHelpFile(const QString& file, const QString& keyword);
    // F1 on a highlighted menu item shows the item's help context.
    void installMenuHelp();
    // "Yazdır" of the help viewer: the page shown, on the report editor's printer.
    void printHelpPage();
};

}  // namespace brodex
