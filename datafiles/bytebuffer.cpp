#include "datafiles/bytebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace brodex {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

char* allocate(size_t capacity) {
    if (capacity >= kHugePage) {
        const size_t rounded = (capacity + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(p, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<char*>(p);
    }
    void* p = std::malloc(std::max<size_t>(capacity, 1));
    if (!p) throw std::bad_alloc();
    return static_cast<char*>(p);
}

size_t roundedCapacity(size_t capacity) {
    return capacity >= kHugePage ? (capacity + kHugePage - 1) / kHugePage * kHugePage : capacity;
}

}  // namespace

ByteBuffer::ByteBuffer(const ByteBuffer& other) {
    if (other.m_size) {
        reallocate(other.m_size);
        std::memcpy(m_data, other.m_data, other.m_size);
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
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

ByteBuffer::~ByteBuffer() { std::free(m_data); }

void ByteBuffer::reallocate(size_t capacity) {
    capacity = roundedCapacity(capacity);
    char* p = allocate(capacity);
    if (m_size) std::memcpy(p, m_data, m_size);
    std::free(m_data);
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

void ByteBuffer::append(const char* bytes, size_t n) {
    if (m_size + n > m_capacity) reallocate(std::max(m_size + n, m_capacity + m_capacity / 2));
    std::memcpy(m_data + m_size, bytes, n);
    m_size += n;
}

void ByteBuffer::assign(const char* bytes, size_t n) {
    m_size = 0;
    if (n > m_capacity) reallocate(n);
    if (n) std::memcpy(m_data, bytes, n);
    m_size = n;
}

}  // namespace brodex
