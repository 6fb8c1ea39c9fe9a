// The data windows in the real shell: the data-entry command, the menus of
// the mode, the records handed back on closing and on quitting.

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "entry/bdx_browser.h"
#include "entry/datawindow.h"
#include "entry/recordtablemodel.h"
#include "entry/rke_win_menu.h"
#include "gui_app/shellfixture.h"

namespace brodex::test {
namespace {

// Keeps the records that Save would write.
class SavingShell : public STANDARDSHELLWINDOW {
public:
    void FILESAVE() override {
        saved = shellState().workingRecords;
        shellState().unsavedChanges = false;
    }
    RecordArray saved;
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
    setFileState(true, 0);
    STANDARDSHELLWINDOW shell;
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
    setFileState(true, 2);
    auto* shell = new SavingShell;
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

// The general data window in the program's own shell over the demo file, for
// looking at: BRODEX_SCREENSHOTS=<folder> test_gui_entry --gtest_filter='ShellWiring.Picture'
TEST_F(ShellWiring, Picture) {
    const QString folder = qEnvironmentVariable("BRODEX_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "BRODEX_SCREENSHOTS not set";
    const QString file = realPath(QStringLiteral("/KUMES1.GVD"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRODEX_SOURCE_DIR "/resources/demo/KUMES1.GVD"), file));
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    STANDARDSHELLWINDOW shell;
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
