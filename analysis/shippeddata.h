#pragma once
// Where the files shipped with the program for the analysis (the breed
// standard agir-damizlik.csv, the likely causes nedenler.txt) are found.
//
// In this order, the first folder that holds the file wins:
//   1. analysis/ beside the running program (the build tree, a copy of the
//      program folder);
//   2. share/brodex/analysis/ of the prefix the program is installed under
//      (<prefix>/bin/../share/brodex/analysis, /usr/share/brodex/analysis for
//      the Debian package).

#include <QString>
#include <QStringList>

namespace brodex::analysis {

// The folders above, in search order, for the running program.
QStringList shippedDataFolders();

// The file `name` in the first folder that holds it; when none does, its
// place in the first folder (so that a message names where it was looked for).
QString shippedDataFile(const QString& name);

}  // namespace brodex::analysis
