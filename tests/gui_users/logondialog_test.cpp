// The log-on dialog: names and passwords, three attempts, Cancel, and the
// take-over of entries of an older installation.

#include "users/gui/logondialog.h"

#include <QLabel>

#include "usersgui.h"

using namespace brodex;
using namespace brodex::test;

namespace {

class LogonDialog : public UsersGuiTest {
protected:
    // Types as a user would where the text is ASCII; sets it otherwise.
    static void type(QLineEdit* field, const QString& text) {
        field->clear();
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(field, text);
        else
            field->setText(text);
    }
    static void attempt(LOGONDIALOG& d, const QString& name, const QString& password) {
        type(child<QLineEdit>(&d, "NAME"), name);
        type(child<QLineEdit>(&d, "PASSWORD"), password);
        child<QPushButton>(&d, "PBTAMAM")->click();
    }
};

}  // namespace

TEST_F(LogonDialog, LayoutTextsAndFields) {
    install(QStringLiteral("ayşe"), QStringLiteral("gizli"));
    LOGONDIALOG d(nullptr, folder());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Giriş"));
    EXPECT_FALSE(d.windowIcon().isNull());
    EXPECT_EQ(d.font().family(), QStringLiteral("MS Shell Dlg"));
    EXPECT_EQ(child<QLabel>(&d, "THEFIXEDTEXT1")->accessibleName(), QStringLiteral("&Kullanıcı adı:"));
    EXPECT_EQ(child<QLabel>(&d, "THEFIXEDTEXT2")->accessibleName(), QStringLiteral("&Parola.........:"));
    EXPECT_TRUE(child<QLabel>(&d, "THEFIXEDTEXT2")->text().startsWith(QStringLiteral("&Parola...")));
    EXPECT_EQ(child<QPushButton>(&d, "PBTAMAM")->text(), QStringLiteral("Tamam"));
    EXPECT_TRUE(child<QPushButton>(&d, "PBTAMAM")->isDefault());
    EXPECT_EQ(child<QPushButton>(&d, "PBIPTAL")->text(), QStringLiteral("İptal"));
    QLineEdit* name = child<QLineEdit>(&d, "NAME");
    QLineEdit* password = child<QLineEdit>(&d, "PASSWORD");
    EXPECT_EQ(name->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Letters typed into the password become capitals by the Turkish rule; the name stays as typed.
    QTest::keyClicks(password, "gizli 1a");
    EXPECT_EQ(password->text(), QStringLiteral("GİZLİ 1A"));
    QTest::keyClicks(name, "ayse");
    EXPECT_EQ(name->text(), QStringLiteral("ayse"));
    EXPECT_FALSE(d.LOGONOK());
    EXPECT_TRUE(d.LOGONID().isEmpty());
    EXPECT_EQ(d.attempt(), 1);
}

TEST_F(LogonDialog, RightNameAndPasswordAdmitInAnyCase) {
    install(QStringLiteral("ayşe"), QStringLiteral("gizli"));
    for (const char* name : {"ayşe", "AYŞE", "Ayşe  "}) {
        LOGONDIALOG d(nullptr, folder());
        d.show();
        attempt(d, QString::fromUtf8(name), QStringLiteral("gizli"));
        EXPECT_TRUE(d.LOGONOK()) << name;
        EXPECT_EQ(d.LOGONID(), QStringLiteral("AYŞE"));
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    // The installer's weaker hash was made as strong as today's at the first log-on.
    PWSERVER s(folder());
    s.findAccount(QStringLiteral("AYŞE"));
    EXPECT_TRUE(s.PWHASH().startsWith("$pbkdf2-sha256$600000$"));
}

TEST_F(LogonDialog, ThreeAttempts) {
    install(QStringLiteral("ayşe"), QStringLiteral("gizli"));
    struct Case {
        QStringList tries;  // name, password, name, password...
        bool ok;
        int messages;
    };
    const Case cases[] = {
        {{"ayşe", "yanlış", "yok", "gizli", "ayşe", "gizli"}, true, 2},
        {{"ayşe", "gizli"}, true, 0},
        {{"ayşe", "", "ayşe", "gizl", "ayşe", "gizli "}, true, 2},
        {{"ayşe", "yanlış", " ayşe", "gizli", "ayse", "gizli"}, false, 2},
    };
    for (const Case& c : cases) {
        m_prompt.boxes.clear();
        LOGONDIALOG d(nullptr, folder());
        d.show();
        for (int i = 0; i + 1 < c.tries.size(); i += 2) {
            ASSERT_TRUE(d.isVisible());
            attempt(d, c.tries[i], c.tries[i + 1]);
            if (d.isVisible()) {
                // Kept open: both fields emptied, the name field has the focus.
                EXPECT_TRUE(child<QLineEdit>(&d, "NAME")->text().isEmpty());
                EXPECT_TRUE(child<QLineEdit>(&d, "PASSWORD")->text().isEmpty());
                EXPECT_EQ(focusName(&d), QStringLiteral("NAME"));
            }
        }
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.LOGONOK(), c.ok);
        ASSERT_EQ(m_prompt.boxes.size(), c.messages);
        for (const PromptBox& box : m_prompt.boxes) {
            EXPECT_EQ(box.caption, QStringLiteral("Hata..."));
            EXPECT_EQ(box.text, QStringLiteral("Geçersiz giriş teşebbüsü!"));
            EXPECT_EQ(box.icon, PromptBox::Icon::Stop);
            EXPECT_EQ(box.owner, &d);
        }
    }
}

TEST_F(LogonDialog, CancelEndsEvenWithTheRightPasswordTyped) {
    install(QStringLiteral("ayşe"), QStringLiteral("gizli"));
    const QByteArray before = tableBytes();
    LOGONDIALOG d(nullptr, folder());
    d.show();
    child<QLineEdit>(&d, "NAME")->setText(QStringLiteral("ayşe"));
    child<QLineEdit>(&d, "PASSWORD")->setText(QStringLiteral("GİZLİ"));
    child<QPushButton>(&d, "PBIPTAL")->click();
    EXPECT_FALSE(d.LOGONOK());
    EXPECT_TRUE(d.LOGONID().isEmpty());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(tableBytes(), before);
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
}

TEST_F(LogonDialog, EmptyProgramFolderFindsNoAccount) {
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Created);  // no installation settings
    LOGONDIALOG d(nullptr, folder());
    d.show();
    for (int i = 0; i < 3; ++i) attempt(d, QString(), QString());
    EXPECT_FALSE(d.LOGONOK());
    EXPECT_EQ(m_prompt.boxes.size(), 2);
}

TEST_F(LogonDialog, OlderEntryIsTakenOverAndItsClearPasswordLeavesEveryFile) {
    copyFixture("users5");
    const QList<QByteArray> clear = {"meh9459", "MEH9459"};
    ASSERT_FALSE(filesHolding(clear).isEmpty());  // the upgraded table still holds it
    LOGONDIALOG d(nullptr, folder());
    d.show();
    attempt(d, QStringLiteral("mehmet"), QStringLiteral("meh9459"));
    ASSERT_TRUE(d.LOGONOK());
    EXPECT_EQ(d.LOGONID(), QStringLiteral("MEHMET"));
    EXPECT_TRUE(filesHolding(clear).isEmpty()) << filesHolding(clear).join(QLatin1Char(' ')).toStdString();

    PWSERVER s(folder());
    ASSERT_EQ(s.findAccount(QStringLiteral("MEHMET")), 1u);
    EXPECT_FALSE(s.isLegacy());
    EXPECT_TRUE(s.PASSWORD().isEmpty());
    EXPECT_TRUE(s.verifyPassword(QStringLiteral("Meh9459")));
    // The other entries are as they were.
    ASSERT_EQ(s.findAccount(QStringLiteral("ADMIN")), 3u);
    EXPECT_TRUE(s.isLegacy());
    EXPECT_EQ(s.PASSWORD(), QStringLiteral("1234"));
}

TEST_F(LogonDialog, RepeatedNameReachesOnlyTheFirstRecord) {
    copyFixture("users500dups");
    {
        // Record 501 repeats ADMIN with the password 1234: not reachable.
        LOGONDIALOG d(nullptr, folder());
        d.show();
        attempt(d, QStringLiteral("admin"), QStringLiteral("1234"));
        EXPECT_TRUE(d.isVisible());
        attempt(d, QStringLiteral("admin"), QStringLiteral("adm1012"));
        EXPECT_TRUE(d.LOGONOK());
    }
    PWSERVER s(folder());
    ASSERT_TRUE(s.goTo(1));
    EXPECT_FALSE(s.isLegacy());
    ASSERT_TRUE(s.goTo(501));
    EXPECT_TRUE(s.isLegacy());
    EXPECT_EQ(s.PASSWORD(), QStringLiteral("1234"));
    // Names stored by the older program with the plain I log on typed with i.
    s.close();
    LOGONDIALOG d(nullptr, folder());
    d.show();
    attempt(d, QStringLiteral("ali17"), QStringLiteral("1234"));
    EXPECT_TRUE(d.LOGONOK());
    EXPECT_EQ(d.LOGONID(), QStringLiteral("ALI17"));
}
