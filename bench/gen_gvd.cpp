// Writes a large general data file for the benchmarks:
//   gen_gvd <path> [records = 1000000] [seed = 1]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "gvdgen.h"

// Parses a path, an optional record count and an optional seed, times the whole generation with a
// steady clock and prints the result. Exits with 2 without a path, 1 on a table error and 0 when
// done.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <path> [records] [seed]\n", argv[0]);
        return 2;
    }
    // Text that is not a number gives 0.
    const uint32_t count = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1000000u;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    auto start = std::chrono::steady_clock::now();
    try {
        bench::generateGvd(argv[1], count, seed);
    } catch (const xbase::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%u records written to %s in %.2f s\n", count, argv[1], took.count());
    return 0;
}
