#pragma once
// Every picture of the program's tool bars and windows, in colour and the
// same on every desktop (a desktop theme's grey pictures would make enabled
// buttons look disabled; Qt draws the disabled state from these).

#include <QIcon>

namespace brodex::icons {

// A tool bar picture by the name a tool bar table gives it: "new", "save",
// ... (the main tool bar's image files), "record-..." (the data windows'),
// "document-new", "edit-cut", ... (the report editor's).
QIcon toolBar(const char* picture);

// The data windows' icon: the application's window icon when the shell has
// set one, otherwise a drawn egg.
QIcon program();

// The report editor's window icon IDI_BDXPADICON.
QIcon bdxPad();

}  // namespace brodex::icons
