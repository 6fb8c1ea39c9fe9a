/*
 * A QTextEdit that turns Escape, context-menu choices and dropped local files into signals for its
 * window instead of acting on them. The context menu is built fresh for each request and deleted
 * afterwards. Drags carrying local files are taken over entirely; other drags keep QTextEdit's
 * handling.
 */
#include "editor/gui/tqrichedit.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "editor/gui/standardpadmenu.h"

namespace brodex::editor {

// Non-local URLs are skipped, so a drag of only web links yields an empty list and falls through
// to QTextEdit.
QStringList droppedFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    return paths;
}

TQRICHEDIT::TQRICHEDIT(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("ODCRICHEDIT"));
    setProperty("controlId", kControlId);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QMenu* TQRICHEDIT::createContextMenu() {
    return createEdContMenu(this, [this](const QString& event) { emit commandChosen(event); });
}

void TQRICHEDIT::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only the press closes: acting on the release too would ask the
        // close question a second time after it was answered Cancel.
        event->accept();
        emit escapePressed();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TQRICHEDIT::keyReleaseEvent(QKeyEvent* event) {
    // The release is swallowed whatever the modifiers, so no Escape release reaches QTextEdit.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QTextEdit::keyReleaseEvent(event);
}

void TQRICHEDIT::contextMenuEvent(QContextMenuEvent* event) {
    // A command of the menu may close this window: the menu goes with it.
    QPointer<QMenu> menu = createContextMenu();
    menu->exec(event->globalPos());
    // If a command deleted the menu during exec, the QPointer is null and this delete does
    // nothing.
    delete menu;
}

void TQRICHEDIT::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void TQRICHEDIT::dragMoveEvent(QDragMoveEvent* event) {
    // Accepting on every move as well as on enter keeps the drop allowed as the cursor crosses the
    // control.
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void TQRICHEDIT::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(files);
        return;
    }
    QTextEdit::dropEvent(event);
}

}  // namespace brodex::editor
