#pragma once
// Pictures of the report editor: the window icon IDI_BDXPADICON and the tool
// bar pictures, drawn here so that they look the same on every desktop and
// the program needs no image files for them.

#include <QIcon>

namespace brodex::editor {

QIcon bdxPadIcon();

// name: an icon theme name ("document-new", "edit-cut", "format-justify-left"...).
QIcon toolBarIcon(const QString& name);

}  // namespace brodex::editor
