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
#include "app/gui/instancechannel.h"
#include "app/gui/qtprompt.h"
#include "app/gui/splashscreen.h"
#include "app/gui/standardshellwindow.h"
#include "app/isapprunning.h"
#include "app/shellstate.h"
#include "app/startup.h"
#include "base/helpers.h"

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
    loadQtTranslations();
    installFontSubstitutions();
    PromptScope prompt;

    // 2. One copy at a time. A file named on the command line goes to the
    // copy that runs (a double click in the file manager); without a file, or
    // when that copy does not take it, the refusal.
    const QString instance = QString::fromLatin1(kInstanceName);
    if (ISAPPRUNNING(instance)) {
        const QString file = commandLineFile(arguments().mid(1));
        if (!file.isEmpty() && handToRunningInstance(instance, file)) return 0;
        ERRMESS(nullptr, QString::fromUtf8(texts::kCaptionError), QString::fromUtf8(texts::kAlreadyRunning));
        return 1;
    }
    // Files handed over by later starts: kept until the shell is there.
    InstanceServer handOver(instance);
    QStringList handedEarly;
    QObject::connect(&handOver, &InstanceServer::fileHanded, &handOver, [this, &handedEarly](const QString& path) {
        if (m_shell)
            m_shell->takeHandedFile(path);
        else
            handedEarly.append(path);
    });
    handOver.listen();

    // 3. Settings.
    m_startup = readStartupSettings();
    if (m_startup.programFolder.isEmpty()) {
        MESS(QString::fromUtf8(texts::kNotInstalled));
        return 1;
    }
    conventions().defaultTableFolder = m_startup.programFolder;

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

    // 7. Its result is not used: DOOPENFILE shows its own messages. A report
    // opens in the report editor.
    if (!m_commandLinePath.isEmpty()) m_shell->openNamedFile(m_commandLinePath);

    // 8.
    m_shell->show();
    for (const QString& path : handedEarly) m_shell->takeHandedFile(path);

    // 9. The splash screen never stands above the log-on dialog.
    if (m_startup.logonFlag) {
        SPLASHSCREEN::dismiss();
        QString id;
        if (!logOn(m_shell.get(), &id)) {
            m_shell.reset();
            return 1;
        }
        m_shell->state().currentLogonId = id;
        m_logonId = id;
    }

    // 10. Until the shell has agreed to close.
    QEventLoop loop;
    QObject::connect(m_shell.get(), &STANDARDSHELLWINDOW::shellClosed, &loop, &QEventLoop::quit);
    loop.exec();
    m_shell.reset();
    return 0;
}

void APP::INITIALIZE() {
    conventions().defaultTableFolder = m_startup.programFolder;
    // The decimal point of the data stays "." (dataLocale(), kDecimalPoint);
    // the default locale is Turkish for Qt's own texts.
    QLocale::setDefault(turkishLocale());
    conventions().searchPath = qEnvironmentVariable("PATH") + QDir::listSeparator() + m_startup.programFolder;
    if (m_startup.splashFlag) showSplash();
    KONTPWDBF();
}

QStringList APP::arguments() const { return QCoreApplication::arguments(); }

std::unique_ptr<STANDARDSHELLWINDOW> APP::createShell() { return std::make_unique<STANDARDSHELLWINDOW>(m_startup); }

}  // namespace brodex
