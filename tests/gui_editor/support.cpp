/*
 * Test doubles for the report editor's surroundings: FakeHost is a main window with an MDI area
 * that records each call the editor makes on it (status messages, shell commands, help keywords,
 * counters) and swaps between its own one-item main menu and the menus a mode installs.
 * ScriptedEditorDialogs answers the font, print and set-up dialogs from fields the test sets and
 * counts each request. The key helpers show, activate and focus the target's window before sending
 * press and release, so shortcuts are resolved as for typing. EditorTest builds prompt, dialogs,
 * host and mode in that order and destroys the host first, letting deferred deletions run in
 * between.
 */
#include "support.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QStatusBar>
#include <QTest>

namespace brodex::editor::test {

FakeHost::FakeHost() {
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    setWindowTitle(QStringLiteral("Brodex 2.0 - Kuluçka Programı"));
    // statusBar() creates the bar on its first call, so showStatusMessage always finds one.
    statusBar();
    resize(1280, 800);
    buildMainMenu();
}

// A fresh bar on each call: once another bar has been installed, the old main bar is deleted and
// m_mainMenu, a QPointer, becomes null.
void FakeHost::buildMainMenu() {
    auto* bar = new QMenuBar;
    QMenu* results = bar->addMenu(QStringLiteral("&Sonuçlar"));
    m_editorAction = results->addAction(QStringLiteral("&Editör'de Gözlem\tCtrl+E"));
    m_editorAction->setObjectName(QStringLiteral("SREDITOR"));
    m_editorAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    // Does nothing until attach() has given the host a mode.
    QObject::connect(m_editorAction, &QAction::triggered, this, [this] {
        if (m_mode) m_mode->SREDITOR();
    });
    setMenuBar(bar);  // the bar shown before is deleted later by the window
    m_mainMenu = bar;
}

// True only while the bar built here still exists and is the one shown.
bool FakeHost::mainMenuShown() const { return m_mainMenu && menuBar() == m_mainMenu; }

void FakeHost::setModeMenus(QMenuBar* bar, QToolBar* toolBar) {
    setMenuBar(bar);
    addToolBar(toolBar);
    m_modeToolBar = toolBar;
}

// Counts the call, rebuilds the main menu and removes the mode tool bar; the QPointer check covers
// a tool bar that is already gone.
void FakeHost::restoreMainMenus() {
    ++mainMenuRestores;
    buildMainMenu();
    if (m_modeToolBar) {
        removeToolBar(m_modeToolBar);
        m_modeToolBar->deleteLater();
    }
}

void FakeHost::showStatusMessage(const QString& text) {
    statusMessages.append(text);
    statusBar()->showMessage(text);
}

// Every event is logged; only the cascade and tile events act on the MDI area.
void FakeHost::runShellCommand(const QString& event) {
    shellCommands.append(event);
    if (event == QLatin1String("WINDOWCASCADE")) m_area->cascadeSubWindows();
    if (event == QLatin1String("WINDOWTILE")) m_area->tileSubWindows();
}

// Keeps the font and colour offered so tests can check them; an empty fontAnswer plays a cancelled
// dialog.
std::optional<EditorDialogs::FontChoice> ScriptedEditorDialogs::chooseFont(QWidget*, const QFont& font,
                                                                           const QColor& colour) {
    ++fontDialogs;
    fontAsked = font;
    colourAsked = colour;
    return fontAnswer;
}

// Without pdfPath the dialog counts as cancelled; otherwise output goes to that PDF, and fromPage
// above 0 selects fromPage to toPage, e.g. 2 and 3 print pages two and three.
bool ScriptedEditorDialogs::print(QWidget*, QPrinter& printer) {
    ++printDialogs;
    if (pdfPath.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPrintRange(fromPage > 0 ? QPrinter::PageRange : QPrinter::AllPages);
    printer.setFromTo(fromPage, toPage);
    return true;
}

bool ScriptedEditorDialogs::printerSetup(QWidget*, QPrinter&) {
    ++setupDialogs;
    return true;
}

// The window is shown and made active, the target focused and pending events processed before the
// key is sent, so it arrives with focus and shortcuts already settled.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* top = target->window();
    if (!top->isVisible()) top->show();
    QApplication::setActiveWindow(top);
    target->setFocus();
    QCoreApplication::processEvents();
    // Key events as the window system sends them: shortcuts first.
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), text, modifiers);
    QCoreApplication::processEvents();
}

// A newline becomes a Return key with "\r" as its text; every other character is sent as
// Key_unknown carrying the character as its text.
void typeText(QWidget* target, const QString& text) {
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            pressKey(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else
            pressKey(target, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    }
}

// Three rounds, so deletions posted while the previous round's events ran are carried out too.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// An unreadable file gives an empty array, the same as an empty file.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A file that cannot be opened is left unwritten without any error.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QString sampleReport(const char* name) {
    return QStringLiteral(BRODEX_SOURCE_DIR "/tests/fixtures/reports/") + QLatin1String(name);
}

// The data folder is the temporary directory with a trailing slash; attach() links the host back
// to the mode so its Ctrl+E action reaches it.
void EditorTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    prompt = std::make_unique<ScriptedPrompt>();
    dialogs = std::make_unique<ScriptedEditorDialogs>();
    host = std::make_unique<FakeHost>();
    host->data = m_dir.path() + QLatin1Char('/');
    mode = std::make_unique<ReportEditorMode>(*host);
    host->attach(mode.get());
    host->show();
    QApplication::setActiveWindow(host.get());
}

void EditorTest::TearDown() {
    // Close without questions: nothing is changed any more.
    for (PADWIN* w : mode->editors()) w->setLCHANGE(false);
    mode->closeAllWindows();
    settle();
    // The host goes before the mode it only points to, and settle() runs after it so its deferred
    // deletions are done before the mode is destroyed.
    host.reset();
    settle();
    mode.reset();
    dialogs.reset();
    prompt.reset();
}

// The old file is removed first because QFile::copy does not overwrite; the copy takes the given
// name if any, else the sample's own.
QString EditorTest::copySample(const char* name, const QString& as) {
    const QString target = dataPath(as.isEmpty() ? QLatin1String(name) : as);
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(sampleReport(name), target));
    return target;
}

// Null when the mode has no pad menu at the moment.
QAction* EditorTest::padAction(const QString& event) const {
    STANDARDPADMENU* menu = mode->padMenu();
    return menu ? menu->action(event) : nullptr;
}

// Null when no subwindow is current or its widget is not a PADWIN.
PADWIN* EditorTest::activeEditor() const {
    QMdiSubWindow* sub = host->mdiArea()->currentSubWindow();
    return sub ? qobject_cast<PADWIN*>(sub->widget()) : nullptr;
}

QStringList EditorTest::captions() const {
    QStringList list;
    for (PADWIN* w : mode->editors()) list.append(w->windowTitle());
    return list;
}

// Counts only boxes whose caption and text both match exactly.
int EditorTest::boxCount(const QString& caption, const QString& text) const {
    int n = 0;
    for (const PromptBox& b : prompt->boxes)
        if (b.caption == caption && b.text == text) ++n;
    return n;
}

}  // namespace brodex::editor::test
