// Shared helpers, start-up pieces without widgets, and the data conventions.

#include "app/helpers.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include "app/conventions.h"
#include "app/isapprunning.h"
#include "app/shellstate.h"
#include "app/startup.h"
#include "base/prompt.h"

using namespace brodex;

TEST(FileNameHelpers, ExtensionAndBase) {
    struct Case {
        const char* path;
        const char* ext;
        const char* base;
    } cases[] = {
        {"C:\\Prog\\Data\\KUMES1.GVD", ".GVD", "C:\\Prog\\Data\\KUMES1"},
        {"/data/kumes1.avd", ".avd", "/data/kumes1"},
        {"  /data/KUMES.GVD  ", ".GVD", "  /data/KUMES"},  // trimmed for the test, cut in the original
        {"/data/report.html", "", "/data/report.html"},    // only three-letter extensions
        {"/data/a.b", "", "/data/a.b"},
        {"/data/NOEXT", "", "/data/NOEXT"},
        {".GVD", ".GVD", ""},
        {"GVD", "", "GVD"},
        {"/x.GVD/y.GVD", ".GVD", "/x.GVD/y"},  // the last occurrence is cut
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SFILEEXT(QString::fromLatin1(c.path)), QString::fromLatin1(c.ext)) << c.path;
        EXPECT_EQ(SFILEBASE(QString::fromLatin1(c.path)), QString::fromLatin1(c.base)) << c.path;
    }
}

TEST(MessageHelpers, BoxesCarryTheirCaptionIconAndOwner) {
    ScriptedPrompt prompt;
    QObject owner;
    ERRMESS(&owner, QString(), QStringLiteral("a"));
    ERRMESS(nullptr, QStringLiteral("Uyarı..."), QStringLiteral("b"));
    ERRMESS(&owner, QStringLiteral("c"));
    MESS(QStringLiteral("d"));
    prompt.answers = {Prompt::Answer::Yes, Prompt::Answer::No, Prompt::Answer::Cancel};
    EXPECT_TRUE(QUESTION(&owner, QStringLiteral("Çıkış"), QStringLiteral("e")));
    EXPECT_FALSE(QUESTION(&owner, QStringLiteral("Çıkış"), QStringLiteral("e")));
    EXPECT_FALSE(QUESTION(&owner, QStringLiteral("Çıkış"), QStringLiteral("e")));

    ASSERT_EQ(prompt.boxes.size(), 7);
    const PromptBox& b0 = prompt.boxes[0];
    EXPECT_EQ(b0.caption, QStringLiteral("Hata..."));
    EXPECT_EQ(b0.icon, PromptBox::Icon::Stop);
    EXPECT_EQ(b0.buttons, PromptBox::Buttons::Ok);
    EXPECT_EQ(b0.owner, &owner);
    EXPECT_EQ(prompt.boxes[1].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(prompt.boxes[1].owner, nullptr);
    EXPECT_EQ(prompt.boxes[2].caption, QStringLiteral("Hata..."));
    EXPECT_EQ(prompt.boxes[2].text, QStringLiteral("c"));
    const PromptBox& mess = prompt.boxes[3];
    EXPECT_EQ(mess.caption, QStringLiteral("Mesaj"));
    EXPECT_EQ(mess.icon, PromptBox::Icon::Information);
    EXPECT_EQ(mess.owner, nullptr);
    EXPECT_EQ(prompt.boxes[4].icon, PromptBox::Icon::Question);
    EXPECT_EQ(prompt.boxes[4].buttons, PromptBox::Buttons::YesNo);
}

TEST(FileHelpers, ClearReadOnlyAndReturnToTheProgramFolder) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("X.GVD"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    FACLEARRO(file);
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::ReadGroup);

    const QString before = QDir::currentPath();
    ShellState state;
    state.programFolder = dir.path();
    conventions().defaultTableFolder = QStringLiteral("/elsewhere");
    BDXDEFAULTS(state);
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(conventions().defaultTableFolder, dir.path());
    QDir::setCurrent(before);
}

TEST(CommandLine, OneFileWithOnePairOfQuotesRemoved) {
    struct Case {
        QStringList args;
        const char* path;
    } cases[] = {
        {{}, ""},
        {{QStringLiteral("")}, ""},
        {{QStringLiteral("/data/KUMES.GVD")}, "/data/KUMES.GVD"},
        {{QStringLiteral("\"/data/Çiftlik 1/KUMES 2.GVD\"")}, "/data/Çiftlik 1/KUMES 2.GVD"},
        {{QStringLiteral("/data/Çiftlik"), QStringLiteral("1/K.GVD")}, "/data/Çiftlik 1/K.GVD"},
        {{QStringLiteral("\"\"/a.GVD\"\"")}, "\"/a.GVD\""},  // one pair only
        {{QStringLiteral("\"/a.GVD")}, "\"/a.GVD"},          // no pair, nothing removed
        {{QStringLiteral("$(rm -rf /).GVD")}, "$(rm -rf /).GVD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandLineFile(c.args), QString::fromUtf8(c.path)) << c.args.join(QLatin1Char('|')).toStdString();
}

TEST(SingleInstance, TheSecondTakerIsRefused) {
    QTemporaryDir dir;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    EXPECT_FALSE(ISAPPRUNNING(QStringLiteral("Brodex-Test")));
    EXPECT_TRUE(ISAPPRUNNING(QStringLiteral("Brodex-Test")));
    EXPECT_FALSE(ISAPPRUNNING(QStringLiteral("Brodex-Other")));
    EXPECT_EQ(instanceLockPath(QStringLiteral("Brodex-Tr")),
              dir.path() + QStringLiteral("/Brodex-Tr-%1.lock").arg(::geteuid()));
    // The user's runtime folder comes first when it is set and the user's own.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(instanceLockPath(QStringLiteral("Brodex-Tr")), runtime.path() + QStringLiteral("/Brodex-Tr.lock"));
    qputenv("XDG_RUNTIME_DIR", "relative/folder");
    EXPECT_TRUE(instanceLockPath(QStringLiteral("Brodex-Tr")).startsWith(dir.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    // A lock that cannot be created counts as running (here: the temp
    // folder is a plain file, so nothing can be created in it, even by root).
    const QString file = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qputenv("TMPDIR", file.toLocal8Bit());
    EXPECT_TRUE(ISAPPRUNNING(QStringLiteral("Brodex-Test2")));
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    if (!oldRuntime.isEmpty()) qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST(Conventions, DatesNumbersAndTime) {
    setProcessConventions();
    const QLocale l;
    EXPECT_EQ(l.toString(QDate(2004, 12, 31), QLocale::ShortFormat), QStringLiteral("31/12/2004"));
    EXPECT_EQ(l.toDate(QStringLiteral("01/02/2004"), QLocale::ShortFormat), QDate(2004, 2, 1));
    EXPECT_EQ(l.decimalPoint(), QStringLiteral("."));
    EXPECT_EQ(l.groupSeparator(), QStringLiteral(","));
    EXPECT_EQ(l.toString(1234.5, 'f', kDefaultDecimals), QStringLiteral("1,234.50"));
    EXPECT_EQ(QTime(23, 5, 9).toString(QString::fromLatin1(kTimeFormat)), QStringLiteral("23:05:09"));
    EXPECT_FALSE(l.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive));
    EXPECT_TRUE(conventions().exclusiveOpen);
    EXPECT_EQ(conventions().tableDriver, QStringLiteral("DBFCDX"));
    EXPECT_EQ(turkishLocale().toUpper(QStringLiteral("iı")), QStringLiteral("İI"));
    QLocale::setDefault(QLocale::c());
}
