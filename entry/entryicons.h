#pragma once
// Pictures of the data window's tool bar and the program icon. The desktop's
// icon theme is asked first; without one the pictures are drawn here.

#include <QIcon>

namespace brodex::entryicons {

// The picture of a tool bar command, by its command identifier.
QIcon forCommand(int id);

// The program's icon: the application's window icon when the shell has set
// one, otherwise a drawn egg.
QIcon program();

}  // namespace brodex::entryicons
