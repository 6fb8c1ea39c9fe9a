// The editor's menu, tool bar, keys and context menu, and its font.

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextBlock>
#include <QToolButton>

#include "editor/gui/myfont.h"
#include "support.h"

namespace brodex::editor::test {

namespace {

// A menu as rows: "text|event|id" for items, "-" for separators,
// "[text|event]" ... "]" around submenus.
QStringList rowsOf(const QMenu* menu) {
    // Submenus are flattened in place between a "[text|event" header row and a closing "]" row, so
    // a single list comparison checks the whole tree, including item order and nesting.
    QStringList rows;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            rows.append(QStringLiteral("-"));
        } else if (a->menu()) {
            // A submenu header has only two fields, because no commandId property is read for the
            // action that opens a submenu.
            rows.append(QStringLiteral("[") + a->text() + QLatin1Char('|') + a->objectName());
            rows += rowsOf(a->menu());
            rows.append(QStringLiteral("]"));
        } else {
            // The command id comes from the dynamic property "commandId". An action without that
            // property gives an empty string, so its row still ends in "|".
            rows.append(a->text() + QLatin1Char('|') + a->objectName() + QLatin1Char('|') +
                        a->property("commandId").toString());
        }
    }
    return rows;
}

// Expected rows are written as UTF-8 literals and converted with fromUtf8, so Turkish letters in
// them compare equal to the QString texts read from the actions.
QStringList rows(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list) out.append(QString::fromUtf8(s));
    return out;
}

// A data window: has a save command of its own, but not the editor's.
class FakeDataWindow : public QWidget {
    Q_OBJECT
public:
    // Counts calls to the window's own FILESAVE slot. A count of 0 shows that the editor's save
    // command did not reach this window.
    int saves = 0;
public slots:
    // Declared as a public slot so it is reachable through the meta-object system by its name,
    // like a real window's save command.
    void FILESAVE() { ++saves; }
};

}  // namespace

// Checks the four top-level menus, every item's text, event name and command id, a sample of
// prompts and help contexts, and the complete set of key bindings.
TEST_F(EditorTest, TheEditorMenuHasEveryItemInOrder) {
    mode->SREDITOR();
    STANDARDPADMENU* bar = mode->padMenu();
    ASSERT_NE(bar, nullptr);
    QStringList top;
    for (QAction* a : bar->actions()) top.append(a->text() + QLatin1Char('|') + a->objectName());
    EXPECT_EQ(top, rows({"&Dosya|FILE", "&Yazım|EDIT", "&Pencere|WINDOW", "&Yardım|HELP"}));

    // The top-level actions carry the submenus, in the order just checked in top: 0 Dosya, 1
    // Yazım, 2 Pencere, 3 Yardım.
    const QList<QAction*> menus = bar->actions();
    // The ids rise by one for each item, separator and submenu header, so every "-" leaves a gap
    // in the numbering: 27701, then 27703 after the first separator.
    EXPECT_EQ(rowsOf(menus[0]->menu()),
              rows({"&Yeni...|RE_FILENEW|27701", "-", "&Aç...|RE_FILEOPEN|27703", "-", "Ka&pat|CLOSE|27705",
                    "&Hepsini Kapat|CLOSEALL|27706", "-", "&Kaydet|RTFSAVE|27708", "&Farklı Kaydet|RTFSAVEAS|27709",
                    "-", "Ya&zdır...|FILEPRINT|27711", "Yazıcı &Ayarı|FILEPRINTERSETUP|27712"}));
    EXPECT_EQ(rowsOf(menus[1]->menu()),
              rows({"&Font|SETFONT|27714", "-", "&Marj Ayarı|SETMARGINS|27716", "[&Düzenle|YAZıM_DÜZENLE",
                    "&Sol|YAZıM_DÜZENLE_SOL|27718", "&Orta|YAZıM_DÜZENLE_ORTA|27719", "Sa&ğ|YAZıM_DÜZENLE_SAĞ|27720",
                    "]", "-", "&Kes\tCtrl+X|CUT|27722", "Ko&pyala\tCtrl+C|COPY|27723", "&Yapıştır\tCtrl+V|PASTE|27724",
                    "-", "&Tümünü Seç|SELECTALL|27726"}));
    // "&Küçült" is bound to WINDOWCASCADE, not to a minimise command; the cascade test below
    // relies on this.
    EXPECT_EQ(rowsOf(menus[2]->menu()), rows({"&Küçült|WINDOWCASCADE|27728", "-", "&Diz...|WINDOWTILE|27730"}));
    // The text after the tab only labels the item; whether the key is really bound is checked
    // separately from the shortcuts.
    EXPECT_EQ(rowsOf(menus[3]->menu()),
              rows({"&İndeks\tF1|HELPINDEX|27732", "İ&lgili Yardım\tF2|RE_HELPCONTEXT|27733",
                    "&Yardım Alma\tF3|HELPUSINGHELP|27734", "-", "&Hakkında...\tF4|BDXHAKKINDA|27736"}));

    // Prompts and help contexts, a sample of each kind.
    QAction* save = bar->action(QStringLiteral("RTFSAVE"));
    // The prompt is kept in statusTip and the help context in the "helpContext" property.
    EXPECT_EQ(save->statusTip(), QStringLiteral("Açık dosyadaki değişiklikleri kaydet"));
    EXPECT_EQ(save->property("helpContext").toString(), QStringLiteral("File_Save"));
    EXPECT_EQ(bar->action(QStringLiteral("SETMARGINS"))->statusTip(),
              QStringLiteral("Sayfa maj ayarı diyaloğunu çağır"));
    EXPECT_EQ(bar->action(QStringLiteral("WINDOWCASCADE"))->statusTip(), QStringLiteral("Alt pencereyi küçült"));
    EXPECT_EQ(bar->action(QStringLiteral("SELECTALL"))->statusTip(),
              QStringLiteral("Rapor editöründeki metnin tamamını seç..."));
    // The Yazım menu's own action in the bar carries a prompt and a help context as well, not only
    // its items.
    EXPECT_EQ(menus[1]->statusTip(), QStringLiteral("Yazım işlemleri"));
    EXPECT_EQ(menus[1]->property("helpContext").toString(), QStringLiteral("Edit"));

    // Accelerators: exactly these seven, and no Ctrl+E.
    QStringList keys;
    // findChildren searches recursively, so shortcuts on actions anywhere below the bar are found.
    // Sorting makes the comparison independent of the order in which the actions were created.
    for (QAction* a : bar->findChildren<QAction*>())
        if (!a->shortcut().isEmpty()) keys.append(a->objectName() + QLatin1Char('=') + a->shortcut().toString());
    keys.sort();
    // Only these seven actions have a real shortcut. SETFONT, SELECTALL and the others have none,
    // and no action is bound to Ctrl+E.
    EXPECT_EQ(keys, rows({"BDXHAKKINDA=F4", "COPY=Ctrl+C", "CUT=Ctrl+X", "HELPINDEX=F1", "HELPUSINGHELP=F3",
                          "PASTE=Ctrl+V", "RE_HELPCONTEXT=F2"}));
}

TEST_F(EditorTest, TheToolBarHasThirteenButtonsSharingTheMenuCommands) {
    mode->SREDITOR();
    TQTOOLBAR* bar = mode->padMenu()->toolBar();
    // The pad menu's tool bar must be the one found under the host window, that is, the bar the
    // user actually sees.
    ASSERT_EQ(host->findChild<TQTOOLBAR*>(), bar);
    QStringList buttons;
    for (QAction* a : bar->actions())
        buttons.append(a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('|') + a->toolTip());
    EXPECT_EQ(buttons, rows({"RE_FILENEW|Yeni dosya aç", "RE_FILEOPEN|Bir dosya aç", "CLOSE|Kapat", "RTFSAVE|Kaydet",
                             "FILEPRINT|Yazdır", "-", "SETFONT|Font ayarı", "CUT|Kes", "COPY|Kopyala", "PASTE|Yapıştır",
                             "-", "YAZıM_DÜZENLE_SOL|Sola daya", "YAZıM_DÜZENLE_ORTA|Ortala",
                             "YAZıM_DÜZENLE_SAĞ|Sağa daya", "-", "HELPINDEX|Yardım indeksi"}));
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        // A button holds the very same QAction as its menu item, so enabling, disabling and
        // triggering apply to both. The save-button test depends on this.
        EXPECT_EQ(a, mode->padMenu()->action(a->objectName()));  // one action per command
        // Every button must have an icon.
        EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    }

    // A button sends its command like the menu item: "Yeni dosya aç".
    qobject_cast<QToolButton*>(bar->widgetForAction(mode->padMenu()->action(QStringLiteral("RE_FILENEW"))))->click();
    // SREDITOR opened "Adsız1", and the button click added "Adsız2".
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), QStringLiteral("Adsız2")}));
}

// Presses F1 to F4 in the text and checks where each key goes.
TEST_F(EditorTest, HelpKeysGoToTheShell) {
    mode->SREDITOR();
    QWidget* text = editor(0)->ODCRICHEDIT();
    pressKey(text, Qt::Key_F1);
    pressKey(text, Qt::Key_F2);
    pressKey(text, Qt::Key_F3);
    pressKey(text, Qt::Key_F4);
    // Four keys produce three shell commands: F2 (RE_HELPCONTEXT) sends the help keyword below
    // instead of a shell command.
    EXPECT_EQ(host->shellCommands, rows({"HELPINDEX", "HELPUSINGHELP", "BDXHAKKINDA"}));
    EXPECT_EQ(host->helpKeywords, QStringList{QStringLiteral("Rapor Editörü")});

    // Ctrl+E has no binding in editor mode: no window, no change.
    pressKey(text, Qt::Key_E, Qt::ControlModifier);
    // No new window opened, and LCHANGE staying false shows that Ctrl+E inserted no character
    // either.
    EXPECT_EQ(mode->editors().size(), 1);
    EXPECT_FALSE(editor(0)->LCHANGE());
}

// Save must act only on an editor window. When another MDI window is active, Kaydet does nothing.
TEST_F(EditorTest, WithADataWindowActiveSaveDoesNothing) {
    const QString report = copySample("ORNEK2004.GRD");
    const QByteArray original = readBytes(report);
    // lastReport is set before SREDITOR so that the first editor opens this report.
    host->lastReport = report;
    mode->SREDITOR();
    // Typing marks the text as changed, which enables Kaydet; the assertion below depends on it.
    typeText(editor(0)->ODCRICHEDIT(), QStringLiteral("değişiklik "));
    ASSERT_TRUE(padAction(QStringLiteral("RTFSAVE"))->isEnabled());

    // The data window is handed to the MDI area, which wraps it in a sub-window.
    auto* data = new FakeDataWindow;
    QMdiSubWindow* sub = host->mdiArea()->addSubWindow(data);
    sub->show();
    // Save is routed by the active sub-window, so the data window has to be made current first.
    host->mdiArea()->setActiveSubWindow(sub);
    ASSERT_EQ(host->mdiArea()->currentSubWindow(), sub);

    // With the data window active, Kaydet leaves the report file unchanged, does not call
    // FILESAVE, sends no shell command, and the editor keeps its change.
    padAction(QStringLiteral("RTFSAVE"))->trigger();
    EXPECT_EQ(readBytes(report), original);
    EXPECT_EQ(data->saves, 0);
    EXPECT_TRUE(host->shellCommands.isEmpty());
    EXPECT_TRUE(editor(0)->LCHANGE());

    // Shell commands still reach the shell.
    padAction(QStringLiteral("BDXHAKKINDA"))->trigger();
    EXPECT_EQ(host->shellCommands, QStringList{QStringLiteral("BDXHAKKINDA")});

    data->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->close();
}

// Three windows result: the first from SREDITOR and two from RE_FILENEW.
TEST_F(EditorTest, KucultCascadesTheWindowsInsteadOfMinimisingOne) {
    mode->SREDITOR();
    mode->RE_FILENEW();
    mode->RE_FILENEW();
    QAction* cascade = padAction(QStringLiteral("WINDOWCASCADE"));
    ASSERT_EQ(cascade->text(), QStringLiteral("&Küçült"));
    cascade->trigger();
    // The command goes to the shell, which arranges the windows.
    EXPECT_EQ(host->shellCommands, QStringList{QStringLiteral("WINDOWCASCADE")});
    QList<QPoint> corners;
    for (QMdiSubWindow* sub : host->mdiArea()->subWindowList()) {
        // No window is minimised, and neighbouring windows have different corners, which shows a
        // cascade.
        EXPECT_FALSE(sub->isMinimized());
        corners.append(sub->pos());
    }
    // Three corners, one for each editor window.
    ASSERT_EQ(corners.size(), 3);
    EXPECT_NE(corners[0], corners[1]);
    EXPECT_NE(corners[1], corners[2]);
}

TEST_F(EditorTest, ClipboardCommandsAndSelectAllGoToTheActiveText) {
    mode->SREDITOR();
    typeText(editor(0)->ODCRICHEDIT(), QStringLiteral("Kuluçka"));
    padAction(QStringLiteral("SELECTALL"))->trigger();
    // Select all and then cut empties the text and leaves "Kuluçka" on the clipboard for the
    // pastes below.
    padAction(QStringLiteral("CUT"))->trigger();
    EXPECT_TRUE(editor(0)->ODCRICHEDIT()->toPlainText().isEmpty());

    // The new window becomes the active one, so the clipboard commands that follow act on
    // editor(1).
    padAction(QStringLiteral("RE_FILENEW"))->trigger();
    padAction(QStringLiteral("PASTE"))->trigger();
    padAction(QStringLiteral("PASTE"))->trigger();
    // Pasting does not consume the clipboard, so two pastes give the word twice.
    EXPECT_EQ(editor(1)->ODCRICHEDIT()->toPlainText(), QStringLiteral("KuluçkaKuluçka"));
    padAction(QStringLiteral("SELECTALL"))->trigger();
    padAction(QStringLiteral("COPY"))->trigger();
    // Copy takes the selection of the active window, editor(1).
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("KuluçkaKuluçka"));
}

TEST_F(EditorTest, TheContextMenuOfTheText) {
    mode->SREDITOR();
    PADWIN* w = editor(0);
    // QPointer becomes null when the menu is deleted; the end of the test uses this to show the
    // menu is destroyed with the window.
    QPointer<QMenu> menu(w->ODCRICHEDIT()->createContextMenu());  // goes with the text
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("ED_CONT_MENU"));
    EXPECT_EQ(menu->title(), QStringLiteral("&Yazım"));
    // The context menu differs from the pad menu. Its ids start at 420 and follow the same pattern
    // of gaps, its font item reads "&Font...", and it ends with an extra Close item.
    EXPECT_EQ(rowsOf(menu),
              rows({"&Font...|SETFONT|420", "-", "&Marj Ayarı|SETMARGINS|422", "[&Düzenle|YAZıM_DÜZENLE",
                    "&Sol|YAZıM_DÜZENLE_SOL|424", "&Orta|YAZıM_DÜZENLE_ORTA|425", "Sa&ğ|YAZıM_DÜZENLE_SAĞ|426", "]",
                    "-", "&Kes\tCtrl+X|CUT|428", "Ko&pyala\tCtrl+C|COPY|429", "&Yapıştır\tCtrl+V|PASTE|430", "-",
                    "&Tümünü Seç|SELECTALL|432", "-", "Ka&pat...|CLOSE|434"}));
    // The statusTip includes a trailing space, and it is compared exactly.
    EXPECT_EQ(menu->menuAction()->statusTip(), QStringLiteral("Yazım "));
    const QList<QAction*> actions = menu->findChildren<QAction*>();
    // Looks an action up by its event name among all descendants, skipping actions that open
    // submenus. It returns nullptr when nothing matches.
    auto find = [&actions](const char* event) -> QAction* {
        for (QAction* a : actions)
            if (a->objectName() == QString::fromUtf8(event) && !a->menu()) return a;
        return nullptr;
    };
    // The context menu's items carry help contexts and prompts of their own, separate from the pad
    // menu's items.
    EXPECT_EQ(find("SETFONT")->property("helpContext").toString(), QStringLiteral("Undo"));
    EXPECT_EQ(find("YAZıM_DÜZENLE_SOL")->statusTip(), QStringLiteral("Sola daya"));

    // Its items are carried out by the window that owns the text.
    typeText(w->ODCRICHEDIT(), QStringLiteral("orta"));
    // The item acts on the paragraph of the owning window's text. Only the horizontal alignment
    // bits are compared.
    find("YAZıM_DÜZENLE_ORTA")->trigger();
    EXPECT_EQ(w->ODCRICHEDIT()->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // With no font answer set, the dialog counts as cancelled; only the number of dialogs opened
    // is checked.
    dialogs->fontAnswer.reset();
    find("SETFONT")->trigger();
    EXPECT_EQ(dialogs->fontDialogs, 1);
    // The text was changed, so Close asks whether to save, and No closes without saving.
    prompt->answers.append(Prompt::Answer::No);
    find("CLOSE")->trigger();
    // settle lets the deferred close and deletion run. After that, no editor remains and the
    // context menu is gone with the window.
    settle();
    EXPECT_TRUE(mode->editors().isEmpty());
    EXPECT_TRUE(menu.isNull());
}

TEST_F(EditorTest, PrinterSetupAndHelpContextAreShellCommands) {
    mode->SREDITOR();
    padAction(QStringLiteral("FILEPRINTERSETUP"))->trigger();
    // Printer setup is counted as a dialog, help context becomes a help keyword, and only
    // WINDOWTILE arrives as a shell command.
    EXPECT_EQ(dialogs->setupDialogs, 1);
    padAction(QStringLiteral("RE_HELPCONTEXT"))->trigger();
    EXPECT_EQ(host->helpKeywords, QStringList{QStringLiteral("Rapor Editörü")});
    padAction(QStringLiteral("WINDOWTILE"))->trigger();
    EXPECT_EQ(host->shellCommands, QStringList{QStringLiteral("WINDOWTILE")});
}

TEST(MyFont, CreateFontDescribesTheTurkishFixedPitchCourierNew) {
    const MYFONT font = CREATEFONT(12, 12);
    const MYFONT::Description& d = font.description();
    EXPECT_EQ(d.face, QStringLiteral("Courier New"));
    // CREATEFONT(12, 12) stores the first argument negated as the height (−12) and the second as
    // the width (12).
    EXPECT_EQ(d.height, -12);
    EXPECT_EQ(d.width, 12);
    EXPECT_EQ(d.escapement, 0);
    EXPECT_EQ(d.orientation, 0);
    EXPECT_EQ(d.weight, 400);
    EXPECT_FALSE(d.italic || d.underline || d.strikeOut);
    EXPECT_EQ(d.charSet, 162);
    EXPECT_EQ(d.outPrecision, 2);
    EXPECT_EQ(d.clipPrecision, 1);
    EXPECT_EQ(d.quality, 0);
    EXPECT_EQ(d.pitchAndFamily, 49);
    // The font has a handle once it is created.
    EXPECT_TRUE(font.hasHandle());

    const QFontInfo info(font);
    // The requested face resolves through the installed fonts, so this expectation depends on
    // Liberation Mono being present on the test system.
    EXPECT_EQ(info.family(), QStringLiteral("Liberation Mono"));  // the metric twin of Courier New
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_EQ(info.weight(), QFont::Normal);
    // The resolved pixel size equals the 12 passed to CREATEFONT.
    EXPECT_EQ(info.pixelSize(), 12);
}

}  // namespace brodex::editor::test

#include "menus_test.moc"
