#pragma once
// Pictures of windows for docs/screenshots: taken only when the variable
// BRODEX_SCREENSHOTS names a folder, drawn in the shell's own font.

#include <QDir>
#include <QFont>
#include <QString>

namespace brodex::test {

// The folder the pictures go to, made; empty when no pictures are asked for.
inline QString screenshotFolder() {
    const QString folder = qEnvironmentVariable("BRODEX_SCREENSHOTS");
    if (!folder.isEmpty()) QDir().mkpath(folder);
    return folder;
}

// The shell's font, "Microsoft Sans Serif" 9 points, or its metric twin where it is missing.
inline QFont shellFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPointSize(9);
    return font;
}

}  // namespace brodex::test
