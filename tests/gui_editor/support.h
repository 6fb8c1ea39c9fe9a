#pragma once
// Test support for the report editor: a fake shell window implementing
// EditorHost, scripted platform dialogs, real key presses and a fixture that
// puts them together.

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolBar>
#include <memory>
#include <ostream>

#include "base/prompt.h"
#include "editor/gui/editordialogs.h"
#include "editor/gui/editorhost.h"
#include "editor/gui/editormode.h"
#include "editor/gui/padwin.h"
#include "editor/gui/standardpadmenu.h"
#include "editor/gui/tqrichedit.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace brodex::editor::test {

// The shell as the editor sees it. Its main menu has the one item that
// matters here: "&Editör'de Gözlem" with Ctrl+E.
class FakeHost : public QMainWindow, public EditorHost {
public:
    FakeHost();

    void attach(ReportEditorMode* mode) { m_mode = mode; }

    QMainWindow* shellWindow() override { return this; }
    QMdiArea* mdiArea() override { return m_area; }
    QString lastReportPath() const override { return lastReport; }
    QString openFileKind() const override { return fileKind; }
    bool logonFlag() const override { return logon; }
    QString dataFolder() const override { return data; }
    void restoreCurrentFolder() override { ++folderRestores; }
    void setModeMenus(QMenuBar* menuBar, QToolBar* toolBar) override;
    void restoreMainMenus() override;
    void setUserItemsEnabled(bool enabled) override { userItemsEnabled = enabled; }
    void syncStartupChecks() override { ++startupChecksSynced; }
    void showStatusMessage(const QString& text) override;
    void runShellCommand(const QString& event) override;
    void showHelp(const QString& keyword) override { helpKeywords.append(keyword); }

    QAction* mainEditorAction() const { return m_editorAction; }
    bool mainMenuShown() const;

    QString lastReport;
    QString fileKind;
    bool logon = true;
    QString data;
    int folderRestores = 0;
    int mainMenuRestores = 0;
    int startupChecksSynced = 0;
    bool userItemsEnabled = true;
    QStringList statusMessages;
    QStringList shellCommands;
    QStringList helpKeywords;

private:
    void buildMainMenu();

    QMdiArea* m_area;
    QPointer<QToolBar> m_modeToolBar;
    QPointer<QMenuBar> m_mainMenu;
    QPointer<QAction> m_editorAction;
    ReportEditorMode* m_mode = nullptr;
};

// Font, print and printer set-up dialogs answered from the script.
class ScriptedEditorDialogs : public EditorDialogs {
public:
    ScriptedEditorDialogs() { EditorDialogs::install(this); }
    ~ScriptedEditorDialogs() override { EditorDialogs::install(nullptr); }

    std::optional<FontChoice> chooseFont(QWidget* owner, const QFont& font, const QColor& colour) override;
    bool print(QWidget* owner, QPrinter& printer) override;
    bool printerSetup(QWidget* owner, QPrinter& printer) override;

    std::optional<FontChoice> fontAnswer;  // empty: cancelled
    QFont fontAsked;
    QColor colourAsked;
    int fontDialogs = 0;
    QString pdfPath;   // print answers yes and prints to this PDF file when set
    int fromPage = 0;  // with toPage: the page range chosen in the print dialog (0: all pages)
    int toPage = 0;
    int printDialogs = 0;
    int setupDialogs = 0;
};

// Real key presses through the window system, shortcuts included.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());
void typeText(QWidget* target, const QString& text);

// Lets queued events (deleteLater among them) run.
void settle();

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
QString sampleReport(const char* name);  // path of a sample report fixture

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies a sample report into the data folder and returns its path.
    QString copySample(const char* name, const QString& as = QString());
    QString dataPath(const QString& name) const { return m_dir.filePath(name); }
    QAction* padAction(const QString& event) const;
    PADWIN* editor(int i) const { return mode->editors().value(i); }
    PADWIN* activeEditor() const;
    QStringList captions() const;
    int boxCount(const QString& caption, const QString& text) const;

    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<ScriptedEditorDialogs> dialogs;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<ReportEditorMode> mode;
};

}  // namespace brodex::editor::test
