/*
 * Builds the data windows' menu bar, tool bar and context menu from text tables through
 * buildMenu(), keeping each action it makes in a list. Each action's trigger emits command() with
 * its row's event name, so a menu item, a tool button or a key sharing an action runs the same
 * command. Lookups by event name or identifier search that list in order. Each menu and the tool
 * bar is held by a QPointer and deleted in the destructor if still alive.
 */
#include "entry/rke_win_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "base/gui/menubuilder.h"
#include "entry/entrytexts.h"

namespace brodex {

RKE_WIN_MENU::RKE_WIN_MENU(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("RKE_WIN_MENU"));
    // Made without a parent, so a window can take it; the destructor deletes it if it still
    // exists.
    m_bar = new QMenuBar;
    m_bar->setObjectName(QStringLiteral("RKE_WIN_MENU"));
    MenuBuild build;
    build.addTopPopup = [this](const QString& title) { return m_bar->addMenu(title); };
    build.actionParent = this;
    build.made = [this](QAction* a, const MenuRow& row) {
        const QByteArray event(row.event);
        // The lambda keeps its own copy of the event name.
        connect(a, &QAction::triggered, this, [this, event] { emit command(event); });
        m_actions.append(a);
    };
    buildMenu(entrytexts::kWinMenu, build);

    m_toolBar = new TQTOOLBAR(16);
    m_toolBar->setObjectName(QStringLiteral("RKE_WIN_MENU_TOOLBAR"));
    // Tool buttons find their actions by identifier through actionById(), which only finds actions
    // buildMenu() has made, so the menu is built first.
    buildToolBar(m_toolBar, entrytexts::kToolButtons, [this](int id) { return actionById(id); });
}

RKE_WIN_MENU::~RKE_WIN_MENU() {
    // A QPointer reads null once its object is gone, and deleting null does nothing.
    delete m_toolBar.data();
    delete m_bar.data();
}

// Matches on the action's object name; nullptr when none has that name.
QAction* RKE_WIN_MENU::action(const char* eventName) const {
    const QString name = QString::fromLatin1(eventName);
    for (QAction* a : m_actions) {
        if (a->objectName() == name) return a;
    }
    return nullptr;
}

QAction* RKE_WIN_MENU::actionById(int id) const {
    for (QAction* a : m_actions) {
        // An action without a "commandId" property reads as 0.
        if (a->property("commandId").toInt() == id) return a;
    }
    return nullptr;
}

DW_CON_MENU::DW_CON_MENU(QWidget* owner) : QObject(owner) {
    setObjectName(QStringLiteral("DW_CON_MENU"));
    MenuBuild build;
    build.addTopPopup = [this, owner](const QString& title) {
        // The pop-up is parented to owner, so its prompts reach the shell's status bar.
        m_menu = new QMenu(title, owner);
        return m_menu.data();
    };
    build.actionParent = this;
    build.made = [this](QAction* a, const MenuRow& row) {
        const QByteArray event(row.event);
        connect(a, &QAction::triggered, this, [this, event] { emit command(event); });
        m_actions.append(a);
    };
    buildMenu(entrytexts::kConMenu, build);
}

DW_CON_MENU::~DW_CON_MENU() { delete m_menu.data(); }

QAction* DW_CON_MENU::action(const char* eventName) const {
    const QString name = QString::fromLatin1(eventName);
    for (QAction* a : m_actions) {
        if (a->objectName() == name) return a;
    }
    return nullptr;
}

QList<QAction*> DW_CON_MENU::keyActions() const {
    QList<QAction*> out;
    for (QAction* a : m_actions) {
        // Only actions with a shortcut are returned; these are the keys the context menu binds
        // itself.
        if (!a->shortcut().isEmpty()) out.append(a);
    }
    return out;
}

}  // namespace brodex
