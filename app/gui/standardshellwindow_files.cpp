// Data file commands of the shell. Placeholders until the data file commands
// are built: each does nothing and reports failure where it has a result.

#include "app/gui/standardshellwindow.h"

namespace brodex {

void STANDARDSHELLWINDOW::FILENEW() {}

void STANDARDSHELLWINDOW::FILEOPEN1() {}

void STANDARDSHELLWINDOW::FILEOPEN2() {}

void STANDARDSHELLWINDOW::FILECLOSE() {}

void STANDARDSHELLWINDOW::FILESAVE() {}

bool STANDARDSHELLWINDOW::FILESAVEAS() { return false; }

void STANDARDSHELLWINDOW::INDEKSYENILE() {}

bool STANDARDSHELLWINDOW::DOOPENFILE(const QString& path) {
    (void)path;
    return false;
}

bool STANDARDSHELLWINDOW::DATASERVOPEN(const QString& path, const QString& kind) {
    (void)path;
    (void)kind;
    return false;
}

bool STANDARDSHELLWINDOW::OPENASERVER() { return false; }

bool STANDARDSHELLWINDOW::AFILECREATE(const QString& path) {
    (void)path;
    return false;
}

bool STANDARDSHELLWINDOW::CFILECREATE(const QString& path) {
    (void)path;
    return false;
}

void STANDARDSHELLWINDOW::closeDataServer() { state().dataServerOpen = false; }

}  // namespace brodex
