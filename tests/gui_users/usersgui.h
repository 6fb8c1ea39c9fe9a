#pragma once
// A program folder, settings store, lock folder and shell-wide state of its
// own for every test, with accounts made as the installer and the dialogs
// make them, and the scripted prompt answering the boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/shellstate.h"
#include "base/prompt.h"
#include "settingsguard.h"
#include "users/pwhash.h"
#include "users/pwserver.h"

namespace brodex::test {

class UsersGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_settings = m_dir.filePath(QStringLiteral("settings"));
        qputenv("BRODEX_SETTINGS_ROOT", m_settings.toLocal8Bit());
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        brodex::test::restoreSettingsRoot();
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    QString folder() const { return m_folder; }

    // The installer's initial account, then the start-up's preparation.
    void install(const QString& name, const QString& password) {
        ASSERT_EQ(writeInitialAccount(name, hashPassword(password, 1000)), 0);
        ASSERT_EQ(KONTPWDBF(m_folder), PrepareOutcome::Created);
    }
    void addAccount(const QString& name, const QString& password) {
        PWSERVER s(m_folder);
        ASSERT_TRUE(s.addAccount());
        ASSERT_TRUE(s.setPasswordHash(hashPassword(password, 1000)));
        ASSERT_TRUE(s.setName(name));
        ASSERT_TRUE(s.commit());
    }
    void copyFixture(const char* name) {
        const QDir from(QStringLiteral(BRODEX_FIXTURES "/xbase/") + QLatin1String(name));
        for (const QString& f : {QStringLiteral("PWDATAX.DBF"), QStringLiteral("LOGNAMEX.NTX")}) {
            const QString to = QDir(m_folder).filePath(f);
            ASSERT_TRUE(QFile::copy(from.filePath(f), to));
            QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        ASSERT_EQ(KONTPWDBF(m_folder), PrepareOutcome::Upgraded);
    }
    QByteArray tableBytes() const {
        QFile f(userTablePath(m_folder));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Files under the program folder and the settings store holding any needle.
    QStringList filesHolding(const QList<QByteArray>& needles) const {
        QStringList found;
        for (const QString& root : {m_folder, m_settings}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (!f.open(QIODevice::ReadOnly)) continue;
                const QByteArray bytes = f.readAll();
                for (const QByteArray& n : needles)
                    if (bytes.contains(n)) found << it.filePath();
            }
        }
        return found;
    }

    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString focusName(QWidget* dialog) {
        QWidget* f = dialog->focusWidget();
        return f ? f->objectName() : QString();
    }

    ScriptedPrompt m_prompt;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_settings;
    QByteArray m_oldTmp;
};

// Runs `action` on the modal dialog the next exec() shows (polled from the
// event loop), so a test can drive code that blocks in exec().
inline void whenModal(std::function<void(QWidget*)> action, int attempts = 200) {
    QTimer::singleShot(10, [action, attempts] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            action(w);
        } else if (attempts > 0) {
            whenModal(action, attempts - 1);
        }
    });
}

}  // namespace brodex::test
