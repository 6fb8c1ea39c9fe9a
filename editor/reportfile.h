#pragma once
// Text documents of the report editor on disk: report files (".GRD",
// ".ARD") and plain text (".TXT") are Windows-1254 with CR LF line ends and
// are read and written whole. No widgets here.

#include <QString>

namespace brodex::editor {

// What a document name stands for, decided by its last characters without
// regard to case.
enum class FileKind {
    Untitled,  // begins with "Adsız": nothing to load, Save runs Save As
    Rtf,       // ends in "RTF"
    Text,      // ends in "GRD", "ARD" or "TXT": read and written as text
    Other,     // anything else: nothing is loaded
};

FileKind fileKindOf(const QString& name);

// True for the two report endings ".GRD" and ".ARD".
bool isReportPath(const QString& path);

// True for the files the editor opens by path (through "Aç..." and drops):
// the two reports and documents saved as rich text (".RTF").
bool opensInEditor(const QString& path);

// "Adsız" followed by the counter: "Adsız1", "Adsız2" ... (numbers past 99
// keep all their digits).
QString untitledName(int counter);

// Reads the whole file as Windows-1254 text. CR LF and a lone CR or LF end
// a line ('\n' in the result); an end-of-file byte (26) that ends the file
// is dropped. False when the file cannot be opened or read; an empty file
// reads as an empty text.
bool readTextFile(const QString& path, QString* text);

// Text of a document as bytes of a text file: '\n', U+2029 and U+2028 end
// a line (CR LF), everything else Windows-1254 ('?' for letters it lacks).
QByteArray encodeText(const QString& text);

// Writes the text atomically (the old file stays whole if anything fails).
bool writeTextFile(const QString& path, const QString& text);

// Why a file could not be written, found out after the write failed.
enum class WriteProblem {
    FolderMissing,   // its folder is not there (a stick pulled out, a share gone)
    IsFolder,        // a folder has the file's name
    ReadOnlyFile,    // the file exists and may not be written
    FolderReadOnly,  // the file may be written but its folder not: no new file can replace it
    WriteFailed,     // anything else: the disk is full or failed
};
WriteProblem writeProblemOf(const QString& path);

}  // namespace brodex::editor
