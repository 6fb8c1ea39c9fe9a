#include "app/gui/standardshellwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include "app/apptexts.h"
#include "app/conventions.h"
#include "app/gui/tqmovewindow.h"
#include "app/gui/turkishmnemonics.h"
#include "base/gui/commandrouter.h"
#include "base/helpers.h"
#include "editor/gui/editorhost.h"
#include "editor/gui/editormode.h"
#include "editor/gui/standardpadmenu.h"
#include "entry/datawindow.h"
#include "entry/startrke_window.h"
#include "help/gui/helpviewer.h"

// The bundled icons live in a static library: their resource must be
// registered by name (outside any namespace).
static void initBrodexResources() { Q_INIT_RESOURCE(brodex); }

namespace brodex {

namespace {
STANDARDSHELLWINDOW* g_shell = nullptr;
}

STANDARDSHELLWINDOW* STANDARDSHELLWINDOW::instance() { return g_shell; }

STANDARDSHELLWINDOW::STANDARDSHELLWINDOW(const StartupSettings& startup, QWidget* parent)
    : QMainWindow(parent), m_state(ShellState::fromStartup(startup)) {
    initBrodexResources();
    g_shell = this;

    // 1. Frame: font, status bar with the clock, icons, caption. Tool bars of
    //    child windows go into the shell's own tool-bar area.
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icons/brodex-%1.png").arg(size));
    setWindowIcon(icon);
    setWindowTitle(QString::fromUtf8(texts::kShellCaptionAtCreation));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);

    m_unsavedMark = new QLabel(QString::fromUtf8(texts::kUnsavedMark), this);
    m_unsavedMark->setObjectName(QStringLiteral("unsavedMark"));
    m_unsavedMark->setToolTip(QString::fromUtf8(texts::kUnsavedMarkTip));
    m_unsavedMark->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    m_unsavedMark->hide();
    statusBar()->addPermanentWidget(m_unsavedMark);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("clock"));
    statusBar()->addPermanentWidget(m_clock);
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &STANDARDSHELLWINDOW::updateClock);
    m_clockTimer->start();
    updateClock();

    // Mnemonics with i letters answer both i keys of a Turkish keyboard, in
    // every menu the program shows.
    installTurkishMnemonics();

    // 2. EMPTYSHELLMENU with its tool bar and keys; the start-grayed items
    //    are grayed as the menu is built.
    buildMainMenu();
    buildToolBar();

    // 3.
    POSTINIT();

    // F1 on a highlighted menu item shows its help context.
    installMenuHelp();
}

STANDARDSHELLWINDOW::~STANDARDSHELLWINDOW() {
    if (g_shell == this) g_shell = nullptr;
    delete m_helpViewer.data();
    // The editor mode watches this window's events: it goes before its host does.
    delete m_editorMode;
    m_editorMode = nullptr;
    // The data windows and report windows use the state while they go: they
    // go before it does.
    delete m_mdi;
    m_mdi = nullptr;
}

void STANDARDSHELLWINDOW::updateClock() {
    m_clock->setText(QTime::currentTime().toString(QString::fromLatin1(kTimeFormat)));
    updateUnsavedMark();
}

// --- commands

QAction* STANDARDSHELLWINDOW::commandAction(const QString& eventName) const { return m_actions.value(eventName); }

QAction* STANDARDSHELLWINDOW::commandActionById(int id) const { return m_actionsById.value(id); }

bool STANDARDSHELLWINDOW::dispatch(const QByteArray& eventName) {
    // A data window is the sub-window itself, an editor window its widget.
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    return (sub && runEvent(sub->widget(), eventName)) || runEvent(sub, this, eventName);
}

bool STANDARDSHELLWINDOW::runShellCommand(const QByteArray& eventName) { return runEvent(this, eventName); }

void STANDARDSHELLWINDOW::connectCommand(QAction* action, const QByteArray& eventName) {
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, action, eventName] {
        // A checkable item shows a check mark; the command itself decides
        // whether it changes, so the toggle Qt made on triggering is undone.
        if (action->isCheckable()) {
            const QSignalBlocker block(action);
            action->setChecked(!action->isChecked());
        }
        dispatch(eventName);
    });
}

// --- menus of the modes

void STANDARDSHELLWINDOW::setModeMenus(QMenuBar* menuBar, QToolBar* toolBar) {
    // Take the current bars out of the layout without letting QMainWindow
    // delete them (setMenuBar() deletes the menu bar it replaces).
    layout()->setMenuBar(nullptr);
    if (m_modeActive) {
        if (m_modeMenuBar) m_modeMenuBar->hide();
        if (m_modeToolBar) removeToolBar(m_modeToolBar);
    } else {
        m_mainMenuBar->hide();
        removeToolBar(m_mainToolBar);
    }
    m_modeActive = true;
    m_modeMenuBar = menuBar;
    m_modeToolBar = toolBar;
    if (menuBar) {
        setMenuBar(menuBar);
        menuBar->show();
    }
    if (toolBar) {
        addToolBar(Qt::TopToolBarArea, toolBar);
        toolBar->show();
    }
}

void STANDARDSHELLWINDOW::restoreMainMenus() {
    if (!m_modeActive) return;
    layout()->setMenuBar(nullptr);
    if (m_modeMenuBar) m_modeMenuBar->hide();
    if (m_modeToolBar) removeToolBar(m_modeToolBar);
    m_modeMenuBar = nullptr;
    m_modeToolBar = nullptr;
    m_modeActive = false;
    setMenuBar(m_mainMenuBar);
    m_mainMenuBar->show();
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
    m_mainToolBar->show();
}

// --- services

void STANDARDSHELLWINDOW::setFileCaption(const QString& path) {
    setWindowTitle(QString::fromUtf8(texts::kShellCaptionFilePrefix) + path);
}

void STANDARDSHELLWINDOW::showStatusMessage(const QString& text) { statusBar()->showMessage(text); }

QString STANDARDSHELLWINDOW::statusMessage() const { return statusBar()->currentMessage(); }

void STANDARDSHELLWINDOW::updateUnsavedMark() {
    if (!m_unsavedMark) return;
    const ShellState& s = state();
    m_unsavedMark->setVisible(s.hasDataServer() && s.unsavedChanges);
}

// --- the data window

void STANDARDSHELLWINDOW::STARTRKE_WINDOW() {
    const QString kind =
        state().openFileKind == QLatin1String(".GVD") ? QStringLiteral(".GVD") : QStringLiteral(".AVD");
    if (QWidget* window = createDataWindow(kind)) showDataWindow(*m_mdi, window);
}

// --- arranging the child windows

void STANDARDSHELLWINDOW::WINDOWCASCADE() { m_mdi->cascadeSubWindows(); }

void STANDARDSHELLWINDOW::WINDOWTILE() { m_mdi->tileSubWindows(); }

void STANDARDSHELLWINDOW::WINDOWICON() {
    // Iconised children in rows along the bottom edge, left to right.
    const QSize area = m_mdi->viewport()->size();
    int x = 0;
    int bottom = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

// --- ending the program

void STANDARDSHELLWINDOW::FILEEXIT() { close(); }

bool STANDARDSHELLWINDOW::QUERYCLOSE() {
    if (!QUESTION(this, QString::fromUtf8(texts::kCaptionQuit), QString::fromUtf8(texts::kQuitQuestion))) return false;
    // The child windows go first: a data window hands its records back (so
    // that the save question below covers them) and every changed editor
    // window asks its own question; one that stays open keeps the program open.
    if (!closeChildWindowsForExit()) return false;
    ShellState& s = state();
    if (s.unsavedChanges) {
        const QString text = s.openTablePath() + QString::fromUtf8(texts::kDataChanged) + QStringLiteral("\n\n") +
                             QString::fromUtf8(texts::kSaveChangesQuestion);
        if (QUESTION(this, QString::fromUtf8(texts::kCaptionWarning), text)) {
            FILESAVE();
            // A save that failed has shown its error and left the flag set:
            // the program stays open rather than drop the changes.
            if (s.unsavedChanges) return false;
        }
    }
    if (s.hasDataServer()) closeDataServer();
    return true;
}

bool STANDARDSHELLWINDOW::closeChildWindowsForExit() {
    // The open data window's records (the cell being typed in too) go back
    // into the working record array; the window itself stays open.
    syncOpenDataWindow();
    if (m_editorMode && !m_editorMode->closeEditorsForExit()) return false;
    return true;
}

void STANDARDSHELLWINDOW::closeEvent(QCloseEvent* event) {
    if (!QUERYCLOSE()) {
        event->ignore();
        return;
    }
    event->accept();
    m_clockTimer->stop();
    emit shellClosed();
}

}  // namespace brodex
