// The shell window: quitting, the start-up toggles, the frame, commands by
// event name, the menus of the modes, and the data window's placement.

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include "app/gui/tqmovewindow.h"
#include "shellfixture.h"
#include "users/pwhash.h"
#include "users/pwserver.h"

using namespace brodex;
using namespace brodex::test;

namespace {

const char* const kQuitText = "Brodex 2.0'dan çıkmak istediğinizden emin misiniz?";

// Enabled and checked state of every command, to see that nothing else moved.
QStringList snapshot(STANDARDSHELLWINDOW& shell, const QString& except) {
    QStringList out;
    for (QAction* a : shell.findChildren<QAction*>()) {
        if (a->objectName().isEmpty() || a->objectName() == except) continue;
        out.append(QStringLiteral("%1:%2:%3").arg(a->objectName()).arg(a->isEnabled()).arg(a->isChecked()));
    }
    out.sort();
    return out;
}

class Quit : public ShellTest {};
class Toggles : public ShellTest {};
class Frame : public ShellTest {};

}  // namespace

TEST_F(Quit, NoKeepsEverything) {
    RecordingShell shell;
    shell.show();
    setFileState(true, 4, QStringLiteral("/data/KUMES.GVD"));
    shellState().unsavedChanges = true;
    shell.MI_ENADISABLE();
    QSignalSpy closed(&shell, &STANDARDSHELLWINDOW::shellClosed);

    m_prompt.answers = {Prompt::Answer::No};
    EXPECT_FALSE(shell.close());
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    const PromptBox& box = m_prompt.boxes[0];
    EXPECT_EQ(box.caption, QStringLiteral("Çıkış"));
    EXPECT_EQ(box.text, QString::fromUtf8(kQuitText));
    EXPECT_EQ(box.icon, PromptBox::Icon::Question);
    EXPECT_EQ(box.buttons, PromptBox::Buttons::YesNo);
    EXPECT_EQ(box.owner, &shell);
    EXPECT_TRUE(shell.isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_TRUE(shellState().unsavedChanges);
    EXPECT_TRUE(shellState().hasDataServer());
    EXPECT_EQ(shellState().openFileKind, QStringLiteral(".GVD"));
    EXPECT_TRUE(shell.commandAction(QStringLiteral("FILESAVE"))->isEnabled());
    shell.hide();
}

TEST_F(Quit, UnsavedChangesAskTheSecondQuestion) {
    struct Case {
        Prompt::Answer save;
        QStringList calls;
    } cases[] = {
        {Prompt::Answer::No, {QStringLiteral("closeDataServer")}},
        {Prompt::Answer::Yes, {QStringLiteral("FILESAVE"), QStringLiteral("closeDataServer")}},
    };
    for (const Case& c : cases) {
        m_prompt.boxes.clear();
        RecordingShell shell;
        shell.show();
        setFileState(true, 4, QStringLiteral("/data/Çiftlik 1/KUMES.GVD"));
        shellState().unsavedChanges = true;
        QSignalSpy closed(&shell, &STANDARDSHELLWINDOW::shellClosed);
        m_prompt.answers = {Prompt::Answer::Yes, c.save};
        EXPECT_TRUE(shell.close());
        ASSERT_EQ(m_prompt.boxes.size(), 2);
        const PromptBox& box = m_prompt.boxes[1];
        EXPECT_EQ(box.caption, QStringLiteral("Uyarı..."));
        EXPECT_EQ(box.text, realPath(QStringLiteral("/data/Çiftlik 1/KUMES.GVD")) +
                                QStringLiteral(" Dosyasındaki veriler değişmiş.\n\n"
                                               "Değişiklikleri kaydetmek istiyor musunuz?"));
        EXPECT_EQ(box.icon, PromptBox::Icon::Question);
        EXPECT_EQ(box.buttons, PromptBox::Buttons::YesNo);
        EXPECT_EQ(box.owner, &shell);
        EXPECT_EQ(shell.calls(), c.calls);
        EXPECT_FALSE(shellState().hasDataServer());
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(shell.isVisible());
    }
}

// The save reports its own error; the program then stays open with the
// changes instead of ending without them.
TEST_F(Quit, FailedSaveKeepsTheProgramOpen) {
    RecordingShell shell;
    shell.saveFails = true;
    shell.show();
    setFileState(true, 4, QStringLiteral("/data/KUMES.GVD"));
    shellState().unsavedChanges = true;
    QSignalSpy closed(&shell, &STANDARDSHELLWINDOW::shellClosed);
    m_prompt.answers = {Prompt::Answer::Yes, Prompt::Answer::Yes};
    EXPECT_FALSE(shell.close());
    EXPECT_EQ(shell.calls(), QStringList{QStringLiteral("FILESAVE")});
    EXPECT_TRUE(shell.isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(shellState().unsavedChanges);
    EXPECT_TRUE(shellState().hasDataServer());
    shell.hide();
}

TEST_F(Quit, WithoutChangesOnlyTheFirstQuestion) {
    for (bool open : {false, true}) {
        m_prompt.boxes.clear();
        RecordingShell shell;
        shell.show();
        setFileState(open, 1, QStringLiteral("/data/KUMES.GVD"));
        shellState().unsavedChanges = false;
        m_prompt.answers = {Prompt::Answer::Yes};
        EXPECT_TRUE(shell.close());
        EXPECT_EQ(m_prompt.boxes.size(), 1);
        EXPECT_EQ(shell.calls(), open ? QStringList{QStringLiteral("closeDataServer")} : QStringList{});
    }
}

TEST_F(Quit, ExitCommandAndItsKeyAskToo) {
    RecordingShell shell;
    shell.show();
    QApplication::setActiveWindow(&shell);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    m_prompt.answers = {Prompt::Answer::No, Prompt::Answer::No};
    QTest::keyClick(&shell, Qt::Key_X, Qt::AltModifier);
    shell.commandAction(QStringLiteral("FILEEXIT"))->trigger();
    ASSERT_EQ(m_prompt.boxes.size(), 2);
    EXPECT_EQ(m_prompt.boxes[0].text, QString::fromUtf8(kQuitText));
    EXPECT_EQ(m_prompt.boxes[1].text, QString::fromUtf8(kQuitText));
    EXPECT_TRUE(shell.isVisible());
    shell.hide();
}

TEST_F(Toggles, WriteTheSettingAndChangeNothingElse) {
    writeSettings("\"Kpath\"=\"/opt/brodex\"\n");
    // Somebody can log on, so switching the log-on on is not refused.
    ASSERT_EQ(KONTPWDBF(testStartup().programFolder), PrepareOutcome::Created);
    {
        PWSERVER users(testStartup().programFolder);
        ASSERT_TRUE(users.addAccount() && users.setPasswordHash(hashPassword(QStringLiteral("x"), 1000)) &&
                    users.setName(QStringLiteral("ali")) && users.commit());
    }
    struct Case {
        const char* event;
        const char* value;
    } cases[] = {{"LOGOGOSTER", "Klogo"}, {"ADPAROLASOR", "Kldlg"}};
    for (const Case& c : cases) {
        RecordingShell shell;
        QAction* item = shell.commandAction(QString::fromLatin1(c.event));
        const QStringList before = snapshot(shell, item->objectName());
        const QString title = shell.windowTitle();

        item->trigger();
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(settings().contains(QStringLiteral("\"%1\"=\"1\"\n").arg(QLatin1String(c.value)).toUtf8()));
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(settings().contains(QStringLiteral("\"%1\"=\"0\"\n").arg(QLatin1String(c.value)).toUtf8()));
        item->trigger();
        EXPECT_TRUE(item->isChecked());

        EXPECT_EQ(snapshot(shell, item->objectName()), before);  // user items stay grayed, too
        EXPECT_EQ(shell.windowTitle(), title);
        EXPECT_FALSE(shellState().splashFlag);
        EXPECT_FALSE(shellState().logonFlag);
        EXPECT_TRUE(settings().startsWith("\"Kpath\"=\"/opt/brodex\"\n"));
        EXPECT_TRUE(m_prompt.boxes.isEmpty());
        EXPECT_TRUE(shell.calls().isEmpty());
    }
    EXPECT_EQ(settings(), QByteArray("\"Kpath\"=\"/opt/brodex\"\n\"Klogo\"=\"1\"\n\"Kldlg\"=\"1\"\n"));
}

TEST_F(Toggles, CheckedAtStartTurnsOff) {
    testStartup().splashFlag = true;
    testStartup().logonFlag = true;
    RecordingShell shell;
    shell.commandAction(QStringLiteral("LOGOGOSTER"))->trigger();
    shell.commandAction(QStringLiteral("ADPAROLASOR"))->trigger();
    EXPECT_EQ(settings(), QByteArray("\"Klogo\"=\"0\"\n\"Kldlg\"=\"0\"\n"));
    EXPECT_TRUE(shell.commandAction(QStringLiteral("ADDNEWUSER"))->isEnabled());
    EXPECT_TRUE(shell.commandAction(QStringLiteral("CHANGEUANDP"))->isEnabled());
    EXPECT_TRUE(shellState().splashFlag);
    EXPECT_TRUE(shellState().logonFlag);
}

// The store cannot be written (a plain file where its folder should be, which
// stops root too): the check mark moves, nothing is said.
TEST_F(Toggles, AFailedWriteIsSilent) {
    {
        QFile blocker(m_storeRoot);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    RecordingShell shell;
    shell.commandAction(QStringLiteral("LOGOGOSTER"))->trigger();
    EXPECT_TRUE(shell.commandAction(QStringLiteral("LOGOGOSTER"))->isChecked());
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    EXPECT_EQ(QFileInfo(m_storeRoot).size(), 0);
}

TEST_F(Frame, CaptionsFontIconClock) {
    RecordingShell shell;
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Brodex 2.0 - Kuluçka Programı"));
    setFileState(true, 0, QStringLiteral("/data/KUMES.GVD"));
    shell.setFileCaption(QStringLiteral("/data/KUMES.GVD"));
    shell.MI_ENADISABLE();
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Brodex 2.0 - /data/KUMES.GVD"));
    setFileState(false, 0);
    shell.MI_ENADISABLE();
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Brodex 2.0 - Kuluçka Programı"));

    EXPECT_EQ(shell.font().family(), QStringLiteral("Microsoft Sans Serif"));
    EXPECT_EQ(shell.font().pointSize(), 9);
    EXPECT_FALSE(shell.windowIcon().isNull());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"))
                    .match(shell.clockLabel()->text())
                    .hasMatch())
        << shell.clockLabel()->text().toStdString();
    EXPECT_EQ(shellState().helpFile(), testStartup().programFolder + QStringLiteral("/Brodex.chm"));
    EXPECT_EQ(STANDARDSHELLWINDOW::instance(), &shell);
}

namespace {

// A child window that carries FILENEW itself and nothing else of the menu.
class ChildWithCommand : public QWidget {
    Q_OBJECT
public:
    int fileNew = 0;
public slots:
    void FILENEW() { ++fileNew; }
};

// A shell whose data window is a plain widget.
class ShellWithDataWindow : public STANDARDSHELLWINDOW {
public:
    QString kind;
    QPointer<QWidget> window;

protected:
    QWidget* createDataWindow(const QString& k) override {
        kind = k;
        window = new QWidget;
        return window;
    }
};

}  // namespace

TEST_F(Frame, CommandsGoToTheCurrentChildFirst) {
    RecordingShell shell;
    shell.show();
    QAction* fileNew = shell.commandAction(QStringLiteral("FILENEW"));
    fileNew->trigger();
    EXPECT_EQ(shell.calls(), QStringList{QStringLiteral("FILENEW")});

    auto* child = new ChildWithCommand;
    QMdiSubWindow* sub = shell.mdiArea()->addSubWindow(child);
    sub->show();
    shell.mdiArea()->setActiveSubWindow(sub);
    fileNew->trigger();
    EXPECT_EQ(child->fileNew, 1);
    shell.commandAction(QStringLiteral("FILEOPEN1"))->trigger();  // the child has none: the shell's
    EXPECT_EQ(shell.calls(), (QStringList{QStringLiteral("FILENEW"), QStringLiteral("FILEOPEN1")}));
    EXPECT_FALSE(shell.dispatch("NOSUCHCOMMAND"));
    shell.hide();
}

TEST_F(Frame, ModesSwapMenuAndToolBar) {
    RecordingShell shell;
    shell.show();
    QApplication::setActiveWindow(&shell);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    QPointer<QMenuBar> modeBar = new QMenuBar;
    modeBar->addMenu(QStringLiteral("&Düzen"));
    QPointer<QToolBar> modeTools = new QToolBar;

    shell.setModeMenus(modeBar, modeTools);
    EXPECT_FALSE(shell.showsMainMenu());
    EXPECT_EQ(shell.menuWidget(), modeBar.data());
    EXPECT_FALSE(shell.mainMenuBar()->isVisible());
    EXPECT_FALSE(shell.mainToolBar()->isVisible());
    EXPECT_TRUE(modeTools->isVisible());
    // The main menu's keys are dead while it is away.
    QTest::keyClick(&shell, Qt::Key_F1);
    QTest::keyClick(&shell, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_TRUE(m_prompt.boxes.isEmpty());

    shell.restoreMainMenus();
    EXPECT_TRUE(shell.showsMainMenu());
    EXPECT_EQ(shell.menuWidget(), shell.mainMenuBar());
    EXPECT_TRUE(shell.mainMenuBar()->isVisible());
    EXPECT_TRUE(shell.mainToolBar()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(modeBar);  // the mode's bars belong to the mode
    ASSERT_TRUE(modeTools);
    EXPECT_FALSE(modeBar->isVisible());
    EXPECT_FALSE(modeTools->isVisible());
    QTest::keyClick(&shell, Qt::Key_F1);
    EXPECT_EQ(shell.calls(), QStringList{QStringLiteral("HELPINDEX")});
    delete modeBar;
    delete modeTools;
    shell.hide();
}

TEST_F(Frame, DataWindowFillsTheClientArea) {
    ShellWithDataWindow shell;
    shell.resize(900, 700);
    shell.show();
    setFileState(true, 1);
    shellState().openFileKind = QStringLiteral(".AVD");
    shell.MI_ENADISABLE();
    shell.commandAction(QStringLiteral("STARTRKE_WINDOW"))->trigger();
    EXPECT_EQ(shell.kind, QStringLiteral(".AVD"));
    ASSERT_TRUE(shell.window);
    QMdiSubWindow* sub = shell.mdiArea()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->widget(), shell.window.data());
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(sub->size(), shell.mdiArea()->viewport()->size());
    EXPECT_TRUE(sub->isVisible());
    shell.hide();
}

TEST_F(Frame, IconisedChildrenLineUpAlongTheBottom) {
    RecordingShell shell;
    shell.resize(900, 700);
    shell.show();
    QList<QMdiSubWindow*> subs;
    for (int i = 0; i < 3; ++i) {
        subs.append(shell.mdiArea()->addSubWindow(new QWidget));
        subs.last()->resize(300, 200);
        subs.last()->show();
    }
    subs[0]->showMinimized();
    subs[2]->showMinimized();
    subs[0]->move(200, 50);
    subs[2]->move(10, 10);
    shell.WINDOWICON();
    const int bottom = shell.mdiArea()->viewport()->height();
    EXPECT_EQ(subs[0]->geometry().bottomLeft(), QPoint(0, bottom - 1));
    EXPECT_EQ(subs[2]->geometry().bottomLeft(), QPoint(subs[0]->width(), bottom - 1));
    EXPECT_EQ(subs[1]->size(), QSize(300, 200));  // not iconised: left alone
    shell.hide();
}

TEST(Placement, TopLeftOfTheOwnerThenLimitedOffsets) {
    QWidget owner;
    owner.resize(400, 300);
    auto* child = new QWidget(&owner);
    child->resize(100, 50);
    struct Case {
        int right, down;
        QPoint at;
    } cases[] = {{0, 0, {0, 0}}, {30, 20, {30, 20}}, {-30, -20, {30, 20}}, {1000, 1000, {300, 250}}};
    for (const Case& c : cases) {
        child->move(77, 77);
        TQMOVEWINDOW(child, 1, c.right, c.down);
        EXPECT_EQ(child->pos(), c.at) << c.right << "," << c.down;
    }
}

#include "shell_test.moc"
