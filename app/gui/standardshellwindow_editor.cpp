// The report editor's entry on the shell: the shell is the editor's host.

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

#include "app/gui/standardshellwindow.h"
#include "app/helpers.h"
#include "app/startup.h"
#include "editor/gui/editorhost.h"
#include "editor/gui/editormode.h"
#include "editor/gui/standardpadmenu.h"

namespace brodex {

namespace {

class ShellEditorHost final : public editor::EditorHost {
public:
    explicit ShellEditorHost(STANDARDSHELLWINDOW& shell) : m_shell(shell) {}

    QMainWindow* shellWindow() override { return &m_shell; }
    QMdiArea* mdiArea() override { return m_shell.mdiArea(); }
    QString lastReportPath() const override { return m_shell.state().lastReportPath; }
    QString openFileKind() const override { return m_shell.state().openFileKind; }
    bool logonFlag() const override { return m_shell.state().logonFlag; }
    QString dataFolder() const override { return m_shell.state().dataFolder(); }
    void restoreCurrentFolder() override { BDXDEFAULTS(m_shell.state()); }

    void setModeMenus(QMenuBar* menuBar, QToolBar* toolBar) override {
        m_menuBar = menuBar;
        m_toolBar = toolBar;
        m_shell.setModeMenus(menuBar, toolBar);
    }
    void restoreMainMenus() override {
        m_shell.restoreMainMenus();
        // A command of the editor's own menu may still be running: delete later.
        if (m_menuBar) m_menuBar->deleteLater();
        if (m_toolBar) m_toolBar->deleteLater();
        m_menuBar = nullptr;
        m_toolBar = nullptr;
        m_shell.MI_ENADISABLE();
    }
    void setUserItemsEnabled(bool enabled) override {
        for (const char* e : {"ADDNEWUSER", "CHANGEUANDP"}) {
            if (QAction* a = m_shell.commandAction(QLatin1String(e))) a->setEnabled(enabled);
        }
    }
    void syncStartupChecks() override {
        const StartupSettings stored = readStartupSettings();
        m_shell.commandAction(QStringLiteral("LOGOGOSTER"))->setChecked(stored.splashFlag);
        m_shell.commandAction(QStringLiteral("ADPAROLASOR"))->setChecked(stored.logonFlag);
    }
    void showStatusMessage(const QString& text) override { m_shell.showStatusMessage(text); }
    void runShellCommand(const QString& event) override { m_shell.runShellCommand(event.toLatin1()); }
    void showHelp(const QString& keyword) override { m_shell.showHelpTopic(keyword); }

private:
    STANDARDSHELLWINDOW& m_shell;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QToolBar> m_toolBar;
};

}  // namespace

editor::ReportEditorMode& STANDARDSHELLWINDOW::editorMode() {
    if (!m_editorMode) {
        m_editorHost = std::make_unique<ShellEditorHost>(*this);
        m_editorMode = new editor::ReportEditorMode(*m_editorHost, this);
    }
    return *m_editorMode;
}

void STANDARDSHELLWINDOW::SREDITOR() {
    // Ctrl+E does nothing while the editor's own menu is up.
    if (editorMode().isEditorMode()) return;
    editorMode().SREDITOR();
}

}  // namespace brodex
