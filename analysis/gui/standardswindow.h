#pragma once
// The standards window: the breed standard table in use, one row per hybrid
// and week, to view and edit. A new hybrid starts as a copy of the selected
// hybrid's rows; a breeder's CSV replaces the rows of the hybrids it names.
// Saving checks every figure (no impossible value is written: a share above
// 100 %, a negative figure, hatchability above fertility, a week twice) and
// writes the user's copy in the program folder in one step.

#include <QWidget>

#include "analysis/standards.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace brodex::analysis::gui {

class StandardsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StandardsWindow(const QString& programFolder, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QLineEdit* newHybridName() const { return m_newHybrid; }

    // The table's rows, or nullopt with the message naming row and column.
    std::optional<std::vector<Standards::Row>> tableRows(QString* error) const;

    // The commands of the buttons; false after a box saying why.
    bool addHybrid();
    void addRow();
    void removeRow();
    bool importFile(const QString& path);
    bool importAsked();
    bool save();

signals:
    void saved();

private:
    void fill(const std::vector<Standards::Row>& rows);

    QString m_programFolder;
    QLabel* m_where;
    QLineEdit* m_newHybrid;
    QTableWidget* m_table;
};

}  // namespace brodex::analysis::gui
