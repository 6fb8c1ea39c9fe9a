// The main menu and its tool bar, entry by entry: every item, separator,
// key, prompt, help keyword, grayed item and check mark; the enabling rules; and that a grayed command cannot
// be sent by any route.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "shellfixture.h"

using namespace brodex;
using namespace brodex::test;

namespace {

// One row per menu entry: depth, kind (M popup, I item, - separator), text,
// key, event name, prompt, help keyword ("~" for none), enabled at start
// with no file open and the log-on flag off.
struct Row {
    int depth;
    char kind;
    const char* text;
    const char* key;
    const char* event;
    const char* prompt;
    const char* help;
    bool enabled;
};

const Row kExpected[] = {
    {0, 'M', "&Dosya", "", "", "", "File", true},
    {1, 'I', "&Yeni...", "", "FILENEW", "Yeni bir veri kayıt dosyası oluştur ve aç", "File_New", true},
    {1, '-', "", "", "", "", "~", true},
    {1, 'I', "&GVD Aç...", "", "FILEOPEN1", "Mevcut bir genel veri dosyasını kullanıma aç...", "File_Open", true},
    {1, 'I', "&AVD Aç...", "", "FILEOPEN2", "Mevcut bir kabukaltı analiz veri dosyasını kullanıma aç...", "~", true},
    {1, '-', "", "", "", "", "~", true},
    {1, 'I', "Ka&pat", "", "FILECLOSE", "Açık veri dosyasını kapat", "~", false},
    {1, '-', "", "", "", "", "~", true},
    {1, 'I', "&Kaydet", "", "FILESAVE", "Açık dosyadaki değişiklikleri diske kaydet", "File_Save", false},
    {1, 'I', "&Farklı Kaydet", "", "FILESAVEAS", "Açık dosyayı farklı dizin veya sürücüye kaydet", "File_Saveas",
     false},
    {1, '-', "", "", "", "", "~", true},
    {1, 'I', "&Çıkış\tAlt+X", "Alt+X", "FILEEXIT", "Programdan çıkış", "File_Exit", true},
    {0, 'M', "&Kayıt", "", "", "Kayıt tutma", "~", true},
    {1, 'I', "&Veri Giriş\tCtrl+G", "Ctrl+G", "STARTRKE_WINDOW", "Veri kayıt penceresine geçiş", " ", false},
    {1, '-', "", "", "", "", "~", true},
    {1, 'I', "&İndeks Yenile", "", "INDEKSYENILE", "Açık dosyayı yeniden indeksle", "~", false},
    {0, 'M', "&Rapor Al", "", "", "", "~", true},
    {1, 'I', "&Kısmi Rapor ", "", "PARTEVAL", "Açık veri dosyasını seçilecek ÇT için değerlendir", "~", false},
    {1, '-', "", "", "", "", "~", true},
    {1, 'I', "&Tam Rapor", "", "FULLEVAL", "Açık veri dosyasını tamamen değerlendir", "~", false},
    {0, 'M', "&Sonuçlar", "", "", "", "~", true},
    {1, 'I', "&Editör'de Gözlem\tCtrl+E", "Ctrl+E", "SREDITOR", "Değerlendirme sonuçlarını editörde gözle ve düzenle",
     "~", true},
    {0, 'M', "&Bilgi Durumu", "", "", "Kuluçka bilgileri veritabanı", "Bilgi_Durumu", true},
    {1, 'I', "Bilgi &Ara... \tCtrl+A", "Ctrl+A", "STATEOFKNOWLEDGE", "Özel bir bilgiyi arama ve gözlem...", " ", true},
    {0, 'M', "A&naliz", "", "", "Sonuçların çözümlemesi", "~", true},
    {1, 'I', "&Sonuç Penceresi", "", "ANALIZSONUC",
     "Gruplanmış sonuçları grafik ve tabloyla gözle, standartla karşılaştır", "~", false},
    {1, 'I', "S&tandartlar", "", "ANALIZSTANDART", "Irk standartlarını gözle ve düzenle", "~", false},
    {1, 'I', "&Veri Denetimi", "", "ANALIZDENETIM", "Açık dosyadaki şüpheli kayıtları listele", "~", false},
    {0, 'M', "&Yardım", "", "", "", "~", true},
    {1, 'I', "&İndeks\tF1", "F1", "HELPINDEX", "Yardım indeksi penceresini çağır...", "Help_Index", true},
    {1, 'I', "İçin&dekiler\tF2", "F2", "HELPCONTENTS", "İçindekiler listesini göster", "~", true},
    {1, '-', "", "", "", "", "~", true},
    {1, 'M', "&Başlarken", "", "", "", "~", true},
    {2, 'I', "&Logo Göster", "", "LOGOGOSTER", "Başlarken logo göster diyaloğunu aç/kapa", "~", true},
    {2, 'I', "Ad ve &Parola Sor", "", "ADPAROLASOR", "Başlarken ad ve parola sor diyaloğunu aç/kapa", "~", true},
    {1, '-', "", "", "", "", "~", true},
    {1, 'I', "Yeni Kullanıcı &Ekle", "", "ADDNEWUSER", "Yeni kullanıcı ad ve parolası ekle", "~", false},
    {1, 'I', "Ad ve Parola &Değiştir\tCtrl+D", "Ctrl+D", "CHANGEUANDP", "Mevcut kullanıcı ad ve parolasını değiştir",
     "~", false},
    {1, '-', "", "", "", "", "~", true},
    {1, 'I', "&Hakkında...\tF4", "F4", "BDXHAKKINDA", "Brodex 2.0 kredi bilgilerini göster...", "~", true},
};

QString rowText(int depth, char kind, const QString& text, const QString& key, const QString& event,
                const QString& prompt, const QString& help, bool enabled) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(depth)
        .arg(QLatin1Char(kind))
        .arg(text, key, event, prompt, help, enabled ? QStringLiteral("on") : QStringLiteral("grayed"));
}

void walk(const QList<QAction*>& actions, int depth, QStringList* out) {
    for (QAction* a : actions) {
        const QVariant help = a->property("helpContext");
        const QString helpText = help.isValid() ? help.toString() : QStringLiteral("~");
        if (a->isSeparator()) {
            out->append(rowText(depth, '-', QString(), QString(), QString(), QString(), QStringLiteral("~"), true));
        } else if (a->menu()) {
            out->append(rowText(depth, 'M', a->text(), QString(), QString(), a->statusTip(), helpText, a->isEnabled()));
            walk(a->menu()->actions(), depth + 1, out);
        } else {
            out->append(rowText(depth, 'I', a->text(), a->shortcut().toString(), a->objectName(), a->statusTip(),
                                helpText, a->isEnabled()));
        }
    }
}

QStringList menuRows(STANDARDSHELLWINDOW& shell) {
    QStringList rows;
    walk(shell.mainMenuBar()->actions(), 0, &rows);
    return rows;
}

QStringList expectedRows() {
    QStringList rows;
    for (const Row& r : kExpected)
        rows.append(rowText(r.depth, r.kind, QString::fromUtf8(r.text), QString::fromUtf8(r.key),
                            QString::fromUtf8(r.event), QString::fromUtf8(r.prompt), QString::fromUtf8(r.help),
                            r.enabled));
    return rows;
}

bool enabled(STANDARDSHELLWINDOW& shell, const char* event) {
    return shell.commandAction(QString::fromLatin1(event))->isEnabled();
}
bool checked(STANDARDSHELLWINDOW& shell, const char* event) {
    return shell.commandAction(QString::fromLatin1(event))->isChecked();
}

class MainMenu : public ShellTest {};

}  // namespace

TEST_F(MainMenu, TreeMatchesTheDocumentedMenu) {
    RecordingShell shell;
    const QStringList actual = menuRows(shell);
    const QStringList expected = expectedRows();
    ASSERT_EQ(actual.size(), expected.size()) << actual.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "row " << i;

    // Only the two start-up toggles carry check marks, both off with no settings.
    for (QAction* a : shell.findChildren<QAction*>()) {
        if (a->objectName().isEmpty()) continue;  // not a command (the tool bar's own toggle)
        const bool toggle =
            a->objectName() == QLatin1String("LOGOGOSTER") || a->objectName() == QLatin1String("ADPAROLASOR");
        EXPECT_EQ(a->isCheckable(), toggle) << a->objectName().toStdString();
        EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
    }
}

TEST_F(MainMenu, FlagsSetCheckMarksAndUserItems) {
    struct Case {
        bool splash, logon;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        testStartup().splashFlag = c.splash;
        testStartup().logonFlag = c.logon;
        RecordingShell shell;
        EXPECT_EQ(checked(shell, "LOGOGOSTER"), c.splash);
        EXPECT_EQ(checked(shell, "ADPAROLASOR"), c.logon);
        EXPECT_EQ(enabled(shell, "ADDNEWUSER"), c.logon);
        EXPECT_EQ(enabled(shell, "CHANGEUANDP"), c.logon);
        EXPECT_TRUE(enabled(shell, "LOGOGOSTER"));
        EXPECT_TRUE(enabled(shell, "ADPAROLASOR"));
    }
}

TEST_F(MainMenu, ToolBarSharesTheMenuCommands) {
    RecordingShell shell;
    QToolBar* bar = shell.mainToolBar();
    struct Tool {
        const char* event;  // nullptr: separator
        const char* tip;
    } expected[] = {
        {"FILENEW", "Yeni bir veri dosyası oluştur"},
        {"FILECLOSE", "Kapat"},
        {"FILESAVE", "Kaydet"},
        {nullptr, nullptr},
        {"STARTRKE_WINDOW", "Veri girişi"},
        {nullptr, nullptr},
        {"PARTEVAL", "Kısmi rapor"},
        {"FULLEVAL", "Tam rapor"},
        {nullptr, nullptr},
        {"SREDITOR", "Rapor editoründe değerlendirme sonuçlarını gözle ve yazdır"},
        {"STATEOFKNOWLEDGE", "Bilgi ara"},
        {nullptr, nullptr},
        {"CHANGEUANDP", "Parola değiştir"},
        {"HELPINDEX", "İndeks"},
    };
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Tool& t = expected[i];
        if (!t.event) {
            EXPECT_TRUE(actions[i]->isSeparator()) << i;
            continue;
        }
        // The very action of the menu item: same enabled state, same key.
        EXPECT_EQ(actions[i], shell.commandAction(QString::fromLatin1(t.event))) << t.event;
        EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(t.tip));
        EXPECT_FALSE(actions[i]->icon().isNull()) << t.event;
        EXPECT_FALSE(actions[i]->isIconVisibleInMenu()) << t.event;
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(actions[i]));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->autoRaise());  // flat
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
}

TEST_F(MainMenu, EnablingFollowsTheOpenFile) {
    const char* fileItems[] = {"FILECLOSE", "FILESAVE", "FILESAVEAS", "STARTRKE_WINDOW", "INDEKSYENILE"};
    const char* reportItems[] = {"PARTEVAL", "FULLEVAL"};
    const char* untouched[] = {"FILENEW",    "FILEOPEN1",        "FILEOPEN2",  "FILEEXIT",
                               "SREDITOR",   "STATEOFKNOWLEDGE", "HELPINDEX",  "HELPCONTENTS",
                               "LOGOGOSTER", "ADPAROLASOR",      "BDXHAKKINDA"};
    struct State {
        bool open;
        int records;
        bool files;
        bool reports;
    } states[] = {{true, 0, true, false},
                  {true, 3, true, true},
                  {false, 0, false, false},
                  {true, 1, true, true},
                  {true, 0, true, false}};
    for (bool logon : {false, true}) {
        testStartup().logonFlag = logon;
        RecordingShell shell;
        for (const State& st : states) {
            setFileState(st.open, st.records, QStringLiteral("/data/KUMES.GVD"));
            shellState().unsavedChanges = st.open;
            shell.setFileCaption(QStringLiteral("/data/KUMES.GVD"));
            shell.MI_ENADISABLE();
            for (const char* e : fileItems) EXPECT_EQ(enabled(shell, e), st.files) << e;
            for (const char* e : reportItems) EXPECT_EQ(enabled(shell, e), st.reports) << e;
            for (const char* e : untouched) EXPECT_TRUE(enabled(shell, e)) << e;
            EXPECT_EQ(enabled(shell, "ADDNEWUSER"), logon);
            EXPECT_EQ(enabled(shell, "CHANGEUANDP"), logon);
            if (st.open) {
                EXPECT_EQ(shell.windowTitle(), QStringLiteral("Brodex 2.0 - /data/KUMES.GVD"));
                EXPECT_TRUE(shellState().unsavedChanges);
                EXPECT_EQ(shellState().openFileKind, QStringLiteral(".GVD"));
            } else {
                EXPECT_EQ(shell.windowTitle(), QStringLiteral("Brodex 2.0 - Kuluçka Programı"));
                EXPECT_FALSE(shellState().unsavedChanges);
                EXPECT_TRUE(shellState().openFileKind.isEmpty());
            }
        }
    }
}

TEST_F(MainMenu, GrayedCommandsCannotBeSentByAnyRoute) {
    RecordingShell shell;
    shell.show();
    QApplication::setActiveWindow(&shell);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    QAction* entry = shell.commandAction(QStringLiteral("STARTRKE_WINDOW"));
    auto* button = qobject_cast<QToolButton*>(shell.mainToolBar()->widgetForAction(entry));
    QAction* partial = shell.commandAction(QStringLiteral("PARTEVAL"));
    auto* partialButton = qobject_cast<QToolButton*>(shell.mainToolBar()->widgetForAction(partial));

    auto sendAll = [&] {
        entry->trigger();                                         // menu item
        QTest::mouseClick(button, Qt::LeftButton);                // tool button
        QTest::keyClick(&shell, Qt::Key_G, Qt::ControlModifier);  // accelerator
        partial->trigger();
        QTest::mouseClick(partialButton, Qt::LeftButton);
    };
    sendAll();
    EXPECT_TRUE(shell.calls().isEmpty()) << shell.calls().join(QLatin1Char(',')).toStdString();

    setFileState(true, 0);
    shell.MI_ENADISABLE();
    sendAll();
    EXPECT_EQ(shell.calls(), QStringList({QStringLiteral("STARTRKE_WINDOW"), QStringLiteral("STARTRKE_WINDOW"),
                                          QStringLiteral("STARTRKE_WINDOW")}));

    shell.calls().clear();
    setFileState(true, 2);
    shell.MI_ENADISABLE();
    partial->trigger();
    QTest::mouseClick(partialButton, Qt::LeftButton);
    QTest::keyClick(&shell, Qt::Key_F1);
    EXPECT_EQ(shell.calls(),
              QStringList({QStringLiteral("PARTEVAL"), QStringLiteral("PARTEVAL"), QStringLiteral("HELPINDEX")}));
    m_prompt.answers = {Prompt::Answer::No};  // the quit question, if a key reached it
    shell.hide();
}

// Items whose mnemonic is an i letter ("&İndeks Yenile", "&İndeks") answer
// both i keys of a Turkish keyboard, with or without Shift, and the dotless ı.
TEST_F(MainMenu, MnemonicsWithILettersAnswerBothIKeys) {
    RecordingShell shell;
    shell.show();
    QApplication::setActiveWindow(&shell);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    setFileState(true, 1);
    shell.MI_ENADISABLE();
    QMenuBar* bar = shell.mainMenuBar();
    struct Key {
        int key;
        const char* text;
        Qt::KeyboardModifiers mods;
    } const keys[] = {{Qt::Key_I, "i", Qt::NoModifier},
                      {Qt::Key_I, "I", Qt::ShiftModifier},
                      {0x131, "ı", Qt::NoModifier},
                      {0x130, "İ", Qt::ShiftModifier},
                      {Qt::Key_I, "i", Qt::AltModifier}};
    for (const char* call : {"INDEKSYENILE", "HELPINDEX"}) {
        QAction* title = nullptr;  // the menu bar's title of the menu holding the command
        for (QAction* t : bar->actions()) {
            if (t->menu() && t->menu()->actions().contains(shell.commandAction(QLatin1String(call)))) title = t;
        }
        ASSERT_NE(title, nullptr) << call;
        for (const Key& k : keys) {
            SCOPED_TRACE(k.text);
            shell.calls().clear();
            bar->setActiveAction(title);
            QMenu* menu = title->menu();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            QTest::sendKeyEvent(QTest::Click, menu, Qt::Key(k.key), QString::fromUtf8(k.text), k.mods);
            QCoreApplication::processEvents();
            EXPECT_EQ(shell.calls(), QStringList{QString::fromLatin1(call)});
            EXPECT_FALSE(menu->isVisible());
        }
    }
    m_prompt.answers = {Prompt::Answer::No};
    shell.hide();
}

TEST_F(MainMenu, PromptsShowInTheStatusBar) {
    RecordingShell shell;
    shell.show();
    QMenu* file = shell.mainMenuBar()->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    shell.mainMenuBar()->setActiveAction(shell.mainMenuBar()->actions().first());
    file->setActiveAction(shell.commandAction(QStringLiteral("FILEOPEN2")));
    EXPECT_EQ(shell.statusBar()->currentMessage(),
              QStringLiteral("Mevcut bir kabukaltı analiz veri dosyasını kullanıma aç..."));
    file->hide();
    shell.hide();
}

// Menu bar and tool bar fit the smallest start-up size: no entry is pushed
// into an overflow button. With BRODEX_SCREENSHOTS set, the shell and each
// menu are saved as pictures there.
TEST_F(MainMenu, NothingIsClippedAtTheStartSize) {
    RecordingShell shell;
    shell.resize(800, 600);
    shell.show();
    QMenuBar* bar = shell.mainMenuBar();
    for (QAction* a : bar->actions()) {
        const QRect r = bar->actionGeometry(a);
        EXPECT_FALSE(r.isEmpty()) << a->text().toStdString();
        EXPECT_LE(r.right(), bar->width()) << a->text().toStdString();
    }
    if (auto* ext = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"))) {
        EXPECT_FALSE(ext->isVisible());
    }
    QToolBar* tools = shell.mainToolBar();
    for (QAction* a : tools->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_TRUE(tools->widgetForAction(a)->isVisible()) << a->objectName().toStdString();
    }
    if (auto* ext = tools->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        EXPECT_FALSE(ext->isVisible());
    }

    const QString dir = qEnvironmentVariable("BRODEX_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        shell.grab().save(dir + QStringLiteral("/shell-offscreen.png"));
    }
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        if (!menu->objectName().startsWith(QLatin1String("popup"))) continue;  // Qt's own overflow menu
        EXPECT_EQ(QFontInfo(menu->font()).family(), QFontInfo(shell.font()).family());
        menu->popup(QPoint(0, 0));
        // Every text of the menu fits its width.
        const QFontMetrics fm(menu->font());
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QString text =
                a->text().replace(QLatin1Char('&'), QString()).replace(QLatin1Char('\t'), QStringLiteral("   "));
            EXPECT_LT(fm.horizontalAdvance(text), menu->actionGeometry(a).width()) << a->text().toStdString();
        }
        if (!dir.isEmpty()) menu->grab().save(dir + QLatin1Char('/') + menu->objectName() + QStringLiteral(".png"));
        menu->hide();
    }
    shell.hide();
}

namespace {

// Share of the visible pixels of a picture that carry colour (HSV saturation
// of at least a fifth).
double colouredShare(const QImage& image) {
    int visible = 0, coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            ++visible;
            if (c.hsvSaturation() >= 51) ++coloured;
        }
    }
    return visible ? double(coloured) / visible : 0.0;
}

}  // namespace

// Every tool-bar picture shows colour when its command is enabled, even under
// a desktop icon theme; the disabled state is Qt's grey drawing of it.
TEST_F(MainMenu, EnabledToolButtonsShowColour) {
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    RecordingShell shell;
    for (QAction* a : shell.mainToolBar()->actions()) {
        if (a->isSeparator()) continue;
        SCOPED_TRACE(a->objectName().toStdString());
        ASSERT_FALSE(a->icon().isNull());
        for (int size : {16, 24}) {
            const QImage normal = a->icon().pixmap(size, size, QIcon::Normal).toImage();
            EXPECT_GE(colouredShare(normal), 0.4) << size;
            const QImage disabled = a->icon().pixmap(size, size, QIcon::Disabled).toImage();
            EXPECT_LT(colouredShare(disabled), 0.05) << size;
        }
    }
    // With BRODEX_SCREENSHOTS set: the tool bar with no file open and with one.
    const QString dir = qEnvironmentVariable("BRODEX_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        shell.resize(800, 120);
        shell.show();
        shell.MI_ENADISABLE();
        shell.mainToolBar()->grab().save(dir + QStringLiteral("/toolbar-no-file.png"));
        setFileState(true, 3);
        shell.MI_ENADISABLE();
        shell.mainToolBar()->grab().save(dir + QStringLiteral("/toolbar-file-open.png"));
        shell.hide();
    }
    QIcon::setThemeName(QString());
}
