#include "base/atomicfile.h"

#include <QFile>
#include <QIODevice>
#include <exception>

#include "xbase/error.h"
#include "xbase/oldfile.h"
#include "xbase/streamedfile.h"

namespace brodex {

namespace {

// What the producer writes goes straight into the new file.
class StreamDevice : public QIODevice {
public:
    explicit StreamDevice(xbase::StreamedFile& file) : m_file(file) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        try {
            m_file.write(data, size_t(len));
            return len;
        } catch (const xbase::Error&) {
            return -1;
        }
    }

private:
    xbase::StreamedFile& m_file;
};

}  // namespace

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& out)>& produce, ReadBack readBack) {
    try {
        const std::string name = QFile::encodeName(path).toStdString();
        xbase::StreamedFile file(name, readBack == ReadBack::AtOnce);
        StreamDevice out(file);
        if (!produce(out)) return false;
        // The file it replaces is let go in the background.
        const xbase::OldFile old(name);
        file.commit();
        return true;
    } catch (const std::exception&) {
        // The file could not be made, written or flushed (a full disk, a size
        // limit): the new file is gone, the old one stays.
        return false;
    }
}

bool writeFileAtomically(const QString& path, const char* bytes, std::size_t size) {
    return writeFileAtomically(path, [&](QIODevice& out) { return out.write(bytes, qint64(size)) == qint64(size); });
}

}  // namespace brodex
