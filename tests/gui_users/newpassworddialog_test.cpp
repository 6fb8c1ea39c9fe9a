// The password dialog: the padlock, the five checks in their order, add and
// change mode, Cancel and Escape.

#include "users/gui/newpassworddialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

#include "editor/gui/tqsle.h"
#include "usersgui.h"

using namespace brodex;
using namespace brodex::test;

namespace {

class PasswordDialog : public UsersGuiTest {
protected:
    void SetUp() override {
        UsersGuiTest::SetUp();
        install(QStringLiteral("ayşe"), QStringLiteral("gizli"));
        addAccount(QStringLiteral("mehmet"), QStringLiteral("bir"));
        addAccount(QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("iki"));
        logonId = QStringLiteral("AYŞE");
    }
    // OK, then the log-on ID taken back as the shell takes it.
    void clickOk(NEWPASSWORDDIALOG& d) {
        child<QPushButton>(&d, "OKBUTTON")->click();
        logonId = d.logonId();
    }
    QString logonId;  // the user who logged on
    static void fill(NEWPASSWORDDIALOG& d, const QString& current, const QString& fresh, const QString& again,
                     const QString& user) {
        child<QLineEdit>(&d, "CURRENTPASSWORDSLE")->setText(current);
        child<QLineEdit>(&d, "NEWPASSWORDSLE")->setText(fresh);
        child<QLineEdit>(&d, "RETYPEPASSWORDSLE")->setText(again);
        child<QLineEdit>(&d, "SLENEWUSER")->setText(user);
    }
    static bool visible(QWidget* d, const char* name) { return !child<QWidget>(d, name)->isHidden(); }
};

}  // namespace

TEST_F(PasswordDialog, LayoutAndOpening) {
    NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Yeni Kullanıcı Ekle"), true, folder(), logonId);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Yeni Kullanıcı Ekle"));
    EXPECT_TRUE(d.addMode());
    EXPECT_FALSE(d.windowIcon().isNull());
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"THEFIXEDTEXT1", "&Mevcut parola......:"},
                  {"THEFIXEDTEXT2", "&Yeni parola...........:"},
                  {"THEFIXEDTEXT3", "&Yeni parolayı    tekrar yaz.............:"},
                  {"FIXEDTEXT3", "Yeni &kullanıcı adı..:"}};
    for (const auto& l : labels) {
        // The words as written; the dot leaders shortened where the font needs it, never a word cut.
        QLabel* label = child<QLabel>(&d, l.name);
        EXPECT_EQ(label->accessibleName(), QString::fromUtf8(l.text));
        QString shown = label->text();
        shown.remove(QLatin1Char('&'));
        for (const QString& line : shown.split(QLatin1Char('\n')))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width()) << l.name;
        QString words = QString::fromUtf8(l.text);
        words.remove(QLatin1Char('.'));
        QString shownWords = label->text();
        shownWords.remove(QLatin1Char('.'));
        EXPECT_EQ(shownWords.split(QRegularExpression(QStringLiteral("\\s+"))),
                  words.split(QRegularExpression(QStringLiteral("\\s+"))));
        EXPECT_TRUE(label->text().endsWith(QLatin1Char(':')));
    }
    EXPECT_EQ(child<QLabel>(&d, "THEFIXEDTEXT3")->text().count(QLatin1Char('\n')), 1);
    for (const char* e : {"CURRENTPASSWORDSLE", "NEWPASSWORDSLE", "RETYPEPASSWORDSLE", "SLENEWUSER"})
        EXPECT_NE(qobject_cast<TQSLE*>(child<QLineEdit>(&d, e)), nullptr) << e;
    EXPECT_EQ(child<QLineEdit>(&d, "CURRENTPASSWORDSLE")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(&d, "NEWPASSWORDSLE")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(&d, "RETYPEPASSWORDSLE")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(&d, "SLENEWUSER")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(child<QPushButton>(&d, "OKBUTTON")->text(), QStringLiteral("Tamam"));
    EXPECT_EQ(child<QPushButton>(&d, "CANCELBUTTON")->text(), QStringLiteral("İptal"));
    EXPECT_NE(child<QGroupBox>(&d, "GROUPBOX1"), nullptr);
    EXPECT_TRUE(visible(&d, "LOCKEDBMP"));
    EXPECT_FALSE(visible(&d, "UNLOCKEDBMP"));
    EXPECT_EQ(child<QLabel>(&d, "LOCKEDBMP")->geometry(), child<QLabel>(&d, "UNLOCKEDBMP")->geometry());

    // The new password fields turn letters into capitals; the current one and the name do not.
    QTest::keyClicks(child<QLineEdit>(&d, "NEWPASSWORDSLE"), "kilit");
    EXPECT_EQ(child<QLineEdit>(&d, "NEWPASSWORDSLE")->text(), QStringLiteral("KİLİT"));
    QTest::keyClicks(child<QLineEdit>(&d, "RETYPEPASSWORDSLE"), "kilit");
    EXPECT_EQ(child<QLineEdit>(&d, "RETYPEPASSWORDSLE")->text(), QStringLiteral("KİLİT"));
    QTest::keyClicks(child<QLineEdit>(&d, "SLENEWUSER"), "zeynep");
    EXPECT_EQ(child<QLineEdit>(&d, "SLENEWUSER")->text(), QStringLiteral("zeynep"));
    QTest::keyClicks(child<QLineEdit>(&d, "CURRENTPASSWORDSLE"), "Giz");
    EXPECT_EQ(child<QLineEdit>(&d, "CURRENTPASSWORDSLE")->text(), QStringLiteral("Giz"));
}

// The slow check runs once typing pauses, not on every key; the focus jumps
// to the new password as soon as the current one is right.
TEST_F(PasswordDialog, PadlockOpensOnceTypingPauses) {
    NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Ad ve Parola Değiştir"), false, folder(), logonId);
    d.show();
    QApplication::setActiveWindow(&d);
    QLineEdit* current = child<QLineEdit>(&d, "CURRENTPASSWORDSLE");
    current->setFocus();
    QTest::keyClicks(current, "gizl");
    QTest::keyClicks(current, "i");
    EXPECT_EQ(d.checksRun(), 0);
    EXPECT_FALSE(d.padlockOpen());
    QTRY_VERIFY_WITH_TIMEOUT(d.padlockOpen(), 5000);
    EXPECT_EQ(d.checksRun(), 1);
    EXPECT_FALSE(visible(&d, "LOCKEDBMP"));
    EXPECT_EQ(focusName(&d), QStringLiteral("NEWPASSWORDSLE"));

    // A wrong letter closes it again; an emptied field changes nothing.
    current->setFocus();
    QTest::keyClick(current, Qt::Key_X);
    QTRY_VERIFY_WITH_TIMEOUT(!d.padlockOpen(), 5000);
    EXPECT_EQ(d.checksRun(), 2);
    current->clear();
    QTest::qWait(NEWPASSWORDDIALOG::kPadlockPause * 2);
    EXPECT_FALSE(d.padlockOpen());
    EXPECT_EQ(d.checksRun(), 2);

    // Leaving the field checks at once.
    current->setText(QStringLiteral("GİZLİ"));
    child<QLineEdit>(&d, "SLENEWUSER")->setFocus();
    EXPECT_TRUE(d.padlockOpen());
    EXPECT_EQ(d.checksRun(), 3);
    // Tamam does not hash the same text again.
    fill(d, QStringLiteral("GİZLİ"), QString(), QString(), QString());
    clickOk(d);
    EXPECT_EQ(d.checksRun(), 3);
    d.reject();
}

TEST_F(PasswordDialog, RefusalsInTheirOrderWriteNothing) {
    struct Case {
        bool add;
        const char *current, *fresh, *again, *user;
        const char* text;  // nullptr: no message
        const char* caption;
        const char* focus;
    };
    const Case cases[] = {
        {true, "", "", "", "", nullptr, nullptr, "CURRENTPASSWORDSLE"},
        {true, "yanlış", "", "", "", "Mevcut parola girişi geçersiz!", "Hata...", "CURRENTPASSWORDSLE"},
        {true, "gizli", "", "", "", "Yeni parola girmeniz gerekir!", "Hata...", "NEWPASSWORDSLE"},
        {true, "gizli", "   ", "   ", "zeynep", "Yeni parola girmeniz gerekir!", "Hata...", "NEWPASSWORDSLE"},
        {true, "gizli", "YENİ", "YENI", "", "Yeni parola girişi geçersiz!", "Hata...", "NEWPASSWORDSLE"},
        {true, "gizli", "YENİ", "", "zeynep", "Yeni parola girişi geçersiz!", "Hata...", "NEWPASSWORDSLE"},
        {true, "gizli", "YENİ", "yeni", "", "Yeni kullanıcı ismi girilmedi!", "Uyarı", "SLENEWUSER"},
        {true, "gizli", "YENİ", "YENİ", "   ", "Yeni kullanıcı ismi girilmedi!", "Uyarı", "SLENEWUSER"},
        {true, "gizli", "YENİ", "YENİ", "Mehmet  ", "Aynı isimde bir kullanıcı var!", "Uyarı", "SLENEWUSER"},
        {true, "gizli", "YENİ", "YENİ", "ayşe", "Aynı isimde bir kullanıcı var!", "Uyarı", "SLENEWUSER"},
        // differs from an existing name only after the 20th letter
        {true, "gizli", "YENİ", "YENİ", "ABCDEFGHİJKLMNOPQRSTUVW", "Aynı isimde bir kullanıcı var!", "Uyarı",
         "SLENEWUSER"},
        {false, "gizli", "YENİ", "YENİ", "mehmet", "Aynı isimde bir kullanıcı var!", "Uyarı", "SLENEWUSER"},
    };
    const QByteArray before = tableBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + "|" + c.fresh + "|" + c.again + "|" + c.user);
        m_prompt.boxes.clear();
        NEWPASSWORDDIALOG d(nullptr, QStringLiteral("x"), c.add, folder(), logonId);
        d.show();
        fill(d, QString::fromUtf8(c.current), QString::fromUtf8(c.fresh), QString::fromUtf8(c.again),
             QString::fromUtf8(c.user));
        clickOk(d);
        EXPECT_TRUE(d.isVisible());
        if (c.text) {
            ASSERT_EQ(m_prompt.boxes.size(), 1);
            const PromptBox& box = m_prompt.boxes[0];
            EXPECT_EQ(box.text, QString::fromUtf8(c.text));
            EXPECT_EQ(box.caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(box.icon,
                      box.caption == QStringLiteral("Uyarı") ? PromptBox::Icon::Information : PromptBox::Icon::Stop);
            EXPECT_EQ(box.owner, &d);
        } else {
            EXPECT_TRUE(m_prompt.boxes.isEmpty());
        }
        EXPECT_EQ(focusName(&d), QString::fromUtf8(c.focus));
        d.reject();
    }
    EXPECT_EQ(tableBytes(), before);
    EXPECT_EQ(logonId, QStringLiteral("AYŞE"));
}

TEST_F(PasswordDialog, AddsAUser) {
    NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Yeni Kullanıcı Ekle"), true, folder(), logonId);
    d.show();
    // Repetition equal after capitals and blanks at the ends.
    fill(d, QStringLiteral("gizli"), QStringLiteral("YENİ ŞİFRE"), QStringLiteral("  yeni şifre "),
         QStringLiteral("zeynep  "));
    clickOk(d);
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(logonId, QStringLiteral("AYŞE"));
    PWSERVER s(folder());
    EXPECT_EQ(s.recordCount(), 4u);
    ASSERT_EQ(s.findAccount(QStringLiteral("Zeynep")), 4u);
    EXPECT_EQ(s.LOGON_NAME(), QStringLiteral("ZEYNEP"));
    EXPECT_TRUE(s.PASSWORD().isEmpty());
    EXPECT_TRUE(s.verifyPassword(QStringLiteral("yeni şifre")));
    ASSERT_EQ(s.findAccount(QStringLiteral("ayşe")), 1u);
    EXPECT_TRUE(s.verifyPassword(QStringLiteral("gizli")));
}

TEST_F(PasswordDialog, ChangeKeepsTheNameWhenNoneIsGivenAndFollowsARename) {
    {
        NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Ad ve Parola Değiştir"), false, folder(), logonId);
        d.show();
        fill(d, QStringLiteral("gizli"), QStringLiteral("ÜÇ"), QStringLiteral("üç"), QString());
        clickOk(d);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    EXPECT_EQ(logonId, QStringLiteral("AYŞE"));
    {
        PWSERVER s(folder());
        ASSERT_EQ(s.findAccount(QStringLiteral("ayşe")), 1u);
        EXPECT_TRUE(s.verifyPassword(QStringLiteral("üç")));
        EXPECT_FALSE(s.verifyPassword(QStringLiteral("gizli")));
    }
    {
        // Keeping one's own name, typed anew, is allowed; renaming follows the log-on ID.
        NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Ad ve Parola Değiştir"), false, folder(), logonId);
        d.show();
        fill(d, QStringLiteral("ÜÇ"), QStringLiteral("dört"), QStringLiteral("DÖRT"), QStringLiteral("Ayşe Hanım"));
        clickOk(d);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(logonId, QStringLiteral("AYŞE HANIM"));
    {
        // A second change in the same run finds the renamed account.
        NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Ad ve Parola Değiştir"), false, folder(), logonId);
        d.show();
        fill(d, QStringLiteral("dört"), QStringLiteral("beş"), QStringLiteral("beş"), QStringLiteral("ayşe hanım"));
        clickOk(d);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    PWSERVER s(folder());
    EXPECT_EQ(s.recordCount(), 3u);
    EXPECT_EQ(s.findAccount(QStringLiteral("ayşe")), 0u);
    ASSERT_EQ(s.findAccount(QStringLiteral("AYŞE HANIM")), 1u);
    EXPECT_TRUE(s.verifyPassword(QStringLiteral("BEŞ")));
}

TEST_F(PasswordDialog, CancelAndEscapeWriteNothing) {
    const QByteArray before = tableBytes();
    for (const char* field : {"", "CURRENTPASSWORDSLE", "NEWPASSWORDSLE", "RETYPEPASSWORDSLE", "SLENEWUSER"}) {
        NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Yeni Kullanıcı Ekle"), true, folder(), logonId);
        d.show();
        fill(d, QStringLiteral("gizli"), QStringLiteral("YENİ"), QStringLiteral("YENİ"), QStringLiteral("zeynep"));
        if (*field)
            QTest::keyClick(child<QLineEdit>(&d, field), Qt::Key_Escape);
        else
            child<QPushButton>(&d, "CANCELBUTTON")->click();
        EXPECT_FALSE(d.isVisible()) << field;
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(tableBytes(), before);
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    // The table is free again: the dialog closed its server.
    EXPECT_TRUE(PWSERVER(folder()).writable());
}

TEST_F(PasswordDialog, NoAccountForTheLogOnIdNeverUnlocks) {
    logonId = QStringLiteral("KİMSE");
    NEWPASSWORDDIALOG d(nullptr, QStringLiteral("Ad ve Parola Değiştir"), false, folder(), logonId);
    d.show();
    fill(d, QStringLiteral("gizli"), QStringLiteral("A"), QStringLiteral("A"), QString());
    clickOk(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.padlockOpen());
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].text, QStringLiteral("Mevcut parola girişi geçersiz!"));
    d.reject();
}
