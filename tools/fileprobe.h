#pragma once
// Checks the tool makes on a file before it touches it.

#include <QString>

namespace brodex::tool {

// Whether another process (or another handle of ours) holds the file with
// the table driver's lock (flock). Never waits, and opens nothing but a
// regular file: false for a missing file, a FIFO or a folder.
bool heldElsewhere(const QString& path);

// 0 when target may take a CSV file or a spreadsheet made from the data file
// at source; otherwise says why on stderr and returns the exit code: 1 for a
// data table or index (by name or by content), the source itself or its index
// under any name, or anything but a regular file; 3 for a file another
// program holds.
int refuseOutputTarget(const QString& source, const QString& target);

}  // namespace brodex::tool
