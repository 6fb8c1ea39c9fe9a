// The data windows: opening, appending, deleting, change tracking, closing.

#include <QHeaderView>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "entry/datadialog.h"
#include "entry/rke_com_win.h"
#include "entry/rke_win_menu.h"
#include "entrytestbase.h"

namespace brodex::testing {
namespace {

using Answer = Prompt::Answer;

// Three records out of hatch-date order, 15 March, 1 January and 20 June, so sorting shows; the
// number is the eggs set, as EGGSET reading 4800 for the January record confirms.
RecordArray threeHatches() {
    return rowsOf(
        QStringLiteral(".GVD"),
        {{"GÜNEŞ PİLİÇ", "20240315", 9600}, {"AKÇAKOCA TAVUK", "20240101", 4800}, {"ÖZYURT ET", "20240620", 14400}});
}

// Opening sorts by hatch date, so the January farm is row 0 and current; the window is registered
// as the open data window and shares the shell's server pointer.
TEST_F(EntryTest, OpensOverADeepCopyInHatchDateOrder) {
    ASSERT_NE(open(QStringLiteral(".GVD"), threeHatches()), nullptr);
    EXPECT_EQ(window->objectName(), "RKE_COM_WIN");
    EXPECT_EQ(window->windowTitle(), "Genel Kuluçka Sonuçları");
    EXPECT_EQ(DATAWINDOW::openWindow(), window);
    EXPECT_EQ(shell->server, window->server());
    EXPECT_EQ(farms(), (QStringList{"AKÇAKOCA TAVUK", "GÜNEŞ PİLİÇ", "ÖZYURT ET"}));
    EXPECT_EQ(cell(0, "HDATE"), "01/01/2024");
    EXPECT_EQ(cell(0, "EGGSET"), "4800");
    EXPECT_EQ(currentRow(), 0);
    // The window fills the client area without being maximised, and its menus are the shell's now.
    EXPECT_EQ(window->geometry(), QRect(QPoint(0, 0), shell->area->viewport()->size()));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(shell->menuTitles(), (QStringList{"&Pencere", "&Yazım", "&Görünüş", "&Yardım"}));
    EXPECT_EQ(shell->modeToolBar, window->winMenu()->toolBar());
    // The window's copy is its own: writing it leaves the shell's array alone.
    window->model()->setData(window->model()->index(0, column("FARM")), QStringLiteral("DEĞİŞTİ"));
    EXPECT_EQ(shell->records.text(1, 0), "AKÇAKOCA TAVUK");

    // A second data-entry command brings the same window forward.
    EXPECT_EQ(STARTRKE_WINDOW(*shell), window);
    EXPECT_EQ(shell->area->subWindowList().size(), 1);
}

// Widths are counted in average character widths: the first column is 24 × averageCharWidth
// pixels, e.g. 168 with a 7-pixel width.
TEST_F(EntryTest, TableColumnsCaptionsAndWidths) {
    open(QStringLiteral(".GVD"), threeHatches());
    const QStringList captions{"İşletme/Çiftlik Adı:",  "Sürü No:",           "Hibrid Kodu:",
                               "Öngelişim Birimi:",     "Çıkış Birimi:",      "K. Koyma Tarihi:",
                               "Çıkış Tarihi:",         "Dizilen Yumurta:",   "Dölsüz:",
                               "Kabukta Ölü:",          "Tepside Ölü:",       "Çıkan Civciv:",
                               "İkinci Kalite Civciv:", "Satılabilir Civciv:"};
    const int widths[] = {24, 17, 19, 17, 19, 19, 16, 16, 16, 18, 18, 17, 19, 21};
    QAbstractItemModel* m = window->model();
    ASSERT_EQ(m->columnCount(), 14);
    const int charWidth = window->browser()->fontMetrics().averageCharWidth();
    for (int c = 0; c < 14; ++c) {
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_EQ(window->browser()->columnWidth(c), widths[c] * charWidth) << c;
    }
    BDX_BROWSER* b = window->browser();
    // Rows have a fixed height; the buffer properties read through the property system, and
    // BUFFERMAXIMUM written through it is seen by its accessor.
    EXPECT_EQ(b->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(b->property("BUFFERGRANULARITY").toInt(), 128);
    EXPECT_EQ(b->property("BUFFERMAXIMUM").toInt(), 1024);
    EXPECT_TRUE(b->setProperty("BUFFERMAXIMUM", 2048));
    EXPECT_EQ(b->BUFFERMAXIMUM(), 2048);
    // Grid lines use the palette's disabled text colour.
    EXPECT_EQ(b->gridColour(), b->palette().color(QPalette::Disabled, QPalette::Text));
}

TEST_F(EntryTest, EmptyFileDeleteSaysNoRecordsAndAppendMakesTheFirst) {
    open(QStringLiteral(".GVD"), rowsOf(QStringLiteral(".GVD"), {}));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rows(), 0);

    // Alt+S on an empty file only informs: one Ok box, and nothing is marked unsaved.
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].caption, "Mesaj");
    EXPECT_EQ(prompt.boxes[0].text, "Kayıt yok...");
    EXPECT_EQ(prompt.boxes[0].icon, PromptBox::Icon::Information);
    EXPECT_EQ(prompt.boxes[0].buttons, PromptBox::Buttons::Ok);
    EXPECT_FALSE(shell->unsaved);

    // Alt+E makes record 1 with the cursor on its first column, empty text and date and a 0
    // number; it asks nothing and sets the unsaved flag.
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(window->server()->LASTREC(), 1u);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(window->browser()->currentIndex().column(), 0);
    EXPECT_EQ(cell(0, "FARM"), "");
    EXPECT_EQ(cell(0, "HDATE"), "");
    EXPECT_EQ(cell(0, "EGGSET"), "0");
    EXPECT_TRUE(shell->unsaved);
    EXPECT_EQ(prompt.boxes.size(), 1);
}

// An empty hatch date sorts before any date, so the appended record goes to row 0 and the server's
// position follows it.
TEST_F(EntryTest, AppendedRecordWithEmptyHatchDateSortsFirst) {
    open(QStringLiteral(".GVD"), threeHatches());
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_TRUE(window->APPEND());
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(window->server()->position(), 0u);
    EXPECT_EQ(farms(), (QStringList{"", "AKÇAKOCA TAVUK", "GÜNEŞ PİLİÇ", "ÖZYURT ET"}));
    // Giving it a hatch date moves it to its place, and the cursor goes with it.
    window->model()->setData(window->model()->index(0, column("FARM")), QStringLiteral("YENİ"));
    window->model()->setData(window->model()->index(0, column("HDATE")), QStringLiteral("01/05/2024"));
    EXPECT_EQ(farms(), (QStringList{"AKÇAKOCA TAVUK", "GÜNEŞ PİLİÇ", "YENİ", "ÖZYURT ET"}));
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(window->server()->position(), 2u);
}

TEST_F(EntryTest, DeletingAsksAndPacks) {
    open(QStringLiteral(".GVD"), threeHatches());
    // No: nothing changes.
    prompt.answers = {Answer::No};
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].caption, "Kayıt Silme");
    EXPECT_EQ(prompt.boxes[0].text, "Seçili kayıt siliniyor!");
    EXPECT_EQ(prompt.boxes[0].icon, PromptBox::Icon::Question);
    EXPECT_EQ(prompt.boxes[0].buttons, PromptBox::Buttons::YesNo);
    EXPECT_EQ(prompt.boxes[0].owner, window);
    EXPECT_EQ(prompt.boxes[0].defaultButton, PromptBox::DefaultButton::No);
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(shell->unsaved);

    // Yes on the middle record: removed at once, the next one is current.
    press(Qt::Key_Down);
    prompt.answers = {Answer::Yes};
    window->RDELETE();
    EXPECT_EQ(farms(), (QStringList{"AKÇAKOCA TAVUK", "ÖZYURT ET"}));
    EXPECT_EQ(window->server()->LASTREC(), 2u);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_TRUE(shell->unsaved);

    // At the end: the last record becomes current.
    prompt.answers = {Answer::Yes};
    window->RDELETE();
    EXPECT_EQ(farms(), (QStringList{"AKÇAKOCA TAVUK"}));
    EXPECT_EQ(currentRow(), 0);
    EXPECT_FALSE(window->server()->atEof());

    // The only record: an empty table.
    prompt.answers = {Answer::Yes};
    window->RDELETE();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(window->server()->LASTREC(), 0u);
    // With no records left, delete shows the same no-records message as an empty file.
    window->RDELETE();
    EXPECT_EQ(prompt.boxes.last().text, "Kayıt yok...");

    // CLOSE hands the empty array back to the shell.
    window->CLOSE();
    EXPECT_EQ(shell->records.rowCount(), 0u);
}

// Keyboard moves, the skip and go methods and opening and committing an editor without typing all
// leave the unsaved flag clear; SKIPNEXT on the last row stays there and the server is not at EOF.
TEST_F(EntryTest, MovingLeavesTheFlagClearAndEveryChangeSetsIt) {
    open(QStringLiteral(".GVD"), threeHatches());
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), 2);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), 0);
    window->SKIPNEXT();
    EXPECT_EQ(currentRow(), 1);
    window->SKIPPREVIOUS();
    window->SKIPPREVIOUS();
    EXPECT_EQ(currentRow(), 0);
    window->GOBOTTOM();
    window->SKIPNEXT();
    EXPECT_EQ(currentRow(), 2);
    EXPECT_FALSE(window->server()->atEof());
    // Opening and leaving a cell without typing writes nothing.
    window->browser()->edit(window->browser()->currentIndex());
    window->browser()->commitPendingEdit();
    EXPECT_FALSE(shell->unsaved);

    struct Case {
        const char* what;
        std::function<void(DATAWINDOW*)> change;
    };
    const Case cases[] = {
        {"append", [](DATAWINDOW* w) { w->APPEND(); }},
        {"field", [](DATAWINDOW* w) { w->model()->setData(w->model()->index(0, 1), QStringLiteral("7")); }},
        {"delete", [](DATAWINDOW* w) { w->server()->DELETE(); }},
        {"pack", [](DATAWINDOW* w) { w->server()->PACK(); }},
    };
    // The flag is cleared before each case so every kind of change is shown to set it by itself.
    for (const Case& c : cases) {
        shell->unsaved = false;
        c.change(window);
        EXPECT_TRUE(shell->unsaved) << c.what;
    }
}

// Typing on row 0 starts an editor on the current cell, FARM; Return writes it and sets the
// unsaved flag.
TEST_F(EntryTest, TypedCellsAreWrittenAndClosingHandsThemBack) {
    open(QStringLiteral(".GVD"), threeHatches());
    // The first record, typed over in the table.
    typeText(QStringLiteral("ŞAHİN ÇİFTLİĞİ"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FARM"), "ŞAHİN ÇİFTLİĞİ");
    EXPECT_TRUE(shell->unsaved);
    window->browser()->setCurrentIndex(window->model()->index(0, column("EGGSET")));
    typeText(QStringLiteral("12000"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, "EGGSET"), "12000");

    // Refused text: the editor stays open until Escape, the value stays, the status bar says why.
    struct Refused {
        const char* field;
        const char* text;
        const char* stored;
        const char* why;
    };
    const QString form = QStringLiteral("Tarih gg/aa/yyyy biçiminde yazılır (örnek: 15/03/2004)");
    // Each refused text keeps the editor open with the reason in the status bar; Escape then drops
    // it and the stored value stays, e.g. HDATE stays 01/01/2024 after 31/02/2024.
    for (const Refused& r :
         {Refused{"EGGSET", "-", "12000", "Bu alana en çok 8 haneli bir tam sayı yazılır"},
          Refused{"HDATE", "31/02/2024", "01/01/2024", "31/02/2024: takvimde böyle bir gün yok"},
          Refused{"HDATE", "12/13/2024", "01/01/2024", "12/13/2024: takvimde böyle bir gün yok"},
          Refused{"SETDATE", "1/2/24", "", "Tarih gg/aa/yyyy biçiminde yazılır (örnek: 15/03/2004)"}}) {
        shell->statusBar()->clearMessage();
        window->browser()->setCurrentIndex(window->model()->index(0, column(r.field)));
        typeText(QString::fromLatin1(r.text));
        press(Qt::Key_Return);
        EXPECT_NE(window->browser()->activeEditor(), nullptr) << r.field;
        EXPECT_EQ(shell->statusBar()->currentMessage(), QString::fromUtf8(r.why)) << r.text;
        press(Qt::Key_Escape);
        EXPECT_EQ(window->browser()->activeEditor(), nullptr) << r.field;
        EXPECT_EQ(cell(0, r.field), QString::fromLatin1(r.stored)) << r.field;
    }
    // A key the date does not take (digits without "/") is not taken, and the status bar gives the form.
    shell->statusBar()->clearMessage();
    window->browser()->setCurrentIndex(window->model()->index(0, column("SETDATE")));
    // Of eight digits only "31" is taken: the third, where a "/" must come, is refused.
    typeText(QStringLiteral("31022004"));
    ASSERT_NE(window->browser()->activeEditor(), nullptr);
    EXPECT_EQ(window->browser()->activeEditor()->text(), "31");
    EXPECT_EQ(shell->statusBar()->currentMessage(), form);
    press(Qt::Key_Escape);
    // Refused text left by moving away is dropped with a word, never silently.
    window->browser()->setCurrentIndex(window->model()->index(0, column("HDATE")));
    typeText(QStringLiteral("30/02/2024"));
    shell->statusBar()->clearMessage();
    window->browser()->setCurrentIndex(window->model()->index(0, column("EGGSET")));
    EXPECT_EQ(window->browser()->activeEditor(), nullptr);
    EXPECT_EQ(cell(0, "HDATE"), "01/01/2024");
    EXPECT_EQ(shell->statusBar()->currentMessage(),
              "30/02/2024: takvimde böyle bir gün yok — yazılan alınmadı, kayıttaki değer duruyor");
    // A number wider than its field cannot be typed, nor can letters.
    window->browser()->setCurrentIndex(window->model()->index(0, column("FLOCK")));
    // FLOCK takes at most 8 digits: from 123456789 the 9 is dropped, giving 12345678; from "4x2"
    // the letter is dropped, giving 42.
    typeText(QStringLiteral("123456789"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FLOCK"), "12345678");
    window->browser()->setCurrentIndex(window->model()->index(0, column("FLOCK")));
    typeText(QStringLiteral("4x2"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FLOCK"), "42");

    // A date typed in the table; an empty date clears it.
    window->browser()->setCurrentIndex(window->model()->index(0, column("SETDATE")));
    // Day and month typed with one digit are stored padded: 9/12/2023 reads back as 09/12/2023.
    typeText(QStringLiteral("9/12/2023"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, "SETDATE"), "09/12/2023");

    // A cell left open when the window closes is written too.
    window->browser()->setCurrentIndex(window->model()->index(0, column("HYBCODE")));
    typeText(QStringLiteral("ROSS 308"));

    // The tool bar's first button closes the window and brings the shell's menus back.
    auto* closeButton = qobject_cast<QToolButton*>(
        window->winMenu()->toolBar()->widgetForAction(window->winMenu()->toolBar()->actions().first()));
    ASSERT_NE(closeButton, nullptr);
    const int enadisable = shell->enadisableCalls;
    // Deferred deletions are run so the window is gone before the checks: the shell's menu and
    // tool bar return with one enable/disable call, the server pointer is cleared, the unsaved
    // flag stays set and nothing is asked.
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DATAWINDOW::openWindow(), nullptr);
    EXPECT_TRUE(shell->area->subWindowList().isEmpty());
    EXPECT_EQ(shell->menuTitles(), QStringList{"&Dosya"});
    EXPECT_TRUE(shell->mainToolBar->isVisible());
    EXPECT_EQ(shell->enadisableCalls, enadisable + 1);
    EXPECT_EQ(shell->server, nullptr);
    EXPECT_TRUE(shell->unsaved);
    EXPECT_TRUE(prompt.boxes.isEmpty());

    // The edits are the shell's records now, in the window's row sequence.
    ASSERT_EQ(shell->records.rowCount(), 3u);
    const RecordLayout& l = shell->records.layout();
    EXPECT_EQ(shell->records.text(1, l.fieldIndex("FARM")), "ŞAHİN ÇİFTLİĞİ");
    EXPECT_EQ(shell->records.number(1, l.fieldIndex("EGGSET")), 12000);
    EXPECT_EQ(shell->records.number(1, l.fieldIndex("FLOCK")), 42);
    EXPECT_EQ(shell->records.date(1, l.fieldIndex("SETDATE")), QDate(2023, 12, 9));
    EXPECT_EQ(shell->records.text(1, l.fieldIndex("HYBCODE")), "ROSS 308");
    EXPECT_EQ(shell->records.text(0, l.fieldIndex("FARM")), "GÜNEŞ PİLİÇ");
}

// Moving only: the shell's records must equal the original byte for byte over rowCount ×
// recordLength bytes, e.g. three records of one record length each.
TEST_F(EntryTest, ClosingWithoutChangesHandsBackTheSameRecords) {
    const RecordArray before = threeHatches();
    open(QStringLiteral(".GVD"), threeHatches());
    press(Qt::Key_End, Qt::ControlModifier);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shell->unsaved);
    ASSERT_EQ(shell->records.rowCount(), before.rowCount());
    EXPECT_EQ(0, std::memcmp(shell->records.data(), before.data(),
                             size_t(before.rowCount()) * size_t(before.layout().recordLength())));
}

// With an editor left open, syncOpenDataWindow commits it and hands the records to the shell,
// marking them unsaved, while the window stays open and can still append.
TEST_F(EntryTest, QuitSequenceGetsTheRecordsOfTheOpenWindow) {
    open(QStringLiteral(".GVD"), threeHatches());
    typeText(QStringLiteral("KAPANMADAN"));
    EXPECT_NE(window->browser()->activeEditor(), nullptr);
    EXPECT_TRUE(syncOpenDataWindow());
    EXPECT_EQ(shell->records.text(1, 0), "KAPANMADAN");
    EXPECT_TRUE(shell->unsaved);
    // The window stays open and usable.
    EXPECT_EQ(DATAWINDOW::openWindow(), window);
    EXPECT_TRUE(window->APPEND());
    EXPECT_EQ(rows(), 4);
}

// Setup fails: no window or subwindow, the shell's one record not replaced, no server, nothing
// unsaved, no message and the shell's own menu still shown.
TEST_F(EntryTest, SetupFailureLeavesNoWindowAndTheRecordsUnchanged) {
    // Analysis rows under a general file: the server reports an error status.
    open(QStringLiteral(".GVD"), rowsOf(QStringLiteral(".AVD"), {{"X", "20240101", 150}}));
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(DATAWINDOW::openWindow(), nullptr);
    EXPECT_TRUE(shell->area->subWindowList().isEmpty());
    EXPECT_EQ(shell->records.rowCount(), 1u);
    EXPECT_EQ(shell->recordsReplaced, 0);
    EXPECT_EQ(shell->server, nullptr);
    EXPECT_FALSE(shell->unsaved);
    EXPECT_TRUE(prompt.boxes.isEmpty());
    EXPECT_EQ(shell->menuTitles(), QStringList{"&Dosya"});
}

// Server creation throws std::bad_alloc so the error path of POSTINIT runs.
class ThrowingComWin : public RKE_COM_WIN {
public:
    using RKE_COM_WIN::RKE_COM_WIN;

protected:
    std::unique_ptr<BARRAYSERVER> createServer(const FieldDefs&, RecordArray) override { throw std::bad_alloc(); }
};

// A normal window is opened and closed first; the unsaved flag is cleared and the replace count
// taken after it, so the checks below see only what the throwing window does.
TEST_F(EntryTest, ServerCreationErrorShowsTheEntryErrorBox) {
    open(QStringLiteral(".GVD"), threeHatches());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell->unsaved = false;
    const int replaced = shell->recordsReplaced;

    auto* w = new ThrowingComWin(*shell);
    // POSTINIT returns false with a Stop box owned by the window; no window is registered and,
    // after the manual delete, the shell's records were never replaced.
    EXPECT_FALSE(w->POSTINIT());
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].caption, "Hata...");
    EXPECT_EQ(prompt.boxes[0].text, "Girişte bir hata oluştu!\r\rSonra tekrar deneyin!");
    EXPECT_EQ(prompt.boxes[0].icon, PromptBox::Icon::Stop);
    EXPECT_EQ(prompt.boxes[0].owner, w);
    EXPECT_EQ(DATAWINDOW::openWindow(), nullptr);
    delete w;
    EXPECT_EQ(shell->recordsReplaced, replaced);
    EXPECT_FALSE(shell->unsaved);
}

// With the model detached and the server closed, APPEND fails and its message box has no owner.
TEST_F(EntryTest, RefusedAppendSaysSo) {
    open(QStringLiteral(".GVD"), threeHatches());
    // A server that has been closed refuses to append.
    window->model()->detach();
    window->server()->CLOSE();
    EXPECT_FALSE(window->APPEND());
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].caption, "Mesaj");
    EXPECT_EQ(prompt.boxes[0].text, "Kayıt ekleme başarısız..");
    EXPECT_EQ(prompt.boxes[0].icon, PromptBox::Icon::Information);
    EXPECT_EQ(prompt.boxes[0].owner, nullptr);
    // Closing hands back nothing from a closed server: the shell keeps its records.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->records.rowCount(), 3u);
}

// Down makes row 1 current before the right-button press over row 0.
TEST_F(EntryTest, MouseButtonsOfTheTable) {
    open(QStringLiteral(".GVD"), threeHatches());
    BDX_BROWSER* b = window->browser();
    press(Qt::Key_Down);
    const QPoint onRow0 = b->visualRect(window->model()->index(0, 2)).center();
    // A right-button press opens the record dialog on the current record (not the clicked row).
    QTest::mousePress(b->viewport(), Qt::RightButton, {}, onRow0);
    ASSERT_NE(window->recordDialog(), nullptr);
    EXPECT_EQ(window->recordDialog()->edit(QStringLiteral("FARM"))->text(), "GÜNEŞ PİLİÇ");
    EXPECT_EQ(currentRow(), 1);
    window->recordDialog()->PBTAMAM();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->recordDialog(), nullptr);

    // A double-click on a cell opens it too.
    const QPoint onRow2 = b->visualRect(window->model()->index(2, 0)).center();
    // The click makes row 2 current first; the double-click then opens the dialog on it with no
    // cell editor left open.
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, onRow2);
    QTest::mouseDClick(b->viewport(), Qt::LeftButton, {}, onRow2);
    ASSERT_NE(window->recordDialog(), nullptr);
    EXPECT_EQ(window->recordDialog()->edit(QStringLiteral("FARM"))->text(), "ÖZYURT ET");
    EXPECT_EQ(b->activeEditor(), nullptr);

    // A middle-button press closes the window, and its dialog with it.
    QPointer<DATADIALOG> dialog = window->recordDialog();
    // The QPointer turns null once the dialog is deleted with the window; the shell keeps its
    // three records since nothing changed.
    QTest::mousePress(b->viewport(), Qt::MiddleButton, {}, onRow0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DATAWINDOW::openWindow(), nullptr);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(shell->records.rowCount(), 3u);
}

// The analysis layout: 28 columns, column 16 eleven characters wide, and the November 2023 farm
// sorted before the February 2024 one.
TEST_F(EntryTest, AnalysisWindowHas28ColumnsAndAsksUnderUyari) {
    open(QStringLiteral(".AVD"),
         rowsOf(QStringLiteral(".AVD"), {{"IŞIK DAMIZLIK", "20240210", 150}, {"ÇAMLICA", "20231120", 150}}));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "RKE_ANAL_WIN");
    EXPECT_EQ(window->windowTitle(), "Kırıp-Açma Analiz Sonuçları");
    QAbstractItemModel* m = window->model();
    ASSERT_EQ(m->columnCount(), 28);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "Yumurta/Tepsi:");
    EXPECT_EQ(m->headerData(9, Qt::Horizontal).toString(), "Sürü Verim Seviyesi (%):");
    EXPECT_EQ(m->headerData(27, Qt::Horizontal).toString(), "Çıkan Civciv:");
    const int charWidth = window->browser()->fontMetrics().averageCharWidth();
    EXPECT_EQ(window->browser()->columnWidth(16), 11 * charWidth);
    EXPECT_EQ(farms(), (QStringList{"ÇAMLICA", "IŞIK DAMIZLIK"}));

    // Break-out counts are taken as typed, however they add up.
    window->model()->setData(m->index(0, column("INFERT")), QStringLiteral("900"));
    EXPECT_EQ(cell(0, "INFERT"), "900");

    // Same delete text as the general window but under the caption Uyarı; Yes removes the current
    // row 0, ÇAMLICA.
    prompt.answers = {Answer::Yes};
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].caption, "Uyarı");
    EXPECT_EQ(prompt.boxes[0].text, "Seçili kayıt siliniyor!");
    EXPECT_EQ(farms(), QStringList{"IŞIK DAMIZLIK"});
}

}  // namespace
}  // namespace brodex::testing
