#pragma once
// Small helpers used all over the program, below every subsystem. Every box goes through the prompt
// seam (base/prompt.h).

#include <QString>

class QObject;

namespace brodex {

// Error box: stop icon, one OK button; caption "Hata..." when caption is empty.
void ERRMESS(QObject* owner, const QString& caption, const QString& text);
void ERRMESS(QObject* owner, const QString& text);
// Information box without owner, caption "Mesaj", one OK button.
void MESS(const QString& text);
// Yes/No question box with a question-mark icon; true only for Yes.
bool QUESTION(QObject* owner, const QString& caption, const QString& text);

// s without leading and trailing blanks (spaces; other white space stays).
QString trimBlanks(const QString& s);

// The blank-trimmed path's last four characters when they start with "."
// (three-letter extensions only), otherwise empty.
QString SFILEEXT(const QString& path);
// The path cut before the last occurrence of SFILEEXT(path); unchanged when
// that is empty.
QString SFILEBASE(const QString& path);
// Makes the file writable (clears the read-only attribute).
void FACLEARRO(const QString& path);

}  // namespace brodex
