// Pictures of the analysis windows over the demo year (resources/demo/ANALIZ2),
// for looking at: BRODEX_SCREENSHOTS=<folder> test_gui_analysis --gtest_filter='Screenshots.*'
// Without the variable the test is skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QTableView>

#include "analysis/analysisfiles.h"
#include "analysis/gui/comparisonpanel.h"
#include "analysis/gui/qualitydock.h"
#include "analysis/gui/resultswindow.h"
#include "analysis/gui/standardswindow.h"
#include "base/prompt.h"
#include "screenshots.h"
#include "testdata.h"

using namespace brodex;
using namespace brodex::analysis;

TEST(Screenshots, AnalysisWindows) {
    const QString folder = test::screenshotFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "BRODEX_SCREENSHOTS not set";
    QApplication::setFont(test::shellFont());
    ScriptedPrompt prompt;

    RecordArray rows = testdata::demoRows("ANALIZ2.csv", QStringLiteral(".AVD"));
    ASSERT_GT(rows.rowCount(), 400u);
    QString error;
    gui::ResultsWindow w(
        rows, QStringLiteral("ANALIZ2.AVD"),
        Standards::load(QStringLiteral(BRODEX_SOURCE_DIR "/resources/analysis/agir-damizlik.csv"), &error),
        Causes::load(QStringLiteral(BRODEX_SOURCE_DIR "/resources/analysis/nedenler.txt"), &error));
    w.resize(1400, 860);
    w.show();
    auto shot = [&](QWidget& widget, const char* name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
    };
    w.setGrouping(Key::Farm);
    w.setChartKind(ChartKind::OverDate);
    w.showCell(w.chartData().lines[2].cells[24]);
    shot(w, "analysis-over-date.png");
    w.setChartKind(ChartKind::OverAge);
    shot(w, "analysis-over-age.png");
    w.setGrouping(Key::Hatcher);
    w.setChartKind(ChartKind::Profile);
    w.selectGroup(3);  // the hatcher whose late dead doubled
    shot(w, "analysis-profile-comparison.png");
    shot(*w.comparisonPanel(), "analysis-comparison-panel.png");

    gui::StandardsWindow standards(QStringLiteral(BRODEX_SOURCE_DIR "/no-such-folder"));
    standards.resize(1100, 520);
    standards.show();
    shot(standards, "analysis-standards.png");

    // The list docked at the bottom of a frame, as in the shell.
    QMainWindow frame;
    frame.setCentralWidget(new QMdiArea(&frame));
    auto* dock = new gui::QualityDock(&frame);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->setRecords(rows);
    frame.resize(900, 420);
    frame.show();
    shot(frame, "analysis-quality-list.png");
}
