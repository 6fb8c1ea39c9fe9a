#pragma once
// The sitemaps of a help file: the contents (.hhc) and the keyword index
// (.hhk). Both are HTML lists of <OBJECT type="text/sitemap"> entries with
// <param name="Name"> and <param name="Local"> inside nested <UL>s. The tree
// is kept flat, in reading order, each entry with its level: no recursion,
// and nesting deeper than kMaxLevel is laid at kMaxLevel.

#include <QString>
#include <QStringList>
#include <vector>

namespace brodex::help {

struct SitemapEntry {
    QString name;     // the entry's text (a title or a keyword)
    QString local;    // its page, normalised (see normaliseTopicPath); empty for a heading
    QStringList see;  // further pages of an index keyword named by more "Local" params
    int level = 0;    // 0 for the top, 1 below it, ...
};

struct Sitemap {
    static constexpr int kMaxLevel = 32;
    static constexpr int kMaxEntries = 50000;
    std::vector<SitemapEntry> entries;
};

// Reads an .hhc or .hhk already decoded to text. Malformed input yields what
// could be read; it never fails.
Sitemap parseSitemap(const QString& text);

}  // namespace brodex::help
