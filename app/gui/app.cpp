#include "app/gui/app.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <clocale>
#include <cstdio>

#include "app/apptexts.h"
#include "app/conventions.h"
#include "app/gui/fontsubstitutions.h"
#include "app/gui/qtprompt.h"
#include "app/gui/splashscreen.h"
#include "app/gui/standardshellwindow.h"
#include "app/helpers.h"
#include "app/isapprunning.h"
#include "app/shellstate.h"
#include "app/startup.h"

namespace brodex {

namespace {

// Installs the Qt prompt for the life of START unless another one (a test's)
// is installed already.
class PromptScope {
public:
    PromptScope() {
        if (dynamic_cast<ConsolePrompt*>(&Prompt::instance())) {
            m_prompt = std::make_unique<QtPrompt>();
            Prompt::install(m_prompt.get());
        }
    }
    ~PromptScope() {
        if (m_prompt) Prompt::install(nullptr);
    }

private:
    std::unique_ptr<QtPrompt> m_prompt;
};

}  // namespace

bool loadQtTranslations() {
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(qApp);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QStringLiteral("qtbase_tr"), folder)) {
        std::fprintf(stderr, "brodex-tr: qtbase_tr.qm not found in %s; standard dialogs stay untranslated\n",
                     qPrintable(QDir::toNativeSeparators(folder)));
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void preferTurkishForQt() {
    // The C library takes the user's locale now; Qt's later call with the
    // variables below then changes nothing of it, even where no Turkish
    // locale is installed for the C library.
    std::setlocale(LC_ALL, "");
    // LC_ALL would beat LC_TIME: its value goes to LANG, which the other
    // categories fall back on.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        qputenv("LANG", all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "tr_TR.UTF-8");
    qputenv("LC_MESSAGES", "tr_TR.UTF-8");
}

APP::APP() = default;

APP::~APP() = default;

int APP::START() {
    // 1. Conventions, then what every window needs.
    setProcessConventions();
    // The data formats are the program's own (app/conventions.h); Qt's
    // widgets and dialogs speak Turkish.
    QLocale::setDefault(turkishLocale());
    shellState() = ShellState();
    loadQtTranslations();
    installFontSubstitutions();
    PromptScope prompt;

    // 2. One copy at a time.
    if (ISAPPRUNNING(QString::fromLatin1(kInstanceName))) {
        ERRMESS(nullptr, QString::fromUtf8(texts::kCaptionError), QString::fromUtf8(texts::kAlreadyRunning));
        return 1;
    }

    // 3. Settings.
    const StartupSettings settings = readStartupSettings();
    if (settings.programFolder.isEmpty()) {
        MESS(QString::fromUtf8(texts::kNotInstalled));
        return 1;
    }
    ShellState& state = shellState();
    state.programFolder = settings.programFolder;
    state.programDrive = settings.programDrive;
    conventions().defaultTableFolder = settings.programFolder;
    state.logonFlag = settings.logonFlag;
    state.splashFlag = settings.splashFlag;

    // 4.
    INITIALIZE();

    // 5. The data file named on the command line, never evaluated.
    m_commandLinePath = commandLineFile(arguments().mid(1));

    // 6. The shell; its creation sets the check marks from the two flags.
    m_shell = createShell();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        m_shell->resize(qMax(800, work.width() * 4 / 5), qMax(600, work.height() * 4 / 5));
    }

    // 7. Its result is not used: DOOPENFILE shows its own messages.
    if (!m_commandLinePath.isEmpty()) m_shell->DOOPENFILE(m_commandLinePath);

    // 8.
    m_shell->show();

    // 9. The splash screen never stands above the log-on dialog.
    if (state.logonFlag) {
        SPLASHSCREEN::dismiss();
        QString id;
        if (!logOn(m_shell.get(), &id)) {
            m_shell.reset();
            return 1;
        }
        state.currentLogonId = id;
    }

    // 10. Until the shell has agreed to close.
    QEventLoop loop;
    QObject::connect(m_shell.get(), &STANDARDSHELLWINDOW::shellClosed, &loop, &QEventLoop::quit);
    loop.exec();
    m_shell.reset();
    return 0;
}

void APP::INITIALIZE() {
    const ShellState& state = shellState();
    conventions().defaultTableFolder = state.programFolder;
    // The decimal point of the data stays "." (dataLocale(), kDecimalPoint);
    // the default locale is Turkish for Qt's own texts.
    QLocale::setDefault(turkishLocale());
    conventions().searchPath = qEnvironmentVariable("PATH") + QDir::listSeparator() + state.programFolder;
    if (state.splashFlag) showSplash();
    KONTPWDBF();
}

QStringList APP::arguments() const { return QCoreApplication::arguments(); }

std::unique_ptr<STANDARDSHELLWINDOW> APP::createShell() { return std::make_unique<STANDARDSHELLWINDOW>(); }

}  // namespace brodex
