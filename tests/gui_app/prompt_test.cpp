// The Qt side of the prompt seam: real message boxes in Turkish, Qt's own
// Turkish translations, and the font twins.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/gui/app.h"
#include "app/gui/fontsubstitutions.h"
#include "app/gui/qtprompt.h"

using namespace brodex;

namespace {

struct Seen {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Looks at the box that will be open next, then presses `press`.
void answerNextBox(Seen* seen, QMessageBox::StandardButton press) {
    QTimer::singleShot(0, [seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen->buttons.append(b->text());
        seen->buttons.sort();
        box->button(press)->click();
    });
}

}  // namespace

TEST(QtPromptBoxes, TurkishButtonsAndTheAnswerGiven) {
    QtPrompt prompt;
    Seen seen;
    PromptBox question{QStringLiteral("Çıkış"), QStringLiteral("Emin misiniz?"), PromptBox::Icon::Question,
                       PromptBox::Buttons::YesNo, nullptr};
    answerNextBox(&seen, QMessageBox::No);
    EXPECT_EQ(prompt.show(question), Prompt::Answer::No);
    EXPECT_EQ(seen.caption, QStringLiteral("Çıkış"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));

    seen = Seen();
    answerNextBox(&seen, QMessageBox::Yes);
    EXPECT_EQ(prompt.show(question), Prompt::Answer::Yes);

    // Enter presses the default button: Evet unless the question asks for Hayır.
    for (const auto def : {PromptBox::DefaultButton::First, PromptBox::DefaultButton::No}) {
        PromptBox q = question;
        q.defaultButton = def;
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(prompt.show(q), def == PromptBox::DefaultButton::No ? Prompt::Answer::No : Prompt::Answer::Yes);
    }

    seen = Seen();
    PromptBox error{QStringLiteral("Hata..."), QStringLiteral("Brodex 2.0 hazır yüklü...\r\nGörev çubuğunda olabilir!"),
                    PromptBox::Icon::Stop, PromptBox::Buttons::Ok, nullptr};
    answerNextBox(&seen, QMessageBox::Ok);
    EXPECT_EQ(prompt.show(error), Prompt::Answer::Ok);
    EXPECT_EQ(seen.text, QStringLiteral("Brodex 2.0 hazır yüklü...\nGörev çubuğunda olabilir!"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Tamam")});

    seen = Seen();
    PromptBox three{QStringLiteral("Uyarı"), QStringLiteral("?"), PromptBox::Icon::Warning,
                    PromptBox::Buttons::YesNoCancel, nullptr};
    answerNextBox(&seen, QMessageBox::Cancel);
    EXPECT_EQ(prompt.show(three), Prompt::Answer::Cancel);
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("İptal")}));
}

TEST(QtTranslations, StandardDialogsSpeakTurkish) {
    ASSERT_TRUE(loadQtTranslations());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Aç"));
}

TEST(Fonts, DrawingFontsResolveToTheirTwins) {
    installFontSubstitutions();
    struct Case {
        const char* family;
        const char* twin;
    } cases[] = {{"Microsoft Sans Serif", "Liberation Sans"},
                 {"MS Sans Serif", "Liberation Sans"},
                 {"MS Shell Dlg", "Liberation Sans"},
                 {"Arial", "Liberation Sans"},
                 {"Courier New", "Liberation Mono"}};
    for (const Case& c : cases)
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.family), 9)).family(), QString::fromLatin1(c.twin)) << c.family;
}
