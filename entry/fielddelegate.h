#pragma once
// One cell editor per field type for the data window's table and the record
// dialog's edit fields: a line edit held to the field's width, whole numbers
// within the width, dates as dd/mm/yyyy (empty text is an empty date). Text
// that is not a value of the field is not written (see fieldformat.h), and
// the status bar says why.

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace brodex {

class FieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Cells are drawn as single lines of plain text; the shaped glyphs of
    // each text seen are kept, so that scrolling draws without laying out.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Enter and Tab on refused text keep the cell open (Qt's own rule); the
    // status bar says why.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    const QStaticText& shapedText(const QString& text, const QFont& font) const;
    mutable QHash<QString, QStaticText> m_shaped;
    mutable QFont m_shapedFont;
};

}  // namespace brodex
