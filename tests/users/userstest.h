#pragma once
// A program folder and a settings store of its own for every test of the
// user table, and the scripted prompt answering the boxes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/class_registry.h"
#include "base/prompt.h"
#include "settingsguard.h"
#include "users/pwhash.h"
#include "users/pwserver.h"

namespace brodex::test {

class UsersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        qputenv("BRODEX_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("settings")).toLocal8Bit());
    }
    void TearDown() override { brodex::test::restoreSettingsRoot(); }

    QString folder() const { return m_folder; }
    QString table() const { return userTablePath(m_folder); }
    QString index() const { return userIndexPath(m_folder); }

    // The installer's two settings; a low iteration count keeps tests quick
    // where the count does not matter.
    void installInitialAccount(const QString& name, const QString& password, int iterations = 1000) {
        ASSERT_EQ(writeInitialAccount(name, hashPassword(password, iterations)), 0);
    }
    // Copies a folder of tests/fixtures/xbase into the program folder.
    void copyFixture(const char* name) {
        const QDir from(QStringLiteral(BRODEX_FIXTURES "/xbase/") + QLatin1String(name));
        for (const QString& f : {QStringLiteral("PWDATAX.DBF"), QStringLiteral("LOGNAMEX.NTX")}) {
            QFile::remove(QDir(m_folder).filePath(f));
            ASSERT_TRUE(QFile::copy(from.filePath(f), QDir(m_folder).filePath(f)));
            QFile(QDir(m_folder).filePath(f)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScriptedPrompt m_prompt;

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

}  // namespace brodex::test
