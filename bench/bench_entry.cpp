// Whole-operation timings of a data window over a large working record array:
//   bench_entry [RECORDS]      (default 1000000, offscreen platform)
// Opens the general and then the analysis data window, scrolls each end to
// end, appends a record at the end, and closes it (copy back). Prints one
// line per measured step.
// Speed targets are checked here, never in tests.

#include <sys/resource.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <random>

#include "base/prompt.h"
#include "datafiles/barrayserver.h"
#include "entry/bdx_browser.h"
#include "entry/datawindow.h"
#include "entry/datawindowhost.h"
#include "entry/recordtablemodel.h"
#include "entry/startrke_window.h"

using namespace brodex;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

long peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// The least a shell must do for a data window.
class BenchShell : public QMainWindow, public DataWindowHost {
public:
    BenchShell() {
        area = new QMdiArea(this);
        setCentralWidget(area);
        resize(1280, 800);
    }
    QMdiArea* mdiArea() override { return area; }
    const RecordArray& workingRecords() const override { return records; }
    void setWorkingRecords(RecordArray rows) override { records = std::move(rows); }
    void setUnsavedChanges(bool c) override { unsaved = c; }
    bool unsavedChanges() const override { return unsaved; }
    void setWorkingArrayServer(BARRAYSERVER* s) override { server = s; }
    BARRAYSERVER* workingArrayServer() const override { return server; }
    void MI_ENADISABLE() override {}
    void setModeMenus(QMenuBar*, QToolBar* tb) override { addToolBar(tb); }
    void restoreMainMenus() override {}
    void showHelp(const QString&) override {}
    void BDXHAKKINDA(QWidget*) override {}
    QString openFileKind() const override { return kind; }
    bool dispatchToShell(const char*) override { return false; }

    QMdiArea* area;
    QString kind;
    RecordArray records;
    bool unsaved = false;
    BARRAYSERVER* server = nullptr;
};

RecordArray generate(const QString& kind, uint32_t n) {
    RecordArray a(RecordLayout::forDefs(structForKind(kind)));
    a.reserve(n);
    std::mt19937 rng(1234);
    const char* farms[] = {"AKÇAKOCA TAVUK", "ÇİFTLİK ŞÜĞÖ", "GÜNEŞ PİLİÇ", "ÖZYURT ET", "IŞIK DAMIZLIK"};
    const RecordLayout& l = a.layout();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = a.appendBlank();
        a.setText(r, l.fieldIndex("FARM"), QString::fromUtf8(farms[rng() % 5]));
        a.setNumber(r, l.fieldIndex("FLOCK"), 1 + rng() % 200);
        char date[9];
        std::snprintf(date, sizeof date, "%04u%02u%02u", unsigned(1995 + rng() % 30), unsigned(1 + rng() % 12),
                      unsigned(1 + rng() % 28));
        a.setRaw(r, l.fieldIndex("HDATE"), date);
        a.setRaw(r, l.fieldIndex("SETDATE"), date);
        a.setNumber(r, l.fieldIndex("EGGSET"), 9600 + 4800 * (rng() % 10));
        a.setNumber(r, l.fieldIndex("CHICKH"), 8000 + rng() % 1000);
    }
    return a;
}

// Paints the table now, as the screen would.
void paint(DATAWINDOW* w) {
    QCoreApplication::processEvents();
    w->browser()->viewport()->repaint();
}

void run(const QString& kind, uint32_t n) {
    BenchShell shell;
    shell.kind = kind;
    shell.records = generate(kind, n);
    shell.show();
    QCoreApplication::processEvents();
    std::printf("== %s data window, %u records\n", kind == QLatin1String(".GVD") ? "general" : "analysis", n);

    // The fastest of three opens (closed again in between, nothing changed):
    // the first touch of gigabytes of fresh memory varies a lot from run to
    // run on a virtual machine.
    DATAWINDOW* w = nullptr;
    double open = 1e9;
    for (int i = 0; i < 3; ++i) {
        if (w) {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const auto t = Clock::now();
        w = STARTRKE_WINDOW(shell);
        if (!w) return;
        paint(w);
        open = std::min(open, ms(t));
    }
    std::printf("open (copy, server, order, first paint)  %9.1f ms  (fastest of three)\n", open);

    auto t = Clock::now();

    BDX_BROWSER* b = w->browser();
    QScrollBar* bar = b->verticalScrollBar();
    t = Clock::now();
    w->GOBOTTOM();
    paint(w);
    const double toEnd = ms(t);
    t = Clock::now();
    w->GOTOP();
    paint(w);
    std::printf("Ctrl+End / Ctrl+Home with paint          %9.1f / %.1f ms\n", toEnd, ms(t));

    // Dragging the scroll bar from top to bottom and back in 400 steps.
    double worst = 0;
    t = Clock::now();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= 200; ++i) {
            const int step = pass == 0 ? i : 200 - i;
            const auto s = Clock::now();
            bar->setValue(int(int64_t(bar->maximum()) * step / 200));
            paint(w);
            worst = std::max(worst, ms(s));
        }
    }
    std::printf("scroll end to end and back, 402 paints   %9.1f ms  (slowest step %.1f ms)\n", ms(t), worst);

    t = Clock::now();
    for (int i = 0; i < 200; ++i) {
        w->SKIPNEXT();
        paint(w);
    }
    std::printf("200 x next record with paint             %9.1f ms\n", ms(t));

    w->GOBOTTOM();
    paint(w);
    t = Clock::now();
    w->APPEND();
    const double append = ms(t);
    paint(w);
    std::printf("append at the end of the table           %9.1f ms  (%.1f ms with paint)\n", append, ms(t));
    t = Clock::now();
    w->APPEND();
    std::printf("second append                            %9.1f ms\n", ms(t));

    t = Clock::now();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("close (commit, hand back, close server)  %9.1f ms  (%u rows back)\n", ms(t), shell.records.rowCount());
    std::printf("peak resident memory so far              %9ld MB\n", peakRssMb());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConsolePrompt prompt(Prompt::Answer::Yes);
    Prompt::install(&prompt);
    const uint32_t n = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
    run(QStringLiteral(".GVD"), n);
    run(QStringLiteral(".AVD"), n);
    Prompt::install(nullptr);
    return 0;
}
