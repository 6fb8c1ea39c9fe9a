#include "entry/fielddelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "entry/fieldformat.h"
#include "entry/recordtablemodel.h"

namespace brodex {

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (const auto* model = qobject_cast<const RecordTableModel*>(index.model())) {
        fieldformat::configureEditor(edit, model->column(index.column()).fieldSpec);
    }
    return edit;
}

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return QStyledItemDelegate::setEditorData(editor, index);
    const QString text = index.data(Qt::EditRole).toString();
    if (edit->text() != text) edit->setText(text);
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return QStyledItemDelegate::setModelData(editor, model, index);
    // Refused text is not written: the stored value stays, and the status bar says so.
    if (!edit->hasAcceptableInput()) {
        if (edit->text() != index.data(Qt::EditRole).toString()) fieldformat::explainRefusal(edit, true);
        return;
    }
    model->setData(index, edit->text(), Qt::EditRole);
}

bool FieldDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                fieldformat::explainRefusal(qobject_cast<QLineEdit*>(object));
                break;
            default:
                break;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace brodex
