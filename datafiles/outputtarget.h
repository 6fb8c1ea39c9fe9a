#pragma once
// Checks made on a file before the program writes an export or a result
// table to it: never over a data table or index (by name or by content), never
// over the table being exported or its index under any other name, only to a
// regular file, and never to a file another program holds.

#include <QString>

namespace brodex {

// Whether another process (or another handle of ours) holds the file with
// the table driver's lock (flock). Never waits, and opens nothing but a
// regular file: false for a missing file, a FIFO or a folder.
bool heldElsewhere(const QString& path);

enum class TargetRefusal {
    None,
    OverSource,  // the table exported itself
    OverData,    // a data table or index (by name or by content), or the source's index
    NotRegular,  // a folder, a device, a FIFO
    InUse,       // another program holds it
};

// Why target may not take a file made from the data file at source (source
// may be empty: no table to compare with).
TargetRefusal checkOutputTarget(const QString& source, const QString& target);

}  // namespace brodex
