#include "base/gui/menubuilder.h"

#include <QAction>
#include <QList>
#include <QMenu>

#include "base/gui/icons.h"

namespace brodex {

namespace {

QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

void describe(QAction* a, const MenuRow& row) {
    if (row.event) a->setObjectName(text(row.event));
    a->setProperty("commandId", row.id);
    a->setStatusTip(text(row.prompt));
    if (row.help) a->setProperty("helpContext", text(row.help));
}

}  // namespace

void buildMenu(std::span<const MenuRow> rows, const MenuBuild& build) {
    QList<QMenu*> open;
    for (const MenuRow& row : rows) {
        switch (row.kind) {
            case MenuRow::Popup: {
                QMenu* menu = open.isEmpty() ? build.addTopPopup(text(row.text)) : open.last()->addMenu(text(row.text));
                menu->setObjectName(row.event ? text(row.event) : QStringLiteral("popup%1").arg(row.id));
                if (build.propagateFont) menu->setAttribute(Qt::WA_WindowPropagation);
                describe(menu->menuAction(), row);
                open.append(menu);
                break;
            }
            case MenuRow::End:
                if (!open.isEmpty()) open.removeLast();
                break;
            case MenuRow::Separator:
                if (!open.isEmpty()) open.last()->addSeparator();
                break;
            case MenuRow::Item: {
                if (open.isEmpty()) break;
                auto* action = new QAction(text(row.text), build.actionParent ? build.actionParent : open.first());
                describe(action, row);
                if (row.key && *row.key) action->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
                if (row.startGrayed) action->setEnabled(false);
                open.last()->addAction(action);
                if (build.made) build.made(action, row);
                break;
            }
        }
    }
}

void buildToolBar(QToolBar* bar, std::span<const ToolRow> rows, const std::function<QAction*(int id)>& commandById) {
    for (const ToolRow& row : rows) {
        if (row.id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = commandById(row.id);
        if (!a) continue;
        a->setIcon(icons::toolBar(row.picture));
        a->setToolTip(text(row.tip));
        bar->addAction(a);
    }
}

TQTOOLBAR::TQTOOLBAR(int iconSize, QWidget* parent) : QToolBar(parent) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(iconSize, iconSize));
}

}  // namespace brodex
