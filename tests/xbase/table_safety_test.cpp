// Tables: exclusive locks, crash-safe rewrites and untrusted files.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "helpers.h"

using namespace xbase;
using namespace xbtest;

namespace {

// Runs f and returns the kind of the Error it throws. If f returns normally, the test is marked
// failed and Usage is returned only so that the caller has some value to compare.
Error::Kind kindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return Error::Kind::Usage;
}

// Opens the table in a child process; its exit code tells what happened.
int openInChild(const std::string& file, Table::Mode mode) {
    // A forked child is a separate process, so these checks cover locking between processes and
    // not just between Table objects in one process. The exit code tells the parent what happened:
    // 0 means the table opened, 42 means it was refused as Locked, and 1 means any other Error.
    // The child calls _exit, so it never returns into the test framework's copy of the test.
    pid_t pid = ::fork();
    if (pid == 0) {
        try {
            Table::open(file, mode);
            ::_exit(0);
        } catch (const Error& e) {
            ::_exit(e.kind() == Error::Kind::Locked ? 42 : 1);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that did not exit normally, for example one killed by a signal, gives -1, which
    // never equals the 0 or 42 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A rewrite that replaces the file, instead of writing into it, changes the inode number found at
// the same path. Errors from stat are not checked; they leave st_ino at zero.
ino_t inodeOf(const std::string& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
}

// A table of n general records, closed.
void makeGvd(const std::string& file, int n) {
    // The handle is destroyed at the end of the function, which is what closes the table. Field
    // indexes 0, 1 and 6 are positions in gvdFields().
    auto t = Table::create(file, gvdFields());
    for (int i = 0; i < n; ++i) {
        t->appendBlank();
        t->putText(0, "FARM " + std::to_string(i));
        t->putNumber(1, i);
        t->putDate(6, "20240101");
    }
}

// While alive, writes beyond `bytes` fail (EFBIG), like a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit is lowered, because its default action ends the process.
    // With the signal ignored, a write past the limit fails with EFBIG instead. Only the soft
    // limit rlim_cur is lowered, and the hard limit is kept.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so no write can go past the limit while SIGXFSZ is
    // back at its default.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

}  // namespace

class TableSafetyTest : public ScratchTest {};

TEST_F(TableSafetyTest, ExclusiveOpenLocksOutEveryOtherOpen) {
    const std::string file = path("L.GVD");
    makeGvd(file, 3);
    {
        auto first = Table::open(file);
        // The same process is refused as well, so the lock is not only held against other
        // processes.
        EXPECT_EQ(kindOf([&] { Table::open(file); }), Error::Kind::Locked);
        EXPECT_EQ(kindOf([&] { Table::open(file, Table::Mode::ReadOnly); }), Error::Kind::Locked);
        // A create on a locked path must fail without truncating the file; the recordCount check
        // below depends on this.
        EXPECT_EQ(kindOf([&] { Table::create(file, gvdFields()); }), Error::Kind::Locked);
        EXPECT_EQ(openInChild(file, Table::Mode::Exclusive), 42);
        EXPECT_EQ(openInChild(file, Table::Mode::ReadOnly), 42);
        EXPECT_EQ(first->recordCount(), 3u);  // the refused create left the table alone
    }
    // Closed: free again. Read-only opens share.
    EXPECT_EQ(openInChild(file, Table::Mode::Exclusive), 0);
    {
        // Two read-only handles in one process can coexist. A read-only holder still blocks an
        // exclusive open in this process, while another process can still open the table
        // read-only.
        auto reader = Table::open(file, Table::Mode::ReadOnly);
        auto second = Table::open(file, Table::Mode::ReadOnly);
        EXPECT_EQ(kindOf([&] { Table::open(file); }), Error::Kind::Locked);
        EXPECT_EQ(openInChild(file, Table::Mode::ReadOnly), 0);
    }
    // A process that ends without closing releases its lock.
    pid_t pid = ::fork();
    if (pid == 0) {
        // release() gives up the unique_ptr's ownership without destroying the table, so the table
        // is never closed and only the end of the process can free its lock.
        auto held = Table::open(file).release();
        (void)held;
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    // The temporary table is opened and closed at once. Not throwing shows that the dead child's
    // lock is gone.
    EXPECT_NO_THROW(Table::open(file));
}

TEST_F(TableSafetyTest, RewriteReplacesTheFileAndKeepsTheLock) {
    const std::string file = copyFixture("gvd20000/BUYUK.GVD");
    const ino_t before = inodeOf(file);
    auto t = Table::open(file);
    std::string records;
    // The loop collects the last ten records in reverse order. It stops at 19991, well before an
    // unsigned wraparound at 0. The buffer holds records of the fixture's record length, placed
    // back to back in the new order.
    for (uint32_t r = 20000; r >= 19991; --r) records += t->recordBytes(r);  // ten records, reversed
    t->rewrite(records.data(), 10);

    EXPECT_EQ(t->recordCount(), 10u);
    // After a rewrite, the cursor is on record 1.
    EXPECT_EQ(t->recNo(), 1u);
    // New record 1 is the first record in the buffer, which is old record 20000; 127 is this
    // fixture's record length.
    EXPECT_EQ(std::string(t->recordBytes(1)), records.substr(0, 127));
    // A different inode shows that the file was replaced, not overwritten in place.
    EXPECT_NE(inodeOf(file), before);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"BUYUK.GVD"});  // no temporary file left
    // The handle keeps its lock on the new file at the same path.
    EXPECT_EQ(kindOf([&] { Table::open(file); }), Error::Kind::Locked);
    EXPECT_EQ(openInChild(file, Table::Mode::ReadOnly), 42);

    t->appendBlank();  // the new file takes further changes
    t->putText(0, "SON");
    t.reset();
    auto back = Table::open(file, Table::Mode::ReadOnly);
    EXPECT_EQ(back->recordCount(), 11u);
    EXPECT_EQ(back->codePageByte(), 0x00);  // header bytes kept
    // The fixture's header is one byte longer than 32 + 32n + 1. The rewrite keeps that stored
    // length rather than recomputing it.
    EXPECT_EQ(back->headerLength(), 32 + 32 * 14 + 2);
    // goBottom reaches record 11, the record appended after the rewrite.
    back->goBottom();
    EXPECT_EQ(back->text(0), "SON");
}

TEST_F(TableSafetyTest, FailedRewriteLeavesTheOldTable) {
    const std::string file = copyFixture("gvd20000/BUYUK.GVD");
    const std::string before = readFile(file);
    auto t = Table::open(file);
    std::string records;
    // All 20000 records are copied, so the new file would be as large as the old one.
    for (uint32_t r = 1; r <= 20000; ++r) records += t->recordBytes(r);
    t->goTo(7);
    // The mark is only in the record buffer. It reaches the disk when the failed rewrite flushes
    // the buffer first, which is why record 7's flag is the one byte that changes.
    t->setDeleted(true);  // pending in the record buffer
    {
        // 100000 bytes is far below 20000 records of 127 bytes, so both the rewrite and the pack
        // fail partway through writing the new file.
        FileSizeLimit limit(100000);  // the new file cannot be written whole
        EXPECT_EQ(kindOf([&] { t->rewrite(records.data(), 20000); }), Error::Kind::Io);
        EXPECT_EQ(kindOf([&] { t->pack(); }), Error::Kind::Io);
    }
    // The partly written new file does not remain in the folder.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"BUYUK.GVD"});
    EXPECT_EQ(t->recordCount(), 20000u);
    EXPECT_EQ(kindOf([&] { Table::open(file); }), Error::Kind::Locked);
    // The only change on disk is the flushed deletion mark of record 7.
    std::string after = readFile(file);
    ASSERT_EQ(after.size(), before.size());
    // Records are numbered from 1, so record 7 starts 6 record lengths past the header, and its
    // first byte is the deletion flag.
    const size_t flag = size_t(t->headerLength()) + 6 * 127;
    EXPECT_EQ(after[flag], '*');
    // The flag is set back to its old value so that the rest of the file must match the old file
    // byte for byte.
    after[flag] = ' ';
    EXPECT_EQ(after, before);
    // And the table still works: the pack goes through now.
    t->pack();
    EXPECT_EQ(t->recordCount(), 19999u);
}

TEST_F(TableSafetyTest, UntrustedTablesAreReadOrRefused) {
    // A sound table of 3 records: header 32 + 3 * 32 + 1 = 129, records of 20.
    const std::string sound = path("SOUND.DBF");
    {
        auto t = Table::create(sound, {{"NAME", 'C', 5, 0}, {"QTY", 'N', 6, 0}, {"DAY", 'D', 8, 0}});
        for (int i = 1; i <= 3; ++i) {
            t->appendBlank();
            t->putText(0, "N" + std::to_string(i));
            t->putNumber(1, i);
            t->putDate(2, "2024010" + std::to_string(i));
        }
    }
    const std::string good = readFile(sound);
    // 129 header bytes, plus 3 records of 20 bytes, plus the one end-mark byte.
    ASSERT_EQ(good.size(), 129u + 60 + 1);
    // Returns a copy of the sound file with bytes written over it, starting at offset at.
    auto with = [&](size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // Descriptor i starts at 32 + 32 * i: name 0, type 11, width 16.
    struct Case {
        const char* what;
        std::string bytes;
        // The expected recordCount() when the file opens.
        int records;                    // -1: refused as corrupt
        const char* problem = nullptr;  // a part of what verify() says; nullptr: nothing
    };
    // The header-length field at offset 8 is changed, and a zero byte is inserted at 129 before
    // the first record, so the header really is 32 + 32n + 2 bytes long, the layout of the fixture
    // tables.
    std::string longHeader = with(8, std::string("\x82\x00", 2));
    longHeader.insert(129, 1, '\0');
    // The case names show the offsets used. 0 is the first byte, 4 the stored record count, 8 the
    // header length, 10 the record length and 128 the header terminator; records start at 129 and
    // are 20 bytes each. So 129 + 40 is record 3's deletion flag, 129 + 20 is the first byte of
    // record 2, and 96 + 16 is the width of descriptor 2.
    const Case cases[] = {
        {"empty file", "", -1},
        {"shorter than a header", good.substr(0, 20), -1},
        {"not a table", std::string(500, 'x'), -1},
        {"memo version", with(0, "\x83"), -1},
        {"visual version", with(0, "\x30"), -1},
        {"header length beyond the file", with(8, std::string("\xFF\x7F", 2)), -1},
        {"header length zero", with(8, std::string("\x00\x00", 2)), -1},
        {"header length cuts a descriptor", with(8, std::string("\x50\x00", 2)), -1},
        {"no terminator", with(128, "X"), -1},
        {"record length too long", with(10, std::string("\x15\x00", 2)), -1},
        {"record length zero", with(10, std::string("\x00\x00", 2)), -1},
        {"width zero", with(32 + 16, std::string("\x00", 1)), -1},
        {"memo field", with(32 + 11, "M"), -1},
        {"empty name", with(32, std::string("\x00", 1)), -1},
        {"date 9 wide", with(10, std::string("\x15\x00", 2)).replace(96 + 16, 1, "\x09"), -1},
        {"stored count too high", with(4, std::string("\xE8\x03\x00\x00", 4)), 3, "yalnız 3 tam kayıt"},
        {"stored count 2^32 - 1", with(4, std::string("\xFF\xFF\xFF\xFF", 4)), 3, "yalnız 3 tam kayıt"},
        // A writer that stopped before its header: the records after the count are read.
        {"stored count lower", with(4, std::string("\x01\x00\x00\x00", 4)), 3, "fazladan 2 kayıt da okundu"},
        {"stored count lower, a deleted record after it",
         with(4, std::string("\x01\x00\x00\x00", 4)).replace(129 + 40, 1, "*"), 3, "fazladan 2 kayıt"},
        // Whole records after the end mark (or a byte that is no deletion flag): not read, reported.
        {"junk records after the end mark", with(4, std::string("\x01\x00\x00\x00", 4)).replace(129 + 20, 1, "\x1A"), 1,
         "ardından 2 kayıt boyu bayt"},
        {"a whole record after the end mark", good + std::string(20, 'x'), 3, "ardından 1 kayıt boyu bayt"},
        {"half a record after the end mark", good + std::string(7, 'x'), 3, "yarım bir kayıt var (8 bayt)"},
        {"last record cut short", good.substr(0, good.size() - 6), 2, "yalnız 2 tam kayıt"},
        {"no end mark", good.substr(0, good.size() - 1), 3},
        {"header 32 + 32n + 2", longHeader, 3},
        {"garbage in numbers and dates", with(129 + 6, "1x3   20241341"), 3},
    };
    // Every case is written to the same path, replacing the previous one.
    for (const Case& c : cases) {
        const std::string file = path("CASE.DBF");
        writeFile(file, c.bytes);
        try {
            auto t = Table::open(file, Table::Mode::ReadOnly);
            // A case expected to be refused has records set to -1, and the check for it is in the
            // catch block.
            EXPECT_EQ(int(t->recordCount()), c.records) << c.what;
            const std::vector<std::string> problems = t->verify();
            if (!c.problem) {
                // The message after << is only built when the expectation fails, so front() is
                // only reached when the list is not empty.
                EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.front();
            } else {
                EXPECT_EQ(problems.size(), 1u) << c.what;
                // The list is checked for emptiness first, so problems[0] is never read on an
                // empty list.
                EXPECT_TRUE(!problems.empty() && problems[0].find(c.problem) != std::string::npos)
                    << c.what << ": " << (problems.empty() ? "" : problems[0]);
            }
            // Every field of every record is read as text, number and date, whatever its type, to
            // show that reading damaged data throws nothing.
            for (t->goTop(); !t->eof(); t->skip())
                for (int f = 0; f < t->fieldCount(); ++f) (void)t->text(f), (void)t->number(f), (void)t->date(f);
            // Cases that keep all three records must still read the values written at creation:
            // N1, 3 and 20240103.
            if (c.records == 3) {
                t->goTo(1);
                std::string name = t->text(0);
                EXPECT_TRUE(name == "N1") << c.what << ": " << name;
                t->goTo(3);
                EXPECT_EQ(t->number(1), 3) << c.what;
                EXPECT_EQ(t->date(2), "20240103") << c.what;
            }
        } catch (const Error& e) {
            EXPECT_EQ(c.records, -1) << c.what << ": " << e.what();
            EXPECT_EQ(e.kind(), Error::Kind::Corrupt) << c.what;
            // The error message must contain the path of the file.
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << c.what;
        }
    }
    // Garbage in the fields of record 1 reads as zero and empty.
    writeFile(path("G.DBF"), with(129 + 6, "1x3   20241341"));
    auto t = Table::open(path("G.DBF"), Table::Mode::ReadOnly);
    EXPECT_EQ(t->number(1), 0);
    EXPECT_EQ(t->date(2), "");

    // An opened damaged table can still be written: commit makes it whole.
    writeFile(path("W.DBF"), with(4, std::string("\xE8\x03\x00\x00", 4)).substr(0, good.size() - 8));
    {
        auto w = Table::open(path("W.DBF"));
        EXPECT_EQ(w->recordCount(), 2u);
        // The appended record takes the place of the cut-off record 3. Closing writes the count
        // and the end mark, giving 129 + 3 * 20 + 1 bytes with a count of 3.
        w->appendBlank();
        w->putText(0, "NEW");
    }
    std::string mended = readFile(path("W.DBF"));
    EXPECT_EQ(mended.size(), 129u + 60 + 1);
    EXPECT_EQ(mended[4], 3);

    // Records after a count that is too low are kept by the next write.
    writeFile(path("L.DBF"), with(4, std::string("\x01\x00\x00\x00", 4)));
    {
        // The count says 1, but all 3 records are read, so verify() reports a problem until the
        // next commit.
        auto w = Table::open(path("L.DBF"));
        EXPECT_FALSE(w->verify().empty());
        w->appendBlank();
        w->putText(0, "N4");
        // The commit writes count 4 and the whole file, after which verify() finds nothing.
        w->commit();
        EXPECT_TRUE(w->verify().empty());
    }
    mended = readFile(path("L.DBF"));
    EXPECT_EQ(mended.size(), 129u + 80 + 1);
    EXPECT_EQ(mended[4], 4);
    // The two records after the old, too-low count are written back unchanged.
    EXPECT_EQ(mended.substr(129, 60), good.substr(129, 60));
}

TEST_F(TableSafetyTest, ThingsThatAreNotTables) {
    EXPECT_EQ(kindOf([&] { Table::open(path("MISSING.DBF")); }), Error::Kind::NotFound);
    fs::create_directory(path("FOLDER.DBF"));
    // A directory is refused as Corrupt when opened read-only. An exclusive open may fail in some
    // other way, but it must not report Locked.
    EXPECT_EQ(kindOf([&] { Table::open(path("FOLDER.DBF"), Table::Mode::ReadOnly); }), Error::Kind::Corrupt);
    EXPECT_NE(kindOf([&] { Table::open(path("FOLDER.DBF")); }), Error::Kind::Locked);
    ASSERT_EQ(::mkfifo(path("PIPE.DBF").c_str(), 0600), 0);
    // A named pipe is refused as Corrupt, the same as the directory.
    EXPECT_EQ(kindOf([&] { Table::open(path("PIPE.DBF"), Table::Mode::ReadOnly); }), Error::Kind::Corrupt);
}
