// The editor window: saving, the close question, the save button, margins,
// alignment, fonts, the page width, Escape and the ruler strip.

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QListView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "editor/gui/margindialog.h"
#include "editor/gui/myfont.h"
#include "editor/gui/tqsle.h"
#include "editor/reportfile.h"
#include "support.h"

namespace brodex::editor::test {

namespace {

// Caption of the overwrite and close questions.
const QString kWarning = QStringLiteral("Uyarı...");
// Status message shown after a successful save in text form; an RTF save does not show it.
const QString kSaved = QStringLiteral("Dosya başarıyla kaydedildi!");

// Returns nullptr when the action has no button on the bar.
QToolButton* toolButtonOf(QToolBar* bar, QAction* action) {
    return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

}  // namespace

// The untitled document is saved through the Save As dialog with the RTF filter chosen.
TEST_F(EditorTest, SavingANewDocumentAsRtfAddsTheExtensionAndKeepsRtf) {
    mode->SREDITOR();
    PADWIN* w = editor(0);
    typeText(w->ODCRICHEDIT(), QStringLiteral("Kuluçka notu"));
    ASSERT_TRUE(w->LCHANGE());

    // Each queued entry answers the next file dialog with a path and the index of the chosen
    // filter. Index 3 is "*.RTF" in the filter list checked below.
    prompt->files.append({dataPath(QStringLiteral("not")), 3});  // "*.RTF", name typed without extension
    padAction(QStringLiteral("RTFSAVE"))->trigger();

    ASSERT_EQ(prompt->dialogs.size(), 1);
    const FileDialogRequest& r = prompt->dialogs.first();
    EXPECT_EQ(r.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(r.caption, QStringLiteral("Farklı Kaydet"));
    EXPECT_EQ(r.fileName, QStringLiteral("Adsız1"));
    EXPECT_EQ(r.filters, (QStringList{QStringLiteral("*.GRD"), QStringLiteral("*.ARD"), QStringLiteral("*.TXT"),
                                      QStringLiteral("*.RTF")}));
    // The preselected filter is the one shown when the dialog opens; the answer above overrides it
    // with 3.
    EXPECT_EQ(r.selectedFilter, 2);  // no data file open: "*.TXT"

    const QString saved = dataPath(QStringLiteral("not.RTF"));
    // ".RTF" is added to the typed name in the filter's upper case, and the content is RTF.
    EXPECT_TRUE(readBytes(saved).startsWith("{\\rtf1"));
    // After the save, both the file name and the window title become the full path.
    EXPECT_EQ(w->CFNAME(), saved);
    EXPECT_EQ(w->windowTitle(), saved);
    EXPECT_FALSE(w->LCHANGE());
    EXPECT_TRUE(host->statusMessages.isEmpty());  // the message is for text files

    // "&Kaydet" now writes rich text again, without a dialog.
    typeText(w->ODCRICHEDIT(), QStringLiteral(" ışık"));
    padAction(QStringLiteral("RTFSAVE"))->trigger();
    // The dialog count stays at one: a document that already has an RTF name is saved directly.
    EXPECT_EQ(prompt->dialogs.size(), 1);
    const QByteArray rtf = readBytes(saved);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // Turkish letters are written as RTF \' hex escapes of single bytes.
    EXPECT_TRUE(rtf.contains("\\'fd\\'fe\\'fdk"));  // "ışık"
}

TEST_F(EditorTest, TheSelectedFilterDecidesTheFormatNotTheTypedExtension) {
    // With a file kind set on the host, the dialog preselects filter 0, as checked below, whereas
    // 2 is preselected when no kind is set.
    host->fileKind = QStringLiteral(".GVD");
    mode->SREDITOR();
    PADWIN* w = editor(0);
    typeText(w->ODCRICHEDIT(), QStringLiteral("Döllülük\nÇıkış"));

    prompt->files.append({dataPath(QStringLiteral("rapor.rtf")), 0});  // "*.GRD" selected
    EXPECT_TRUE(w->RTFSAVEAS());
    EXPECT_EQ(prompt->dialogs.first().selectedFilter, 0);
    // The "*.GRD" filter writes plain text even though the name ends in .rtf: one byte per
    // character, and the newline becomes CR LF.
    EXPECT_EQ(readBytes(dataPath(QStringLiteral("rapor.rtf"))), QByteArray("D\xf6ll\xfcl\xfck\r\n\xc7\xfdk\xfd\xfe"));
    // A text save shows the status message.
    EXPECT_EQ(host->statusMessages, QStringList{kSaved});
    EXPECT_EQ(w->CFNAME(), dataPath(QStringLiteral("rapor.rtf")));
}

TEST_F(EditorTest, SaveAsAsksBeforeReplacingAFile) {
    const QString existing = dataPath(QStringLiteral("eski.GRD"));
    writeBytes(existing, "eski\r\n");
    mode->SREDITOR();
    PADWIN* w = editor(0);
    typeText(w->ODCRICHEDIT(), QStringLiteral("yeni"));

    // The dialog picks an existing file, and the overwrite question is then answered No.
    prompt->files.append({existing, 0});
    prompt->answers.append(Prompt::Answer::No);
    // Refusing the overwrite returns false: the file is untouched, the name stays "Adsız1" and the
    // change is kept.
    EXPECT_FALSE(w->RTFSAVEAS());
    ASSERT_EQ(prompt->boxes.size(), 1);
    EXPECT_EQ(prompt->boxes[0].caption, kWarning);
    EXPECT_EQ(prompt->boxes[0].text,
              existing + QStringLiteral(" Dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?"));
    EXPECT_EQ(prompt->boxes[0].buttons, PromptBox::Buttons::YesNo);
    EXPECT_EQ(readBytes(existing), QByteArray("eski\r\n"));
    EXPECT_EQ(w->CFNAME(), QStringLiteral("Adsız1"));
    EXPECT_TRUE(w->LCHANGE());

    prompt->files.append({existing, 0});
    prompt->answers.append(Prompt::Answer::Yes);
    EXPECT_TRUE(w->RTFSAVEAS());
    // Yes replaces the file. The single typed line gets no line end added.
    EXPECT_EQ(readBytes(existing), QByteArray("yeni"));

    // Abandoning the dialog is no refusal: true, nothing done.
    EXPECT_TRUE(w->RTFSAVEAS());
}

TEST_F(EditorTest, TheCloseQuestion) {
    const QString report = copySample("ORNEK2004.GRD");
    const QByteArray original = readBytes(report);
    const QString question =
        QStringLiteral(" Dosyasındaki metin değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
    mode->SREDITOR();
    // The report opens as a second window, editor(1).
    mode->RE_DOOPENFILE(report);
    PADWIN* w = editor(1);

    // Cancel: the window stays, and so does its change.
    typeText(w->ODCRICHEDIT(), QStringLiteral("X"));
    prompt->answers.append(Prompt::Answer::Cancel);
    // The changed window asks before closing, and Cancel keeps it open.
    w->CLOSE();
    settle();
    ASSERT_EQ(mode->editors().size(), 2);
    EXPECT_TRUE(w->LCHANGE());
    ASSERT_EQ(prompt->boxes.size(), 1);
    EXPECT_EQ(prompt->boxes[0].caption, kWarning);
    // The box text is the file path followed by the question.
    EXPECT_EQ(prompt->boxes[0].text, report + question);
    EXPECT_EQ(prompt->boxes[0].buttons, PromptBox::Buttons::YesNoCancel);
    EXPECT_EQ(prompt->boxes[0].icon, PromptBox::Icon::Question);

    // Yes: saved, then closed.
    prompt->answers.append(Prompt::Answer::Yes);
    w->CLOSE();
    settle();
    EXPECT_EQ(mode->editors().size(), 1);
    // The save writes the typed "X" ahead of the original bytes, because typing went to the start
    // of the freshly opened text.
    EXPECT_EQ(readBytes(report), "X" + original);

    // No on a changed untitled document: closed without a file dialog.
    PADWIN* untitled = editor(0);
    typeText(untitled->ODCRICHEDIT(), QStringLiteral("taslak"));
    prompt->answers.append(Prompt::Answer::No);
    untitled->CLOSE();
    settle();
    EXPECT_TRUE(mode->editors().isEmpty());
    // No skips saving entirely, so no file dialog is opened for the untitled text.
    EXPECT_TRUE(prompt->dialogs.isEmpty());
}

TEST_F(EditorTest, YesWithAnAbandonedSaveAsKeepsTheWindowAndItsChange) {
    mode->SREDITOR();
    PADWIN* w = editor(0);
    typeText(w->ODCRICHEDIT(), QStringLiteral("kaybolmasın"));
    // No file answer is queued, so the Save As dialog returns nothing.
    prompt->answers.append(Prompt::Answer::Yes);  // save? yes; then the Save As dialog is cancelled
    w->CLOSE();
    settle();
    ASSERT_EQ(mode->editors().size(), 1);
    EXPECT_TRUE(w->LCHANGE());
    // Only the one Save As dialog was shown, and the window stayed open.
    EXPECT_EQ(prompt->dialogs.size(), 1);

    // "&Kaydet" abandoned the same way leaves the text marked as changed too.
    padAction(QStringLiteral("RTFSAVE"))->trigger();
    // A Kaydet whose Save As is abandoned does not clear the change mark either.
    EXPECT_TRUE(w->LCHANGE());
}

// A save that writes nothing says so in an error box naming the file and the
// reason, and the text stays marked as changed.
TEST_F(EditorTest, AFailedSaveShowsAnErrorAndKeepsTheChange) {
    const QString errorCaption = QStringLiteral("Hata...");
    const QString failed = QStringLiteral(" dosyası kaydedilemedi...\n\n");
    // The report gets a folder of its own, so the cases can rename it, replace it or make it
    // read-only without touching other files.
    QDir(m_dir.path()).mkpath(QStringLiteral("usb"));
    const QString folder = dataPath(QStringLiteral("usb"));
    const QString report = folder + QStringLiteral("/ORNEK2004.GRD");
    ASSERT_TRUE(QFile::copy(sampleReport("ORNEK2004.GRD"), report));
    // Owner read and write permissions are set explicitly, so that the read-only case can restore
    // them exactly.
    QFile::setPermissions(report, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = readBytes(report);

    // Each case breaks the file or folder, expects this reason after the fixed failure text, and
    // mends it again before the next case starts.
    const struct {
        const char* name;
        std::function<void()> breakIt;  // makes the file unwritable
        std::function<void()> mendIt;
        const char* reason;
        bool needsNonRoot;
    } cases[] = {
        {"folder gone", [&] { QDir().rename(folder, folder + QStringLiteral("-yok")); },
         [&] { QDir().rename(folder + QStringLiteral("-yok"), folder); }, "Dosyanın klasörü bulunamadı.", false},
        {"folder in its place",
         [&] {
             // The file is moved aside so that a folder can take its name; mending removes the
             // folder first and then moves the file back.
             QFile::rename(report, report + QStringLiteral(".yedek"));
             QDir().mkdir(report);
         },
         [&] {
             QDir().rmdir(report);
             QFile::rename(report + QStringLiteral(".yedek"), report);
         },
         "Bu adda bir klasör var.", false},
        {"read-only file", [&] { QFile::setPermissions(report, QFile::ReadOwner); },
         [&] { QFile::setPermissions(report, QFile::ReadOwner | QFile::WriteOwner); },
         "Dosya salt okunur; üzerine yazılamıyor.", true},
        {"read-only folder", [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); },
         "Klasöre yazma izni yok; dosya yenisiyle değiştirilemiyor.", true},
    };
    mode->SREDITOR();
    mode->RE_DOOPENFILE(report);
    PADWIN* w = editor(1);
    ASSERT_NE(w, nullptr);
    typeText(w->ODCRICHEDIT(), QStringLiteral("X"));
    for (const auto& c : cases) {
        if (c.needsNonRoot && geteuid() == 0) continue;  // root writes read-only files
        // Boxes and status messages are cleared for each case, so the counts below refer to this
        // case only.
        prompt->boxes.clear();
        host->statusMessages.clear();
        c.breakIt();

        // "Kaydet"
        padAction(QStringLiteral("RTFSAVE"))->trigger();
        // There is exactly one error box, with the "Hata..." caption and a stop icon; its text is
        // the path, the failure text and the reason.
        ASSERT_EQ(prompt->boxes.size(), 1) << c.name;
        EXPECT_EQ(prompt->boxes[0].caption, errorCaption);
        EXPECT_EQ(prompt->boxes[0].icon, PromptBox::Icon::Stop);
        EXPECT_EQ(prompt->boxes[0].text, report + failed + QString::fromUtf8(c.reason)) << c.name;
        EXPECT_TRUE(w->LCHANGE()) << c.name;
        // Kaydet stays enabled after a failed save, so the user can try again.
        EXPECT_TRUE(padAction(QStringLiteral("RTFSAVE"))->isEnabled());
        EXPECT_TRUE(host->statusMessages.isEmpty()) << c.name;

        // Yes in the close question: the box, and the window stays open.
        prompt->answers.append(Prompt::Answer::Yes);
        w->CLOSE();
        settle();
        ASSERT_EQ(mode->editors().size(), 2) << c.name;
        // Three boxes in order: the error from Kaydet, the close question, and the error from the
        // save that Yes started.
        EXPECT_EQ(prompt->boxes.size(), 3) << c.name;  // question, then the error
        EXPECT_EQ(prompt->boxes.value(2).text, report + failed + QString::fromUtf8(c.reason)) << c.name;
        EXPECT_TRUE(w->LCHANGE());

        c.mendIt();
        // Once mended, the file still matches the original, which shows that none of the failed
        // saves wrote anything.
        EXPECT_EQ(readBytes(report), original) << c.name;
    }

    // Save As into a folder that is not there: the window keeps its name.
    prompt->boxes.clear();
    // The folder "yok" does not exist under the data directory.
    const QString nowhere = dataPath(QStringLiteral("yok/yeni.GRD"));
    prompt->files.append({nowhere, 0});
    // RTFSAVEAS returns true here even though nothing was written. The failure shows only in the
    // box, in the unchanged CFNAME and in LCHANGE.
    EXPECT_TRUE(w->RTFSAVEAS());
    ASSERT_EQ(prompt->boxes.size(), 1);
    EXPECT_EQ(prompt->boxes[0].text, nowhere + failed + QStringLiteral("Dosyanın klasörü bulunamadı."));
    EXPECT_EQ(w->CFNAME(), report);
    EXPECT_TRUE(w->LCHANGE());

    // Mended: saved, no box.
    prompt->boxes.clear();
    // After the last mend the report is writable again, so Kaydet now succeeds.
    padAction(QStringLiteral("RTFSAVE"))->trigger();
    EXPECT_TRUE(prompt->boxes.isEmpty());
    EXPECT_FALSE(w->LCHANGE());
    // The typed "X" leads the original bytes.
    EXPECT_EQ(readBytes(report), "X" + original);
}

TEST_F(EditorTest, TheSaveButtonIsGrayedAfterEveryOpeningAndEnabledByTheFirstChange) {
    const QString grd = copySample("ORNEK2004.GRD");
    const QString ard = copySample("ORNEK2004.ARD");
    host->lastReport = grd;
    mode->SREDITOR();
    QAction* save = padAction(QStringLiteral("RTFSAVE"));
    // The button shares the save action, so its enabled state follows that action.
    QToolButton* button = toolButtonOf(mode->padMenu()->toolBar(), save);
    ASSERT_NE(button, nullptr);

    // Opening the last report counts as an opening, so Save starts grayed.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    typeText(editor(0)->ODCRICHEDIT(), QStringLiteral("a"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(button->isEnabled());

    // editor(0) is still changed, yet opening the ARD file grays Save again, because every opening
    // resets it.
    mode->RE_DOOPENFILE(ard);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(editor(1)->LCHANGE());

    // A change of format counts as a change as well.
    editor(1)->ODCRICHEDIT()->selectAll();
    padAction(QString::fromUtf8("YAZıM_DÜZENLE_ORTA"))->trigger();
    EXPECT_TRUE(editor(1)->LCHANGE());
    EXPECT_TRUE(button->isEnabled());

    // A new document is an opening too.
    padAction(QStringLiteral("RE_FILENEW"))->trigger();
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(EditorTest, AReportIsSavedBackByteForByte) {
    const QString report = copySample("ORNEK2004.ARD");
    const QByteArray original = readBytes(report);
    host->lastReport = report;
    mode->SREDITOR();
    // Saving an unchanged report rewrites exactly the bytes that were read.
    editor(0)->RTFSAVE();
    EXPECT_EQ(readBytes(report), original);
    EXPECT_EQ(host->statusMessages, QStringList{kSaved});

    // A report ending in an end-of-file byte loads the same and saves without it.
    writeBytes(report, original + '\x1a');
    // Opening the file with the extra trailing byte shows the same text as the first window.
    mode->RE_NEWEDITWINDOW(report);
    EXPECT_EQ(editor(1)->ODCRICHEDIT()->toPlainText(), editor(0)->ODCRICHEDIT()->toPlainText());
}

TEST_F(EditorTest, ALongReportIsShownWhole) {
    QByteArray big;
    // Each line is 5 + 10 + 65 + 2 = 82 bytes. The loop stops at 1098 lines, 90036 bytes, since
    // 1097 lines give only 89954.
    for (int i = 0; big.size() < 90000; ++i)
        big += QByteArray("     ") + QByteArray::number(i).rightJustified(10, ' ') + QByteArray(65, '.') + "\r\n";
    const QString report = dataPath(QStringLiteral("BUYUK.GRD"));
    writeBytes(report, big);
    host->lastReport = report;
    mode->SREDITOR();
    QString expected;
    // readTextFile decodes the file the same way the editor does. More than 65536 characters shows
    // that the text is not cut at that size.
    ASSERT_TRUE(readTextFile(report, &expected));
    EXPECT_GT(expected.size(), 65536);
    EXPECT_EQ(editor(0)->ODCRICHEDIT()->toPlainText(), expected);
    // A long report stays editable.
    EXPECT_FALSE(editor(0)->ODCRICHEDIT()->isReadOnly());
}

TEST_F(EditorTest, EscapeInTheTextClosesTheWindow) {
    mode->SREDITOR();
    // SREDITOR and RE_FILENEW give two windows, and only the second one is changed.
    mode->RE_FILENEW();
    PADWIN* changed = editor(1);
    typeText(changed->ODCRICHEDIT(), QStringLiteral("x"));

    // One question per Escape press, the release asks nothing.
    prompt->answers.append(Prompt::Answer::Cancel);
    // Escape on the changed window asks once, and Cancel keeps both windows.
    pressKey(changed->ODCRICHEDIT(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(prompt->boxes.size(), 1);
    EXPECT_EQ(mode->editors().size(), 2);

    // Escape on the unchanged window closes it without a question, so the box count stays at one
    // and only "Adsız2" remains.
    pressKey(editor(0)->ODCRICHEDIT(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Adsız2")});
    EXPECT_EQ(prompt->boxes.size(), 1);
}

TEST_F(EditorTest, TheMarginDialogAlwaysOpensWithZeroAndSeven) {
    const QString report = copySample("ORNEK2004.GRD");
    host->lastReport = report;
    mode->SREDITOR();
    PADWIN* w = editor(0);
    // Margins are given in inches and applied in pixels, using the window's logical horizontal
    // DPI.
    const qreal inch = w->logicalDpiX();

    struct Seen {
        QString left, right;
        QString caption;
    };
    QList<Seen> seen;
    // Answers the next margin dialog: fills the fields, then OK or Escape.
    auto answer = [&seen](const QString& left, const QString& right, bool ok) {
        QTimer::singleShot(0, [&seen, left, right, ok] {
            auto* dialog = qobject_cast<MARGINDIALOG*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen.append({dialog->SLELM()->text(), dialog->SLERM()->text(), dialog->windowTitle()});
            dialog->SLELM()->setText(left);
            dialog->SLERM()->setText(right);
            if (ok)
                dialog->PBOK()->click();
            else
                QTest::keyClick(dialog->SLERM(), Qt::Key_Escape);
        });
    };

    // Select all so that the margins reach every paragraph.
    w->ODCRICHEDIT()->selectAll();
    answer(QStringLiteral("2"), QStringLiteral("5"), true);
    padAction(QStringLiteral("SETMARGINS"))->trigger();
    QTextBlockFormat f = w->ODCRICHEDIT()->document()->begin().blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), 2 * inch);
    EXPECT_DOUBLE_EQ(f.rightMargin(), 5 * inch);  // lines end 5 inches from the left edge
    EXPECT_DOUBLE_EQ(f.textIndent(), 0);
    EXPECT_TRUE(w->LCHANGE());

    answer(QStringLiteral("3"), QStringLiteral("9"), false);  // Escape: nothing changes
    w->SETMARGINS();
    // The last block still has the margin from the first dialog, which shows that Escape changed
    // nothing in it.
    f = w->ODCRICHEDIT()->document()->lastBlock().blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), 2 * inch);

    // "1,6" rounds to 2 inches and "8.4" to 8. The right margin is the 10-inch page less the right
    // field, so 10 − 8 = 2 inches; in the first call, 10 − 5 gave 5.
    answer(QStringLiteral("1,6"), QStringLiteral("8.4"), true);  // whole inches
    w->SETMARGINS();
    f = w->ODCRICHEDIT()->document()->begin().blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), 2 * inch);
    EXPECT_DOUBLE_EQ(f.rightMargin(), 2 * inch);

    ASSERT_EQ(seen.size(), 3);
    // Every opening showed 0 and 7, whatever had been entered before.
    for (const Seen& s : seen) {
        EXPECT_EQ(s.left, QStringLiteral("0"));
        EXPECT_EQ(s.right, QStringLiteral("7"));
        EXPECT_EQ(s.caption, QStringLiteral("Marj ayarı"));
    }
}

// Rounds to the nearest inch ("2.4" → 2, "2,5" → 3) and reads a leading number only ("4cm" → 4,
// "1e3" → 1). Blank or non-numeric text gives 0, and a huge value comes back as 1000.
TEST(MarginDialog, FieldsBecomeWholeInches) {
    const struct {
        const char* text;
        int inches;
    } cases[] = {{"0", 0}, {"7", 7},   {" 3 ", 3}, {"2.4", 2}, {"2,5", 3},           {"-1", -1},
                 {"", 0},  {"abc", 0}, {"4cm", 4}, {"1e3", 1}, {"99999999999", 1000}};
    for (const auto& c : cases) EXPECT_EQ(MARGINDIALOG::wholeInches(QLatin1String(c.text)), c.inches) << c.text;
}

TEST_F(EditorTest, AlignmentCommandsReachTheSelectedParagraphs) {
    mode->SREDITOR();
    PADWIN* w = editor(0);
    typeText(w->ODCRICHEDIT(), QStringLiteral("bir\niki\nüç"));
    QTextCursor c = w->ODCRICHEDIT()->textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::NextBlock);
    w->ODCRICHEDIT()->setTextCursor(c);  // the insertion point in "iki"

    const struct {
        const char* event;
        Qt::Alignment horizontal;
    } cases[] = {{"YAZıM_DÜZENLE_SAĞ", Qt::AlignRight},
                 {"YAZıM_DÜZENLE_ORTA", Qt::AlignHCenter},
                 {"YAZıM_DÜZENLE_SOL", Qt::AlignLeft}};
    for (const auto& k : cases) {
        QAction* a = padAction(QString::fromUtf8(k.event));
        ASSERT_NE(a, nullptr) << k.event;
        ASSERT_NE(toolButtonOf(mode->padMenu()->toolBar(), a), nullptr) << k.event;
        // The tool bar button is clicked here, not the menu item.
        toolButtonOf(mode->padMenu()->toolBar(), a)->click();
        const QTextDocument* doc = w->ODCRICHEDIT()->document();
        // AlignAbsolute is masked off, so a right alignment stored with or without that flag still
        // matches.
        EXPECT_EQ(doc->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute,
                  k.horizontal)
            << k.event;
        // The first paragraph stays left-aligned: only the paragraph holding the insertion point
        // changes.
        EXPECT_EQ(doc->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
}

TEST_F(EditorTest, TheFontDialogIsPresetAndItsChoiceGoesToTheSelection) {
    mode->SREDITOR();
    PADWIN* w = editor(0);
    typeText(w->ODCRICHEDIT(), QStringLiteral("başlık gövde"));
    QTextCursor c = w->ODCRICHEDIT()->textCursor();
    c.setPosition(0);
    c.setPosition(6, QTextCursor::KeepAnchor);  // "başlık"
    w->ODCRICHEDIT()->setTextCursor(c);

    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    // This is the fake dialog's answer: font and colour.
    dialogs->fontAnswer = EditorDialogs::FontChoice{chosen, QColor(128, 0, 0)};
    padAction(QStringLiteral("SETFONT"))->trigger();

    EXPECT_EQ(dialogs->fontDialogs, 1);
    // The dialog is preset with the text's current font, which resolves to Liberation Mono.
    EXPECT_EQ(QFontInfo(dialogs->fontAsked).family(), QStringLiteral("Liberation Mono"));
    const QTextDocument* doc = w->ODCRICHEDIT()->document();
    // The first fragment is exactly "başlık", because the new format splits the text at the end of
    // the selection.
    const QTextCharFormat head = doc->begin().begin().fragment().charFormat();
    EXPECT_EQ(doc->begin().begin().fragment().text(), QStringLiteral("başlık"));
    EXPECT_EQ(head.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(head.fontPointSize(), 14);
    EXPECT_TRUE(head.fontWeight() >= QFont::Bold);
    EXPECT_TRUE(head.fontUnderline());
    EXPECT_EQ(head.foreground().color(), QColor(128, 0, 0));
    auto rest = doc->begin().begin();
    ++rest;
    // The rest of the text gets no family property of its own.
    EXPECT_FALSE(rest.fragment().charFormat().hasProperty(QTextFormat::FontFamilies));

    dialogs->fontAnswer.reset();  // cancelled: nothing changes
    w->SETFONT();
    EXPECT_EQ(doc->begin().begin().fragment().text(), QStringLiteral("başlık"));
}

TEST_F(EditorTest, TheFontDialogListsFixedPitchFontsOnly) {
    QStringList families;
    // Runs inside the modal dialog's loop, reads every row of the family list, and then rejects
    // the dialog.
    QTimer::singleShot(0, [&families] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* fonts = dialog->findChild<QFontDialog*>();
        ASSERT_NE(fonts, nullptr);
        // The first list of the font dialog holds the families.
        auto* list = dialog->findChild<QListView*>();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->model()->rowCount(); ++i)
            families.append(list->model()->index(i, 0).data().toString());
        static_cast<QDialog*>(dialog)->reject();
    });
    QtEditorDialogs qt;
    // A rejected dialog gives no choice.
    EXPECT_FALSE(qt.chooseFont(host.get(), CREATEFONT(12, 12), Qt::black).has_value());
    ASSERT_FALSE(families.isEmpty());
    EXPECT_TRUE(families.contains(QStringLiteral("Liberation Mono")));
    // Every listed family has to be fixed pitch.
    for (const QString& f : families) EXPECT_TRUE(QFontDatabase::isFixedPitch(f)) << f.toStdString();
}

// The real dialog opens on the style of the font it is given: confirming it
// with only a new size keeps an upright text upright, a bold one bold.
TEST_F(EditorTest, TheFontDialogOpensOnTheRealStyleOfTheFont) {
    mode->SREDITOR();
    PADWIN* w = editor(0);
    QFont bold = CREATEFONT(12, 12);
    bold.setBold(true);
    QFont italic = CREATEFONT(12, 12);
    italic.setItalic(true);
    const struct {
        const char* name;
        QFont font;
    } cases[] = {{"report font", w->ODCRICHEDIT()->currentFont()}, {"bold", bold}, {"italic", italic}};
    for (const auto& c : cases) {
        QFont preset;
        // Reads the font the dialog opened on, changes only its size to 14, and accepts.
        QTimer::singleShot(0, [&preset] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* fonts = dialog->findChild<QFontDialog*>();
            ASSERT_NE(fonts, nullptr);
            preset = fonts->currentFont();
            QFont bigger = preset;
            bigger.setPointSize(14);  // the user changes only the size
            fonts->setCurrentFont(bigger);
            dialog->accept();
        });
        QtEditorDialogs qt;
        const auto choice = qt.chooseFont(w, c.font, Qt::black);
        ASSERT_TRUE(choice.has_value()) << c.name;
        // The preset matches the given font in family, slant, weight and point size.
        EXPECT_EQ(QFontInfo(preset).family(), QFontInfo(c.font).family()) << c.name;
        EXPECT_EQ(preset.italic(), c.font.italic()) << c.name;
        EXPECT_EQ(preset.weight(), c.font.weight()) << c.name;
        EXPECT_EQ(preset.pointSize(), QFontInfo(c.font).pointSize()) << c.name;
        // The choice keeps the style, and only the size becomes 14.
        EXPECT_EQ(choice->font.italic(), c.font.italic()) << c.name;
        EXPECT_EQ(choice->font.weight(), c.font.weight()) << c.name;
        EXPECT_EQ(choice->font.pointSize(), 14) << c.name;
    }

    // Only the size changed: the text keeps the face by the name it had.
    typeText(w->ODCRICHEDIT(), QStringLiteral("rapor"));
    w->ODCRICHEDIT()->selectAll();
    // This is what the dialog hands back: the resolved family name, here Liberation Mono, at 14
    // points.
    QFont shown(QFontInfo(CREATEFONT(12, 12)).family());
    shown.setPointSize(14);
    dialogs->fontAnswer = EditorDialogs::FontChoice{shown, QColor(Qt::black)};
    w->SETFONT();
    const QTextCharFormat f = w->ODCRICHEDIT()->document()->begin().begin().fragment().charFormat();
    // Because only the size changed, the text keeps the family name "Courier New" instead of the
    // resolved one.
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    EXPECT_EQ(f.fontPointSize(), 14);
    EXPECT_FALSE(f.fontItalic());
}

TEST_F(EditorTest, TextIsLaidOutForATenInchPageInAFixedPitchFont) {
    const QString report = copySample("ORNEK2004.ARD");
    host->lastReport = report;
    mode->SREDITOR();
    PADWIN* w = editor(0);
    TQRICHEDIT* edit = w->ODCRICHEDIT();
    // NWIDTH is the 10-inch page in pixels: 960 at 96 dpi.
    EXPECT_EQ(w->NWIDTH(), 10 * w->logicalDpiX());
    EXPECT_EQ(edit->lineWrapMode(), QTextEdit::FixedPixelWidth);

    // Whatever the window's width, lines wrap at 10 inches: a report line
    // never does, a long typed line does at the same place.
    const qreal width = edit->document()->textWidth();
    // Resizing the window, smaller or larger, leaves the text width at the page width.
    for (const QSize size : {QSize(300, 300), QSize(1200, 600)}) {
        w->subWindow()->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->document()->textWidth(), width);
    }
    // Equal line and block counts mean that no report line wraps.
    EXPECT_EQ(edit->document()->lineCount(), edit->document()->blockCount());

    const QFont font = edit->document()->defaultFont();
    // 12 pixels × 72 / 96 = 9 points.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.0);  // 12 logical units on a 96 dpi screen
    const QFontMetricsF m(font);
    for (const QString& s : {QStringLiteral("Ç"), QStringLiteral("ı"), QStringLiteral("Ğ"), QStringLiteral("."),
                             QStringLiteral("W"), QStringLiteral(" ")})
        EXPECT_DOUBLE_EQ(m.horizontalAdvance(s), m.horizontalAdvance(QStringLiteral("0"))) << s.toStdString();
}

TEST_F(EditorTest, TheRulerStripIsDrawnAsSpecifiedInPixels) {
    mode->SREDITOR();
    PADWIN* w = editor(0);
    // The window is made wider than the page, so the strip beyond the page edge can be sampled.
    w->subWindow()->resize(1200, 500);
    QCoreApplication::processEvents();
    // Only the ruler strip at the top of the window, kRulerHeight pixels tall, is grabbed.
    const QImage ruler = w->grab(QRect(0, 0, w->width(), PADWIN::kRulerHeight)).toImage();
    const int page = w->NWIDTH();
    const int width = w->width();
    // At least 40 pixels must lie past the page, so the samples at page + 20 fall inside the
    // window.
    ASSERT_GT(width, page + 40);
    auto at = [&](int x, int y) { return QColor(ruler.pixel(x, y)); };

    EXPECT_EQ(at(1, 10), QColor(127, 127, 127));  // frame, left edge
    EXPECT_EQ(at(30, 3), QColor(127, 127, 127));  // frame, top edge
    EXPECT_EQ(at(30, 4), QColor(Qt::black));      // the page line
    EXPECT_EQ(at(page - 1, 4), QColor(Qt::black));
    EXPECT_EQ(at(60, 12), QColor(Qt::white));             // inside the page
    EXPECT_EQ(at(page + 1, 12), QColor(127, 127, 127));   // page edge
    EXPECT_EQ(at(page + 20, 12), QColor(191, 191, 191));  // beyond the page
    EXPECT_EQ(at(page + 20, 4), QColor(Qt::white));
    EXPECT_EQ(at(30, 24), QColor(Qt::white));  // bottom line

    // Numbers every 96 pixels (inches) with a mark half way: ink begins
    // right of x = 96·k and at x = 96·k − 48.
    for (int k = 1; 96 * k + 8 < page; ++k) {
        bool numberInk = false, markInk = false;
        for (int y = 5; y < 22; ++y) {
            for (int x = 96 * k; x < 96 * k + 8; ++x)
                if (at(x, y).lightness() < 100) numberInk = true;
            for (int x = 96 * k - 48; x < 96 * k - 44; ++x)
                if (at(x, y).lightness() < 100) markInk = true;
            // The column 3 pixels left of each number must have no ink below the page line, which
            // shows the number is drawn to the right of x = 96·k.
            if (at(96 * k - 3, y).lightness() < 100 && y > 6) ADD_FAILURE() << "ink left of number " << k;
        }
        EXPECT_TRUE(numberInk) << k;
        EXPECT_TRUE(markInk) << k;
    }
}

}  // namespace brodex::editor::test
