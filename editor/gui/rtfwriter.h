#pragma once
// Writes a QTextDocument as RTF 1.x that word processors open with the same
// text, fonts, sizes, bold, italic, underline, strike-out, colours,
// alignment and indents. Letters of Windows-1254 go out as \'xx under
// \ansicpg1254, every other letter as \uN with '?' for readers without
// Unicode. Tables, lists and pictures are written as their plain paragraphs.

#include <QByteArray>

class QTextDocument;

namespace brodex::editor {

class RtfWriter {
public:
    // dpi: pixels per inch of the document's layout units (indents are
    // stored in pixels and written in twips).
    explicit RtfWriter(double dpi = 96.0) : m_dpi(dpi) {}

    QByteArray write(const QTextDocument& doc) const;

private:
    double m_dpi;
};

}  // namespace brodex::editor
