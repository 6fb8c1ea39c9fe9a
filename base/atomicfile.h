#pragma once
// Writing a file so that it is either wholly replaced or left as it was: the
// bytes go to a new file beside it, which takes the file's name only once
// everything is written and flushed.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>

class QIODevice;

namespace brodex {

// Large files bypass the page cache on their way to the disk, unless they are
// read again at once (a copy about to be opened), which the cache speeds up.
enum class ReadBack { Later, AtOnce };

// Writes through `produce`, which returns false to abandon the file (the
// old one stays). False too when the file cannot be made, a write fails, or
// the bytes cannot be flushed to it (a full disk, a size limit).
bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& out)>& produce,
                         ReadBack readBack = ReadBack::Later);

bool writeFileAtomically(const QString& path, const char* bytes, std::size_t size);
inline bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, bytes.constData(), std::size_t(bytes.size()));
}
inline bool writeFileAtomically(const QString& path, const std::string& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace brodex
