#include "analysis/gui/resultswindow.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QBuffer>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeZone>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <cmath>

#include "analysis/analysistexts.h"
#include "analysis/gui/analysisguitexts.h"
#include "analysis/gui/comparisonpanel.h"
#include "analysis/sheetxlsx.h"
#include "analysis/summary.h"
#include "base/atomicfile.h"
#include "base/prompt.h"
#include "datafiles/outputtarget.h"
#include "reports/reporttexts.h"

namespace brodex::analysis::gui {

namespace {

QString txt(const char* s) { return QString::fromUtf8(s); }

constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kGroupRole = Qt::UserRole + 2;
constexpr int kRecordRole = Qt::UserRole + 3;
constexpr int kListedRecords = 500;

const QColor kWorseColour(0xf4, 0xc7, 0xc3);
const QColor kBetterColour(0xc8, 0xe6, 0xc9);

QString one(double v) { return Cell::ofPercent(v).plain(); }

}  // namespace

namespace {

// The busy pointer while the records are grouped again.
struct Busy {
    Busy() { Prompt::instance().setBusy(true); }
    ~Busy() { Prompt::instance().setBusy(false); }
};

}  // namespace

// The grouped results as the table shows them, worked out cell by cell when
// the view asks (a table of thousands of flocks costs nothing until seen).
class ResultsModel : public QAbstractTableModel {
public:
    explicit ResultsModel(ResultsWindow& window) : QAbstractTableModel(&window), m_window(window) {}

    void reset(std::vector<int> shown, int firstMeasure) {
        beginResetModel();
        m_shown = std::move(shown);
        m_firstMeasure = firstMeasure;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(m_window.sheet().rows.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_shown.size()); }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && size_t(section) < m_shown.size())
            return m_window.sheet().headings[m_shown[size_t(section)]];
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const Sheet& sheet = m_window.sheet();
        const int g = index.row(), c = m_shown[size_t(index.column())];
        const Cell& cell = sheet.rows[size_t(g)][size_t(c)];
        const bool number = cell.type == Cell::Integer || cell.type == Cell::Percent;
        switch (role) {
            case Qt::DisplayRole:
                return cell.plain();
            case kGroupRole:
                return g;
            case kSortRole:
                if (cell.type == Cell::Integer) return double(cell.integer);
                if (cell.type == Cell::Percent) return double(cell.tenths) / 10.0;
                return cell.plain();
            case Qt::TextAlignmentRole:
                return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
            case Qt::BackgroundRole: {
                if (c < m_firstMeasure) return {};
                const Flag f = m_window.flagOf(g, sheet.headings[c]);
                if (f == Flag::None) return {};
                return QBrush(f == Flag::Worse ? kWorseColour : kBetterColour);
            }
            case Qt::ToolTipRole:
                return c < m_firstMeasure ? QVariant() : m_window.cellTip(g, c);
            default:
                return {};
        }
    }

private:
    ResultsWindow& m_window;
    std::vector<int> m_shown;
    int m_firstMeasure = 0;
};

ResultsWindow::ResultsWindow(RecordArray rows, const QString& fileName, std::optional<Standards> standards,
                             std::optional<Causes> causes, QWidget* parent)
    : QWidget(parent),
      m_rows(std::move(rows)),
      m_rowGroups(std::make_unique<RowGroups>(m_rows)),
      m_fileName(fileName),
      m_kind(m_rows.isNull() ? Kind::General : kindOf(m_rows.layout())),
      m_standards(std::move(standards)),
      m_causes(std::move(causes)) {
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(txt(analysisgui::kResultsCaption).arg(fileName));

    m_groupingBox = new QComboBox(this);
    m_groupingBox->setObjectName(QStringLiteral("groupingBox"));
    for (Key k : keysFor(m_kind)) m_groupingBox->addItem(txt(analysisgui::kKeyNames[int(k)]), int(k));
    m_measureBox = new QComboBox(this);
    m_measureBox->setObjectName(QStringLiteral("measureBox"));
    m_measureBox->addItems(measureHeadings(m_kind));
    // Hatchability is what a manager looks at first.
    m_measure = int(measureHeadings(m_kind).indexOf(QString::fromUtf8("K.Randımanı")));
    m_measureBox->setCurrentIndex(m_measure);
    m_chartBox = new QComboBox(this);
    m_chartBox->setObjectName(QStringLiteral("chartBox"));
    m_chartBox->addItem(txt(analysisgui::kChartOverDate), int(ChartKind::OverDate));
    if (m_kind == Kind::Analysis) m_chartBox->addItem(txt(analysisgui::kChartOverAge), int(ChartKind::OverAge));
    m_chartBox->addItem(txt(analysisgui::kChartProfile), int(ChartKind::Profile));

    m_export = new QToolButton(this);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_export->setText(txt(analysisgui::kExportButton));
    m_export->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(m_export);
    const char* exports[] = {analysisgui::kExportChartPng, analysisgui::kExportChartSvg,  analysisgui::kExportChartPdf,
                             analysisgui::kExportTableCsv, analysisgui::kExportTableXlsx, analysisgui::kExportReport};
    for (int i = 0; i < 6; ++i) exportMenu->addAction(txt(exports[i]), this, [this, i] { askExport(i); });
    m_export->setMenu(exportMenu);

    auto* choosers = new QHBoxLayout;
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(txt(text), this);
        l->setBuddy(buddy);
        return l;
    };
    choosers->addWidget(label(analysisgui::kGroupingLabel, m_groupingBox));
    choosers->addWidget(m_groupingBox);
    choosers->addWidget(label(analysisgui::kMeasureLabel, m_measureBox));
    choosers->addWidget(m_measureBox);
    choosers->addWidget(label(analysisgui::kChartLabel, m_chartBox));
    choosers->addWidget(m_chartBox);
    choosers->addStretch();
    choosers->addWidget(m_export);

    m_model = new ResultsModel(*this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(kSortRole);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("resultsTable"));
    m_table->setModel(m_proxy);
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setResizeContentsPrecision(100);  // widths from the first rows only
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

    m_chartView = new QChartView(new QChart, this);
    m_chartView->setObjectName(QStringLiteral("chartView"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(420, 300);

    m_records = new QListWidget(this);
    m_records->setObjectName(QStringLiteral("recordList"));
    m_panel = new ComparisonPanel(this);

    auto* top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(m_table);
    top->addWidget(m_chartView);
    top->setStretchFactor(0, 1);
    top->setStretchFactor(1, 1);
    auto* bottom = new QSplitter(Qt::Horizontal, this);
    bottom->addWidget(m_records);
    bottom->addWidget(m_panel);
    auto* both = new QSplitter(Qt::Vertical, this);
    both->addWidget(top);
    both->addWidget(bottom);
    both->setStretchFactor(0, 2);
    both->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choosers);
    layout->addWidget(both);

    connect(m_groupingBox, &QComboBox::activated, this,
            [this](int i) { setGrouping(Key(m_groupingBox->itemData(i).toInt())); });
    connect(m_measureBox, &QComboBox::activated, this, [this](int i) { setMeasure(i); });
    connect(m_chartBox, &QComboBox::activated, this,
            [this](int i) { setChartKind(ChartKind(m_chartBox->itemData(i).toInt())); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ResultsWindow::onGroupSelected);
    connect(m_records, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const QVariant record = item->data(kRecordRole);
        if (record.isValid()) emit recordRequested(record.toUInt());
    });
    connect(m_panel, &ComparisonPanel::knowledgeTopicRequested, this, &ResultsWindow::knowledgeTopicRequested);

    rebuild();
}

ResultsWindow::~ResultsWindow() = default;

QAbstractItemModel* ResultsWindow::tableModel() const { return m_model; }

QChart* ResultsWindow::chart() const { return m_chartView->chart(); }

void ResultsWindow::setGrouping(Key key) {
    m_key = key;
    m_groupingBox->setCurrentIndex(m_groupingBox->findData(int(key)));
    rebuild();
}

void ResultsWindow::setMeasure(int measure) {
    m_measure = measure;
    m_measureBox->setCurrentIndex(measure);
    rebuildChart();
}

void ResultsWindow::setChartKind(ChartKind kind) {
    m_chartKind = kind;
    m_chartBox->setCurrentIndex(m_chartBox->findData(int(kind)));
    rebuildChart();
}

void ResultsWindow::setStandards(std::optional<Standards> standards) {
    m_standards = std::move(standards);
    m_byWeek.reset();
    rebuild();
}

void ResultsWindow::rebuild() {
    // The chart's cells already hold the table's groups, one week or age apart.
    rebuildChart();
    rebuildTable();
}

Flag ResultsWindow::flagOf(int group, const QString& heading) const {
    if (!m_comparison || group < 0 || size_t(group) >= m_comparisonOf.size() || m_comparisonOf[size_t(group)] < 0)
        return Flag::None;
    const ComparisonRow& row = m_comparison->rows[size_t(m_comparisonOf[size_t(group)])];
    if (row.compared == 0) return Flag::None;
    auto flag = [&](StdMeasure m) { return row.measures[size_t(m)].flag; };
    if (const auto m = standardOf(heading)) return flag(*m);
    // Embryonic deaths are the three periods together: worse when one is.
    if (heading == QString::fromUtf8(reporttext::kAvdFailureHeadings[1]).trimmed()) {
        Flag out = Flag::None;
        for (StdMeasure m : {StdEarlyDead, StdMiddleDead, StdLateDead}) {
            if (flag(m) == Flag::Worse) return Flag::Worse;
            if (flag(m) == Flag::Better) out = Flag::Better;
        }
        return out;
    }
    return Flag::None;
}

QString ResultsWindow::cellTip(int group, int column) const {
    const QString heading = m_sheet.headings[column];
    const auto& cells = m_sheet.rows[size_t(group)];
    QStringList tip;
    if (column + 2 < m_sheet.headings.size() &&
        m_sheet.headings[column + 1] == heading + txt(analysistext::kLowerSuffix) &&
        cells[size_t(column + 1)].type == Cell::Percent)
        tip << txt(analysisgui::kCellTip).arg(cells[size_t(column + 1)].plain(), cells[size_t(column + 2)].plain());
    if (const auto m = standardOf(heading); m && m_comparison && m_comparisonOf[size_t(group)] >= 0) {
        const ComparisonRow& row = m_comparison->rows[size_t(m_comparisonOf[size_t(group)])];
        if (row.compared > 0) tip << txt(analysisgui::kCellExpectedTip).arg(one(row.measures[size_t(*m)].expected));
    }
    return tip.join(QLatin1Char('\n'));
}

void ResultsWindow::rebuildTable() {
    Busy busy;
    // The chart has grouped the rows already, by this key or by it and its axis.
    m_groups = m_rows.isNull() ? Grouping{} : *m_rowGroups->grouping({m_key});
    m_sheet = summarySheet(m_groups);
    m_comparison.reset();
    m_comparisonOf.assign(m_groups.groups.size(), -1);
    if (m_kind == Kind::Analysis && m_standards) {
        ComparisonResult cmp;
        QString ignored;
        if (compareWithStandard(m_rows, *m_standards, {m_key}, cmp, &ignored, {}, m_rowGroups.get())) {
            size_t r = 0;
            for (size_t g = 0; g < m_groups.groups.size(); ++g) {
                const QString label = groupLabel(m_groups.groups[g].key);
                while (r < cmp.rows.size() && groupLabel(cmp.rows[r].key) != label) ++r;
                if (r < cmp.rows.size()) m_comparisonOf[g] = int(r);
            }
            m_comparison = std::move(cmp);
        }
    }

    // The table shows every column but the interval ends, which go into the tooltips.
    const QString lower = txt(analysistext::kLowerSuffix), upper = txt(analysistext::kUpperSuffix);
    // The key, the records and the eggs set, the measures, then the other counts.
    const int firstMeasure = int(1 + 1 + countFields(m_kind).size());  // key, KAYIT, counts
    std::vector<int> shown = {0, 1, 2};
    for (int c = firstMeasure; c < m_sheet.headings.size(); ++c)
        if (!m_sheet.headings[c].endsWith(lower) && !m_sheet.headings[c].endsWith(upper)) shown.push_back(c);
    for (int c = 3; c < firstMeasure; ++c) shown.push_back(c);
    m_model->reset(std::move(shown), firstMeasure);
    m_table->resizeColumnsToContents();
    m_panel->showNoGroup();
    if (m_kind == Kind::General) m_panel->showGeneralFile();
}

void ResultsWindow::rebuildChart() {
    Busy busy;
    if (m_chartKind == ChartKind::OverDate && m_kind == Kind::Analysis && m_standards && !m_byWeek) {
        ComparisonResult cmp;
        QString ignored;
        if (compareWithStandard(m_rows, *m_standards, {Key::Week}, cmp, &ignored, {}, m_rowGroups.get()))
            m_byWeek = std::move(cmp);
    }
    m_chart = m_rows.isNull() ? ChartData{}
                              : buildChart(*m_rowGroups, m_key, m_chartKind, m_measure,
                                           m_standards ? &*m_standards : nullptr, m_byWeek ? &*m_byWeek : nullptr);
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const QString keyName = txt(analysisgui::kKeyNames[int(m_key)]);
    if (m_chartKind == ChartKind::Profile) {
        chart->setTitle(txt(analysisgui::kChartProfile) + QStringLiteral(" — ") + keyName);
        chart->legend()->setAlignment(Qt::AlignRight);  // the category names in full
        auto* series = new QStackedBarSeries;
        for (int p = 0; p < m_chart.parts.size(); ++p) {
            auto* set = new QBarSet(m_chart.parts[p]);
            for (double v : m_chart.shares[size_t(p)]) *set << v;
            series->append(set);
        }
        chart->addSeries(series);
        auto* x = new QBarCategoryAxis;
        x->append(m_chart.bars);
        x->setLabelsAngle(m_chart.bars.size() > 8 ? -60 : 0);
        auto* y = new QValueAxis;
        y->setTitleText(txt(analysisgui::kProfileAxis));
        y->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
    } else {
        const bool byDate = m_chartKind == ChartKind::OverDate;
        chart->setTitle(m_chart.measure + QStringLiteral(" — ") + keyName);
        QAbstractAxis* x;
        if (byDate) {
            auto* axis = new QDateTimeAxis;
            axis->setFormat(QStringLiteral("MM.yyyy"));
            axis->setTitleText(txt(analysisgui::kDateAxis));
            x = axis;
        } else {
            auto* axis = new QValueAxis;
            axis->setLabelFormat(QStringLiteral("%.0f"));
            axis->setTitleText(txt(analysisgui::kAgeAxis));
            x = axis;
        }
        auto* y = new QValueAxis;
        y->setTitleText(m_chart.measure + QStringLiteral(" %"));
        y->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        double lo = INFINITY, hi = -INFINITY, xlo = INFINITY, xhi = -INFINITY;
        auto add = [&](const ChartLine& line, const QPen* pen, bool points) {
            if (line.xs.empty()) return static_cast<QLineSeries*>(nullptr);
            auto* s = new QLineSeries;
            s->setName(line.name);
            QList<QPointF> xy;
            xy.reserve(qsizetype(line.xs.size()));
            for (size_t i = 0; i < line.xs.size(); ++i) {
                xy.append(QPointF(line.xs[i], line.ys[i]));
                lo = std::min(lo, line.ys[i]);
                hi = std::max(hi, line.ys[i]);
                xlo = std::min(xlo, line.xs[i]);
                xhi = std::max(xhi, line.xs[i]);
            }
            s->replace(xy);  // one change, not a signal per point
            chart->addSeries(s);
            if (pen) s->setPen(*pen);
            s->setPointsVisible(points);
            s->attachAxis(x);
            s->attachAxis(y);
            return s;
        };
        for (size_t i = 0; i < m_chart.lines.size(); ++i) {
            QLineSeries* s = add(m_chart.lines[i], nullptr, true);
            if (!s) continue;
            s->setProperty("line", int(i));
        }
        if (byDate) {
            QPen pen(QColor(0x30, 0x30, 0x30), 3);
            add(m_chart.average, &pen, false);
        }
        QPen dashed(QColor(0x8b, 0, 0), 2, Qt::DashLine);
        add(m_chart.standard, &dashed, false);
        if (std::isfinite(lo)) {
            const double pad = std::max(1.0, (hi - lo) * 0.08);
            y->setRange(std::max(0.0, std::floor(lo - pad)), std::min(100.0, std::ceil(hi + pad)));
            constexpr double kQuarterMs = 92.0 * 24 * 3600 * 1000;
            if (byDate && xhi - xlo < kQuarterMs)
                static_cast<QDateTimeAxis*>(x)->setFormat(QStringLiteral("dd.MM.yyyy"));
            if (byDate)
                static_cast<QDateTimeAxis*>(x)->setRange(QDateTime::fromMSecsSinceEpoch(qint64(xlo), QTimeZone::utc()),
                                                         QDateTime::fromMSecsSinceEpoch(qint64(xhi), QTimeZone::utc()));
            else
                static_cast<QValueAxis*>(x)->setRange(xlo, std::max(xhi, xlo + 1));
        }
        if (m_chartKind == ChartKind::OverAge && m_kind == Kind::General)
            chart->setTitle(txt(analysisgui::kNoAgeChart));
    }
    QChart* old = m_chartView->chart();
    m_chartView->setChart(chart);
    delete old;
    connectSeries();
    m_records->clear();
    m_records->addItem(txt(analysisgui::kPickAPoint));
}

void ResultsWindow::connectSeries() {
    const QString keyName = txt(analysisgui::kKeyNames[int(m_key)]);
    for (QAbstractSeries* series : chart()->series()) {
        if (auto* bars = qobject_cast<QStackedBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets()) {
                connect(set, &QBarSet::hovered, this, [this, set](bool on, int index) {
                    if (!on) return QToolTip::hideText();
                    QToolTip::showText(
                        QCursor::pos(),
                        txt(analysisgui::kBarTip).arg(m_chart.bars.value(index), set->label(), one(set->at(index))));
                });
                connect(set, &QBarSet::clicked, this, [this](int index) {
                    if (index >= 0 && size_t(index) < m_chart.barCells.size()) {
                        showCell(m_chart.barCells[size_t(index)]);
                        selectGroup(int(m_chart.barCells[size_t(index)]));
                    }
                });
            }
            continue;
        }
        auto* line = qobject_cast<QLineSeries*>(series);
        if (!line) continue;
        const bool byDate = m_chartKind == ChartKind::OverDate;
        auto xText = [byDate](double x) {
            return byDate ? QDateTime::fromMSecsSinceEpoch(qint64(x), QTimeZone::utc())
                                .date()
                                .toString(QStringLiteral("dd.MM.yyyy"))
                          : QString::number(qint64(x));
        };
        const QString xName = txt(byDate ? analysisgui::kDateAxis : analysisgui::kAgeAxis);
        connect(line, &QLineSeries::hovered, this, [=, this](const QPointF& p, bool on) {
            if (!on) return QToolTip::hideText();
            QToolTip::showText(
                QCursor::pos(),
                txt(analysisgui::kPointTip).arg(line->name(), xName, xText(p.x()), m_chart.measure, one(p.y())));
        });
        const QVariant which = line->property("line");
        if (!which.isValid()) continue;
        connect(line, &QLineSeries::clicked, this, [this, which](const QPointF& p) {
            const ChartLine& l = m_chart.lines[size_t(which.toInt())];
            size_t best = 0;
            double bestDist = INFINITY;
            for (size_t i = 0; i < l.xs.size(); ++i) {
                const double d = std::abs(l.xs[i] - p.x());
                if (d < bestDist) {
                    bestDist = d;
                    best = i;
                }
            }
            if (!l.cells.empty()) showCell(l.cells[best]);
        });
    }
}

void ResultsWindow::showCell(uint32_t cell) {
    m_records->clear();
    if (cell >= m_chart.cells.groups.size()) return;
    const Group& g = m_chart.cells.groups[cell];
    const std::vector<uint32_t> rows = rowsOfCell(m_rows, m_chart, cell);
    m_records->addItem(txt(analysisgui::kRecordsOf).arg(groupLabel(g.key)).arg(rows.size()));
    const RecordLayout& layout = m_rows.layout();
    const int farm = layout.fieldIndex("FARM"), flock = layout.fieldIndex("FLOCK"), hdate = layout.fieldIndex("HDATE"),
              eggs = layout.fieldIndex("EGGSET");
    for (size_t i = 0; i < rows.size() && i < size_t(kListedRecords); ++i) {
        const uint32_t row = rows[i];
        auto* item = new QListWidgetItem(txt(analysisgui::kRecordLine)
                                             .arg(row + 1)
                                             .arg(m_rows.text(row, farm).trimmed(), m_rows.text(row, flock).trimmed(),
                                                  m_rows.date(row, hdate).toString(QStringLiteral("dd/MM/yyyy")))
                                             .arg(m_rows.number(row, eggs)));
        item->setData(kRecordRole, row + 1);
        m_records->addItem(item);
    }
    if (rows.size() > size_t(kListedRecords))
        m_records->addItem(txt(analysisgui::kMoreRecords).arg(rows.size() - size_t(kListedRecords)));
}

void ResultsWindow::selectGroup(int group) {
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        if (m_proxy->index(r, 0).data(kGroupRole).toInt() == group) {
            m_table->selectRow(r);
            m_table->scrollTo(m_proxy->index(r, 0));
            return;
        }
}

void ResultsWindow::onGroupSelected() {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (m_kind == Kind::General) return m_panel->showGeneralFile();
    if (rows.isEmpty()) return m_panel->showNoGroup();
    const int g = rows.first().data(kGroupRole).toInt();
    if (!m_comparison || g < 0 || size_t(g) >= m_comparisonOf.size() || m_comparisonOf[size_t(g)] < 0) {
        ComparisonRow none;
        none.records = m_groups.groups[size_t(g)].records;
        return m_panel->showGroup(groupLabel(m_groups.groups[size_t(g)].key), none, nullptr);
    }
    m_panel->showGroup(groupLabel(m_groups.groups[size_t(g)].key),
                       m_comparison->rows[size_t(m_comparisonOf[size_t(g)])], m_causes ? &*m_causes : nullptr);
}

}  // namespace brodex::analysis::gui
