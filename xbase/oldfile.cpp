/*
 * Opens a file read-only without blocking, and on destruction closes its descriptor on a detached
 * thread, or directly when no thread can start.
 */
#include "xbase/oldfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace xbase {

OldFile::OldFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

OldFile::~OldFile() { closeInBackground(m_fd); }

void OldFile::closeInBackground(int fd) {
    // A failed open leaves a negative descriptor; there is nothing to close.
    if (fd < 0) return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

}  // namespace xbase
