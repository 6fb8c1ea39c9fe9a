#pragma once
// Printing of an editor document. The paper shows what the screen shows at
// the paper's own scale: an inch of paragraph margin or indent on screen is
// an inch on paper, measured from the printer's page margins, and a line
// ends on paper where it ends on the editor's page (10 inches wide) as far
// as the paper allows. Only when the widest line does not fit between the
// printer's margins is the whole page scaled down to fit, so the columns of
// a wide report stay on one line and in line. The page range chosen in the
// print dialog, the page order and the number of copies are honoured.

class QPrinter;
class QTextDocument;

namespace brodex::editor {

// screenDpi: pixels per inch of the document's layout units (its paragraph
// margins and indents), as the editor window shows them. False when the
// printer could not be opened.
bool printDocument(const QTextDocument& doc, QPrinter& printer, double pageWidthInches, double screenDpi);

}  // namespace brodex::editor
