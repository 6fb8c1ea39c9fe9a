// The analysis commands of the main menu: the results window and the
// standards window as child windows of the multiple-document area, the
// data-quality list as a dock at the bottom of the shell.

#include <QDockWidget>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "analysis/analysisfiles.h"
#include "analysis/gui/analysisguitexts.h"
#include "analysis/gui/qualitydock.h"
#include "analysis/gui/resultswindow.h"
#include "analysis/gui/standardswindow.h"
#include "app/gui/standardshellwindow.h"
#include "base/prompt.h"
#include "datafiles/barrayserver.h"
#include "entry/datawindow.h"
#include "entry/startrke_window.h"

namespace brodex {

namespace {

// The open file's records as the windows should see them: a data window's
// edits first copied back.
RecordArray currentRecords(ShellState& s) {
    syncOpenDataWindow();
    return s.workingRecords;
}

template <class W>
QList<W*> analysisWindows(QMdiArea* area) {
    QList<W*> out;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* w = qobject_cast<W*>(sub->widget())) out << w;
    return out;
}

QMdiSubWindow* addChild(QMdiArea* area, QWidget* window, QSize size) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(size.boundedTo(area->viewport()->size().expandedTo(QSize(400, 300))));
    sub->show();
    area->setActiveSubWindow(sub);
    return sub;
}

}  // namespace

void STANDARDSHELLWINDOW::ANALIZSONUC() {
    ShellState& s = state();
    if (!s.hasDataServer()) return;
    QString used, problem;
    std::optional<analysis::Standards> standards = analysis::loadStandards(s.programFolder, &used, &problem);
    if (!standards)
        showBox(QString::fromUtf8(analysisgui::kCaptionError), problem, PromptBox::Icon::Warning,
                PromptBox::Buttons::Ok, this);
    auto* window = new analysis::gui::ResultsWindow(currentRecords(s), QFileInfo(s.openTablePath()).fileName(),
                                                    std::move(standards), analysis::loadCauses());
    window->setSourcePath(s.openTablePath());
    connect(window, &analysis::gui::ResultsWindow::recordRequested, this,
            [this](uint32_t record) { showRecordInDataWindow(record); });
    connect(window, &analysis::gui::ResultsWindow::knowledgeTopicRequested, this,
            &STANDARDSHELLWINDOW::showKnowledgeTopic);
    addChild(m_mdi, window, QSize(1100, 720));
}

void STANDARDSHELLWINDOW::ANALIZSTANDART() {
    if (const auto open = analysisWindows<analysis::gui::StandardsWindow>(m_mdi); !open.isEmpty()) {
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open.first()->parentWidget()));
        return;
    }
    auto* window = new analysis::gui::StandardsWindow(state().programFolder);
    // A saved table is the one the open results windows compare with.
    connect(window, &analysis::gui::StandardsWindow::saved, this, [this] {
        QString used, problem;
        for (auto* results : analysisWindows<analysis::gui::ResultsWindow>(m_mdi))
            results->setStandards(analysis::loadStandards(state().programFolder, &used, &problem));
    });
    addChild(m_mdi, window, QSize(1000, 560));
}

void STANDARDSHELLWINDOW::ANALIZDENETIM() {
    ShellState& s = state();
    if (!s.hasDataServer()) return;
    auto* dock = findChild<analysis::gui::QualityDock*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dock) {
        dock = new analysis::gui::QualityDock(this);
        addDockWidget(Qt::BottomDockWidgetArea, dock);
        connect(dock, &analysis::gui::QualityDock::recordRequested, this,
                [this](uint32_t record) { showRecordInDataWindow(record); });
    }
    dock->setRecords(currentRecords(s));
    dock->show();
    dock->raise();
}

void STANDARDSHELLWINDOW::showRecordInDataWindow(uint32_t record) {
    DATAWINDOW* window = DATAWINDOW::openWindow();
    if (!window) {
        STARTRKE_WINDOW();
        window = DATAWINDOW::openWindow();
    }
    if (!window || !window->server()) return;
    window->server()->GOTO(record);
    m_mdi->setActiveSubWindow(window);
}

void STANDARDSHELLWINDOW::closeAnalysisWindows() {
    if (!m_mdi) return;
    for (auto* w : analysisWindows<analysis::gui::ResultsWindow>(m_mdi)) w->parentWidget()->close();
    if (auto* dock = findChild<analysis::gui::QualityDock*>(QString(), Qt::FindDirectChildrenOnly)) dock->close();
}

}  // namespace brodex
