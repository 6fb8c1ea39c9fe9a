#include "app/gui/splashscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "app/apptexts.h"
#include "app/gui/aboutfonts.h"
#include "base/gui/dialogunits.h"
#include "base/prompt.h"
#include "users/gui/passwordfields.h"

namespace brodex {

namespace {
QPointer<SPLASHSCREEN> g_splash;
constexpr int kLifetimeMs = 3000;
}  // namespace

int SPLASHSCREEN::pauseMilliseconds = 1000;

SPLASHSCREEN* SPLASHSCREEN::current() { return g_splash.data(); }

void SPLASHSCREEN::dismiss() {
    if (g_splash) g_splash->TIMER();
}

SPLASHSCREEN::SPLASHSCREEN(QWidget* owner)
    : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SPLASHSCREEN"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    const DialogUnits du(font());
    setFixedSize(du.x(408), du.y(180));
    setStyleSheet(QStringLiteral("SPLASHSCREEN { background: #fdf6e3; border: 1px solid #8f6a2e; }"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("SPLASHBMP"));
    picture->setGeometry(du.rect(6, 6, 200, 166));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap(QStringLiteral(":/splash/splash.png"))
                           .scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    auto* title = new QLabel(QString::fromUtf8(texts::kSplashTitle), this);
    title->setObjectName(QStringLiteral("SPLASHTEXT"));
    title->setGeometry(du.rect(212, 92, 192, 18));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(calligraphyFont(14));
    title->setStyleSheet(QStringLiteral("color: black;"));

    auto* name = new QLabel(QString::fromUtf8(texts::kProgramName), this);
    name->setObjectName(QStringLiteral("SPLASHTEXT1"));
    name->setGeometry(du.rect(268, 66, 86, 16));
    QFont nameFont(QStringLiteral("MS Sans Serif"), 14, QFont::Bold);
    nameFont.setUnderline(true);
    name->setFont(nameFont);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("FIXEDICON"));
    icon->setGeometry(du.rect(366, 147, 28, 26));
    icon->setAlignment(Qt::AlignCenter);
    const int side = qMin(icon->width(), icon->height());
    icon->setPixmap(programIcon().pixmap(side, side));

    g_splash = this;
    qApp->installEventFilter(this);
    Prompt::setBeforeBoxHook(&SPLASHSCREEN::dismiss);
}

SPLASHSCREEN::~SPLASHSCREEN() {
    if (qApp) qApp->removeEventFilter(this);
}

void SPLASHSCREEN::SHOW() {
    show();
    raise();
    QTimer::singleShot(kLifetimeMs, this, &SPLASHSCREEN::TIMER);
    QCoreApplication::processEvents();
    // The pause: the picture stays in front while start-up waits.
    QElapsedTimer waited;
    waited.start();
    while (g_splash == this && waited.elapsed() < pauseMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        if (waited.elapsed() < pauseMilliseconds) QThread::msleep(10);
    }
}

void SPLASHSCREEN::TIMER() {
    if (g_splash == this) {
        g_splash = nullptr;
        if (Prompt::beforeBoxHook() == &SPLASHSCREEN::dismiss) Prompt::setBeforeBoxHook(nullptr);
    }
    qApp->removeEventFilter(this);
    hide();
    close();
}

bool SPLASHSCREEN::eventFilter(QObject* watched, QEvent* event) {
    // Another dialog coming up (a message box, the log-on dialog): step aside.
    if (event->type() == QEvent::Show && watched != this) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && qobject_cast<QDialog*>(w)) {
            TIMER();
        } else if (w && w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
            // The shell coming up: the picture stays in front of it, also where
            // no window manager keeps it on top.
            QTimer::singleShot(0, this, [this] {
                if (g_splash == this) raise();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace brodex
