#pragma once
// POSIX file helpers of the table driver: owned descriptors, complete reads
// and writes, read-only maps, and the "new file beside the old one, flush,
// rename" replacement used for every whole-file write. Private to xbase.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xbase/error.h"

namespace xbase::detail {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

[[noreturn]] void throwIo(const std::string& path, const char* action, int err);
[[noreturn]] void throwError(Error::Kind kind, const std::string& path, const std::string& message);

// Owns one file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : m_fd(o.release()) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

void writeAll(int fd, const void* data, size_t size, const std::string& path);
void pwriteAll(int fd, const void* data, size_t size, uint64_t offset, const std::string& path);

// Size of an open regular file (Error::Corrupt when it is not a regular file).
uint64_t regularFileSize(int fd, const std::string& path);

// A new file in the folder of `target`, named after it, removed again unless
// commit() put it in the target's place. A symbolic link is followed: the new
// file replaces the file the link points to (in that file's folder), and the
// link stays. When the target exists it must be a regular file; the new file
// takes its permission bits, owner and group (refused with a clear message
// when the owner cannot be kept, or the group cannot and its rights differ
// from everyone's). The new file is named <name>.brodex-XXXXXX and locked
// (flock) from its creation, so that a leftover of a crash is recognised by
// removeStaleTemporaries().
//
// Unnamed: where the file system allows, the new file has no name at all
// until commit() (O_TMPFILE), so that a crash while it is written leaves
// nothing behind; it is named as above just before it takes the target's.
class TempFile {
public:
    explicit TempFile(const std::string& target, bool unnamed = false);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return m_fd.get(); }
    const std::string& path() const { return m_path; }
    void write(const void* data, size_t size) { writeAll(m_fd.get(), data, size, m_path); }
    // fsync, rename over the target, fsync the folder.
    void commit(bool synced = false);  // synced: the caller has flushed the file already
    // After commit(): the descriptor, now the target's.
    Fd takeFd() { return std::move(m_fd); }

private:
    std::string m_target;  // the file the name leads to (links followed)
    std::string m_path;    // unnamed: the name it takes at commit()
    Fd m_fd;
    bool m_named = true;
    bool m_committed = false;
};

// The file a path leads to, symbolic links followed (the last one may point
// to a file that does not exist yet).
std::string resolveLinks(const std::string& path);

// Removes leftovers of TempFile for target (<name>.brodex-XXXXXX beside the
// file the name leads to) that no process holds any more. Called when a
// table or index is opened for writing. An empty one younger than a minute
// may be a writer's between creating and locking it, and stays unless
// noWriter (the caller holds the lock every writer of target needs).
void removeStaleTemporaries(const std::string& target, bool noWriter = false);

// Earlier versions named their temporaries <name>.XXXXXX and locked them only
// just before the rename. For a table held exclusively no such writer can be
// at work, so a file of that name that nobody holds and whose first bytes
// are `signature` at the same offsets (the table's version, header and
// record length) is a leftover too, and is removed.
void removeOldTemporaries(const std::string& target, const std::string& signature, const std::vector<size_t>& at);

// Writes a whole file atomically (TempFile + commit).
void writeFileAtomic(const std::string& path, const void* data, size_t size);

// A read-only map of a whole file.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return m_data; }
    uint64_t size() const { return m_size; }

private:
    const unsigned char* m_data = nullptr;
    uint64_t m_size = 0;
};

}  // namespace xbase::detail
