#pragma once
// A compiled HTML help file (.chm), read through chmlib. Everything in it is
// untrusted: object sizes are capped, the #SYSTEM records are bounds-checked,
// and a file that cannot be read is an error, never a crash.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct chmFile;

namespace brodex::help {

class ChmFile {
public:
    // Objects larger than this are refused (a help page or picture is far smaller).
    static constexpr qint64 kMaxObjectSize = 32 * 1024 * 1024;
    // At most this many names are listed.
    static constexpr int kMaxFiles = 100000;

    ChmFile() = default;
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Opens the file; false (and the reason in *error) when it is missing or
    // not a compiled help file.
    bool open(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    const QString& path() const { return m_path; }

    // Every object of the archive ("/page.htm", "/img/egg.png", ...), without
    // the archive's internal ones ("#..." and "$..."), sorted.
    QStringList files() const;
    // The bytes of one object; nullopt when it is missing, too large or unreadable.
    // The path is taken with or without a leading "/" and without "#anchor".
    std::optional<QByteArray> read(const QString& path) const;
    bool contains(const QString& path) const;

    // From the #SYSTEM data (empty when not given): the contents sitemap, the
    // keyword index, the default page and the title. Where #SYSTEM names no
    // sitemap, the first .hhc / .hhk of the archive is taken.
    const QString& contentsFile() const { return m_contents; }
    const QString& indexFile() const { return m_index; }
    const QString& defaultTopic() const { return m_defaultTopic; }
    const QString& title() const { return m_title; }

private:
    void readSystem();

    ::chmFile* m_file = nullptr;
    QString m_path;
    QString m_contents;
    QString m_index;
    QString m_defaultTopic;
    QString m_title;
};

// Makes a topic link of a sitemap or a page into an archive path: strips an
// "ms-its:...::" or "mk:@MSITStore:...::" prefix, makes it start with "/",
// resolves "./" and "../" (never above the root). The "#anchor" is kept.
QString normaliseTopicPath(const QString& link);

}  // namespace brodex::help
