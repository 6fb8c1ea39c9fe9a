#include "entry/fielddelegate.h"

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
    // Refused text is not written: the stored value stays.
    if (!edit->hasAcceptableInput()) return;
    model->setData(index, edit->text(), Qt::EditRole);
}

}  // namespace brodex
