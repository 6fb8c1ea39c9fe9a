#pragma once
// The text of help pages: charset, title, plain text for the search, Turkish
// case folding. Pages are untrusted: every scan is linear and bounded.

#include <QByteArray>
#include <QString>

namespace brodex::help {

// Bytes of a name or sitemap value: UTF-8 when they are valid UTF-8,
// otherwise Windows-1254.
QString decodeText(const QByteArray& bytes);

// A whole HTML page or sitemap: the charset its <meta> names (utf-8 or
// windows-1254 / iso-8859-9), else as decodeText.
QString decodeHtml(const QByteArray& bytes);

// "&amp;", "&lt;", "&#305;", "&#x131;", "&nbsp;", ... in a text.
QString decodeEntities(const QString& text);

// The text of <title>, entities decoded, blanks simplified; empty when none.
QString htmlTitle(const QString& html);

// The visible text of a page: tags, comments, <script> and <style> removed,
// entities decoded, blanks simplified.
QString htmlToPlainText(const QString& html);

// Lower case by the Turkish rules ("I" -> "ı", "İ" -> "i"), for comparing
// what the user typed with keywords and page texts.
QString foldTurkish(const QString& text);

}  // namespace brodex::help
