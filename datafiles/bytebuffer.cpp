#include "datafiles/bytebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "xbase/bigmemory.h"

namespace brodex {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

bool isLarge(size_t capacity) { return capacity >= kHugePage; }

size_t roundedCapacity(size_t capacity) {
    return isLarge(capacity) ? (capacity + kHugePage - 1) / kHugePage * kHugePage : std::max<size_t>(capacity, 1);
}

#if defined(__linux__)
// The last large block let go is kept for the next one asked for: a file
// closed and another opened, or the copy of the working array each report
// makes, then write to memory the program already has instead of fresh pages,
// which the system zeroes first (and on a virtual machine may have to fetch
// back from the host: seconds for a file of ten million records). While it
// waits its pages are free for the system to take back (MADV_FREE), without
// swapping, should memory run short.
struct Spare {
    std::mutex lock;
    char* data = nullptr;
    size_t capacity = 0;
};

// Never destroyed: a block let go by an object destroyed at exit, after the
// spare's own destruction, must still find it.
Spare& spare() {
    static Spare* s = new Spare;
    return *s;
}

// The spare block made capacity bytes long, when it is at least half that.
char* takeSpare(size_t capacity) {
    Spare& s = spare();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.data || s.capacity < capacity / 2) return nullptr;
    char* p = std::exchange(s.data, nullptr);
    const size_t had = std::exchange(s.capacity, 0);
    if (had > capacity) {
        munmap(p + capacity, had - capacity);
    } else if (had < capacity) {
        void* grown = mremap(p, had, capacity, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) {
            munmap(p, had);
            return nullptr;
        }
        p = static_cast<char*>(grown);
        xbase::adviseHugePages(p, capacity);
    }
    return p;
}

void keepSpare(char* p, size_t capacity) {
#if defined(MADV_FREE)
    madvise(p, capacity, MADV_FREE);
#endif
    Spare& s = spare();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.data) munmap(s.data, s.capacity);
    s.data = p;
    s.capacity = capacity;
}
#endif

// Large blocks come straight from the system, asked to be backed by huge
// pages; small ones from malloc.
char* allocate(size_t capacity) {
#if defined(__linux__)
    if (isLarge(capacity)) {
        if (char* kept = takeSpare(capacity)) return kept;
        void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        xbase::adviseHugePages(p, capacity);
        return static_cast<char*>(p);
    }
#else
    if (isLarge(capacity)) {
        void* p = std::aligned_alloc(kHugePage, capacity);
        if (!p) throw std::bad_alloc();
        return static_cast<char*>(p);
    }
#endif
    void* p = std::malloc(capacity);
    if (!p) throw std::bad_alloc();
    return static_cast<char*>(p);
}

// Faults in the first n bytes of a fresh large block in one go, before a copy
// fills them: much faster than taking the page faults one by one.
void prefault(char* p, size_t capacity, size_t n) {
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
    if (isLarge(capacity) && n)
        madvise(p, std::min(capacity, (n + kHugePage - 1) / kHugePage * kHugePage), MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)capacity;
    (void)n;
#endif
}

// Big blocks are faulted in (and filled) in two halves on two threads: most
// of the time of a fresh block goes into the kernel zeroing its pages.
bool inTwoHalves(size_t n) {
    constexpr size_t kSplit = size_t(32) << 20;
    return n >= kSplit && std::thread::hardware_concurrency() >= 2;
}

size_t firstHalf(size_t n) { return (n / 2 + kHugePage - 1) / kHugePage * kHugePage; }

// Copies n bytes into a fresh large block.
void copyInto(char* dst, size_t capacity, const char* src, size_t n) {
    if (!inTwoHalves(n)) {
        prefault(dst, capacity, n);
        std::memcpy(dst, src, n);
        return;
    }
    const size_t half = firstHalf(n);
    std::thread second([=] {
        prefault(dst + half, capacity - half, n - half);
        std::memcpy(dst + half, src + half, n - half);
    });
    prefault(dst, half, half);
    std::memcpy(dst, src, half);
    second.join();
}

// Faults in the first n bytes of a fresh large block that the caller fills.
void prefaultFresh(char* p, size_t capacity, size_t n) {
    if (!inTwoHalves(n)) {
        prefault(p, capacity, n);
        return;
    }
    const size_t half = firstHalf(n);
    std::thread second([=] { prefault(p + half, capacity - half, n - half); });
    prefault(p, half, half);
    second.join();
}

void release(char* p, size_t capacity) {
    if (!p) return;
#if defined(__linux__)
    if (isLarge(capacity)) {
        keepSpare(p, capacity);
        return;
    }
#else
    (void)capacity;
#endif
    std::free(p);
}

}  // namespace

ByteBuffer::ByteBuffer(const ByteBuffer& other) {
    if (other.m_size) {
        reallocate(other.m_size);
        copyInto(m_data, m_capacity, other.m_data, other.m_size);
        m_size = other.m_size;
    }
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this != &other) assign(other.m_data, other.m_size);
    return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        release(m_data, m_capacity);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

ByteBuffer::~ByteBuffer() { release(m_data, m_capacity); }

void ByteBuffer::reallocate(size_t capacity) {
    capacity = roundedCapacity(capacity);
#if defined(__linux__)
    // A large block grows in place or moves its pages, without copying.
    if (m_data && isLarge(m_capacity) && isLarge(capacity)) {
        void* p = mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE);
        if (p == MAP_FAILED) throw std::bad_alloc();
        xbase::adviseHugePages(p, capacity);
        m_data = static_cast<char*>(p);
        m_capacity = capacity;
        return;
    }
#endif
    char* p = allocate(capacity);
    if (m_size) std::memcpy(p, m_data, std::min(m_size, capacity));
    release(m_data, m_capacity);
    m_data = p;
    m_capacity = capacity;
}

void ByteBuffer::reserve(size_t capacity) {
    if (capacity > m_capacity) reallocate(capacity);
}

void ByteBuffer::resize(size_t n, char fill) {
    if (n > m_capacity) reallocate(std::max(n, m_capacity + m_capacity / 2));
    if (n > m_size) std::memset(m_data + m_size, fill, n - m_size);
    m_size = n;
}

void ByteBuffer::growForOverwrite(size_t n) {
    if (n <= m_size) return;
    if (n > m_capacity) reallocate(std::max(n, m_capacity + m_capacity / 2));
    if (m_size == 0) prefaultFresh(m_data, m_capacity, n);
    m_size = n;
}

void ByteBuffer::append(const char* bytes, size_t n) {
    if (m_size + n > m_capacity) reallocate(std::max(m_size + n, m_capacity + m_capacity / 2));
    std::memcpy(m_data + m_size, bytes, n);
    m_size += n;
}

void ByteBuffer::assign(const char* bytes, size_t n) {
    m_size = 0;
    if (n > m_capacity) {
        reallocate(n);
        copyInto(m_data, m_capacity, bytes, n);
    } else if (n) {
        std::memcpy(m_data, bytes, n);
    }
    m_size = n;
}

}  // namespace brodex
