#include "editor/gui/editormode.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>

#include "base/gui/commandrouter.h"
#include "base/gui/icons.h"
#include "base/prompt.h"
#include "editor/editortexts.h"
#include "editor/gui/editordialogs.h"
#include "editor/gui/editorhost.h"
#include "editor/gui/padwin.h"
#include "editor/gui/standardpadmenu.h"
#include "editor/gui/tqrichedit.h"
#include "editor/reportfile.h"

namespace brodex::editor {

namespace {

// Commands of the editor menu that the shell carries out itself.
const QStringList kShellCommands = {QStringLiteral("WINDOWCASCADE"), QStringLiteral("WINDOWTILE"),
                                    QStringLiteral("HELPINDEX"), QStringLiteral("HELPUSINGHELP"),
                                    QStringLiteral("BDXHAKKINDA")};

int filterOfKind(const QString& kind) {
    if (kind == QLatin1String(".GVD")) return 0;
    if (kind == QLatin1String(".AVD")) return 1;
    return 2;
}

}  // namespace

ReportEditorMode::ReportEditorMode(EditorHost& host, QObject* parent) : QObject(parent), m_host(host) {}

ReportEditorMode::~ReportEditorMode() = default;

QList<PADWIN*> ReportEditorMode::editors() const {
    QList<PADWIN*> list;
    for (const QPointer<PADWIN>& w : m_editors)
        if (w) list.append(w);
    return list;
}

QPrinter& ReportEditorMode::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Room around the text that every printer can print; "Yazıcı Ayarı" changes it.
        m_printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    }
    return *m_printer;
}

QWidget* ReportEditorMode::activeChild() const {
    QMdiArea* area = m_host.mdiArea();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

void ReportEditorMode::dispatch(const QString& event) {
    QWidget* child = activeChild();
    if (auto* pad = qobject_cast<PADWIN*>(child); pad && pad->MENUCOMMAND(event)) return;
    if (runEvent(child, this, event.toUtf8())) return;
    if (kShellCommands.contains(event)) m_host.runShellCommand(event);
    // Anything else (an editor command with no editor window active) does nothing.
}

void ReportEditorMode::setSaveEnabled(bool enabled) {
    if (!m_padMenu) return;
    if (QAction* save = m_padMenu->actionById(texts::padMenuSaveId)) save->setEnabled(enabled);
}

void ReportEditorMode::enterEditorMode() {
    if (!m_dropsOn) {
        // Files dropped on the shell open from now on, for the rest of the run.
        m_dropsOn = true;
        if (QMainWindow* shell = m_host.shellWindow()) {
            shell->setAcceptDrops(true);
            shell->installEventFilter(this);
            m_dropTarget = shell;
        }
    }
    if (!m_editorMode) {
        auto* menu = new STANDARDPADMENU([this](const QString& event) { dispatch(event); });
        m_padMenu = menu;
        m_editorMode = true;
        m_host.setModeMenus(menu, menu->toolBar());
    }
}

void ReportEditorMode::SREDITOR() {
    enterEditorMode();
    const QString last = m_host.lastReportPath();
    if (!last.isEmpty() && QFileInfo::exists(last))
        RE_NEWEDITWINDOW(last);
    else
        RE_FILENEW();
}

bool ReportEditorMode::openReport(const QString& path) {
    for (PADWIN* w : editors()) {
        if (w->windowTitle() != path) continue;
        enterEditorMode();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) m_host.mdiArea()->setActiveSubWindow(sub);
        return true;
    }
    enterEditorMode();
    const qsizetype before = editors().size();
    RE_DOOPENFILE(path);
    const bool opened = editors().size() > before;
    if (editors().isEmpty()) RETURNTOMAIN();
    return opened;
}

void ReportEditorMode::tooManyWindows() {
    showBox(texts::warningCaption, texts::tooManyWindows, PromptBox::Icon::Information, PromptBox::Buttons::Ok,
            m_host.shellWindow());
}

void ReportEditorMode::RE_FILENEW() {
    m_untitled = qint16(m_untitled + 1);
    const QString name = untitledName(m_untitled);
    if (editors().size() >= kMaxWindows) {
        tooManyWindows();
        return;
    }
    RE_NEWEDITWINDOW(name);
}

bool ReportEditorMode::RE_FILEOPEN() {
    const QStringList patterns = {QStringLiteral("*.GRD"), QStringLiteral("*.ARD"), QStringLiteral("*.TXT"),
                                  QStringLiteral("*.RTF")};
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.caption = texts::openCaption;
    request.folder = m_host.dataFolder();
    request.filters = {texts::openFilterGrd, texts::openFilterArd, texts::openFilterTxt, texts::openFilterRtf};
    request.selectedFilter = filterOfKind(m_host.openFileKind());
    request.fileName = patterns.at(request.selectedFilter);
    request.owner = m_host.shellWindow();
    const FileDialogResult chosen = Prompt::instance().fileDialog(request);
    m_host.restoreCurrentFolder();

    for (PADWIN* w : editors()) {
        if (w->windowTitle() == chosen.path) {
            showBox(texts::warningCaption, texts::alreadyOpen, PromptBox::Icon::Information, PromptBox::Buttons::Ok,
                    m_host.shellWindow());
            return false;
        }
    }
    if (!chosen.path.isEmpty()) RE_DOOPENFILE(chosen.path);
    return true;
}

void ReportEditorMode::RE_DOOPENFILE(const QString& path, bool) {
    if (!opensInEditor(path)) {
        showBox(texts::errorCaption, path + texts::notAReport, PromptBox::Icon::Stop, PromptBox::Buttons::Ok,
                m_host.shellWindow());
        return;
    }
    if (editors().size() >= kMaxWindows) {
        tooManyWindows();
        return;
    }
    RE_NEWEDITWINDOW(path);
}

bool ReportEditorMode::RE_NEWEDITWINDOW(const QString& name, bool) {
    auto* window = new PADWIN(this, name);
    RE_ADDCHILD(window);
    const PADWIN::LoadResult loaded = window->load();
    if (loaded == PADWIN::LoadResult::Failed || loaded == PADWIN::LoadResult::NotRtf) {
        QString text = name + texts::cannotOpen;
        if (loaded == PADWIN::LoadResult::NotRtf) text += QStringLiteral("\n\n") + texts::notRtf;
        showBox(texts::openErrorCaption, text, PromptBox::Icon::Stop, PromptBox::Buttons::Ok, m_host.shellWindow());
        RE_REMOVECHILD(window);
        delete window;
        return false;
    }
    if (loaded == PADWIN::LoadResult::CutShort)
        showBox(texts::warningCaption, name + texts::rtfCutShort, PromptBox::Icon::Warning, PromptBox::Buttons::Ok,
                m_host.shellWindow());

    QMdiArea* area = m_host.mdiArea();
    QMdiSubWindow* sub = area->addSubWindow(window);  // deleted when closed
    sub->setWindowIcon(icons::bdxPad());
    sub->resize(area->viewport()->size());
    sub->move(0, 0);
    sub->show();
    area->setActiveSubWindow(sub);
    window->ODCRICHEDIT()->setFocus();

    window->opened();
    setSaveEnabled(false);
    return true;
}

void ReportEditorMode::RE_ADDCHILD(PADWIN* window) { m_editors.append(window); }

void ReportEditorMode::RE_REMOVECHILD(PADWIN* window) {
    m_editors.removeAll(window);
    m_editors.removeAll(nullptr);
    if (m_editors.isEmpty()) RETURNTOMAIN();
}

void ReportEditorMode::RETURNTOMAIN() {
    m_untitled = 0;
    if (!m_editorMode) return;
    m_editorMode = false;
    m_padMenu = nullptr;
    m_host.restoreMainMenus();
    if (!m_host.logonFlag()) m_host.setUserItemsEnabled(false);
    m_host.syncStartupChecks();
}

void ReportEditorMode::closeAllWindows() {
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* sub : m_host.mdiArea()->subWindowList()) windows.append(sub);
    for (const QPointer<QMdiSubWindow>& sub : windows)
        if (sub) sub->close();
    RETURNTOMAIN();
}

bool ReportEditorMode::closeEditorsForExit() {
    for (PADWIN* w : editors()) {
        if (QMdiSubWindow* sub = w->subWindow()) {
            if (!sub->close()) return false;
        } else if (!w->close()) {
            return false;
        }
    }
    return editors().isEmpty();
}

void ReportEditorMode::DROP(const QStringList& files) {
    for (const QString& file : files)
        if (QFileInfo::exists(file)) RE_DOOPENFILE(file);
}

void ReportEditorMode::FILEPRINTERSETUP() { EditorDialogs::instance().printerSetup(m_host.shellWindow(), printer()); }

void ReportEditorMode::RE_HELPCONTEXT() { m_host.showHelp(texts::helpTopic); }

bool ReportEditorMode::eventFilter(QObject* watched, QEvent* event) {
    if (m_dropsOn && m_dropTarget && watched == m_dropTarget) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (droppedFiles(drag->mimeData()).isEmpty()) break;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const QStringList files = droppedFiles(drop->mimeData());
                if (files.isEmpty()) break;
                drop->acceptProposedAction();
                DROP(files);
                return true;
            }
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brodex::editor
