// The analysis menu and its windows, driven through the shell's real menu
// actions on a small analysis data file: enabled states, the grouped table,
// the chart series, the comparison panel, exports, the standards window and
// the data-quality list.

#include <QAbstractItemModel>
#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSvgRenderer>
#include <QTableView>
#include <QTableWidget>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>

#include "analysis/analysisfiles.h"
#include "analysis/gui/comparisonpanel.h"
#include "analysis/gui/qualitydock.h"
#include "analysis/gui/resultswindow.h"
#include "analysis/gui/standardswindow.h"
#include "entry/datawindow.h"
#include "gui_app/shellfixture.h"
#include "help/gui/helpviewer.h"

using namespace brodex;
using namespace brodex::test;
using namespace brodex::analysis;
using analysis::gui::ResultsWindow;

namespace {

// One tray: farm, hatch date (day of March 2005), eggs set, infertile, early
// dead, chicks; the other categories 0 except what makes the tray add up.
struct Tray {
    const char* farm;
    int hatchDay;
    int eggs, infert, early, chicks;
};

// AKÇA: two good trays a week apart; BEYAZ: one tray with 10 % early dead
// (the standard expects about 2.4 % at 40 weeks).
const Tray kTrays[] = {
    {"AKÇA", 10, 150, 6, 3, 138},
    {"AKÇA", 17, 150, 9, 4, 134},
    {"BEYAZ", 10, 150, 6, 15, 126},
};

class AnalysisTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        shell = std::make_unique<STANDARDSHELLWINDOW>(testStartup());
        shell->resize(1280, 900);
    }
    void TearDown() override {
        shell.reset();
        ShellTest::TearDown();
    }

    // The fixture file open in the shell, its records those of kTrays.
    void openFixture() {
        setFileState(true, 0, QStringLiteral("/data/ANALIZ.AVD"));
        RecordArray& rows = shellState().workingRecords;
        const RecordLayout& l = rows.layout();
        auto f = [&](const char* name) { return l.fieldIndex(name); };
        for (const Tray& t : kTrays) {
            const uint32_t r = rows.appendBlank();
            rows.setText(r, f("FARM"), QString::fromUtf8(t.farm));
            rows.setText(r, f("FLOCK"), QStringLiteral("7"));
            rows.setText(r, f("FMBREED"), QStringLiteral("ROSS"));
            rows.setNumber(r, f("FLOCKAGE"), 40);
            rows.setNumber(r, f("EGGAGE"), 3);
            rows.setDate(r, f("HDATE"), QDate(2005, 3, t.hatchDay));
            rows.setDate(r, f("SETDATE"), QDate(2005, 3, t.hatchDay).addDays(-21));
            rows.setNumber(r, f("EGGSET"), t.eggs);
            rows.setNumber(r, f("INFERT"), t.infert);
            rows.setNumber(r, f("DEADEM1"), t.early);
            rows.setNumber(r, f("DEADEM3"), t.eggs - t.infert - t.early - t.chicks);
            rows.setNumber(r, f("CHICKH"), t.chicks);
        }
        shell->MI_ENADISABLE();
    }

    ResultsWindow* openResults() {
        shell->commandAction(QStringLiteral("ANALIZSONUC"))->trigger();
        for (QMdiSubWindow* sub : shell->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<ResultsWindow*>(sub->widget())) return w;
        return nullptr;
    }

    static QModelIndex at(ResultsWindow* w, int row, const QString& heading) {
        QAbstractItemModel* m = w->tableModel();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == heading) return m->index(row, c);
        return {};
    }
    static QString cell(ResultsWindow* w, int row, const QString& heading) {
        return at(w, row, heading).data().toString();
    }

    std::unique_ptr<STANDARDSHELLWINDOW> shell;
};

const QString kHatchability = QString::fromUtf8("K.Randımanı");
const QString kEmbryonic = QString::fromUtf8("E.Ölümleri");

TEST_F(AnalysisTest, MenuFollowsTheOpenFile) {
    const char* items[] = {"ANALIZSONUC", "ANALIZSTANDART", "ANALIZDENETIM"};
    shell->MI_ENADISABLE();
    for (const char* e : items) EXPECT_FALSE(shell->commandAction(QLatin1String(e))->isEnabled()) << e;
    openFixture();
    for (const char* e : items) EXPECT_TRUE(shell->commandAction(QLatin1String(e))->isEnabled()) << e;
    ASSERT_NE(openResults(), nullptr);
    shell->commandAction(QStringLiteral("ANALIZDENETIM"))->trigger();
    // Closing the file closes the windows that describe it.
    shell->FILECLOSE();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char* e : items) EXPECT_FALSE(shell->commandAction(QLatin1String(e))->isEnabled()) << e;
    for (QMdiSubWindow* sub : shell->mdiArea()->subWindowList())
        EXPECT_EQ(qobject_cast<ResultsWindow*>(sub->widget()), nullptr);
    auto* dock = shell->findChild<analysis::gui::QualityDock*>();
    EXPECT_TRUE(!dock || !dock->isVisible());
}

TEST_F(AnalysisTest, TableShowsGroupedResultsWithFlagsAndIntervals) {
    openFixture();
    ResultsWindow* w = openResults();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->tableModel()->rowCount(), 2);
    struct Row {
        const char* farm;
        const char* records;
        const char* eggs;
        const char* hatchability;  // chicks of eggs set, from the summed counts
        Flag embryonic;
    };
    const Row expected[] = {{"AKÇA", "2", "300", "90.7", Flag::None}, {"BEYAZ", "1", "150", "84.0", Flag::Worse}};
    for (int r = 0; r < 2; ++r) {
        const Row& e = expected[r];
        EXPECT_EQ(cell(w, r, QStringLiteral("FARM")), QString::fromUtf8(e.farm));
        EXPECT_EQ(cell(w, r, QStringLiteral("KAYIT")), QLatin1String(e.records));
        EXPECT_EQ(cell(w, r, QStringLiteral("EGGSET")), QLatin1String(e.eggs));
        EXPECT_EQ(cell(w, r, kHatchability), QLatin1String(e.hatchability));
        EXPECT_EQ(w->flagOf(r, kEmbryonic), e.embryonic);
    }
    // Worse cells are coloured; every measure shows its interval.
    EXPECT_EQ(at(w, 1, kEmbryonic).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xf4, 0xc7, 0xc3));
    EXPECT_FALSE(at(w, 0, kEmbryonic).data(Qt::BackgroundRole).isValid());
    const QString tip = at(w, 1, kHatchability).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("95 % aralık: 77.3 – 89.0"))) << tip.toStdString();
    // The table sorts by value.
    w->table()->sortByColumn(2, Qt::DescendingOrder);  // EGGSET
    EXPECT_EQ(w->table()->model()->index(0, 0).data().toString(), QString::fromUtf8("AKÇA"));
}

TEST_F(AnalysisTest, ChartSeriesHoldTheGroupedPoints) {
    openFixture();
    ResultsWindow* w = openResults();
    ASSERT_NE(w, nullptr);
    auto lines = [&] {
        QMap<QString, QList<QPointF>> out;
        for (QAbstractSeries* s : w->chart()->series())
            if (auto* l = qobject_cast<QLineSeries*>(s)) out[l->name()] = l->points();
        return out;
    };
    // Over the hatch date: a point per farm and week, the average, the standard.
    w->setChartKind(ChartKind::OverDate);
    auto date = lines();
    const double w10 = weekStartMsecs(200510), w11 = weekStartMsecs(200511);
    ASSERT_EQ(date[QString::fromUtf8("AKÇA")].size(), 2);
    EXPECT_EQ(date[QString::fromUtf8("AKÇA")][0], QPointF(w10, 92.0));
    EXPECT_EQ(date[QString::fromUtf8("AKÇA")][1], QPointF(w11, 89.3));
    EXPECT_EQ(date[QStringLiteral("BEYAZ")], QList<QPointF>{QPointF(w10, 84.0)});
    // Four-week average of every tray: week 10 (264 of 300), then weeks 10-11 (398 of 450).
    const auto avg = date[QString::fromUtf8("Tümü, 4 haftalık ortalama")];
    ASSERT_EQ(avg.size(), 2);
    EXPECT_DOUBLE_EQ(avg[0].y(), 88.0);
    EXPECT_DOUBLE_EQ(avg[1].y(), 88.4);
    ASSERT_EQ(date[QStringLiteral("Standart")].size(), 2);
    // By flock (worked out from the drawn flocks' rows): the same weeks, and a
    // point lists its trays.
    w->setGrouping(Key::Flock);
    ASSERT_EQ(w->chartData().lines.size(), 1u);
    const ChartLine& flock = w->chartData().lines[0];
    EXPECT_EQ(flock.name, QStringLiteral("7"));
    EXPECT_EQ(flock.ys, (std::vector<double>{88.0, 89.3}));
    EXPECT_EQ(lines()[QString::fromUtf8("Tümü, 4 haftalık ortalama")], avg);
    EXPECT_EQ(cell(w, 0, QStringLiteral("EGGSET")), QStringLiteral("450"));
    w->showCell(flock.cells[0]);
    EXPECT_EQ(w->recordList()->count(), 3);  // heading + the two trays of week 10
    w->setGrouping(Key::Farm);
    // Over flock age: the breed curve over the ages drawn.
    w->setChartKind(ChartKind::OverAge);
    auto age = lines();
    EXPECT_EQ(age[QString::fromUtf8("AKÇA")], QList<QPointF>{QPointF(40, 90.7)});
    const auto curve = age[QStringLiteral("Standart eğri (ROSS)")];
    ASSERT_EQ(curve.size(), 1);
    EXPECT_EQ(curve[0].x(), 40);
    // Break-out profile: stacked shares of the eggs set per farm.
    w->setChartKind(ChartKind::Profile);
    QStackedBarSeries* bars = nullptr;
    for (QAbstractSeries* s : w->chart()->series()) bars = bars ? bars : qobject_cast<QStackedBarSeries*>(s);
    ASSERT_NE(bars, nullptr);
    QMap<QString, QBarSet*> sets;
    for (QBarSet* s : bars->barSets()) sets[s->label()] = s;
    ASSERT_TRUE(sets.contains(QString::fromUtf8("Erken ölü (1-7)")));
    EXPECT_DOUBLE_EQ(sets[QString::fromUtf8("Erken ölü (1-7)")]->at(0), 7.0 * 100 / 300);
    EXPECT_DOUBLE_EQ(sets[QString::fromUtf8("Erken ölü (1-7)")]->at(1), 10.0);
    // A bar lists its records; a double-click asks for the record.
    emit sets[QString::fromUtf8("Dölsüz")]->clicked(0);
    ASSERT_EQ(w->recordList()->count(), 3);  // heading + two trays
    uint32_t asked = 0;
    QObject::connect(w, &ResultsWindow::recordRequested, [&](uint32_t r) { asked = r; });
    emit w->recordList()->itemDoubleClicked(w->recordList()->item(2));
    EXPECT_EQ(asked, 2u);
    // ... and the shell shows it in the data window.
    shell->showRecordInDataWindow(2);
    ASSERT_NE(DATAWINDOW::openWindow(), nullptr);
    EXPECT_EQ(DATAWINDOW::openWindow()->server()->RECNO(), 2u);
}

TEST_F(AnalysisTest, ComparisonPanelListsWorseCategoriesWithCausesAndLinks) {
    openFixture();
    ResultsWindow* w = openResults();
    ASSERT_NE(w, nullptr);
    w->selectGroup(1);
    auto* panel = w->comparisonPanel();
    // Early dead, and the hatch it cost.
    EXPECT_EQ(panel->worseColumns(), (QStringList{QStringLiteral("HATCH_OF_FERTILE"), QStringLiteral("HATCHABILITY"),
                                                  QStringLiteral("EARLY_DEAD")}));
    const QString text = panel->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Erken ölü (1-7)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Olası nedenler:"))) << text.toStdString();
    EXPECT_TRUE(panel->toHtml().contains(QStringLiteral("topic:EARLY_DEAD")));
    QString topic;
    QObject::connect(w, &ResultsWindow::knowledgeTopicRequested, [&](const QString& c) { topic = c; });
    emit panel->anchorClicked(QUrl(QStringLiteral("topic:EARLY_DEAD")));
    EXPECT_EQ(topic, QStringLiteral("EARLY_DEAD"));
    // In the program the link opens the knowledge base's page of that column.
    const QString knowledge = QStringLiteral(BRODEX_BINARY_DIR "/help/BDX_State_of_Knowledge.chm");
    if (QFile::exists(knowledge)) {
        ASSERT_TRUE(QFile::copy(knowledge, shellState().knowledgeFile()));
        emit panel->anchorClicked(QUrl(QStringLiteral("topic:EARLY_DEAD")));
        ASSERT_NE(shell->helpViewer(), nullptr);
        EXPECT_TRUE(shell->helpViewer()->filePath().endsWith(QStringLiteral("BDX_State_of_Knowledge.chm")));
        EXPECT_TRUE(shell->helpViewer()->browser()->toPlainText().contains(QString::fromUtf8("Erken")))
            << shell->helpViewer()->browser()->toPlainText().toStdString();
        shell->helpViewer()->hide();
    }
    w->selectGroup(0);
    EXPECT_TRUE(panel->worseColumns().isEmpty());
}

TEST_F(AnalysisTest, ExportsOpenAndDataFilesAreRefused) {
    openFixture();
    ResultsWindow* w = openResults();
    ASSERT_NE(w, nullptr);
    const QString dir = realPath(QStringLiteral("/out"));
    QDir().mkpath(dir);
    ASSERT_TRUE(w->exportChart(dir + QStringLiteral("/c.png"), ResultsWindow::ChartFormat::Png));
    EXPECT_FALSE(QImage(dir + QStringLiteral("/c.png")).isNull());
    ASSERT_TRUE(w->exportChart(dir + QStringLiteral("/c.svg"), ResultsWindow::ChartFormat::Svg));
    EXPECT_TRUE(QSvgRenderer(dir + QStringLiteral("/c.svg")).isValid());
    ASSERT_TRUE(w->exportTableCsv(dir + QStringLiteral("/t.csv")));
    QFile csv(dir + QStringLiteral("/t.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("BEYAZ,1,150"));
    ASSERT_TRUE(w->exportTableXlsx(dir + QStringLiteral("/t.xlsx")));
    auto pdfText = [](const QString& path) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    ASSERT_TRUE(w->exportChart(dir + QStringLiteral("/c.pdf"), ResultsWindow::ChartFormat::Pdf));
    QFile::copy(dir + QStringLiteral("/c.png"), QStringLiteral("/tmp/chk-c.png"));
    EXPECT_TRUE(pdfText(dir + QStringLiteral("/c.pdf")).contains(QStringLiteral("BEYAZ")))
        << pdfText(dir + QStringLiteral("/c.pdf")).toStdString();
    ASSERT_TRUE(w->exportReport(dir + QStringLiteral("/rapor.pdf")));
    const QString report = pdfText(dir + QStringLiteral("/rapor.pdf"));
    for (const char* words : {"Analiz Raporu", "AKÇA", "BEYAZ", "Standarttan kötü olanlar", "Erken ölü (1-7)"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(words))) << words << "\n" << report.toStdString();
    // Never over a data table, its index or the open file.
    m_prompt.boxes.clear();
    for (const QString& target :
         {dir + QStringLiteral("/x.AVD"), shellState().openTablePath(), realPath(QStringLiteral("/data/ANALIZ.CDX"))}) {
        EXPECT_FALSE(w->exportTableCsv(target)) << target.toStdString();
    }
    EXPECT_EQ(m_prompt.boxes.size(), 3);
}

TEST_F(AnalysisTest, EditedStandardChangesTheFlagAndImpossibleValuesAreRefused) {
    openFixture();
    ResultsWindow* w = openResults();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->flagOf(1, kEmbryonic), Flag::Worse);
    shell->commandAction(QStringLiteral("ANALIZSTANDART"))->trigger();
    auto* sw = shell->mdiArea()->findChild<analysis::gui::StandardsWindow*>();
    ASSERT_NE(sw, nullptr);
    QTableWidget* t = sw->table();
    const int early = 2 + StdEarlyDead, fertility = 2;
    // An impossible figure is refused and nothing is written.
    t->item(0, fertility)->setText(QStringLiteral("120"));
    m_prompt.boxes.clear();
    EXPECT_FALSE(sw->save());
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_TRUE(m_prompt.boxes[0].text.contains(QStringLiteral("FERTILITY"))) << m_prompt.boxes[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(userStandardsPath(shellState().programFolder)));
    t->item(0, fertility)->setText(QStringLiteral("90"));
    // Ten per cent early dead is what this hatchery expects of its flocks.
    for (int r = 0; r < t->rowCount(); ++r) t->item(r, early)->setText(QStringLiteral("10"));
    ASSERT_TRUE(sw->save());
    EXPECT_TRUE(QFile::exists(userStandardsPath(shellState().programFolder)));
    EXPECT_EQ(w->flagOf(1, kEmbryonic), Flag::None);
    // A new hybrid starts as a copy of the selected one.
    const int before = t->rowCount();
    sw->newHybridName()->setText(QStringLiteral("KOBİ"));
    ASSERT_TRUE(sw->addHybrid());
    EXPECT_EQ(t->rowCount(), 2 * before);
    EXPECT_EQ(t->item(before, 0)->text(), QStringLiteral("KOBİ"));
}

TEST_F(AnalysisTest, QualityListGoesToTheRecord) {
    openFixture();
    // Record 3 hatched before it was set.
    RecordArray& rows = shellState().workingRecords;
    rows.setDate(2, rows.layout().fieldIndex("SETDATE"), QDate(2005, 3, 20));
    shell->commandAction(QStringLiteral("ANALIZDENETIM"))->trigger();
    auto* dock = shell->findChild<analysis::gui::QualityDock*>();
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->isHidden());
    ASSERT_GE(dock->list()->count(), 1);
    EXPECT_TRUE(dock->list()->item(0)->text().startsWith(QStringLiteral("Kayıt 3, HDATE")))
        << dock->list()->item(0)->text().toStdString();
    emit dock->list()->itemDoubleClicked(dock->list()->item(0));
    ASSERT_NE(DATAWINDOW::openWindow(), nullptr);
    EXPECT_EQ(DATAWINDOW::openWindow()->server()->RECNO(), 3u);
    // Entry goes on: the data window is open and its commands run.
    EXPECT_TRUE(DATAWINDOW::openWindow()->dispatch("GOTOP"));
}

}  // namespace

namespace {

// A general data file has no flock age: no age chart, no comparison, but
// the date chart and the profile of its three failure columns.
TEST_F(AnalysisTest, GeneralFileHasDateChartAndProfileOnly) {
    setFileState(true, 3, QStringLiteral("/data/KUMES.GVD"));
    RecordArray& rows = shellState().workingRecords;
    const RecordLayout& l = rows.layout();
    for (uint32_t r = 0; r < rows.rowCount(); ++r) {
        rows.setText(r, l.fieldIndex("FARM"), r == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        rows.setDate(r, l.fieldIndex("HDATE"), QDate(2005, 3, 10 + 7 * int(r)));
        rows.setNumber(r, l.fieldIndex("INFERT"), 10);
        rows.setNumber(r, l.fieldIndex("CHICKH"), 80);
    }
    shell->MI_ENADISABLE();
    ResultsWindow* w = openResults();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->chartBox()->findData(int(ChartKind::OverAge)), -1);
    EXPECT_EQ(w->tableModel()->rowCount(), 2);
    w->setChartKind(ChartKind::OverDate);
    EXPECT_EQ(w->chartData().lines.size(), 2u);
    EXPECT_TRUE(w->chartData().standard.xs.empty());
    w->setChartKind(ChartKind::Profile);
    EXPECT_EQ(w->chartData().parts.size(), 3);
    w->selectGroup(0);
    EXPECT_TRUE(w->comparisonPanel()->toPlainText().contains(QString::fromUtf8("Genel veri dosyasında")));
}

}  // namespace
