// The program started with "Kldlg" = 1: the log-on dialog owned by the shell,
// admission and the end after three failures; the shell's user commands; the
// log-on switch refused while nobody could log on. Pictures of both dialogs
// for docs/screenshots with BRODEX_SCREENSHOTS=<folder>.

#include <QAction>
#include <QFile>

#include "app/gui/app.h"
#include "app/gui/fontsubstitutions.h"
#include "app/gui/standardshellwindow.h"
#include "base/class_registry.h"
#include "users/gui/logondialog.h"
#include "users/gui/newpassworddialog.h"
#include "usersgui.h"

using namespace brodex;
using namespace brodex::test;

namespace {

class StartupApp : public APP {
protected:
    QStringList arguments() const override { return {QStringLiteral("brodex-tr")}; }
};

class Startup : public UsersGuiTest {
protected:
    void settings(bool askLogon) {
        CLASS_HKLM store;
        store.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
        ASSERT_EQ(store.WRITESTRING(QString(), QStringLiteral("Kpath"), folder()), 0);
        ASSERT_EQ(
            store.WRITESTRING(QString(), QStringLiteral("Kldlg"), askLogon ? QStringLiteral("1") : QStringLiteral("0")),
            0);
        ASSERT_EQ(writeInitialAccount(QStringLiteral("ayşe"), hashPassword(QStringLiteral("gizli"), 1000)), 0);
    }
    // Types one log-on attempt into the modal log-on dialog, `then` after it.
    static void logOnWith(const QStringList& tries, QStringList* seen) {
        whenModal([tries, seen](QWidget* w) {
            auto* d = qobject_cast<LOGONDIALOG*>(w);
            if (!d) return;
            *seen << QStringLiteral("%1 owner:%2 shell visible:%3")
                         .arg(w->windowTitle(),
                              w->parentWidget() ? w->parentWidget()->metaObject()->className() : QStringLiteral("none"))
                         .arg(STANDARDSHELLWINDOW::instance() && STANDARDSHELLWINDOW::instance()->isVisible());
            for (int i = 0; i + 1 < tries.size(); i += 2) {
                d->findChild<QLineEdit*>(QStringLiteral("NAME"))->setText(tries[i]);
                d->findChild<QLineEdit*>(QStringLiteral("PASSWORD"))->setText(tries[i + 1]);
                d->findChild<QPushButton*>(QStringLiteral("PBTAMAM"))->click();
            }
        });
    }
};

}  // namespace

TEST_F(Startup, RightNameAndPasswordAdmitIntoTheShell) {
    settings(true);
    QStringList seen;
    logOnWith({QStringLiteral("AYŞE"), QStringLiteral("yanlış"), QStringLiteral("ayşe"), QStringLiteral("GİZLİ")},
              &seen);
    // Once admitted the shell runs; close it (the quit question answered Yes).
    QTimer::singleShot(200, [] {
        if (auto* shell = STANDARDSHELLWINDOW::instance()) shell->close();
    });
    m_prompt.answers = {Prompt::Answer::Ok, Prompt::Answer::Yes};
    StartupApp app;
    EXPECT_EQ(app.START(), 0);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Giriş owner:brodex::STANDARDSHELLWINDOW shell visible:1")});
    EXPECT_EQ(app.logonId(), QStringLiteral("AYŞE"));
    ASSERT_EQ(m_prompt.boxes.size(), 2);
    EXPECT_EQ(m_prompt.boxes[0].text, QStringLiteral("Geçersiz giriş teşebbüsü!"));
    EXPECT_EQ(m_prompt.boxes[1].caption, QStringLiteral("Çıkış"));
    // The start-up made the table with the installer's account.
    EXPECT_TRUE(QFile::exists(userTablePath(folder())));
    EXPECT_TRUE(QFile::exists(userIndexPath(folder())));
}

TEST_F(Startup, ThreeWrongAttemptsEndTheProgram) {
    settings(true);
    QStringList seen;
    logOnWith({QStringLiteral("ayşe"), QStringLiteral("a"), QStringLiteral("ayşe"), QStringLiteral("b"),
               QStringLiteral("ayşe"), QStringLiteral("c")},
              &seen);
    StartupApp app;
    EXPECT_EQ(app.START(), 1);
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(m_prompt.boxes.size(), 2);  // two messages, no quit question
    EXPECT_TRUE(app.logonId().isEmpty());
}

TEST_F(Startup, ShellCommandsOpenThePasswordDialogOwnedByTheShell) {
    install(QStringLiteral("ayşe"), QStringLiteral("gizli"));
    StartupSettings startup;
    startup.programFolder = folder();
    startup.logonFlag = true;
    STANDARDSHELLWINDOW shell(startup);
    shell.state().currentLogonId = QStringLiteral("AYŞE");
    shell.show();
    struct Case {
        const char* event;
        const char* caption;
        bool add;
    };
    for (const Case& c :
         {Case{"ADDNEWUSER", "Yeni Kullanıcı Ekle", true}, Case{"CHANGEUANDP", "Ad ve Parola Değiştir", false}}) {
        QString seen;
        whenModal([&seen](QWidget* w) {
            auto* d = qobject_cast<NEWPASSWORDDIALOG*>(w);
            if (!d) return;
            seen = QStringLiteral("%1 %2 %3")
                       .arg(d->windowTitle())
                       .arg(d->addMode())
                       .arg(d->parentWidget() == STANDARDSHELLWINDOW::instance());
            QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("CURRENTPASSWORDSLE")), Qt::Key_Escape);
        });
        QAction* action = shell.commandAction(QString::fromLatin1(c.event));
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(seen, QStringLiteral("%1 %2 1").arg(QString::fromUtf8(c.caption)).arg(c.add));
    }
    shell.hide();
}

TEST_F(Startup, LogOnSwitchIsRefusedWhileNobodyCouldLogOn) {
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Created);  // no installation settings: no account
    StartupSettings startup;
    startup.programFolder = folder();
    STANDARDSHELLWINDOW shell(startup);
    QAction* item = shell.commandAction(QStringLiteral("ADPAROLASOR"));
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(m_prompt.boxes[0].icon, PromptBox::Icon::Warning);
    EXPECT_EQ(m_prompt.boxes[0].owner, &shell);
    EXPECT_TRUE(m_prompt.boxes[0].text.contains(QStringLiteral("hiç kullanıcı yok")));
    CLASS_HKLM store;
    store.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    EXPECT_TRUE(store.GETSTRING(QString(), QStringLiteral("Kldlg")).isEmpty());

    // With an account it goes on; switching off is never refused.
    addAccount(QStringLiteral("ali"), QStringLiteral("x"));
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(store.GETSTRING(QString(), QStringLiteral("Kldlg")), QStringLiteral("1"));
    QFile::remove(userTablePath(folder()));
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(store.GETSTRING(QString(), QStringLiteral("Kldlg")), QStringLiteral("0"));
    EXPECT_EQ(m_prompt.boxes.size(), 1);
}

TEST_F(Startup, Screenshots) {
    const QString out = qEnvironmentVariable("BRODEX_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "BRODEX_SCREENSHOTS not set";
    installFontSubstitutions();
    install(QStringLiteral("ayşe"), QStringLiteral("gizli"));
    {
        LOGONDIALOG d(nullptr, folder());
        d.show();
        d.findChild<QLineEdit*>(QStringLiteral("NAME"))->setText(QStringLiteral("ayşe"));
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("PASSWORD")), "gizli");
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.grab().save(out + QStringLiteral("/logon-dialog.png")));
    }
    for (bool open : {false, true}) {
        NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Yeni Kullanıcı Ekle"), true, folder(), QStringLiteral("AYŞE"));
        d.show();
        QLineEdit* current = d.findChild<QLineEdit*>(QStringLiteral("CURRENTPASSWORDSLE"));
        current->setText(open ? QStringLiteral("gizli") : QStringLiteral("giz"));
        QTRY_COMPARE_WITH_TIMEOUT(d.padlockOpen(), open, 5000);
        QTest::qWait(NEWPASSWORDDIALOG::kPadlockPause + 100);
        if (open) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("NEWPASSWORDSLE")), "yeni");
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("RETYPEPASSWORDSLE")), "yeni");
            d.findChild<QLineEdit*>(QStringLiteral("SLENEWUSER"))->setText(QStringLiteral("Zeynep"));
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.grab().save(
            out + (open ? QStringLiteral("/password-dialog.png") : QStringLiteral("/password-dialog-locked.png"))));
        d.reject();
    }
}
