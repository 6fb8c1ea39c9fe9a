#include "users/gui/logondialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/gui/dialogunits.h"
#include "base/helpers.h"
#include "users/gui/passwordfields.h"
#include "users/pwserver.h"
#include "users/usertexts.h"

namespace brodex {

namespace {
constexpr quint16 kAttempts = 3;
}

LOGONDIALOG::LOGONDIALOG(QWidget* owner, const QString& programFolder) : QDialog(owner), m_folder(programFolder) {
    setObjectName(QStringLiteral("LogonDialog"));
    setWindowTitle(QString::fromUtf8(usertexts::kLogonCaption));
    setWindowIcon(programIcon());
    setModal(true);
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    const DialogUnits du(font());
    setFixedSize(du.x(180), du.y(44));

    auto* nameLabel = new QLabel(this);
    nameLabel->setAccessibleName(QString::fromUtf8(usertexts::kLogonNameLabel));
    nameLabel->setObjectName(QStringLiteral("THEFIXEDTEXT1"));
    nameLabel->setGeometry(du.rect(8, 7, 44, 11));
    nameLabel->setText(fitLabelText(nameLabel->accessibleName(), fontMetrics(), nameLabel->width()));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NAME"));
    m_name->setGeometry(du.rect(52, 7, 68, 11));
    nameLabel->setBuddy(m_name);

    auto* passwordLabel = new QLabel(this);
    passwordLabel->setAccessibleName(QString::fromUtf8(usertexts::kLogonPasswordLabel));
    passwordLabel->setObjectName(QStringLiteral("THEFIXEDTEXT2"));
    passwordLabel->setGeometry(du.rect(8, 25, 40, 13));
    passwordLabel->setText(fitLabelText(passwordLabel->accessibleName(), fontMetrics(), passwordLabel->width()));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("PASSWORD"));
    m_password->setGeometry(du.rect(52, 25, 68, 11));
    makeCapitalPasswordField(m_password);
    passwordLabel->setBuddy(m_password);

    auto* ok = new QPushButton(QString::fromUtf8(usertexts::kButtonOk), this);
    ok->setObjectName(QStringLiteral("PBTAMAM"));
    ok->setGeometry(du.rect(128, 7, 44, 12));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8(usertexts::kButtonCancel), this);
    cancel->setObjectName(QStringLiteral("PBIPTAL"));
    cancel->setGeometry(du.rect(128, 25, 44, 13));
    cancel->setAutoDefault(false);

    setTabOrder(m_name, m_password);
    setTabOrder(m_password, ok);
    setTabOrder(ok, cancel);
    m_name->setFocus();
    connect(ok, &QPushButton::clicked, this, &LOGONDIALOG::PBTAMAM);
    connect(cancel, &QPushButton::clicked, this, &LOGONDIALOG::PBIPTAL);
}

void LOGONDIALOG::PBTAMAM() {
    {
        PWSERVER server(m_folder);
        if (server.findAccount(m_name->text()) != 0) {
            const QString typed = m_password->text();
            m_ok = server.verifyPassword(typed);
            m_id = server.LOGON_NAME();
            // The clear text of an older entry leaves the table; a weaker
            // hash is made as strong as today's. A failed write is not the
            // user's concern: the entry keeps working as it was.
            if (m_ok && (server.isLegacy() || server.needsRehash()) && server.setPassword(typed)) server.commit();
        } else {
            m_ok = false;
        }
        server.close();
    }
    if (!m_ok && m_attempt < kAttempts) {
        ERRMESS(this, QString::fromUtf8(usertexts::kInvalidLogon));
        ++m_attempt;
        m_name->clear();
        m_password->clear();
        m_name->setFocus();
        return;
    }
    if (m_ok)
        accept();
    else
        reject();
}

void LOGONDIALOG::PBIPTAL() {
    m_ok = false;
    m_id.clear();
    reject();
}

}  // namespace brodex
