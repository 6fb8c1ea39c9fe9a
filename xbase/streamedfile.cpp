#include "xbase/streamedfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <new>

#include "xbase/fileio.h"
#include "xbase/texts.h"

namespace xbase {

using namespace detail;

namespace {

// Blocks are aligned and sized for writes that bypass the page cache.
constexpr size_t kAlign = 4096;
constexpr size_t kBlock = size_t(4) << 20;

struct FreeBlock {
    void operator()(char* p) const { std::free(p); }
};
using Block = std::unique_ptr<char, FreeBlock>;

Block newBlock() {
    char* p = static_cast<char*>(std::aligned_alloc(kAlign, kBlock));
    if (!p) throw std::bad_alloc();
    return Block(p);
}

bool setDirect(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    return ::fcntl(fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

}  // namespace

struct StreamedFile::Impl {
    Impl(const std::string& path, bool throughCache) : tmp(path, true) {
        direct = !throughCache && setDirect(tmp.fd(), true);
    }

    // Writes one block at offset; a file system that refuses a write that
    // bypasses the cache after all gets it through the cache.
    void writeBlock(const char* p, size_t size, uint64_t offset) {
        while (size > 0) {
            const ssize_t n = ::pwrite(tmp.fd(), p, size, off_t(offset));
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EINVAL && direct && setDirect(tmp.fd(), false)) {
                    direct = false;
                    continue;
                }
                throwIo(tmp.path(), texts::kIoWrite, errno);
            }
            if (n == 0) throwIo(tmp.path(), texts::kIoWrite, EIO);
            p += n;
            size -= size_t(n);
            offset += uint64_t(n);
        }
    }

    // Waits for the block on its way to the disk; its error is thrown here,
    // and again at every later write and at commit(): a file with a block
    // missing must never take the name.
    void settle() {
        if (failed) std::rethrow_exception(failed);
        if (!pending.valid()) return;
        try {
            pending.get();
        } catch (...) {
            failed = std::current_exception();
            throw;
        }
    }

    // The full block goes to the disk on a thread of its own; the next one is
    // filled meanwhile.
    void handOver() {
        settle();
        std::swap(filling, spare);
        if (!filling) filling = newBlock();
        const char* p = spare.get();
        const uint64_t at = written;
        pending = std::async(std::launch::async, [this, p, at] { writeBlock(p, kBlock, at); });
        written += kBlock;
        filled = 0;
    }

    TempFile tmp;
    bool direct = false;
    Block filling, spare;
    size_t filled = 0;
    uint64_t written = 0;  // bytes handed over
    std::future<void> pending;
    std::exception_ptr failed;
};

StreamedFile::StreamedFile(const std::string& path, bool throughCache) {
    removeLeftovers(path);
    d = std::make_unique<Impl>(path, throughCache);
}

void StreamedFile::removeLeftovers(const std::string& path) { removeStaleTemporaries(path); }

StreamedFile::~StreamedFile() {
    // The block on its way is waited for before the new file is removed.
    if (d->pending.valid()) d->pending.wait();
}

bool StreamedFile::direct() const { return d->direct; }

void StreamedFile::write(const char* bytes, size_t n) {
    if (d->failed) std::rethrow_exception(d->failed);
    while (n > 0) {
        if (!d->filling) d->filling = newBlock();
        const size_t take = std::min(n, kBlock - d->filled);
        std::memcpy(d->filling.get() + d->filled, bytes, take);
        d->filled += take;
        bytes += take;
        n -= take;
        if (d->filled == kBlock) d->handOver();
    }
}

void StreamedFile::commit() {
    d->settle();
    // The last, partial block goes through the cache: its size need not be a
    // multiple of the file system's block.
    if (d->direct && setDirect(d->tmp.fd(), false)) d->direct = false;
    if (d->filled) d->writeBlock(d->filling.get(), d->filled, d->written);
    d->tmp.commit();
}

}  // namespace xbase
