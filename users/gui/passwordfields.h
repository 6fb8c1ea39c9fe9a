#pragma once
// Helpers of the log-on and password dialogs: capital password fields, the
// padlock pictures and the program's icon. (The dialogs' edit field class,
// TQSLE, is the program's one in editor/gui/tqsle.h.)

#include <QIcon>
#include <QLineEdit>
#include <QPixmap>

namespace brodex {

// Masks the field and turns every letter typed into it into a capital by the
// Turkish rule (i -> İ), the cursor staying where it was.
void makeCapitalPasswordField(QLineEdit* field);

// The padlock pictures of the password dialog, drawn at the given size.
QPixmap padlockPicture(bool open, const QSize& size);

// The program's icon (BDX_HAK_IC).
QIcon programIcon();

}  // namespace brodex
