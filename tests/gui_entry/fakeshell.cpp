/*
 * Stands in for the shell that a data window talks to. It owns an MDI area, a file menu with its
 * own F1 item and a main tool bar. On request it swaps in a window's menu bar and tool bar and
 * later swaps them back. It logs forwarded commands, help keywords and about requests so tests can
 * check them.
 */
#include "fakeshell.h"

namespace brodex::testing {

FakeShell::FakeShell(const QString& k) : kind(k) {
    area = new QMdiArea(this);
    setCentralWidget(area);
    fileMenu = new QMenu(QStringLiteral("&Dosya"), this);
    // The shell's own F1, which must not fire while a data window's keys are in place.
    auto* index = fileMenu->addAction(QStringLiteral("&İndeks\tF1"));
    index->setShortcut(QKeySequence(Qt::Key_F1));
    // The shell's own F1 logs shell-F1, which a test tells apart from the HELPINDEX that a data
    // window forwards.
    QObject::connect(index, &QAction::triggered, [this] { shellCommands << QStringLiteral("shell-F1"); });
    menuBar()->addMenu(fileMenu);
    mainToolBar = addToolBar(QStringLiteral("main"));
    mainToolBar->addAction(QStringLiteral("Yeni"));
    resize(1100, 700);
}

void FakeShell::setModeMenus(QMenuBar* bar, QToolBar* toolBar) {
    menuBar()->clear();
    // The menu bar is emptied and given the window's actions themselves, so triggering them from
    // the shell's bar reaches the window's handlers.
    for (QAction* a : bar->actions()) menuBar()->addAction(a);
    mainToolBar->hide();
    // The mode tool bar is added only the first time a given bar arrives; later calls with the
    // same bar just show it again.
    if (modeToolBar != toolBar) {
        modeToolBar = toolBar;
        addToolBar(toolBar);
    }
    toolBar->show();
}

void FakeShell::restoreMainMenus() {
    menuBar()->clear();
    menuBar()->addMenu(fileMenu);
    if (modeToolBar) removeToolBar(modeToolBar);
    modeToolBar = nullptr;
    mainToolBar->show();
}

bool FakeShell::dispatchToShell(const char* eventName) {
    const QString name = QString::fromLatin1(eventName);
    static const QStringList known{QStringLiteral("WINDOWCASCADE"), QStringLiteral("WINDOWTILE"),
                                   QStringLiteral("HELPINDEX"), QStringLiteral("HELPCONTENTS")};
    // Unknown names return false, telling the caller that nothing answered. Only cascade and tile
    // act on the area; the help names are only logged.
    if (!known.contains(name)) return false;
    shellCommands << name;
    if (name == QLatin1String("WINDOWCASCADE")) area->cascadeSubWindows();
    if (name == QLatin1String("WINDOWTILE")) area->tileSubWindows();
    return true;
}

QStringList FakeShell::menuTitles() const {
    QStringList out;
    for (QAction* a : menuBar()->actions()) out << a->text();
    return out;
}

}  // namespace brodex::testing
