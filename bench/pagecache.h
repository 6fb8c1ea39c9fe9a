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

inline void intoPageCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;  // not there (yet): nothing to read
    std::vector<char> block(size_t(4) << 20);
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

}  // namespace bench
