// Start-up from the conventions to the event loop: the order of its steps
// and the ways it ends early.

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocale>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/conventions.h"
#include "app/gui/app.h"
#include "app/gui/instancechannel.h"
#include "app/isapprunning.h"
#include "editor/gui/editormode.h"
#include "editor/gui/padwin.h"
#include "shellfixture.h"

using namespace brodex;
using namespace brodex::test;

namespace {

// Records the steps of start-up and closes the shell as soon as the event
// loop runs (the quit question answered by the test's prompt).
class TestApp : public APP {
public:
    QStringList args{QStringLiteral("brodex-tr")};
    QStringList calls;
    bool logonOk = true;
    ShellState seen;  // the shell's start-up block and log-on ID when the loop ran

protected:
    QStringList arguments() const override { return args; }
    std::unique_ptr<STANDARDSHELLWINDOW> createShell() override {
        calls.append(QStringLiteral("shell"));
        auto shell = std::make_unique<RecordingShell>(&calls, startupSettings());
        RecordingShell* s = shell.get();
        QTimer::singleShot(0, s, [this, s] {
            calls.append(QStringLiteral("loop:%1").arg(s->windowTitle()));
            seen.programFolder = s->state().programFolder;
            seen.logonFlag = s->state().logonFlag;
            seen.splashFlag = s->state().splashFlag;
            seen.currentLogonId = s->state().currentLogonId;
            if (s->editorMode().isEditorMode()) {
                for (editor::PADWIN* w : s->editorMode().editors())
                    calls.append(QStringLiteral("editor:%1").arg(w->windowTitle()));
            }
            s->close();
        });
        return shell;
    }
    void showSplash() override { calls.append(QStringLiteral("splash")); }
    void KONTPWDBF() override { calls.append(QStringLiteral("KONTPWDBF")); }
    bool logOn(STANDARDSHELLWINDOW* shell, QString* id) override {
        calls.append(
            QStringLiteral("logOn:%1").arg(shell->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")));
        *id = QStringLiteral("AYŞE");
        return logonOk;
    }
};

class Startup : public ShellTest {};

}  // namespace

TEST_F(Startup, RunsItsStepsInOrder) {
    writeSettings("\"Kpath\"=\"  /opt/brodex  \"\n\"Kldlg\"=\"1\"\n\"Klogo\"=\"1\"\n");
    TestApp app;
    // A file association: quoted path with blanks.
    app.args << QStringLiteral("\"/veri/Çiftlik 1/KUMES 2.GVD\"");
    m_prompt.answers = {Prompt::Answer::Yes};
    EXPECT_EQ(app.START(), 0);
    EXPECT_EQ(app.calls,
              (QStringList{QStringLiteral("splash"), QStringLiteral("KONTPWDBF"), QStringLiteral("shell"),
                           QStringLiteral("DOOPENFILE:/veri/Çiftlik 1/KUMES 2.GVD:hidden"),
                           QStringLiteral("logOn:shown"), QStringLiteral("loop:Brodex 2.0 - Kuluçka Programı")}));
    EXPECT_EQ(app.commandLinePath(), QStringLiteral("/veri/Çiftlik 1/KUMES 2.GVD"));
    EXPECT_EQ(app.seen.programFolder, QStringLiteral("/opt/brodex"));
    EXPECT_EQ(conventions().defaultTableFolder, QStringLiteral("/opt/brodex"));
    EXPECT_TRUE(conventions().searchPath.endsWith(QStringLiteral(":/opt/brodex")));
    EXPECT_TRUE(app.seen.logonFlag);
    EXPECT_TRUE(app.seen.splashFlag);
    EXPECT_EQ(app.seen.currentLogonId, QStringLiteral("AYŞE"));
    EXPECT_EQ(dataLocale().toString(QDate(2004, 12, 31), QLocale::ShortFormat), QStringLiteral("31/12/2004"));
    // Qt's own texts (dialogs, day and month names) are Turkish.
    EXPECT_EQ(QLocale().language(), QLocale::Turkish);
    EXPECT_EQ(QLocale().monthName(12), QStringLiteral("Aralık"));
    ASSERT_EQ(m_prompt.boxes.size(), 1);  // the quit question
    EXPECT_EQ(m_prompt.boxes[0].caption, QStringLiteral("Çıkış"));
    EXPECT_EQ(app.shell(), nullptr);
    QLocale::setDefault(QLocale::c());
}

TEST_F(Startup, NoArgumentAndSwitchesOff) {
    writeSettings("\"Kpath\"=\"/opt/brodex\"\n\"Kldlg\"=\"0\"\n");
    TestApp app;
    m_prompt.answers = {Prompt::Answer::Yes};
    EXPECT_EQ(app.START(), 0);
    EXPECT_EQ(app.calls, (QStringList{QStringLiteral("KONTPWDBF"), QStringLiteral("shell"),
                                      QStringLiteral("loop:Brodex 2.0 - Kuluçka Programı")}));
    EXPECT_TRUE(app.commandLinePath().isEmpty());
    EXPECT_FALSE(app.seen.logonFlag);
    EXPECT_FALSE(app.seen.splashFlag);
    QLocale::setDefault(QLocale::c());
}

TEST_F(Startup, FailedLogOnEndsWithoutQuestions) {
    writeSettings("\"Kpath\"=\"/opt/brodex\"\n\"Kldlg\"=\"1\"\n");
    TestApp app;
    app.logonOk = false;
    app.args << QStringLiteral("/veri/KUMES.GVD");
    EXPECT_EQ(app.START(), 1);
    EXPECT_EQ(app.calls,
              (QStringList{QStringLiteral("KONTPWDBF"), QStringLiteral("shell"),
                           QStringLiteral("DOOPENFILE:/veri/KUMES.GVD:hidden"), QStringLiteral("logOn:shown")}));
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    QLocale::setDefault(QLocale::c());
}

TEST_F(Startup, MissingProgramFolderEndsWithTheInstallationBox) {
    for (const QByteArray& values :
         {QByteArray(), QByteArray("\"Kpath\"=\"   \"\n\"Klogo\"=\"1\"\n"), QByteArray("\"Kpath\"=dword:00000001\n")}) {
        QTemporaryDir locks;  // a fresh lock each round
        qputenv("TMPDIR", locks.path().toLocal8Bit());
        m_prompt.boxes.clear();
        if (!values.isEmpty()) writeSettings(values);
        TestApp app;
        EXPECT_EQ(app.START(), 1);
        EXPECT_TRUE(app.calls.isEmpty()) << app.calls.join(QLatin1Char(',')).toStdString();
        ASSERT_EQ(m_prompt.boxes.size(), 1);
        const PromptBox& box = m_prompt.boxes[0];
        EXPECT_EQ(box.caption, QStringLiteral("Mesaj"));
        EXPECT_EQ(box.icon, PromptBox::Icon::Information);
        EXPECT_EQ(box.buttons, PromptBox::Buttons::Ok);
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_TRUE(box.text.contains(QStringLiteral("kurulmamış")));
        EXPECT_TRUE(box.text.contains(QStringLiteral("yeniden kur")));
    }
    QLocale::setDefault(QLocale::c());
}

// A running copy (another process holding the lock) stops the second one
// before it reads anything, and is left running.
TEST_F(Startup, SecondCopyIsRefused) {
    writeSettings("\"Kpath\"=\"/opt/brodex\"\n");
    QProcess first;
    first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-instance-lock"), m_locks.path()});
    ASSERT_TRUE(first.waitForReadyRead(10000));
    ASSERT_EQ(first.readAllStandardOutput().trimmed(), QByteArray("locked"));

    TestApp app;
    EXPECT_EQ(app.START(), 1);
    EXPECT_TRUE(app.calls.isEmpty());
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    const PromptBox& box = m_prompt.boxes[0];
    EXPECT_EQ(box.caption, QStringLiteral("Hata..."));
    EXPECT_EQ(box.text, QStringLiteral("Brodex 2.0 hazır yüklü...\r\nGörev çubuğunda olabilir!"));
    EXPECT_EQ(box.icon, PromptBox::Icon::Stop);
    EXPECT_EQ(box.buttons, PromptBox::Buttons::Ok);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(app.startupSettings().programFolder.isEmpty());  // settings not read

    EXPECT_EQ(first.state(), QProcess::Running);
    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    QLocale::setDefault(QLocale::c());
}

// A report named on the command line opens in the report editor; any other
// file goes to the open command, which refuses what is not a data file.
TEST_F(Startup, ReportArgumentOpensInTheEditor) {
    writeSettings("\"Kpath\"=\"/opt/brodex\"\n");
    const QString report = realPath(QStringLiteral("/RAPOR 1.GRD"));
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("KULU\xc7KA RAPORU\r\n");
    f.close();
    struct Case {
        QString arg;
        QStringList calls;
    };
    const QString loop = QStringLiteral("loop:Brodex 2.0 - Kuluçka Programı");
    const Case cases[] = {
        {QLatin1Char('"') + report + QLatin1Char('"'),
         {QStringLiteral("KONTPWDBF"), QStringLiteral("shell"), loop, QStringLiteral("editor:") + report}},
        {QStringLiteral("/veri/NOTLAR.TXT"),
         {QStringLiteral("KONTPWDBF"), QStringLiteral("shell"), QStringLiteral("DOOPENFILE:/veri/NOTLAR.TXT:hidden"),
          loop}},
    };
    for (const Case& c : cases) {
        QTemporaryDir locks;
        qputenv("TMPDIR", locks.path().toLocal8Bit());
        TestApp app;
        app.args << c.arg;
        m_prompt.answers = {Prompt::Answer::Yes};
        EXPECT_EQ(app.START(), 0);
        EXPECT_EQ(app.calls, c.calls);
    }
    QLocale::setDefault(QLocale::c());
}

// A second start with a file gives it to the running copy and ends without a
// box; without a file, or when the running copy does not take files, it is
// refused as before.
TEST_F(Startup, SecondStartHandsItsFileToTheRunningCopy) {
    writeSettings("\"Kpath\"=\"/opt/brodex\"\n");
    struct Case {
        const char* first;  // how the running copy was started (see main.cpp)
        QString arg;
        int exitCode;
        QString received;
    };
    const Case cases[] = {
        {"--take-files", QStringLiteral("\"/veri/Çiftlik 1/KUMES 2.GVD\""), 0,
         QStringLiteral("/veri/Çiftlik 1/KUMES 2.GVD")},
        {"--take-files", QStringLiteral("RAPOR.GRD"), 0, QDir::current().absoluteFilePath(QStringLiteral("RAPOR.GRD"))},
        {"--take-files", QString(), 1, QString()},
        {"--hold-instance-lock", QStringLiteral("/veri/KUMES.GVD"), 1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg.toStdString());
        m_prompt.boxes.clear();
        QProcess first;
        first.start(QCoreApplication::applicationFilePath(), {QLatin1String(c.first), m_locks.path()});
        ASSERT_TRUE(first.waitForReadyRead(10000));
        ASSERT_EQ(first.readLine().trimmed(), QByteArray("locked"));

        TestApp app;
        if (!c.arg.isEmpty()) app.args << c.arg;
        EXPECT_EQ(app.START(), c.exitCode);
        EXPECT_TRUE(app.calls.isEmpty());
        if (c.exitCode == 0) {
            EXPECT_TRUE(m_prompt.boxes.isEmpty());
        } else {
            ASSERT_EQ(m_prompt.boxes.size(), 1);
            EXPECT_EQ(m_prompt.boxes[0].text, QStringLiteral("Brodex 2.0 hazır yüklü...\r\nGörev çubuğunda olabilir!"));
        }
        EXPECT_EQ(first.state(), QProcess::Running);
        first.closeWriteChannel();
        ASSERT_TRUE(first.waitForFinished(10000));
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(first.readAllStandardOutput()).trimmed(), c.received);
    }
}

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QTest::qWait(20);
    return done();
}

}  // namespace

// A handed file opens in the running copy once nothing stands in its way: a
// modal dialog is answered first, a data window's menus keep a data file
// waiting (the status bar says so); a report opens in the editor, once.
TEST_F(Startup, HandedFilesOpenWhenNothingStandsInTheWay) {
    RecordingShell shell;
    shell.show();

    QDialog dialog(&shell);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() != nullptr; }));
    shell.takeHandedFile(QStringLiteral("/veri/A.GVD"));
    QTest::qWait(400);
    EXPECT_TRUE(shell.calls().isEmpty());
    dialog.close();
    EXPECT_TRUE(waitFor([&] { return !shell.calls().isEmpty(); }));
    EXPECT_EQ(shell.calls(), QStringList{QStringLiteral("DOOPENFILE:/veri/A.GVD:shown")});

    shell.calls().clear();
    QMenuBar modeBar;
    shell.setModeMenus(&modeBar, nullptr);  // a data window shows
    shell.takeHandedFile(QStringLiteral("/veri/B.AVD"));
    QTest::qWait(400);
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_EQ(shell.waitingHandedFiles(), QStringList{QStringLiteral("/veri/B.AVD")});
    EXPECT_EQ(shell.statusMessage(), QStringLiteral("/veri/B.AVD ana menüye dönüldüğünde açılacak"));
    shell.restoreMainMenus();
    EXPECT_TRUE(waitFor([&] { return !shell.calls().isEmpty(); }));
    EXPECT_EQ(shell.calls(), QStringList{QStringLiteral("DOOPENFILE:/veri/B.AVD:shown")});

    const QString report = realPath(QStringLiteral("/KUMES.GRD"));
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RAPOR\r\n");
    f.close();
    shell.takeHandedFile(report);
    ASSERT_TRUE(waitFor([&] { return shell.editorMode().editors().size() == 1; }));
    EXPECT_TRUE(shell.editorMode().isEditorMode());
    EXPECT_EQ(shell.editorMode().editors().first()->windowTitle(), report);
    shell.takeHandedFile(report);  // shown already: no second window
    EXPECT_TRUE(waitFor([&] { return shell.waitingHandedFiles().isEmpty(); }));
    QTest::qWait(50);
    EXPECT_EQ(shell.editorMode().editors().size(), 1);
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    shell.editorMode().closeAllWindows();
    shell.hide();
}

// The lock dies with its process: a copy that ended (or crashed) never
// blocks the next start.
TEST_F(Startup, LockOfAnEndedCopyIsFree) {
    writeSettings("\"Kpath\"=\"/opt/brodex\"\n");
    QProcess first;
    first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-instance-lock"), m_locks.path()});
    ASSERT_TRUE(first.waitForReadyRead(10000));
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));

    TestApp app;
    m_prompt.answers = {Prompt::Answer::Yes};
    EXPECT_EQ(app.START(), 0);
    EXPECT_TRUE(app.calls.contains(QStringLiteral("shell")));
    QLocale::setDefault(QLocale::c());
}

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

// A copy of the program holding the single-instance lock as `uid`, with the
// temp folder `tmp` and the runtime folder `runtime` (none when empty).
class LockHolder {
public:
    LockHolder(uid_t uid, const QString& tmp, const QString& runtime) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp);
        if (runtime.isEmpty())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_process.setProcessEnvironment(env);
        if (uid != ::geteuid()) {
            m_process.setChildProcessModifier([uid] {
                if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(4);
            });
        }
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-instance-lock")});
        m_process.waitForReadyRead(10000);
        m_locked = m_process.readAllStandardOutput().trimmed() == "locked";
        if (!m_locked) m_process.waitForFinished(10000);
    }
    ~LockHolder() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) m_process.kill();
    }
    bool locked() const { return m_locked; }
    int exitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
    bool m_locked = false;
};

uid_t ownerOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

}  // namespace

// Each account has a lock of its own: one user's running copy never refuses
// another user, whether the lock lives in the shared temp folder (sticky, as
// /tmp) or in each user's runtime folder; a second copy of the same user is
// still refused. No user ever opens a lock file another user made, so a
// system that forbids that in sticky folders changes nothing.
TEST(SingleInstancePerUser, TwoUsersRunSideBySide) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);

    {
        LockHolder root(0, shared.path(), QString());
        ASSERT_TRUE(root.locked());
        LockHolder other(kOtherUser, shared.path(), QString());
        EXPECT_TRUE(other.locked()) << "exit code " << other.exitCode();
        LockHolder rootAgain(0, shared.path(), QString());
        EXPECT_FALSE(rootAgain.locked());
        EXPECT_EQ(rootAgain.exitCode(), 3);
        LockHolder otherAgain(kOtherUser, shared.path(), QString());
        EXPECT_FALSE(otherAgain.locked());
    }
    // Every lock file in the shared folder belongs to the user it locks for.
    const QStringList files = QDir(shared.path()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 2) << files.join(QLatin1Char(',')).toStdString();
    for (const QString& f : files) {
        EXPECT_TRUE(f.startsWith(QLatin1String("Brodex-Tr"))) << f.toStdString();
        EXPECT_TRUE(f.endsWith(QStringLiteral("-%1.lock").arg(ownerOf(shared.filePath(f))))) << f.toStdString();
    }
    {
        // After both ended, either user starts again.
        LockHolder other(kOtherUser, shared.path(), QString());
        EXPECT_TRUE(other.locked());
        LockHolder root(0, shared.path(), QString());
        EXPECT_TRUE(root.locked());
    }

    // Runtime folders: each user's own.
    QTemporaryDir rootRuntime, otherRuntime;
    ASSERT_EQ(::chown(QFile::encodeName(otherRuntime.path()).constData(), kOtherUser, kOtherUser), 0);
    {
        LockHolder root(0, shared.path(), rootRuntime.path());
        ASSERT_TRUE(root.locked());
        EXPECT_TRUE(QFile::exists(rootRuntime.filePath(QStringLiteral("Brodex-Tr.lock"))));
        LockHolder other(kOtherUser, shared.path(), otherRuntime.path());
        EXPECT_TRUE(other.locked());
        EXPECT_EQ(ownerOf(otherRuntime.filePath(QStringLiteral("Brodex-Tr.lock"))), kOtherUser);
        LockHolder rootAgain(0, shared.path(), rootRuntime.path());
        EXPECT_FALSE(rootAgain.locked());
    }
}

// The hand-over channel is trusted only when it is the user's own: a socket
// under its name that belongs to another account is neither sent a file name
// nor removed.
TEST(SingleInstancePerUser, ChannelOfAnotherAccountIsNeverUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the socket to another user";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    qunsetenv("XDG_RUNTIME_DIR");
    const QString name = QStringLiteral("Brodex-Test");
    const QString channel = instanceChannelPath(name);
    EXPECT_TRUE(channel.startsWith(tmp.path()));

    QLocalServer other;
    ASSERT_TRUE(other.listen(channel));
    ASSERT_EQ(::chown(QFile::encodeName(channel).constData(), kOtherUser, kOtherUser), 0);
    bool contacted = false;
    QObject::connect(&other, &QLocalServer::newConnection, [&] { contacted = true; });

    EXPECT_FALSE(handToRunningInstance(name, QStringLiteral("/veri/KUMES.GVD"), 1000));
    InstanceServer ours(name);
    EXPECT_FALSE(ours.listen());
    QTest::qWait(100);
    EXPECT_FALSE(contacted);
    EXPECT_EQ(ownerOf(channel), kOtherUser);

    qputenv("TMPDIR", oldTmp);
    if (!oldRuntime.isEmpty()) qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// Qt reads the dates and names of its dialogs from LC_TIME and LC_MESSAGES
// once, as the application starts: the program sets them to Turkish first,
// keeping whatever LC_ALL said for the other categories.
TEST(StartupLocale, QtIsToldTurkishForDatesAndMessages) {
    const char* names[] = {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG"};
    QList<QByteArray> saved;
    for (const char* n : names) saved << qgetenv(n);
    qputenv("LC_ALL", "C");
    qputenv("LANG", "en_US.UTF-8");
    preferTurkishForQt();
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
    EXPECT_EQ(qgetenv("LANG"), QByteArray("C"));
    EXPECT_EQ(qgetenv("LC_TIME"), QByteArray("tr_TR.UTF-8"));
    EXPECT_EQ(qgetenv("LC_MESSAGES"), QByteArray("tr_TR.UTF-8"));
    for (int i = 0; i < 4; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}
