#pragma once
// A new file written as a stream of pieces that takes its name only once it
// is complete and on the disk (the old file stays until then). Meant for
// files of up to gigabytes that nobody reads back at once, such as reports:
// full blocks go to the disk on a thread of their own while the next one is
// filled, bypassing the page cache where the file system allows it, so that
// writing costs neither a copy of every byte into the cache nor a long flush
// at the end.

#include <cstddef>
#include <memory>
#include <string>

namespace xbase {

class StreamedFile {
public:
    // Starts the new file beside path (links followed; see TempFile), with no
    // name until commit() where the file system allows, so that a crash
    // leaves nothing behind. Throws Error when it cannot be made.
    // throughCache: the file is read again at once (a copy about to be
    // opened), so its blocks go through the page cache, which keeps them.
    explicit StreamedFile(const std::string& path, bool throughCache = false);
    // Without commit(): the new file is removed, the old one stays.
    ~StreamedFile();
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    // Throws Error when a write failed (now or an earlier block's on the disk).
    void write(const char* bytes, size_t n);
    // Writes what is left, flushes the file and gives it the name. Throws
    // Error when that fails (the old file stays).
    void commit();

    // Removes what a crash while path was being written left beside it (a
    // temporary that no process holds any more).
    static void removeLeftovers(const std::string& path);

    // Whether full blocks bypass the page cache on this file system.
    bool direct() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace xbase
