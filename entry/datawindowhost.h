#pragma once
// What a data window needs from the shell window. The shell implements this
// interface; the data windows never include the shell's own headers.
//
// Menus: a data window hands its menu bar and tool bar to setModeMenus() when
// it becomes the active child window, and calls restoreMainMenus() when it
// closes. The data window keeps ownership of both (it deletes them when it is
// destroyed, and copes with their being deleted earlier): the shell hides its
// own menu bar and tool bar and shows these in their place; restoreMainMenus()
// puts the shell's own back. The shell takes the bar out of its layout before
// it replaces it, so that QMainWindow never deletes the data window's bar.

#include <QString>

#include "datafiles/recordarray.h"

class QMdiArea;
class QMenuBar;
class QToolBar;
class QWidget;

namespace brodex {

class BARRAYSERVER;

class DataWindowHost {
public:
    virtual ~DataWindowHost() = default;

    // The multiple-document area the data window lives in; its window() is the shell.
    virtual QMdiArea* mdiArea() = 0;

    // The shell's working record array: read when a data window opens, replaced when it closes.
    virtual const RecordArray& workingRecords() const = 0;
    virtual void setWorkingRecords(RecordArray rows) = 0;

    virtual void setUnsavedChanges(bool changed) = 0;
    virtual bool unsavedChanges() const = 0;

    // The shell-wide reference to the working array server last created. The
    // data window sets it to its own server when it opens and, when it closes
    // and the reference is still its server, sets it to nullptr (the server is
    // gone then).
    virtual void setWorkingArrayServer(BARRAYSERVER* server) = 0;
    virtual BARRAYSERVER* workingArrayServer() const = 0;

    // Menu enabling by file state; called after a data window has closed.
    virtual void MI_ENADISABLE() = 0;

    virtual void setModeMenus(QMenuBar* bar, QToolBar* toolBar) = 0;
    virtual void restoreMainMenus() = 0;

    // The program's help at a keyword ("Veri Girişi").
    virtual void showHelp(const QString& keyword) = 0;
    // The about dialog with the given owner.
    virtual void BDXHAKKINDA(QWidget* owner) = 0;

    // ".GVD", ".AVD" or empty.
    virtual QString openFileKind() const = 0;

    // How far the opening of a data window has come, 0..1000 (the records
    // copied, then ordered): for the wait notice over a large file.
    virtual void openingProgress(int permille) { (void)permille; }

    // Runs a command that the data window does not answer (WINDOWCASCADE,
    // WINDOWTILE, HELPINDEX, HELPCONTENTS, ...). False when the shell has none.
    virtual bool dispatchToShell(const char* eventName) = 0;
};

}  // namespace brodex
