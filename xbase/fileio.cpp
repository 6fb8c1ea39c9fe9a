/*
 * POSIX file helpers for the table driver: message formatting and the throwing of Error, full
 * writes that survive EINTR and partial writes, and read-only memory maps. Files are replaced
 * atomically by writing a TempFile beside the real target, then commit() syncs it, names it if it
 * was created unnamed, renames it over the target and syncs the folder; a TempFile that is not
 * committed has its named file removed. Each temporary holds an exclusive flock while it is being
 * written. forLeftovers relies on that lock to tell a crash's leftover from a file that a writer
 * is still using.
 */
#include "xbase/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "xbase/texts.h"

namespace xbase::detail {

// Two passes: the first measures and the second writes. The first pass uses its own copy of the
// list because vsnprintf uses up the list it is given. A length of 0 or an encoding error
// (negative) gives an empty string.
std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap);
        out.resize(size_t(n));
    }
    va_end(ap);
    return out;
}

// A missing file is reported as NotFound; every other errno is reported as Io with the system's
// message.
void throwIo(const std::string& path, const char* action, int err) {
    if (err == ENOENT) throw Error(Error::Kind::NotFound, path, format(texts::kNotFound, path.c_str()));
    throw Error(Error::Kind::Io, path, format(texts::kIo, action, path.c_str(), std::strerror(err)));
}

void throwError(Error::Kind kind, const std::string& path, const std::string& message) {
    throw Error(kind, path, message);
}

// Closes any descriptor already held before taking the new one.
void Fd::reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

void writeAll(int fd, const void* data, size_t size, const std::string& path) {
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        // Writes at most 1 GiB per call. A short write continues from where it stopped.
        ssize_t n = ::write(fd, p, size > (1u << 30) ? (1u << 30) : size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwIo(path, texts::kIoWrite, errno);
        }
        // A write that moves no bytes counts as EIO instead of looping forever.
        if (n == 0) throwIo(path, texts::kIoWrite, EIO);
        p += n;
        size -= size_t(n);
    }
}

// Like writeAll, but the offset moves forward with each partial write, and the file position is
// left as it was.
void pwriteAll(int fd, const void* data, size_t size, uint64_t offset, const std::string& path) {
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::pwrite(fd, p, size, off_t(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            throwIo(path, texts::kIoWrite, errno);
        }
        if (n == 0) throwIo(path, texts::kIoWrite, EIO);
        p += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
}

uint64_t regularFileSize(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throwIo(path, texts::kIoRead, errno);
    // A directory, FIFO or device under the name counts as Corrupt.
    if (!S_ISREG(st.st_mode)) throwError(Error::Kind::Corrupt, path, format(texts::kNotRegular, path.c_str()));
    return uint64_t(st.st_size);
}

// For example, "a" gives ".", "/a" gives "/", and "x/y/z" gives "x/y".
static std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

static std::string baseOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static constexpr const char* kTempMark = ".brodex-";

// Follows a chain of at most 40 symbolic links and returns the first path that is not a link. A
// path that lstat cannot reach is returned unchanged. A relative link is resolved against the
// folder of the link itself; for example, "/d/t" pointing to "../e/t" gives "/d/../e/t".
std::string resolveLinks(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        // A link that reports size 0 gets a buffer of 255 bytes. Each retry below still counts as
        // a hop.
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0) throwIo(p, texts::kIoOpen, errno);
        if (size_t(n) >= buf.size()) continue;  // grew meanwhile: read again
        std::string link(buf.data(), size_t(n));
        if (link.empty()) return p;
        p = link[0] == '/' ? link : folderOf(p) + "/" + link;
    }
    throwError(Error::Kind::Io, path, format(texts::kLinkLoop, path.c_str()));
}

namespace {

// A name for an unnamed temporary, of the form mkostemp gives.
std::string temporaryName(const std::string& target) {
    // The six characters come from 62 letters and digits, which is the same pattern that
    // forLeftovers looks for.
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = target + kTempMark;
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

}  // namespace

// The target is resolved first, so the temporary sits beside the real file and the rename replaces
// that file rather than the link.
TempFile::TempFile(const std::string& target, bool unnamed) : m_target(resolveLinks(target)) {
    struct stat old {};
    const bool exists = ::stat(m_target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        throwError(Error::Kind::Io, target, format(texts::kNotRegularTarget, target.c_str()));

    std::string tmpl = m_target + kTempMark + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = -1;
    // An unnamed file gets a candidate name chosen now but not yet created, and commit() later
    // links it under that name. Any failure other than "not supported" clears name, which skips
    // mkostemp so that the original errno is the one reported.
    if (unnamed) {
        // Nobody can reach it before it is named: it takes the rights a new
        // file gets (the user's umask) right away.
        fd = ::open(folderOf(m_target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        // A file system without unnamed files gets a named one.
        if (fd >= 0) {
            m_named = false;
            tmpl = temporaryName(m_target);
            name.assign(tmpl.begin(), tmpl.end());
            name.push_back('\0');
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            name.clear();
        }
    }
    if (fd < 0 && !name.empty()) fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // When the target itself is writable, a refusal can only come from its folder, so the
        // message names the folder.
        if ((err == EACCES || err == EPERM || err == EROFS) && exists && ::access(m_target.c_str(), W_OK) == 0) {
            const std::string folder = folderOf(m_target);
            throwError(Error::Kind::Io, target,
                       format(texts::kFolderNotWritable, folder.c_str(), std::strerror(err), target.c_str()));
        }
        throwIo(target, texts::kIoCreate, err);
    }
    m_fd.reset(fd);
    m_path = name.data();
    // Ours until it carries the target's name: a leftover that nobody holds
    // is a crash's, and removeStaleTemporaries() takes it away.
    ::flock(fd, LOCK_EX | LOCK_NB);

    // A new named file gets 0644. A new unnamed file skips the fchmod below and keeps the mode its
    // umask gave it.
    mode_t mode = 0644;
    if (exists) {
        mode = old.st_mode & 07777;
        struct stat now {};
        if (::fstat(fd, &now) != 0) {
            const int err = errno;
            if (m_named) ::unlink(m_path.c_str());
            throwIo(m_path, texts::kIoRead, err);
        }
        // The owner and group of the old file are copied. A different owner that cannot be set is
        // refused. If only the group fails, it is tried alone, and it is refused only when the
        // group's rights differ from everyone else's. For example, 0664 is refused and 0644 is
        // accepted.
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            std::string refusal;
            if (now.st_uid != old.st_uid) {
                refusal = format(texts::kOtherOwner, target.c_str());
            } else if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0 &&
                       ((mode >> 3) & 7) != (mode & 7)) {
                refusal = format(texts::kOtherGroup, target.c_str());
            }
            if (!refusal.empty()) {
                if (m_named) ::unlink(m_path.c_str());
                throwError(Error::Kind::Io, target, refusal);
            }
        }
    }
    if (exists || m_named) ::fchmod(fd, mode);  // after fchown, which may clear set-id bits
}

namespace {

// For each file beside target's file named <name><mark> and 6 letters or
// digits that is a regular file no process holds (we then hold its flock),
// asks decide(descriptor, stat) and removes the file when it says so.
template <typename Decide>
void forLeftovers(const std::string& target, const std::string& mark, Decide decide) {
    // A target whose links cannot be resolved has no leftovers to look for.
    std::string real;
    try {
        real = resolveLinks(target);
    } catch (const Error&) {
        return;
    }
    const std::string folder = folderOf(real);
    const std::string prefix = baseOf(real) + mark;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // The name must be exactly the prefix followed by six characters.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool pattern = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(name[i]))) pattern = false;
        if (!pattern) continue;
        // O_NOFOLLOW keeps a link under the name from being followed, and O_NONBLOCK keeps a FIFO
        // from blocking the open.
        Fd fd(::openat(dfd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (!fd.valid()) continue;
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Held: a writer is at work on it.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // The file is removed while this process holds its lock.
        if (decide(fd.get(), st)) ::unlinkat(dfd, name.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace

// Without noWriter, an empty file younger than 60 seconds is kept. For example, an empty file 30
// seconds old stays, and a 1-byte file is removed at any age.
void removeStaleTemporaries(const std::string& target, bool noWriter) {
    forLeftovers(target, kTempMark, [noWriter](int, const struct stat& st) {
        // An empty one may be a writer's between creating and locking it.
        return noWriter || st.st_size > 0 || ::time(nullptr) - st.st_mtime >= 60;
    });
}

// Looks at files named <base>.XXXXXX and removes only those whose byte at each offset in at equals
// the matching character of signature. need is the highest offset plus 1; for example, at = {0, 1}
// gives 2, and a shorter file is kept.
void removeOldTemporaries(const std::string& target, const std::string& signature, const std::vector<size_t>& at) {
    size_t need = 0;
    for (size_t offset : at) need = std::max(need, offset + 1);
    // Does nothing when the lengths of at and signature differ, or when at is empty.
    if (at.size() != signature.size() || need == 0) return;
    forLeftovers(target, ".", [&](int fd, const struct stat& st) {
        if (uint64_t(st.st_size) < need) return false;
        std::vector<char> head(need);
        if (::pread(fd, head.data(), need, 0) != ssize_t(need)) return false;
        for (size_t i = 0; i < at.size(); ++i)
            if (head[at[i]] != signature[i]) return false;
        return true;
    });
}

TempFile::~TempFile() {
    if (!m_committed && m_named) ::unlink(m_path.c_str());
}

void TempFile::commit(bool synced) {
    // synced lets a caller that has already synced the file skip a second fsync.
    if (!synced && ::fsync(m_fd.get()) != 0) throwIo(m_path, texts::kIoSync, errno);
    if (!m_named) {
        // Named beside the target first (held by our lock, like every
        // temporary), then put in its place.
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd.get());
        // The chosen name may have been taken since the constructor picked it (EEXIST). In that
        // case a new one is drawn, up to 100 times.
        for (int tries = 0; !m_named; ++tries) {
            // Without /proc, the descriptor itself (needs a privilege most users lack).
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno == ENOENT && ::linkat(m_fd.get(), "", AT_FDCWD, m_path.c_str(), AT_EMPTY_PATH) == 0)) {
                m_named = true;
            } else if (errno == EEXIST && tries < 100) {
                m_path = temporaryName(m_target);
            } else {
                throwIo(m_target, texts::kIoCreate, errno);
            }
        }
    }
    // rename replaces the target in one step, so readers see either the old file or the new one.
    if (::rename(m_path.c_str(), m_target.c_str()) != 0) throwIo(m_target, texts::kIoRename, errno);
    // Once the rename has succeeded, the destructor no longer unlinks m_path.
    m_committed = true;
    // The new name must survive a crash too.
    int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to sync the folder is not reported.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void writeFileAtomic(const std::string& path, const void* data, size_t size) {
    TempFile tmp(path);
    tmp.write(data, size);
    tmp.commit();
}

// The file is opened read-only and mapped shared.
MappedFile::MappedFile(const std::string& path) {
    // O_NONBLOCK: a FIFO under the name must not hang us; fstat refuses it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) throwIo(path, texts::kIoOpen, errno);
    m_size = regularFileSize(fd.get(), path);
    // An empty file is not mapped, since mmap refuses a length of zero.
    if (m_size == 0) return;
    void* p = ::mmap(nullptr, m_size, PROT_READ, MAP_SHARED, fd.get(), 0);
    if (p == MAP_FAILED) throwIo(path, texts::kIoMap, errno);
    m_data = static_cast<const unsigned char*>(p);
}

// Only a mapping that was actually made is unmapped.
MappedFile::~MappedFile() {
    if (m_data) ::munmap(const_cast<unsigned char*>(m_data), m_size);
}

}  // namespace xbase::detail
