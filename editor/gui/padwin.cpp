/*
 * Runs one editor window. The constructor sets up the text control with its fixed-pitch font and a
 * fixed 10 inch line width, and connects the control's signals; load fills the control from the
 * file, and opened then turns on change tracking. Typing reaches EDITCHANGE, which marks the
 * window changed and enables saving in the mode. save and saveAs go through writeTo, which writes
 * RTF or plain text and reports failures; closing asks QUERYCLOSE first and, when allowed, removes
 * the window from its mode. The ruler strip above the control is painted here, and menu commands
 * arrive by event name through runEvent.
 */
#include "editor/gui/padwin.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QPainter>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "base/atomicfile.h"
#include "base/gui/commandrouter.h"
#include "base/gui/icons.h"
#include "base/prompt.h"
#include "editor/editortexts.h"
#include "editor/gui/documentprint.h"
#include "editor/gui/editordialogs.h"
#include "editor/gui/editorhost.h"
#include "editor/gui/editormode.h"
#include "editor/gui/margindialog.h"
#include "editor/gui/myfont.h"
#include "editor/gui/rtfreader.h"
#include "editor/gui/rtfwriter.h"
#include "editor/gui/standardpadmenu.h"
#include "editor/gui/tqrichedit.h"
#include "editor/gui/tqsle.h"
#include "editor/reportfile.h"

namespace brodex::editor {

namespace {

constexpr int kDocumentMargin = 2;  // pixels between the ruler's 0 and the text
// Order matters: fileKindFilter and saveAs use positions 0 to 3, and the last four characters of
// each entry are the extension added to a bare name, such as ".RTF".
const QStringList kSaveFilters = {QStringLiteral("*.GRD"), QStringLiteral("*.ARD"), QStringLiteral("*.TXT"),
                                  QStringLiteral("*.RTF")};

}  // namespace

// The text control is created with this window as its Qt parent.
PADWIN::PADWIN(ReportEditorMode* mode, const QString& name, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_edit(new TQRICHEDIT(this)) {
    setObjectName(QStringLiteral("PADWIN"));
    setCFNAME(name);
    setWindowIcon(icons::bdxPad());
    setFocusPolicy(Qt::StrongFocus);
    m_edit->document()->setModified(false);
    INITAPPEARANCE();
    // The same layout as resizeEvent, so the control sits below the ruler before any resize; its
    // height never goes below 0.
    m_edit->setGeometry(0, kRulerHeight, width(), std::max(0, height() - kRulerHeight));

    // textChanged also fires while load fills the control; EDITCHANGE ignores it until opened sets
    // m_tracking.
    connect(m_edit, &QTextEdit::textChanged, this, &PADWIN::EDITCHANGE);
    connect(m_edit, &TQRICHEDIT::escapePressed, this, &PADWIN::CLOSE);
    connect(m_edit, &TQRICHEDIT::commandChosen, this, [this](const QString& event) { runEvent(event); });
    // Dropped files go to the mode and are ignored once the mode no longer exists.
    connect(m_edit, &TQRICHEDIT::filesDropped, this, [this](const QStringList& files) {
        if (m_mode) m_mode->DROP(files);
    });
}

void PADWIN::INITAPPEARANCE() {
    // The text is laid out for a page 10 inches wide, whatever the window's width.
    m_pageWidth = int(std::lround(kPageInches * logicalDpiX()));
    m_edit->document()->setDocumentMargin(kDocumentMargin);
    m_edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // At 96 dpi the page is lround(10 * 96) = 960 pixels, and the wrap width adds the document
    // margin on both sides: 960 + 2 * 2 = 964.
    m_edit->setLineWrapColumnOrWidth(m_pageWidth + 2 * kDocumentMargin);

    // The insertion point starts as Arial 10 pt, automatic colour, plain ...
    QTextCharFormat start;
    start.setFontFamilies({QStringLiteral("Arial")});
    start.setFontPointSize(10);
    start.setFontWeight(QFont::Normal);
    start.setFontItalic(false);
    start.setFontUnderline(false);
    start.setFontStrikeOut(false);
    start.clearForeground();
    m_edit->setCurrentCharFormat(start);
    // ... and the control's fixed-pitch font then takes over all text, so
    // that the columns of a report line up.
    m_edit->setFont(CREATEFONT(12, 12));
    // Emptying the insertion point's format drops the Arial start format, so new text takes the
    // font set just above.
    m_edit->setCurrentCharFormat(QTextCharFormat());
}

void PADWIN::setCFNAME(const QString& name) {
    m_name = name;
    setWindowTitle(name);
}

void PADWIN::setLCHANGE(bool changed) { m_changed = changed; }

QMdiSubWindow* PADWIN::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

// Untitled and other kinds load nothing and count as Loaded; RTF and text files replace the
// control's content.
PADWIN::LoadResult PADWIN::load() {
    QTextDocument* doc = m_edit->document();
    LoadResult result = LoadResult::Loaded;
    switch (fileKindOf(m_name)) {
        case FileKind::Untitled:
        case FileKind::Other:
            return LoadResult::Loaded;
        case FileKind::Rtf: {
            QFile file(m_name);
            if (!file.open(QIODevice::ReadOnly)) return LoadResult::Failed;
            const QByteArray bytes = file.readAll();
            if (bytes.isEmpty()) return LoadResult::Failed;
            RtfReader reader(logicalDpiX());
            if (!reader.read(bytes, doc)) return LoadResult::NotRtf;
            // A read that left the document empty gives Failed when the outer group was closed and
            // NotRtf when it was not; text shown after a short read gives CutShort.
            if (doc->isEmpty()) return reader.complete() ? LoadResult::Failed : LoadResult::NotRtf;
            if (!reader.complete()) result = LoadResult::CutShort;
            break;
        }
        case FileKind::Text: {
            QString text;
            // An unreadable or empty text file gives Failed.
            if (!readTextFile(m_name, &text) || text.isEmpty()) return LoadResult::Failed;
            m_edit->setPlainText(text);
            break;
        }
    }
    // Loading is no edit: the undo history and the modified flag are cleared, and the cursor goes
    // to the start.
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    m_edit->moveCursor(QTextCursor::Start);
    return result;
}

void PADWIN::opened() {
    setLCHANGE(false);
    m_tracking = true;
}

// The alignment table is tried first; any other event name goes to brodex::runEvent with this
// window and the name as UTF-8.
bool PADWIN::runEvent(const QString& event) { return MENUCOMMAND(event) || brodex::runEvent(this, event.toUtf8()); }

// --- Ruler strip (EXPOSE) and layout (RESIZE)

void PADWIN::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const int page = m_pageWidth;
    const QColor grey(127, 127, 127);
    const QColor light(191, 191, 191);

    // Lines end one pixel before their end point and rectangles one pixel
    // inside their right and bottom edges, as on the system the ruler was
    // drawn for.
    p.setPen(Qt::white);
    p.drawLine(1, 24, w - 14, 24);
    p.setPen(grey);
    p.setBrush(Qt::white);
    p.drawRect(1, 3, w - 1, 19);
    p.setPen(Qt::black);
    p.drawLine(2, 4, page - 1, 4);
    // The black top line spans only the page width; when the window is wider than the page, a
    // light grey area marks the part past the page and a grey vertical line its edge.
    if (page + 1 < w - 1) {
        p.setPen(light);
        p.setBrush(light);
        p.drawRect(page + 1, 4, w - page - 3, 17);
    }
    p.setPen(Qt::white);
    p.drawLine(page + 1, 4, w - 1, 4);
    p.setPen(grey);
    p.drawLine(page + 1, 5, page + 1, 22);

    QFont font = this->font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::black);
    const int textHeight = QFontMetrics(font).height();
    // Labels assume 96 pixels per inch whatever logicalDpiX is: number k sits at 96k and a
    // half-inch tick at 96k - 48. With a width of 500 the loop runs k = 1 to 5, since 96 * 6 - 48
    // = 528 is not below 500.
    for (int k = 1; 96 * k - 48 < w; ++k) {
        p.drawText(QRect(96 * k, 21 - textHeight, 40, textHeight), Qt::AlignLeft | Qt::AlignBottom, QString::number(k));
        p.drawText(QRect(96 * k - 48, 20 - textHeight, 10, textHeight), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("|"));
    }
}

void PADWIN::resizeEvent(QResizeEvent*) {
    m_edit->setGeometry(0, kRulerHeight, width(), std::max(0, height() - kRulerHeight));
}

// Focus is passed on to the text control so that keys go to the text.
void PADWIN::focusInEvent(QFocusEvent*) { m_edit->setFocus(); }

// --- Changes, saving and closing

void PADWIN::EDITCHANGE() {
    // m_tracking is false before opened and after a close has been accepted.
    if (!m_tracking) return;
    setLCHANGE(true);
    if (m_mode) m_mode->setSaveEnabled(true);
}

QString PADWIN::plainText() const {
    QString text = m_edit->document()->toRawText();
    // Frame and object marks of pasted tables or pictures are not text.
    text.remove(QChar(0xFDD0)).remove(QChar(0xFDD1)).remove(QChar::ObjectReplacementCharacter);
    return text;
}

bool PADWIN::writeTo(const QString& path, bool richText) {
    // RTF goes through the RTF writer and an atomic file write; any other format is written as
    // plain text without formatting.
    const bool written = richText ? writeFileAtomically(path, RtfWriter(logicalDpiX()).write(*m_edit->document()))
                                  : writeTextFile(path, plainText());
    if (written) return true;
    QString reason;
    // Only on failure is the path examined again to pick the reason shown; each WriteProblem case
    // has its own text.
    switch (writeProblemOf(path)) {
        case WriteProblem::FolderMissing:
            reason = texts::saveFolderMissing;
            break;
        case WriteProblem::IsFolder:
            reason = texts::saveIsFolder;
            break;
        case WriteProblem::ReadOnlyFile:
            reason = texts::saveReadOnlyFile;
            break;
        case WriteProblem::FolderReadOnly:
            reason = texts::saveFolderReadOnly;
            break;
        case WriteProblem::WriteFailed:
            reason = texts::saveWriteFailed;
            break;
    }
    showBox(texts::errorCaption, path + texts::saveFailed + QStringLiteral("\n\n") + reason, PromptBox::Icon::Stop,
            PromptBox::Buttons::Ok, this);
    return false;
}

// Preselects the Save As filter from the kind of file the host has open: .GVD gives 0 (*.GRD),
// .AVD gives 1 (*.ARD), anything else or no mode gives 2 (*.TXT).
int PADWIN::fileKindFilter() const {
    const QString kind = m_mode ? m_mode->host().openFileKind() : QString();
    if (kind == QLatin1String(".GVD")) return 0;
    if (kind == QLatin1String(".AVD")) return 1;
    return 2;
}

// Save: a document that has never been saved goes through Save As. The text
// stays marked as changed when nothing was written.
bool PADWIN::save() {
    // For an untitled name only a finished Save As counts as saved; Cancelled, Declined and Failed
    // all give false.
    if (fileKindOf(m_name) == FileKind::Untitled) return saveAs() == SaveResult::Saved;
    // The format follows the name's ending with case ignored: "a.rtf" is saved as RTF, any other
    // name as text.
    const bool rich = m_name.endsWith(QLatin1String("RTF"), Qt::CaseInsensitive);
    if (!writeTo(m_name, rich)) return false;
    // Only text saves show the status message.
    if (!rich && m_mode) m_mode->host().showStatusMessage(texts::saved);
    setLCHANGE(false);
    return true;
}

PADWIN::SaveResult PADWIN::saveAs() {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.caption = texts::saveAsCaption;
    request.fileName = m_name;
    request.folder = m_mode ? m_mode->host().dataFolder() : QString();
    request.filters = kSaveFilters;
    request.selectedFilter = fileKindFilter();
    request.owner = this;
    const FileDialogResult chosen = Prompt::instance().fileDialog(request);
    // The host's current folder is restored whether a file was chosen or the dialog was cancelled.
    if (m_mode) m_mode->host().restoreCurrentFolder();
    if (chosen.path.isEmpty()) return SaveResult::Cancelled;

    // The selected filter decides the format, not the extension typed.
    const QString extension = kSaveFilters.value(std::clamp(int(chosen.selectedFilter), 0, 3)).right(4);
    QString path = chosen.path;
    // Example: filter 3 gives "*.RTF".right(4) = ".RTF"; a typed "report" becomes "report.RTF",
    // while a typed "report.txt" keeps its name but is still written as RTF. The clamp keeps any
    // filter index within the four entries.
    if (QFileInfo(path).suffix().isEmpty()) path += extension;
    if (QFileInfo::exists(path)) {
        const QString question = path + texts::fileExists + QStringLiteral("\n\n") + texts::overwriteQuestion;
        // Answering No gives Declined, and nothing is written.
        if (!askYesNo(texts::warningCaption, question, PromptBox::Icon::Question, this)) return SaveResult::Declined;
    }
    const bool rich = extension == QLatin1String(".RTF");
    if (!writeTo(path, rich)) return SaveResult::Failed;
    if (!rich && m_mode) m_mode->host().showStatusMessage(texts::saved);
    setLCHANGE(false);
    // The name and caption change only after a successful write.
    setCFNAME(path);
    return SaveResult::Saved;
}

void PADWIN::RTFSAVE() { save(); }

// True also when the dialog was cancelled or the write failed; only a refused overwrite gives
// false.
bool PADWIN::RTFSAVEAS() { return saveAs() != SaveResult::Declined; }

bool PADWIN::QUERYCLOSE() {
    if (!m_changed) return true;
    const QString text = windowTitle() + texts::textChanged + QStringLiteral("\n\n") + texts::saveQuestion;
    // Any answer other than Yes or No, such as Cancel, keeps the window open.
    switch (showBox(texts::warningCaption, text, PromptBox::Icon::Question, PromptBox::Buttons::YesNoCancel, this)) {
        case Prompt::Answer::Yes:
            // A save that wrote nothing (abandoned Save As, failed write)
            // keeps the window and its text.
            return save();
        case Prompt::Answer::No:
            return true;
        default:
            return false;
    }
}

void PADWIN::closeEvent(QCloseEvent* event) {
    if (!QUERYCLOSE()) {
        // An ignored close event keeps the window and its text.
        event->ignore();
        return;
    }
    event->accept();
    // Tracking stops before the mode drops the window, so later textChanged signals no longer mark
    // it changed.
    m_tracking = false;
    if (m_mode) m_mode->RE_REMOVECHILD(this);
}

void PADWIN::CLOSE() {
    // Closes the enclosing MDI sub window when there is one, otherwise the widget itself.
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}

void PADWIN::CLOSEALL() {
    if (m_mode) m_mode->closeAllWindows();
}

// --- Editing commands

void PADWIN::CUT() { m_edit->cut(); }
void PADWIN::COPY() { m_edit->copy(); }
void PADWIN::PASTE() { m_edit->paste(); }
void PADWIN::SELECTALL() { m_edit->selectAll(); }

void PADWIN::FILEPRINT() {
    if (!m_mode) return;
    QPrinter& printer = m_mode->printer();
    if (!EditorDialogs::instance().print(this, printer)) return;
    // printDocument lays the text out for the same 10 inch page; on failure the message names the
    // output file when printing to a file and the printer otherwise.
    if (printDocument(*m_edit->document(), printer, kPageInches, logicalDpiX())) return;
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    showBox(texts::errorCaption, texts::printerCannotOpen + QStringLiteral("\n\n") + name, PromptBox::Icon::Stop,
            PromptBox::Buttons::Ok, this);
}

void PADWIN::SETFONT() {
    const QFont current = m_edit->currentFont();
    const auto choice = EditorDialogs::instance().chooseFont(this, current, m_edit->textColor());
    if (!choice) return;
    QTextCharFormat format;
    // The same face keeps the name it had ("Courier New" stays, although
    // the dialog lists the face that stands in for it).
    const bool sameFace = choice->font.family() == QFontInfo(current).family();
    format.setFontFamilies({sameFace ? current.family() : choice->font.family()});
    // A size of 0 or less from the dialog leaves the size as it is, and an invalid colour leaves
    // the colour as it is.
    if (choice->font.pointSizeF() > 0) format.setFontPointSize(choice->font.pointSizeF());
    format.setFontWeight(choice->font.weight());
    format.setFontItalic(choice->font.italic());
    format.setFontUnderline(choice->font.underline());
    format.setFontStrikeOut(choice->font.strikeOut());
    if (choice->colour.isValid()) format.setForeground(choice->colour);
    m_edit->mergeCurrentCharFormat(format);  // the selection, or the insertion point
}

void PADWIN::SETMARGINS() {
    MARGINDIALOG dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int left = MARGINDIALOG::wholeInches(dialog.SLELM()->text());
    const int right = MARGINDIALOG::wholeInches(dialog.SLERM()->text());
    const qreal inch = logicalDpiX();
    QTextBlockFormat format;
    // Example at 96 dpi with the dialog's "0" and "7": left margin 0, right margin (10 - 7) * 96 =
    // 288 pixels, so lines run from 0 to 7 inches of the 10 inch page.
    format.setLeftMargin(left * inch);
    format.setRightMargin((kPageInches - right) * inch);
    // The first-line indent is cleared, so the first line also starts at the left margin.
    format.setTextIndent(0);
    // The merge applies to each paragraph the cursor or its selection touches and keeps their
    // other block properties.
    QTextCursor cursor = m_edit->textCursor();
    cursor.mergeBlockFormat(format);
}

void PADWIN::RTFALIGN(int alignment) {
    // 1 is left, 2 right and 3 centre; any other value changes nothing. AlignAbsolute keeps left
    // and right from swapping in right-to-left text.
    switch (alignment) {
        case 1:
            m_edit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
            break;
        case 2:
            m_edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            break;
        case 3:
            m_edit->setAlignment(Qt::AlignHCenter);
            break;
        default:
            break;
    }
}

bool PADWIN::MENUCOMMAND(const QString& event) {
    // The alignment commands' names are no slot names: they go by this table.
    struct Align {
        const char* event;
        int alignment;
    };
    static constexpr Align kAligns[] = {
        {texts::alignLeftEvent, 1}, {texts::alignRightEvent, 2}, {texts::alignCentreEvent, 3}};
    for (const Align& a : kAligns) {
        // A match runs the alignment and returns true; no match returns false, so runEvent tries
        // other commands.
        if (event != QString::fromUtf8(a.event)) continue;
        RTFALIGN(a.alignment);
        return true;
    }
    return false;
}

}  // namespace brodex::editor
