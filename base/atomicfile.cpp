#include "base/atomicfile.h"

#include <QFile>
#include <QSaveFile>

#include "xbase/oldfile.h"

namespace brodex {

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& out)>& produce) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // QSaveFile::commit() does not see a write that fails while its buffer is
    // flushed (a full disk, a size limit): the buffer is flushed here first.
    if (!produce(file) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // The file it replaces is let go in the background.
    const xbase::OldFile old(QFile::encodeName(path).toStdString());
    return file.commit();
}

bool writeFileAtomically(const QString& path, const char* bytes, std::size_t size) {
    return writeFileAtomically(path, [&](QIODevice& out) { return out.write(bytes, qint64(size)) == qint64(size); });
}

}  // namespace brodex
