/*
 * A data window: an MDI child that puts a deep copy of the host's working records into an array
 * server ordered by hatch date, shows them in BDX_BROWSER through a RecordTableModel, and hands
 * the records back to the host when it closes. POSTINIT must succeed before the window has a
 * server, a model or menus. Menu and key commands arrive in dispatch as event names; they try this
 * window's slots first and the shell's otherwise. The record and move commands write a pending
 * cell edit before acting. g_open remembers the window whose POSTINIT last succeeded, so that
 * syncOpenDataWindow can copy its records back without closing it.
 */
#include "entry/datawindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QToolBar>
#include <exception>

#include "base/gui/commandrouter.h"
#include "base/gui/icons.h"
#include "base/prompt.h"
#include "entry/bdx_browser.h"
#include "entry/datadialog.h"
#include "entry/datawindowhost.h"
#include "entry/recordtablemodel.h"
#include "entry/rke_win_menu.h"

namespace brodex {

namespace {

// A QPointer, so it reads as null once that window is deleted.
QPointer<DATAWINDOW> g_open;

// Records the user can append before the window's copy has to grow.
constexpr uint32_t kSpareRows = 1024;

// A deep copy with room for the records the user will append, so that an
// append does not move all the records.
RecordArray deepCopy(const RecordArray& rows) {
    // A null array gives an empty RecordArray, with nothing reserved.
    if (rows.isNull()) return {};
    RecordArray copy(rows);
    // Reserves the row count plus 1024, e.g. 5000 rows get room for 6024.
    copy.reserve(rows.rowCount() + kSpareRows);
    return copy;
}

}  // namespace

DATAWINDOW::DATAWINDOW(DataWindowHost& host, const char* caption, const FieldDefs& structure,
                       const std::vector<FieldDescEntry>& fieldDesc, std::span<const entrytexts::Column> columns,
                       QWidget* parent)
    : QMdiSubWindow(parent), m_host(host), m_structure(structure), m_fieldDesc(fieldDesc), m_columns(columns) {
    // Deleted when closed; closeEvent hands the records back before that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(caption));
    setWindowIcon(icons::program());

    m_browser = new BDX_BROWSER;
    setWidget(m_browser);

    m_winMenu = new RKE_WIN_MENU(this);
    m_conMenu = new DW_CON_MENU(this);
    connect(m_winMenu, &RKE_WIN_MENU::command, this, &DATAWINDOW::dispatch);
    connect(m_conMenu, &DW_CON_MENU::command, this, &DATAWINDOW::dispatch);
    // The keys work wherever the focus is in this window, whether or not the
    // shell shows the menus yet.
    addActions(m_winMenu->actions());
    // The whole window menu takes keys, but from the context menu only its key actions are added.
    addActions(m_conMenu->keyActions());

    // Whenever this window becomes the active child, its menus are the shell's.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        // Runs only on the change to active, not on other state changes, and not after closing or
        // before a server is bound.
        if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive) && !m_closed && m_server) {
            showModeMenus();
        }
    });
    connect(m_browser, &BDX_BROWSER::formRequested, this, &DATAWINDOW::VIEWFORM);
    connect(m_browser, &BDX_BROWSER::closeRequested, this, &DATAWINDOW::CLOSE);
    connect(m_browser, &BDX_BROWSER::contextMenuRequested, this,
            [this](const QPoint& at) { m_conMenu->menu()->popup(at); });
}

DATAWINDOW::~DATAWINDOW() {
    // Destroyed without closing (the shell went away): the host is not touched.
    if (g_open == this) g_open = nullptr;
}

DATAWINDOW* DATAWINDOW::openWindow() { return g_open; }

DATADIALOG* DATAWINDOW::recordDialog() const { return m_dialog; }

std::unique_ptr<BARRAYSERVER> DATAWINDOW::createServer(const FieldDefs& structure, RecordArray rows) {
    return std::make_unique<BARRAYSERVER>(structure, std::move(rows));
}

bool DATAWINDOW::POSTINIT() {
    std::unique_ptr<BARRAYSERVER> server;
    bool raised = false;
    try {
        // The host's records are copied, so the host keeps its own until the window hands its rows
        // back.
        server = createServer(m_structure, deepCopy(m_host.workingRecords()));
        m_host.openingProgress(500);
        // A nonzero STATUS counts as a failed server: no order is built, and the check below
        // returns false.
        if (server && !server->STATUS()) {
            server->CREATEORDER(QString::fromLatin1(kHatchDateKey.data()));
            // Room for 1024 appends past the last record.
            server->reserve(server->LASTREC() + kSpareRows);
        }
        m_host.openingProgress(900);
    } catch (const std::exception&) {
        raised = true;
    } catch (...) {
        raised = true;
    }
    if (raised) {
        showBox(QString::fromUtf8(entrytexts::kErrorCaption), QString::fromUtf8(entrytexts::kEntryError),
                PromptBox::Icon::Stop, PromptBox::Buttons::Ok, this);
    }
    // On failure the unique_ptr destroys the server; the host and g_open stay as they were.
    if (raised || !server || server->STATUS()) return false;

    // Ownership passes to the window as its child; release keeps the unique_ptr from deleting it
    // as well.
    server->setParent(this);
    bind(server.release());
    m_host.setWorkingArrayServer(m_server);
    g_open = this;
    return true;
}

void DATAWINDOW::bind(BARRAYSERVER* server) {
    m_server = server;
    connect(m_server, &BARRAYSERVER::notice, this, &DATAWINDOW::NOTIFY);

    std::vector<RecordTableModel::Column> columns;
    for (const entrytexts::Column& c : m_columns) {
        RecordTableModel::Column col;
        // The loop does not stop at a match, so with duplicate names in the field descriptions the
        // last entry's spec is used.
        col.field = m_server->layout().fieldIndex(c.field);
        for (const FieldDescEntry& e : m_fieldDesc) {
            if (e.name == QLatin1String(c.field)) col.fieldSpec = e.fieldSpec;
        }
        Q_ASSERT(col.field >= 0 && col.fieldSpec.hyperLabel.name == QLatin1String(c.field));
        col.caption = QString::fromUtf8(c.caption);
        col.widthChars = c.width;
        columns.push_back(col);
    }
    m_model = new RecordTableModel(m_server, std::move(columns), this);
    m_browser->setRecordModel(m_model);
}

// Every kind returns true; only field changes, appends, deletions and file changes mark the host's
// records as unsaved.
bool DATAWINDOW::NOTIFY(int kind) {
    switch (kind) {
        case BARRAYSERVER::NOTIFYFIELDCHANGE:
        case BARRAYSERVER::NOTIFYAPPEND:
        case BARRAYSERVER::NOTIFYDELETE:
        case BARRAYSERVER::NOTIFYFILECHANGE:
            m_host.setUnsavedChanges(true);
            break;
        default:
            break;
    }
    return true;
}

void DATAWINDOW::showModeMenus() {
    m_host.setModeMenus(m_winMenu->menuBar(), m_winMenu->toolBar());
    m_menusShown = true;
}

bool DATAWINDOW::dispatch(const QByteArray& eventName) {
    // The shell gets the event only when no slot of this window runs it.
    return runEvent(this, eventName) || m_host.dispatchToShell(eventName.constData());
}

// --- records

bool DATAWINDOW::APPEND() {
    if (!m_server) return false;
    m_browser->commitPendingEdit();
    // Painting is off during the append, so the table is not drawn while the server changes.
    m_browser->setUpdatesEnabled(false);
    const bool appended = m_server->APPEND();
    m_browser->setUpdatesEnabled(true);
    if (!appended) {
        showBox(QString::fromUtf8(entrytexts::kMessCaption), QString::fromUtf8(entrytexts::kAppendFailed),
                PromptBox::Icon::Information);
        return false;
    }
    // Entry of the new record starts in its first column.
    m_browser->setCurrentIndex(m_model->index(m_model->currentRow(), 0));
    return true;
}

void DATAWINDOW::RDELETE() {
    if (!m_server) return;
    m_browser->commitPendingEdit();
    // LASTREC of zero means there is nothing to delete.
    if (m_server->LASTREC() == 0) {
        showBox(QString::fromUtf8(entrytexts::kMessCaption), QString::fromUtf8(entrytexts::kNoRecords),
                PromptBox::Icon::Information);
        return;
    }
    // Hayır is the default: Enter after the key never deletes a record.
    if (!askYesNo(deleteCaption(), QString::fromUtf8(entrytexts::kDeleteQuestion), PromptBox::Icon::Question, this,
                  PromptBox::DefaultButton::No)) {
        return;
    }
    m_browser->setUpdatesEnabled(false);
    m_model->removeCurrentRecord();
    // Deleting the last record leaves the server at end-of-file; stepping back one keeps a record
    // current while any remain.
    if (m_server->atEof() && m_server->LASTREC() > 0) m_server->SKIP(-1);
    m_browser->setUpdatesEnabled(true);
}

// --- views, help

void DATAWINDOW::VIEWFORM() {
    if (!m_model) return;
    m_browser->commitPendingEdit();
    // One dialog per window: a second request brings the open one to the front.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = createRecordDialog(m_model);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Back in the table when the dialog is gone.
    connect(m_dialog, &QDialog::finished, m_browser, [this] {
        // The top-level window is activated before the table takes the focus, so the keys reach
        // the table again.
        window()->activateWindow();
        m_browser->setFocus();
    });
    // open() shows the dialog window-modal and returns at once.
    m_dialog->open();
}

void DATAWINDOW::VIEWTABLE() { m_browser->setFocus(); }

void DATAWINDOW::HELPCONTEXT() { m_host.showHelp(QString::fromUtf8(entrytexts::kHelpKeyword)); }

void DATAWINDOW::BDXHAKKINDA() { m_host.BDXHAKKINDA(this); }

// --- moving

void DATAWINDOW::GOTOP() {
    if (!m_server) return;
    m_browser->commitPendingEdit();
    m_server->GOTOP();
}

void DATAWINDOW::GOBOTTOM() {
    if (!m_server) return;
    m_browser->commitPendingEdit();
    m_server->GOBOTTOM();
}

void DATAWINDOW::SKIPPREVIOUS() {
    if (!m_server) return;
    m_browser->commitPendingEdit();
    // No step back from end-of-file or from the first record.
    if (!m_server->atEof() && m_server->position() > 0) m_server->SKIP(-1);
}

void DATAWINDOW::SKIPNEXT() {
    if (!m_server) return;
    m_browser->commitPendingEdit();
    // The last record stays current: there is no empty row past it.
    if (m_server->position() + 1 < m_server->orderSize()) m_server->SKIP(1);
}

// --- cell editing

QModelIndex DATAWINDOW::currentCell() const { return m_model ? m_browser->currentIndex() : QModelIndex(); }

void DATAWINDOW::writeCurrentCell(const QString& text) {
    const QModelIndex cell = currentCell();
    if (cell.isValid()) m_model->setData(cell, text, Qt::EditRole);
}

void DATAWINDOW::UNDO() { m_browser->revertPendingEdit(); }

void DATAWINDOW::CUT() {
    // While a cell is being edited, the clipboard commands act on the editor's text; otherwise
    // they act on the whole cell value.
    if (QLineEdit* editor = m_browser->activeEditor()) return editor->cut();
    const QModelIndex cell = currentCell();
    if (!cell.isValid()) return;
    QApplication::clipboard()->setText(cell.data(Qt::EditRole).toString());
    // The cell is copied first, then emptied through the model like a typed empty value.
    writeCurrentCell(QString());
}

void DATAWINDOW::COPY() {
    if (QLineEdit* editor = m_browser->activeEditor()) return editor->copy();
    const QModelIndex cell = currentCell();
    if (cell.isValid()) QApplication::clipboard()->setText(cell.data(Qt::EditRole).toString());
}

void DATAWINDOW::PASTE() {
    if (QLineEdit* editor = m_browser->activeEditor()) return editor->paste();
    // A pasted text that is not a value of the field is not written.
    writeCurrentCell(QApplication::clipboard()->text().trimmed());
}

void DATAWINDOW::CLEAR() {
    if (QLineEdit* editor = m_browser->activeEditor()) return editor->clear();
    writeCurrentCell(QString());
}

// --- closing

void DATAWINDOW::CLOSE() { close(); }

// Another event name for the same close.
void DATAWINDOW::CLOSEWIN() { CLOSE(); }

void DATAWINDOW::copyBackRecords() {
    // Nothing to hand back without a server, or from one that is already closed.
    if (!m_server || m_server->isClosed()) return;
    // The dialog's field, then the cell edit, are written before COMMIT. The host gets a copy of
    // the rows, and the window keeps working on its server.
    if (m_dialog) m_dialog->submitPending();
    m_browser->commitPendingEdit();
    m_server->COMMIT();
    m_host.setWorkingRecords(RecordArray(m_server->DATA()));
}

bool DATAWINDOW::QUERYCLOSE() {
    // Runs only once, even though closing may reach it more than once.
    if (m_closed) return true;
    m_closed = true;
    if (m_dialog) {
        // The dialog goes with its window (and may be the one that asked for the close).
        m_dialog->submitPending();
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    // A server closed under the window has no records to hand back: the shell's stay.
    if (m_server && !m_server->isClosed()) {
        m_browser->commitPendingEdit();
        m_server->COMMIT();
        // The model lets go of the server before its rows are taken, so the table no longer reads
        // from them.
        m_model->detach();
        // The server is closed right after: its rows are handed over instead of copied.
        m_host.setWorkingRecords(m_server->takeDATA());
        // Cleared only if the host still names this server and not another window's.
        if (m_host.workingArrayServer() == m_server) m_host.setWorkingArrayServer(nullptr);
    }
    if (g_open == this) g_open = nullptr;
    m_host.MI_ENADISABLE();
    // The main menus come back only when this window had put its own in place.
    if (m_menusShown) m_host.restoreMainMenus();
    m_menusShown = false;
    return true;
}

void DATAWINDOW::closeEvent(QCloseEvent* event) {
    QUERYCLOSE();
    // QUERYCLOSE always returns true and the event is passed on unignored, so the close always
    // goes through.
    QMdiSubWindow::closeEvent(event);
}

bool syncOpenDataWindow() {
    DATAWINDOW* w = DATAWINDOW::openWindow();
    // False when no data window is open; nothing is copied.
    if (!w) return false;
    w->copyBackRecords();
    return true;
}

}  // namespace brodex
