#pragma once
// Working arrays of one entry per record (keys, record numbers, places) run to
// tens or hundreds of megabytes at ten million records. Their memory is asked
// to be backed by huge pages before it is first written: faulting in and
// zeroing 4 KB pages one by one then costs more than the work done in them,
// and a random access into such an array misses the TLB on every record.

#include <cstddef>
#include <vector>

namespace xbase {

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes);
// does nothing for small blocks or where the system has no such advice.
void adviseHugePages(void* data, size_t bytes);

// Reserves room for n elements, advised as above, without touching it.
template <class T>
void reserveLarge(std::vector<T>& v, size_t n) {
    if (n <= v.capacity()) return;
    v.reserve(n);
    adviseHugePages(v.data(), n * sizeof(T));
}

// The vector resized to n value-initialised elements in advised memory.
template <class T>
void resizeLarge(std::vector<T>& v, size_t n) {
    reserveLarge(v, n);
    v.resize(n);
}

}  // namespace xbase
