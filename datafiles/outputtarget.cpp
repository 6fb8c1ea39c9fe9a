#include "datafiles/outputtarget.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <iterator>

#include "datafiles/datafilestruct.h"

namespace brodex {

bool heldElsewhere(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool held = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        int r;
        while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        held = r != 0 && errno == EWOULDBLOCK;
    }
    ::close(fd);
    return held;
}

namespace {

// A data table or an index looks like this in its first 32 bytes: a dBase
// version byte, a date of last change, a record count, a header length that
// leaves room for at least one field and fits the file, a record length.
bool hasTableHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray h = f.read(32);
    if (h.size() < 32) return false;
    const auto b = [&](int i) { return unsigned(static_cast<unsigned char>(h[i])); };
    static const unsigned versions[] = {0x02, 0x03, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xE5, 0xF5, 0xFB};
    if (std::find(std::begin(versions), std::end(versions), b(0)) == std::end(versions)) return false;
    if (b(2) < 1 || b(2) > 12 || b(3) < 1 || b(3) > 31) return false;
    const unsigned headerLength = b(8) | b(9) << 8, recordLength = b(10) | b(11) << 8;
    return headerLength >= 65 && headerLength <= f.size() && recordLength >= 2;
}

bool sameFile(const QString& a, const QString& b) {
    struct stat x {
    }, y{};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace

TargetRefusal checkOutputTarget(const QString& source, const QString& target) {
    static const QStringList dataSuffixes = {QStringLiteral("gvd"), QStringLiteral("avd"), QStringLiteral("cdx"),
                                             QStringLiteral("ntx"), QStringLiteral("dbf")};
    const QFileInfo info(target);
    if (!source.isEmpty() && sameFile(source, target)) return TargetRefusal::OverSource;
    if (!source.isEmpty() && sameFile(indexPathFor(source), target)) return TargetRefusal::OverData;
    const QFileInfo resolved(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
    if (dataSuffixes.contains(info.suffix().toLower()) || dataSuffixes.contains(resolved.suffix().toLower()))
        return TargetRefusal::OverData;
    if (!info.exists()) return TargetRefusal::None;
    if (!resolved.isFile()) return TargetRefusal::NotRegular;
    if (hasTableHeader(target)) return TargetRefusal::OverData;
    if (heldElsewhere(target)) return TargetRefusal::InUse;
    return TargetRefusal::None;
}

}  // namespace brodex
