// EMPTYSHELLMENU, its tool bar, and the rules that check and gray its items.

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStack>
#include <QToolBar>

#include "app/apptexts.h"
#include "app/class_registry.h"
#include "app/gui/standardshellwindow.h"
#include "base/prompt.h"
#include "app/shellstate.h"
#include "users/pwserver.h"
#include "users/usertexts.h"

namespace brodex {

namespace {

// Items that follow the open file (MI_ENADISABLE).
const char* const kFileItems[] = {"FILECLOSE", "FILESAVE", "FILESAVEAS", "STARTRKE_WINDOW", "INDEKSYENILE"};
const char* const kReportItems[] = {"PARTEVAL", "FULLEVAL"};

// Tool-bar pictures: our own coloured ones. A desktop theme's pictures are
// not taken: many are grey, and an enabled grey button cannot be told from a
// disabled one (Qt draws the disabled state from the coloured picture).
struct ToolIcon {
    const char* event;
    const char* bundled;
};
const ToolIcon kToolIcons[] = {
    {"FILENEW", "new"},          {"FILECLOSE", "close"}, {"FILESAVE", "save"},   {"STARTRKE_WINDOW", "dataentry"},
    {"PARTEVAL", "partial"},     {"FULLEVAL", "full"},   {"SREDITOR", "editor"}, {"STATEOFKNOWLEDGE", "search"},
    {"CHANGEUANDP", "password"}, {"HELPINDEX", "help"},
};

QIcon toolIcon(const QString& eventName) {
    for (const ToolIcon& t : kToolIcons) {
        if (eventName != QLatin1String(t.event)) continue;
        QIcon bundled;
        for (int size : {16, 24})
            bundled.addFile(QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(t.bundled)).arg(size));
        return bundled;
    }
    return QIcon();
}

QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

void STANDARDSHELLWINDOW::buildMainMenu() {
    m_mainMenuBar = new QMenuBar(this);
    m_mainMenuBar->setObjectName(QStringLiteral("EMPTYSHELLMENU"));
    setMenuBar(m_mainMenuBar);

    QStack<QMenu*> open;
    for (const texts::MenuEntry& e : texts::kMainMenu) {
        switch (e.kind) {
            case texts::MenuEntry::Popup: {
                QMenu* menu = open.isEmpty() ? m_mainMenuBar->addMenu(text(e.text)) : open.top()->addMenu(text(e.text));
                menu->setObjectName(QStringLiteral("popup%1").arg(e.id));
                menu->setAttribute(Qt::WA_WindowPropagation);  // the shell's font in the popups too
                menu->menuAction()->setStatusTip(text(e.prompt));
                if (e.help) menu->menuAction()->setProperty("helpContext", text(e.help));
                menu->menuAction()->setProperty("commandId", e.id);
                open.push(menu);
                break;
            }
            case texts::MenuEntry::End:
                open.pop();
                break;
            case texts::MenuEntry::Separator:
                open.top()->addSeparator();
                break;
            case texts::MenuEntry::Item: {
                QAction* a = makeAction(this, QByteArray(e.event), text(e.text), text(e.shortcut), text(e.prompt),
                                        e.help ? text(e.help) : QString());
                a->setProperty("commandId", e.id);
                const QString event = QString::fromLatin1(e.event);
                if (event == QLatin1String("LOGOGOSTER") || event == QLatin1String("ADPAROLASOR"))
                    a->setCheckable(true);
                a->setIcon(toolIcon(event));
                if (e.startGrayed) a->setEnabled(false);
                open.top()->addAction(a);
                m_actions.insert(event, a);
                m_actionsById.insert(e.id, a);
                break;
            }
        }
    }
}

void STANDARDSHELLWINDOW::buildToolBar() {
    m_mainToolBar = new QToolBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("EMPTYSHELLMENU_TOOLBAR"));
    m_mainToolBar->setMovable(false);
    m_mainToolBar->setFloatable(false);
    m_mainToolBar->setIconSize(QSize(24, 24));
    m_mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_mainToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const texts::ToolBarEntry& t : texts::kMainToolBar) {
        if (t.id == 0) {
            m_mainToolBar->addSeparator();
            continue;
        }
        QAction* a = m_actionsById.value(t.id);
        a->setToolTip(QString::fromUtf8(t.tip));
        m_mainToolBar->addAction(a);
    }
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
    if (!open) {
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
    if (on && PWSERVER(shellState().programFolder).accountCount() == 0) {
        showBox(QString::fromUtf8(texts::kCaptionWarning), QString::fromUtf8(usertexts::kNoAccountForLogon),
                PromptBox::Icon::Warning, PromptBox::Buttons::Ok, this);
        return;
    }
    item->setChecked(on);
    STARTLOGONCONT(on);
}

}  // namespace brodex
