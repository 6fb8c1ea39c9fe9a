#pragma once
// DATAWINDOW: the common part of the two data windows (RKE_COM_WIN,
// RKE_ANAL_WIN), a child window of the shell's multiple-document area.
//
// The window edits a private copy of the shell's working record array through
// its own array server, ordered by hatch date, and shows it in a BDX_BROWSER.
// Every change (field written, record appended, deleted, table packed) sets
// the shell's unsaved-changes flag; moving never does. On closing, whatever
// closes it, the window commits the pending edit, hands a copy of its records
// back to the shell as the new working record array, closes its server and
// lets the shell refresh its menu: it always closes and asks nothing. It never
// reads or writes the file.
//
// Commands arrive by event name from the window's menu bar, tool bar, keys
// and context menu (rke_win_menu.h). The window runs those it has an
// operation for and hands the others to the shell.
//
// At most one data window is open at a time (openWindow()).

#include <QByteArray>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>
#include <span>
#include <vector>

#include "datafiles/dataservers.h"
#include "entry/entrytexts.h"

namespace brodex {

class BDX_BROWSER;
class DATADIALOG;
class DW_CON_MENU;
class DataWindowHost;
class RKE_WIN_MENU;
class RecordTableModel;

class DATAWINDOW : public QMdiSubWindow {
    Q_OBJECT
public:
    ~DATAWINDOW() override;

    // The data window that is open, or nullptr.
    static DATAWINDOW* openWindow();

    // Sets up the records: a deep copy of the working record array in a new
    // array server in hatch-date order. False when the server could not be
    // made (the error box has been shown when its creation failed); the window
    // must then be ended, and nothing else has changed.
    bool POSTINIT();

    // Change notices of the server: sets the unsaved-changes flag on a field
    // write (-1), a deleted record (6), an appended record (7) and a changed
    // table (10). Returns true.
    bool NOTIFY(int kind);

    // The closing steps; always true. Runs once, from closeEvent.
    bool QUERYCLOSE();

    // Commits the pending edit and copies the window's records into the
    // shell's working record array; the window stays open. The shell's quit
    // sequence calls this (through syncOpenDataWindow()) before it asks
    // whether to save.
    void copyBackRecords();

    // Runs a command by event name: this window's operation of that name,
    // otherwise the shell's. False when neither has one.
    bool dispatch(const QByteArray& eventName);

    // Hands this window's menu bar and tool bar to the shell.
    void showModeMenus();

    DataWindowHost& host() const { return m_host; }
    BARRAYSERVER* server() const { return m_server; }
    RecordTableModel* model() const { return m_model; }
    BDX_BROWSER* browser() const { return m_browser; }
    RKE_WIN_MENU* winMenu() const { return m_winMenu; }
    DW_CON_MENU* conMenu() const { return m_conMenu; }
    // The open record dialog, or nullptr.
    DATADIALOG* recordDialog() const;

    // Commands the window answers itself.
    Q_INVOKABLE bool APPEND();
    Q_INVOKABLE void RDELETE();
    Q_INVOKABLE void VIEWFORM();
    Q_INVOKABLE void HELPCONTEXT();
    Q_INVOKABLE void BDXHAKKINDA();
    Q_INVOKABLE void CLOSE();
    // The context menu's "Kapa&t": closes the window like CLOSE.
    Q_INVOKABLE void CLOSEWIN();
    Q_INVOKABLE void UNDO();
    Q_INVOKABLE void CUT();
    Q_INVOKABLE void COPY();
    Q_INVOKABLE void PASTE();
    Q_INVOKABLE void CLEAR();
    Q_INVOKABLE void GOTOP();
    Q_INVOKABLE void SKIPPREVIOUS();
    Q_INVOKABLE void SKIPNEXT();
    Q_INVOKABLE void GOBOTTOM();
    Q_INVOKABLE void VIEWTABLE();

protected:
    DATAWINDOW(DataWindowHost& host, const char* caption, const FieldDefs& structure,
               const std::vector<FieldDescEntry>& fieldDesc, std::span<const entrytexts::Column> columns,
               QWidget* parent = nullptr);

    // Makes the array server over the rows; throws when it cannot be made.
    virtual std::unique_ptr<BARRAYSERVER> createServer(const FieldDefs& structure, RecordArray rows);
    // The caption of the deletion question.
    virtual QString deleteCaption() const = 0;
    virtual DATADIALOG* createRecordDialog(RecordTableModel* model) = 0;

    void closeEvent(QCloseEvent* event) override;

private:
    void bind(BARRAYSERVER* server);
    QModelIndex currentCell() const;
    void writeCurrentCell(const QString& text);

    DataWindowHost& m_host;
    const FieldDefs& m_structure;
    const std::vector<FieldDescEntry>& m_fieldDesc;
    std::span<const entrytexts::Column> m_columns;

    BDX_BROWSER* m_browser;
    RKE_WIN_MENU* m_winMenu;
    DW_CON_MENU* m_conMenu;
    BARRAYSERVER* m_server = nullptr;  // child of this window
    RecordTableModel* m_model = nullptr;
    QPointer<DATADIALOG> m_dialog;
    bool m_menusShown = false;
    bool m_closed = false;
};

// Brings the records of the open data window back into the shell's working
// record array (see DATAWINDOW::copyBackRecords). False when none is open.
bool syncOpenDataWindow();

}  // namespace brodex
