#pragma once
// TQRICHEDIT: the rich-text control of an editor window. Its context menu
// is ED_CONT_MENU; Escape closes its window; files dragged onto it are
// handed to the editor like files dropped on the shell.
//
// The old control stopped at 65,536 characters. This one has no such limit:
// a report of any length is shown whole, never cut.

#include <QStringList>
#include <QTextEdit>

namespace brodex::editor {

class TQRICHEDIT : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int kControlId = 4711;

    explicit TQRICHEDIT(QWidget* parent = nullptr);

    // Builds the context menu; the caller owns it.
    QMenu* createContextMenu();

signals:
    void escapePressed();
    void commandChosen(const QString& event);
    void filesDropped(const QStringList& paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The local files of a drag, empty when it carries none.
QStringList droppedFiles(const class QMimeData* mime);

}  // namespace brodex::editor
