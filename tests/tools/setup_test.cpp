// brodex setup: what an installer writes, and the user table ready when it returns.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "base/class_registry.h"
#include "settingsguard.h"
#include "users/pwserver.h"

using namespace brodex;

namespace {

class Setup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("BRODEX_SETTINGS_ROOT", settings().toLocal8Bit());
    }
    void TearDown() override { brodex::test::restoreSettingsRoot(); }

    QString settings() const { return m_dir.filePath(QStringLiteral("settings")); }
    QString program() const { return m_dir.filePath(QStringLiteral("kurulum/Brodex 2")); }

    struct Run {
        int code = -1;
        QString out, err;
    };
    Run setup(const QStringList& args, const QByteArray& input) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRODEX_SETTINGS_ROOT"), settings());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(BRODEX_BINARY_DIR "/tools/brodex"), QStringList{QStringLiteral("setup")} + args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Files under the folder whose bytes contain any of the needles.
    static QStringList filesHolding(const QString& folder, const QList<QByteArray>& needles) {
        QStringList found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = f.readAll();
            for (const QByteArray& n : needles)
                if (bytes.contains(n)) found << it.filePath();
        }
        return found;
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(Setup, WritesTheSettingsAndTheInitialAccountButNeverTheClearPassword) {
    const Run r =
        setup({program(), QStringLiteral("--user"), QStringLiteral("yönetici"), QStringLiteral("--password-stdin")},
              "Kuluçka-2024\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QDir(program() + QStringLiteral("/Data")).exists());

    CLASS_HKLM store;
    store.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    EXPECT_EQ(store.GETSTRING(QString(), QStringLiteral("Kpath")), program());
    const InitialAccount account = readInitialAccount();
    EXPECT_EQ(account.name, QStringLiteral("yönetici"));
    EXPECT_TRUE(account.passwordHash.startsWith("$pbkdf2-sha256$600000$"));

    PWSERVER server(program());
    ASSERT_TRUE(server.isOpen());
    EXPECT_EQ(server.recordCount(), 1u);
    ASSERT_EQ(server.findAccount(QStringLiteral("YÖNETİCİ")), 1u);
    EXPECT_EQ(server.PWHASH(), account.passwordHash);
    EXPECT_TRUE(server.verifyPassword(QStringLiteral("kuluçka-2024")));
    server.close();
    EXPECT_TRUE(QFile::exists(userIndexPath(program())));

    const QList<QByteArray> clear = {"Kulu\xC3\xA7ka-2024", "KULU\xC3\x87KA-2024", "Kulu\xE7ka-2024",
                                     "KULU\xC7KA-2024"};
    EXPECT_TRUE(filesHolding(m_dir.path(), clear).isEmpty())
        << filesHolding(m_dir.path(), clear).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("2024")));

    // Again: the account is there and keeps its password.
    const Run again =
        setup({program(), QStringLiteral("--user"), QStringLiteral("YÖNETİCİ"), QStringLiteral("--password-stdin")},
              "başka\n");
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("zaten var")));
    PWSERVER after(program());
    EXPECT_EQ(after.recordCount(), 1u);
    after.findAccount(QStringLiteral("yönetici"));
    EXPECT_TRUE(after.verifyPassword(QStringLiteral("KULUÇKA-2024")));
}

// An installer that has no account to give yet: the folders, "Kpath" and an
// empty user table; run again after an account was made, it keeps it.
TEST_F(Setup, WithoutAnAccountPreparesTheRestAndKeepsAccounts) {
    const Run r = setup({program(), QStringLiteral("--no-account")}, QByteArray());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QDir(program() + QStringLiteral("/Data")).exists());
    CLASS_HKLM store;
    store.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    EXPECT_EQ(store.GETSTRING(QString(), QStringLiteral("Kpath")), program());
    EXPECT_TRUE(readInitialAccount().name.isEmpty());
    {
        PWSERVER server(program());
        ASSERT_TRUE(server.isOpen());
        EXPECT_EQ(server.recordCount(), 0u);
    }
    ASSERT_EQ(setup({program(), QStringLiteral("--user"), QStringLiteral("ali"), QStringLiteral("--password-stdin")},
                    "parola\n")
                  .code,
              0);
    ASSERT_EQ(setup({program(), QStringLiteral("--no-account")}, QByteArray()).code, 0);
    EXPECT_EQ(readInitialAccount().name, QStringLiteral("ali"));
    PWSERVER after(program());
    EXPECT_EQ(after.recordCount(), 1u);
}

TEST_F(Setup, RefusesWhatCannotMakeAnAccount) {
    struct Case {
        QStringList args;
        QByteArray input;
        int code;
    };
    const QString p = program();
    const Case cases[] = {
        {{p}, "x\n", 2},
        {{QStringLiteral("--user"), QStringLiteral("ali"), QStringLiteral("--password-stdin")}, "x\n", 2},
        {{p, QStringLiteral("--user"), QStringLiteral("ali"), QStringLiteral("--frobnicate")}, "x\n", 2},
        {{p, QStringLiteral("--user"), QStringLiteral("   "), QStringLiteral("--password-stdin")}, "x\n", 1},
        {{p, QStringLiteral("--user"), QStringLiteral("ali"), QStringLiteral("--password-stdin")}, "   \n", 1},
        {{p, QStringLiteral("--user"), QStringLiteral("ali"), QStringLiteral("--password-stdin")}, "", 1},
        {{p, QStringLiteral("--no-account"), QStringLiteral("--user"), QStringLiteral("ali")}, "x\n", 2},
        {{p, QStringLiteral("--no-account"), QStringLiteral("--password-stdin")}, "x\n", 2},
    };
    for (const Case& c : cases) {
        const Run r = setup(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(userTablePath(p)));
    EXPECT_FALSE(QDir(settings()).exists());
}

TEST_F(Setup, SettingsThatCannotBeWrittenFail) {
    {
        QFile blocker(settings());  // a file where the store's folder should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const Run r =
        setup({program(), QStringLiteral("--user"), QStringLiteral("ali"), QStringLiteral("--password-stdin")}, "x\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ayarlar yazılamadı")));
    EXPECT_FALSE(QFile::exists(userTablePath(program())));
}

TEST_F(Setup, AUserTableInUseIsLeftAloneWithTheInUseExitCode) {
    ASSERT_EQ(setup({program(), QStringLiteral("--user"), QStringLiteral("ali"), QStringLiteral("--password-stdin")},
                    "parola\n")
                  .code,
              0);
    {
        PWSERVER held(program());  // the program at its log-on
        ASSERT_TRUE(held.isOpen());
        const Run r = setup(
            {program(), QStringLiteral("--user"), QStringLiteral("veli"), QStringLiteral("--password-stdin")}, "x\n");
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.err.contains(QStringLiteral("başka bir program ya da pencere tarafından kullanılıyor")))
            << r.err.toStdString();
        EXPECT_EQ(readInitialAccount().name, QStringLiteral("ali"));
    }
    PWSERVER after(program());
    EXPECT_EQ(after.recordCount(), 1u);
}
