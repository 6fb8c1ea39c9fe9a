#pragma once
// Menus and tool bars from the menu tables of base/menutable.h, one way for
// every window: the main menu, the report editor's menus and the data
// windows' menus.
//
// Every Item row becomes one QAction, named after its event, carrying the
// row's id as property "commandId", its prompt as status tip, its help
// context as property "helpContext" (none when the row has none) and its
// key; it starts grayed when the row says so. A popup is named after its
// event (the menu and its action), or "popup" and its id when it has none,
// and carries prompt, id and help context on its menu action likewise. The
// tool bar shows these same actions, so a grayed command cannot be sent by
// any route.

#include <QString>
#include <QToolBar>
#include <functional>
#include <span>

#include "base/menutable.h"

class QAction;
class QMenu;
class QObject;

namespace brodex {

struct MenuBuild {
    // Makes a top-level popup with this title (nested ones are made in their parent).
    std::function<QMenu*(const QString& title)> addTopPopup;
    // Owner of the item actions; nullptr: their top-level popup.
    QObject* actionParent = nullptr;
    // Called with each item's action once it is in its popup: connects it.
    std::function<void(QAction* action, const MenuRow& row)> made;
    // The popups take the font of the window they open over.
    bool propagateFont = false;
};

void buildMenu(std::span<const MenuRow> rows, const MenuBuild& build);

// Puts the commands of the rows on the tool bar, each with its picture and
// tip; commandById finds the action of an id (a row without one is passed over).
void buildToolBar(QToolBar* bar, std::span<const ToolRow> rows, const std::function<QAction*(int id)>& commandById);

// The tool bar of a window's own menu: pictures without captions (the tool
// tips carry the text), flat buttons, no bands.
class TQTOOLBAR : public QToolBar {
    Q_OBJECT
public:
    explicit TQTOOLBAR(int iconSize, QWidget* parent = nullptr);
};

}  // namespace brodex
