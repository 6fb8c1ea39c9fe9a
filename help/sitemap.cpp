#include "help/sitemap.h"

#include "help/chmfile.h"
#include "help/helptext.h"

namespace brodex::help {

namespace {

// The value of attribute `name` inside one tag's text (between < and >),
// quoted with " or ' or bare; empty when absent.
QString attribute(QStringView tag, QLatin1String name) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = tag.indexOf(name, from, Qt::CaseInsensitive);
        if (at < 0) return {};
        from = at + name.size();
        // Must be a whole attribute name followed by "=".
        if (at > 0 && !tag[at - 1].isSpace()) continue;
        qsizetype i = from;
        while (i < tag.size() && tag[i].isSpace()) ++i;
        if (i >= tag.size() || tag[i] != QLatin1Char('=')) continue;
        ++i;
        while (i < tag.size() && tag[i].isSpace()) ++i;
        if (i >= tag.size()) return {};
        const QChar q = tag[i];
        if (q == QLatin1Char('"') || q == QLatin1Char('\'')) {
            const qsizetype end = tag.indexOf(q, i + 1);
            return tag.mid(i + 1, (end < 0 ? tag.size() : end) - i - 1).toString();
        }
        qsizetype end = i;
        while (end < tag.size() && !tag[end].isSpace()) ++end;
        return tag.mid(i, end - i).toString();
    }
}

}  // namespace

Sitemap parseSitemap(const QString& text) {
    Sitemap map;
    int depth = 0;  // open <UL>s
    bool inObject = false;
    SitemapEntry current;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && map.entries.size() < size_t(Sitemap::kMaxEntries)) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0) break;
        if (QStringView(text).mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), lt + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const qsizetype gt = text.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0) break;
        const QStringView tag = QStringView(text).mid(lt + 1, gt - lt - 1);
        i = gt + 1;
        qsizetype k = 0;
        while (k < tag.size() && (tag[k].isLetterOrNumber() || tag[k] == QLatin1Char('/'))) ++k;
        const QString name = tag.left(k).toString().toLower();
        if (name == QLatin1String("ul")) {
            ++depth;
        } else if (name == QLatin1String("/ul")) {
            if (depth > 0) --depth;
        } else if (name == QLatin1String("object")) {
            inObject =
                attribute(tag, QLatin1String("type")).compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
            current = SitemapEntry{};
        } else if (name == QLatin1String("param") && inObject) {
            const QString key = attribute(tag, QLatin1String("name")).toLower();
            const QString value = decodeEntities(attribute(tag, QLatin1String("value"))).trimmed();
            if (key == QLatin1String("name")) {
                // The first name is the entry's; an index keyword's further
                // Name/Local pairs name see-also pages.
                if (current.name.isEmpty()) current.name = value;
            } else if (key == QLatin1String("local") && !value.isEmpty()) {
                const QString path = normaliseTopicPath(value);
                if (current.local.isEmpty())
                    current.local = path;
                else if (current.see.size() < 64)
                    current.see.append(path);
            }
        } else if (name == QLatin1String("/object") && inObject) {
            inObject = false;
            if (!current.name.isEmpty() || !current.local.isEmpty()) {
                current.level = qBound(0, depth - 1, Sitemap::kMaxLevel);
                map.entries.push_back(current);
            }
        }
    }
    return map;
}

}  // namespace brodex::help
