#pragma once
// One open help file with what the viewer needs of it: the contents tree, the
// keyword index, the page for a keyword and the full-text search.

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "help/chmfile.h"
#include "help/sitemap.h"

namespace brodex::help {

struct SearchHit {
    QString path;   // the page
    QString title;  // its <title>, else its name
    int score = 0;  // how often the words occur
};

class HelpBook {
public:
    // The keywords that open a help file at its index or its contents.
    static constexpr const char* kIndexKeyword = "HelpIndex";
    static constexpr const char* kContentsKeyword = "HelpContents";
    // Pages longer than this are searched in their first part only.
    static constexpr qsizetype kMaxSearchText = 512 * 1024;

    bool open(const QString& path, QString* error = nullptr);
    bool isOpen() const { return m_chm.isOpen(); }
    const ChmFile& chm() const { return m_chm; }
    QString title() const;

    const Sitemap& contents() const { return m_contents; }
    const Sitemap& index() const { return m_index; }

    // The page a keyword opens: "HelpContents" and "HelpIndex" the first page
    // of the contents (else the default page); otherwise an index keyword of
    // that text, then one equal by Turkish case folding, then a page whose
    // title is that text, then a contents entry of that name. Empty when none.
    QString topicFor(const QString& keyword) const;
    // The first page of the contents, else the default page, else the first page of the archive.
    QString firstPage() const;

    // The pages whose text (title included) holds every word of the query,
    // compared by Turkish case folding; best first.
    std::vector<SearchHit> search(const QString& query) const;

    // The title of a page (cached); the file name when it has none.
    QString pageTitle(const QString& path) const;

private:
    struct PageText {
        QString title;
        QString folded;  // title and text, case-folded
    };
    const PageText& pageText(const QString& path) const;
    QStringList pages() const;

    ChmFile m_chm;
    Sitemap m_contents;
    Sitemap m_index;
    mutable QHash<QString, PageText> m_texts;
    mutable QStringList m_pages;
};

}  // namespace brodex::help
