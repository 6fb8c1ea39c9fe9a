#pragma once
// Reads RTF as word processors write it into a QTextDocument: font and
// colour tables, \ansicpg, \cpg and \fcharset code pages (Windows' Western,
// Turkish, Central European, Cyrillic and Greek; letters of other code pages
// show as U+FFFD), \'xx and \uN (with \ucN skipping), paragraph alignment
// and indents, fonts, sizes, bold, italic, underline, strike-out and
// colours. Page, section and column breaks end a paragraph; tracked
// deletions (\deleted) are dropped. Unknown \* destinations, pictures,
// objects, headers and field instructions are skipped (a field shows its
// result). The input is outside bytes: group depth, control words, numbers
// and \bin lengths are bounded, and malformed input never crashes; it
// yields whatever text could be read.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace brodex::editor {

class RtfReader {
public:
    // Groups nested deeper than this share the state of the deepest one.
    static constexpr int kMaxDepth = 200;

    // dpi: pixels per inch of the document's layout units (indents).
    explicit RtfReader(double dpi = 96.0) : m_dpi(dpi) {}

    // Replaces the document's content. False (and the document left empty)
    // when the bytes are not RTF at all.
    bool read(const QByteArray& rtf, QTextDocument* doc);

    QString errorString() const { return m_error; }
    // After a successful read: false when the bytes ended before the
    // document's outer group was closed (a file cut short).
    bool complete() const { return m_complete; }

private:
    double m_dpi;
    QString m_error;
    bool m_complete = false;
};

}  // namespace brodex::editor
