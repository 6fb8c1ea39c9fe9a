#pragma once
// Printing of an editor document. The text is laid out as on screen, where
// lines wrap at the page width of the editor (10 inches). When the widest
// line does not fit between the printer's margins, the page is scaled down
// to fit, so the columns of a wide report stay on one line and in line.

class QPrinter;
class QTextDocument;

namespace brodex::editor {

// False when the printer could not be opened.
bool printDocument(const QTextDocument& doc, QPrinter& printer, double pageWidthInches);

}  // namespace brodex::editor
