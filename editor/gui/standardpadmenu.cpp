/*
 * Builds the editor's menu bar, tool bar and context menu from the tables in editortexts through
 * the shared menu builder. padBuild's made hook hides each action's icon in menus and connects its
 * trigger to the runner, using the action's object name as the event. The menu bar's actions are
 * its direct children, which is where action and actionById search.
 */
#include "editor/gui/standardpadmenu.h"

#include <QAction>
#include <QMenu>

#include "base/gui/menubuilder.h"
#include "editor/editortexts.h"

namespace brodex::editor {

namespace {

// The build of an editor menu table: every command goes to run by its event name.
MenuBuild padBuild(QObject* actionParent, const CommandRunner& run) {
    MenuBuild build;
    build.actionParent = actionParent;
    build.made = [run](QAction* a, const MenuRow&) {
        a->setIconVisibleInMenu(false);
        const QString event = a->objectName();
        // The event name is copied when the action is made, so renaming the action later does not
        // change what run receives.
        QObject::connect(a, &QAction::triggered, a->parent(), [run, event] { run(event); });
    };
    return build;
}

}  // namespace

STANDARDPADMENU::STANDARDPADMENU(CommandRunner run, QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("STANDARDPADMENU"));
    MenuBuild build = padBuild(this, run);
    build.addTopPopup = [this](const QString& title) { return addMenu(title); };
    buildMenu(texts::standardPadMenu, build);

    m_toolBar = new TQTOOLBAR(20);
    m_toolBar->setObjectName(QStringLiteral("TQTOOLBAR"));
    buildToolBar(m_toolBar, texts::standardPadToolBar, [this](int id) { return actionById(id); });
    // Save starts disabled; the lookup is by command id, so a missing action is simply skipped.
    if (QAction* save = actionById(texts::padMenuSaveId)) save->setEnabled(false);
}

QAction* STANDARDPADMENU::action(const QString& event) const {
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (a->objectName() == event) return a;
    return nullptr;
}

QAction* STANDARDPADMENU::actionById(int id) const {
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (a->property("commandId").toInt() == id) return a;
    return nullptr;
}

QMenu* createEdContMenu(QWidget* parent, const CommandRunner& run) {
    QMenu* root = nullptr;
    MenuBuild build = padBuild(nullptr, run);
    // root is set when the builder asks for a top popup; if it never asks, the function returns
    // null.
    build.addTopPopup = [&root, parent](const QString& title) {
        root = new QMenu(title, parent);
        return root;
    };
    buildMenu(texts::edContMenu, build);
    if (root) root->setObjectName(QStringLiteral("ED_CONT_MENU"));
    return root;
}

}  // namespace brodex::editor
