#pragma once
// "Kısmi Rapor": the user ticks the hatches (or trays) of a partial report.
// The list shows every record of the working array server in hatch-date
// order; row k stands for entry k of the record-number map.

#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

class QTableView;

namespace brodex {

class BARRAYSERVER;

// The list's model: one row per record in server order, a check box in the first column.
class ChoiceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        const char* field;
        int width;  // in average characters
    };
    ChoiceModel(const BARRAYSERVER& server, std::vector<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const std::vector<Column>& columns() const { return m_columns; }
    bool isChecked(int row) const { return m_checked[size_t(row)]; }

private:
    QString cell(uint32_t row, int column) const;

    const BARRAYSERVER& m_server;
    std::vector<Column> m_columns;
    std::vector<int> m_fields;
    std::vector<uint32_t> m_rows;  // list row -> 0-based row of the server's data
    std::vector<bool> m_checked;
};

class MChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // The record-number map and the selection list the dialog leaves behind.
    const QList<uint32_t>& recordNumberMap() const { return m_recnoMap; }
    const QList<int>& selectionList() const { return m_selection; }
    QTableView* listView() const { return m_view; }
    ChoiceModel* model() const { return m_model; }

public slots:
    void PBTAMAM();
    void PBIPTAL();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    MChoiceDialog(const BARRAYSERVER& server, const QString& resource, const QString& heading, const QString& listName,
                  std::vector<ChoiceModel::Column> columns, bool grid, int widthUnits, int heightUnits, QWidget* owner);
    void reject() override;

private:
    // Sizes the columns so that all of them fit the list's width: each
    // gets what its cells and caption want when there is room, otherwise
    // at least what its cells need, the rest shared out in proportion.
    void fitColumns();
    // Ticks or unticks the current row, whatever cell of it is current.
    void toggleCurrentRow();

    QTableView* m_view = nullptr;
    ChoiceModel* m_model = nullptr;
    std::vector<int> m_wanted;   // per column: cells and caption
    std::vector<int> m_minimum;  // per column: cells (and the tick and eye of the first)
    QList<uint32_t> m_recnoMap;
    QList<int> m_selection;
};

class MCHOICE_COM : public MChoiceDialog {
    Q_OBJECT
public:
    MCHOICE_COM(const BARRAYSERVER& server, QWidget* owner = nullptr);
};

class MCHOICE_ANAL : public MChoiceDialog {
    Q_OBJECT
public:
    MCHOICE_ANAL(const BARRAYSERVER& server, QWidget* owner = nullptr);
};

}  // namespace brodex
