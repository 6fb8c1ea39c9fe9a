#pragma once
// Errors raised by the table driver. Corruption of a file is its own kind,
// distinct from I/O failures and from a file held by another program.

#include <stdexcept>
#include <string>

namespace xbase {

class Error : public std::runtime_error {
public:
    enum class Kind {
        Io,        // the operating system refused a read, write, rename...
        Corrupt,   // the file's bytes cannot be trusted (header, descriptors, index nodes)
        Locked,    // another handle (this or another process) holds the file
        Usage,     // the caller asked for something the driver does not do
        NotFound,  // no file at the path
    };

    Error(Kind kind, std::string path, const std::string& what)
        : std::runtime_error(what), m_kind(kind), m_path(std::move(path)) {}

    Kind kind() const { return m_kind; }
    const std::string& path() const { return m_path; }

private:
    Kind m_kind;
    std::string m_path;
};

}  // namespace xbase
