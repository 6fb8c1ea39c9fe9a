// The splash screen at start-up, the about box and the help commands in the
// program's own shell: which help file and which place each command, key and
// menu item opens, from the shell, a data window and the report editor.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <list>

#include "app/gui/app.h"
#include "app/gui/bdxhakkinda.h"
#include "app/gui/splashscreen.h"
#include "app/helpers.h"
#include "editor/gui/editordialogs.h"
#include "editor/gui/editormode.h"
#include "entry/bdx_browser.h"
#include "entry/datawindow.h"
#include "entry/rke_win_menu.h"
#include "help/gui/helpviewer.h"
#include "shellfixture.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace brodex;
using namespace brodex::test;
using help::HelpViewer;

namespace {

const QString kMini = QStringLiteral(BRODEX_FIXTURES "/help/mini.chm");

// Start-up with the real splash screen; notes whether it is up when the
// shell is made, when a box comes and when the log-on starts.
class SplashApp : public APP {
public:
    QStringList calls;
    bool boxOnOpen = false;

protected:
    QStringList arguments() const override {
        return boxOnOpen ? QStringList{QStringLiteral("brodex-tr"), QStringLiteral("/yok/KUMES.GVD")}
                         : QStringList{QStringLiteral("brodex-tr")};
    }
    static QString splashState() {
        SPLASHSCREEN* s = SPLASHSCREEN::current();
        return s && s->isVisible() ? QStringLiteral("splash") : QStringLiteral("none");
    }
    std::unique_ptr<STANDARDSHELLWINDOW> createShell() override {
        calls << QStringLiteral("shell:") + splashState();
        auto shell = std::make_unique<STANDARDSHELLWINDOW>(startupSettings());
        STANDARDSHELLWINDOW* s = shell.get();
        QTimer::singleShot(0, s, [s] { s->close(); });
        return shell;
    }
    void KONTPWDBF() override {}
    bool logOn(STANDARDSHELLWINDOW*, QString* id) override {
        calls << QStringLiteral("logOn:") + splashState();
        *id = QStringLiteral("AYŞE");
        return true;
    }
};

// Notes whether the splash screen is up when each box comes.
class SplashWatchingPrompt : public ScriptedPrompt {
public:
    // Every question is answered Yes (the quit question ends the run).
    Answer show(const PromptBox& box) override {
        splashAtBox << (SPLASHSCREEN::current() != nullptr);
        const Answer a = ScriptedPrompt::show(box);
        return box.buttons == PromptBox::Buttons::Ok ? a : Answer::Yes;
    }
    QList<bool> splashAtBox;
};

class HelpTest : public ShellTest {
protected:
    // The state a shell of the test starts with: where its help files are.
    static ShellState installed() { return ShellState::fromStartup(testStartup()); }
    void SetUp() override {
        ShellTest::SetUp();
        SPLASHSCREEN::pauseMilliseconds = 0;
    }
    void TearDown() override {
        SPLASHSCREEN::dismiss();
        SPLASHSCREEN::pauseMilliseconds = 1000;
        ShellTest::TearDown();
    }
    // Start-up takes the single-instance lock for the rest of the process:
    // each start of a test gets a lock folder of its own.
    void freshLockFolder() {
        m_lockFolders.emplace_back();
        qputenv("TMPDIR", m_lockFolders.back().path().toLocal8Bit());
    }
    std::list<QTemporaryDir> m_lockFolders;

    // Both help files of the program folder, as the small test file.
    void installHelpFiles() {
        ASSERT_TRUE(QFile::copy(kMini, installed().helpFile()));
        ASSERT_TRUE(QFile::copy(kMini, installed().knowledgeFile()));
    }
    void startShell(STANDARDSHELLWINDOW& shell) {
        shell.show();
        activate(shell);
        shell.MI_ENADISABLE();
    }
    // The shell's window active again (the viewer takes it when it comes up).
    static void activate(QWidget& window) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A key as the user presses it in a widget of the shell's window.
    static void press(STANDARDSHELLWINDOW& shell, QWidget* w, Qt::Key key) {
        activate(shell);
        w->setFocus();
        QTest::keyClick(w, key);
    }
    // Where the viewer stands: file, tab and page.
    static QString place(STANDARDSHELLWINDOW& shell) {
        HelpViewer* v = shell.helpViewer();
        if (!v) return QStringLiteral("no viewer");
        const QString file = QFileInfo(v->filePath()).fileName();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(file, QString::number(v->tabs()->currentIndex()), v->currentPage(),
                 v->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    }
    // Runs `action` and closes the modal box it opens; returns the box's name
    // and caption (and its owner), "" when none came.
    static QString aboutBoxOf(const std::function<void()>& action, QWidget** owner = nullptr,
                              const std::function<void(QWidget*)>& inspect = {}) {
        QString seen;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->objectName() + QLatin1Char(' ') + modal->windowTitle();
                if (owner) *owner = modal->parentWidget();
                if (inspect) inspect(modal);
                modal->close();
            }
        });
        action();
        return seen;
    }
};

}  // namespace

TEST_F(HelpTest, SplashShowsOnlyWhenItsSettingIsOn) {
    const struct {
        const char* settings;
        const char* atShell;
    } cases[] = {{"\"Kpath\"=\"/opt/b\"\n\"Klogo\"=\"1\"\n", "shell:splash"},
                 {"\"Kpath\"=\"/opt/b\"\n\"Klogo\"=\"0\"\n", "shell:none"},
                 {"\"Kpath\"=\"/opt/b\"\n", "shell:none"}};
    for (const auto& c : cases) {
        writeSettings(c.settings);
        freshLockFolder();
        SplashApp app;
        m_prompt.answers = {Prompt::Answer::Yes};
        EXPECT_EQ(app.START(), 0);
        EXPECT_EQ(app.calls, QStringList{QString::fromLatin1(c.atShell)}) << c.settings;
        if (QString::fromLatin1(c.atShell) == QLatin1String("shell:none")) {
            for (QWidget* w : QApplication::topLevelWidgets())
                EXPECT_EQ(qobject_cast<SPLASHSCREEN*>(w), nullptr) << "no splash window is made when it is off";
        }
        SPLASHSCREEN::dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HelpTest, SplashStepsAsideForAStartupMessageAndTheLogOn) {
    writeSettings("\"Kpath\"=\"/opt/b\"\n\"Klogo\"=\"1\"\n\"Kldlg\"=\"1\"\n");
    for (const bool boxOnOpen : {true, false}) {
        freshLockFolder();
        SplashWatchingPrompt prompt;
        SplashApp app;
        app.boxOnOpen = boxOnOpen;  // a command-line file that is not there: the open command's box
        EXPECT_EQ(app.START(), 0);
        ASSERT_FALSE(prompt.splashAtBox.isEmpty());
        EXPECT_FALSE(prompt.splashAtBox.contains(true)) << boxOnOpen;
        if (boxOnOpen) {
            EXPECT_GE(prompt.boxes.size(), 2);  // the open command's box and the quit question
        }
        EXPECT_EQ(app.calls, (QStringList{QStringLiteral("shell:splash"), QStringLiteral("logOn:none")})) << boxOnOpen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A real dialog shown while the splash is up sends it away too.
    SPLASHSCREEN* splash = new SPLASHSCREEN;
    splash->SHOW();
    ASSERT_EQ(SPLASHSCREEN::current(), splash);
    QDialog other;
    other.show();
    EXPECT_EQ(SPLASHSCREEN::current(), nullptr);
}

TEST_F(HelpTest, SplashAndAboutBoxLayout) {
    SPLASHSCREEN* splash = new SPLASHSCREEN;
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("SPLASHTEXT"))->text(), QStringLiteral("KULUÇKA PROGRAMI"));
    EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("SPLASHTEXT1"))->text(), QStringLiteral("Brodex 2.0"));
    EXPECT_FALSE(splash->findChild<QLabel*>(QStringLiteral("SPLASHBMP"))->pixmap().isNull());
    EXPECT_FALSE(splash->findChild<QLabel*>(QStringLiteral("FIXEDICON"))->pixmap().isNull());
    delete splash;

    // The credit lines come from the installation settings; blanks give the defaults.
    writeSettings("\"Kpath\"=\"/opt/b\"\n\"Kauthor\"=\"Dr. Ayşe Kaya\"\n\"Kdept\"=\"  \"\n");
    STANDARDSHELLWINDOW shell(testStartup());
    QStringList lines;
    const QString seen =
        aboutBoxOf([&] { shell.commandAction(QStringLiteral("BDXHAKKINDA"))->trigger(); }, nullptr,
                   [&](QWidget* box) {
                       for (const char* n : {"NAME", "TITLE", "AUTHOR", "FACULTY", "DEPARTMENT", "YEARPLACE"})
                           lines << box->findChild<QLabel*>(QLatin1String(n))->text();
                   });
    EXPECT_EQ(seen, QStringLiteral("BDXHAKKINDA Hakkında"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Brodex 2.0"), QStringLiteral(" KULUÇKA PROGRAMI"),
                                  QStringLiteral("Dr. Ayşe Kaya"), QStringLiteral("Üniversite ve fakülte"),
                                  QStringLiteral("Bölüm"), QStringLiteral("Türkiye")}));
}

TEST_F(HelpTest, HelpCommandsOfTheShellOpenTheRightFileAndPlace) {
    installHelpFiles();
    STANDARDSHELLWINDOW shell(testStartup());
    startShell(shell);
    EXPECT_EQ(shell.helpViewer(), nullptr);
    // Each step: a command (or key) and where the one viewer then stands.
    const struct {
        const char* command;
        const char* place;
    } steps[] = {
        {"HELPINDEX", "Brodex.chm 1 /giris.htm shown"},
        {"HELPCONTENTS", "Brodex.chm 0 /giris.htm shown"},
        {"STATEOFKNOWLEDGE", "BDX_State_of_Knowledge.chm 0 /giris.htm shown"},
        {"HELPINDEX", "Brodex.chm 1 /giris.htm shown"},  // F1 after "Bilgi Ara": the program's own file again
        {"STATEOFKNOWLEDGE", "BDX_State_of_Knowledge.chm 0 /giris.htm shown"},
        {"HELPCONTENTS", "Brodex.chm 0 /giris.htm shown"},  // and F2
        {"key F1", "Brodex.chm 1 /giris.htm shown"},
        {"key F2", "Brodex.chm 0 /giris.htm shown"},
        {"key Ctrl+A", "BDX_State_of_Knowledge.chm 0 /giris.htm shown"},
    };
    HelpViewer* first = nullptr;
    for (const auto& s : steps) {
        const QString command = QString::fromLatin1(s.command);
        if (command.startsWith(QLatin1String("key "))) {
            activate(shell);
            QTest::keySequence(&shell, QKeySequence(command.mid(4)));
        } else {
            shell.commandAction(command)->trigger();
        }
        EXPECT_EQ(place(shell), QString::fromLatin1(s.place)) << s.command;
        if (!first) first = shell.helpViewer();
        EXPECT_EQ(shell.helpViewer(), first) << "one viewer, reused";
    }
    shell.showKnowledgeTopic(QStringLiteral("Veri Girişi"));
    EXPECT_EQ(place(shell), QStringLiteral("BDX_State_of_Knowledge.chm 0 /konu/kulucka.htm shown"));
    shell.HELPUSINGHELP();
    EXPECT_TRUE(first->browser()->toPlainText().contains(QStringLiteral("Yardım nasıl kullanılır?")));
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
}

// Answers the print dialog with "print to this PDF file".
class PdfPrintDialogs : public editor::EditorDialogs {
public:
    explicit PdfPrintDialogs(QString pdf) : m_pdf(std::move(pdf)) { install(this); }
    ~PdfPrintDialogs() override { install(nullptr); }
    std::optional<FontChoice> chooseFont(QWidget*, const QFont&, const QColor&) override { return std::nullopt; }
    bool print(QWidget*, QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdf);
        return true;
    }
    bool printerSetup(QWidget*, QPrinter&) override { return false; }

private:
    QString m_pdf;
};

TEST_F(HelpTest, PrintPrintsThePageShown) {
    installHelpFiles();
    STANDARDSHELLWINDOW shell(testStartup());
    shell.showHelpTopic(QStringLiteral("Veri Girişi"));
    const QString pdf = testStartup().programFolder + QStringLiteral("/sayfa.pdf");
    PdfPrintDialogs dialogs(pdf);
    shell.helpViewer()->printAction()->trigger();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return;
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("İNKÜBATÖR")));
}

TEST_F(HelpTest, MissingHelpFileShowsTheViewersMessage) {
    STANDARDSHELLWINDOW shell(testStartup());
    shell.HELPINDEX();
    ASSERT_NE(shell.helpViewer(), nullptr);
    const QString text = shell.helpViewer()->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Yardım dosyası bulunamadı"))) << text.toStdString();
    EXPECT_TRUE(text.contains(installed().helpFile()));
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
}

TEST_F(HelpTest, F1OnAHighlightedMenuItemShowsItsHelpContext) {
    installHelpFiles();
    STANDARDSHELLWINDOW shell(testStartup());
    startShell(shell);
    QAction* fileNew = shell.commandAction(QStringLiteral("FILENEW"));
    QMenu* fileMenu = nullptr;
    for (QAction* title : shell.mainMenuBar()->actions())
        if (title->menu() && title->menu()->actions().contains(fileNew)) fileMenu = title->menu();
    ASSERT_NE(fileMenu, nullptr);
    fileMenu->popup(shell.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
    fileMenu->setActiveAction(fileNew);
    QTest::keyClick(fileMenu, Qt::Key_F1);
    EXPECT_FALSE(fileMenu->isVisible());
    EXPECT_EQ(place(shell), QStringLiteral("Brodex.chm 0 /giris.htm#yeni shown"));
}

TEST_F(HelpTest, F1InAFieldOfTheRecordDialogShowsTheFieldsHelpContext) {
    installHelpFiles();
    STANDARDSHELLWINDOW shell(testStartup());
    setFileState(true, 1);
    startShell(shell);
    shell.commandAction(QStringLiteral("STARTRKE_WINDOW"))->trigger();
    DATAWINDOW* w = DATAWINDOW::openWindow();
    ASSERT_NE(w, nullptr);
    w->winMenu()->action("VIEWFORM")->trigger();
    QWidget* field = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* child : top->findChildren<QWidget*>())
            if (child->property("helpContext").toString() == QLatin1String("RKEComServer_FARM")) field = child;
    ASSERT_NE(field, nullptr);
    field->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    EXPECT_EQ(place(shell), QStringLiteral("Brodex.chm 0 /konu/olcu.htm shown"));
}

TEST_F(HelpTest, HelpAndAboutKeysOfADataWindowAndTheEditorReachTheShell) {
    installHelpFiles();
    STANDARDSHELLWINDOW shell(testStartup());
    setFileState(true, 1);
    startShell(shell);
    shell.commandAction(QStringLiteral("STARTRKE_WINDOW"))->trigger();
    DATAWINDOW* w = DATAWINDOW::openWindow();
    ASSERT_NE(w, nullptr);
    press(shell, w->browser(), Qt::Key_F1);
    EXPECT_EQ(place(shell), QStringLiteral("Brodex.chm 1 /giris.htm shown"));
    press(shell, w->browser(), Qt::Key_F2);  // "Veri Girişi"
    EXPECT_EQ(place(shell), QStringLiteral("Brodex.chm 1 /konu/kulucka.htm shown"));
    QWidget* owner = nullptr;
    EXPECT_EQ(aboutBoxOf([&] { press(shell, w->browser(), Qt::Key_F4); }, &owner),
              QStringLiteral("BDXHAKKINDA Hakkında"));
    EXPECT_EQ(owner, &shell);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    shell.helpViewer()->hide();
    shell.SREDITOR();
    shell.editorMode().RE_FILENEW();
    ASSERT_TRUE(shell.editorMode().isEditorMode());
    activate(shell);
    QWidget* pad = QApplication::focusWidget();
    ASSERT_NE(pad, nullptr);
    press(shell, pad, Qt::Key_F1);
    EXPECT_EQ(place(shell), QStringLiteral("Brodex.chm 1 /konu/kulucka.htm shown"));
    press(shell, pad, Qt::Key_F2);  // "Rapor Editörü"
    EXPECT_EQ(place(shell), QStringLiteral("Brodex.chm 1 /konu/olcu.htm shown"));
    press(shell, pad, Qt::Key_F3);
    EXPECT_TRUE(shell.helpViewer()->browser()->toPlainText().contains(QStringLiteral("Yardım nasıl kullanılır?")));
    EXPECT_EQ(aboutBoxOf([&] { press(shell, pad, Qt::Key_F4); }), QStringLiteral("BDXHAKKINDA Hakkında"));
}

// The splash screen, the about box and the help viewer on the built help
// file (the test file when it was not built), for looking at:
// BRODEX_SCREENSHOTS=<folder> test_gui_app --gtest_filter='HelpTest.Pictures'
TEST_F(HelpTest, Pictures) {
    const QString folder = qEnvironmentVariable("BRODEX_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "BRODEX_SCREENSHOTS not set";
    const QString built = QStringLiteral(BRODEX_BINARY_DIR "/help/Brodex.chm");
    ASSERT_TRUE(QFile::copy(QFileInfo::exists(built) ? built : kMini, installed().helpFile()));

    SPLASHSCREEN* splash = new SPLASHSCREEN;
    splash->show();
    EXPECT_TRUE(splash->grab().save(folder + QStringLiteral("/splash.png")));
    delete splash;

    STANDARDSHELLWINDOW shell(testStartup());
    BDXHAKKINDA about(&shell);
    about.show();
    EXPECT_TRUE(about.grab().save(folder + QStringLiteral("/about.png")));
    about.close();

    shell.HELPCONTENTS();
    HelpViewer* v = shell.helpViewer();
    ASSERT_NE(v, nullptr);
    v->resize(1000, 640);
    v->contentsTree()->expandAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v->grab().save(folder + QStringLiteral("/help-contents.png")));

    shell.HELPINDEX();
    QTest::keyClicks(v->indexEdit(), QStringLiteral("veri g"));
    QTest::keyClick(v->indexEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v->grab().save(folder + QStringLiteral("/help-index.png")));

    v->tabs()->setCurrentIndex(HelpViewer::SearchTab);
    v->searchEdit()->setText(QStringLiteral("erken ölüm"));
    v->runSearch();
    if (v->searchList()->count() > 0) emit v->searchList()->itemActivated(v->searchList()->item(0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(v->grab().save(folder + QStringLiteral("/help-search.png")));
}
