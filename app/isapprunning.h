#pragma once
// Single-instance check: a system-wide named lock that lives as long as the
// process.

#include <QString>

namespace brodex {

// Takes the lock `name` for this process and keeps it until the process
// ends. Returns true when another process (or an earlier call) holds it, or
// when the lock cannot be created; false when this call took it.
//
// Windows: a named mutex. Elsewhere: an exclusive flock() on the file
// <temp folder>/<name>.lock (QDir::tempPath(), /tmp unless TMPDIR says
// otherwise). The file is made readable by every user so that any user's
// copy can lock it; the kernel drops the lock when the process ends, so a
// crashed copy never blocks the next start.
bool ISAPPRUNNING(const QString& name);

// The lock file used for `name` where locks are files.
QString instanceLockPath(const QString& name);

}  // namespace brodex
