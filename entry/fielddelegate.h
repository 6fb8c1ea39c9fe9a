#pragma once
// One cell editor per field type for the data window's table and the record
// dialog's edit fields: a line edit held to the field's width, whole numbers
// within the width, dates as dd/mm/yyyy (empty text is an empty date). Text
// that is not a value of the field is not written (see fieldformat.h).

#include <QStyledItemDelegate>

namespace brodex {

class FieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace brodex
