// The settings store: key path rules, the reading and writing rules of
// GETSTRING / WRITESTRING, and the file tree that holds the keys.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/startup.h"
#include "base/class_registry.h"
#include "base/filetreesettings.h"
#include "settingsguard.h"

using namespace brodex;

namespace {

const QString kKeyFolder = QStringLiteral("/HKEY_LOCAL_MACHINE/Software/Kelvora_Int/KSetings");

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/store");
        qputenv("BRODEX_SETTINGS_ROOT", m_root.toLocal8Bit());
    }
    void TearDown() override { brodex::test::restoreSettingsRoot(); }

    QString valuesFile() const { return m_root + kKeyFolder + QStringLiteral("/values.txt"); }

    // Writes the settings key's file by hand, as an installer or an editor would.
    void writeValues(const QByteArray& content, const QString& keyFolder = kKeyFolder) {
        ASSERT_TRUE(QDir().mkpath(m_root + keyFolder));
        QFile f(m_root + keyFolder + QStringLiteral("/values.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray readValues() const {
        QFile f(valuesFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static QString get(const QString& name) {
        CLASS_HKLM r;
        r.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
        return r.GETSTRING(QString(), name);
    }

    QTemporaryDir m_dir;
    QString m_root;
};

}  // namespace

TEST(SettingsKeyPath, WorkingSubkeyIsTrimmed) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Software\\Kelvora_Int\\KSetings", "Software\\Kelvora_Int\\KSetings"},
        {"  Software\\Kelvora_Int\\KSetings  ", "Software\\Kelvora_Int\\KSetings"},
        {"\\\\Software\\KSetings\\\\\\", "Software\\KSetings"},
        {"\\", "\\"},
        {"\\\\\\", "\\"},  // trailing ones go first, never below one character
        {" \\A\\ ", "A"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        CLASS_HKLM r;
        r.setWORKING_SUBKEY(QString::fromLatin1(c.in));
        EXPECT_EQ(r.WORKING_SUBKEY(), QString::fromLatin1(c.out)) << c.in;
    }
}

TEST(SettingsKeyPath, FullKeyJoinsWorkingSubkeyAndSubKey) {
    struct Case {
        const char* working;
        const char* sub;
        const char* full;
    } cases[] = {
        {"Software\\Kelvora_Int", "", "Software\\Kelvora_Int"},
        {"Software\\Kelvora_Int", "KSetings", "Software\\Kelvora_Int\\KSetings"},
        {"Software\\Kelvora_Int", " \\\\KSetings\\ ", "Software\\Kelvora_Int\\KSetings"},
        {"Software\\Kelvora_Int", "\\", "Software\\Kelvora_Int"},
        {"Software\\Kelvora_Int", "   ", "Software\\Kelvora_Int"},
        {"", "Software\\X", "Software\\X"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CLASS_HKLM r;
        r.setWORKING_SUBKEY(QString::fromLatin1(c.working));
        EXPECT_EQ(r.fullKey(QString::fromLatin1(c.sub)), QString::fromLatin1(c.full)) << c.working << " + " << c.sub;
    }
}

TEST_F(SettingsStore, WriteCreatesTheKeyReadableByEverybody) {
    EXPECT_EQ(STARTLOGOSHOWCONT(true), 0);
    EXPECT_EQ(readValues(), QByteArray("\"Klogo\"=\"1\"\n"));
    EXPECT_EQ(QFileInfo(valuesFile()).permissions() & 0x0FFF,  // mode 0644
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_TRUE(QFileInfo(m_root + kKeyFolder).permissions() & QFileDevice::ExeOther);

    EXPECT_EQ(STARTLOGONCONT(false), 0);
    EXPECT_EQ(STARTLOGOSHOWCONT(false), 0);
    EXPECT_EQ(readValues(), QByteArray("\"Klogo\"=\"0\"\n\"Kldlg\"=\"0\"\n"));
    EXPECT_EQ(get(QStringLiteral("Klogo")), QStringLiteral("0"));
}

TEST_F(SettingsStore, ReadingRemovesTrailingBlanksOnly) {
    writeValues("\"Kpath\"=\"  /opt/brodex   \"\n\"Kldlg\"=\"1 \"\n");
    EXPECT_EQ(get(QStringLiteral("Kpath")), QStringLiteral("  /opt/brodex"));
    EXPECT_EQ(get(QStringLiteral("Kldlg")), QStringLiteral("1"));
}

TEST_F(SettingsStore, MissingKeyValueAndOtherTypesReadEmpty) {
    CLASS_HKLM r;
    r.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Kpath")), QString());
    EXPECT_EQ(r.LASTERROR(), settingsresult::kNotFound);  // no key at all

    writeValues("# installer\n\"Kpath\"=\"/opt/brodex\"\n\"Klogo\"=dword:00000001\n\"Kldlg\"=\"1\" trailing\n");
    EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Kpath")), QStringLiteral("/opt/brodex"));
    EXPECT_EQ(r.LASTERROR(), 0);
    EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Klogo")), QString());
    EXPECT_EQ(r.LASTERROR(), 0);  // the value exists, as another type
    EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Kldlg")), QString());
    EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Nothing")), QString());
    EXPECT_EQ(r.LASTERROR(), settingsresult::kNotFound);
    EXPECT_EQ(r.GETSTRING(QStringLiteral("Sub"), QStringLiteral("Kpath")), QString());
    EXPECT_EQ(r.LASTERROR(), settingsresult::kNotFound);
}

TEST_F(SettingsStore, NamesMatchWithoutRegardToCase) {
    writeValues("\"KPATH\"=\"/opt/brodex\"\n", QStringLiteral("/HKEY_LOCAL_MACHINE/SOFTWARE/kelvora_int/ksetings"));
    EXPECT_EQ(get(QStringLiteral("Kpath")), QStringLiteral("/opt/brodex"));
    // A write goes into the existing key and value, in their spelling.
    CLASS_HKLM r;
    r.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    EXPECT_EQ(r.WRITESTRING(QString(), QStringLiteral("kpath"), QStringLiteral("/srv/b")), 0);
    QFile f(m_root + QStringLiteral("/HKEY_LOCAL_MACHINE/SOFTWARE/kelvora_int/ksetings/values.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"kpath\"=\"/srv/b\"\n"));
    EXPECT_FALSE(QFileInfo::exists(valuesFile()));
}

TEST_F(SettingsStore, WriteCutsAt2046AndReadRefusesOver2047) {
    CLASS_HKLM r;
    r.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    for (int length : {2045, 2046, 2047, 3000}) {
        const QString value(length, QLatin1Char('x'));
        EXPECT_EQ(r.WRITESTRING(QString(), QStringLiteral("Long"), value), 0);
        EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Long")).size(), qMin(length, 2046)) << length;
    }
    // A longer value put there by someone else does not fit the read buffer.
    writeValues("\"Fits\"=\"" + QByteArray(2047, 'y') + "\"\n\"TooLong\"=\"" + QByteArray(2048, 'y') + "\"\n");
    EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Fits")).size(), 2047);
    EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("TooLong")), QString());
    EXPECT_EQ(r.LASTERROR(), settingsresult::kMoreData);
}

TEST_F(SettingsStore, WriteKeepsOtherLinesAndRoundTripsAnyText) {
    writeValues("; written by the installer\n\"Kpath\"=\"/opt/brodex\"\n\n\"Klogo\"=\"1\"\n\"klogo\"=\"9\"\n");
    CLASS_HKLM r;
    r.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    const QString odd = QStringLiteral("a \"quoted\" C:\\Yol\\Ğüşıöç\nnext line\r");
    EXPECT_EQ(r.WRITESTRING(QString(), QStringLiteral("Odd"), odd), 0);
    EXPECT_EQ(r.WRITESTRING(QString(), QStringLiteral("Klogo"), QStringLiteral("0")), 0);
    EXPECT_EQ(
        readValues(),
        QByteArray("; written by the installer\n\"Kpath\"=\"/opt/brodex\"\n\n\"Klogo\"=\"0\"\n") +
            QString(QStringLiteral("\"Odd\"=\"a \\\"quoted\\\" C:\\\\Yol\\\\Ğüşıöç\\nnext line\\r\"\n")).toUtf8());
    EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Odd")), odd);
}

TEST_F(SettingsStore, KeyPathsCannotLeaveTheStore) {
    CLASS_HKLM r;
    for (const char* key : {"Software\\..\\..\\escape", "Software\\\\Double", "Soft/ware"}) {
        r.setWORKING_SUBKEY(QString::fromLatin1(key));
        EXPECT_EQ(r.WRITESTRING(QString(), QStringLiteral("Klogo"), QStringLiteral("1")), settingsresult::kBadPathname)
            << key;
        EXPECT_EQ(r.GETSTRING(QString(), QStringLiteral("Klogo")), QString());
        EXPECT_EQ(r.LASTERROR(), settingsresult::kBadPathname);
    }
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/escape")));
    EXPECT_FALSE(QFileInfo::exists(m_root + QStringLiteral("/escape")));
}

// A write without rights fails silently: a result code, the old value kept.
// The tests run as root here, and root may write into a read-only folder, so
// the store is made unwritable by a plain file where its folder should be
// (nothing can be created below it, whoever runs). The read-only folder case
// runs only for other users.
TEST_F(SettingsStore, WriteWithoutRightsFailsAndKeepsTheOldValue) {
    {
        QFile blocker(m_root);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    CLASS_HKLM r;
    r.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    const int code = r.WRITESTRING(QString(), QStringLiteral("Klogo"), QStringLiteral("1"));
    EXPECT_NE(code, 0);
    EXPECT_EQ(r.LASTERROR(), code);
    EXPECT_NE(STARTLOGOSHOWCONT(true), 0);
    EXPECT_EQ(QFileInfo(m_root).size(), 0);

    if (::geteuid() == 0) return;  // the rest needs a user whom file modes bind
    ASSERT_TRUE(QFile::remove(m_root));
    writeValues("\"Klogo\"=\"0\"\n");
    const QString key = m_root + kKeyFolder;
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(valuesFile(), QFileDevice::ReadOwner);
    EXPECT_EQ(STARTLOGOSHOWCONT(true), settingsresult::kAccessDenied);
    EXPECT_EQ(get(QStringLiteral("Klogo")), QStringLiteral("0"));
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(SettingsStore, StartupReadsProgramFolderAndSwitches) {
    struct Case {
        QByteArray values;
        QString folder;
        bool logon;
        bool splash;
    } cases[] = {
        {"\"Kpath\"=\"  /opt/brodex  \"\n\"Kldlg\"=\"1 \"\n\"Klogo\"=\"1\"\n", QStringLiteral("/opt/brodex"), true,
         true},
        {"\"Kpath\"=\"/opt/b\"\n\"Kldlg\"=\"0\"\n\"Klogo\"=\" 1\"\n", QStringLiteral("/opt/b"), false, false},
        {"\"Kpath\"=\"/opt/b\"\n\"Kldlg\"=dword:00000001\n\"Klogo\"=\"yes\"\n", QStringLiteral("/opt/b"), false, false},
        {"\"Kpath\"=\"   \"\n", QString(), false, false},
        {"", QString(), false, false},
    };
    for (const Case& c : cases) {
        writeValues(c.values);
        const StartupSettings s = readStartupSettings();
        EXPECT_EQ(s.programFolder, c.folder) << c.values.constData();
        EXPECT_EQ(s.logonFlag, c.logon) << c.values.constData();
        EXPECT_EQ(s.splashFlag, c.splash) << c.values.constData();
    }
}

TEST(SettingsStoreFolder, EnvironmentMovesTheStore) {
    qunsetenv("BRODEX_SETTINGS_ROOT");  // only paths are computed: nothing is read
    EXPECT_EQ(FileTreeSettings::defaultStoreFolder(), QStringLiteral("/etc/brodex"));
    EXPECT_EQ(FileTreeSettings().rootFolder(SettingsRoot::LocalMachine),
              QStringLiteral("/etc/brodex/HKEY_LOCAL_MACHINE"));
    qputenv("BRODEX_SETTINGS_ROOT", "/tmp/elsewhere");
    EXPECT_EQ(FileTreeSettings().rootFolder(SettingsRoot::ClassesRoot),
              QStringLiteral("/tmp/elsewhere/HKEY_CLASSES_ROOT"));
    EXPECT_EQ(FileTreeSettings().rootFolder(SettingsRoot::CurrentUser),
              QStringLiteral("/tmp/elsewhere/HKEY_CURRENT_USER"));
    brodex::test::restoreSettingsRoot();
}
