#include "app/isapprunning.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brodex {

#ifndef Q_OS_WIN
namespace {

// The user's runtime folder when it is set, absolute, a real folder and
// the user's own; empty otherwise.
QString runtimeFolder() {
    const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || dir[0] != '/') return QString();
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return QString();
    return QFile::decodeName(dir);
}

}  // namespace
#endif

QString instanceLockPath(const QString& name) {
#ifndef Q_OS_WIN
    const QString runtime = runtimeFolder();
    if (!runtime.isEmpty()) return runtime + QLatin1Char('/') + name + QStringLiteral(".lock");
#endif
    QString folder = QDir::tempPath();  // empty when TMPDIR names a folder that does not exist
    if (folder.isEmpty()) folder = QStringLiteral("/tmp");
#ifdef Q_OS_WIN
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
#else
    // The temp folder is shared by every account: the user id in the name
    // keeps one user's lock from ever standing in another's way.
    return folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::geteuid()) + QStringLiteral(".lock");
#endif
}

QString instanceChannelPath(const QString& name) {
#ifdef Q_OS_WIN
    return name + QLatin1Char('-') + qEnvironmentVariable("USERNAME") + QStringLiteral("-files");
#else
    QString path = instanceLockPath(name);
    path.chop(int(sizeof(".lock")) - 1);
    return path + QStringLiteral(".socket");
#endif
}

bool ISAPPRUNNING(const QString& name) {
#ifdef Q_OS_WIN
    HANDLE mutex = CreateMutexW(nullptr, TRUE, reinterpret_cast<const wchar_t*>(name.utf16()));
    if (mutex == nullptr) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS;  // the handle stays open for the life of the process
#else
    const QByteArray path = QFile::encodeName(instanceLockPath(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    // A file of another user under our name was put there on purpose: it is
    // not trusted as our lock (a running copy is assumed, as when the lock
    // cannot be made).
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return true;
    }
    return false;  // fd stays open (and locked) for the life of the process
#endif
}

}  // namespace brodex
