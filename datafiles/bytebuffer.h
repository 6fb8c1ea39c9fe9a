#pragma once
// A growable block of bytes for the records of a whole data file. Large
// blocks are asked to be backed by huge pages where the system has them, so
// that filling or copying a million records does not spend its time in page
// faults. Copies are deep.

#include <cstddef>

namespace brodex {

class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ~ByteBuffer();

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }

    void reserve(size_t capacity);
    // Grows (new bytes set to fill) or shrinks to n bytes.
    void resize(size_t n, char fill = ' ');
    // Grows to n bytes whose contents the caller writes next (faulted in
    // beforehand, not filled).
    void growForOverwrite(size_t n);
    void append(const char* bytes, size_t n);
    void assign(const char* bytes, size_t n);
    void clear() { m_size = 0; }

private:
    void reallocate(size_t capacity);
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

}  // namespace brodex
