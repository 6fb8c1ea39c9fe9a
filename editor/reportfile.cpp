/*
 * Classifies file names by suffix, and reads and writes plain-text reports as Windows-1254 bytes
 * with CR LF line ends. Conversion goes through UTF-8 with the cp1254 routines. Writes go through
 * writeFileAtomically, and writeProblemOf explains a failed write afterwards by inspecting the
 * path.
 */
#include "editor/reportfile.h"

#include <QFile>
#include <QFileInfo>
#include <string>
#include <string_view>

#include "base/atomicfile.h"
#include "editor/editortexts.h"
#include "xbase/cp1254.h"

namespace brodex::editor {

namespace {

bool endsWith(const QString& s, const char* tail) { return s.endsWith(QLatin1String(tail), Qt::CaseInsensitive); }

constexpr char kEndOfFile = 26;

}  // namespace

FileKind fileKindOf(const QString& name) {
    // The untitled prefix is compared case-sensitively; the suffixes below are compared without
    // the dot and in any case.
    if (name.startsWith(texts::untitled)) return FileKind::Untitled;
    if (endsWith(name, "RTF")) return FileKind::Rtf;
    if (endsWith(name, "GRD") || endsWith(name, "ARD") || endsWith(name, "TXT")) return FileKind::Text;
    return FileKind::Other;
}

bool isReportPath(const QString& path) { return endsWith(path, ".GRD") || endsWith(path, ".ARD"); }

bool opensInEditor(const QString& path) { return isReportPath(path) || endsWith(path, ".RTF"); }

QString untitledName(int counter) { return texts::untitled + QString::number(counter); }

bool readTextFile(const QString& path, QString* text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    // Only one trailing end-of-file byte is removed.
    if (bytes.endsWith(kEndOfFile)) bytes.chop(1);

    // Line ends first, on the bytes: CR and LF are the same in every code page.
    QByteArray lines;
    lines.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A CR LF pair and a lone CR both become LF: "a\r\nb\rc" reads as "a\nb\nc".
        if (c == '\r') {
            lines.append('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            lines.append(c);
        }
    }
    const std::string utf8 = xbase::cp1254::toUtf8(std::string_view(lines.constData(), size_t(lines.size())));
    *text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return true;
}

QByteArray encodeText(const QString& text) {
    QString unified = text;
    // Both Qt separators become '\n' first, so each one ends up as CR LF.
    unified.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    const QByteArray utf8 = unified.toUtf8();
    const std::string cp = xbase::cp1254::fromUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    QByteArray out;
    // The extra 1/40 reserves room for the CR added before each LF.
    out.reserve(qsizetype(cp.size() + cp.size() / 40));
    for (char c : cp) {
        if (c == '\n')
            out.append("\r\n", 2);
        else
            out.append(c);
    }
    return out;
}

bool writeTextFile(const QString& path, const QString& text) { return writeFileAtomically(path, encodeText(text)); }

WriteProblem writeProblemOf(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // The checks run from the folder down to the file; when none matches, the failure stays a
    // plain WriteFailed.
    if (!folder.isDir()) return WriteProblem::FolderMissing;
    if (file.isDir()) return WriteProblem::IsFolder;
    if (file.exists() && !file.isWritable()) return WriteProblem::ReadOnlyFile;
    if (!folder.isWritable()) return WriteProblem::FolderReadOnly;
    return WriteProblem::WriteFailed;
}

}  // namespace brodex::editor
