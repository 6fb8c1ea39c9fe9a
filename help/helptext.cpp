#include "help/helptext.h"

#include <QLocale>
#include <QRegularExpression>
#include <cctype>
#include <string>

#include "base/cp1254text.h"

namespace brodex::help {

namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut short at the end.
bool isUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int more = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i <= more) return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// The charset a page's head names, lower case; empty when none. Only the
// first 4 KiB are looked at.
QByteArray declaredCharset(const QByteArray& bytes) {
    const QByteArray head = bytes.left(4096).toLower();
    const qsizetype at = head.indexOf("charset");
    if (at < 0) return {};
    qsizetype i = at + 7;
    while (i < head.size() && (head[i] == ' ' || head[i] == '=' || head[i] == '"' || head[i] == '\'')) ++i;
    const qsizetype start = i;
    while (i < head.size() && (std::isalnum(uchar(head[i])) || head[i] == '-' || head[i] == '_')) ++i;
    return head.mid(start, i - start);
}

}  // namespace

QString decodeText(const QByteArray& bytes) {
    if (isUtf8(bytes)) return QString::fromUtf8(bytes);
    return fromCp1254(bytes);
}

QString decodeHtml(const QByteArray& bytes) {
    const QByteArray cs = declaredCharset(bytes);
    if (cs == "utf-8" || cs == "utf8") return QString::fromUtf8(bytes);
    if (cs == "windows-1254" || cs == "cp1254" || cs == "iso-8859-9" || cs == "latin5") return fromCp1254(bytes);
    return decodeText(bytes);
}

QString decodeEntities(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    static const struct {
        const char* name;
        char16_t ch;
    } named[] = {{"amp", u'&'},    {"lt", u'<'},     {"gt", u'>'},     {"quot", u'"'},  {"apos", u'\''},
                 {"nbsp", u' '},   {"ccedil", u'ç'}, {"Ccedil", u'Ç'}, {"ouml", u'ö'},  {"Ouml", u'Ö'},
                 {"uuml", u'ü'},   {"Uuml", u'Ü'},   {"copy", u'©'},   {"ndash", u'–'}, {"mdash", u'—'},
                 {"laquo", u'«'},  {"raquo", u'»'},  {"deg", u'°'},    {"times", u'×'}, {"middot", u'·'},
                 {"hellip", u'…'}, {"rsquo", u'’'},  {"lsquo", u'‘'},  {"rdquo", u'”'}, {"ldquo", u'“'}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('&')) {
            out.append(c);
            continue;
        }
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        if (semi < 0 || semi - i > 10) {
            out.append(c);
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        bool done = false;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint cp = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
                                ? name.mid(2).toUInt(&ok, 16)
                                : name.mid(1).toUInt(&ok, 10);
            if (ok && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                const char32_t u = cp;
                out.append(QString::fromUcs4(&u, 1));
                done = true;
            }
        } else {
            for (const auto& n : named) {
                if (name == QLatin1String(n.name)) {
                    out.append(QChar(n.ch));
                    done = true;
                    break;
                }
            }
        }
        if (done)
            i = semi;
        else
            out.append(c);
    }
    return out;
}

QString htmlTitle(const QString& html) {
    const qsizetype open = html.indexOf(QLatin1String("<title"), 0, Qt::CaseInsensitive);
    if (open < 0) return {};
    const qsizetype gt = html.indexOf(QLatin1Char('>'), open);
    if (gt < 0) return {};
    const qsizetype close = html.indexOf(QLatin1String("</title"), gt, Qt::CaseInsensitive);
    if (close < 0) return {};
    return decodeEntities(html.mid(gt + 1, close - gt - 1)).simplified();
}

QString htmlToPlainText(const QString& html) {
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const QChar c = html[i];
        if (c != QLatin1Char('<')) {
            out.append(c);
            ++i;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const qsizetype gt = html.indexOf(QLatin1Char('>'), i + 1);
        if (gt < 0) break;
        // The tag's name, lower case.
        qsizetype k = i + 1;
        while (k < gt && (html[k].isLetterOrNumber() || html[k] == QLatin1Char('/'))) ++k;
        const QString tag = html.mid(i + 1, k - i - 1).toLower();
        i = gt + 1;
        if (tag == QLatin1String("script") || tag == QLatin1String("style") || tag == QLatin1String("title")) {
            const qsizetype end = html.indexOf(QLatin1String("</") + tag, i, Qt::CaseInsensitive);
            i = end < 0 ? n : end;
            continue;
        }
        out.append(QLatin1Char(' '));  // a tag separates words
    }
    return decodeEntities(out).simplified();
}

QString foldTurkish(const QString& text) {
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toLower(text);
}

}  // namespace brodex::help
