// Start-up from the conventions to the event loop: the order of its steps
// and the ways it ends early.

#include <QCoreApplication>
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
    EXPECT_EQ(QLocale().toString(QDate(2004, 12, 31), QLocale::ShortFormat), QStringLiteral("31/12/2004"));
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
