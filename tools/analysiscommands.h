#pragma once
// brodex summary / lint / compare: grouped results, data-quality checks and
// the comparison with a breed standard, without a display.

#include <QStringList>

namespace brodex::tool {

// Exit code 0 done, 1 refused, 2 failed, 3 the data file or an output file is in use.
// An output file that is a data table or index, or the data file itself, is refused.
int cmdSummary(const QStringList& args);
// Findings never make the command fail: it ends with 0 whenever the file was read.
int cmdLint(const QStringList& args);
// The shipped standard and causes are read from analysis/ beside the program.
int cmdCompare(const QStringList& args);

}  // namespace brodex::tool
