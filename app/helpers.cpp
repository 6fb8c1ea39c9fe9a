#include "app/helpers.h"

#include <QDir>

#include "app/conventions.h"
#include "app/shellstate.h"

namespace brodex {

void BDXDEFAULTS(const ShellState& s) {
    if (s.programFolder.isEmpty()) return;
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    const QString current = QDir::currentPath();
    if (!s.programDrive.isEmpty() && !current.startsWith(s.programDrive, cs))
        QDir::setCurrent(s.programDrive + QLatin1Char('/'));
    if (QDir::cleanPath(QDir::currentPath()).compare(QDir::cleanPath(s.programFolder), cs) != 0)
        QDir::setCurrent(s.programFolder);
    if (conventions().defaultTableFolder.compare(s.programFolder, cs) != 0)
        conventions().defaultTableFolder = s.programFolder;
}

}  // namespace brodex
