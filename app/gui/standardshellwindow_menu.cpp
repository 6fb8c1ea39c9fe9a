// EMPTYSHELLMENU, its tool bar, and the rules that check and gray its items.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/apptexts.h"
#include "app/gui/standardshellwindow.h"
#include "app/shellstate.h"
#include "base/class_registry.h"
#include "base/gui/menubuilder.h"
#include "base/prompt.h"
#include "users/pwserver.h"
#include "users/usertexts.h"

namespace brodex {

namespace {

// Items that follow the open file (MI_ENADISABLE).
const char* const kFileItems[] = {"FILECLOSE", "FILESAVE", "FILESAVEAS", "STARTRKE_WINDOW", "INDEKSYENILE"};
const char* const kReportItems[] = {"PARTEVAL", "FULLEVAL"};
// The analysis windows work on the open file's records.
const char* const kAnalysisItems[] = {"ANALIZSONUC", "ANALIZSTANDART", "ANALIZDENETIM"};

}  // namespace

void STANDARDSHELLWINDOW::buildMainMenu() {
    m_mainMenuBar = new QMenuBar(this);
    m_mainMenuBar->setObjectName(QStringLiteral("EMPTYSHELLMENU"));
    setMenuBar(m_mainMenuBar);

    MenuBuild build;
    build.addTopPopup = [this](const QString& title) { return m_mainMenuBar->addMenu(title); };
    build.actionParent = this;
    build.propagateFont = true;  // the shell's font in the popups too
    build.made = [this](QAction* a, const MenuRow& row) {
        const QByteArray event(row.event);
        if (event == "LOGOGOSTER" || event == "ADPAROLASOR") a->setCheckable(true);
        connectCommand(a, event);
        m_actions.insert(QString::fromLatin1(event), a);
        m_actionsById.insert(row.id, a);
    };
    buildMenu(texts::kMainMenu, build);
}

void STANDARDSHELLWINDOW::buildToolBar() {
    m_mainToolBar = new QToolBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("EMPTYSHELLMENU_TOOLBAR"));
    m_mainToolBar->setMovable(false);
    m_mainToolBar->setFloatable(false);
    m_mainToolBar->setIconSize(QSize(24, 24));
    m_mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_mainToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    brodex::buildToolBar(m_mainToolBar, texts::kMainToolBar, [this](int id) { return m_actionsById.value(id); });
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
}

void STANDARDSHELLWINDOW::POSTINIT() {
    const ShellState& s = state();
    if (s.splashFlag) commandAction(QStringLiteral("LOGOGOSTER"))->setChecked(true);
    if (s.logonFlag) {
        commandAction(QStringLiteral("ADPAROLASOR"))->setChecked(true);
    } else {
        commandAction(QStringLiteral("ADDNEWUSER"))->setEnabled(false);
        commandAction(QStringLiteral("CHANGEUANDP"))->setEnabled(false);
    }
    MI_ENADISABLE();
}

void STANDARDSHELLWINDOW::MI_ENADISABLE() {
    ShellState& s = state();
    const bool open = s.hasDataServer();
    for (const char* name : kFileItems) commandAction(QLatin1String(name))->setEnabled(open);
    const bool reports = open && s.hasRecords();
    for (const char* name : kReportItems) commandAction(QLatin1String(name))->setEnabled(reports);
    for (const char* name : kAnalysisItems) commandAction(QLatin1String(name))->setEnabled(open);
    if (!open) {
        closeAnalysisWindows();
        s.unsavedChanges = false;
        s.openFileKind.clear();
        setWindowTitle(QString::fromUtf8(texts::kShellCaptionNoFile));
    }
    updateUnsavedMark();
}

void STANDARDSHELLWINDOW::LOGOGOSTER() {
    // The new setting takes effect at the next start; the running program's
    // splash flag stays as it was.
    QAction* item = commandAction(QStringLiteral("LOGOGOSTER"));
    const bool on = !item->isChecked();
    item->setChecked(on);
    STARTLOGOSHOWCONT(on);
}

void STANDARDSHELLWINDOW::ADPAROLASOR() {
    // Neither the log-on flag nor the user items change before the next start.
    QAction* item = commandAction(QStringLiteral("ADPAROLASOR"));
    const bool on = !item->isChecked();
    // Asking at the next start with no account in the user table would shut
    // everyone out.
    if (on && PWSERVER(state().programFolder).accountCount() == 0) {
        showBox(QString::fromUtf8(texts::kCaptionWarning), QString::fromUtf8(usertexts::kNoAccountForLogon),
                PromptBox::Icon::Warning, PromptBox::Buttons::Ok, this);
        return;
    }
    item->setChecked(on);
    STARTLOGONCONT(on);
}

}  // namespace brodex
