#pragma once
// The data-quality list: the findings of the checks (analysis/quality.h) on
// the open file's records, in a dock of the shell. It only lists: nothing it
// finds stops entry or reports. Double-clicking a finding asks for its record.

#include <QDockWidget>

#include "datafiles/recordarray.h"

class QLabel;
class QListWidget;

namespace brodex::analysis::gui {

class QualityDock : public QDockWidget {
    Q_OBJECT
public:
    explicit QualityDock(QWidget* parent = nullptr);

    // Checks the records (record number = row + 1) and lists the findings.
    void setRecords(const RecordArray& rows);
    QListWidget* list() const { return m_list; }
    QLabel* summary() const { return m_summary; }

signals:
    void recordRequested(uint32_t record);

private:
    QLabel* m_summary;
    QListWidget* m_list;
};

}  // namespace brodex::analysis::gui
