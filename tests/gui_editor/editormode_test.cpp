// Editor mode of the shell: entering and leaving it, the list of editor
// windows, opening, new documents and drops.

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "editor/editortexts.h"
#include "support.h"

namespace brodex::editor::test {

namespace {

const QString kWarning = QStringLiteral("Uyarı...");
const QString kTooMany = QStringLiteral("Dinamik hafızayı zorluyorsunuz...");

void dropOn(QWidget* target, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths) urls.append(QUrl::fromLocalFile(p));
    mime.setUrls(urls);
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

}  // namespace

TEST_F(EditorTest, EnteringOpensTheReportWrittenLastInTheFixedPitchFont) {
    const QString report = copySample("ORNEK2004.GRD");
    host->lastReport = report;
    mode->SREDITOR();

    ASSERT_EQ(mode->editors().size(), 1);
    PADWIN* w = editor(0);
    EXPECT_EQ(w->CFNAME(), report);
    EXPECT_EQ(w->windowTitle(), report);
    EXPECT_TRUE(w->ODCRICHEDIT()->toPlainText().contains(QStringLiteral("ORNEK2004.GVD DOSAYASI TÜM")));
    EXPECT_FALSE(w->LCHANGE());

    // The editor's menu and tool bar replace the main ones; "&Kaydet" is grayed.
    EXPECT_TRUE(mode->isEditorMode());
    EXPECT_EQ(host->menuBar(), mode->padMenu());
    ASSERT_NE(padAction(QStringLiteral("RTFSAVE")), nullptr);
    EXPECT_FALSE(padAction(QStringLiteral("RTFSAVE"))->isEnabled());

    const QFontInfo font(w->ODCRICHEDIT()->document()->defaultFont());
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Mono"));
}

TEST_F(EditorTest, WithoutAReportEnteringOpensAdsiz1) {
    const QString deleted = copySample("ORNEK2004.GRD");
    QFile::remove(deleted);
    for (const QString& last : {QString(), deleted}) {
        host->lastReport = last;
        mode->SREDITOR();
        ASSERT_EQ(captions(), QStringList{QStringLiteral("Adsız1")}) << last.toStdString();
        EXPECT_TRUE(editor(0)->ODCRICHEDIT()->toPlainText().isEmpty());
        mode->closeAllWindows();
        settle();
        EXPECT_FALSE(mode->isEditorMode());
    }
    EXPECT_TRUE(prompt->boxes.isEmpty());
}

TEST_F(EditorTest, NewDocumentsAreNumberedAndTheNumberingRestartsAfterLeaving) {
    mode->SREDITOR();
    padAction(QStringLiteral("RE_FILENEW"))->trigger();
    padAction(QStringLiteral("RE_FILENEW"))->trigger();
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), QStringLiteral("Adsız2"), QStringLiteral("Adsız3")}));

    padAction(QStringLiteral("CLOSEALL"))->trigger();
    settle();
    EXPECT_FALSE(mode->isEditorMode());
    EXPECT_TRUE(host->mainMenuShown());
    EXPECT_EQ(mode->untitledCounter(), 0);

    host->mainEditorAction()->trigger();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Adsız1")});
}

TEST_F(EditorTest, AnEleventhWindowIsRefusedByNewOpenAndDrop) {
    const QString report = copySample("ORNEK2004.GRD");
    mode->SREDITOR();
    for (int i = 0; i < 9; ++i) mode->RE_FILENEW();
    ASSERT_EQ(mode->editors().size(), 10);

    mode->RE_FILENEW();
    EXPECT_EQ(boxCount(kWarning, kTooMany), 1);
    EXPECT_EQ(mode->untitledCounter(), 11);  // the number is used up all the same

    prompt->files.append({report, 0});
    EXPECT_TRUE(mode->RE_FILEOPEN());
    EXPECT_EQ(boxCount(kWarning, kTooMany), 2);

    dropOn(host.get(), {report});
    EXPECT_EQ(boxCount(kWarning, kTooMany), 3);

    EXPECT_EQ(mode->editors().size(), 10);
    EXPECT_EQ(prompt->boxes.last().icon, PromptBox::Icon::Information);
}

TEST_F(EditorTest, TheOpenDialogFollowsTheOpenFileKind) {
    const struct {
        const char* kind;
        int filter;
        const char* pattern;
    } cases[] = {{".GVD", 0, "*.GRD"}, {".AVD", 1, "*.ARD"}, {"", 2, "*.TXT"}};
    mode->SREDITOR();
    for (const auto& c : cases) {
        host->fileKind = QLatin1String(c.kind);
        prompt->dialogs.clear();
        const int restores = host->folderRestores;
        EXPECT_TRUE(mode->RE_FILEOPEN());  // cancelled
        ASSERT_EQ(prompt->dialogs.size(), 1);
        const FileDialogRequest& r = prompt->dialogs.first();
        EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
        EXPECT_EQ(r.caption, QStringLiteral("Aç..."));
        EXPECT_EQ(r.folder, host->data);
        EXPECT_EQ(
            r.filters,
            (QStringList{QStringLiteral("Genel Rapor Dosyası(*.GRD)"), QStringLiteral("Analiz Rapor Dosyası(*.ARD)"),
                         QStringLiteral("Teks Dosyası(*.TXT)"), QStringLiteral("RTF Dosyası(*.RTF)")}));
        EXPECT_EQ(r.selectedFilter, c.filter) << c.kind;
        EXPECT_EQ(r.fileName, QLatin1String(c.pattern));
        EXPECT_EQ(host->folderRestores, restores + 1);
    }
    EXPECT_EQ(mode->editors().size(), 1);
}

TEST_F(EditorTest, OpeningRefusesTextFilesAndFilesAlreadyOpen) {
    const QString text = dataPath(QStringLiteral("notlar.TXT"));
    writeBytes(text, "bir not\r\n");
    const QString report = copySample("ORNEK2004.ARD");
    mode->SREDITOR();

    prompt->files.append({text, 2});
    EXPECT_TRUE(mode->RE_FILEOPEN());
    ASSERT_EQ(prompt->boxes.size(), 1);
    EXPECT_EQ(prompt->boxes[0].caption, QStringLiteral("Hata..."));
    EXPECT_EQ(prompt->boxes[0].text, text + QStringLiteral(" bir Brodex 2.0 rapor dosyası değil..."));
    EXPECT_EQ(prompt->boxes[0].icon, PromptBox::Icon::Stop);

    prompt->files.append({report, 1});
    EXPECT_TRUE(mode->RE_FILEOPEN());
    prompt->files.append({report, 1});
    EXPECT_FALSE(mode->RE_FILEOPEN());
    EXPECT_EQ(boxCount(kWarning, QStringLiteral("Bu dosya şu anda açık...")), 1);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), report}));
}

// A formatted report saved as RTF opens again, through "Aç..." and by a drop.
TEST_F(EditorTest, SavedRtfDocumentsOpenAgainThroughTheOpenDialogAndDrops) {
    mode->SREDITOR();
    typeText(editor(0)->ODCRICHEDIT(), QStringLiteral("Dünkü kuluçka raporu"));
    editor(0)->ODCRICHEDIT()->selectAll();
    padAction(QString::fromUtf8("YAZıM_DÜZENLE_ORTA"))->trigger();
    const QString saved = dataPath(QStringLiteral("dun.RTF"));
    prompt->files.append({dataPath(QStringLiteral("dun")), 3});
    padAction(QStringLiteral("RTFSAVE"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(saved));
    editor(0)->CLOSE();
    settle();

    host->fileKind = QStringLiteral(".GVD");
    mode->SREDITOR();
    prompt->files.append({saved, 3});
    EXPECT_TRUE(mode->RE_FILEOPEN());
    EXPECT_EQ(prompt->dialogs.last().selectedFilter, 0);  // still the filter of the open file kind
    ASSERT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), saved}));
    const QTextDocument* doc = editor(1)->ODCRICHEDIT()->document();
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("Dünkü kuluçka raporu"));
    EXPECT_EQ(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(editor(1)->LCHANGE());
    EXPECT_TRUE(prompt->boxes.isEmpty());

    // Dropped, with the extension in small letters.
    const QString lower = dataPath(QStringLiteral("kopya.rtf"));
    ASSERT_TRUE(QFile::copy(saved, lower));
    dropOn(host.get(), {lower});
    EXPECT_EQ(captions().value(2), lower);
    EXPECT_TRUE(prompt->boxes.isEmpty());
}

TEST_F(EditorTest, ADamagedRtfDocumentIsReportedClearly) {
    const QString openError = QStringLiteral("Dosya Açma Hatası");
    const QString notRtf = dataPath(QStringLiteral("bozuk.RTF"));
    writeBytes(notRtf, "PK\x03\x04 bu bir RTF belgesi değil");
    const QString cut = dataPath(QStringLiteral("yarim.RTF"));
    writeBytes(cut, "{\\rtf1\\ansi\\ansicpg1254 {\\fonttbl{\\f0 Arial;}}\\f0 Kulu\\'e7ka\\par Rapor");
    mode->SREDITOR();

    mode->RE_DOOPENFILE(notRtf);
    EXPECT_EQ(boxCount(openError,
                       notRtf + QStringLiteral(" dosyası açılamıyor...\n\nDosya RTF biçiminde değil ya da bozuk.")),
              1);
    EXPECT_EQ(prompt->boxes.last().icon, PromptBox::Icon::Stop);
    EXPECT_EQ(mode->editors().size(), 1);

    // Cut short: what could be read is shown, with a warning.
    mode->RE_DOOPENFILE(cut);
    ASSERT_EQ(prompt->boxes.size(), 2);
    EXPECT_EQ(prompt->boxes[1].caption, kWarning);
    EXPECT_EQ(prompt->boxes[1].text,
              cut + QStringLiteral(" dosyası yarıda kesilmiş; okunabilen kısmı gösteriliyor..."));
    EXPECT_EQ(prompt->boxes[1].icon, PromptBox::Icon::Warning);
    ASSERT_EQ(captions().value(1), cut);
    EXPECT_EQ(editor(1)->ODCRICHEDIT()->toPlainText(), QStringLiteral("Kuluçka\nRapor"));
    EXPECT_FALSE(editor(1)->LCHANGE());
}

TEST_F(EditorTest, AnEmptyOrUnreadableReportLeavesNoWindow) {
    const QString empty = dataPath(QStringLiteral("bos.GRD"));
    writeBytes(empty, {});
    const QString unreadable = dataPath(QStringLiteral("kilitli.ARD"));
    writeBytes(unreadable, "x");
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    const bool canReadAnyway = QFile(unreadable).open(QIODevice::ReadOnly);  // running as root

    // The report written last is empty: the window goes and so does editor mode.
    host->lastReport = empty;
    mode->SREDITOR();
    EXPECT_EQ(boxCount(QStringLiteral("Dosya Açma Hatası"), empty + QStringLiteral(" dosyası açılamıyor...")), 1);
    EXPECT_TRUE(mode->editors().isEmpty());
    EXPECT_TRUE(host->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(mode->isEditorMode());
    settle();
    EXPECT_TRUE(host->mainMenuShown());

    host->lastReport.clear();
    mode->SREDITOR();
    if (!canReadAnyway) {
        mode->RE_DOOPENFILE(unreadable);
        EXPECT_EQ(boxCount(QStringLiteral("Dosya Açma Hatası"), unreadable + QStringLiteral(" dosyası açılamıyor...")),
                  1);
    }
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Adsız1")});
    EXPECT_TRUE(mode->isEditorMode());
}

TEST_F(EditorTest, ClosingTheMiddleWindowKeepsTheOthersAndClosingTheLastLeavesEditorMode) {
    const QString grd = copySample("ORNEK2004.GRD");
    const QString ard = copySample("ORNEK2004.ARD");
    mode->SREDITOR();
    mode->RE_DOOPENFILE(grd);
    mode->RE_DOOPENFILE(ard);
    ASSERT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), grd, ard}));

    editor(1)->CLOSE();
    settle();
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), ard}));
    EXPECT_EQ(host->mdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(mode->isEditorMode());

    editor(1)->CLOSE();
    settle();
    EXPECT_EQ(host->mainMenuRestores, 0);
    padAction(QStringLiteral("CLOSE"))->trigger();  // the last one, by the menu
    settle();
    EXPECT_TRUE(mode->editors().isEmpty());
    EXPECT_FALSE(mode->isEditorMode());
    EXPECT_EQ(host->mainMenuRestores, 1);
    EXPECT_TRUE(host->mainMenuShown());
    EXPECT_EQ(host->startupChecksSynced, 1);
    EXPECT_TRUE(host->userItemsEnabled);  // log-on flag on
}

TEST_F(EditorTest, LeavingEditorModeGraysTheUserItemsWhenTheLogonFlagIsOff) {
    host->logon = false;
    mode->SREDITOR();
    editor(0)->CLOSE();
    settle();
    EXPECT_FALSE(host->userItemsEnabled);
    EXPECT_EQ(host->startupChecksSynced, 1);
}

TEST_F(EditorTest, DropsOpenReportsFromTheFirstEntryOnAlsoUnderTheMainMenu) {
    const QString grd = copySample("ORNEK2004.GRD");
    const QString text = dataPath(QStringLiteral("notlar.TXT"));
    writeBytes(text, "not\r\n");

    dropOn(host.get(), {grd});  // before editor mode: not taken
    EXPECT_TRUE(mode->editors().isEmpty());
    EXPECT_FALSE(mode->acceptsDrops());

    mode->SREDITOR();
    editor(0)->CLOSE();
    settle();
    ASSERT_FALSE(mode->isEditorMode());

    dropOn(host.get(), {grd, text, dataPath(QStringLiteral("yok.GRD"))});
    EXPECT_EQ(captions(), QStringList{grd});
    EXPECT_TRUE(host->mainMenuShown());  // the window opens under the main menu
    ASSERT_EQ(prompt->boxes.size(), 1);
    EXPECT_EQ(prompt->boxes[0].text, text + QStringLiteral(" bir Brodex 2.0 rapor dosyası değil..."));

    // A file dragged onto the text of an editor window opens the same way;
    // dropped files are not checked against the open ones.
    dropOn(editor(0)->ODCRICHEDIT()->viewport(), {grd});
    EXPECT_EQ(captions(), (QStringList{grd, grd}));
}

TEST_F(EditorTest, CloseAllLeavesEditorModeEvenWhenAWindowStaysOpen) {
    mode->SREDITOR();
    mode->RE_FILENEW();
    typeText(editor(1)->ODCRICHEDIT(), QStringLiteral("değişti"));
    ASSERT_TRUE(editor(1)->LCHANGE());

    prompt->answers.append(Prompt::Answer::Cancel);
    editor(0)->CLOSEALL();
    settle();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Adsız2")});
    EXPECT_TRUE(editor(0)->LCHANGE());
    EXPECT_FALSE(mode->isEditorMode());
    EXPECT_TRUE(host->mainMenuShown());

    // The window left behind still asks before it closes; then nothing more
    // happens to the main menu.
    prompt->answers.append(Prompt::Answer::No);
    editor(0)->CLOSE();
    settle();
    EXPECT_TRUE(mode->editors().isEmpty());
    EXPECT_EQ(host->mainMenuRestores, 1);
}

TEST_F(EditorTest, ClosingForExitAsksEveryChangedWindow) {
    mode->SREDITOR();
    mode->RE_FILENEW();
    typeText(editor(0)->ODCRICHEDIT(), QStringLiteral("a"));
    typeText(editor(1)->ODCRICHEDIT(), QStringLiteral("b"));

    prompt->answers = {Prompt::Answer::No, Prompt::Answer::Cancel};
    EXPECT_FALSE(mode->closeEditorsForExit());
    settle();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Adsız2")});

    prompt->answers = {Prompt::Answer::No};
    EXPECT_TRUE(mode->closeEditorsForExit());
}

}  // namespace brodex::editor::test
