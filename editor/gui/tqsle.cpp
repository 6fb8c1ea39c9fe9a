/*
 * Escape in a line edit rejects the nearest enclosing dialog. Outside any dialog, or with a
 * modifier held, the key goes to QLineEdit as usual.
 */
#include "editor/gui/tqsle.h"

#include <QDialog>
#include <QKeyEvent>

namespace brodex {

void TQSLE::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(w)) {
                dialog->reject();
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace brodex
