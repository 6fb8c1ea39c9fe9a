// The user table: first start, index rebuild, the upgrade of an older
// two-field table, look-ups, password checks and crash-safe writes.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDirIterator>

#include "users/turkishcase.h"
#include "userstest.h"
#include "xbase/index.h"
#include "xbase/table.h"

using namespace brodex;
using namespace brodex::test;

namespace {

std::string fs(const QString& p) { return QFile::encodeName(p).toStdString(); }

// (record number, key) pairs in index order, as read back through our driver.
QStringList indexOrder(const QString& tablePath, const QString& indexPath) {
    auto t = xbase::Table::open(fs(tablePath), xbase::Table::Mode::ReadOnly);
    auto ntx = xbase::NtxIndex::open(*t, fs(indexPath), "LOGON_NAME");
    EXPECT_TRUE(ntx->unique());
    EXPECT_TRUE(ntx->verify().empty());
    QStringList out;
    for (uint32_t r : ntx->order()) {
        t->goTo(r);
        out << QStringLiteral("%1 \"%2\"").arg(r).arg(QString::fromLatin1(t->raw(0).data(), 20));
    }
    return out;
}

// The lines of a fixture's index-order.txt, comments left out.
QStringList fixtureOrder(const char* name) {
    QFile f(QStringLiteral(BRODEX_FIXTURES "/xbase/%1/index-order.txt").arg(QLatin1String(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#')) out << QString::fromLatin1(line.trimmed());
    return out;
}

struct Row {
    QByteArray flagAndName, password, hash;
};
std::vector<Row> rows(const QString& path) {
    auto t = xbase::Table::open(fs(path), xbase::Table::Mode::ReadOnly);
    std::vector<Row> out;
    const int hash = t->fieldIndex("PWHASH");
    for (uint32_t r = 1; r <= t->recordCount(); ++r) {
        t->goTo(r);
        out.push_back({QByteArray(t->deleted() ? "*" : " ") + QByteArray::fromStdString(t->text(0)),
                       QByteArray::fromStdString(t->text(1)),
                       hash >= 0 ? QByteArray::fromStdString(t->text(hash)) : QByteArray("-")});
    }
    return out;
}

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    sighandler_t m_handler;
};

}  // namespace

class UserTable : public UsersTest {};

TEST_F(UserTable, FirstStartCreatesTheInitialAccount) {
    installInitialAccount(QStringLiteral("  Ayşe "), QStringLiteral("gizli"));
    EXPECT_EQ(KONTPWDBF(folder()), PrepareOutcome::Created);
    auto t = xbase::Table::open(fs(table()), xbase::Table::Mode::ReadOnly);
    ASSERT_EQ(t->fieldCount(), 3);
    const char* names[] = {"LOGON_NAME", "PASSWORD", "PWHASH"};
    const int widths[] = {20, 20, 128};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->fields()[size_t(i)].def.name, names[i]);
        EXPECT_EQ(t->fields()[size_t(i)].def.type, 'C');
        EXPECT_EQ(t->fields()[size_t(i)].def.width, widths[i]);
    }
    t.reset();
    const auto r = rows(table());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].flagAndName, QByteArray("   AY\xDE"
                                           "E"));  // leading blanks are part of the name
    EXPECT_EQ(r[0].password, QByteArray());
    EXPECT_EQ(r[0].hash, readInitialAccount().passwordHash);
    EXPECT_EQ(indexOrder(table(), index()), QStringList{QStringLiteral("1 \"  AY\xDE"
                                                                       "E              \"")});
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    // Nothing is left beside the table.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("LOGNAMEX.NTX"), QStringLiteral("PWDATAX.DBF")}));

    PWSERVER s(folder());
    ASSERT_TRUE(s.isOpen());
    EXPECT_EQ(s.findAccount(QStringLiteral("  ayşe")), 1u);
    EXPECT_TRUE(s.verifyPassword(QStringLiteral("GİZLİ")));
    EXPECT_FALSE(s.isLegacy());
}

TEST_F(UserTable, WithoutTheInstallationSettingsTheTableIsEmpty) {
    EXPECT_EQ(KONTPWDBF(folder()), PrepareOutcome::Created);
    EXPECT_TRUE(rows(table()).empty());
    EXPECT_TRUE(indexOrder(table(), index()).isEmpty());
    PWSERVER s(folder());
    EXPECT_EQ(s.accountCount(), 0);
    EXPECT_EQ(s.findAccount(QString()), 0u);
    EXPECT_FALSE(s.verifyPassword(QString()));
}

TEST_F(UserTable, TableThatCannotBeCreatedIsReported) {
    installInitialAccount(QStringLiteral("ali"), QStringLiteral("x"));
    const QString missing = folder() + QStringLiteral("/yok");
    EXPECT_EQ(KONTPWDBF(missing), PrepareOutcome::CreateFailed);
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].caption, QStringLiteral("Hata..."));
    EXPECT_EQ(m_prompt.boxes[0].text, QStringLiteral("Dosya oluşturma hatası..."));
    EXPECT_EQ(m_prompt.boxes[0].icon, PromptBox::Icon::Stop);
    EXPECT_EQ(m_prompt.boxes[0].owner, nullptr);
    EXPECT_FALSE(QFile::exists(userIndexPath(missing)));
    EXPECT_FALSE(PWSERVER(missing).isOpen());
}

TEST_F(UserTable, DeletedIndexIsRebuiltAndTheTableLeftAlone) {
    installInitialAccount(QStringLiteral("ali"), QStringLiteral("x"));
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Created);
    const QByteArray before = read(table());
    const QByteArray ntx = read(index());
    ASSERT_TRUE(QFile::remove(index()));
    EXPECT_EQ(KONTPWDBF(folder()), PrepareOutcome::IndexBuilt);
    EXPECT_EQ(read(table()), before);
    EXPECT_EQ(read(index()), ntx);
    EXPECT_EQ(KONTPWDBF(folder()), PrepareOutcome::Ready);
    EXPECT_EQ(read(table()), before);
}

TEST_F(UserTable, OlderTwoFieldTableIsUpgradedWithItsClearPasswordsAndTheSameKeyOrder) {
    for (const char* fixture : {"users5", "users500dups"}) {
        SCOPED_TRACE(fixture);
        copyFixture(fixture);
        const auto old = rows(table());
        EXPECT_EQ(KONTPWDBF(folder()), PrepareOutcome::Upgraded);
        const auto now = rows(table());
        ASSERT_EQ(now.size(), old.size());
        for (size_t i = 0; i < old.size(); ++i) {
            EXPECT_EQ(now[i].flagAndName, old[i].flagAndName);
            EXPECT_EQ(now[i].password, old[i].password);
            EXPECT_EQ(now[i].hash, QByteArray());
        }
        // The other engine's order, unique: only the first of a repeated name.
        EXPECT_EQ(indexOrder(table(), index()), fixtureOrder(fixture));
        // For five accounts the other engine lays its pages out as we do: the same file.
        if (QByteArray(fixture) == "users5") {
            EXPECT_EQ(read(index()), read(QStringLiteral(BRODEX_FIXTURES "/xbase/users5/LOGNAMEX.NTX")));
        }
        EXPECT_EQ(KONTPWDBF(folder()), PrepareOutcome::Ready);
        EXPECT_TRUE(m_prompt.boxes.isEmpty());
    }
}

TEST_F(UserTable, UpgradeThatCannotWriteLeavesTheOldTableAndReadsItAsItIs) {
    copyFixture("users5");
    const QByteArray before = read(table());
    // Something in the way of the new table.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("PWDATAX.DBF.new")));
    EXPECT_EQ(KONTPWDBF(folder()), PrepareOutcome::UpgradeFailed);
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].text, QStringLiteral("Dosya oluşturma hatası..."));
    EXPECT_EQ(read(table()), before);

    PWSERVER s(folder());
    ASSERT_TRUE(s.isOpen());
    EXPECT_FALSE(s.writable());
    ASSERT_EQ(s.findAccount(QStringLiteral("mehmet")), 1u);
    EXPECT_TRUE(s.verifyPassword(QStringLiteral("MEH9459")));
    EXPECT_FALSE(s.setPassword(QStringLiteral("yeni")));
    s.close();
    EXPECT_EQ(read(table()), before);
}

TEST_F(UserTable, NamesCompareInCapitalsWithTrailingBlanksIgnored) {
    copyFixture("users500dups");
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Upgraded);
    PWSERVER s(folder());
    struct Case {
        const char* typed;
        uint32_t recno;
    };
    const Case cases[] = {
        {"ADMIN", 1},  {"admin", 1}, {"Admin   ", 1}, {" admin", 0},
        {"ADMIN4", 2}, {"adm", 0},   {"", 0},         {"emine", 251},  // the repeat in record 502 is not reachable
        {"ali17", 6},                                                  // stored by the older program with the plain I
        {"ALİ17", 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.findAccount(QString::fromUtf8(c.typed)), c.recno) << c.typed;
        EXPECT_EQ(s.recNo(), c.recno);
    }
    s.findAccount(QStringLiteral("admin"));
    EXPECT_TRUE(s.verifyPassword(QStringLiteral("adm1012")));
    EXPECT_FALSE(s.verifyPassword(QStringLiteral("1234")));  // the password of the unreachable repeat
}

TEST_F(UserTable, OlderClearPasswordsVerifyUnderBothRulesForI) {
    // Records written as the older program wrote them.
    {
        auto t = xbase::Table::create(fs(table()), {{"LOGON_NAME", 'C', 20, 0}, {"PASSWORD", 'C', 20, 0}});
        const char* accounts[][2] = {{"PLAIN", "KILIT"}, {"DOTTED", "K\xDDL\xDDT"}, {"EMPTY", ""}, {"LOWER", " kapi "}};
        for (auto& a : accounts) {
            t->appendBlank();
            t->putText(0, a[0]);
            t->putText(1, a[1]);
        }
        t->close();
    }
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Upgraded);
    PWSERVER s(folder());
    struct Case {
        const char* name;
        const char* typed;
        bool ok;
    };
    const Case cases[] = {
        {"plain", "kilit", true},  {"plain", "KİLİT", true},    {"plain", "KILIT", true},  {"plain", "kilitt", false},
        {"dotted", "kilit", true}, {"dotted", " Kilit ", true}, {"dotted", "KILIT", true}, {"plain", "", false},
        {"empty", "", true},       {"empty", "  ", true},       {"empty", "x", false},     {"lower", "KAPI", true},
        {"lower", "kapı", true},   {"lower", "kap", false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(s.findAccount(QString::fromUtf8(c.name)), 0u) << c.name;
        EXPECT_TRUE(s.isLegacy());
        EXPECT_EQ(s.verifyPassword(QString::fromUtf8(c.typed)), c.ok) << c.name << " " << c.typed;
    }
}

TEST_F(UserTable, SetPasswordRemovesTheClearTextAndTouchesNoOtherEntry) {
    copyFixture("users5");
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Upgraded);
    const auto before = rows(table());
    {
        PWSERVER s(folder());
        ASSERT_EQ(s.findAccount(QStringLiteral("ayse")), 4u);
        ASSERT_TRUE(s.verifyPassword(QStringLiteral("AYS5079")));
        ASSERT_TRUE(s.setPassword(QStringLiteral("ays5079")));
        ASSERT_TRUE(s.commit());
    }
    const auto after = rows(table());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        if (i == 3) continue;
        EXPECT_EQ(after[i].flagAndName, before[i].flagAndName);
        EXPECT_EQ(after[i].password, before[i].password);
        EXPECT_EQ(after[i].hash, before[i].hash);
    }
    EXPECT_EQ(after[3].password, QByteArray());
    EXPECT_TRUE(after[3].hash.startsWith("$pbkdf2-sha256$600000$"));
    EXPECT_EQ(indexOrder(table(), index()), fixtureOrder("users5"));
    PWSERVER s(folder());
    s.findAccount(QStringLiteral("AYSE"));
    EXPECT_FALSE(s.isLegacy());
    EXPECT_FALSE(s.needsRehash());
    EXPECT_TRUE(s.verifyPassword(QStringLiteral(" Ays5079")));
}

TEST_F(UserTable, AddRenameAndWeakerHashes) {
    installInitialAccount(QStringLiteral("ali"), QStringLiteral("bir"), 1000);
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Created);
    {
        PWSERVER s(folder());
        ASSERT_EQ(s.findAccount(QStringLiteral("ALİ")), 1u);
        EXPECT_TRUE(s.needsRehash());
        ASSERT_TRUE(s.addAccount());
        EXPECT_EQ(s.recNo(), 2u);
        ASSERT_TRUE(s.setPassword(QStringLiteral("iki")));
        ASSERT_TRUE(s.setName(QStringLiteral("çağrı  ")));
        // Not committed: closing drops it.
    }
    EXPECT_EQ(rows(table()).size(), 1u);
    {
        PWSERVER s(folder());
        ASSERT_TRUE(s.addAccount());
        ASSERT_TRUE(s.setPassword(QStringLiteral("iki")));
        ASSERT_TRUE(s.setName(QStringLiteral("çağrı  ")));
        EXPECT_EQ(s.accountNamed(QByteArray("\xC7"
                                            "A\xD0RI")),
                  2u);  // seen before the write too
        ASSERT_TRUE(s.commit());
    }
    EXPECT_EQ(indexOrder(table(), index()), (QStringList{QStringLiteral("1 \"AL\xDD                 \""),
                                                         QStringLiteral("2 \"\xC7"
                                                                        "A\xD0RI               \"")}));
    PWSERVER s(folder());
    ASSERT_EQ(s.findAccount(QStringLiteral("ÇAĞRI")), 2u);
    EXPECT_TRUE(s.verifyPassword(QStringLiteral("İKİ")));
}

TEST_F(UserTable, WritesReplaceTheWholeFileOrNothing) {
    copyFixture("users500dups");
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Upgraded);
    const QByteArray before = read(table());
    struct stat st {};
    ASSERT_EQ(::stat(fs(table()).c_str(), &st), 0);
    const ino_t inode = st.st_ino;
    {
        PWSERVER s(folder());
        ASSERT_NE(s.findAccount(QStringLiteral("admin")), 0u);
        ASSERT_TRUE(s.setPassword(QStringLiteral("adm1012")));
        // The new table cannot be written whole: the old one stays as it was.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(s.commit());
    }
    EXPECT_EQ(read(table()), before);
    {
        PWSERVER s(folder());
        ASSERT_NE(s.findAccount(QStringLiteral("admin")), 0u);
        ASSERT_TRUE(s.setPassword(QStringLiteral("adm1012")));
        EXPECT_TRUE(s.commit());
    }
    ASSERT_EQ(::stat(fs(table()).c_str(), &st), 0);
    EXPECT_NE(st.st_ino, inode);  // a new file took the name
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("LOGNAMEX.NTX"), QStringLiteral("PWDATAX.DBF")}));
}

TEST_F(UserTable, LeftoversOfAnInterruptedWriteAreRemoved) {
    installInitialAccount(QStringLiteral("ali"), QStringLiteral("x"));
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::Created);
    for (const char* name :
         {"PWDATAX.DBF.a1B2c3", "PWDATAX.DBF.new", "PWDATAX.DBF.new.Zz9Yy8", "LOGNAMEX.NTX.q1w2e3"}) {
        QFile f(QDir(folder()).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ADMIN               1234");
    }
    QFile keep(QDir(folder()).filePath(QStringLiteral("PWDATAX.DBF.yedek")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    EXPECT_EQ(KONTPWDBF(folder()), PrepareOutcome::Ready);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("LOGNAMEX.NTX"), QStringLiteral("PWDATAX.DBF"),
                           QStringLiteral("PWDATAX.DBF.yedek")}));
}

TEST_F(UserTable, FieldSpecificationsOfTheServer) {
    const auto& d = pwServerFieldDesc();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].fieldSpec.hyperLabel.name, QStringLiteral("LOGON_NAME"));
    EXPECT_EQ(d[0].fieldSpec.hyperLabel.caption, QStringLiteral("Giriş İsmi"));
    EXPECT_EQ(d[0].fieldSpec.hyperLabel.helpContext, QStringLiteral("PWSERVER_LOGON_NAME"));
    EXPECT_EQ(d[0].fieldSpec.length, 20);
    EXPECT_EQ(d[1].fieldSpec.hyperLabel.caption, QStringLiteral("Parola"));
    EXPECT_EQ(d[1].fieldSpec.hyperLabel.helpContext, QStringLiteral("PWSERVER_PASWORD"));
    EXPECT_EQ(d[1].fieldSpec.type, 'C');
    EXPECT_EQ(d[1].fieldSpec.length, 20);
}

// A hash that does not parse fails closed: the clear text beside it is not
// looked at, and the entry is not taken for an older one.
TEST_F(UserTable, GarbledHashNeverVerifies) {
    {
        auto t = xbase::Table::create(fs(table()), userTableStruct());
        t->appendBlank();
        t->putText(0, "ALI");
        t->putText(1, "KILIT");
        t->putText(2, "$pbkdf2-sha256$600000$bozuk$bozuk");
        t->close();
    }
    ASSERT_EQ(KONTPWDBF(folder()), PrepareOutcome::IndexBuilt);
    PWSERVER s(folder());
    ASSERT_EQ(s.findAccount(QStringLiteral("ali")), 1u);
    EXPECT_FALSE(s.isLegacy());
    EXPECT_FALSE(s.needsRehash());
    for (const char* typed : {"kilit", "KILIT", "", "bozuk"}) EXPECT_FALSE(s.verifyPassword(QString::fromUtf8(typed)));
}
