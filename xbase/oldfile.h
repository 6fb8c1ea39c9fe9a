#pragma once
// A file being replaced by a new one under its name. Freeing the blocks of a
// large file takes the file system about as long as writing them did (a
// second or more for a table or report of a few gigabytes); whoever replaces
// one holds it open until the new file has its name and then lets it go on a
// thread of its own, so that the user does not wait for it.

#include <string>

namespace xbase {

class OldFile {
public:
    // Holds the file under path, if there is one (nothing otherwise).
    explicit OldFile(const std::string& path);
    // Lets the file go in the background.
    ~OldFile();
    OldFile(const OldFile&) = delete;
    OldFile& operator=(const OldFile&) = delete;

    // Closes the descriptor in the background (at once where no thread can be started).
    static void closeInBackground(int fd);

private:
    int m_fd = -1;
};

}  // namespace xbase
