/*
 * Sets up the look and behaviour of the record table and keeps its current cell and the array
 * server's cursor in step in both directions. A server move reaches followServer through the
 * model's signal, and a user move reaches goPosition through currentChanged. Each one checks the
 * other's row first, so neither echoes back. Right, middle and double clicks, and the keyboard
 * context menu, become signals for the data window. applyMetrics recomputes sizes from the font at
 * construction, when a model is set and after every font change.
 */
#include "entry/bdx_browser.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>

#include "entry/fielddelegate.h"
#include "entry/recordtablemodel.h"

namespace brodex {

BDX_BROWSER::BDX_BROWSER(QWidget* parent) : QTableView(parent) {
    // Parented to the view, so the delegate is deleted with the table.
    setItemDelegate(new FieldDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing starts an edit; a double-click opens the record dialog instead.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Tab moves from cell to cell instead of leaving the table.
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->hide();

    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    columns->setHighlightSections(false);
    // Captions cannot be clicked to sort or select. A right-click on them emits the same
    // contextMenuRequested as the table body, at the global point.
    columns->setSectionsClickable(false);
    columns->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(columns, &QWidget::customContextMenuRequested, this,
            [this, columns](const QPoint& pos) { emit contextMenuRequested(columns->mapToGlobal(pos)); });

    // Read from the palette once: a later palette change leaves the style sheet's grid colour as
    // it was.
    m_gridColour = palette().color(QPalette::Disabled, QPalette::Text);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(m_gridColour.name()));
    applyMetrics();
}

void BDX_BROWSER::applyMetrics() {
    const QFontMetrics fm = fontMetrics();
    // Row height is the font height plus 6 pixels, e.g. a 13-pixel font gives 19-pixel rows.
    verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    // Room for a caption on two lines.
    horizontalHeader()->setFixedHeight(2 * horizontalHeader()->fontMetrics().lineSpacing() + 10);
    // Before a model is set, only the two heights are applied.
    if (!m_model) return;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Width is characters times the average character width, e.g. 10 characters at 7 pixels
        // give a 70-pixel column.
        horizontalHeader()->resizeSection(c, m_model->column(c).widthChars * fm.averageCharWidth());
    }
}

void BDX_BROWSER::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) applyMetrics();
}

void BDX_BROWSER::setRecordModel(RecordTableModel* model) {
    m_model = model;
    setModel(model);
    applyMetrics();
    connect(model, &RecordTableModel::currentPositionChanged, this, &BDX_BROWSER::followServer);
    model->prepareForAppends();
    // Selects the server's current record at once instead of waiting for its next move.
    followServer(model->currentRow());
}

void BDX_BROWSER::followServer(int row) {
    // A negative row, or one past the last row, is ignored.
    if (!m_model || row < 0 || row >= m_model->rowCount()) return;
    const QModelIndex current = currentIndex();
    // Already on that row: the cell, and the column the user is in, stay as they are.
    if (current.isValid() && current.row() == row) return;
    const int column = current.isValid() ? current.column() : 0;
    const QModelIndex target = m_model->index(row, column);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

void BDX_BROWSER::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The server is moved only when the row differs from its current one, so a change made by
    // followServer does not call goPosition again.
    if (m_model && m_model->server() && current.isValid() && current.row() != m_model->currentRow()) {
        m_model->server()->goPosition(size_t(current.row()));
    }
}

QLineEdit* BDX_BROWSER::activeEditor() const {
    // Outside editing there is no editor, even if a widget sits on the cell.
    if (state() != QAbstractItemView::EditingState) return nullptr;
    return qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
}

void BDX_BROWSER::commitPendingEdit() {
    if (QLineEdit* editor = activeEditor()) {
        // The delegate writes the editor's text into the model first; closing afterwards with
        // NoHint keeps the current cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void BDX_BROWSER::revertPendingEdit() {
    // RevertModelCache closes the editor without committing, so the typed text is lost.
    if (QLineEdit* editor = activeEditor()) closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void BDX_BROWSER::mousePressEvent(QMouseEvent* event) {
    switch (event->button()) {
        case Qt::RightButton:
            // The base handler is not called, so a right or middle press never moves the current
            // cell.
            event->accept();
            emit formRequested();
            return;
        case Qt::MiddleButton:
            event->accept();
            emit closeRequested();
            return;
        default:
            QTableView::mousePressEvent(event);
    }
}

void BDX_BROWSER::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        // A second right or middle click counts as another press and emits the same signal again.
        mousePressEvent(event);
        return;
    }
    // Only a left double-click on a cell opens the dialog; one on empty space goes to the base
    // class.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        emit formRequested();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void BDX_BROWSER::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // The right-button press has opened the record dialog already.
    if (event->reason() == QContextMenuEvent::Mouse) return;
    // From the keyboard, the menu appears at the middle of the current cell, or at the viewport's
    // top-left when there is no current cell.
    const QRect cell = visualRect(currentIndex());
    const QPoint at = cell.isValid() ? cell.center() : QPoint(0, 0);
    emit contextMenuRequested(viewport()->mapToGlobal(at));
}

}  // namespace brodex
