/*
 * Draws and edits the cells of the record table. paint() draws each cell's display text itself,
 * using a cache of pre-shaped QStaticText, and falls back to elided text when a value does not
 * fit. createEditor() gives every cell a frameless QLineEdit, which fieldformat sets up from the
 * column's field spec when the model is a RecordTableModel. setModelData() writes only text the
 * editor accepts and otherwise keeps the stored value and explains the refusal. eventFilter()
 * gives the same explanation as soon as a commit key is pressed.
 */
#include "entry/fielddelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "entry/fieldformat.h"
#include "entry/recordtablemodel.h"

namespace brodex {

// The cache is keyed by text and shaped for one font. A font change drops it, since the shaping no
// longer fits, and reaching 4096 entries clears it whole instead of evicting entries one by one.
// The returned reference is for use before the next call, which may clear or grow the cache.
const QStaticText& FieldDelegate::shapedText(const QString& text, const QFont& font) const {
    // A window shows a few hundred distinct texts at a time; the cache starts
    // again when it has seen many more, or when the font changes.
    constexpr qsizetype kMaxTexts = 4096;
    if (font != m_shapedFont || m_shaped.size() >= kMaxTexts) {
        m_shaped.clear();
        m_shapedFont = font;
    }
    auto it = m_shaped.find(text);
    if (it == m_shaped.end()) {
        QStaticText shaped(text);
        shaped.setTextFormat(Qt::PlainText);
        shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        // Preparing with the font now spares drawStaticText any layout later. paint sets the
        // painter to that same font before it draws.
        shaped.prepare(QTransform(), font);
        it = m_shaped.insert(text, shaped);
    }
    return *it;
}

void FieldDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A cell is one line of plain text: drawn straight, the way the style
    // draws such an item (panel, text, focus frame), without laying out the
    // rich item of icons, check boxes and wrapping for every cell of a paint.
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The colour group is Disabled for a disabled item, Normal when its window is active and
    // Inactive otherwise, so the selection fades when another window has focus.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    // A selection fill takes precedence over the alternate row colour. A plain unselected row gets
    // no fill, and the view's background shows through.
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    else if (option.features & QStyleOptionViewItem::Alternate)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::AlternateBase));

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        // The text is inset by the style's focus-frame margin plus one pixel on each side; a
        // margin of 2 gives 3 pixels.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
        const QVariant align = index.data(Qt::TextAlignmentRole);
        // When the model gives no alignment, the text is drawn left-aligned and vertically
        // centred.
        const int flags = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
        painter->save();
        painter->setClipRect(option.rect);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const QStaticText& shaped = shapedText(text, option.font);
        const QSizeF size = shaped.size();
        // QStaticText cannot elide, so text wider than the box goes through drawText with the
        // elided string instead.
        if (size.width() > box.width()) {
            const QFontMetrics metrics(option.font);
            painter->drawText(box, flags | Qt::TextSingleLine,
                              metrics.elidedText(text, option.textElideMode, box.width()));
        } else {
            // QRect::right() is left + width − 1, hence the +1. In a box from 3 that is 100 wide
            // (right 102), right-aligned text 40 wide starts at 63 and ends flush at 103.
            const qreal x = (flags & Qt::AlignRight)     ? box.right() + 1 - size.width()
                            : (flags & Qt::AlignHCenter) ? box.left() + (box.width() - size.width()) / 2
                                                         : box.left();
            // Static text is always centred vertically, whatever the vertical flags say: a box 20
            // high with text 14 high puts the text 3 below the top.
            painter->drawStaticText(QPointF(x, box.top() + (box.height() - size.height()) / 2), shaped);
        }
        painter->restore();
    }

    // The focus frame is drawn last so that it lies over both the fill and the text.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Only the QStyleOption base part (state, rect, palette, direction and so on) is copied
        // into the focus option.
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // For any other model the cell gets a plain line edit with no validation.
    if (const auto* model = qobject_cast<const RecordTableModel*>(index.model())) {
        fieldformat::configureEditor(edit, model->column(index.column()).fieldSpec);
    }
    return edit;
}

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return QStyledItemDelegate::setEditorData(editor, index);
    const QString text = index.data(Qt::EditRole).toString();
    // The text is set only when it differs, so a repeated call during editing does not reset the
    // line edit and what is being typed.
    if (edit->text() != text) edit->setText(text);
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return QStyledItemDelegate::setModelData(editor, model, index);
    // Refused text is not written: the stored value stays, and the status bar says so.
    if (!edit->hasAcceptableInput()) {
        // The refusal is reported only when the typed text differs from the stored value. Leaving
        // an unchanged cell says nothing.
        if (edit->text() != index.data(Qt::EditRole).toString()) fieldformat::explainRefusal(edit, true);
        return;
    }
    // Accepted text goes to the model as EditRole, and the model decides how to store it.
    model->setData(index, edit->text(), Qt::EditRole);
}

bool FieldDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // On Return, Enter, Tab and Backtab the reason is shown before the base filter
                // commits and moves on, so the user sees why the text did not take.
                fieldformat::explainRefusal(qobject_cast<QLineEdit*>(object));
                break;
            default:
                break;
        }
    }
    // The key is always passed on, so the commit and the move to the next cell still happen.
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace brodex
