// The one atomic write every file of the program goes through.

#include "base/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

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
