#include "editor/gui/standardpadmenu.h"

#include <QAction>
#include <QMenu>
#include <span>

#include "editor/editortexts.h"
#include "editor/gui/editoricons.h"

namespace brodex::editor {

namespace {

using texts::MenuRow;

QString u8(const char* s) { return QString::fromUtf8(s); }

// Builds the rows of a menu table. Top-level popups come from addTopPopup;
// actions belong to actionParent, or to their top-level popup when it is null.
template <typename AddPopup>
void buildMenu(std::span<const MenuRow> rows, QObject* actionParent, const CommandRunner& run, AddPopup addTopPopup) {
    QList<QMenu*> stack;
    for (const MenuRow& row : rows) {
        switch (row.kind) {
            case MenuRow::Popup: {
                QMenu* menu = stack.isEmpty() ? addTopPopup(u8(row.text)) : stack.last()->addMenu(u8(row.text));
                menu->setObjectName(u8(row.event));
                menu->menuAction()->setObjectName(u8(row.event));
                menu->menuAction()->setProperty("id", row.id);
                menu->menuAction()->setStatusTip(u8(row.prompt));
                menu->menuAction()->setProperty("helpContext", u8(row.help));
                stack.append(menu);
                break;
            }
            case MenuRow::End:
                if (!stack.isEmpty()) stack.removeLast();
                break;
            case MenuRow::Separator:
                if (!stack.isEmpty()) stack.last()->addSeparator();
                break;
            case MenuRow::Item: {
                QObject* owner = actionParent ? actionParent : stack.value(0);
                auto* action = new QAction(u8(row.text), owner);
                const QString event = u8(row.event);
                action->setObjectName(event);
                action->setProperty("id", row.id);
                action->setProperty("helpContext", u8(row.help));
                action->setStatusTip(u8(row.prompt));
                if (*row.key) action->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
                QObject::connect(action, &QAction::triggered, owner, [run, event] { run(event); });
                if (!stack.isEmpty()) stack.last()->addAction(action);
                break;
            }
        }
    }
}

}  // namespace

TQTOOLBAR::TQTOOLBAR(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("TQTOOLBAR"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(20, 20));
}

STANDARDPADMENU::STANDARDPADMENU(CommandRunner run, QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("STANDARDPADMENU"));
    buildMenu(texts::standardPadMenu, this, run, [this](const QString& title) { return addMenu(title); });

    m_toolBar = new TQTOOLBAR;
    for (const texts::ToolRow& row : texts::standardPadToolBar) {
        if (row.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* a = actionById(row.id);
        if (!a) continue;
        a->setIcon(toolBarIcon(QString::fromLatin1(row.picture)));
        a->setIconVisibleInMenu(false);
        a->setToolTip(u8(row.tip));
        m_toolBar->addAction(a);
    }
    if (QAction* save = actionById(texts::padMenuSaveId)) save->setEnabled(false);
}

QAction* STANDARDPADMENU::action(const QString& event) const {
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (a->objectName() == event) return a;
    return nullptr;
}

QAction* STANDARDPADMENU::actionById(int id) const {
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (a->property("id").toInt() == id) return a;
    return nullptr;
}

QMenu* createEdContMenu(QWidget* parent, const CommandRunner& run) {
    QMenu* root = nullptr;
    buildMenu(texts::edContMenu, nullptr, run, [&root, parent](const QString& title) {
        root = new QMenu(title, parent);
        return root;
    });
    if (root) root->setObjectName(QStringLiteral("ED_CONT_MENU"));
    return root;
}

}  // namespace brodex::editor
