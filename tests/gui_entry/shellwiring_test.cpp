// The data windows in the real shell: the data-entry command, the menus of
// the mode, the records handed back on closing and on quitting.

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "entry/bdx_browser.h"
#include "entry/datawindow.h"
#include "entry/recordtablemodel.h"
#include "entry/rke_win_menu.h"
#include "gui_app/shellfixture.h"
#include "help/gui/helpviewer.h"

namespace brodex::test {
namespace {

// Keeps the records that Save would write.
class SavingShell : public STANDARDSHELLWINDOW {
public:
    SavingShell() : STANDARDSHELLWINDOW(testStartup()) {}
    void FILESAVE() override {
        saved = shellState().workingRecords;
        shellState().unsavedChanges = false;
    }
    RecordArray saved;
};

// The program's own shell with its help and about commands recorded.
class HelpRecordingShell : public STANDARDSHELLWINDOW {
public:
    HelpRecordingShell() : STANDARDSHELLWINDOW(testStartup()) {}
    void HELPINDEX() override { calls << QStringLiteral("HELPINDEX"); }
    void HELPCONTENTS() override { calls << QStringLiteral("HELPCONTENTS"); }
    void HELPUSINGHELP() override { calls << QStringLiteral("HELPUSINGHELP"); }
    void BDXHAKKINDA() override { calls << QStringLiteral("BDXHAKKINDA"); }
    QStringList calls;
};

class ShellWiring : public ShellTest {
protected:
    void startShell(STANDARDSHELLWINDOW& shell) {
        shell.show();
        shell.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
        shell.MI_ENADISABLE();
    }
    DATAWINDOW* openDataWindow(STANDARDSHELLWINDOW& shell) {
        QAction* entry = shell.commandAction(QStringLiteral("STARTRKE_WINDOW"));
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        DATAWINDOW* w = DATAWINDOW::openWindow();
        EXPECT_NE(w, nullptr);
        if (w) w->browser()->setFocus();
        return w;
    }
};

TEST_F(ShellWiring, DataEntryCommandMenusAndClosing) {
    STANDARDSHELLWINDOW shell(testStartup());
    setFileState(true, 0);
    startShell(shell);
    EXPECT_FALSE(shell.commandAction(QStringLiteral("FULLEVAL"))->isEnabled());

    DATAWINDOW* w = openDataWindow(shell);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "RKE_COM_WIN");
    EXPECT_EQ(shellState().workingArrayServer.data(), w->server());
    EXPECT_FALSE(shell.showsMainMenu());
    EXPECT_EQ(shell.menuBar(), w->winMenu()->menuBar());
    EXPECT_EQ(w->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(w->size(), shell.mdiArea()->viewport()->size());
    // A second data-entry command makes no second window.
    shell.STARTRKE_WINDOW();
    EXPECT_EQ(shell.mdiArea()->subWindowList().size(), 1);

    QTest::keyClick(w->browser(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_TRUE(shellState().unsavedChanges);
    // Commands the data window does not answer run on the shell.
    EXPECT_TRUE(w->dispatch("WINDOWTILE"));
    EXPECT_FALSE(w->dispatch("NOSUCHCOMMAND"));

    QToolBar* tb = w->winMenu()->toolBar();
    QTest::mouseClick(tb->widgetForAction(tb->actions().first()), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DATAWINDOW::openWindow(), nullptr);
    EXPECT_TRUE(shell.showsMainMenu());
    EXPECT_EQ(shell.menuBar(), shell.mainMenuBar());
    EXPECT_TRUE(shell.mainToolBar()->isVisible());
    EXPECT_EQ(shellState().workingRecords.rowCount(), 1u);
    EXPECT_TRUE(shellState().workingArrayServer.isNull());
    // MI_ENADISABLE ran: with a record the report commands are enabled.
    EXPECT_TRUE(shell.commandAction(QStringLiteral("FULLEVAL"))->isEnabled());
    EXPECT_TRUE(shellState().unsavedChanges);
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
}

TEST_F(ShellWiring, QuittingWithTheWindowOpenSavesWhatWasTyped) {
    auto* shell = new SavingShell;
    setFileState(true, 2);
    startShell(*shell);
    DATAWINDOW* w = openDataWindow(*shell);
    ASSERT_NE(w, nullptr);
    const uint32_t first = w->server()->recnoAt(0) - 1;
    for (QChar ch : QStringLiteral("ŞEN")) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), {});
    }
    ASSERT_NE(w->browser()->activeEditor(), nullptr);

    // Quit: yes; save: yes. The save question comes because the typed cell went back first.
    m_prompt.answers = {Prompt::Answer::Yes, Prompt::Answer::Yes};
    EXPECT_TRUE(shell->close());
    ASSERT_EQ(m_prompt.boxes.size(), 2);
    EXPECT_TRUE(m_prompt.boxes[1].text.contains(QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?")));
    ASSERT_EQ(shell->saved.rowCount(), 2u);
    EXPECT_EQ(shell->saved.text(first, 0), "ŞEN");
    delete shell;
    EXPECT_EQ(DATAWINDOW::openWindow(), nullptr);
}

// The help and about keys and items of both data windows reach the shell's
// own commands, with the shell's menu put away.
TEST_F(ShellWiring, HelpAndAboutOfTheDataWindowsReachTheShell) {
    for (const bool general : {true, false}) {
        HelpRecordingShell shell;
        setFileState(true, 1, general ? QStringLiteral("/data/KUMES.GVD") : QStringLiteral("/data/KUMES.AVD"));
        startShell(shell);
        DATAWINDOW* w = openDataWindow(shell);
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(shell.showsMainMenu());
        struct Key {
            Qt::Key key;
            const char* call;
        } const keys[] = {{Qt::Key_F1, "HELPINDEX"}, {Qt::Key_F4, "BDXHAKKINDA"}};
        for (const Key& k : keys) {
            shell.calls.clear();
            QTest::keyClick(w->browser(), k.key);
            EXPECT_EQ(shell.calls, QStringList{QString::fromLatin1(k.call)}) << general << " key " << k.key;
        }
        // F2, the help of the data windows, goes to the shell's help viewer
        // (whose file this test does not have: the viewer says so).
        shell.calls.clear();
        QTest::keyClick(w->browser(), Qt::Key_F2);
        EXPECT_TRUE(shell.calls.isEmpty());
        ASSERT_NE(shell.helpViewer(), nullptr);
        EXPECT_TRUE(shell.helpViewer()->isVisible());
        shell.helpViewer()->close();
        shell.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
        // The help contents item has no key: its menu action.
        shell.calls.clear();
        QAction* contents = w->winMenu()->action("HELPCONTENTS");
        ASSERT_NE(contents, nullptr);
        contents->trigger();
        EXPECT_EQ(shell.calls, QStringList{QStringLiteral("HELPCONTENTS")});
        // "&İndeks..." of the help menu answers the plain i key of a Turkish keyboard too.
        QMenuBar* bar = w->winMenu()->menuBar();
        QAction* helpTitle = nullptr;
        for (QAction* t : bar->actions()) {
            if (t->menu() && t->menu()->actions().contains(w->winMenu()->action("HELPINDEX"))) helpTitle = t;
        }
        ASSERT_NE(helpTitle, nullptr);
        shell.calls.clear();
        bar->setActiveAction(helpTitle);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(helpTitle->menu()));
        QTest::sendKeyEvent(QTest::Click, helpTitle->menu(), Qt::Key_I, QStringLiteral("i"), Qt::NoModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(shell.calls, QStringList{QStringLiteral("HELPINDEX")});
        EXPECT_TRUE(m_prompt.boxes.isEmpty());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The general data window in the program's own shell over the demo file, for
// looking at: BRODEX_SCREENSHOTS=<folder> test_gui_entry --gtest_filter='ShellWiring.Picture'
TEST_F(ShellWiring, Picture) {
    const QString folder = qEnvironmentVariable("BRODEX_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "BRODEX_SCREENSHOTS not set";
    const QString file = realPath(QStringLiteral("/KUMES1.GVD"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRODEX_SOURCE_DIR "/resources/demo/KUMES1.GVD"), file));
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    STANDARDSHELLWINDOW shell(testStartup());
    shell.resize(1100, 600);
    startShell(shell);
    ASSERT_TRUE(shell.DOOPENFILE(file));
    shell.MI_ENADISABLE();
    DATAWINDOW* w = openDataWindow(shell);
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w->browser(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell.grab().save(folder + QStringLiteral("/entry-in-shell.png")));
    w->close();
}

}  // namespace
}  // namespace brodex::test
