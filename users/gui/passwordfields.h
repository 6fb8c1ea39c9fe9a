#pragma once
// Helpers of the log-on and password dialogs: capital password fields, the
// padlock pictures and the program's icon. (The dialogs' edit field class,
// TQSLE, is the program's one in editor/gui/tqsle.h.)

#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>

namespace brodex {

// Masks the field and turns every letter typed into it into a capital by the
// Turkish rule (i -> İ), the cursor staying where it was.
void makeCapitalPasswordField(QLineEdit* field);

// The padlock pictures of the password dialog, drawn at the given size.
QPixmap padlockPicture(bool open, const QSize& size);

// A label text laid out for a field of `width` pixels: a run of several
// blanks starts a new line (the labels of two lines are written so), and
// the dot leaders of a line that is too wide are shortened until it fits,
// the words and the colon staying whole.
QString fitLabelText(const QString& text, const QFontMetrics& metrics, int width);

// The program's icon (BDX_HAK_IC).
QIcon programIcon();

}  // namespace brodex
