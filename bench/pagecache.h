#pragma once
// The figures are meant for files in the page cache. This machine's kernel
// may drop page-cache pages that have not been used for a while (proactive
// reclaim), so a file written or read minutes earlier can come from the disk
// again in the middle of a run. Reading it once before a timed step puts it
// back; the reading is not timed.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bench {

// Leaves nothing of what was read in the processor's caches: a step over a
// small file would otherwise find its last megabytes there (the last level
// cache here is 32 MB, a tenth of a file of a million records), which a
// user's step never does.
inline void clearProcessorCaches() {
    static std::vector<char> scratch(size_t(128) << 20, 1);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < scratch.size(); i += 64) scratch[i] = char(scratch[i] + 1);
}

inline void intoPageCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;  // not there (yet): nothing to read
    std::vector<char> block(size_t(4) << 20);
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
    clearProcessorCaches();
}

}  // namespace bench
