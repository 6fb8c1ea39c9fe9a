#pragma once
// Pictures of the data window's tool bar and the program icon, drawn here in
// colour (a desktop theme's grey pictures would make enabled buttons look
// disabled; Qt draws the disabled state from these).

#include <QIcon>

namespace brodex::entryicons {

// The picture of a tool bar command, by its command identifier.
QIcon forCommand(int id);

// The program's icon: the application's window icon when the shell has set
// one, otherwise a drawn egg.
QIcon program();

}  // namespace brodex::entryicons
