// The results window over a large analysis file: the time from a change of
// grouping, measure or chart to the table and chart redrawn.
//   bench_gui_charts [RECORDS]   (default 1000000)
// The records are grouped before anything is drawn: a chart holds one point
// per group and week, never one per record.

#include <QApplication>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <chrono>
#include <cstdio>
#include <random>

#include "analysis/gui/resultswindow.h"
#include "bench/benchdata.h"

using namespace brodex;
using namespace brodex::analysis;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const uint32_t n = argc > 1 ? uint32_t(std::stoul(argv[1])) : 1000000u;
    RecordArray rows = generate(ANALDATAFILESTRUCT(), n);
    const RecordLayout& l = rows.layout();
    const int breed = l.fieldIndex("FMBREED"), age = l.fieldIndex("FLOCKAGE"), eggAge = l.fieldIndex("EGGAGE");
    std::mt19937 rng(7);
    for (uint32_t r = 0; r < n; ++r) {
        rows.setText(r, breed, QStringLiteral("ROSS"));
        rows.setNumber(r, age, 25 + rng() % 41);
        rows.setNumber(r, eggAge, 1 + rng() % 14);
    }
    QString error;
    auto standards = Standards::load(QStringLiteral(BRODEX_SOURCE_DIR "/resources/analysis/agir-damizlik.csv"), &error);
    auto start = Clock::now();
    gui::ResultsWindow w(std::move(rows), QStringLiteral("BENCH.AVD"), std::move(standards), std::nullopt);
    w.resize(1200, 800);
    w.show();
    auto lap = [&](const char* what) {
        app.processEvents();
        w.chartView()->grab();  // the chart really drawn
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("%-40s %7.3f s  (%zu chart lines, %lld chart cells)\n", what, s, w.chartData().lines.size(),
                    static_cast<long long>(w.chartData().cells.groups.size()));
        start = Clock::now();
    };
    lap("open (farm, hatchability over date)");
    w.setGrouping(Key::Flock);
    lap("grouping: flock");
    w.setGrouping(Key::Hatcher);
    lap("grouping: hatcher");
    w.setMeasure(0);
    lap("measure: first");
    w.setChartKind(ChartKind::OverAge);
    lap("chart: over flock age");
    w.setChartKind(ChartKind::Profile);
    lap("chart: break-out profile");
    w.setGrouping(Key::Farm);
    lap("grouping: farm (profile)");
    return 0;
}
