#pragma once
// BDX_BROWSER: the table of both data windows. Shows the records of the
// window's array server through a RecordTableModel, one row per record in
// hatch-date order, and edits cells in place through FieldDelegate.
//
// Its row follows the server's cursor and moves it: the current cell's row is
// always the server's current record. Rows have one fixed height (no sizing
// to contents), so a million records show and scroll at once.
//
// Mouse: a right-button press asks for the record dialog, a middle-button
// press asks to close the window (both are taken here and go no further), a
// double-click on a cell asks for the record dialog. The grid lines are drawn
// in the system's grey-text colour.
//
// Column widths are given in characters of the table's font. A caption wider
// than its column wraps onto a second line rather than being cut.

#include <QColor>
#include <QTableView>

class QLineEdit;

namespace brodex {

class RecordTableModel;

class BDX_BROWSER : public QTableView {
    Q_OBJECT
    // Record buffer growth step and maximum. The rows are read from the server
    // as they are painted, so the table never holds more records than it shows;
    // the two values are kept as the table's settings.
    Q_PROPERTY(int BUFFERGRANULARITY READ BUFFERGRANULARITY WRITE setBUFFERGRANULARITY)
    Q_PROPERTY(int BUFFERMAXIMUM READ BUFFERMAXIMUM WRITE setBUFFERMAXIMUM)
public:
    explicit BDX_BROWSER(QWidget* parent = nullptr);

    int BUFFERGRANULARITY() const { return m_granularity; }
    void setBUFFERGRANULARITY(int rows) { m_granularity = rows; }
    int BUFFERMAXIMUM() const { return m_maximum; }
    void setBUFFERMAXIMUM(int rows) { m_maximum = rows; }

    // Shows the model and sizes the columns by their widths in characters.
    void setRecordModel(RecordTableModel* model);
    RecordTableModel* recordModel() const { return m_model; }

    // The colour of the grid lines: the system's grey text.
    QColor gridColour() const { return m_gridColour; }

    // The line edit of the cell being edited, or nullptr.
    QLineEdit* activeEditor() const;
    // Writes the cell being edited (when its text is a value of the field) and closes its editor.
    void commitPendingEdit();
    // Closes the cell editor without writing.
    void revertPendingEdit();

signals:
    void formRequested();
    void closeRequested();
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;

private:
    void followServer(int row);
    // Row height, caption height and column widths from the current font.
    void applyMetrics();

    RecordTableModel* m_model = nullptr;
    QColor m_gridColour;
    int m_granularity = 128;
    int m_maximum = 1024;
};

}  // namespace brodex
