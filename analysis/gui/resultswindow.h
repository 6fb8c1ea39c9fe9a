#pragma once
// The results window: the records of the open data file grouped by one key,
// a sortable table of the grouped results beside a chart of one measure, the
// records behind a clicked point or bar, and the comparison panel of the
// selected group. It works on its own copy of the records and never changes
// a data file.
//
// Out-of-standard cells of the table are coloured (worse red, better green);
// every measure cell shows its 95 % interval in its tooltip. Hovering over a
// point or bar shows its values; clicking it lists its records below the
// chart; double-clicking a listed record asks for it (recordRequested) so the
// shell can show it in the data window.

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/chartdata.h"
#include "analysis/comparison.h"

class QComboBox;
class QListWidget;
class QAbstractItemModel;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;

class QChart;
class QChartView;

namespace brodex::analysis::gui {

class ComparisonPanel;

class ResultsWindow : public QWidget {
    Q_OBJECT
public:
    // rows: a copy of the open file's records (record number = row + 1);
    // standards and causes may be missing (no colouring, no causes).
    ResultsWindow(RecordArray rows, const QString& fileName, std::optional<Standards> standards,
                  std::optional<Causes> causes, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    Kind kind() const { return m_kind; }
    // Choosers; each redraws the table and the chart.
    void setGrouping(Key key);
    void setMeasure(int measure);  // index into measureHeadings(kind())
    void setChartKind(ChartKind kind);
    Key grouping() const { return m_key; }
    int measure() const { return m_measure; }
    ChartKind chartKind() const { return m_chartKind; }
    // A new standard table: the colours, the panel and the chart follow it.
    void setStandards(std::optional<Standards> standards);

    const ChartData& chartData() const { return m_chart; }
    QChart* chart() const;
    QChartView* chartView() const { return m_chartView; }
    QTableView* table() const { return m_table; }
    // The table before sorting: one row per group in key order.
    QAbstractItemModel* tableModel() const;
    QListWidget* recordList() const { return m_records; }
    ComparisonPanel* comparisonPanel() const { return m_panel; }
    QComboBox* groupingBox() const { return m_groupingBox; }
    QComboBox* measureBox() const { return m_measureBox; }
    QComboBox* chartBox() const { return m_chartBox; }
    QToolButton* exportButton() const { return m_export; }

    // The table as it is exported: every column of the summary, intervals too.
    const Sheet& sheet() const { return m_sheet; }
    // The flag of a table row's group for a measure heading; None when not compared.
    Flag flagOf(int group, const QString& heading) const;
    // The tooltip of a measure cell: its interval and the expected value.
    QString cellTip(int group, int sheetColumn) const;
    // Lists the records of a chart cell below the chart.
    void showCell(uint32_t cell);
    // Selects a group (row of the grouped results in key order).
    void selectGroup(int group);

    // Export; false after the error box. The path's target is checked first
    // like every other export (never a data file or its index).
    enum class ChartFormat { Png, Svg, Pdf };
    bool exportChart(const QString& path, ChartFormat format);
    bool exportTableCsv(const QString& path);
    bool exportTableXlsx(const QString& path);
    bool exportReport(const QString& path);

    // Source of the data, for the export checks (the open data table).
    void setSourcePath(const QString& path) { m_sourcePath = path; }

signals:
    // Record number (1-based) of a record to show in the data window.
    void recordRequested(uint32_t record);
    // A knowledge-base topic, by the standard's column name ("EARLY_DEAD").
    void knowledgeTopicRequested(const QString& column);

private:
    void rebuild();
    void rebuildTable();
    void rebuildChart();
    void connectSeries();
    void onGroupSelected();
    void askExport(int what);
    bool checkTarget(const QString& path);
    QByteArray chartBytes(ChartFormat format, QSize size) const;

    RecordArray m_rows;
    std::unique_ptr<RowGroups> m_rowGroups;  // of m_rows, shared by the table, chart and comparison
    QString m_fileName, m_sourcePath;
    Kind m_kind;
    std::optional<Standards> m_standards;
    std::optional<Causes> m_causes;
    Key m_key = Key::Farm;
    int m_measure = 0;
    ChartKind m_chartKind = ChartKind::OverDate;

    Grouping m_groups;  // the table's groups, key order
    Sheet m_sheet;
    std::optional<ComparisonResult> m_comparison;  // by the same key; analysis files
    std::vector<int> m_comparisonOf;               // group -> comparison row, -1
    ChartData m_chart;
    std::optional<ComparisonResult> m_byWeek;  // for the date chart's standard line

    QComboBox* m_groupingBox;
    QComboBox* m_measureBox;
    QComboBox* m_chartBox;
    QToolButton* m_export;
    QTableView* m_table;
    class ResultsModel* m_model;
    QSortFilterProxyModel* m_proxy;
    QChartView* m_chartView;
    QListWidget* m_records;
    ComparisonPanel* m_panel;
};

}  // namespace brodex::analysis::gui
