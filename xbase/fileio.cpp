#include "xbase/fileio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "xbase/texts.h"

namespace xbase::detail {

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

void throwIo(const std::string& path, const char* action, int err) {
    if (err == ENOENT) throw Error(Error::Kind::NotFound, path, format(texts::kNotFound, path.c_str()));
    throw Error(Error::Kind::Io, path, format(texts::kIo, action, path.c_str(), std::strerror(err)));
}

void throwError(Error::Kind kind, const std::string& path, const std::string& message) {
    throw Error(kind, path, message);
}

void Fd::reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

void writeAll(int fd, const void* data, size_t size, const std::string& path) {
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size > (1u << 30) ? (1u << 30) : size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwIo(path, texts::kIoWrite, errno);
        }
        if (n == 0) throwIo(path, texts::kIoWrite, EIO);
        p += n;
        size -= size_t(n);
    }
}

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
    if (!S_ISREG(st.st_mode)) throwError(Error::Kind::Corrupt, path, format(texts::kNotRegular, path.c_str()));
    return uint64_t(st.st_size);
}

static std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

TempFile::TempFile(const std::string& target) : m_target(target) {
    std::string tmpl = target + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throwIo(target, texts::kIoCreate, errno);
    m_fd.reset(fd);
    m_path = name.data();
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
}

TempFile::~TempFile() {
    if (!m_committed) ::unlink(m_path.c_str());
}

void TempFile::commit() {
    if (::fsync(m_fd.get()) != 0) throwIo(m_path, texts::kIoSync, errno);
    if (::rename(m_path.c_str(), m_target.c_str()) != 0) throwIo(m_target, texts::kIoRename, errno);
    m_committed = true;
    // The new name must survive a crash too.
    int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

MappedFile::MappedFile(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) throwIo(path, texts::kIoOpen, errno);
    m_size = regularFileSize(fd.get(), path);
    if (m_size == 0) return;
    void* p = ::mmap(nullptr, m_size, PROT_READ, MAP_SHARED, fd.get(), 0);
    if (p == MAP_FAILED) throwIo(path, texts::kIoMap, errno);
    m_data = static_cast<const unsigned char*>(p);
}

MappedFile::~MappedFile() {
    if (m_data) ::munmap(const_cast<unsigned char*>(m_data), m_size);
}

}  // namespace xbase::detail
