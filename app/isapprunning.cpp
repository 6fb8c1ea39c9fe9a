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

QString instanceLockPath(const QString& name) {
    QString folder = QDir::tempPath();  // empty when TMPDIR names a folder that does not exist
    if (folder.isEmpty()) folder = QStringLiteral("/tmp");
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool ISAPPRUNNING(const QString& name) {
#ifdef Q_OS_WIN
    HANDLE mutex = CreateMutexW(nullptr, TRUE, reinterpret_cast<const wchar_t*>(name.utf16()));
    if (mutex == nullptr) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS;  // the handle stays open for the life of the process
#else
    const QByteArray path = QFile::encodeName(instanceLockPath(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) ::fchmod(fd, 0644);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return true;
    }
    return false;  // fd stays open (and locked) for the life of the process
#endif
}

}  // namespace brodex
