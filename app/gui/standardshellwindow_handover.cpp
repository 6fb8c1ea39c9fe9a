// Files named from outside: the command line and the files a second start
// hands over to the running copy.

#include <QApplication>
#include <QMdiArea>
#include <QTimer>

#include "app/apptexts.h"
#include "app/gui/standardshellwindow.h"
#include "editor/gui/editormode.h"
#include "editor/reportfile.h"

namespace brodex {

namespace {

// How often a waiting handed file looks again whether it may open.
constexpr int kHandOverRetryMs = 250;

}  // namespace

bool STANDARDSHELLWINDOW::openNamedFile(const QString& path) {
    if (editor::isReportPath(path)) return editorMode().openReport(path);
    return DOOPENFILE(path);
}

void STANDARDSHELLWINDOW::takeHandedFile(const QString& path) {
    if (path.isEmpty()) return;
    m_handedFiles.append(path);
    if (!m_handOverScheduled) {
        m_handOverScheduled = true;
        QTimer::singleShot(0, this, &STANDARDSHELLWINDOW::openHandedFiles);
    }
}

void STANDARDSHELLWINDOW::openHandedFiles() {
    m_handOverScheduled = false;
    auto retry = [this] {
        m_handOverScheduled = true;
        QTimer::singleShot(kHandOverRetryMs, this, &STANDARDSHELLWINDOW::openHandedFiles);
    };
    // A box, a file dialog or the log-on is up: its answer comes first.
    if (QApplication::activeModalWidget()) {
        retry();
        return;
    }
    while (!m_handedFiles.isEmpty()) {
        const QString path = m_handedFiles.first();
        // A data file replaces the open one: not under a data window or the
        // editor, whose work would be cut short. A report joins the editor's
        // windows, but does not push a data window aside either.
        const bool inEditor = m_editorMode && m_editorMode->isEditorMode();
        if (!showsMainMenu() && !(inEditor && editor::isReportPath(path))) {
            showStatusMessage(QString::fromUtf8(texts::kHandedFileWaits).arg(path));
            retry();
            return;
        }
        m_handedFiles.removeFirst();
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        openNamedFile(path);
    }
}

}  // namespace brodex
