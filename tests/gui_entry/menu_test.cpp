// The data windows' menu bar, tool bar, keys and context menu.

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include "entry/datadialog.h"
#include "entry/rke_win_menu.h"
#include "entrytestbase.h"

namespace brodex::testing {
namespace {

// The window lists AKÇAKOCA TAVUK (4800 eggs) at row 0 even though it is passed second, and the
// edit test below relies on that.
RecordArray twoHatches() {
    return rowsOf(QStringLiteral(".GVD"), {{"GÜNEŞ PİLİÇ", "20240315", 9600}, {"AKÇAKOCA TAVUK", "20240101", 4800}});
}

// Event names of a menu's items in order; "-" for a separator.
QStringList items(const QMenu* menu) {
    QStringList out;
    // Items are named by object name, the event name each action carries, so the lists compare
    // command identities rather than display texts.
    for (const QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
}

TEST_F(EntryTest, MenuBarPopupsItemsAndKeys) {
    open(QStringLiteral(".GVD"), twoHatches());
    QMenuBar* bar = window->winMenu()->menuBar();
    // There must be exactly four popups. The loop below checks each one's object name and item
    // list against the matching entry of expected, in order.
    ASSERT_EQ(bar->actions().size(), 4);
    const QStringList expected[] = {
        {"WINDOWCASCADE", "-", "WINDOWTILE", "-", "CLOSE"},
        {"UNDO", "CUT", "COPY", "PASTE", "CLEAR", "-", "APPEND", "RDELETE", "-", "GOTOP", "SKIPPREVIOUS", "SKIPNEXT",
         "GOBOTTOM"},
        {"VIEWFORM", "-", "VIEWTABLE"},
        {"HELPINDEX", "HELPCONTENTS", "HELPCONTEXT", "-", "BDXHAKKINDA"},
    };
    const char* popupNames[] = {"WINDOW", "EDIT", "VIEW", "HELP"};
    for (int i = 0; i < 4; ++i) {
        QMenu* m = bar->actions()[i]->menu();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->objectName(), popupNames[i]);
        EXPECT_EQ(items(m), expected[i]) << popupNames[i];
    }
    EXPECT_EQ(bar->actions()[0]->statusTip(), "Alt pencereyi düzenle");

    // Identifiers, texts, prompts and help contexts travel with the action.
    QAction* append = window->winMenu()->action("APPEND");
    EXPECT_EQ(append->text(), "&Ekle\tAlt+E");
    EXPECT_EQ(append->statusTip(), "Yeni bir satır, kayıt ekle");
    // The numeric command identifier and the help context are read from dynamic properties on the
    // action itself.
    EXPECT_EQ(append->property("commandId").toInt(), 26876);
    EXPECT_EQ(append->property("helpContext").toString(), "Append");
    EXPECT_EQ(window->winMenu()->action("VIEWFORM")->statusTip(), "Bir kaydı for olarak göster ve gir");
    EXPECT_EQ(window->winMenu()->action("HELPINDEX")->statusTip(), "Yardınm indeksi");

    // The key table.
    const std::pair<const char*, const char*> keys[] = {
        {"UNDO", "Ctrl+Z"},     {"CUT", "Ctrl+X"},       {"COPY", "Ctrl+C"},     {"PASTE", "Ctrl+V"},
        {"APPEND", "Alt+E"},    {"RDELETE", "Alt+S"},    {"GOTOP", "Ctrl+Home"}, {"GOBOTTOM", "Ctrl+End"},
        {"VIEWFORM", "Alt+F1"}, {"VIEWTABLE", "Alt+F2"}, {"HELPINDEX", "F1"},    {"HELPCONTEXT", "F2"},
        {"BDXHAKKINDA", "F4"},  {"CLEAR", ""},           {"SKIPNEXT", ""},       {"CLOSE", ""},
    };
    for (const auto& [event, key] : keys) {
        // An empty key string gives an empty QKeySequence, so CLEAR, SKIPNEXT and CLOSE must have
        // no shortcut at all.
        EXPECT_EQ(window->winMenu()->action(event)->shortcut(), QKeySequence(QString::fromLatin1(key))) << event;
    }
}

TEST_F(EntryTest, ToolBarButtonsInOrderWithTheirTips) {
    open(QStringLiteral(".GVD"), twoHatches());
    QToolBar* tb = window->winMenu()->toolBar();
    EXPECT_EQ(tb->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(tb->isMovable());
    QStringList got;
    for (QAction* a : tb->actions()) {
        if (a->isSeparator()) {
            got << QStringLiteral("-");
            continue;
        }
        // Each button is written as its command identifier and tool tip, so one comparison checks
        // order, separators, identifiers and tips together.
        got << QStringLiteral("%1 %2").arg(a->property("commandId").toInt()).arg(a->toolTip());
        EXPECT_FALSE(a->icon().isNull()) << a->objectName();
    }
    EXPECT_EQ(got, (QStringList{"26868 Açık dosyayı kapat", "-", "26871 Kes", "26872 Kopyala", "26873 Yapıştır",
                                "26876 Yeni bir kayıt ekle", "26877 Kayıt sil", "-", "26879 İlk kayda git",
                                "26880 Önceki kayda git", "26881 Sonraki kayıt", "26882 Son kayıt", "-", "26884 Form",
                                "26886 Gezinti görünüşü", "-", "26888 Yardım indeksi"}));
    // One action per command: the button and the menu item are the same action.
    EXPECT_EQ(tb->actions().first(), window->winMenu()->action("CLOSE"));
}

// Share of the visible pixels of a picture that carry colour.
double colouredShare(const QImage& image) {
    int visible = 0, coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            ++visible;
            // A pixel counts as coloured at an HSV saturation of 51 or more out of 255, and pixels
            // under half opacity are treated as background and left out. With 200 visible pixels
            // of which 80 are saturated, the share is 0.4.
            if (c.hsvSaturation() >= 51) ++coloured;
        }
    }
    // A fully transparent picture yields 0, which fails the enabled check and passes the disabled
    // one.
    return visible ? double(coloured) / visible : 0.0;
}

// The pictures are ours and in colour, whatever the desktop's icon theme:
// an enabled button never looks like a disabled one.
TEST_F(EntryTest, ToolBarPicturesShowColour) {
    // A desktop theme is set before the window opens, to check that the pictures keep their colour
    // with a theme in force. The theme name is cleared at the end so later tests are unaffected.
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    open(QStringLiteral(".GVD"), twoHatches());
    for (QAction* a : window->winMenu()->toolBar()->actions()) {
        if (a->isSeparator()) continue;
        const QImage normal = a->icon().pixmap(16, 16, QIcon::Normal).toImage();
        // Enabled pictures need at least 40 percent coloured pixels and the disabled rendering
        // under 5 percent, so the two states are told apart by colour.
        EXPECT_GE(colouredShare(normal), 0.4) << a->objectName();
        const QImage disabled = a->icon().pixmap(16, 16, QIcon::Disabled).toImage();
        EXPECT_LT(colouredShare(disabled), 0.05) << a->objectName();
    }
    QIcon::setThemeName(QString());
}

TEST_F(EntryTest, HelpAndAboutKeys) {
    open(QStringLiteral(".GVD"), twoHatches());
    press(Qt::Key_F1);
    // F1 reaches the shell as the forwarded HELPINDEX, not through the shell's own F1 item, which
    // would have logged shell-F1.
    EXPECT_EQ(shell->shellCommands, QStringList{"HELPINDEX"});
    press(Qt::Key_F2);
    EXPECT_EQ(shell->helpKeywords, QStringList{"Veri Girişi"});
    press(Qt::Key_F4);
    ASSERT_EQ(shell->aboutOwners.size(), 1);
    EXPECT_EQ(shell->aboutOwners[0], window);

    // Alt+F1 opens the record dialog; Alt+F2 is the table, which is shown already.
    press(Qt::Key_F1, Qt::AltModifier);
    // Alt+F1 must have created the record dialog. PBTAMAM is called on it before Alt+F2 is
    // pressed, and the table must then hold the focus.
    ASSERT_NE(window->recordDialog(), nullptr);
    window->recordDialog()->PBTAMAM();
    press(Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(window->browser()->hasFocus());

    // After the window has closed, F1 is the shell's own key again.
    window->CLOSE();
    // Deferred deletions are flushed so the closed window is really gone. The shell is then
    // reactivated so that F1 sent to it reaches its own menu item.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    QTest::keyClick(shell.get(), Qt::Key_F1);
    EXPECT_EQ(shell->shellCommands.last(), "shell-F1");
}

TEST_F(EntryTest, CommandsTheWindowDoesNotAnswerGoToTheShell) {
    open(QStringLiteral(".GVD"), twoHatches());
    window->winMenu()->action("WINDOWCASCADE")->trigger();
    window->winMenu()->action("WINDOWTILE")->trigger();
    window->winMenu()->action("HELPCONTENTS")->trigger();
    EXPECT_EQ(shell->shellCommands, (QStringList{"WINDOWCASCADE", "WINDOWTILE", "HELPCONTENTS"}));
    // FILESAVE is not among the names the shell accepts, so dispatch returns false, nothing is
    // logged and the window stays open.
    EXPECT_FALSE(window->dispatch("FILESAVE"));
    EXPECT_EQ(shell->shellCommands.size(), 3);
    EXPECT_EQ(DATAWINDOW::openWindow(), window);
}

TEST_F(EntryTest, ContextMenuAndItsOwnKeys) {
    open(QStringLiteral(".GVD"), twoHatches());
    QMenu* menu = window->conMenu()->menu();
    EXPECT_EQ(menu->title(), "&Yazım");
    EXPECT_EQ(items(menu), (QStringList{"UNDO", "CUT", "COPY", "PASTE", "CLEAR", "-", "APPEND", "RDELETE", "-", "GOTOP",
                                        "SKIPPREVIOUS", "SKIPNEXT", "GOBOTTOM", "-", "CLOSEWIN"}));
    EXPECT_EQ(window->conMenu()->action("APPEND")->text(), "&Ekle...\tCtrl+E");
    EXPECT_EQ(window->conMenu()->action("RDELETE")->statusTip(), "Seçili kaydı sil");
    EXPECT_EQ(window->conMenu()->action("GOBOTTOM")->property("commandId").toInt(), 26942);

    // A context-menu request from the keyboard opens it on the table.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), window->browser()->mapToGlobal(QPoint(5, 5)));
    // The event goes to the viewport, where the table receives its context-menu requests; the
    // position is given both locally and globally.
    QApplication::sendEvent(window->browser()->viewport(), &request);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // The popup took the activation, so the shell is activated again and the table given the focus
    // before the shortcut presses.
    shell->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    window->browser()->setFocus();

    // Ctrl+E appends, Ctrl+S asks before deleting.
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(rows(), 3);
    // The answer is queued before Ctrl+S so that the scripted prompt replies to the confirmation
    // box the delete raises; exactly one box, with its caption, is logged.
    prompt.answers = {Prompt::Answer::Yes};
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].caption, "Kayıt Silme");
    EXPECT_EQ(rows(), 2);

    // "Kapa&t" closes the data window.
    window->conMenu()->action("CLOSEWIN")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DATAWINDOW::openWindow(), nullptr);
    // After the close, the shell's records hold two rows: two passed in, one appended and one
    // deleted.
    EXPECT_EQ(shell->records.rowCount(), 2u);
}

TEST_F(EntryTest, EditCommandsOnTheCurrentCell) {
    open(QStringLiteral(".GVD"), twoHatches());
    const QModelIndex eggs = window->model()->index(0, column("EGGSET"));
    window->browser()->setCurrentIndex(eggs);

    window->COPY();
    // Row 0 is AKÇAKOCA TAVUK, so the copied egg count is 4800. CUT then zeroes the cell and marks
    // the shell unsaved, and PASTE writes 4800 back.
    EXPECT_EQ(QApplication::clipboard()->text(), "4800");
    window->CUT();
    EXPECT_EQ(cell(0, "EGGSET"), "0");
    EXPECT_TRUE(shell->unsaved);
    window->PASTE();
    EXPECT_EQ(cell(0, "EGGSET"), "4800");
    // A pasted text that is no number is not written.
    QApplication::clipboard()->setText(QStringLiteral("dört bin"));
    window->PASTE();
    EXPECT_EQ(cell(0, "EGGSET"), "4800");
    window->CLEAR();
    EXPECT_EQ(cell(0, "EGGSET"), "0");

    // UNDO discards the edit still open in the cell.
    window->browser()->setCurrentIndex(window->model()->index(0, column("FARM")));
    typeText(QStringLiteral("YANLIŞ"));
    // Typing opens a cell editor on the FARM cell. UNDO must close it without committing, so the
    // stored name stays unchanged.
    ASSERT_NE(window->browser()->activeEditor(), nullptr);
    window->UNDO();
    EXPECT_EQ(window->browser()->activeEditor(), nullptr);
    EXPECT_EQ(cell(0, "FARM"), "AKÇAKOCA TAVUK");
}

}  // namespace
}  // namespace brodex::testing
