// The file and report commands of the shell on a large general data file:
//   bench_gui_files [RECORDS] [FOLDER]   (default 1000000, /tmp/brodex-bench-gui)
// Times opening from the menu to an enabled menu, the full report from the
// menu to the wait notice gone, and filling and scrolling the choice list.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <chrono>
#include <cstdio>

#include "app/gui/standardshellwindow.h"
#include "base/prompt.h"
#include "bench/benchdata.h"
#include "reports/gui/mchoice.h"

using namespace brodex;
using Clock = std::chrono::steady_clock;

static double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const uint32_t n = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/brodex-bench-gui");
    QDir().mkpath(folder + QStringLiteral("/Data"));
    const QString path = folder + QStringLiteral("/Data/BUYUK.GVD");
    makeDataFile(path, COMDATAFILESTRUCT(), n);
    { DataFile::open(path); }  // the index, as a first open makes it

    ScriptedPrompt prompt;
    StartupSettings startup;
    startup.programFolder = folder;
    STANDARDSHELLWINDOW shell(startup);
    shell.show();
    QApplication::processEvents();

    // The faster of two opens, the file closed in between (not timed), as
    // bench_core and bench_entry do: the first touch of the gigabytes of
    // fresh memory a large file needs varies a lot on a virtual machine.
    double first = 0;
    double open = 1e9;
    for (int i = 0; i < 2; ++i) {
        if (i > 0) {
            shell.commandAction(QStringLiteral("FILECLOSE"))->trigger();
            QApplication::processEvents();
        }
        prompt.files << FileDialogResult{path, 0};
        inPageCache(path);
        const auto t0 = Clock::now();
        shell.commandAction(QStringLiteral("FILEOPEN1"))->trigger();
        QApplication::processEvents();
        open = std::min(open, since(t0));
        if (i == 0) first = open;
    }
    std::printf("open from the menu to an enabled menu   %7.3f s  (first %.3f s; full report enabled: %s)\n", open,
                first, shell.commandAction(QStringLiteral("FULLEVAL"))->isEnabled() ? "yes" : "no");

    auto t = Clock::now();
    shell.commandAction(QStringLiteral("FULLEVAL"))->trigger();
    QApplication::processEvents();
    std::printf("full report from the menu               %7.3f s  (%s)\n", since(t),
                qPrintable(shell.state().lastReportPath));

    shell.OPENASERVER();
    t = Clock::now();
    {
        MCHOICE_COM dialog(*shell.state().workingArrayServer, &shell);
        dialog.show();
        QApplication::processEvents();
        std::printf("choice dialog filled and shown          %7.3f s  (%d rows)\n", since(t),
                    dialog.model()->rowCount());
        t = Clock::now();
        QScrollBar* bar = dialog.listView()->verticalScrollBar();
        for (int step = 0; step <= 50; ++step) {
            bar->setValue(bar->maximum() * step / 50);
            dialog.listView()->viewport()->repaint();
        }
        std::printf("choice list scrolled to the end (51 pages) %4.3f s\n", since(t));
    }
    delete shell.state().workingArrayServer.data();
    prompt.answers = {Prompt::Answer::Yes};
    shell.close();
    return 0;
}
