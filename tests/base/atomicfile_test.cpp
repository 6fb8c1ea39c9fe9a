// The one atomic write every file of the program goes through.

#include "base/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

using namespace brodex;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOld);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("RAPOR.GRD")); }
    // Only the file itself is in the folder: nothing half-written beside it.
    void expectOnlyTheFile() const {
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("RAPOR.GRD")});
    }

    static inline const QByteArray kOld = QByteArrayLiteral("eski rapor\r\n");
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(AtomicFileTest, ReplacesTheFileWhole) {
    const QByteArray bytes(70000, 'x');  // more than one buffer's worth
    ASSERT_TRUE(writeFileAtomically(path(), bytes));
    EXPECT_EQ(readFile(path()), bytes);
    expectOnlyTheFile();

    ASSERT_TRUE(writeFileAtomically(path(), std::string("kısa")));
    EXPECT_EQ(readFile(path()), QByteArray("kısa"));
}

// Large files go to the disk in blocks while the next is filled, bypassing the
// page cache where the file system allows it (on a disk and in memory), or
// through it for a file read again at once.
TEST_F(AtomicFileTest, ALargeFileWrittenInPiecesArrivesWhole) {
    QByteArray bytes(9 * 1024 * 1024 + 12345, Qt::Uninitialized);  // two whole blocks and a tail
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + (i * 7 + i / 4099) % 26);
    QTemporaryDir memory(QStringLiteral("/dev/shm/brodex-XXXXXX"));
    const QString folders[] = {m_dir.path(), memory.isValid() ? memory.path() : m_dir.path(), m_dir.path()};
    const ReadBack uses[] = {ReadBack::Later, ReadBack::Later, ReadBack::AtOnce};
    for (int i = 0; i < 3; ++i) {
        const QString& folder = folders[i];
        const QString target = folder + QStringLiteral("/BUYUK.ARD");
        ASSERT_TRUE(writeFileAtomically(
            target,
            [&](QIODevice& out) {
                // Pieces of every size, as a report writes its lines.
                for (qsizetype at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece % 9000 + 77) {
                    const qsizetype n = std::min(piece, bytes.size() - at);
                    if (out.write(bytes.constData() + at, n) != n) return false;
                }
                return true;
            },
            uses[i]))
            << qPrintable(folder);
        EXPECT_TRUE(readFile(target) == bytes) << qPrintable(folder);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), folder == m_dir.path() ? 2 : 1);
    }
}

// A new file gets the rights the user's umask gives new files; a replaced one
// keeps its own.
TEST_F(AtomicFileTest, RightsOfNewAndReplacedFiles) {
    struct Case {
        mode_t umask;
        const char* name;
        mode_t before;  // 0: a new file
        mode_t after;
    };
    const Case cases[] = {
        {022, "YENI1.GRD", 0, 0644},
        {002, "YENI2.GRD", 0, 0664},
        {077, "YENI3.GRD", 0, 0600},
        {022, "ESKI.GRD", 0640, 0640},
    };
    for (const Case& c : cases) {
        const QString target = m_dir.filePath(QString::fromLatin1(c.name));
        if (c.before) {
            ASSERT_TRUE(writeFileAtomically(target, QByteArray("eski")));
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.before), 0);
        }
        const mode_t previous = ::umask(c.umask);
        const bool written = writeFileAtomically(target, QByteArray("yeni"));
        ::umask(previous);
        ASSERT_TRUE(written) << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << c.name;
    }
}

TEST_F(AtomicFileTest, FailureLeavesTheOldFile) {
    struct Case {
        const char* what;
        std::function<bool(QIODevice&)> produce;
    };
    const Case cases[] = {
        {"producer gives up half-way",
         [](QIODevice& out) {
             out.write("yeni", 4);
             return false;
         }},
        {"producer gives up at once", [](QIODevice&) { return false; }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(writeFileAtomically(path(), c.produce)) << c.what;
        EXPECT_EQ(readFile(path()), kOld) << c.what;
    }
    expectOnlyTheFile();
    EXPECT_FALSE(writeFileAtomically(m_dir.filePath(QStringLiteral("yok/RAPOR.GRD")), QByteArray("a")));
}

// A write that only fails when the buffer goes to disk (a size limit here,
// a full disk in the field) is a failed write too, not a short file.
TEST_F(AtomicFileTest, FailureWhileFlushingLeavesTheOldFile) {
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeFileAtomically(path(), QByteArray(4000, 'y'));  // fits in the buffer
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path()), kOld);
    expectOnlyTheFile();
}

// The same when a block written in the background, while the producer goes
// on, is the one that fails.
TEST_F(AtomicFileTest, ABlockThatFailsOnItsWayToTheDiskLeavesTheOldFile) {
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 6 * 1024 * 1024;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // This producer does not stop at a failed write: the file must still not
    // take the name with a block missing.
    int firstFailed = -1;
    int failed = 0;
    const bool written = writeFileAtomically(path(), [&](QIODevice& out) {
        const QByteArray line(1000, 'z');
        for (int i = 0; i < 20000; ++i) {
            if (out.write(line) == line.size()) continue;
            if (firstFailed < 0) firstFailed = i;
            ++failed;
        }
        return true;
    });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_GT(firstFailed, 6000);            // heard at a later write, not when the block was handed over
    EXPECT_EQ(failed, 20000 - firstFailed);  // and at every write after it
    EXPECT_EQ(readFile(path()), kOld);
    expectOnlyTheFile();
}
