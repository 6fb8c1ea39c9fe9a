#pragma once
// Checks the tool makes on a file before it touches it.

#include <QString>

namespace brodex::tool {

// Whether another process (or another handle of ours) holds the file with
// the table driver's lock (flock). Never waits, and opens nothing but a
// regular file: false for a missing file, a FIFO or a folder.
bool heldElsewhere(const QString& path);

}  // namespace brodex::tool
