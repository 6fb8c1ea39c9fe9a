#pragma once
// STANDARDPADMENU: the menu bar the shell shows in editor mode, with its
// accelerators (STANDARDPADMENU_ACCELERATOR) and its tool bar (TQTOOLBAR).
// Every command is one QAction named after its event, shared by menu item,
// tool button and key, so a grayed command cannot be sent by any route.
// Actions carry the properties "commandId" and "helpContext"; the prompt is
// the status tip. ED_CONT_MENU is the context menu of the report text. The
// tables are in editor/editortexts.h.

#include <QMenuBar>
#include <functional>

#include "base/gui/menubuilder.h"

class QMenu;

namespace brodex::editor {

using CommandRunner = std::function<void(const QString& event)>;

class STANDARDPADMENU : public QMenuBar {
    Q_OBJECT
public:
    // run receives the event name of every command chosen.
    explicit STANDARDPADMENU(CommandRunner run, QWidget* parent = nullptr);

    // The tool bar built with the menu. The menu does not own it.
    TQTOOLBAR* toolBar() const { return m_toolBar; }

    QAction* action(const QString& event) const;
    QAction* actionById(int id) const;

private:
    TQTOOLBAR* m_toolBar;
};

// Builds ED_CONT_MENU; run receives the event name of every command chosen.
QMenu* createEdContMenu(QWidget* parent, const CommandRunner& run);

}  // namespace brodex::editor
