// Start-up from the conventions to the event loop: the order of its steps
// and the ways it ends early.

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTimer>

#include "app/conventions.h"
#include "app/gui/app.h"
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

protected:
    QStringList arguments() const override { return args; }
    std::unique_ptr<STANDARDSHELLWINDOW> createShell() override {
        calls.append(QStringLiteral("shell"));
        auto shell = std::make_unique<RecordingShell>(&calls);
        RecordingShell* s = shell.get();
        QTimer::singleShot(0, s, [this, s] {
            calls.append(QStringLiteral("loop:%1").arg(s->windowTitle()));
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
    EXPECT_EQ(shellState().programFolder, QStringLiteral("/opt/brodex"));
    EXPECT_EQ(conventions().defaultTableFolder, QStringLiteral("/opt/brodex"));
    EXPECT_TRUE(conventions().searchPath.endsWith(QStringLiteral(":/opt/brodex")));
    EXPECT_TRUE(shellState().logonFlag);
    EXPECT_TRUE(shellState().splashFlag);
    EXPECT_EQ(shellState().currentLogonId, QStringLiteral("AYŞE"));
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
    EXPECT_FALSE(shellState().logonFlag);
    EXPECT_FALSE(shellState().splashFlag);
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
    EXPECT_TRUE(shellState().programFolder.isEmpty());  // settings not read

    EXPECT_EQ(first.state(), QProcess::Running);
    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    QLocale::setDefault(QLocale::c());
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
