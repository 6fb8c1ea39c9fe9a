#include "users/gui/newpassworddialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "base/gui/dialogunits.h"
#include "base/helpers.h"
#include "base/prompt.h"
#include "editor/gui/tqsle.h"
#include "users/gui/passwordfields.h"
#include "users/pwserver.h"
#include "users/turkishcase.h"
#include "users/usertexts.h"

namespace brodex {

namespace {

QString utf8(const char* s) { return QString::fromUtf8(s); }

// A label of the layout's place; when the words do not fit there with
// the font at hand it takes the room up to its field, then to the left
// down to `leftmost`, so that no word is cut.
QLabel* label(QWidget* parent, const char* name, const char* text, QRect geometry, int rightmost, int leftmost) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAccessibleName(utf8(text));
    const QFontMetrics metrics(parent->font());
    QString shown = fitLabelText(utf8(text), metrics, geometry.width());
    int needed = 0;
    for (QString line : shown.split(QLatin1Char('\n')))
        needed = qMax(needed, metrics.horizontalAdvance(line.remove(QLatin1Char('&'))));
    if (needed > geometry.width()) {
        int left = geometry.left();
        int width = qMin(needed, rightmost - left);
        if (width < needed) {
            left = qMax(leftmost, rightmost - needed);
            width = rightmost - left;
        }
        geometry = QRect(left, geometry.top(), width, geometry.height());
        shown = fitLabelText(utf8(text), metrics, geometry.width());
    }
    l->setGeometry(geometry);
    l->setText(shown);
    return l;
}

TQSLE* edit(QWidget* parent, const char* name, const QRect& geometry) {
    auto* e = new TQSLE(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(geometry);
    return e;
}

void notice(QWidget* owner, const char* text) {
    showBox(utf8(usertexts::kCaptionNotice), utf8(text), PromptBox::Icon::Information, PromptBox::Buttons::Ok, owner);
}

}  // namespace

NEWPASSWORDDIALOG::NEWPASSWORDDIALOG(QWidget* owner, const QString& caption, bool addMode, const QString& programFolder,
                                     const QString& logonId)
    : QDialog(owner) {
    setObjectName(QStringLiteral("NewPasswordDialog"));
    setWindowTitle(utf8(usertexts::kPasswordDialogCaption));
    setWindowIcon(programIcon());
    setModal(true);
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    const DialogUnits du(font());
    setFixedSize(du.x(235), du.y(87));

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GROUPBOX1"));
    group->setGeometry(du.rect(4, 0, 176, 84));

    auto* t1 =
        label(this, "THEFIXEDTEXT1", usertexts::kCurrentPasswordLabel, du.rect(12, 11, 60, 13), du.x(74), du.x(7));
    m_current = edit(this, "CURRENTPASSWORDSLE", du.rect(76, 11, 75, 11));
    m_current->setEchoMode(QLineEdit::Password);
    m_current->setStatusTip(utf8(usertexts::kCurrentPasswordDescription));
    m_current->setAccessibleDescription(utf8(usertexts::kCurrentPasswordDescription));
    t1->setBuddy(m_current);

    auto* t2 = label(this, "THEFIXEDTEXT2", usertexts::kNewPasswordLabel, du.rect(12, 29, 60, 11), du.x(74), du.x(7));
    m_new = edit(this, "NEWPASSWORDSLE", du.rect(76, 29, 96, 11));
    makeCapitalPasswordField(m_new);
    m_new->setAccessibleName(utf8(usertexts::kNewPasswordCaption));
    m_new->setStatusTip(utf8(usertexts::kNewPasswordDescription));
    m_new->setAccessibleDescription(utf8(usertexts::kNewPasswordDescription));
    t2->setBuddy(m_new);

    auto* t3 = label(this, "THEFIXEDTEXT3", usertexts::kRetypeLabel, du.rect(12, 44, 60, 18), du.x(74), du.x(7));
    m_retype = edit(this, "RETYPEPASSWORDSLE", du.rect(76, 48, 96, 11));
    makeCapitalPasswordField(m_retype);
    m_retype->setAccessibleName(utf8(usertexts::kNewPasswordCaption));
    m_retype->setStatusTip(utf8(usertexts::kNewPasswordDescription));
    t3->setBuddy(m_retype);

    auto* ok = new QPushButton(utf8(usertexts::kButtonOk), this);
    ok->setObjectName(QStringLiteral("OKBUTTON"));
    ok->setGeometry(du.rect(184, 36, 48, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(utf8(usertexts::kButtonCancel), this);
    cancel->setObjectName(QStringLiteral("CANCELBUTTON"));
    cancel->setGeometry(du.rect(184, 55, 48, 12));
    cancel->setAutoDefault(false);

    m_newUser = edit(this, "SLENEWUSER", du.rect(76, 66, 73, 11));
    auto* t4 = label(this, "FIXEDTEXT3", usertexts::kNewUserLabel, du.rect(12, 66, 60, 11), du.x(74), du.x(7));
    t4->setBuddy(m_newUser);

    const QRect lockPlace = du.rect(196, 7, 21, 20);
    const int side = qMin(lockPlace.width(), lockPlace.height());
    m_locked = new QLabel(this);
    m_locked->setObjectName(QStringLiteral("LOCKEDBMP"));
    m_locked->setGeometry(lockPlace);
    m_locked->setPixmap(padlockPicture(false, QSize(side, side)));
    m_locked->setAlignment(Qt::AlignCenter);
    m_unlocked = new QLabel(this);
    m_unlocked->setObjectName(QStringLiteral("UNLOCKEDBMP"));
    m_unlocked->setGeometry(lockPlace);
    m_unlocked->setPixmap(padlockPicture(true, QSize(side, side)));
    m_unlocked->setAlignment(Qt::AlignCenter);

    setTabOrder(m_current, m_new);
    setTabOrder(m_new, m_retype);
    setTabOrder(m_retype, m_newUser);
    setTabOrder(m_newUser, ok);
    setTabOrder(ok, cancel);

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPadlockPause);
    connect(m_pause, &QTimer::timeout, this, &NEWPASSWORDDIALOG::checkCurrentPassword);
    connect(m_current, &QLineEdit::textChanged, this, &NEWPASSWORDDIALOG::EDITCHANGE);
    connect(m_current, &QLineEdit::editingFinished, this, &NEWPASSWORDDIALOG::checkCurrentPassword);
    connect(ok, &QPushButton::clicked, this, &NEWPASSWORDDIALOG::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &NEWPASSWORDDIALOG::CANCELBUTTON);

    // On opening.
    m_addMode = false;
    setWindowTitle(caption);
    m_logonId = logonId;
    m_server = std::make_unique<PWSERVER>(programFolder);
    if (addMode) m_addMode = true;
    m_account = m_server->findAccount(m_logonId);
    m_current->clear();
    m_new->clear();
    m_retype->clear();
    showPadlock(false);
    m_current->setFocus();
}

NEWPASSWORDDIALOG::~NEWPASSWORDDIALOG() = default;

bool NEWPASSWORDDIALOG::padlockOpen() const { return !m_unlocked->isHidden(); }

void NEWPASSWORDDIALOG::showPadlock(bool open) {
    m_locked->setVisible(!open);
    m_unlocked->setVisible(open);
}

bool NEWPASSWORDDIALOG::currentVerifies(const QString& typed) {
    if (m_checked && typed == m_checkedText) return m_checkedResult;
    bool ok = false;
    if (m_server && m_account != 0 && m_server->goTo(m_account)) {
        ++m_checks;
        ok = m_server->verifyPassword(typed);
    }
    m_checked = true;
    m_checkedText = typed;
    m_checkedResult = ok;
    return ok;
}

void NEWPASSWORDDIALOG::EDITCHANGE() {
    // An emptied field changes nothing; otherwise wait for a pause.
    if (m_current->text().isEmpty()) {
        m_pause->stop();
        return;
    }
    m_pause->start();
}

void NEWPASSWORDDIALOG::checkCurrentPassword() {
    m_pause->stop();
    const QString typed = m_current->text();
    if (typed.isEmpty()) return;
    if (currentVerifies(typed)) {
        showPadlock(true);
        m_new->setFocus();
    } else {
        showPadlock(false);
    }
}

void NEWPASSWORDDIALOG::OKBUTTON() {
    m_pause->stop();
    // 1. The current password.
    const QString current = m_current->text();
    const bool currentOk = !current.isEmpty() && currentVerifies(current);
    showPadlock(currentOk);
    if (!currentOk) {
        if (!current.isEmpty()) ERRMESS(this, utf8(usertexts::kCurrentInvalid));
        m_current->setFocus();
        return;
    }
    // 2. A new password (blanks alone are none).
    const QString newPassword = m_new->text();
    if (normalisePassword(newPassword).isEmpty()) {
        ERRMESS(this, utf8(usertexts::kNewPasswordMissing));
        m_new->setFocus();
        return;
    }
    // 3. Typed the same twice.
    if (normalisePassword(newPassword) != normalisePassword(m_retype->text())) {
        ERRMESS(this, utf8(usertexts::kNewPasswordInvalid));
        m_new->setFocus();
        return;
    }
    // 4. Add mode: a name, as it will be stored.
    const QByteArray name = storedLogonName(m_newUser->text());
    if (m_addMode && name.isEmpty()) {
        notice(this, usertexts::kNewUserMissing);
        m_newUser->setFocus();
        return;
    }
    // 5. Nobody else has it, compared as it will be stored. A name written
    // with the plain I by an older installation counts as the same.
    if (!name.isEmpty()) {
        QByteArray plain = name;
        plain.replace('\xDD', 'I');
        for (const QByteArray& n : {name, plain}) {
            const uint32_t holder = m_server->accountNamed(n);
            if (holder != 0 && (m_addMode || holder != m_account)) {
                notice(this, usertexts::kNameTaken);
                m_newUser->setFocus();
                return;
            }
        }
    }

    // Change mode without a new name keeps the current one.
    const bool rename = !name.isEmpty();
    bool written = m_addMode ? m_server->addAccount() : m_server->goTo(m_account);
    written = written && m_server->setPassword(newPassword);
    if (written && rename) written = m_server->setName(m_newUser->text());
    written = written && m_server->commit();
    closeServer();
    if (!written) {
        ERRMESS(this, utf8(usertexts::kWriteFailed));
    } else if (!m_addMode && rename) {
        // The renamed user is still the one logged on.
        m_logonId = fromCp1254(name);
    }
    accept();
}

void NEWPASSWORDDIALOG::CANCELBUTTON() {
    closeServer();
    QDialog::reject();
}

void NEWPASSWORDDIALOG::reject() { CANCELBUTTON(); }

void NEWPASSWORDDIALOG::closeServer() {
    m_pause->stop();
    if (m_server) m_server->close();
    m_server.reset();
    m_account = 0;
}

}  // namespace brodex
