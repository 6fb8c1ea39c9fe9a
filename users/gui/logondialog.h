#pragma once
// LOGONDIALOG: user name and password at start-up, at most three attempts.
// LOGONOK is the result, LOGONID the name of the account as stored. A log-on
// against an entry of an older installation (clear password) or a hash of
// fewer iterations than today's stores the password anew in the safe form.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace brodex {

class LOGONDIALOG : public QDialog {
    Q_OBJECT
public:
    // Logs on against the user table of programFolder.
    LOGONDIALOG(QWidget* owner, const QString& programFolder);

    bool LOGONOK() const { return m_ok; }
    QString LOGONID() const { return m_id; }
    int attempt() const { return m_attempt; }

public slots:
    void PBTAMAM();
    void PBIPTAL();

private:
    QString m_folder;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    bool m_ok = false;
    QString m_id;
    quint16 m_attempt = 1;
};

}  // namespace brodex
