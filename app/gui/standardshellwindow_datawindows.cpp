// The data windows STARTRKE_WINDOW opens: RKE_COM_WIN for ".GVD", otherwise
// RKE_ANAL_WIN (entry/). The shell is their host: it lends them the working
// record array, the unsaved-changes flag, the working array server reference,
// its menus and its commands.

#include <memory>

#include "app/gui/standardshellwindow.h"
#include "entry/datawindow.h"
#include "entry/datawindowhost.h"
#include "entry/startrke_window.h"
#include "reports/gui/actalert.h"

namespace brodex {

namespace {

class ShellDataWindowHost final : public QObject, public DataWindowHost {
public:
    explicit ShellDataWindowHost(STANDARDSHELLWINDOW& shell) : QObject(&shell), m_shell(shell) {
        setObjectName(QStringLiteral("ShellDataWindowHost"));
    }

    QMdiArea* mdiArea() override { return m_shell.mdiArea(); }
    const RecordArray& workingRecords() const override { return m_shell.state().workingRecords; }
    void setWorkingRecords(RecordArray rows) override { m_shell.state().workingRecords = std::move(rows); }
    void setUnsavedChanges(bool changed) override {
        m_shell.state().unsavedChanges = changed;
        m_shell.updateUnsavedMark();
    }
    bool unsavedChanges() const override { return m_shell.state().unsavedChanges; }
    void setWorkingArrayServer(BARRAYSERVER* server) override { m_shell.state().workingArrayServer = server; }
    BARRAYSERVER* workingArrayServer() const override { return m_shell.state().workingArrayServer; }
    void MI_ENADISABLE() override { m_shell.MI_ENADISABLE(); }
    void setModeMenus(QMenuBar* bar, QToolBar* toolBar) override { m_shell.setModeMenus(bar, toolBar); }
    void restoreMainMenus() override { m_shell.restoreMainMenus(); }
    void showHelp(const QString& keyword) override { m_shell.showHelpTopic(keyword); }
    void BDXHAKKINDA(QWidget* owner) override {
        (void)owner;
        m_shell.BDXHAKKINDA();
    }
    QString openFileKind() const override { return m_shell.state().openFileKind; }
    bool dispatchToShell(const char* eventName) override { return m_shell.runShellCommand(eventName); }
    void openingProgress(int permille) override {
        if (notice) notice->setProgress(permille);
    }

    ACTALERT* notice = nullptr;  // while a data window over a large file opens

private:
    STANDARDSHELLWINDOW& m_shell;
};

}  // namespace

QWidget* STANDARDSHELLWINDOW::createDataWindow(const QString& kind) {
    auto* host = dynamic_cast<ShellDataWindowHost*>(
        findChild<QObject*>(QStringLiteral("ShellDataWindowHost"), Qt::FindDirectChildrenOnly));
    if (!host) host = new ShellDataWindowHost(*this);
    // A large file: the wait notice while its records are copied and ordered.
    std::unique_ptr<ACTALERT> notice;
    if (!DATAWINDOW::openWindow() && state().workingRecords.rowCount() >= state().longStepRecords)
        notice.reset(AALERT(this));
    host->notice = notice.get();
    QWidget* window = brodex::createDataWindow(*host, kind);
    host->notice = nullptr;
    return window;
}

}  // namespace brodex
