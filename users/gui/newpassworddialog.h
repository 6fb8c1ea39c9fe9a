#pragma once
// NEWPASSWORDDIALOG: adds a user (add mode) or changes the name and password
// of the user who logged on (change mode). Both need that user's current
// password; the padlock opens once it is typed right.
//
// The current password is checked when typing pauses (kPadlockPause) or the
// field is left, not on every key: each check is a slow hash.

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace brodex {

class PWSERVER;
class TQSLE;

class NEWPASSWORDDIALOG : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPadlockPause = 300;  // ms

    // caption replaces the first caption; addMode: add a user. The account is
    // the one of logonId (the user who logged on) in the user table of
    // programFolder.
    NEWPASSWORDDIALOG(QWidget* owner, const QString& caption, bool addMode, const QString& programFolder,
                      const QString& logonId);
    ~NEWPASSWORDDIALOG() override;

    bool addMode() const { return m_addMode; }
    // The log-on ID after the dialog: the new name when the user who logged
    // on renamed the account, else the one it was opened with.
    QString logonId() const { return m_logonId; }
    bool padlockOpen() const;
    // How often the current password was hashed (each check costs time).
    int checksRun() const { return m_checks; }

public slots:
    void OKBUTTON();
    void CANCELBUTTON();
    // The current password has changed (after the field's own handling).
    void EDITCHANGE();
    // Escape, the close box and TQSLE's Escape come here: CANCELBUTTON.
    void reject() override;

private:
    void checkCurrentPassword();
    bool currentVerifies(const QString& typed);
    void showPadlock(bool open);
    void closeServer();

    std::unique_ptr<PWSERVER> m_server;
    uint32_t m_account = 0;
    bool m_addMode = false;
    QString m_logonId;
    TQSLE* m_current = nullptr;
    TQSLE* m_new = nullptr;
    TQSLE* m_retype = nullptr;
    TQSLE* m_newUser = nullptr;
    QLabel* m_locked = nullptr;
    QLabel* m_unlocked = nullptr;
    QTimer* m_pause = nullptr;
    // The last text checked and its result: a second look costs nothing.
    QString m_checkedText;
    bool m_checkedResult = false;
    bool m_checked = false;
    int m_checks = 0;
};

}  // namespace brodex
