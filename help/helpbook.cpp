#include "help/helpbook.h"

#include <QFileInfo>
#include <algorithm>

#include "help/helptext.h"

namespace brodex::help {

namespace {

bool isPage(const QString& name) {
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

QString withoutAnchor(const QString& path) {
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    return hash < 0 ? path : path.left(hash);
}

}  // namespace

bool HelpBook::open(const QString& path, QString* error) {
    m_contents = {};
    m_index = {};
    m_texts.clear();
    m_pages.clear();
    if (!m_chm.open(path, error)) return false;
    if (!m_chm.contentsFile().isEmpty())
        if (auto bytes = m_chm.read(m_chm.contentsFile())) m_contents = parseSitemap(decodeHtml(*bytes));
    if (!m_chm.indexFile().isEmpty())
        if (auto bytes = m_chm.read(m_chm.indexFile())) m_index = parseSitemap(decodeHtml(*bytes));
    return true;
}

QString HelpBook::title() const {
    if (!m_chm.title().isEmpty()) return m_chm.title();
    return QFileInfo(m_chm.path()).completeBaseName();
}

QStringList HelpBook::pages() const {
    if (m_pages.isEmpty())
        for (const QString& name : m_chm.files())
            if (isPage(name)) m_pages.append(name);
    return m_pages;
}

QString HelpBook::firstPage() const {
    for (const SitemapEntry& e : m_contents.entries)
        if (!e.local.isEmpty()) return e.local;
    if (!m_chm.defaultTopic().isEmpty()) return m_chm.defaultTopic();
    const QStringList all = pages();
    return all.isEmpty() ? QString() : all.first();
}

QString HelpBook::topicFor(const QString& keyword) const {
    if (!isOpen()) return {};
    const QString key = keyword.trimmed();
    if (key == QLatin1String(kContentsKeyword) || key == QLatin1String(kIndexKeyword) || key.isEmpty())
        return firstPage();
    for (const SitemapEntry& e : m_index.entries)
        if (e.name == key && !e.local.isEmpty()) return e.local;
    const QString folded = foldTurkish(key);
    for (const SitemapEntry& e : m_index.entries)
        if (!e.local.isEmpty() && foldTurkish(e.name) == folded) return e.local;
    for (const QString& page : pages())
        if (foldTurkish(pageText(page).title) == folded) return page;
    for (const SitemapEntry& e : m_contents.entries)
        if (!e.local.isEmpty() && foldTurkish(e.name) == folded) return e.local;
    return {};
}

const HelpBook::PageText& HelpBook::pageText(const QString& path) const {
    const QString key = withoutAnchor(path);
    auto it = m_texts.find(key);
    if (it != m_texts.end()) return *it;
    PageText t;
    if (auto bytes = m_chm.read(key)) {
        const QString html = decodeHtml(bytes->left(kMaxSearchText));
        t.title = htmlTitle(html);
        t.folded = foldTurkish(t.title + QLatin1Char(' ') + htmlToPlainText(html));
    }
    if (t.title.isEmpty()) t.title = QFileInfo(key).completeBaseName();
    return *m_texts.insert(key, t);
}

QString HelpBook::pageTitle(const QString& path) const { return pageText(path).title; }

std::vector<SearchHit> HelpBook::search(const QString& query) const {
    std::vector<SearchHit> hits;
    const QStringList words = foldTurkish(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || !isOpen()) return hits;
    for (const QString& page : pages()) {
        const PageText& t = pageText(page);
        int score = 0;
        bool all = true;
        for (const QString& w : words) {
            const int c = int(t.folded.count(w));
            if (c == 0) {
                all = false;
                break;
            }
            score += c;
        }
        if (all) hits.push_back({page, t.title, score});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SearchHit& a, const SearchHit& b) { return a.score > b.score; });
    return hits;
}

}  // namespace brodex::help
