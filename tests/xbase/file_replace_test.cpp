// Whole-file replacement as the file system sees it: links, mode, owner and
// group kept; what another user may not do refused with a clear message;
// the open-then-lock race with a process that replaces the file; FIFOs under
// a table's or an index's name; leftovers of crashed writers.

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "helpers.h"
#include "xbase/testhooks.h"

using namespace xbase;
using namespace xbtest;

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kOtherGroup = 65534;

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

struct stat statOf(const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st;
}

bool isLink(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void makeTable(const std::string& file, int n) {
    auto t = Table::create(file, gvdFields());
    for (int i = 0; i < n; ++i) {
        t->appendBlank();
        t->putText(0, "FARM " + std::to_string(i));
        t->putDate(6, "2024010" + std::to_string(1 + i % 9));
    }
}

// Rewrites the table at path with its records reversed (a new file renamed
// over the old one), and its CDX index beside it.
void reverseTable(const std::string& file, const std::string& index) {
    auto t = Table::open(file);
    auto cdx = CdxIndex::open(*t, index, "DToS(HDATE)");
    std::string records;
    for (uint32_t r = t->recordCount(); r >= 1; --r) records += t->recordBytes(r);
    t->rewrite(records.data(), t->recordCount());
    t->close();
}

// Runs f in a child process as another user; the child's exit code.
int asOtherUser(const std::function<int()>& f) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) ::_exit(99);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

class FileReplaceTest : public ScratchTest {};

TEST_F(FileReplaceTest, RewriteKeepsLinksModeOwnerAndGroup) {
    fs::create_directory(path("real"));
    struct Case {
        const char* what;
        std::string open;  // the name the table is opened by
        std::string file;  // the file it leads to
        std::function<void()> link;
    };
    const std::vector<Case> cases = {
        {"plain file", path("A.GVD"), path("A.GVD"), [] {}},
        {"relative link", path("B.GVD"), path("real/B.GVD"), [&] { fs::create_symlink("real/B.GVD", path("B.GVD")); }},
        {"absolute link into another folder", path("C.GVD"), path("real/C.GVD"),
         [&] { fs::create_symlink(path("real/C.GVD"), path("C.GVD")); }},
        {"link to a link", path("D.GVD"), path("real/D.GVD"),
         [&] {
             fs::create_symlink("D.GVD", path("real/E.GVD"));
             fs::create_symlink("real/E.GVD", path("D.GVD"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable(c.file, 5);
        c.link();
        const std::string index = c.open.substr(0, c.open.size() - 4) + "X.CDX";
        const std::string indexFile = c.file.substr(0, c.file.size() - 4) + "X.CDX";
        {
            auto t = Table::open(c.file);
            CdxIndex::create(*t, indexFile, "DToS(HDATE)");
        }
        if (index != indexFile) fs::create_symlink(indexFile, index);
        for (const std::string& f : {c.file, indexFile}) {
            ASSERT_EQ(::chown(f.c_str(), kOtherUser, kOtherGroup), 0);
            ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
        }
        const std::string before = readFile(c.file);

        reverseTable(c.open, index);

        EXPECT_EQ(isLink(c.open), c.open != c.file);
        EXPECT_EQ(isLink(index), index != indexFile);
        EXPECT_NE(readFile(c.file), before);  // the file behind the link took the new records
        for (const std::string& f : {c.file, indexFile}) {
            const struct stat st = statOf(f);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << f;
            EXPECT_EQ(st.st_mode & 07777, 0640u) << f;
            EXPECT_EQ(st.st_uid, kOtherUser) << f;
            EXPECT_EQ(st.st_gid, kOtherGroup) << f;
        }
        auto t = Table::open(c.open, Table::Mode::ReadOnly);
        EXPECT_EQ(t->text(0), "FARM 4");
        EXPECT_TRUE(CdxIndex::open(*t, index, "DToS(HDATE)")->verify().empty());
    }
    // No temporary file left anywhere.
    for (const auto& folder : {m_dir, path("real")})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find(".brodex-"), std::string::npos) << e.path();
}

// What another user may not do to a file is refused with a message that says
// why, and the file is left as it was.
TEST_F(FileReplaceTest, ReplacingWhatTheUserMayNotIsRefusedClearly) {
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    fs::create_directory(path("locked"));
    struct Case {
        const char* what;
        std::string file;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* message;  // a part of the refusal; nullptr: the rewrite goes through
    };
    const std::vector<Case> cases = {
        {"another user's file", path("OWNER.GVD"), 0, 0, 0666, "başka bir kullanıcıya ait"},
        {"folder not writable", path("locked/FOLDER.GVD"), kOtherUser, kOtherGroup, 0644, "klasörüne yazılamıyor"},
        {"group not ours, group rights differ", path("GROUP.GVD"), kOtherUser, 0, 0660, "grubu yeni kopyada"},
        {"group not ours, same rights for all", path("ALL.GVD"), kOtherUser, 0, 0666, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable(c.file, 3);
        ASSERT_EQ(::chown(c.file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(c.file.c_str(), c.mode), 0);
        ASSERT_EQ(::chmod(path("locked").c_str(), 0555), 0);
        const std::string before = readFile(c.file);
        const int code = asOtherUser([&] {
            const std::string e = errorOf([&] {
                auto t = Table::open(c.file);
                std::string records(t->recordBytes(3));
                t->rewrite(records.data(), 1);
            });
            if (e.empty()) return c.message ? 1 : 0;
            return c.message && e.find(c.message) != std::string::npos ? 0 : 2;
        });
        EXPECT_EQ(code, 0);
        if (c.message) {
            EXPECT_EQ(readFile(c.file), before);
            EXPECT_EQ(statOf(c.file).st_uid, c.owner);
        } else {
            EXPECT_EQ(Table::open(c.file, Table::Mode::ReadOnly)->recordCount(), 1u);
            EXPECT_EQ(statOf(c.file).st_mode & 07777, c.mode);
        }
    }
    ASSERT_EQ(::chmod(path("locked").c_str(), 0755), 0);
}

// A process opens a table and is delayed before it locks it; meanwhile
// another process rewrites the table (a new file renamed over the name). The
// first must not work on the old, unlinked file.
TEST_F(FileReplaceTest, ATableReplacedBetweenOpenAndLockIsOpenedAgain) {
    const std::string file = path("RACE.GVD");
    makeTable(file, 4);
    int opened[2], resume[2];
    ASSERT_EQ(::pipe(opened), 0);
    ASSERT_EQ(::pipe(resume), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        static int toParent, fromParent;
        toParent = opened[1];
        fromParent = resume[0];
        testhooks::afterOpenBeforeLock = [](const std::string&) {
            static bool paused = false;
            if (paused) return;
            paused = true;
            char c = 1;
            if (::write(toParent, &c, 1) != 1 || ::read(fromParent, &c, 1) != 1) ::_exit(98);
        };
        try {
            auto t = Table::open(file);
            t->appendBlank();  // a change of its own on top of the other's
            t->putText(0, "CHILD");
            t->close();
            ::_exit(0);
        } catch (const Error&) {
            ::_exit(1);
        }
    }
    char c = 0;
    ASSERT_EQ(::read(opened[0], &c, 1), 1);  // the child has the old file open, unlocked
    const int old = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old, 0);
    {
        auto t = Table::open(file);
        std::string records(t->recordBytes(1));
        records += t->recordBytes(2);
        t->rewrite(records.data(), 2);  // the name now leads to a new file
        t->appendBlank();
        t->putText(0, "PARENT");
    }
    // The old file still locked, as by a writer that has not let it go yet:
    // the child must not take that for the table being in use.
    ASSERT_EQ(::flock(old, LOCK_EX), 0);
    ASSERT_EQ(::write(resume[1], &c, 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Both changes are in the table: nothing was written to the unlinked file.
    auto t = Table::open(file, Table::Mode::ReadOnly);
    ASSERT_EQ(t->recordCount(), 4u);
    t->goTo(3);
    EXPECT_EQ(t->text(0), "PARENT");
    t->goTo(4);
    EXPECT_EQ(t->text(0), "CHILD");
    for (int fd : {opened[0], opened[1], resume[0], resume[1], old}) ::close(fd);
}

// A name that leads to a new file at every attempt: refused as in use.
TEST_F(FileReplaceTest, ATableReplacedAtEveryAttemptIsRefusedAsInUse) {
    static std::string file, copy;
    file = path("BUSY.GVD");
    copy = path("COPY.GVD");
    makeTable(file, 2);
    testhooks::afterOpenBeforeLock = [](const std::string&) {
        writeFile(copy, readFile(file));
        ::rename(copy.c_str(), file.c_str());
    };
    Error::Kind kind = Error::Kind::Usage;
    try {
        Table::open(file);
    } catch (const Error& e) {
        kind = e.kind();
    }
    testhooks::afterOpenBeforeLock = nullptr;
    EXPECT_EQ(kind, Error::Kind::Locked);
    EXPECT_EQ(Table::open(file)->recordCount(), 2u);
}

// A FIFO (or a folder) under an index's or a table's name never hangs us and
// is never replaced by a file.
TEST_F(FileReplaceTest, FifosAndFoldersUnderTheNamesAreRefused) {
    const std::string table = path("P.GVD");
    makeTable(table, 3);
    ASSERT_EQ(::mkfifo(path("PX.CDX").c_str(), 0600), 0);
    fs::create_directory(path("DX.CDX"));
    for (const std::string& index : {path("PX.CDX"), path("DX.CDX")}) {
        SCOPED_TRACE(index);
        auto t = Table::open(table);
        Error::Kind kind = Error::Kind::Usage;
        try {
            CdxIndex::open(*t, index, "DToS(HDATE)");
        } catch (const Error& e) {
            kind = e.kind();
        }
        EXPECT_EQ(kind, Error::Kind::Corrupt);
        const std::string e = errorOf([&] { CdxIndex::create(*t, index, "DToS(HDATE)"); });
        EXPECT_NE(e.find("düzenli bir dosya değil"), std::string::npos) << e;
    }
    struct stat st {};
    ASSERT_EQ(::lstat(path("PX.CDX").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::mkfifo(path("Q.GVD").c_str(), 0600), 0);
    const std::string e = errorOf([&] { Table::create(path("Q.GVD"), gvdFields()); });
    EXPECT_NE(e.find("düzenli bir dosya değil"), std::string::npos) << e;
    EXPECT_FALSE(errorOf([&] { Table::open(path("Q.GVD")); }).empty());
}

// Leftovers of a writer that was killed (<name>.brodex-XXXXXX beside the
// table or its index, or <name>.XXXXXX holding a copy of the table) go when the table or index is next opened for
// writing; a temporary some process still holds, and other names, stay.
TEST_F(FileReplaceTest, StaleTemporariesAreRemovedAtTheNextExclusiveOpen) {
    const std::string table = path("T.GVD");
    makeTable(table, 3);
    {
        auto t = Table::open(table);
        CdxIndex::create(*t, path("TX.CDX"), "DToS(HDATE)");
    }
    struct Leftover {
        std::string name;
        std::string bytes;
        bool held;
        bool removed;
    };
    const std::vector<Leftover> files = {
        {"T.GVD.brodex-a1B2c3", std::string(300, 'x'), false, true},
        {"TX.CDX.brodex-Zz9900", std::string(1024, 'x'), false, true},
        {"T.GVD.brodex-HELD00", std::string(300, 'x'), true, false},
        {"T.GVD.brodex-000000", "", false, true},  // empty: no writer of a table held exclusively
        // Empty and new: only a holder of a table writes its index, and a writer
        // locks its temporary right after making it.
        {"TX.CDX.brodex-000000", "", false, true},
        {"T.GVD.brodex-abc", "x", false, false},
        {"T.GVD.k3J9aQ", "x", false, false},
        // Named as earlier versions named them: removed when they are copies of this table's header.
        {"T.GVD.k3J9aR", readFile(table), false, true},
        {"T.GVD.k3J9aS", readFile(table), true, false},
        {"T.GVD.k3J9aT", std::string(600, '\x03'), false, false},
        {"T.GVD.bak", "x", false, false},
        {"U.GVD.brodex-a1B2c3", "x", false, false},
    };
    std::vector<int> held;
    for (const Leftover& f : files) {
        writeFile(path(f.name), f.bytes);
        if (f.held) {
            held.push_back(::open(path(f.name).c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(held.back(), LOCK_EX | LOCK_NB), 0);
        }
    }
    Table::open(table, Table::Mode::ReadOnly).reset();  // a reader removes nothing
    for (const Leftover& f : files) EXPECT_TRUE(fs::exists(path(f.name))) << f.name;
    {
        auto t = Table::open(table);
        CdxIndex::open(*t, path("TX.CDX"), "DToS(HDATE)");
    }
    for (const Leftover& f : files) EXPECT_EQ(!fs::exists(path(f.name)), f.removed) << f.name;
    for (int fd : held) ::close(fd);
}
